// velmora-cli's first commands: create the database, run a statement, check a login.
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/DatabaseSetup.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "tools/CliCommon.h"

namespace {

// initdb on the server Config.ini names: fills an empty database (made by the
// server's administrator, who also holds the password) with the tables and the
// delivered rows.
int InitServerDatabase(bool force, bool ifMissing) {
  const QString location = DatabaseLocation();
  const QString problem = DatabaseConfigError();
  if (!problem.isEmpty()) {
    CliErr(problem);
    return 1;
  }
  if (force) {
    CliErr(QStringLiteral("On a database server initdb fills an empty database only; to start again, drop and "
                          "create the database on the server (or replace the hotel with velmora-cli copy --replace)"));
    return 1;
  }
  TConnection connection;
  try {
    connection.OpenServer(location);
    if (HasProgramTables(&connection)) {
      if (ifMissing) return 0;
      CliErr(QStringLiteral("The database %1 already holds a hotel; nothing was changed").arg(location));
      return 1;
    }
    CreateServerSchema(&connection);
  } catch (const EDatabaseError& e) {
    CliErr(WithCause(QString::fromStdString(e.what()),
                     DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError())));
    return 1;
  }
  CliOut(QStringLiteral("Created the hotel's tables in ") + location);
  return 0;
}

}  // namespace

int CliInitDB(QStringList args) {
  const bool force = CliTakeFlag(args, QStringLiteral("--force"));
  const bool ifMissing = CliTakeFlag(args, QStringLiteral("--if-missing"));
  if (force && ifMissing) {
    return CliUsageError(QStringLiteral("--force and --if-missing exclude each other"));
  }
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("initdb takes no argument ") + args[0]);
  // An unreadable Config.ini would make a database under another name.
  const QString problem = DatabaseConfigError();
  if (!problem.isEmpty()) {
    CliErr(problem);
    return 1;
  }
  if (ReadDatabaseEngine() == QLatin1String("postgres")) return InitServerDatabase(force, ifMissing);
  const QString folder = GetDataFolder();
  if (ifMissing && QFileInfo::exists(DatabaseFileName())) return 0;
  QString reason;
  if (!CreateDataFolder(folder, &reason)) {
    CliErr(QStringLiteral("Cannot create the data folder %1: %2\n").arg(folder, reason) + DataFolderAdvice(folder));
    return 1;
  }
  const QString file = DatabaseFileName();
  QString error;
  if (!QFileInfo(folder).isWritable()) {
    CliErr(QStringLiteral("This account may not write in the data folder %1\n").arg(folder) + DataFolderAdvice(folder));
    return 1;
  }
  if (!CreateDeliveredDatabase(file, force, &error)) {
    CliErr(error + (QFileInfo::exists(file) && !force ? QStringLiteral(" (use --force to replace it)") : QString()));
    return 1;
  }
  CliOut(QStringLiteral("Created ") + file);
  return 0;
}

int CliSQL(QStringList args) {
  if (args.size() != 1) return CliUsageError(QStringLiteral("sql takes one statement, quoted as one argument"));
  const QString problem = DatabaseConfigError();
  if (!problem.isEmpty()) {
    CliErr(problem);
    return 1;
  }
  try {
    TConnection connection;
    connection.Open(DatabaseLocation());
    // Statements meant for a hotel are not run on a file of another program.
    if (CliRefuseForeign(&connection)) return 1;
    // Only the first of several statements would run: refuse them all instead.
    if (!TConnection::IsSingleStatement(args[0])) {
      CliErr(QStringLiteral("The text holds more than one statement; give one statement at a time. Nothing was run."));
      return 1;
    }
    TQuery query(&connection);
    query.SetSQL(args[0]);
    query.Open();
    const int columns = query.FieldCount();
    if (columns == 0) return 0;
    // Rows go out as bytes: the engine's UTF-8 straight into the output, no string per cell.
    TCliRows rows;
    for (int c = 0; c < columns; ++c) {
      rows.BeginCell()->append(query.FieldName(c).toUtf8());
      rows.EndCell();
    }
    rows.EndLine();
    for (query.First(); !query.Eof(); query.Next()) {
      for (int c = 0; c < columns; ++c) {
        query.Fields(c).AppendText(rows.BeginCell());
        rows.EndCell();
      }
      rows.EndLine();
    }
    return rows.Finish() ? 0 : 1;
  } catch (const EDatabaseError& e) {
    CliErr(QString::fromStdString(e.what()));
    return 1;
  }
}

namespace {

// One line of standard input, without its line end; the typing is not shown when it
// comes from a terminal. False when nothing could be read.
bool ReadPassword(QString* password) {
  bool terminal = isatty(STDIN_FILENO) != 0;
  termios saved{};
  if (terminal) {
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios quiet = saved;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    } else {
      terminal = false;
    }
  }
  std::string line;
  bool read = false;
  for (int c; (c = std::getchar()) != EOF;) {
    read = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  *password = QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
  return read;
}

}  // namespace

int CliLogin(QStringList args) {
  if (args.isEmpty() || args.size() > 2)
    return CliUsageError(QStringLiteral("login takes a name, and the password unless it comes on standard input"));
  QString password;
  if (args.size() == 2) {
    password = args[1];
  } else if (!ReadPassword(&password)) {
    CliErr(QStringLiteral("No password on standard input (an empty line is the empty password)"));
    return 1;
  }
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  if (!dataModule.MainConnection.Connected()) {
    CliErr(dataModule.LastError());
    return 1;
  }
  bool notRead = false;
  if (manager.Login(args[0], password, &notRead).isEmpty()) {
    // A login whose rows could not be read is not a wrong password.
    CliErr(notRead
               ? WithCause(QStringLiteral("The login could not be checked: the database could not be read."),
                           manager.ReadFailureCause())
           : manager.LoginWaitSeconds() > 0
               ? QStringLiteral("Login refused: too many failed attempts for this name; try again in %1 s")
                     .arg(manager.LoginWaitSeconds())
               : QStringLiteral("Login failed"));
    return 1;
  }
  if (manager.MustSetPassword()) {
    CliErr(QStringLiteral("Login refused: %1 must first choose a password, at a login to the program").arg(args[0]));
    return 1;
  }
  CliOut(args[0]);
  CliOut(manager.RightsText());
  return 0;
}
