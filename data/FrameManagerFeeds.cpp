// Frame manager operations of the booking sites' calendar feeds: the hotel's feeds
// out, the sites' feeds in.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>

#include "data/AuditUtils.h"
#include "data/RecordLoaders.h"
#include "data/CalendarFeedUtils.h"
#include "data/ChannelFeeds.h"
#include "data/FrameManagerClasses.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "data/SafeFileUtils.h"
#include "data/StayUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/TaxRatioDSClasses.h"

namespace {

// Tr passes the identifier and the English text to Caption under this one section, so every
// caption this file builds shares the ChannelFeeds section.
const QString kSection = QStringLiteral("ChannelFeeds");

QString Tr(const char* ident, const char* english) {
  return Caption(kSection, QString::fromLatin1(ident), QString::fromUtf8(english));
}

// To is the check-out day and is not itself a night, so the last night shown is To minus one day:
// a stay from day 10 with To on day 13 reads as "10 - 12" in DateToStr form.
QString NightsText(const QDate& from, const QDate& to) {
  return QStringLiteral("%1 - %2").arg(DateToStr(from), DateToStr(to.addDays(-1)));
}

// The rows of the statement, each as its columns' texts; false when it failed.
bool ReadRows(TFrameManager* manager, const char* statement, std::initializer_list<TSQLParam> params, int columns,
              std::vector<QStringList>* rows) {
  // Cleared first, so a caller that ignores a false return still finds no rows from an earlier
  // call.
  rows->clear();
  // The rows come from the manager's shared main query. They are copied out here because the next
  // OpenQuery or ExecQuery on that manager reuses the same query object.
  if (!manager->OpenQuery(statement, params)) return false;
  TQuery* query = manager->MainQuery();
  try {
    for (query->First(); !query->Eof(); query->Next()) {
      QStringList row;
      row.reserve(columns);
      // Columns are read by position, so the count the caller passes must match the select list of
      // its statement.
      for (int c = 0; c < columns; ++c) row << query->Fields(c).AsString();
      rows->push_back(std::move(row));
    }
  } catch (const EDatabaseError&) {
    // A read that fails partway returns no rows at all rather than a partial set.
    rows->clear();
    return false;
  }
  return true;
}

// Only the first ten characters are parsed, so a stored text with a time after the date still
// yields the day. Text not in ISO form yields an invalid QDate, which callers compare as is.
QDate Day(const QString& text) { return QDate::fromString(text.left(10), Qt::ISODate); }

}  // namespace

// The one-line form of a conflict, written to the audit by RecordConflict and appended under the
// summary that SyncFeed stores.
QString TFeedConflict::Text() const {
  return Tr("Conflict", "Conflict: room %1, nights %2: %3 is not stored, the nights are held by %4")
      .arg(Room, NightsText(From, To), SiteBooking, DeskBooking);
}

// When Read is false, only the failure is shown. Otherwise the counts come first, then the number
// of conflicts, the notes and a failure, if any. A write that fails after a successful read
// therefore shows up after the counts.
QString TFeedSyncResult::Summary() const {
  if (!Read) return Tr("NotRead", "Not read, nothing changed: %1").arg(Failure);
  QString text = Tr("Done", "%1 added, %2 moved, %3 cancelled, %4 closed periods added, %5 removed")
                     .arg(Added)
                     .arg(Moved)
                     .arg(Cancelled)
                     .arg(BlocksAdded)
                     .arg(BlocksRemoved);
  if (!Conflicts.empty()) text += QStringLiteral("; ") + Tr("Conflicts", "conflicts: %1").arg(Conflicts.size());
  if (!Notes.isEmpty()) text += QStringLiteral("; ") + Notes.join(QStringLiteral("; "));
  if (!Failure.isEmpty()) text += QStringLiteral("; ") + Failure;
  return text;
}

