// The stay as it really happens, on both engines: a stay made longer or shorter keeps
// the price of its nights, moves rooms from a night on, leaves early or late, turns
// out a no-show, has its check-in undone; each change refuses with its reason and
// writes its history row in the same change.
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/DatabaseSetup.h"
#include "data/FrameManagerClasses.h"
#include "data/RecordLoaders.h"
#include "data/SQLUtils.h"
#include "data/engine/MainDM.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "tests/TestDatabase.h"

namespace {

// Every date in these tests is an offset from this fixed day, and Change passes it as Today, so
// outcomes do not follow the clock; only check-in times and history change times use the real
// date.
const QDate kToday(2026, 12, 14);

// The stored text of the date `day` days from kToday, e.g. D(-2) for two days before it; expected
// rows compare against it and against the first ten characters of stored dates.
QString D(int day) { return DateToStr(kToday.addDays(day)); }

// A second program on the same database, logged in as the administrator.
struct TDesk {
  // InitCaches runs before Login, and the login with an empty password must answer with the staff
  // name, or every check made through this desk would run unauthenticated.
  explicit TDesk(const QString& location) {
    Manager = std::make_unique<TFrameManager>(&DataModule, location);
    Manager->InitCaches();
    EXPECT_EQ(Manager->Login(QStringLiteral("Admin"), QString()), QStringLiteral("Admin"));
  }
  // Declared before Manager, so it is built first and destroyed last, outliving the manager that
  // holds its address.
  TMainDataModule DataModule;
  std::unique_ptr<TFrameManager> Manager;
};

// Doubles 101, 102 and a single 201; the doubles have "Rack" at 100.00 and "Promo" at
// 80.00 a night, the single "Single" at 60.00, from ten days ago for two months.
class Stay : public ::testing::TestWithParam<TTestEngine> {
 protected:
  // The room types carry the party sizes (two adults, one adult) that a move checks against; a
  // failed ASSERT here stops the test before its body runs.
  void SetUp() override {
    ASSERT_EQ(Fm->Login(QStringLiteral("Admin"), QString()), QStringLiteral("Admin"));
    Exec(QStringLiteral("Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, "
                        "CanSmoking, IsDelete) Values('{T-D}', 'Double', '', 2, 0, 0, '', '', 0, 0)"));
    Exec(QStringLiteral("Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, "
                        "CanSmoking, IsDelete) Values('{T-S}', 'Single', '', 1, 0, 0, '', '', 0, 0)"));
    // RoomID gives IDs such as "{ROOM-101}", which Nights cuts back to "101", so room names must
    // stay three characters long.
    for (const auto& [room, type, adults] :
         {std::tuple{"101", "{T-D}", 2}, std::tuple{"102", "{T-D}", 2}, std::tuple{"201", "{T-S}", 1}})
      Exec(FormatSQL("Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, "
                     "BedTypeID, BedType, CanSmoking, IsDelete) Values(%s, %s, '', %s, %s, '', %d, 0, 0, '', '', 0, 0)",
                     {QuotedStr(RoomID(QString::fromLatin1(room))), QuotedStr(QString::fromLatin1(room)),
                      QuotedStr(QString::fromLatin1(room)), QuotedStr(QString::fromLatin1(type)), adults}));
    // Each rate row is stored first, then priced every night from ten days before kToday to fifty
    // days after, at the price given in the tuple.
    for (const auto& [id, type, name, rate] : {std::tuple{"{R-RACK}", "{T-D}", "Rack", 100.0},
                                               std::tuple{"{R-PROMO}", "{T-D}", "Promo", 80.0},
                                               std::tuple{"{R-SINGLE}", "{T-S}", "Single", 60.0}}) {
      Exec(FormatSQL("Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
                     "Values(%s, %s, '', %s, '', '', 1, 0)",
                     {QuotedStr(QString::fromLatin1(id)), QuotedStr(QString::fromLatin1(type)),
                      QuotedStr(QString::fromLatin1(name))}));
      // The seven 1 arguments are passed as they stand; only the last argument, the nightly price,
      // differs between the three rates.
      ASSERT_TRUE(Fm->UpdateRatePlan(QString::fromLatin1(id), kToday.addDays(-10), kToday.addDays(50), 1, 1, 1, 1, 1,
                                     1, 1, rate));
    }
  }
  static QString RoomID(const QString& name) { return QStringLiteral("{ROOM-%1}").arg(name); }
  // A failing ASSERT inside this helper returns only from the helper, so the test goes on after a
  // failed statement, with the statement text in the failure message.
  void Exec(const QString& statement) { ASSERT_TRUE(Fm->ExecQuery(statement)) << statement.toStdString(); }

