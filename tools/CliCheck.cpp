// velmora-cli check: the engine's integrity check and the program's own rules over the
// stored rows, for a nightly job or before a backup is trusted.
#include <QDateTime>
#include <QFileInfo>

#include "data/InstallFolderUtils.h"
#include "data/AuditUtils.h"
#include "data/CardUtils.h"
#include "data/DatabaseCheck.h"
#include "data/DatabaseSetup.h"
#include "data/engine/MainDM.h"
#include "tools/CliCommon.h"

int CliCheck(QStringList args) {
  const bool verbose = CliTakeFlag(args, QStringLiteral("--verbose"));
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("check takes no argument ") + args[0]);
  TConnection connection;
  QString reason;
  if (!CliOpenDatabase(&connection, &reason, false)) {
    CliErr(reason);
    Audit(QStringLiteral("check of %1: cannot be opened").arg(DatabaseLocation()));
    return kCliCannotOpen;
  }
  // A sound file of another program is no hotel with problems: it is not checked at
  // all. A damaged one whose catalogue cannot be read is checked (and its damage said).
  if (CliRefuseForeign(&connection)) return kCliCannotOpen;
  const QStringList problems = FindDatabaseProblems(&connection);
  for (const QString& problem : problems) CliOut(problem);
  const QString place = connection.IsServer() ? connection.FileName() : AuditPath(connection.FileName());
  // The audit keeps the count and the first few; the whole list went to the output.
  constexpr int kProblemsLogged = 3;
  if (problems.isEmpty())
    Audit(QStringLiteral("check of %1: no problems").arg(place));
  else
    Audit(QStringLiteral("check of %1: %2 problem(s): %3%4")
              .arg(place)
              .arg(problems.size())
              .arg(problems.mid(0, kProblemsLogged).join(QStringLiteral("; ")),
                   problems.size() > kProblemsLogged ? QStringLiteral("; ...") : QString()));
  // A clean check says nothing unless asked, as a cron job should.
  if (problems.isEmpty() && verbose) CliOut(QStringLiteral("No problems found in ") + connection.FileName());
  return problems.isEmpty() ? 0 : 1;
}

int CliMaskCards(QStringList args) {
  QString backup;
  if (!CliTakeOption(args, QStringLiteral("--backup"), &backup)) return 2;
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("mask-cards takes no argument ") + args[0]);
  TConnection connection;
  QString reason;
  if (!CliOpenDatabase(&connection, &reason)) {
    CliErr(reason);
    return 1;
  }
  try {
    if (FindFullCardNumbers(&connection).isEmpty()) {
      CliOut(QStringLiteral("No whole card numbers in ") + connection.FileName());
      return 0;
    }
  } catch (const EDatabaseError& error) {
    CliErr(QStringLiteral("Cannot read the card numbers: ") + QString::fromUtf8(error.what()));
    return 1;
  }
  // The numbers are gone for good once masked: a backup first, and nothing without one.
  if (backup.isEmpty())
    backup = QFileInfo(connection.IsServer() ? GetDataFolder() + QStringLiteral("x") : connection.FileName()).absolutePath() +
             QStringLiteral("/VelmoraBeforeMaskCards") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
             QStringLiteral(".bak");
  connection.Close();
  if (CliBackup({QStringLiteral("--to"), backup}) != 0) {
    CliErr(QStringLiteral("Card numbers not masked: the backup failed"));
    return 1;
  }
  if (!CliOpenDatabase(&connection, &reason)) {
    CliErr(reason);
    return 1;
  }
  try {
    const int masked = MaskStoredCardNumbers(&connection);
    CliOut(QStringLiteral("Masked %1 card number(s); the whole ones are kept in the backup %2 only")
               .arg(masked)
               .arg(backup));
    return 0;
  } catch (const EDatabaseError& error) {
    CliErr(QStringLiteral("Card numbers not masked: ") + QString::fromUtf8(error.what()));
    return 1;
  }
}