namespace ChannelFeeds {

// Every character outside ASCII letters, digits, '-', '_' and '.' becomes '_', so "Room 12/A"
// gives "Room_12_A". An empty name gives "_" so that the file name still has a part after its
// prefix.
QString FeedFileName(const QString& name) {
  QString out;
  for (const QChar c : name) {
    const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                       c == QLatin1Char('_') || c == QLatin1Char('.');
    out += plain ? c : QLatin1Char('_');
  }
  return out.isEmpty() ? QStringLiteral("_") : out;
}

// Joined with Room to supply the room's name. A feed whose room row is missing is left out, and
// the list is ordered by site and then by room name.
bool LoadFeeds(TFrameManager* manager, std::vector<TChannelFeed>* feeds) {
  feeds->clear();
  std::vector<QStringList> rows;
  if (!ReadRows(manager,
                "Select F.ID, F.SiteName, F.RoomID, R.Name, F.Address, F.LastSync, F.LastResult From ChannelFeed F, "
                "Room R Where F.RoomID = R.ID And F.IsDelete = 0 Order By F.SiteName, R.Name ",
                {}, 7, &rows))
    return false;
  for (const QStringList& row : rows)
    feeds->push_back({row[0], row[1], row[2], row[3], row[4], row[5].left(19), row[6]});
  return true;
}

bool AddFeed(TFrameManager* manager, const QString& siteName, const QString& roomName, const QString& address,
             TChannelFeed* added, QString* reason) {
  // Each refusal stores its reason only when the caller gave a place for it, and makes the
  // function return false.
  const auto refuse = [reason](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  const QString site = siteName.trimmed();
  const QString where = address.trimmed();
  if (site.isEmpty()) return refuse(Tr("NoSite", "The site's name is missing"));
  const QUrl url(where);
  const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
  const bool file = url.scheme() == QLatin1String("file") || where.startsWith(QLatin1Char('/'));
  if (where.isEmpty() || !(web || file) || (web && url.host().isEmpty()))
    return refuse(Tr("BadAddress", "The address must begin with https:// or be a file"));
  std::vector<QStringList> rows;
  // The room is found by name regardless of case. Exactly one live room must match, so two live
  // rooms with that name are refused just like none.
  if (!ReadRows(manager, "Select ID, Name From Room Where IsDelete = 0 And Lower(Name) = Lower(?1) ",
                {roomName.trimmed()}, 2, &rows))
    return refuse(Tr("ReadFailed", "The database could not be read"));
  if (rows.size() != 1) return refuse(Tr("NoRoom", "No room is named %1").arg(roomName.trimmed()));
  const QString roomID = rows[0][0];
  // The same rows vector is reused. A site may have only one live feed per room, and the site name
  // is compared exactly as typed after trimming.
  if (!ReadRows(manager, "Select ID From ChannelFeed Where IsDelete = 0 And RoomID = ?1 And SiteName = ?2 ",
                {roomID, site}, 1, &rows))
    return refuse(Tr("ReadFailed", "The database could not be read"));
  if (!rows.empty()) return refuse(Tr("FeedTwice", "%1 has a feed of room %2 already").arg(site, roomName.trimmed()));
  TChannelFeed feed;
  feed.ID = NewGUID();
  feed.SiteName = site;
  feed.RoomID = roomID;
  feed.Address = where;
  // LastSync and LastResult start empty and stay so until the first SyncFeed of this feed.
  if (!manager->ExecQuery("Insert Into ChannelFeed (ID, SiteName, RoomID, Address, LastSync, LastResult, IsDelete) "
                          "Values (?1, ?2, ?3, ?4, '', '', 0) ",
                          {feed.ID, feed.SiteName, feed.RoomID, feed.Address}))
    return refuse(Tr("WriteFailed", "The feed could not be stored: %1").arg(manager->FailureCause()));
  Audit(QStringLiteral("feed of %1 for room %2 added").arg(site, roomName.trimmed()));
  // The caller's copy is filled only after the insert has succeeded.
  if (added) *added = feed;
  return true;
}

bool RemoveFeed(TFrameManager* manager, const QString& id) {
  // The row is only marked deleted. LoadFeeds, the duplicate check in AddFeed and ExportFeeds'
  // list of sites all skip marked rows.
  if (!manager->ExecQuery("Update ChannelFeed Set IsDelete = 1 Where ID = ?1 And IsDelete = 0 ", {id})) return false;
  Audit(QStringLiteral("feed %1 removed").arg(id));
  return true;
}

bool FetchFeed(const QString& address, int timeoutMs, QByteArray* data, QString* reason) {
  const auto refuse = [reason](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  const QUrl url(address.trimmed());
  // Any address that is not http or https is read as a file: a file: URL through its local path,
  // anything else as the trimmed text itself.
  if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : address.trimmed();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refuse(path + QStringLiteral(": ") + file.errorString());
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFeedBytes)
      return refuse(QStringLiteral("the feed is too large (%1 bytes; at most %2)").arg(file.size()).arg(kMaxFeedBytes));
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError) return refuse(path + QStringLiteral(": ") + file.errorString());
    return true;
  }
  // A manager of its own for this one request; the reply is declared after it and is therefore
  // destroyed before it.
  QNetworkAccessManager network;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  // Redirects are followed unless they go from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Velmora feeds"));
  std::unique_ptr<QNetworkReply> reply(network.get(request));
  // The local event loop blocks this call until the reply finishes or is aborted, while still
  // delivering the reply's signals.
  QEventLoop loop;
  bool tooLarge = false;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // received is the running total. Once it passes the limit the reply is aborted, and only once.
  // The flag is what tells this abort apart from a timeout, since both end with the same cancel
  // error.
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
    if (received > kMaxFeedBytes && !tooLarge) {
      tooLarge = true;
      reply->abort();
    }
  });
  // The transfer timeout covers a silent server; this one a server that trickles.
  QTimer::singleShot(timeoutMs * 2, &loop, [&] { reply->abort(); });
  // The loop is entered only when the reply has not finished already, so it does not wait for a
  // finished signal that was sent before the connection.
  if (!reply->isFinished()) loop.exec();
  if (tooLarge) return refuse(QStringLiteral("the feed is too large (more than %1 bytes)").arg(kMaxFeedBytes));
  // The status is 0 when no HTTP answer arrived, for example after an abort, and the error checks
  // below then decide.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status != 0 && status != 200)
    return refuse(url.host() + QStringLiteral(": the site answered HTTP status %1").arg(status));
  // The seconds are rounded up, so 1500 ms is reported as 2 s. This cancel error covers both the
  // transfer timeout and the overall timer.
  if (reply->error() == QNetworkReply::OperationCanceledError)
    return refuse(url.host() + QStringLiteral(": no answer within %1 s").arg((timeoutMs + 999) / 1000));
  if (reply->error() != QNetworkReply::NoError)
    return refuse(url.host() + QStringLiteral(": ") + reply->errorString());
  *data = reply->readAll();
  return true;
}

