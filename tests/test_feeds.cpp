// Booking sites' calendar feeds: the reader and writer, the sync of a site's feed served
// over HTTP, the export read back by other programs, on both engines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "data/CalendarFeedUtils.h"
#include "data/ChannelFeeds.h"
#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/engine/ServerEngine.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomSearchDSClasses.h"
#include "model/RoomSelectDSClasses.h"
#include "tests/TestDatabase.h"

using namespace Qt::StringLiterals;

// Texts in failure messages as texts.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Builds a whole calendar around the given events. The text is written with bare LF and every "\n"
// is then replaced by newline, so the default gives CRLF lines throughout, folded continuation
// lines inside events included, while "\n" keeps bare LF for the cases that check both endings
// read.
QByteArray Feed(const QByteArray& events, const char* newline = "\r\n") {
  QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Site//Calendar//EN\n" + events + "END:VCALENDAR\n";
  return text.replace("\n", newline);
}

// Writes one all-day event with both dates as yyyyMMdd (5 January 2027 becomes 20270105). The
// summary goes in as given, with no escaping, so callers pass only text that needs none.
QByteArray Event(const QDate& from, const QDate& to, const QString& uid, const QString& summary) {
  return QStringLiteral("BEGIN:VEVENT\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2\nUID:%3\nSUMMARY:%4\nEND:VEVENT\n")
      .arg(from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")), uid, summary)
      .toUtf8();
}

// ------------------------------------------------------------------ reading

struct TReadCase {
  const char* Name;
  QByteArray Text;
  QString Refusal;  // a part of the reason, empty when the feed reads
  // RecurrenceID is expected as the raw text of the property's value, "20270103" in its one case,
  // not as a date.
  QString UID, RecurrenceID, Summary;
  // Refusal cases leave From and To as invalid QDates, since they are never compared.
  QDate From, To;
};

TEST(CalendarFeed, ReadsWhatSitesWriteAndRefusesWhatIsNotAWholeCalendar) {
  const QByteArray folded =
      "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20270105\nDTEND;VALUE=DATE:20270108\nUID:a-very-long-uid-that-the-site-\n "
      "folded@example.com\nSUMMARY:CLOSED - \n Not available\nEND:VEVENT\n";
  // DTSTART and DTEND carry TZID local times. The expected days are the local days 5 and 7: a
  // 15:00 arrival and an 11:00 departure each count by their own date, with no shift for the
  // zone's offset.
  const QByteArray zoned =
      "BEGIN:VTIMEZONE\nTZID:Europe/Madrid\nBEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETFROM:+0200\n"
      "TZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\nBEGIN:VEVENT\nDTSTART;TZID=Europe/Madrid:20270105T150000\n"
      "DTEND;TZID=Europe/Madrid:20270107T110000\nUID:z1\nSUMMARY:Reserved\nEND:VEVENT\n";
  // No DTEND here. The expected To is From plus one day, a single night. The escapes \, \; and \n
  // read back as a comma, a semicolon and a newline.
  const QByteArray escaped =
      "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20270105\nUID:e1\nSUMMARY:CLOSED - Smith\\, Anne\\; late\\narrival\nEND:VEVENT\n";
  const QByteArray recurrence =
      "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20270110\nDTEND;VALUE=DATE:20270112\nUID:r1\nRECURRENCE-ID;VALUE=DATE:20270103\n"
      "SUMMARY:Reserved\nEND:VEVENT\n";
  const QByteArray noStart = "BEGIN:VEVENT\nDTEND;VALUE=DATE:20270108\nUID:n1\nSUMMARY:Reserved\nEND:VEVENT\n";
  // "2027-13-45" is not an eight-digit yyyyMMdd date, so the start cannot be read even though the
  // property is present.
  const QByteArray badStart = "BEGIN:VEVENT\nDTSTART;VALUE=DATE:2027-13-45\nUID:n2\nSUMMARY:Reserved\nEND:VEVENT\n";
  // The "cut short" case drops the last 20 bytes. That is the 15 of "END:VCALENDAR\r\n" and 5 of
  // "END:VEVENT\r\n", so the text stops inside "END:V". The "huge" body is kMaxFeedBytes of 'X'
  // plus the envelope, so it is strictly over the limit.
  const TReadCase cases[] = {
      {"folded, CRLF", Feed(folded), {}, u"a-very-long-uid-that-the-site-folded@example.com"_s, {}, u"CLOSED - Not available"_s,
       {2027, 1, 5}, {2027, 1, 8}},
      {"folded, bare LF", Feed(folded, "\n"), {}, u"a-very-long-uid-that-the-site-folded@example.com"_s, {},
       u"CLOSED - Not available"_s, {2027, 1, 5}, {2027, 1, 8}},
      {"TZID date-times count by their own day", Feed(zoned), {}, u"z1"_s, {}, u"Reserved"_s, {2027, 1, 5}, {2027, 1, 7}},
      {"escaped text, no end: one night", Feed(escaped), {}, u"e1"_s, {}, u"CLOSED - Smith, Anne; late\narrival"_s,
       {2027, 1, 5}, {2027, 1, 6}},
      {"RECURRENCE-ID", Feed(recurrence), {}, u"r1"_s, u"20270103"_s, u"Reserved"_s, {2027, 1, 10}, {2027, 1, 12}},
      {"an HTML page", "<html><body>Sign in</body></html>", u"not a calendar"_s, {}, {}, {}, {}, {}},
      {"cut short", Feed(folded).left(Feed(folded).size() - 20), u"cut short"_s, {}, {}, {}, {}, {}},
      {"an event without a start", Feed(noStart), u"no start date"_s, {}, {}, {}, {}, {}},
      {"an unreadable start", Feed(badStart), u"start date"_s, {}, {}, {}, {}, {}},
      {"huge", Feed(QByteArray(kMaxFeedBytes, 'X')), u"too large"_s, {}, {}, {}, {}, {}},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The vector starts with one default event. A refusal must leave it at size 1, and a
    // successful read of one event must also end at size 1. So ReadCalendar replaces the contents
    // on success rather than appending.
    std::vector<TCalendarEvent> events{TCalendarEvent()};
    QString reason;
    const bool read = ReadCalendar(c.Text, &events, &reason);
    if (!c.Refusal.isEmpty()) {
      EXPECT_FALSE(read);
      EXPECT_TRUE(reason.contains(c.Refusal)) << reason.toStdString();
      EXPECT_EQ(events.size(), 1u);  // untouched
      continue;
    }
    ASSERT_TRUE(read) << reason.toStdString();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].UID, c.UID);
    EXPECT_EQ(events[0].RecurrenceID, c.RecurrenceID);
    EXPECT_EQ(events[0].Summary, c.Summary);
    EXPECT_EQ(events[0].From, c.From);
    EXPECT_EQ(events[0].To, c.To);
  }
}

