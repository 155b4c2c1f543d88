// velmora-cli feeds: the booking sites' calendar feeds from a script or a timer.
#include <QDate>
#include <memory>

#include "data/ChannelFeeds.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "tools/CliCommon.h"

namespace {

// The database opened; with login, VELMORA_USER (default Admin, password
// VELMORA_PASSWORD) logged in with the right to keep the feeds.
struct TFeedSession {
  // DataModule is declared before Manager, so it is built first and destroyed last, outliving the
  // manager built on it.
  TMainDataModule DataModule;
  std::unique_ptr<TFrameManager> Manager;

  bool Connect(bool login) {
    Manager = CliStartManager(&DataModule);
    if (!Manager) return false;
    // Without login only the database is opened; export runs this way.
    if (!login) return true;
    const QString user = CliUserName();
    if (Manager->Login(user, qEnvironmentVariable("VELMORA_PASSWORD")).isEmpty() || Manager->MustSetPassword()) {
      CliErr(QStringLiteral("Login refused for ") + user + QStringLiteral(" (set VELMORA_USER and VELMORA_PASSWORD)"));
      return false;
    }
    // The right checked is the one named by ChannelFeeds' form and action, not a desk right.
    if (!Manager->HasRight(QLatin1String(ChannelFeeds::kFormName), QLatin1String(ChannelFeeds::kActionName))) {
      CliErr(user + QStringLiteral(" has no right to keep the booking sites' feeds"));
      return false;
    }
    return true;
  }
  ~TFeedSession() {
    // The global FrameManager is cleared only if it still points at this session's manager, so it
    // is never left pointing at a destroyed one.
    if (FrameManager == Manager.get()) FrameManager = nullptr;
  }
};

int Export(QStringList args) {
  QString out;
  QString from;
  if (!CliTakeOption(args, QStringLiteral("--out"), &out) || !CliTakeOption(args, QStringLiteral("--from"), &from))
    return 2;
  if (out.isEmpty()) return CliUsageError(QStringLiteral("feeds export needs --out DIR"));
  // Without --from, the export starts 31 days before today.
  QDate fromDate = QDate::currentDate().addDays(-31);
  if (!from.isEmpty()) {
    fromDate = QDate::fromString(from, Qt::ISODate);
    if (!fromDate.isValid()) return CliUsageError(QStringLiteral("--from needs a date YYYY-MM-DD"));
  }
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("unexpected ") + args.first());
  TFeedSession session;
  // Export opens the database without logging in, so it needs no user or password.
  if (!session.Connect(false)) return 1;
  TFeedExportResult result;
  if (!ChannelFeeds::ExportFeeds(session.Manager.get(), out, fromDate, &result)) {
    CliErr(QStringLiteral("feeds export: ") + result.Failure);
    return 1;
  }
  // Prints how many feeds there were and how many of them were written.
  CliOut(QStringLiteral("%1 feeds, %2 written").arg(result.Files).arg(result.Written));
  return 0;
}

int Add(QStringList args) {
  QString site, room, address;
  if (!CliTakeOption(args, QStringLiteral("--site"), &site) || !CliTakeOption(args, QStringLiteral("--room"), &room) ||
      !CliTakeOption(args, QStringLiteral("--address"), &address))
    return 2;
  if (site.isEmpty() || room.isEmpty() || address.isEmpty())
    return CliUsageError(QStringLiteral("feeds add needs --site, --room and --address"));
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("unexpected ") + args.first());
  TFeedSession session;
  if (!session.Connect(true)) return 1;
  TChannelFeed feed;
  QString reason;
  if (!ChannelFeeds::AddFeed(session.Manager.get(), site, room, address, &feed, &reason)) {
    CliErr(QStringLiteral("feeds add: ") + reason);
    return 1;
  }
  // The new feed's ID is the only output on success.
  CliOut(feed.ID);
  return 0;
}