namespace {

// A stay of the site in the room, as stored.
struct TSiteStay {
  // ID and Code come from the reservation row; UID is filled afterwards from ChannelStay and stays
  // empty for a stay with no stored UID.
  QString ID, Code, UID;
  int Status = 0;
  QDate From, To;
  // Set once an event has been paired with this stay, so each stay is paired with at most one
  // event.
  bool Matched = false;
};

// A closed period of the site in the room, as stored.
struct TSiteBlock {
  QString ID, UID;
  QDate From, To;
  // Set when the feed still lists this period with the same UID and dates; every period left
  // unkept is deleted by SyncFeedText.
  bool Kept = false;
};

// The nights of the stay the room's rate plan prices: the cheapest rate of the room's
// type that prices every night; empty when none does.
std::vector<double> PriceNights(TFrameManager* manager, const QString& roomTypeID, const QDate& from,
                                const QDate& to) {
  std::vector<QStringList> rows;
  // The count of nights, with To as the check-out day.
  const int nights = static_cast<int>(from.daysTo(to));
  // Only live rates with a nonzero status are read, ordered so that each rate's amounts arrive in
  // date order.
  if (!ReadRows(manager,
                "Select RoomRateID, Rate From RatePlan Where RoomTypeID = ?1 And RateDate >= ?2 And RateDate < ?3 "
                "And RoomRateID In (Select ID From RoomRate Where IsDelete = 0 And Status <> 0) "
                "Order By RoomRateID, RateDate ",
                {roomTypeID, from, to}, 2, &rows))
    return {};
  std::map<QString, std::vector<double>> byRate;
  for (const QStringList& row : rows) byRate[row[0]].push_back(row[1].toDouble());
  std::vector<double> best;
  double bestTotal = 0;
  for (const auto& [rate, amounts] : byRate) {
    // A rate that lacks a price for one of the nights is skipped. With 3 nights, rate A pricing 3
    // nights for 300 and rate B pricing 3 nights for 270, B is chosen, while a rate with only 2
    // rows is never considered.
    if (static_cast<int>(amounts.size()) != nights) continue;
    double total = 0;
    for (double a : amounts) total += a;
    // On equal totals the first rate in the map's key order is kept. With zero nights no rows
    // arrive, and the result is empty.
    if (best.empty() || total < bestTotal) {
      best = amounts;
      bestTotal = total;
    }
  }
  return best;
}

// The booking that holds a night of the room from from to to (other than exceptID):
// its code and guest; empty when the nights are free. *failed when it could not be read.
QString HolderOfNights(TFrameManager* manager, const QString& roomID, const QDate& from, const QDate& to,
                       const QString& exceptID, bool* failed) {
  std::vector<QStringList> rows;
  // exceptID keeps a stay that is being moved from conflicting with its own current nights.
  if (!ReadRows(manager,
                "Select R.Code, R.GuestName, R.Source From RoomOccupation O, Reservation R Where O.ReservationID = "
                "R.ID And O.IsDelete = 0 And O.RoomID = ?1 And O.OccupationDate >= ?2 And O.OccupationDate < ?3 And "
                "O.ReservationID <> ?4 ",
                {roomID, from, to, exceptID}, 3, &rows)) {
    *failed = true;
    return QString();
  }
  if (rows.empty()) return QString();
  // Only the first holder found is reported, even when several bookings hold some of the nights.
  const QStringList& row = rows.front();
  // The holder's source is added when it is set, giving "code (guest, source)", and otherwise
  // "code (guest)".
  return row[2].isEmpty() ? QStringLiteral("%1 (%2)").arg(row[0], row[1])
                          : QStringLiteral("%1 (%2, %3)").arg(row[0], row[1], row[2]);
}

void RecordConflict(TFeedSyncResult* result, const TChannelFeed& feed, const TCalendarEvent& event,
                    const QString& holder) {
  // Nothing is written to the booking tables for a conflict; it goes only to the audit and to the
  // result.
  TFeedConflict conflict;
  conflict.Room = feed.Room;
  conflict.From = event.From;
  conflict.To = event.To;
  conflict.SiteBooking = QStringLiteral("%1 \"%2\" (%3)").arg(feed.SiteName, event.Summary, event.UID);
  conflict.DeskBooking = holder;
  Audit(QStringLiteral("feed sync conflict: ") + conflict.Text());
  result->Conflicts.push_back(conflict);
}

bool StoreStayUID(TFrameManager* manager, const TChannelFeed& feed, const QString& reservationID,
                  const QString& uid) {
  // Deleting first leaves at most one UID row per reservation. The insert runs only if the delete
  // succeeded.
  return manager->ExecQuery("Delete From ChannelStay Where ReservationID = ?1 ", {reservationID}) &&
         manager->ExecQuery("Insert Into ChannelStay (ReservationID, SiteName, RoomID, UID) Values (?1, ?2, ?3, ?4) ",
                            {reservationID, feed.SiteName, feed.RoomID, uid});
}

// Stores the event's stay as a new reservation, or moves stay to its dates. A night
// another booking holds makes it a conflict; false only when a write failed.
bool PlaceEvent(TFrameManager* manager, const TChannelFeed& feed, const QString& roomTypeID,
                const TCalendarEvent& event, const TSiteStay* stay, TFeedSyncResult* result) {
  bool failed = false;
  // Checked before anything is priced or loaded, so a conflicting event costs no further reads.
  const QString holder = HolderOfNights(manager, feed.RoomID, event.From, event.To, stay ? stay->ID : QString(), &failed);
  if (failed) {
    result->Failure = Tr("ReadFailed", "The database could not be read");
    return false;
  }
  // A conflict is not a failure. The caller goes on with the other events and counts it neither as
  // added nor as moved.
  if (!holder.isEmpty()) {
    RecordConflict(result, feed, event, holder);
    return true;
  }
  std::vector<double> rates = PriceNights(manager, roomTypeID, event.From, event.To);
  if (rates.empty()) {
    // Stored all the same, the site sold the nights: a stay left out would be sold twice.
    rates.assign(static_cast<size_t>(event.From.daysTo(event.To)), 0.0);
    result->Notes << Tr("Unpriced", "no rate prices %1, stored at 0").arg(NightsText(event.From, event.To));
  }
  TReservation reservation;
  TRoomOccupationList nights;
  TReservationServiceList services;
  TReservationPaymentList payments;
  if (stay) {
    // A moved stay is reloaded with its services and payments, so that SetStayTotals recomputes
    // its totals including them rather than from the nights alone.
    if (!manager->OpenQuery("Select * From Reservation Where ID = ?1 ", {stay->ID}) || manager->MainQuery()->Eof()) {
      result->Failure = Tr("ReadFailed", "The database could not be read");
      return false;
    }
    LoadFromDataSet(reservation, *manager->MainQuery());
    if (!manager->LoadReservationServices(&services, stay->ID) || !manager->LoadReservationPayments(&payments, stay->ID)) {
      result->Failure = Tr("ReadFailed", "The database could not be read");
      return false;
    }
  } else {
    // A new stay draws its reservation number through StartReservation, stamped with the current
    // time.
    if (!StartReservation(manager, &reservation, QDateTime::currentDateTime())) {
      result->Failure = Tr("NoNumber", "No reservation number could be drawn");
      return false;
    }
    TTaxRatioList ratios;
    if (!manager->GetTaxRatios(&ratios)) {
      result->Failure = Tr("ReadFailed", "The database could not be read");
      return false;
    }
    // With no default tax ratio found, the stay is stored with a ratio of 0 and is therefore
    // priced without tax below.
    const int ratio = DefaultTaxRatioIndex(manager, ratios);
    reservation.SetTaxRatio(ratio >= 0 ? ratios.GetTaxRatio(ratio) : 0.0);
    reservation.SetStatus(rsConfirmed);
    reservation.SetSource(feed.SiteName);
    // Trimmed, so an event with an empty summary leaves just the site's name.
    reservation.SetGuestName((feed.SiteName + QLatin1Char(' ') + event.Summary).trimmed());
  }
  // A moved stay keeps its guest counts; a new one is stored for one adult, no children and no
  // infants.
  PlaceStay(&reservation, event.From, stay ? reservation.AdultNum() : 1, stay ? reservation.ChildNum() : 0,
            stay ? reservation.InfantNum() : 0, feed.RoomID, feed.Room, roomTypeID, rates, &nights);
  SetStayTotals(&reservation, nights, services, payments, reservation.TaxRatio() != 0);
  TStoreRefusal refusal;
  if (!manager->SaveReservation(&reservation, &nights, &payments, &services, &refusal)) {
    // The room was taken between HolderOfNights and the save. The holder is looked up once more
    // for the message, and a failed lookup, flagged in again, leaves the generic text.
    if (refusal.Kind == TStoreRefusal::RoomTaken) {
      // Taken at a desk between the look and the write: the desk won.
      bool again = false;
      QString taker = HolderOfNights(manager, feed.RoomID, event.From, event.To, reservation.ID(), &again);
      if (taker.isEmpty()) taker = Tr("AnotherDesk", "a booking made at another desk meanwhile");
      RecordConflict(result, feed, event, taker);
      return true;
    }
    result->Failure = Tr("WriteFailed2", "A stay could not be stored: %1").arg(manager->FailureCause());
    return false;
  }
  // The event's key is stored only after the reservation is saved, because the new reservation's
  // ID exists only from then on.
  if (!StoreStayUID(manager, feed, reservation.ID(), event.Key())) {
    result->Failure = Tr("WriteFailed2", "A stay could not be stored: %1").arg(manager->FailureCause());
    return false;
  }
  if (stay) {
    ++result->Moved;
    Audit(QStringLiteral("feed sync: %1 moved %2 to %3").arg(feed.SiteName, reservation.Code(),
                                                            NightsText(event.From, event.To)));
  } else {
    ++result->Added;
    Audit(QStringLiteral("feed sync: %1 booked %2 in %3 for %4").arg(feed.SiteName, reservation.Code(), feed.Room,
                                                                    NightsText(event.From, event.To)));
  }
  return true;
}

}  // namespace