TEST(CalendarFeed, AFeedOfFiveThousandEventsReadsWholeAndWritesBackTheSame) {
  std::vector<TCalendarEvent> written;
  const QDate first(2027, 1, 1);
  // Event i runs from first+i to first+i+1+i%3, giving stays of 1, 2 or 3 nights. For i = 4 that
  // is 5 January to 7 January. Even events carry a comma, quotes, a semicolon and a backslash, so
  // escaping is exercised on half of them.
  for (int i = 0; i < 5000; ++i)
    written.push_back({QStringLiteral("stay-%1@example.com").arg(i), {}, first.addDays(i), first.addDays(i + 1 + i % 3),
                       i % 2 ? QStringLiteral("Reserved") : QStringLiteral("Guest, \"Ann\"; room\\1")});
  // The stamp is the current time. Only the events are compared, so the round trip does not depend
  // on it.
  const QByteArray text = WriteCalendar(QStringLiteral("Room 101"), written, QDateTime::currentDateTimeUtc());
  // Splitting on LF leaves a CR at the end of every piece except the empty one after the final
  // newline. With the CR counted, no line may exceed 76 bytes, which forces long summaries and
  // UIDs to be folded.
  for (const QByteArray& line : text.split('\n')) {
    EXPECT_TRUE(line.isEmpty() || line.endsWith('\r'));
    ASSERT_LE(line.size(), 76);  // 75 octets and the CR
  }
  std::vector<TCalendarEvent> read;
  QString reason;
  ASSERT_TRUE(ReadCalendar(text, &read, &reason)) << reason.toStdString();
  // Events are compared by index, so the read must keep the written order as well as the count.
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].UID, written[i].UID);
    EXPECT_EQ(read[i].Summary, written[i].Summary);
    EXPECT_EQ(read[i].From, written[i].From);
    EXPECT_EQ(read[i].To, written[i].To);
  }
}

TEST(CalendarFeed, BlocksAreToldFromStaysByTheirSummary) {
  // Block summaries include ones where "Not available" is a suffix or is in parentheses, plus a
  // bare "Blocked".
  for (const char* block : {"Not available", "CLOSED - Not available", "Airbnb (Not available)", "Blocked"})
    EXPECT_TRUE(IsBlockSummary(QString::fromUtf8(block))) << block;
  // A "CLOSED - " prefix followed by a guest's name is a stay, not a block. An empty summary is
  // also a stay.
  for (const char* stay : {"Reserved", "CLOSED - Maria Lopez", "Booked", ""})
    EXPECT_FALSE(IsBlockSummary(QString::fromUtf8(stay))) << stay;
}

// ------------------------------------------------------------------ a site's server