int List(QStringList args) {
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("unexpected ") + args.first());
  TFeedSession session;
  if (!session.Connect(true)) return 1;
  std::vector<TChannelFeed> feeds;
  if (!ChannelFeeds::LoadFeeds(session.Manager.get(), &feeds)) {
    CliErr(WithCause(QStringLiteral("feeds list: the feeds could not be read"), session.Manager->ReadFailureCause()));
    return 1;
  }
  for (const TChannelFeed& f : feeds)
    CliOut(QStringList{f.ID, CliCell(f.SiteName), CliCell(f.Room), CliCell(f.Address), f.LastSync,
                       CliCell(f.LastResult)}
               .join(QLatin1Char('\t')));
  return 0;
}

int Remove(QStringList args) {
  if (args.size() != 1) return CliUsageError(QStringLiteral("feeds remove needs the feed's ID"));
  TFeedSession session;
  if (!session.Connect(true)) return 1;
  std::vector<TChannelFeed> feeds;
  if (!ChannelFeeds::LoadFeeds(session.Manager.get(), &feeds)) {
    CliErr(QStringLiteral("feeds remove: the feeds could not be read"));
    return 1;
  }
  // The ID is checked against the loaded feeds first, so an unknown ID gets its own message rather
  // than a failed removal.
  if (std::none_of(feeds.begin(), feeds.end(), [&](const TChannelFeed& f) { return f.ID == args[0]; })) {
    CliErr(QStringLiteral("feeds remove: no feed has the ID ") + args[0]);
    return 1;
  }
  if (!ChannelFeeds::RemoveFeed(session.Manager.get(), args[0])) {
    CliErr(WithCause(QStringLiteral("feeds remove: not removed"), session.Manager->FailureCause()));
    return 1;
  }
  return 0;
}

int Sync(QStringList args) {
  int timeout = 30;
  // The timeout is in seconds and defaults to 30.
  if (!CliTakeCount(args, QStringLiteral("--timeout"), 30, &timeout)) return 2;
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("unexpected ") + args.first());
  TFeedSession session;
  if (!session.Connect(true)) return 1;
  std::vector<TChannelFeed> feeds;
  if (!ChannelFeeds::LoadFeeds(session.Manager.get(), &feeds)) {
    CliErr(QStringLiteral("feeds sync: the feeds could not be read"));
    return 1;
  }
  int status = 0;
  for (const TChannelFeed& feed : feeds) {
    // The timeout is turned into milliseconds, never under one second; for example, 0 gives 1000
    // ms.
    const TFeedSyncResult result = ChannelFeeds::SyncFeed(session.Manager.get(), feed, std::max(1, timeout) * 1000);
    const QString line = QStringLiteral("%1\t%2\t%3").arg(CliCell(feed.SiteName), CliCell(feed.Room),
                                                           CliCell(result.Summary()));
    // A failed feed or one with conflicts makes the exit status 1 and sends its line to stderr,
    // but the remaining feeds are still synced.
    if (result.Failed() || !result.Conflicts.empty()) {
      status = 1;
      CliErr(line);
    } else {
      CliOut(line);
    }
    // Each conflict follows its feed's summary on its own stderr line.
    for (const TFeedConflict& c : result.Conflicts) CliErr(c.Text());
  }
  return status;
}

}  // namespace

int CliFeeds(QStringList args) {
  if (args.isEmpty()) return CliUsageError(QStringLiteral("feeds needs export, add, list, remove or sync"));
  // The subcommand is removed, so each handler sees only its own arguments.
  const QString what = args.takeFirst();
  if (what == QLatin1String("export")) return Export(args);
  if (what == QLatin1String("add")) return Add(args);
  if (what == QLatin1String("list")) return List(args);
  if (what == QLatin1String("remove")) return Remove(args);
  if (what == QLatin1String("sync")) return Sync(args);
  return CliUsageError(QStringLiteral("feeds: unknown ") + what);
}