  // A stay in room from day `from` for the nights at the given prices, stored as the
  // editor stores it; its ID.
  QString Book(const QString& code, const QString& room, int from, const std::vector<double>& rates,
               int status = rsConfirmed, TFrameManager* fm = nullptr) {
    // One night row per price, from night `from` on, stored through SaveReservation with its
    // totals, as the editor stores them.
    TReservation r;
    TRoomOccupationList nights;
    TReservationPaymentList payments;
    TReservationServiceList services;
    r.SetCode(code);
    r.SetStatus(status);
    r.SetGuestName(QStringLiteral("Guest ") + code);
    r.SetAdultNum(1);
    r.SetRoomID(RoomID(room));
    r.SetRoom(room);
    r.SetCheckInDate(D(from));
    // The check-out is the morning after the last night: from 2 with two prices gives check-in
    // D(2) and check-out D(4).
    r.SetCheckOutDate(D(from + static_cast<int>(rates.size())));
    r.SetTaxRatio(10);
    for (size_t n = 0; n < rates.size(); ++n) {
      auto* night = new TRoomOccupation;
      night->SetRoomID(RoomID(room));
      // Rooms starting with 2 are the single type; the rest are doubles.
      night->SetRoomTypeID(room.startsWith(QLatin1Char('2')) ? QStringLiteral("{T-S}") : QStringLiteral("{T-D}"));
      night->SetOccupationDate(D(from + static_cast<int>(n)));
      night->SetRate(rates[n]);
      nights.Add(night);
    }
    // Totals carry the 10% tax: two nights at 100 give a total of 220, the TotalBefore the first
    // test expects.
    r.SetTotals(RecalculateTotals(nights, services, payments, 0, true, 10));
    // EXPECT rather than ASSERT, so a refused save still returns an ID and the failure names the
    // code; fm lets another desk store the stay.
    EXPECT_TRUE((fm ? fm : Fm)->SaveReservation(&r, &nights, &payments, &services)) << code.toStdString();
    return r.ID();
  }
  // The stored nights "date room rate", in date order.
  QStringList Nights(const QString& id) {
    QStringList rows;
    // IsDelete is read so that a night that stayed in the table flagged released shows " released"
    // and fails any comparison that expects it gone.
    EXPECT_TRUE(Fm->OpenQuery(FormatSQL("Select OccupationDate, RoomID, Rate, IsDelete From RoomOccupation Where "
                                        "ReservationID = %s Order By OccupationDate",
                                        {QuotedStr(id)})));
    // Each row reads like "date 101 100.00": the date's first ten characters, characters 6 to 8 of
    // the room ID, and the rate as FloatToSQL writes it.
    for (Fm->MainQuery()->First(); !Fm->MainQuery()->Eof(); Fm->MainQuery()->Next())
      rows << QStringLiteral("%1 %2 %3%4")
                  .arg(Fm->MainQuery()->Fields(0).AsString().left(10),
                       Fm->MainQuery()->Fields(1).AsString().mid(6, 3),
                       FloatToSQL(Fm->MainQuery()->Fields(2).AsFloat()),
                       Fm->MainQuery()->Fields(3).AsInteger() ? QStringLiteral(" released") : QString());
    return rows;
  }
  TReservation Load(const QString& id) {
    TReservation r;
    // Reads the stored row, including RowVersion, which the refusal cases compare before and
    // after.
    EXPECT_TRUE(Fm->OpenQuery(FormatSQL("Select * From Reservation Where ID = %s", {QuotedStr(id)})));
    Fm->MainQuery()->First();
    LoadFromDataSet(r, *Fm->MainQuery());
    return r;
  }
  QStringList History(const QString& id) {
    std::vector<TReservationHistoryRow> rows;
    EXPECT_TRUE(Fm->LoadReservationHistory(id, &rows));
    QStringList lines;
    // Each row becomes "Action: Detail", the form the expected history lines are written in.
    for (const auto& row : rows) lines << row.Action + QStringLiteral(": ") + row.Detail;
    return lines;
  }
  TResult Change(TStayChange change, TStayChangeOutcome* outcome = nullptr, TStoreRefusal* refusal = nullptr) {
    // An unset Today becomes kToday; the true flag stores the change, while false only works out
    // the outcome, as the early check-out shows.
    if (!change.Today.isValid()) change.Today = kToday;
    return Fm->ChangeStay(change, outcome, true, refusal);
  }
  // A dates change to the new check-out, given as a day offset; every other field keeps its
  // default.
  static TStayChange Dates(const QString& id, int out) {
    TStayChange c;
    c.Kind = TStayChange::Dates;
    c.ReservationID = id;
    c.NewCheckOut = kToday.addDays(out);
    return c;
  }