TFeedSyncResult SyncFeedText(TFrameManager* manager, const TChannelFeed& feed, const QByteArray& text,
                             const QDate& today) {
  TFeedSyncResult result;
  std::vector<TCalendarEvent> events;
  QString reason;
  // A calendar that cannot be parsed ends the sync before any database read, with the parser's
  // reason as the failure.
  if (!ReadCalendar(text, &events, &reason)) {
    result.Failure = reason;
    return result;
  }
  // Every database read failure below returns this result with Read false, so Summary shows only
  // the failure.
  const auto readFailed = [&] {
    result.Read = false;
    result.Failure = Tr("ReadFailed", "The database could not be read");
    return result;
  };
  std::vector<QStringList> rows;
  // The room's current name is read here and used for conflicts and notes, so a stale name in feed
  // does not show.
  if (!ReadRows(manager, "Select RoomTypeID, Name From Room Where ID = ?1 ", {feed.RoomID}, 2, &rows)) return readFailed();
  if (rows.empty()) {
    result.Failure = Tr("NoRoom", "No room is named %1").arg(feed.Room);
    return result;
  }
  const QString roomTypeID = rows[0][0];
  TChannelFeed target = feed;
  target.Room = rows[0][1];

  // One event per key: a site that repeats an event (same UID, same dates) means one
  // stay; the same UID with other dates is told apart by its dates.
  std::vector<TCalendarEvent> stays, blocks;
  QSet<QString> seen;
  for (TCalendarEvent& e : events) {
    // Closed periods skip the duplicate handling and are matched later on UID and exact dates.
    if (IsBlockSummary(e.Summary)) {
      blocks.push_back(e);
      continue;
    }
    // The key together with both dates: the same UID and the same dates again is dropped as a
    // repeat.
    const QString exact = e.Key() + QLatin1Char('|') + DateToStr(e.From) + DateToStr(e.To);
    if (seen.contains(exact)) continue;
    seen.insert(exact);
    // A later event whose UID is already taken, but with other dates, has its first night appended
    // to RecurrenceID. This is how it is told apart from the first one, which keeps its key
    // unchanged.
    if (std::any_of(stays.begin(), stays.end(), [&](const TCalendarEvent& s) { return s.Key() == e.Key(); }))
      e.RecurrenceID += QLatin1Char('@') + e.From.toString(QStringLiteral("yyyyMMdd"));
    stays.push_back(e);
  }

  // The site's stays in the room: every live one whose source is the site (a stay a
  // clerk typed in from the site counts too), with the UID it was made from.
  if (!ReadRows(manager,
                "Select ID, Code, Status, CheckInDate, CheckOutDate From Reservation Where IsDelete = 0 And RoomID = "
                "?1 And Source = ?2 And Status <> 5 And Status <> 6 ",
                {feed.RoomID, feed.SiteName}, 5, &rows))
    return readFailed();
  // Stays whose status is 5 or 6 are not read, and so are neither matched nor cancelled.
  std::vector<TSiteStay> stored;
  // The aggregate order is ID, Code, UID, Status, From and To; the UID is left empty until the
  // ChannelStay rows are joined in below.
  for (const QStringList& row : rows) stored.push_back({row[0], row[1], QString(), row[2].toInt(), Day(row[3]), Day(row[4])});
  if (!ReadRows(manager, "Select ReservationID, UID From ChannelStay Where RoomID = ?1 And SiteName = ?2 ",
                {feed.RoomID, feed.SiteName}, 2, &rows))
    return readFailed();
  QHash<QString, QString> uidOf;
  for (const QStringList& row : rows) uidOf.insert(row[0], row[1]);
  // A stay a clerk typed in has no ChannelStay row and keeps an empty UID, so it can be matched
  // only by its dates.
  for (TSiteStay& s : stored) s.UID = uidOf.value(s.ID);
  if (!ReadRows(manager,
                "Select ID, UID, FromDate, ToDate From RoomOutOfOrder Where IsDelete = 0 And RoomID = ?1 And Source = ?2 ",
                {feed.RoomID, feed.SiteName}, 4, &rows))
    return readFailed();
  std::vector<TSiteBlock> storedBlocks;
  for (const QStringList& row : rows) storedBlocks.push_back({row[0], row[1], Day(row[2]), Day(row[3])});
  // Read becomes true only once all three stored sets have been loaded.
  result.Read = true;

  // Events to stays: by UID first, then a re-issued UID by the dates it overlaps.
  std::vector<std::pair<const TCalendarEvent*, TSiteStay*>> pairs;
  std::vector<const TCalendarEvent*> fresh;
  // First pass: an event whose key equals a stored UID is paired with that stay.
  for (const TCalendarEvent& e : stays) {
    auto found = std::find_if(stored.begin(), stored.end(),
                              [&](const TSiteStay& s) { return !s.Matched && !s.UID.isEmpty() && s.UID == e.Key(); });
    if (found != stored.end()) {
      found->Matched = true;
      pairs.emplace_back(&e, &*found);
    } else {
      fresh.push_back(&e);
    }
  }
  std::vector<const TCalendarEvent*> added;
  for (const TCalendarEvent* e : fresh) {
    // Second pass: the nights overlap when s.From is before e->To and e->From is before s.To. A
    // stored stay for days 10 to 13 overlaps an event for days 12 to 15, but not one for days 13
    // to 15. The first unmatched overlapping stay in read order is the one taken.
    auto found = std::find_if(stored.begin(), stored.end(), [&](const TSiteStay& s) {
      return !s.Matched && s.From < e->To && e->From < s.To;
    });
    if (found != stored.end()) {
      found->Matched = true;
      pairs.emplace_back(e, &*found);
    } else {
      added.push_back(e);
    }
  }

  // Gone from the feed: cancelled first, so that their nights are free for what came.
  for (TSiteStay& s : stored) {
    // Only stays that no event claimed reach the cancel step.
    if (s.Matched) continue;
    // Sites drop a stay from the feed once it is over; over is not cancelled.
    if (s.To <= today || s.Status == rsCheckOut) continue;
    if (s.Status == rsCheckIn) {
      result.Notes << Tr("GoneCheckedIn", "%1 is gone from the feed but checked in: left as it is").arg(s.Code);
      continue;
    }
    TStoreRefusal refusal;
    // A failed cancel is recorded but the loop goes on, so only the last of several such failures
    // remains in Failure.
    if (!manager->CancelReservation(s.ID, s.Status, &refusal)) {
      result.Failure = Tr("CancelFailed", "%1 could not be cancelled").arg(s.Code);
      continue;
    }
    ++result.Cancelled;
    Audit(QStringLiteral("feed sync: %1 cancelled %2 (gone from the feed)").arg(feed.SiteName, s.Code));
  }

  for (const auto& [event, stay] : pairs) {
    const bool sameDates = stay->From == event->From && stay->To == event->To;
    // A stay paired by dates gets the event's key stored here. When its dates differ, PlaceEvent
    // stores the key itself after the move.
    if (stay->UID != event->Key() && sameDates) {
      if (!StoreStayUID(manager, target, stay->ID, event->Key()))
        result.Failure = Tr("WriteFailed2", "A stay could not be stored: %1").arg(manager->FailureCause());
    }
    if (sameDates) continue;
    // A stay that is checked in or checked out is not moved, even though the site shows other
    // dates for it.
    if (stay->Status == rsCheckIn || stay->Status == rsCheckOut) {
      result.Notes << Tr("MovedCheckedIn", "%1 moved on the site to %2 but is checked in: left as it is")
                          .arg(stay->Code, NightsText(event->From, event->To));
      continue;
    }
    // Stops at the first failed write; conflicts return true, so they do not stop the loop.
    if (!PlaceEvent(manager, target, roomTypeID, *event, stay, &result)) break;
  }
  for (const TCalendarEvent* event : added) {
    // Events whose check-out day has already come are not booked.
    if (event->To <= today) continue;  // a stay already over is no booking to take now
    if (!PlaceEvent(manager, target, roomTypeID, *event, nullptr, &result)) break;
  }

  // Closed nights: kept when the feed has them still, added when new, removed when gone.
  for (const TCalendarEvent& b : blocks) {
    // Matched on UID and exact dates, so a period whose dates changed is added as new here and its
    // old row is removed below.
    auto found = std::find_if(storedBlocks.begin(), storedBlocks.end(), [&](const TSiteBlock& s) {
      return !s.Kept && s.UID == b.Key() && s.From == b.From && s.To == b.To;
    });
    if (found != storedBlocks.end()) {
      found->Kept = true;
      continue;
    }
    // The block loops run even when a stay step above has already failed.
    if (!manager->ExecQuery("Insert Into RoomOutOfOrder (ID, RoomID, FromDate, ToDate, Reason, Source, UID, IsDelete) "
                            "Values (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0) ",
                            {NewGUID(), feed.RoomID, DateToStr(b.From), DateToStr(b.To), b.Summary, feed.SiteName,
                             b.Key()})) {
      result.Failure = Tr("WriteFailed2", "A stay could not be stored: %1").arg(manager->FailureCause());
      break;
    }
    ++result.BlocksAdded;
  }
  for (const TSiteBlock& s : storedBlocks) {
    if (s.Kept) continue;
    // Unlike feeds and stays, a closed period that is gone from the feed is deleted outright.
    if (!manager->ExecQuery("Delete From RoomOutOfOrder Where ID = ?1 ", {s.ID})) {
      result.Failure = Tr("WriteFailed2", "A stay could not be stored: %1").arg(manager->FailureCause());
      break;
    }
    ++result.BlocksRemoved;
  }
  return result;
}

