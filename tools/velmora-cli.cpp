// velmora-cli: administrators' command line over the same core the program uses.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/ConfigUtils.h"
#include "app/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"

namespace {

const char* const kUsage =
    "Usage: velmora-cli COMMAND [--data DIR] [ARGS]\n"
    "\n"
    "Commands:\n"
    "  initdb [--data DIR] [--force | --if-missing]\n"
    "      Create the data folder if needed and a new database in it, named as\n"
    "      Config.ini's DBName says (default BDB.mdb), with every table and the\n"
    "      delivered rows (administrator \"Admin\" with an empty password, roles,\n"
    "      rights, pay types, Spanish captions). An existing file is kept unless\n"
    "      --force is given; with --if-missing an existing file is kept and the\n"
    "      command succeeds.\n"
    "  sql [--data DIR] STATEMENT\n"
    "      Run one statement in the program's dialect (#2009-05-01# dates, Now,\n"
    "      Format(x, 'yyyy-mm-dd'), [Bracketed] names). A statement with rows prints\n"
    "      a header line of column names and one line per row, tab-separated.\n"
    "      An engine error is printed to stderr and the exit status is 1.\n"
    "  login [--data DIR] NAME PASSWORD\n"
    "      Check a login. On success print the name and the decoded rights text\n"
    "      and exit 0; otherwise exit 1.\n"
    "\n"
    "--data DIR  the data folder (a trailing separator is optional). Without it the\n"
    "            folder is resolved as the program does: Install.ini beside the\n"
    "            program (section Install, key DBFolder), else /var/lib/Corvane/Ostelva/.\n"
    "--help      this text.\n";

void Err(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void Out(const QString& text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); }

// One line without tabs or line breaks, so that rows stay one per line.
QString Cell(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  text.remove(QLatin1Char('\r'));
  return text;
}

int InitDB(bool force, bool ifMissing) {
  const QString folder = GetDataFolder();
  if (ifMissing && QFileInfo::exists(DatabaseFileName())) return 0;
  if (!QDir().mkpath(folder)) {
    Err(QStringLiteral("Cannot create the data folder ") + folder);
    return 1;
  }
  const QString file = DatabaseFileName();
  QString error;
  if (!CreateDeliveredDatabase(file, force, &error)) {
    Err(error + (QFileInfo::exists(file) && !force ? QStringLiteral(" (use --force to replace it)") : QString()));
    return 1;
  }
  Out(QStringLiteral("Created ") + file);
  return 0;
}

int RunSQL(const QString& statement) {
  try {
    TConnection connection;
    connection.Open(DatabaseFileName());
    TQuery query(&connection);
    query.SetSQL(statement);
    query.Open();
    if (query.FieldCount() == 0) return 0;
    QStringList header;
    for (int c = 0; c < query.FieldCount(); ++c) header << Cell(query.FieldName(c));
    Out(header.join(QLatin1Char('\t')));
    for (query.First(); !query.Eof(); query.Next()) {
      QStringList row;
      for (int c = 0; c < query.FieldCount(); ++c) row << Cell(query.Fields(c).AsString());
      Out(row.join(QLatin1Char('\t')));
    }
    return 0;
  } catch (const EDatabaseError& e) {
    Err(QString::fromStdString(e.what()));
    return 1;
  }
}

int Login(const QString& name, const QString& password) {
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  if (!dataModule.MainConnection.Connected()) {
    Err(dataModule.LastError());
    return 1;
  }
  if (manager.Login(name, password).isEmpty()) {
    Err(QStringLiteral("Login failed"));
    return 1;
  }
  Out(name);
  Out(manager.RightsText());
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 2 : 0;
  }
  const int data = args.indexOf(QStringLiteral("--data"));
  if (data >= 0) {
    if (data + 1 >= args.size()) {
      Err(QStringLiteral("--data needs a folder"));
      return 2;
    }
    QString folder = args[data + 1];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetDataFolderOverride(folder);
    args.remove(data, 2);
  }
  const bool force = args.removeAll(QStringLiteral("--force")) > 0;
  const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
  if (force && ifMissing) {
    Err(QStringLiteral("--force and --if-missing exclude each other"));
    return 2;
  }
  const QString command = args.takeFirst();
  if (command == QLatin1String("initdb") && args.isEmpty()) return InitDB(force, ifMissing);
  if (command == QLatin1String("sql") && args.size() == 1 && !force && !ifMissing) return RunSQL(args[0]);
  if (command == QLatin1String("login") && args.size() == 2 && !force && !ifMissing) return Login(args[0], args[1]);
  Err(QStringLiteral("Unknown command or wrong arguments: ") + command);
  std::fputs(kUsage, stderr);
  return 2;
}