  // Members are initialised in declaration order, so Db exists before Fm takes its manager.
  TTestDatabase Db{GetParam()};
  TFrameManager* Fm = Db.Manager();
};
// Runs each TEST_P of Stay once per engine.
VELMORA_ON_BOTH_ENGINES(Stay);

TEST_P(Stay, ExtendKeepsThePriceOfKeptNightsAndPricesNewOnesFromTheStaysRate) {
  // Sold at Rack (100) though Promo is cheaper: the new night is Rack's. A stay sold at
  // a price no rate gives (152) keeps it, and its new night takes the cheapest rate.
  const QString rack = Book(QStringLiteral("RACK"), QStringLiteral("101"), 2, {100, 100});
  // 152 is neither rate's price, so it can only come from the stay itself.
  const QString odd = Book(QStringLiteral("ODD"), QStringLiteral("102"), 2, {152, 152});
  TStayChangeOutcome outcome;
  // Extending to D(5) adds night D(4): rooms 200 to 300, total with tax 220 to 330, and with no
  // payment the balance equals the total.
  ASSERT_TRUE(Change(Dates(rack, 5), &outcome));
  EXPECT_EQ(Nights(rack), (QStringList{D(2) + QStringLiteral(" 101 100.00"), D(3) + QStringLiteral(" 101 100.00"),
                                       D(4) + QStringLiteral(" 101 100.00")}));
  EXPECT_EQ(outcome.NightsAdded, 1);
  EXPECT_DOUBLE_EQ(outcome.TotalBefore, 220);
  EXPECT_DOUBLE_EQ(outcome.TotalAfter, 330);
  const TReservation stored = Load(rack);
  EXPECT_EQ(stored.CheckOutDate().left(10), D(5));
  EXPECT_DOUBLE_EQ(stored.RoomTotal(), 300);
  EXPECT_DOUBLE_EQ(stored.Total(), 330);
  EXPECT_DOUBLE_EQ(stored.Balance(), 330);

  // The kept nights stay at 152; the new night D(4) takes Promo's 80, the cheaper of the doubles'
  // rates.
  ASSERT_TRUE(Change(Dates(odd, 5)));
  EXPECT_EQ(Nights(odd), (QStringList{D(2) + QStringLiteral(" 102 152.00"), D(3) + QStringLiteral(" 102 152.00"),
                                      D(4) + QStringLiteral(" 102 80.00")}));
  EXPECT_EQ(History(rack).last(), QStringLiteral("Extended: check-out %1 \u2192 %2; total 220.00 \u2192 330.00")
                                      .arg(D(4), D(5)));
}

TEST_P(Stay, ShortenReleasesTheNightsAfterTheNewCheckOut) {
  // Four nights from D(1) to D(4) at 100, 110, 120 and 130.
  const QString id = Book(QStringLiteral("S"), QStringLiteral("101"), 1, {100, 110, 120, 130});
  // Check-out D(3) keeps nights D(1) and D(2), 100 + 110 = 210, and takes D(3) and D(4) off the
  // stay, so NEXT can book D(3).
  ASSERT_TRUE(Change(Dates(id, 3)));
  EXPECT_EQ(Nights(id), (QStringList{D(1) + QStringLiteral(" 101 100.00"), D(2) + QStringLiteral(" 101 110.00")}));
  EXPECT_DOUBLE_EQ(Load(id).RoomTotal(), 210);
  // The released nights are free for another stay.
  Book(QStringLiteral("NEXT"), QStringLiteral("101"), 3, {100});
}

TEST_P(Stay, RefusalsChangeNothing) {
  // IN holds nights D(-3) to D(1) in 101 and is in house; NEXT blocks its extension; FUT holds
  // D(3) and D(4) in 102; CAN is cancelled.
  const QString inHouse = Book(QStringLiteral("IN"), QStringLiteral("101"), -3, {100, 100, 100, 100, 100},
                               rsCheckIn);                                      // nights -3..1
  Book(QStringLiteral("NEXT"), QStringLiteral("101"), 2, {100, 100});           // holds days 2 and 3
  const QString future = Book(QStringLiteral("FUT"), QStringLiteral("102"), 3, {100, 100}, rsConfirmed);
  const QString cancelled = Book(QStringLiteral("CAN"), QStringLiteral("102"), 8, {100}, rsCancel);
  // Room 102 is out of order from D(5) to D(7), so extending FUT past D(5) meets a closed night
  // rather than another stay.
  Exec(FormatSQL("Insert Into RoomOutOfOrder(ID, RoomID, FromDate, ToDate, Reason, Source, UID, IsDelete) "
                 "Values('{OOO}', %s, %s, %s, 'Paint', '', '', 0)",
                 {QuotedStr(RoomID(QStringLiteral("102"))), QuotedStr(D(5)), QuotedStr(D(7))}));
  // Builds a change with only its kind and stay set; Today is filled in by Change.
  const auto kind = [](TStayChange::TKind k, const QString& id) {
    TStayChange c;
    c.Kind = k;
    c.ReservationID = id;
    return c;
  };
  TStayChange moveToTaken = kind(TStayChange::Move, future);
  moveToTaken.RoomID = RoomID(QStringLiteral("101"));
  TStayChange movePast = kind(TStayChange::Move, inHouse);
  movePast.RoomID = RoomID(QStringLiteral("102"));
  // From yesterday on: that night of the guest in house lies before today.
  movePast.From = kToday.addDays(-1);
  TStayChange moveTooSmall = kind(TStayChange::Move, future);
  moveTooSmall.RoomID = RoomID(QStringLiteral("201"));
  // From D(4), FUT's second night, into the single.
  moveTooSmall.From = kToday.addDays(4);
  TStayChange early = kind(TStayChange::CheckOut, inHouse);
  TStayChange noShowEarly = kind(TStayChange::NoShow, future);
  TStayChange undoNotIn = kind(TStayChange::UndoCheckIn, future);
  // Check-out D(6) alone would clash with the closed nights; what is tested is that a shown
  // version one behind the stored one is refused as changed first.
  TStayChange stale = Dates(future, 6);
  stale.ShownVersion = Load(future).RowVersion() - 1;
  // Each case names the refusal kind and the exact reason text the desk shows.
  struct TCase {
    const char* Name;
    TStayChange Change;
    TStoreRefusal::TKind Kind;
    QString Reason;
  } cases[] = {
      {"extend into a taken night", Dates(inHouse, 3), TStoreRefusal::RoomTaken,
       QStringLiteral("Room 101 is taken on the night of %1").arg(D(2))},
      {"extend into a closed night", Dates(future, 7), TStoreRefusal::RoomTaken,
       QStringLiteral("Room 102 is taken on the night of %1").arg(D(5))},
      {"shorten a stay in house into the past", Dates(inHouse, -1), TStoreRefusal::WrongStatus,
       QStringLiteral("Nights before today (%1) of a guest in house do not change").arg(D(0))},
      {"a stay without nights", Dates(future, 3), TStoreRefusal::WrongStatus,
       QStringLiteral("The check-out must be after the check-in (%1): a stay needs a night").arg(D(3))},
      {"dates of a cancelled stay", Dates(cancelled, 10), TStoreRefusal::WrongStatus,
       QStringLiteral("The dates of a reservation in status Cancel cannot change")},
      {"move into a taken night", moveToTaken, TStoreRefusal::RoomTaken,
       QStringLiteral("Room 101 is taken on the night of %1").arg(D(3))},
      {"move past nights of a stay in house", movePast, TStoreRefusal::WrongStatus,
       QStringLiteral("Nights before today (%1) of a guest in house stay in their room").arg(D(0))},
      {"move to a room too small", moveTooSmall, TStoreRefusal::WrongStatus,
       QStringLiteral("Room 201 does not hold the party")},
      {"leave early without releasing", early, TStoreRefusal::WrongStatus,
       QStringLiteral("2 nights booked after today: release them?")},
      {"no-show before the arrival day", noShowEarly, TStoreRefusal::WrongStatus,
       QStringLiteral("A no-show can be recorded from the arrival day (%1) on").arg(D(3))},
      {"undo a check-in never made", undoNotIn, TStoreRefusal::WrongStatus,
       QStringLiteral("Only a check-in can be undone (status Confirmed)")},
      {"changed at another desk", stale, TStoreRefusal::Changed,
       QStringLiteral("The reservation was changed at another desk meanwhile; nothing was changed")},
  };
  // The single room holds one adult: the party of "FUT" is one adult, so make it two.
  Exec(FormatSQL("Update Reservation Set AdultNum = 2 Where ID = %s", {QuotedStr(future)}));
  // Before the loop FUT's party is set to two adults, so the single cannot hold it. Each case runs
  // on what the earlier ones left, so one change that went through would upset the cases after it;
  // nights, row version and history count must all stay as they were.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QStringList nightsBefore = Nights(c.Change.ReservationID);
    const int versionBefore = Load(c.Change.ReservationID).RowVersion();
    const int historyBefore = static_cast<int>(History(c.Change.ReservationID).size());
    TStoreRefusal refusal;
    const TResult result = Change(c.Change, nullptr, &refusal);
    EXPECT_TRUE(result.IsRefused());
    EXPECT_EQ(result.Why(), c.Reason);
    EXPECT_EQ(refusal.Kind, c.Kind);
    EXPECT_EQ(Nights(c.Change.ReservationID), nightsBefore);
    EXPECT_EQ(Load(c.Change.ReservationID).RowVersion(), versionBefore);
    EXPECT_EQ(History(c.Change.ReservationID).size(), historyBefore);
  }
}