TFeedSyncResult SyncFeed(TFrameManager* manager, const TChannelFeed& feed, int timeoutMs) {
  QByteArray text;
  QString reason;
  TFeedSyncResult result;
  // A failed fetch leaves every count at zero and keeps the fetch's reason as the failure.
  if (FetchFeed(feed.Address, timeoutMs, &text, &reason)) {
    result = SyncFeedText(manager, feed, text, QDate::currentDate());
  } else {
    result.Failure = reason;
  }
  // The summary is logged as a warning whenever the result reports itself failed.
  if (result.Failed()) qWarning().noquote() << QStringLiteral("feeds: %1, room %2: %3").arg(feed.SiteName, feed.Room, result.Summary());
  QString summary = result.Summary();
  // Each conflict is added on a line of its own under the summary, which is what LastResult
  // stores.
  for (const TFeedConflict& c : result.Conflicts) summary += QStringLiteral("\n") + c.Text();
  // The result is kept even for a feed that could not be read: that is what the page shows.
  if (!manager->ExecQuery("Update ChannelFeed Set LastSync = ?1, LastResult = ?2 Where ID = ?3 ",
                          {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), summary,
                           feed.ID}) &&
      result.Failure.isEmpty())
    result.Failure = Tr("WriteFailed3", "The sync's result could not be stored: %1").arg(manager->FailureCause());
  return result;
}