// Serves one body to every GET, or an error status, or nothing at all (a site that
// does not answer).
class TSiteServer {
 public:
  enum TMode { Serve, Error, Silent };
  // Listens on the loopback address with no port given, so the system picks a free one; Address()
  // reports it.
  TSiteServer() {
    FServer.listen(QHostAddress::LocalHost);
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
      // Drains every pending connection on each signal, since several can queue before the slot
      // runs.
      while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // The request is gathered across readyRead calls until the blank line that ends the
          // headers. In Silent mode the request is read but never answered, so the client is left
          // waiting until its own timeout.
          FRequest += socket->readAll();
          if (!FRequest.contains("\r\n\r\n") || Mode == Silent) return;
          FRequest.clear();
          // Requests counts only answered requests, never silent ones.
          ++Requests;
          const QByteArray status = Mode == Serve ? "200 OK" : "500 Internal Server Error";
          const QByteArray body = Mode == Serve ? Body : QByteArray("oops");
          // Content-Length and "Connection: close" let the client know where the body ends. The
          // socket is then closed, and it deletes itself once disconnected.
          socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/calendar\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  // The path is only for show, since every GET gets the same answer whatever it asks for.
  QString Address() const { return QStringLiteral("http://127.0.0.1:%1/calendar/101.ics").arg(FServer.serverPort()); }
  // Body is read when a request is answered, so setting it just before a sync decides what that
  // sync receives.
  QByteArray Body;
  TMode Mode = Serve;
  int Requests = 0;

 private:
  QTcpServer FServer;
  QByteArray FRequest;
};

// ------------------------------------------------------------------ the hotel

// Doubles 101 and 102 of one type, rate "Rack" at 80.00 for 120 days from today, and
// Airbnb's feed of room 101 registered at the site's server.
class Feeds : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    ASSERT_EQ(Fm->Login(QStringLiteral("Admin"), QString()), u"Admin"_s);
    Exec("Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, CanSmoking, "
         "IsDelete) Values('{T-D}', 'Double', '', 2, 0, 0, '', '', 0, 0)");
    for (const char* room : {"101", "102"})
      Exec(FormatSQL("Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, "
                     "BedTypeID, BedType, CanSmoking, IsDelete) Values(%s, %s, '', %s, '{T-D}', 'Double', 2, 0, 0, "
                     "'', '', 0, 0)",
                     {QuotedStr(QStringLiteral("{ROOM-%1}").arg(QLatin1String(room))), QuotedStr(QString::fromUtf8(room)), QuotedStr(QString::fromUtf8(room))}));
    Exec(u"Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
         "Values('{R-1}', '{T-D}', 'Double', 'Rack', '', '', 1, 0)"_s);
    // Prices every night of the next 120 days at 80.00. Site stays are therefore priced at 80 per
    // night: 3 nights give 240, 4 give 320 and 2 give 160.
    ASSERT_TRUE(Fm->UpdateRatePlan(QStringLiteral("{R-1}"), Today, Today.addDays(120), 1, 1, 1, 1, 1, 1, 1, 80.0));
    QString reason;
    // Registers room 101's feed at the local server's address and fills FeedRow, which every later
    // Sync passes to SyncFeed.
    ASSERT_TRUE(ChannelFeeds::AddFeed(Fm, QStringLiteral("Airbnb"), QStringLiteral("101"), Site.Address(), &FeedRow,
                                      &reason))
        << reason.toStdString();
    FeedRow.Room = QStringLiteral("101");
  }
  // ASSERT inside a void helper only returns from the helper, so a failed statement marks the test
  // failed but the caller keeps going.
  void Exec(const QString& statement) { ASSERT_TRUE(Fm->ExecQuery(statement)) << statement.toStdString(); }
  void Exec(const char* statement) { Exec(QString::fromUtf8(statement)); }
  // Runs the query on the manager's shared MainQuery and joins each row's fields with '|', in the
  // query's order. Any result already open on that query is replaced.
  QStringList Rows(const QString& statement) {
    QStringList rows;
    EXPECT_TRUE(Fm->OpenQuery(statement)) << statement.toStdString();
    for (Fm->MainQuery()->First(); !Fm->MainQuery()->Eof(); Fm->MainQuery()->Next()) {
      QStringList cells;
      for (int c = 0; c < Fm->MainQuery()->FieldCount(); ++c) cells << Fm->MainQuery()->Fields(c).AsString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // The site's stays: "code-free" rows status|guest|check-in|check-out|total.
  QStringList SiteStays() {
    return Rows(QStringLiteral("Select Status, GuestName, CheckInDate, CheckOutDate, Total From Reservation Where "
                               "IsDelete = 0 And Source = 'Airbnb' Order By CheckInDate, Status"));
  }
  QStringList Blocks() {
    return Rows(QStringLiteral("Select FromDate, ToDate, Reason From RoomOutOfOrder Where IsDelete = 0 Order By FromDate"));
  }
  // Serves events as the site's whole feed and syncs with a 5000 ms limit. The result shows what
  // that one sync changed.
  TFeedSyncResult Sync(const QByteArray& events) {
    Site.Body = Feed(events);
    return ChannelFeeds::SyncFeed(Fm, FeedRow, 5000);
  }
  QString D(int day) const { return DateToStr(Today.addDays(day)); }
  QByteArray Stay(int from, int to, const char* uid, const char* summary = "Reserved") {
    return Event(Today.addDays(from), Today.addDays(to), QString::fromUtf8(uid), QString::fromUtf8(summary));
  }
  // A desk's booking of room in days from..to, as the reservation editor stores it.
  bool DeskBooking(TFrameManager* fm, const char* room, int from, int to, TStoreRefusal* refusal = nullptr) {
    TReservation r;
    TRoomOccupationList nights;
    TReservationPaymentList payments;
    TReservationServiceList services;
    r.SetCode(QStringLiteral("DESK-%1-%2").arg(QLatin1String(room)).arg(from));
    r.SetStatus(rsConfirmed);
    r.SetGuestName(QStringLiteral("Desk guest"));
    r.SetRoomID(QStringLiteral("{ROOM-%1}").arg(QLatin1String(room)));
    r.SetRoom(QString::fromUtf8(room));
    r.SetCheckInDate(D(from));
    r.SetCheckOutDate(D(to));
    for (int day = from; day < to; ++day) {
      auto night = std::make_unique<TRoomOccupation>();
      night->SetRoomID(r.RoomID());
      night->SetRoomTypeID(QStringLiteral("{T-D}"));
      night->SetOccupationDate(D(day));
      night->SetRate(80.0);
      nights.Add(std::move(night));
    }
    return bool(fm->SaveReservation(&r, &nights, &payments, &services, refusal));
  }

  // Members are built in declaration order before SetUp runs. Db exists before Fm takes its
  // manager, and Site is already listening when SetUp asks for its address.
  TTestDatabase Db{GetParam()};
  TFrameManager* Fm = Db.Manager();
  QDate Today = QDate::currentDate();
  TSiteServer Site;
  TChannelFeed FeedRow;
};

TEST_P(Feeds, ASitesStaysAndBlocksFollowItsFeedThroughMovesReissuesAndRemovals) {
  // Reserved (with its event repeated, as sites do), a rule window and a closed period.
  TFeedSyncResult r = Sync(Stay(5, 8, "HMA1@airbnb.com") + Stay(5, 8, "HMA1@airbnb.com") +
                           Stay(20, 30, "W1@airbnb.com", "Airbnb (Not available)") +
                           Stay(40, 42, "C1@booking.com", "CLOSED - Not available"));
  ASSERT_FALSE(r.Failed()) << r.Summary().toStdString();
  // HMA1 appears twice, yet only one stay is added. The two block summaries become two
  // out-of-order rows, and neither is stored as a stay.
  EXPECT_EQ(r.Added, 1);
  EXPECT_EQ(r.BlocksAdded, 2);
  EXPECT_TRUE(r.Conflicts.empty());
  // 240 is three nights, days 5 to 7, at 80.00.
  EXPECT_EQ(SiteStays(), QStringList{QStringLiteral("7|Airbnb Reserved|%1|%2|240").arg(D(5), D(8))});
  EXPECT_EQ(Blocks(), (QStringList{QStringLiteral("%1|%2|Airbnb (Not available)").arg(D(20), D(30)),
                                   QStringLiteral("%1|%2|CLOSED - Not available").arg(D(40), D(42))}));
  // A closed room is offered by neither the availability search nor the room picker.
  TRoomSelectList offers;
  // Days 25 to 27 fall inside room 101's block from day 20 to day 30, so only 102 is offered.
  EXPECT_TRUE(Fm->SearchAvailableRooms(offers, 1, 0, 0, Today.addDays(25), Today.addDays(27), QString()));
  ASSERT_EQ(offers.Count(), 1);
  EXPECT_EQ(offers.Items(0)->RoomName(), u"102"_s);

  // The same feed again changes nothing (not even the row's version).
  const QStringList versions = Rows(QStringLiteral("Select ID, RowVersion From Reservation"));
  r = Sync(Stay(5, 8, "HMA1@airbnb.com") + Stay(20, 30, "W1@airbnb.com", "Airbnb (Not available)") +
           Stay(40, 42, "C1@booking.com", "CLOSED - Not available"));
  // The same text synced again without HTTP, through SyncFeedText, reports the same summary as the
  // HTTP sync.
  EXPECT_EQ(r.Summary(), ChannelFeeds::SyncFeedText(Fm, FeedRow, Site.Body, Today).Summary());
  EXPECT_EQ(r.Added + r.Moved + r.Cancelled + r.BlocksAdded + r.BlocksRemoved, 0) << r.Summary().toStdString();
  EXPECT_EQ(Rows(QStringLiteral("Select ID, RowVersion From Reservation")), versions);

  // Moved by the guest; then its UID re-issued by the site; the rule window a day on.
  r = Sync(Stay(6, 10, "HMA1@airbnb.com") + Stay(21, 31, "W1@airbnb.com", "Airbnb (Not available)"));
  // The stay moves to days 6 to 10. The changed window is not edited in place: both old blocks,
  // the window and the closed period now absent, are removed and the new window is added.
  EXPECT_EQ(r.Moved, 1);
  EXPECT_EQ(r.BlocksAdded, 1);
  EXPECT_EQ(r.BlocksRemoved, 2);
  r = Sync(Stay(6, 10, "HMA1-NEW@airbnb.com") + Stay(21, 31, "W1@airbnb.com", "Airbnb (Not available)"));
  // A new UID for the same room and dates is taken as the same stay. Nothing is added or moved,
  // and the stored UID becomes the new one.
  EXPECT_EQ(r.Added + r.Moved, 0) << r.Summary().toStdString();
  // 320 is four nights, days 6 to 9, at 80.00.
  EXPECT_EQ(SiteStays(), QStringList{QStringLiteral("7|Airbnb Reserved|%1|%2|320").arg(D(6), D(10))});
  EXPECT_EQ(Rows(QStringLiteral("Select UID From ChannelStay")), QStringList{u"HMA1-NEW@airbnb.com"_s});

  // Gone from the feed: cancelled, its nights free again; a checked-in stay is left and told.
  r = Sync(Stay(12, 14, "HMB2@airbnb.com"));
  EXPECT_EQ(r.Cancelled, 1);
  EXPECT_EQ(r.Added, 1);
  // Day 7 belonged only to the cancelled stay, so no live night is left on it.
  EXPECT_TRUE(Rows(QStringLiteral("Select ID From RoomOccupation Where IsDelete = 0 And OccupationDate = '%1'").arg(D(7)))
                  .isEmpty());
  // After the cancellation, the stay of days 12 to 14 is the only Airbnb row still at status 7.
  const QString second = Rows(QStringLiteral("Select ID From Reservation Where Source = 'Airbnb' And Status = 7")).value(0);
  ASSERT_TRUE(Fm->CheckInReservation(second));
  // An empty feed would end the checked-in stay as well. It is left in place, and one note tells
  // of it.
  r = Sync(QByteArray());
  EXPECT_EQ(r.Cancelled, 0);
  ASSERT_EQ(r.Notes.size(), 1);
  // The rows stay listed because cancelling keeps IsDelete at 0. The moved stay now shows status 5
  // and the checked-in one status 3.
  EXPECT_EQ(SiteStays(), (QStringList{QStringLiteral("5|Airbnb Reserved|%1|%2|320").arg(D(6), D(10)),
                                      QStringLiteral("3|Airbnb Reserved|%1|%2|160").arg(D(12), D(14))}));
  EXPECT_TRUE(Blocks().isEmpty());
}

TEST_P(Feeds, AnEventOnANightTakenAtTheDeskIsAConflictAndNeverStoredOverIt) {
  ASSERT_TRUE(DeskBooking(Fm, "101", 10, 13));
  // The desk holds nights 10, 11 and 12. The event from day 12 to day 15 clashes on night 12,
  // while days 30 to 32 are free.
  const TFeedSyncResult r = Sync(Stay(12, 15, "HMC3@airbnb.com") + Stay(30, 32, "HMD4@airbnb.com"));
  EXPECT_EQ(r.Added, 1);  // the other event is stored
  ASSERT_EQ(r.Conflicts.size(), 1u);
  const TFeedConflict& c = r.Conflicts[0];
  EXPECT_EQ(c.Room, u"101"_s);
  // The conflict reports the whole event, days 12 to 15, not just the clashing night.
  EXPECT_EQ(c.From, Today.addDays(12));
  EXPECT_EQ(c.To, Today.addDays(15));
  EXPECT_TRUE(c.SiteBooking.contains(QStringLiteral("HMC3@airbnb.com")));
  EXPECT_TRUE(c.DeskBooking.contains(QStringLiteral("DESK-101-10")));
  // Night 12 still belongs only to the desk booking, so the feed never writes over it.
  EXPECT_EQ(Rows(QStringLiteral("Select R.Code From RoomOccupation O, Reservation R Where O.ReservationID = R.ID And "
                                "O.IsDelete = 0 And O.OccupationDate = '%1'")
                     .arg(D(12))),
            QStringList{u"DESK-101-10"_s});
  // The page and the list show it with the feed.
  std::vector<TChannelFeed> feeds;
  ASSERT_TRUE(ChannelFeeds::LoadFeeds(Fm, &feeds));
  ASSERT_EQ(feeds.size(), 1u);
  // The conflict is saved with the feed, so a fresh LoadFeeds shows it in LastResult.
  EXPECT_TRUE(feeds[0].LastResult.contains(QStringLiteral("DESK-101-10"))) << feeds[0].LastResult.toStdString();
  EXPECT_FALSE(feeds[0].LastSync.isEmpty());
}

TEST_P(Feeds, ASyncAndADeskBookingOfTheSameNightOneWinsTheOtherIsTold) {
  // A second data module and manager on the same database location stand in for another desk
  // working at the same time.
  TMainDataModule otherModule;
  TFrameManager other(&otherModule, Db.Location());
  other.InitCaches();
  ASSERT_EQ(other.Login(QStringLiteral("Admin"), QString()), u"Admin"_s);
  // The desk first: the site's event is a conflict.
  ASSERT_TRUE(DeskBooking(&other, "101", 3, 5));
  // The desk holds nights 3 and 4. The event from day 4 to day 6 clashes on night 4, so nothing is
  // added.
  TFeedSyncResult r = Sync(Stay(4, 6, "HME5@airbnb.com"));
  EXPECT_EQ(r.Added, 0);
  EXPECT_EQ(r.Conflicts.size(), 1u);
  // The site first: the desk is refused the night, and told which.
  r = Sync(Stay(4, 6, "HME5@airbnb.com") + Stay(8, 10, "HMF6@airbnb.com"));
  EXPECT_EQ(r.Added, 1);
  TStoreRefusal refusal;
  EXPECT_FALSE(DeskBooking(&other, "101", 9, 11, &refusal));
  EXPECT_EQ(refusal.Kind, TStoreRefusal::RoomTaken);
  // The desk's nights 9 and 10 meet the site's night 9 first, and that is the night the refusal
  // reports.
  EXPECT_EQ(refusal.Night, D(9));
}

TEST_P(Feeds, AFeedThatCannotBeReadChangesNothingAndSaysWhy) {
  // These stays and blocks are the baseline that every failed read below must leave as it is.
  ASSERT_FALSE(Sync(Stay(5, 8, "HMA1@airbnb.com") + Stay(20, 22, "B@x", "Not available")).Failed());
  const QStringList stays = SiteStays();
  const QStringList blocks = Blocks();
  struct TCase {
    const char* Name;
    TSiteServer::TMode Mode;
    QByteArray Body;
    const char* Said;
  } cases[] = {
      {"server error", TSiteServer::Error, {}, "500"},
      {"a login page", TSiteServer::Serve, "<html>Please log in</html>", "not a calendar"},
      {"cut short", TSiteServer::Serve, Feed(Stay(5, 8, "HMA1@airbnb.com")).left(60), "cut short"},
      {"no start date", TSiteServer::Serve, Feed("BEGIN:VEVENT\nUID:x\nSUMMARY:Reserved\nEND:VEVENT\n"), "no start date"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Site.Mode = c.Mode;
    Site.Body = c.Body;
    const TFeedSyncResult r = ChannelFeeds::SyncFeed(Fm, FeedRow, 5000);
    EXPECT_FALSE(r.Read);
    EXPECT_TRUE(r.Summary().contains(QString::fromUtf8(c.Said))) << r.Summary().toStdString();
    EXPECT_EQ(SiteStays(), stays);
    EXPECT_EQ(Blocks(), blocks);
    std::vector<TChannelFeed> feeds;
    ASSERT_TRUE(ChannelFeeds::LoadFeeds(Fm, &feeds));
    // The reason for the failure is also stored on the feed row, not only returned.
    EXPECT_TRUE(feeds[0].LastResult.contains(QString::fromUtf8(c.Said)));
  }
  // A site that does not answer is given up after the timeout.
  Site.Mode = TSiteServer::Silent;
  QElapsedTimer clock;
  clock.start();
  // The server takes the request and never answers. With a 500 ms limit the sync must give up well
  // inside 5 seconds and change nothing.
  const TFeedSyncResult r = ChannelFeeds::SyncFeed(Fm, FeedRow, 500);
  EXPECT_FALSE(r.Read);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(SiteStays(), stays);
}

// ------------------------------------------------------------------ export

// Nights (yyyy-mm-dd) of every event of a calcurse appointments file.
std::set<QString> CalcurseNights(const QString& apts) {
  // Returns an empty set when the file cannot be opened, so the later comparison fails rather than
  // the test crashing.
  std::set<QString> nights;
  QFile file(apts);
  if (!file.open(QIODevice::ReadOnly)) return nights;
  // Matches "mm/dd/yyyy [n]" with an optional "{1D -> mm/dd/yyyy}" end, with months before days.
  // Under this pattern, "01/05/2027 [1] {1D -> 01/07/2027}" yields 5, 6 and 7 January, end
  // included.
  static const QRegularExpression line(
      QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d{4}) \\[\\d+\\](?: \\{1D -> (\\d\\d)/(\\d\\d)/(\\d{4})\\})?"));
  for (const QString& text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch()) continue;
    const QDate from(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    const QDate last = m.captured(4).isEmpty() ? from
                                               : QDate(m.captured(6).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    for (QDate d = from; d <= last; d = d.addDays(1)) nights.insert(DateToStr(d));
  }
  return nights;
}

TEST_P(Feeds, ExportedFeedsReadBackInOtherProgramsWithTheDesksNights) {
  ASSERT_TRUE(DeskBooking(Fm, "101", 2, 5));
  ASSERT_TRUE(DeskBooking(Fm, "101", 5, 6));  // another stay straight after: its own event
  ASSERT_TRUE(DeskBooking(Fm, "102", 3, 4));
  // Room 101 also gets a site stay on days 10 to 12 and a site block on days 20 to 22. The Leak
  // row on 102 is a hand-entered closure with no Source.
  ASSERT_FALSE(Sync(Stay(10, 12, "HMA1@airbnb.com") + Stay(20, 22, "B@x", "Not available")).Failed());
  Exec(QStringLiteral("Insert Into RoomOutOfOrder (ID, RoomID, FromDate, ToDate, Reason, Source, UID, IsDelete) "
                      "Values ('{OOO-1}', '{ROOM-102}', '%1', '%2', 'Leak', '', '', 0)")
           .arg(D(30), D(33)));
  QTemporaryDir out;
  TFeedExportResult result;
  ASSERT_TRUE(ChannelFeeds::ExportFeeds(Fm, out.path(), Today, &result)) << result.Failure.toStdString();
  // Three files are written: one per room and one per room type.
  EXPECT_EQ(result.Files, 3);
  EXPECT_EQ(result.Written, 3);
  const QString room101 = out.filePath(QStringLiteral("room-101.ics"));
  const QString room102 = out.filePath(QStringLiteral("room-102.ics"));
  const QString type = out.filePath(QStringLiteral("type-Double.ics"));
  const QByteArray before = [&] {
    QFile f(room101);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // The room's file carries neither the guest's name nor the booking's source.
  EXPECT_FALSE(before.contains("Desk guest"));  // public: no guest data
  EXPECT_FALSE(before.contains("Airbnb"));

  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(VELMORA_TEST_SOURCE_DIR "/read_feeds.py"), room101, room102, type});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  std::map<QString, QStringList> read;
  for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList cells = line.split(QLatin1Char('\t'));
    // The reader prints tab-separated lines. The first cell is the file's name and cells 2 to 4
    // are the summary, start and end; cell 1 is not used.
    read[cells[0]] << cells[2] + QLatin1Char(' ') + cells[3] + QLatin1Char(' ') + cells[4];
  }
  // Back-to-back desk stays stay separate events. The site's block on days 20 to 22 does not
  // appear in room 101's feed.
  EXPECT_EQ(read[QStringLiteral("room-101.ics")],
            (QStringList{QStringLiteral("Booked %1 %2").arg(D(2), D(5)), QStringLiteral("Booked %1 %2").arg(D(5), D(6)),
                         QStringLiteral("Booked %1 %2").arg(D(10), D(12))}));
  // The hand-entered closure appears as "Not available", and its reason "Leak" is not shown.
  EXPECT_EQ(read[QStringLiteral("room-102.ics")], (QStringList{QStringLiteral("Booked %1 %2").arg(D(3), D(4)),
                                                               QStringLiteral("Not available %1 %2").arg(D(30), D(33))}));
  // The type's feed has only day 3, the one night both doubles are taken (101 on days 2 to 5 and
  // 102 on day 3).
  EXPECT_EQ(read[QStringLiteral("type-Double.ics")], QStringList{QStringLiteral("Booked %1 %2").arg(D(3), D(4))});

  // A real calendar program imports the room's feed with the same nights.
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("data"));
  QDir(home.path()).mkpath(QStringLiteral("conf"));
  QProcess calcurse;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // HOME and the -D and -C folders point calcurse at an empty temporary place, so nothing outside
  // the test is read or written.
  env.insert(QStringLiteral("HOME"), home.path());
  calcurse.setProcessEnvironment(env);
  calcurse.start(QStringLiteral("calcurse"), {QStringLiteral("-D"), home.filePath(QStringLiteral("data")),
                                              QStringLiteral("-C"), home.filePath(QStringLiteral("conf")),
                                              QStringLiteral("-q"), QStringLiteral("-i"), room101});
  ASSERT_TRUE(calcurse.waitForFinished(60000));
  ASSERT_EQ(calcurse.exitCode(), 0) << calcurse.readAllStandardError().toStdString();
  std::set<QString> expected;
  // Nights only: the departure days 6 and 12 are not included, so each event's end is read as the
  // morning after its last night.
  for (int day : {2, 3, 4, 5, 10, 11}) expected.insert(D(day));
  EXPECT_EQ(CalcurseNights(home.filePath(QStringLiteral("data/apts"))), expected);

  // Nothing changed: nothing written; a change rewrites only the room's and type's feeds.
  ASSERT_TRUE(ChannelFeeds::ExportFeeds(Fm, out.path(), Today, &result));
  // The export is unchanged, so no file is rewritten.
  EXPECT_EQ(result.Written, 0);
  // Room 102 takes night 2, when 101 is also taken. That changes 102's feed and the type's, but
  // not 101's.
  ASSERT_TRUE(DeskBooking(Fm, "102", 2, 3));
  ASSERT_TRUE(ChannelFeeds::ExportFeeds(Fm, out.path(), Today, &result));
  EXPECT_EQ(result.Written, 2);  // room 102 and the type (101 and 102 both taken on day 2)
  // Still three files: the export leaves nothing beside its feeds.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 3);  // no temporary file left
}