TEST_P(Stay, MoveFromANightKeepsOrRepricesAndFreesTheOldRoom) {
  // In house from two days ago for four nights in 101; from today on to 102, then the
  // same for another stay to the single at the single's rate.
  const QString id = Book(QStringLiteral("MV"), QStringLiteral("101"), -2, {152, 152, 152, 152}, rsCheckIn);
  TStayChange move;
  move.Kind = TStayChange::Move;
  move.ReservationID = id;
  // No From is set: the move takes the nights from today on, D(0) and D(1), and keeps their price
  // because Reprice is off.
  move.RoomID = RoomID(QStringLiteral("102"));
  TStayChangeOutcome outcome;
  ASSERT_TRUE(Change(move, &outcome));
  EXPECT_EQ(outcome.NightsMoved, 2);
  EXPECT_EQ(Nights(id), (QStringList{D(-2) + QStringLiteral(" 101 152.00"), D(-1) + QStringLiteral(" 101 152.00"),
                                     D(0) + QStringLiteral(" 102 152.00"), D(1) + QStringLiteral(" 102 152.00")}));
  EXPECT_EQ(Load(id).Room(), QStringLiteral("102"));
  // Only the room changes, so the total is the same.
  EXPECT_DOUBLE_EQ(outcome.TotalAfter, outcome.TotalBefore);
  // 101 is free from today.
  Book(QStringLiteral("AFTER"), QStringLiteral("101"), 0, {100, 100});
  EXPECT_EQ(History(id).last(),
            QStringLiteral("Moved: room 101 \u2192 102 from the night of %1 (2 nights, price kept)").arg(D(0)));

  // SG holds D(5) to D(7) in 102; its party of one adult fits the single.
  const QString other = Book(QStringLiteral("SG"), QStringLiteral("102"), 5, {100, 100, 100});
  move.ReservationID = other;
  move.RoomID = RoomID(QStringLiteral("201"));
  move.From = kToday.addDays(6);
  move.Reprice = true;
  // From D(6) with Reprice: the two moved nights take the single's 60, so rooms are 100 + 60 + 60
  // = 220, while D(5) keeps 100 in 102.
  ASSERT_TRUE(Change(move, &outcome));
  EXPECT_EQ(Nights(other), (QStringList{D(5) + QStringLiteral(" 102 100.00"), D(6) + QStringLiteral(" 201 60.00"),
                                        D(7) + QStringLiteral(" 201 60.00")}));
  EXPECT_DOUBLE_EQ(Load(other).RoomTotal(), 220);
}

