/*
 * Gives velmora-cli's commands their shared plumbing: output lines that go to the standard streams
 * or, while CliCapture has set them, into a batch's two lists; a usage reason that CliUsageError
 * stores and CliUsageReason reads back; option takers that remove what they consume, so a command
 * can reject whatever is left in args; database opening for the file or the server engine; and
 * TCliRows, which gathers tab-separated rows and writes them in pieces of 65536 bytes. The capture
 * pointers, the usage reason and the output-failure mark are file-wide state shared by every
 * command run in the process.
 */
#include "tools/CliCommon.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/engine/FailureUtils.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/LogUtils.h"
#include "data/engine/MainDM.h"

namespace {
// Where a batch keeps what its current command says (null: straight to the streams).
QStringList* CapturedOut = nullptr;
QStringList* CapturedErr = nullptr;
}  // namespace

// What goes to standard error may name a connection: its password never shows.
void CliErr(const QString& text) {
  if (CapturedErr) {
    // Captured error lines are hidden the same way, so a batch's result line carries no password
    // either.
    CapturedErr->append(HideSecrets(text));
    return;
  }
  std::fprintf(stderr, "%s\n", HideSecrets(text).toLocal8Bit().constData());
}
void CliOut(const QString& text) {
  if (CapturedOut) {
    CapturedOut->append(text);
    return;
  }
  // Only CliErr passes its text through HideSecrets; standard output is written as given.
  std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// Passing null, null restores direct writes.
void CliCapture(QStringList* out, QStringList* err) {
  CapturedOut = out;
  CapturedErr = err;
}

// Judged by the out list alone, so a caller that captures must give a non-null out.
bool CliCapturing() { return CapturedOut != nullptr; }

namespace {
// Only this file can change it, and nothing here clears it: once a command marks it, it stays set
// for the rest of the process.
bool OutputFailureSaid = false;
}

void CliOutputFailureSaid() { OutputFailureSaid = true; }

bool CliOutputFailureWasSaid() { return OutputFailureSaid; }

bool CliOutputWritten(QString* why) {
  if (CapturedOut) return true;
  // errno is zeroed first so that a value left by an earlier call is not taken for this flush's
  // cause.
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  // Copied at once, before later calls can change errno.
  const int error = errno;
  // ferror also catches a write that failed earlier even when this flush succeeds.
  if (!flushFailed && std::ferror(stdout) == 0) return true;
  // A write that failed earlier left no number behind: only that it failed is known.
  *why = flushFailed && error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("a write to it failed");
  return false;
}

// Example: "a<tab>b<CR><LF>c" becomes "a b\nc", where \n is a backslash and an n; the CR is
// dropped after the line feed was replaced.
QString CliCell(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  text.remove(QLatin1Char('\r'));
  return text;
}

namespace {
QString UsageReason;
}

// Answers 2 so that a command can return CliUsageError(...) directly; a later usage error
// overwrites the stored reason.
int CliUsageError(const QString& why) {
  UsageReason = why;
  return 2;
}

QString CliUsageReason() { return UsageReason; }

// Only the first occurrence is taken; a repeated option stays in args and the caller's leftover
// check rejects it. When the option is absent, value is left untouched, which CliTakeCount relies
// on to tell absence by a null string. Example: {"--to", "x", "--replace"} gives "x" and leaves
// {"--replace"}; {"--to"} alone is a usage error.
bool CliTakeOption(QStringList& args, const QString& name, QString* value) {
  const int at = args.indexOf(name);
  if (at < 0) return true;
  if (at + 1 >= args.size()) {
    CliUsageError(name + QStringLiteral(" needs a value"));
    return false;
  }
  *value = args[at + 1];
  args.remove(at, 2);
  return true;
}

// removeAll, so a flag given twice is removed entirely and counts once.
bool CliTakeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

bool CliRefuseForeign(TConnection* connection) {
  // Starts true, so a failed read lets the database through.
  bool ours = true;
  try {
    ours = HasProgramTables(connection);
  } catch (const EDatabaseError&) {
    // Not a verdict on the file: a database that cannot be read now (locked, the server
    // gone) is not called foreign; the command's own first read says why it failed.
  }
  if (!ours)
    CliErr(QStringLiteral("%1 is not a hotel of this program (its tables are missing or have other columns)")
               .arg(connection->FileName()));
  return !ours;
}

bool CliOpenDatabase(TConnection* connection, QString* reason, bool requireTables) {
  const QString engine = ReadDatabaseEngine();
  *reason = DatabaseConfigError();
  if (!reason->isEmpty()) return false;
  // The server engine skips the data-folder checks below; those apply to a file only.
  if (engine == QLatin1String("postgres")) {
    const QString location = DatabaseLocation();
    try {
      connection->OpenServer(location);
      // The connection is closed before answering false, so a refused database is not left open.
      if (requireTables && !HasProgramTables(connection)) {
        connection->Close();
        *reason = QStringLiteral("The server database %1 holds no hotel of this program (its tables are missing or "
                                 "have other columns); a new hotel starts in an empty database with: velmora-cli "
                                 "initdb")
                      .arg(location);
        return false;
      }
    } catch (const EDatabaseError& error) {
      *reason = WithCause(QStringLiteral("The database cannot be opened: ") + QString::fromUtf8(error.what()),
                          DatabaseFailureCause(connection->LastFailureCode(), 0));
      connection->Close();
      return false;
    }
    // On a server, replacement is watched only when the tables are required; a file is always
    // watched.
    if (requireTables) connection->WatchReplacement();
    return true;
  }
  const QString folder = GetDataFolder();
  const QString file = DatabaseFileName();
  const QFileInfo folderInfo(folder);
  // The folder is checked before the file so that the reason names the first thing missing:
  // folder, then its permission to list, then the file.
  if (!folderInfo.isDir()) {
    *reason = QStringLiteral("The data folder %1 does not exist.\n").arg(folder) + DataFolderAdvice(folder);
    return false;
  }
  if (!folderInfo.isReadable() || !folderInfo.isExecutable()) {
    *reason = DataFolderAdvice(folder);
    return false;
  }
  // A missing file is reported with the initdb command instead of being passed to Open.
  if (!QFileInfo::exists(file)) {
    *reason = QStringLiteral("There is no database %1 yet; create it with: velmora-cli initdb --data %2").arg(file, folder);
    return false;
  }
  try {
    connection->Open(file);
    if (requireTables && !HasProgramTables(connection)) {
      connection->Close();
      *reason = QStringLiteral("%1 is not a hotel of this program (its tables are missing or have other columns)")
                    .arg(file);
      return false;
    }
  } catch (const EDatabaseError& error) {
    *reason = WithCause(QStringLiteral("The database cannot be opened: ") + QString::fromUtf8(error.what()),
                        DatabaseReadFailureCause(connection->LastFailureCode(), connection->LastFailureSystemError()));
    connection->Close();
    // Data-folder advice is added only when the existing file cannot be written.
    if (!QFileInfo(file).isWritable()) *reason += QLatin1Char('\n') + DataFolderAdvice(folder);
    return false;
  }
  // A hotel is kept in write-ahead logging, so that this command's reads never fail
  // a desk's write (a file that may not be one is left as it is).
  if (requireTables) connection->UseWriteAheadLog();
  connection->WatchReplacement();
  return true;
}

namespace {
// Rows are written once the buffer reaches this many bytes; the constructor reserves 4096 more
// because the line that crosses the threshold is still appended before the flush.
constexpr qsizetype kRowsPiece = 1 << 16;
}

TCliRows::TCliRows() { FBuffer.reserve(kRowsPiece + 4096); }

QByteArray* TCliRows::BeginCell() {
  if (FLineStarted) FBuffer.append('\t');
  FLineStarted = true;
  // Recorded after the tab, so EndCell scans only this cell's text.
  FCellStart = FBuffer.size();
  return &FBuffer;
}

void TCliRows::EndCell() {
  // Most cells hold no tab or line break: one scan, and the text stays where it is.
  const char* begin = FBuffer.constData() + FCellStart;
  const char* end = FBuffer.constData() + FBuffer.size();
  const char* p = begin;
  while (p != end && *p != '\t' && *p != '\n' && *p != '\r') ++p;
  if (p == end) return;
  // The tail is copied out before the buffer is truncated, because it is appended back into the
  // same buffer. Example: cell "ab<tab>c<CR><LF>d" stops the scan at the tab, truncates to "ab",
  // then appends " c\nd".
  const QByteArray raw(p, end - p);
  FBuffer.truncate(p - FBuffer.constData());
  for (const char c : raw) {
    if (c == '\t')
      FBuffer.append(' ');
    else if (c == '\n')
      FBuffer.append("\\n", 2);
    else if (c != '\r')
      FBuffer.append(c);
  }
}

void TCliRows::EndLine() {
  FBuffer.append('\n');
  FLineStarted = false;
  // The size is checked only at line ends, so the buffer is never emptied between BeginCell and
  // EndCell while FCellStart points into it.
  if (FBuffer.size() >= kRowsPiece) Flush();
}

void TCliRows::Flush() {
  // After one failed write, later pieces are dropped instead of written; the buffer is emptied
  // either way, so memory stays bounded.
  if (!FFailed && !FBuffer.isEmpty() &&
      std::fwrite(FBuffer.constData(), 1, static_cast<size_t>(FBuffer.size()), stdout) != static_cast<size_t>(FBuffer.size()))
    FFailed = true;
  FBuffer.resize(0);
}

bool TCliRows::Finish() {
  Flush();
  // The stdio buffer's own flush can fail too, and that counts as lost output.
  if (!FFailed && std::fflush(stdout) != 0) FFailed = true;
  if (FFailed) {
    CliErr(QStringLiteral("Cannot write the rows: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // Marked so that the program does not report the lost output a second time.
    CliOutputFailureSaid();
  }
  return !FFailed;
}

bool CliTakeCount(QStringList& args, const QString& name, int def, int* value) {
  QString text;
  if (!CliTakeOption(args, name, &text)) return false;
  // A null text means the option was absent.
  if (text.isNull()) {
    *value = def;
    return true;
  }
  bool ok = false;
  *value = text.toInt(&ok);
  if (!ok || *value < 0) {
    CliUsageError(name + QStringLiteral(" needs a whole number of 0 or more, not \"") + text + QStringLiteral("\""));
    return false;
  }
  return true;
}

bool CliTakeDate(QStringList& args, const QString& name, QDate* value) {
  QString text;
  if (!CliTakeOption(args, name, &text)) return false;
  if (text.isNull()) {
    CliUsageError(name + QStringLiteral(" YYYY-MM-DD is required"));
    return false;
  }
  *value = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!value->isValid()) {
    CliUsageError(name + QStringLiteral(" needs a date written YYYY-MM-DD, not \"") + text + QStringLiteral("\""));
    return false;
  }
  return true;
}

std::unique_ptr<TFrameManager> CliStartManager(TMainDataModule* dataModule) {
  auto manager = std::make_unique<TFrameManager>(dataModule);
  if (!dataModule->MainConnection.Connected()) {
    CliErr(dataModule->LastError());
    return nullptr;
  }
  // Set before InitCaches and cleared again on failure, so the global never points at a manager
  // that is destroyed on return. On success the caller owns the manager while FrameManager points
  // at it.
  FrameManager = manager.get();
  try {
    manager->InitCaches();
  } catch (const EDatabaseError& e) {
    CliErr(WithCause(QStringLiteral("The database cannot be read: ") + QString::fromStdString(e.what()),
                     manager->ReadFailureCause()));
    FrameManager = nullptr;
    return nullptr;
  }
  return manager;
}

QString CliUserName() {
  return qEnvironmentVariableIsSet("VELMORA_USER") ? qEnvironmentVariable("VELMORA_USER") : QStringLiteral("Admin");
}