namespace {

// Runs of consecutive nights of one holder (a stay) in a room: nights sorted by holder
// then date.
struct TNight {
  // The holder is the reservation ID taken from a RoomOccupation row.
  QString Holder;
  QDate Date;
};

void AppendRuns(std::vector<TNight>& nights, const QString& roomID, std::vector<TCalendarEvent>* events) {
  // Sorting by holder and then by date puts each holder's nights in order, so a run is a stretch
  // of consecutive dates of one holder.
  std::sort(nights.begin(), nights.end(), [](const TNight& a, const TNight& b) {
    return a.Holder != b.Holder ? a.Holder < b.Holder : a.Date < b.Date;
  });
  QString room = roomID;
  // Braces are stripped from the IDs before they go into UIDs.
  room.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
  for (size_t i = 0; i < nights.size();) {
    size_t j = i + 1;
    // A run ends at a new holder or at a gap. A holder with nights on days 1, 2, 3 and 5 gives two
    // events: days 1 to 4 and days 5 to 6, with To exclusive.
    while (j < nights.size() && nights[j].Holder == nights[i].Holder && nights[j].Date == nights[j - 1].Date.addDays(1))
      ++j;
    QString holder = nights[i].Holder;
    holder.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    TCalendarEvent e;
    // One UID per stay and room; a stay whose nights in the room are split gets one per
    // part, told apart by its first night (the first part keeps the plain one).
    e.UID = (holder + QLatin1Char('-') + room).toLower();
    // Only the later parts of a split stay get a suffix: in the example above the second part ends
    // in "-" plus its first night as yyyyMMdd.
    if (i > 0 && nights[i - 1].Holder == nights[i].Holder)
      e.UID += QLatin1Char('-') + nights[i].Date.toString(QStringLiteral("yyyyMMdd"));
    e.UID += QStringLiteral("@velmora");
    e.From = nights[i].Date;
    e.To = nights[j - 1].Date.addDays(1);
    e.Summary = QStringLiteral("Booked");
    events->push_back(std::move(e));
    i = j;
  }
}

bool WriteFeedFile(const QString& fileName, const QString& calendarName, std::vector<TCalendarEvent>& events,
                   const QDateTime& stamp, TFeedExportResult* result) {
  // Sorted by first night and then by UID, so the same data always produces the same file
  // contents.
  std::sort(events.begin(), events.end(), [](const TCalendarEvent& a, const TCalendarEvent& b) {
    return a.From != b.From ? a.From < b.From : a.UID < b.UID;
  });
  const QByteArray feed = WriteCalendar(calendarName, events, stamp);
  // Files counts every file produced, and Written only those actually rewritten.
  ++result->Files;
  QFile old(fileName);
  // Compared without their stamps, so a file whose events have not changed is left alone even
  // though its stamp would differ.
  if (old.open(QIODevice::ReadOnly) && WithoutStamps(old.readAll()) == WithoutStamps(feed)) return true;
  old.close();
  QString reason;
  // Public: the web server that serves the folder reads it under its own account.
  if (!WriteFileWhole(fileName, feed, &reason,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
    result->Failure = fileName + QStringLiteral(": ") + reason;
    return false;
  }
  ++result->Written;
  return true;
}

}  // namespace

bool ExportFeeds(TFrameManager* manager, const QString& folder, const QDate& fromDate, TFeedExportResult* result) {
  *result = TFeedExportResult();
  const auto readFailed = [&] {
    result->Failure = Tr("ReadFailed", "The database could not be read");
    return false;
  };
  if (!QDir().mkpath(folder)) {
    result->Failure = folder + QStringLiteral(": ") + Tr("NoFolder", "the folder cannot be made");
    return false;
  }
  std::vector<QStringList> rooms, types, sites;
  // All three lists must load before any file is written.
  if (!ReadRows(manager, "Select ID, Name, RoomTypeID From Room Where IsDelete = 0 ", {}, 3, &rooms) ||
      !ReadRows(manager, "Select ID, Name From RoomType Where IsDelete = 0 ", {}, 2, &types) ||
      !ReadRows(manager, "Select Distinct SiteName From ChannelFeed Where IsDelete = 0 ", {}, 1, &sites))
    return readFailed();
  QHash<QString, int> roomIndex;
  for (size_t i = 0; i < rooms.size(); ++i) roomIndex.insert(rooms[i][0], static_cast<int>(i));
  std::vector<std::vector<TNight>> nightsOf(rooms.size());
  std::vector<std::vector<TCalendarEvent>> eventsOf(rooms.size());

  // Every occupied night from fromDate onward, of any room.
  if (!manager->OpenQuery("Select RoomID, ReservationID, OccupationDate From RoomOccupation Where IsDelete = 0 And "
                          "OccupationDate >= ?1 ",
                          {fromDate}))
    return readFailed();
  TQuery* query = manager->MainQuery();
  try {
    QString lastRoom;
    int lastIndex = -1;
    // The index lookup is repeated only when the room changes from the previous row. Rows of an
    // unknown room are skipped.
    for (query->First(); !query->Eof(); query->Next()) {
      const QString roomID = query->Fields(0).AsString();
      if (roomID != lastRoom) {
        lastRoom = roomID;
        lastIndex = roomIndex.value(roomID, -1);
      }
      if (lastIndex < 0) continue;
      nightsOf[lastIndex].push_back({query->Fields(1).AsString(), Day(query->Fields(2).AsString())});
    }
  } catch (const EDatabaseError&) {
    return readFailed();
  }
  // The hotel's own closed periods; a site's are its own rules, not told to the others.
  QSet<QString> siteNames;
  for (const QStringList& s : sites) siteNames.insert(s[0]);
  std::vector<QStringList> closed;
  // The end dates are compared as DateToStr text against fromDate.
  if (!ReadRows(manager, "Select RoomID, ID, FromDate, ToDate, Source From RoomOutOfOrder Where IsDelete = 0 And ToDate > ?1 ",
                {DateToStr(fromDate)}, 5, &closed))
    return readFailed();
  std::vector<std::vector<std::pair<QDate, QDate>>> closedOf(rooms.size());
  for (const QStringList& c : closed) {
    const int index = roomIndex.value(c[0], -1);
    // A period whose source is a site with a live feed is not exported, so a site's closed nights
    // are not passed on to the other sites.
    if (index < 0 || siteNames.contains(c[4])) continue;
    TCalendarEvent e;
    QString id = c[1];
    e.UID = id.remove(QLatin1Char('{')).remove(QLatin1Char('}')).toLower() + QStringLiteral("@velmora");
    // A period that began before fromDate is cut to start at fromDate; one that ends at or before
    // its start after that is dropped.
    e.From = std::max(Day(c[2]), fromDate);
    e.To = Day(c[3]);
    if (!e.From.isValid() || !e.To.isValid() || e.To <= e.From) continue;
    e.Summary = QStringLiteral("Not available");
    closedOf[index].emplace_back(e.From, e.To);
    eventsOf[index].push_back(std::move(e));
  }

  // One stamp for every file of this export.
  const QDateTime stamp = QDateTime::currentDateTimeUtc();
  const QDir dir(folder);
  // Per type: how many of its rooms are taken each night.
  QHash<QString, QHash<QDate, int>> takenOfType;
  QHash<QString, int> roomsOfType;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const QString& typeID = rooms[i][2];
    ++roomsOfType[typeID];
    // A set per room, so a night that is both occupied and closed counts only once toward its
    // type.
    QSet<QDate> taken;
    for (const TNight& n : nightsOf[i]) taken.insert(n.Date);
    for (const auto& [from, to] : closedOf[i])
      for (QDate d = from; d < to; d = d.addDays(1)) taken.insert(d);
    QHash<QDate, int>& counts = takenOfType[typeID];
    for (const QDate& d : taken) ++counts[d];
    // Runs are appended after the counting, to the closed periods already in the room's list.
    AppendRuns(nightsOf[i], rooms[i][0], &eventsOf[i]);
    // The first file that cannot be written ends the export with false, leaving any files already
    // written in place.
    if (!WriteFeedFile(dir.filePath(QStringLiteral("room-") + FeedFileName(rooms[i][1]) + QStringLiteral(".ics")),
                       rooms[i][1], eventsOf[i], stamp, result))
      return false;
  }
  for (const QStringList& type : types) {
    // A type is full on a night when every room of it is taken: with 3 rooms, a night with 3 taken
    // is full and one with 2 is not. A type with no rooms gets a file with no events.
    const int count = roomsOfType.value(type[0]);
    std::vector<QDate> full;
    if (count > 0) {
      const QHash<QDate, int>& counts = takenOfType[type[0]];
      for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() >= count) full.push_back(it.key());
    }
    std::sort(full.begin(), full.end());
    std::vector<TCalendarEvent> events;
    QString typeID = type[0];
    typeID.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    for (size_t i = 0; i < full.size();) {
      size_t j = i + 1;
      while (j < full.size() && full[j] == full[j - 1].addDays(1)) ++j;
      TCalendarEvent e;
      // One UID per run, built from the type and the run's first night.
      e.UID = QStringLiteral("type-%1-%2@velmora").arg(typeID.toLower(), full[i].toString(QStringLiteral("yyyyMMdd")));
      e.From = full[i];
      e.To = full[j - 1].addDays(1);
      e.Summary = QStringLiteral("Booked");
      events.push_back(std::move(e));
      i = j;
    }
    if (!WriteFeedFile(dir.filePath(QStringLiteral("type-") + FeedFileName(type[1]) + QStringLiteral(".ics")), type[1],
                       events, stamp, result))
      return false;
  }
  return true;
}

}  // namespace ChannelFeeds