TEST_P(Stay, CheckOutEarlyOnTimeAndLate) {
  // E has nights D(-2) to D(1); T's only night is D(-1), so it leaves today on time; L's check-out
  // was D(-1), a day before today.
  const QString early = Book(QStringLiteral("E"), QStringLiteral("101"), -2, {100, 100, 100, 100}, rsCheckIn);
  const QString onTime = Book(QStringLiteral("T"), QStringLiteral("102"), -1, {100}, rsCheckIn);
  const QString late = Book(QStringLiteral("L"), QStringLiteral("201"), -3, {60, 60}, rsCheckIn);
  TStayChange leave;
  leave.Kind = TStayChange::CheckOut;
  leave.ReservationID = early;
  leave.ReleaseUnused = true;
  TStayChangeOutcome outcome;
  // Asked first: nothing stored.
  leave.Today = kToday;
  // Stores nothing: the outcome reports the two nights from today on (D(0), D(1)) that the
  // check-out would release, and the status stays CheckIn.
  ASSERT_TRUE(Fm->ChangeStay(leave, &outcome, false));
  EXPECT_EQ(outcome.UnusedNights, 2);
  EXPECT_EQ(Load(early).Status(), rsCheckIn);
  // Stored: nights D(-2) and D(-1) remain, check-out becomes today, and the total is 2 x 100 with
  // tax, 220.
  ASSERT_TRUE(Change(leave, &outcome));
  EXPECT_EQ(Nights(early), (QStringList{D(-2) + QStringLiteral(" 101 100.00"), D(-1) + QStringLiteral(" 101 100.00")}));
  TReservation r = Load(early);
  EXPECT_EQ(r.Status(), rsCheckOut);
  EXPECT_EQ(r.CheckOutDate().left(10), D(0));
  EXPECT_DOUBLE_EQ(r.Total(), 220);

  // The same change, ReleaseUnused and Today included, is reused for the next stays.
  leave.ReservationID = onTime;
  ASSERT_TRUE(Change(leave));
  EXPECT_EQ(Load(onTime).Status(), rsCheckOut);
  EXPECT_EQ(Nights(onTime).size(), 1);

  leave.ReservationID = late;
  // Leaving a day after the booked check-out adds night D(-1) at 60: rooms 120 to 180, total 132
  // to 198 with tax.
  ASSERT_TRUE(Change(leave, &outcome));
  EXPECT_EQ(outcome.NightsAdded, 1);
  r = Load(late);
  EXPECT_EQ(r.CheckOutDate().left(10), D(0));
  EXPECT_DOUBLE_EQ(r.RoomTotal(), 180);
  EXPECT_EQ(History(late).last(), QStringLiteral("Checked out late: check-out %1 \u2192 %2, 1 nights added; status "
                                                 "CheckIn \u2192 CheckOut; total 132.00 \u2192 198.00")
                                      .arg(D(-1), D(0)));
}