TEST_P(Feeds, AnOlderDatabaseGetsTheFeedsTablesAndTheRightWhenOpened) {
  // As the layout before the feeds made it.
  TConnection& connection = Db.DataModule()->MainConnection;
  const QString admin = QStringLiteral("{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}");
  // Drops the feeds tables and the channel page's captions to match the layout of schema version
  // 6.
  const QString older = QStringLiteral(
      "DROP TABLE ChannelFeed; DROP TABLE ChannelStay; DROP TABLE RoomOutOfOrder; DELETE FROM SysCaption WHERE "
      "SectionName = 'ChannelOptionFrame'; DELETE FROM SysConfig WHERE Ident = 'Captions'; ");
  // Removes right 58 and its "|58" entry in the admin role's RightStr.
  const QString rights = QStringLiteral("DELETE FROM \"right\" WHERE ID = 58; UPDATE Role SET RightStr = "
                                        "replace(RightStr, '|58', '') WHERE ID = '%1';").arg(admin);
  if (Db.IsServer()) {
    connection.Server()->Exec(older + QString(rights).replace(QStringLiteral("replace(RightStr,"),
                                                              QStringLiteral("replace(RightStr COLLATE \"C\",")) +
                              QStringLiteral(" UPDATE vm_meta SET Value = 6 WHERE Name = 'SchemaVersion';"));
  } else {
    connection.ExecScript(older + QString(rights).replace(QStringLiteral("\"right\""), QStringLiteral("[Right]")) +
                          QStringLiteral(" PRAGMA user_version = 6;"));
  }
  TMainDataModule module;
  // Opening a new module on the same location must bring the schema up to kSchemaVersion and give
  // the admin the right back.
  TFrameManager desk(&module, Db.Location());
  ASSERT_TRUE(module.MainConnection.Connected()) << module.LastError().toStdString();
  desk.InitCaches();
  EXPECT_EQ(SchemaVersion(&module.MainConnection), kSchemaVersion);
  ASSERT_EQ(desk.Login(QStringLiteral("Admin"), QString()), u"Admin"_s);
  EXPECT_TRUE(desk.HasRight(QLatin1String(ChannelFeeds::kFormName), QLatin1String(ChannelFeeds::kActionName)));
  std::vector<TChannelFeed> feeds;
  EXPECT_TRUE(ChannelFeeds::LoadFeeds(&desk, &feeds));
  TChannelFeed feed;
  QString reason;
  ASSERT_TRUE(ChannelFeeds::AddFeed(&desk, QStringLiteral("Booking.com"), QStringLiteral("102"), Site.Address(), &feed,
                                    &reason))
      << reason.toStdString();
  Site.Body = Feed(Stay(3, 5, "X1", "CLOSED - Not available"));
  // The upgraded tables accept a feed and store its block.
  EXPECT_EQ(ChannelFeeds::SyncFeed(&desk, feed, 5000).BlocksAdded, 1);
  desk.SetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), kLangSpanish);
  EXPECT_TRUE(desk.ReloadCaptions());
  // The channel page's captions are back as well, here in Spanish.
  EXPECT_EQ(desk.GetCaption(QStringLiteral("ChannelOptionFrame"), QStringLiteral("Caption"), QString()), u"Canales"_s);
  // The chart shows the closed nights where no stay holds the room.
  TRoomSearchList chart;
  // In the expectations below, cells 0 to 3 line up with days 2 to 5. The block from day 3 to day
  // 5 covers nights 3 and 4 only, and each cell joins the block's summary and "Out of order" with
  // a CR.
  EXPECT_TRUE(desk.GetRoomOccupancy(&chart, QString(), Today.addDays(5), Today.addDays(2)));
  ASSERT_EQ(chart.Count(), 2);
  const TRoomSearch* room102 = chart.Items(1);
  ASSERT_EQ(room102->Name(), u"102"_s);
  EXPECT_TRUE(room102->Cells().Text(0).isEmpty());
  EXPECT_EQ(room102->Cells().Text(1), QStringLiteral("CLOSED - Not available\rOut of order"));
  EXPECT_EQ(room102->Cells().Text(2), QStringLiteral("CLOSED - Not available\rOut of order"));
  EXPECT_TRUE(room102->Cells().Text(3).isEmpty());
  // The chart's plain reference form shows the same.
  TRoomSearchList perDay;
  EXPECT_TRUE(desk.GetRoomOccupancyPerDay(&perDay, QString(), Today.addDays(5), Today.addDays(2)));
  ASSERT_EQ(perDay.Count(), 2);
  // Each of the four cells of room 102 must match the chart's text for that day.
  for (int day = 0; day < 4; ++day) EXPECT_EQ(perDay.Items(1)->Cells().Text(day), room102->Cells().Text(day)) << day;
}

VELMORA_ON_BOTH_ENGINES(Feeds);

}  // namespace

int main(int argc, char** argv) {
  // The QCoreApplication is created before any test, and it lasts for all of them, since the tests
  // use sockets and processes.
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