TEST_P(Stay, NoShowFreesTheRoomWithAnOptionalFee) {
  // NS1 arrives today; NS2 arrived yesterday, with 130 for its first night.
  const QString plain = Book(QStringLiteral("NS1"), QStringLiteral("101"), 0, {120, 100});
  const QString fee = Book(QStringLiteral("NS2"), QStringLiteral("102"), -1, {130, 100});
  TStayChange noShow;
  noShow.Kind = TStayChange::NoShow;
  noShow.ReservationID = plain;
  // No fee was asked, so only the status changes, and the room's nights are free again for FREE.
  ASSERT_TRUE(Change(noShow));
  EXPECT_EQ(Load(plain).Status(), rsNoShow);
  Book(QStringLiteral("FREE"), QStringLiteral("101"), 0, {100});  // the room is free again

  noShow.ReservationID = fee;
  noShow.WithFee = true;
  TStayChangeOutcome outcome;
  // The fee is taken from NS2's first night and stored as one service line, which also enters its
  // service total.
  ASSERT_TRUE(Change(noShow, &outcome));
  EXPECT_DOUBLE_EQ(outcome.Fee, 130);  // the first night's rate by default
  TReservationServiceList services;
  ASSERT_TRUE(Fm->LoadReservationServices(&services, fee));
  ASSERT_EQ(services.Count(), 1);
  EXPECT_EQ(services.Items(0)->ServiceName(), QStringLiteral("No-show fee"));
  EXPECT_DOUBLE_EQ(services.Items(0)->Subtotal(), 130);
  EXPECT_DOUBLE_EQ(Load(fee).ServiceTotal(), 130);

  // A fee set in the settings wins over the first night.
  Fm->SetConfigStr(QStringLiteral("Config"), QStringLiteral("NoShowFee"), QStringLiteral("45.5"));
  // The argument is the first night's price that would otherwise be the fee; the setting of 45.5
  // is returned instead.
  EXPECT_DOUBLE_EQ(Fm->NoShowFee(130), 45.5);
}

TEST_P(Stay, UndoCheckInOnlyOnItsDay) {
  const QString id = Book(QStringLiteral("U"), QStringLiteral("101"), 0, {100, 100});
  // Checks in from the status the stay is in; the check-in time is taken from the real clock.
  ASSERT_TRUE(Fm->CheckInReservation(id, rsConfirmed));
  TStayChange undo;
  undo.Kind = TStayChange::UndoCheckIn;
  undo.ReservationID = id;
  // The undo is judged against the check-in day, so Today must be the real date here, not kToday.
  undo.Today = QDate::currentDate();  // the check-in above happened now
  const QStringList nights = Nights(id);
  ASSERT_TRUE(Fm->ChangeStay(undo));
  EXPECT_EQ(Load(id).Status(), rsConfirmed);
  // Undoing the check-in restores the status only; the nights are left as they were.
  EXPECT_EQ(Nights(id), nights);
  ASSERT_TRUE(Fm->CheckInReservation(id, rsConfirmed));
  undo.Today = QDate::currentDate().addDays(1);
  // A day later the same undo is refused, naming the day of the check-in.
  const TResult nextDay = Fm->ChangeStay(undo);
  EXPECT_TRUE(nextDay.IsRefused());
  EXPECT_EQ(nextDay.Why(),
            QStringLiteral("A check-in can be undone only on its day (%1)").arg(DateToStr(QDate::currentDate())));
  // Four rows: the refused undo wrote none. The booking row's 220.00 is two nights at 100 with
  // tax.
  EXPECT_EQ(History(id), (QStringList{QStringLiteral("Booked: status Confirmed; room 101; %1 to %2; total 220.00")
                                          .arg(D(0), D(2)),
                                      QStringLiteral("Checked in: status Confirmed \u2192 CheckIn"),
                                      QStringLiteral("Check-in undone: status CheckIn \u2192 Confirmed"),
                                      QStringLiteral("Checked in: status Confirmed \u2192 CheckIn")}));
}

TEST_P(Stay, TwoDesksExtendingIntoTheSameNight) {
  // A single night D(1) in 101, check-out D(2).
  const QString id = Book(QStringLiteral("A"), QStringLiteral("101"), 1, {100});
  // A second manager with its own data module on the same database, like another desk.
  TDesk other(Db.Location());
  // Both desks show the stay as it is now; the first extends it into night 2.
  TStayChange here = Dates(id, 3);
  here.ShownVersion = Load(id).RowVersion();
  TStayChange there = Dates(id, 4);
  there.ShownVersion = here.ShownVersion;
  // This change goes straight to ChangeStay, so Today is set here rather than by the Change
  // helper.
  there.Today = kToday;
  ASSERT_TRUE(Change(here));
  TStoreRefusal refusal;
  // The first extension raised the stored version past the one both desks showed, so this one is
  // refused as changed, even though it only asks for more nights.
  const TResult late = other.Manager->ChangeStay(there, nullptr, true, &refusal);
  EXPECT_TRUE(late.IsRefused());
  EXPECT_EQ(refusal.Kind, TStoreRefusal::Changed);
  // Nor can the other desk book night 2 of the room for a guest of its own.
  TReservation r;
  TRoomOccupationList nights;
  TReservationPaymentList payments;
  TReservationServiceList services;
  r.SetCode(QStringLiteral("B"));
  r.SetStatus(rsConfirmed);
  r.SetRoomID(RoomID(QStringLiteral("101")));
  r.SetRoom(QStringLiteral("101"));
  r.SetCheckInDate(D(2));
  r.SetCheckOutDate(D(3));
  auto* night = new TRoomOccupation;
  night->SetRoomID(RoomID(QStringLiteral("101")));
  night->SetOccupationDate(D(2));
  night->SetRate(100);
  nights.Add(night);
  // Night D(2) now belongs to A, so this desk's new booking is refused with the night it clashes
  // on; refusal is overwritten by this save.
  EXPECT_TRUE(other.Manager->SaveReservation(&r, &nights, &payments, &services, &refusal).IsRefused());
  EXPECT_EQ(refusal.Kind, TStoreRefusal::RoomTaken);
  EXPECT_EQ(refusal.Night, D(2));
  // A holds D(1) and D(2) and nothing beyond.
  EXPECT_EQ(Nights(id), (QStringList{D(1) + QStringLiteral(" 101 100.00"), D(2) + QStringLiteral(" 101 100.00")}));
}

TEST_P(Stay, SavesAndStatusChangesWriteTheirHistoryInTheSameChange) {
  const QString id = Book(QStringLiteral("H"), QStringLiteral("101"), 1, {100});
  // A save that fails (its nights' write refused) leaves no history row behind.
  ASSERT_TRUE(Db.FailWrites(QStringLiteral("no_nights"), QStringLiteral("Insert"), QStringLiteral("RoomOccupation")));
  TReservation r = Load(id);
  TRoomOccupationList nights;
  TReservationPaymentList payments;
  TReservationServiceList services;
  ASSERT_TRUE(Fm->LoadRoomOccupations(&nights, id));
  r.SetAdultNum(2);
  // The party change fails with its nights' write, and the history row that would describe it must
  // go with it.
  EXPECT_FALSE(Fm->SaveReservation(&r, &nights, &payments, &services));
  ASSERT_TRUE(Db.StopFailingWrites(QStringLiteral("no_nights"), QStringLiteral("RoomOccupation")));
  // Only the booking's row remains after the failed save.
  EXPECT_EQ(History(id).size(), 1);
  // The same reservation and nights, saved again once writes work, store the party change.
  ASSERT_TRUE(Fm->SaveReservation(&r, &nights, &payments, &services));
  ASSERT_TRUE(Fm->CancelReservation(id, rsConfirmed));
  const QStringList history = History(id);
  ASSERT_EQ(history.size(), 3);
  EXPECT_EQ(history[1], QStringLiteral("Changed: party 1/0/0 \u2192 2/0/0"));
  EXPECT_EQ(history[2], QStringLiteral("Cancelled: status Confirmed \u2192 Cancel"));
  std::vector<TReservationHistoryRow> rows;
  ASSERT_TRUE(Fm->LoadReservationHistory(id, &rows));
  // The last row records the logged-in staff, a desk, and the real date of the change.
  EXPECT_EQ(rows.back().Staff, QStringLiteral("Admin"));
  EXPECT_FALSE(rows.back().Desk.isEmpty());
  EXPECT_EQ(rows.back().ChangeTime.left(10), DateToStr(QDate::currentDate()));
}

TEST_P(Stay, AnOlderDatabaseGetsTheHistoryWhenBroughtUp) {
  // Upgrades and version changes go through the main connection directly, not through the manager.
  TConnection* connection = &Db.DataModule()->MainConnection;
  const QString id = Book(QStringLiteral("OLD"), QStringLiteral("101"), 1, {100});
  Exec(QStringLiteral("Drop Table ReservationHistory"));
  const QString back = Db.IsServer() ? QStringLiteral("Update vm_meta Set Value = 7 Where Name = 'SchemaVersion'")
                                     : QStringLiteral("PRAGMA user_version = 7");
  // Twice: a step another branch's version number already passed still runs safely.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Each pass sets the version back to 7. On the second pass the history table exists again, so
    // the upgrade steps from 7 must cope with work already done.
    connection->ExecScript(back);
    ASSERT_NO_THROW(UpgradeDatabase(connection));
    EXPECT_EQ(SchemaVersion(connection), kSchemaVersion);
  }
  // Extending writes to the rebuilt table; the booking's row went with the dropped table, so the
  // one row is the extension's own.
  ASSERT_TRUE(Change(Dates(id, 3)));
  EXPECT_EQ(History(id).size(), 1);
}

}  // namespace
