// The reservation model: status rules, money arithmetic, room-nights, loading rows
// and the grid models.
#include <gtest/gtest.h>

#include <QStringList>

#include "data/FrameManagerClasses.h"
#include "data/RecordLoaders.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "tests/TestDatabase.h"

using namespace Qt::StringLiterals;

namespace {

// A single carriage-return character, used to build the expected Details strings.
const QString kCR = QString(QChar(13));

// ---- status ----

TEST(ReservationStatus, NamesAndCodes) {
  // Codes 0 and 1 both map to New, and codes outside 0..7 map to "". The frame manager and
  // ReservationStatusName must give the same answer for every code.
  const struct {
    int Code;
    const char* Name;
  } names[] = {{-1, ""},        {0, "New"},    {1, "New"},    {2, "Modify"},
               {3, "CheckIn"},  {4, "CheckOut"}, {5, "Cancel"}, {6, "NoShow"},
               {7, "Confirmed"}, {8, ""}};
  for (const auto& c : names) {
    EXPECT_EQ(TFrameManager::GetStatusName(c.Code), QString::fromUtf8(c.Name)) << c.Code;
    EXPECT_EQ(ReservationStatusName(c.Code), QString::fromUtf8(c.Name)) << c.Code;
  }

  // The reverse lookup matches exact spelling only: a different letter case or a trailing space
  // gives 0. "New" gives 1, so code 0 does not survive a round trip through its name.
  const struct {
    const char* Name;
    int Code;
  } codes[] = {{"New", 1},    {"Modify", 2}, {"CheckIn", 3},   {"CheckOut", 4},
               {"Cancel", 5}, {"NoShow", 6}, {"Confirmed", 7}, {"new", 0},
               {"CHECKIN", 0}, {"New ", 0},  {"", 0}};
  for (const auto& c : codes) EXPECT_EQ(TFrameManager::GetStatusCode(QString::fromUtf8(c.Name)), c.Code) << c.Name;
}

// Each case lists the statuses offered from a given status. Codes 1, 2 and 7 share one list, and 0
// offers neither Cancel nor NoShow. The lists for 3 to 6 start with the current status, and
// unknown codes give an empty list.
TEST(ReservationStatus, TransitionsOffered) {
  const struct {
    int Code;
    QStringList Names;
  } cases[] = {
      {0, {u"New"_s, u"Confirmed"_s, u"CheckIn"_s}},
      {1, {u"Confirmed"_s, u"Modify"_s, u"CheckIn"_s, u"Cancel"_s, u"NoShow"_s}},
      {2, {u"Confirmed"_s, u"Modify"_s, u"CheckIn"_s, u"Cancel"_s, u"NoShow"_s}},
      {7, {u"Confirmed"_s, u"Modify"_s, u"CheckIn"_s, u"Cancel"_s, u"NoShow"_s}},
      {3, {u"CheckIn"_s, u"CheckOut"_s, u"Cancel"_s}},
      {4, {u"CheckOut"_s, u"Cancel"_s}},
      {5, {u"Cancel"_s}},
      {6, {u"NoShow"_s, u"Cancel"_s}},
      {8, {}},
      {9, {}},
      {-1, {}},
  };
  for (const auto& c : cases) {
    // The list is pre-filled to prove GetStatusList clears its output first; for an unknown code
    // it must end up empty.
    QStringList list{u"stale"_s};  // left over from an earlier call: must go
    TFrameManager::GetStatusList(c.Code, &list);
    EXPECT_EQ(list, c.Names) << c.Code;
  }
}

// ---- money ----

TEST(ReservationMoney, RoundMoneyAndServiceSubtotal) {
  // Rounding is to cents, with 0.125 and −0.125 rounding away from zero. 2.675 rounds down to 2.67
  // because its double value lies just below the half, and −0.001 rounds to zero.
  const struct {
    double Value, Rounded;
  } rounding[] = {{0.125, 0.13}, {-0.125, -0.13}, {2.675, 2.67}, {1234.5, 1234.5}, {-0.001, 0}};
  for (const auto& c : rounding) EXPECT_DOUBLE_EQ(RoundMoney(c.Value), c.Rounded) << c.Value;

  const struct {
    double Rate;
    int Quantity;
    double Subtotal;
  } lines[] = {{0.125, 1, 0.13}, {19.99, 3, 59.97}, {12.5, 0, 0}};
  for (const auto& c : lines) {
    TReservationService s;
    s.SetRate(c.Rate);
    s.SetQuantity(c.Quantity);
    s.CalculateSubtotal();
    EXPECT_DOUBLE_EQ(s.Subtotal(), c.Subtotal) << c.Rate << " x " << c.Quantity;
  }
}

// One input set for RecalculateTotals: room-night rates, service subtotals, payment totals, the
// discount, whether tax applies, and the tax ratio in percent.
struct TTotalsCase {
  const char* Name;
  std::vector<double> Nights, Services, Payments;
  double Discount;
  bool HasTax;
  double Ratio;
  TReservationTotals Expected;  // RoomTotal, ServiceTotal, NetTotal, Tax, Total, Paid, Balance
};

TEST(ReservationMoney, RecalculateTotals) {
  // The expected values follow these rules: NetTotal = rooms + services, and Tax = round((NetTotal
  // − Discount) × Ratio / 100), applied only with HasTax. Total = NetTotal − Discount + Tax, and
  // Balance = Total − Paid. For the second case, 100 − 10 = 90, tax is 9, total is 99, and 99 −
  // 110 = −11. For the fourth, 90 × 8.25% = 7.425, which rounds down to 7.42. A discount above the
  // net gives a negative tax.
  const TTotalsCase cases[] = {
      {"no tax ratio", {60, 40}, {5}, {}, 10, false, 12.5, {100, 5, 105, 0, 95, 0, 95}},
      {"tax on the discounted net, overpaid",
       {100}, {}, {50, 60}, 10, true, 10, {100, 0, 100, 9, 99, 110, -11}},
      {"exact half of a cent goes up", {}, {1}, {}, 0, true, 12.5, {0, 1, 1, 0.13, 1.13, 0, 1.13}},
      {"double just below a half goes down",
       {70, 30}, {}, {}, 10, true, 8.25, {100, 0, 100, 7.42, 97.42, 0, 97.42}},
      {"discount above the net total",
       {}, {20, 30}, {10}, 80, true, 10, {0, 50, 50, -3, -33, 10, -43}},
      // Sums are not rounded; only tax, total and balance are.
      {"unrounded sums", {33.333, 33.333}, {}, {0.004, 0.004}, 0, false, 0,
       {66.666, 0, 66.666, 0, 66.67, 0.008, 66.66}},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE adds the case name to every failure reported inside this loop.
    SCOPED_TRACE(c.Name);
    TRoomOccupationList nights;
    for (double rate : c.Nights) {
      // Each night, service and payment has only the one field set that RecalculateTotals reads.
      auto* n = new TRoomOccupation;
      n->SetRate(rate);
      nights.Add(n);
    }
    TReservationServiceList services;
    for (double subtotal : c.Services) {
      auto* s = new TReservationService;
      s->SetSubtotal(subtotal);
      services.Add(s);
    }
    TReservationPaymentList payments;
    for (double total : c.Payments) {
      auto* p = new TReservationPayment;
      p->SetTotal(total);
      payments.Add(p);
    }
    // The discount and ratio are passed as plain values, and a new totals struct is returned; no
    // reservation object is involved.
    const TReservationTotals t =
        RecalculateTotals(nights, services, payments, c.Discount, c.HasTax, c.Ratio);
    EXPECT_DOUBLE_EQ(t.RoomTotal, c.Expected.RoomTotal);
    EXPECT_DOUBLE_EQ(t.ServiceTotal, c.Expected.ServiceTotal);
    EXPECT_DOUBLE_EQ(t.NetTotal, c.Expected.NetTotal);
    EXPECT_DOUBLE_EQ(t.Tax, c.Expected.Tax);
    EXPECT_DOUBLE_EQ(t.Total, c.Expected.Total);
    EXPECT_DOUBLE_EQ(t.Paid, c.Expected.Paid);
    EXPECT_DOUBLE_EQ(t.Balance, c.Expected.Balance);
  }
}

// SetTotals stores only the seven computed fields. Discount, tax ratio and TaxTotal, which feed
// the calculation, keep their earlier values.
TEST(ReservationMoney, SetTotalsLeavesTheInputsAlone) {
  TReservation r;
  r.SetDiscount(10);
  r.SetTaxRatio(8.25);
  r.SetTaxTotal(3);
  r.SetTotals({100, 5, 105, 7.84, 102.84, 50, 52.84});
  EXPECT_DOUBLE_EQ(r.RoomTotal(), 100);
  EXPECT_DOUBLE_EQ(r.ServiceTotal(), 5);
  EXPECT_DOUBLE_EQ(r.Tax(), 7.84);
  EXPECT_DOUBLE_EQ(r.Total(), 102.84);
  EXPECT_DOUBLE_EQ(r.Paid(), 50);
  EXPECT_DOUBLE_EQ(r.Balance(), 52.84);
  EXPECT_DOUBLE_EQ(r.Discount(), 10);
  EXPECT_DOUBLE_EQ(r.TaxRatio(), 8.25);
  EXPECT_DOUBLE_EQ(r.TaxTotal(), 3);
}

// ---- room-nights ----

TEST(RoomNights, OneNightPerDayUpToCheckOut) {
  TRoomOccupationList list;
  list.Add(new TRoomOccupation);  // the nights of an earlier room choice are replaced
  // Check-out three days after check-in, across a month end, gives three nights and excludes the
  // check-out day. The rates are applied in order, one per night.
  BuildRoomNights(QDate(2009, 1, 30), QDate(2009, 2, 2), u"{R1}"_s, u"{T1}"_s, {80, 85.5, 90}, &list);
  ASSERT_EQ(list.Count(), 3);
  const char* dates[] = {"2009-01-30", "2009-01-31", "2009-02-01"};
  const double rates[] = {80, 85.5, 90};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i]->OccupationDate(), QString::fromUtf8(dates[i]));
    EXPECT_DOUBLE_EQ(list[i]->Rate(), rates[i]);
    EXPECT_EQ(list[i]->RoomID(), u"{R1}"_s);
    EXPECT_EQ(list[i]->RoomTypeID(), u"{T1}"_s);
    EXPECT_EQ(list[i]->ReservationID(), u""_s);  // the store fills it
  }

  // Equal check-in and check-out dates give no nights, and the three nights built above are still
  // removed.
  BuildRoomNights(QDate(2009, 1, 30), QDate(2009, 1, 30), u"{R1}"_s, u"{T1}"_s, {80}, &list);
  EXPECT_EQ(list.Count(), 0);
}

// ---- loading rows ----

class ReservationRows : public ::testing::Test {
 protected:
  // Db is declared before Fm, so it is constructed first when Fm's initialiser calls Manager().
  // Swapping the two members would call into an unconstructed database.
  TTestDatabase Db;
  TFrameManager* Fm = Db.Manager();

  // Opens the rows of table whose ID is id and returns the query on the first one.
  const TQuery& Row(const char* table, const QString& id) {
    // The returned reference is the manager's shared main query, so the caller must load from it
    // before the next Row or OpenQuery replaces its contents.
    EXPECT_TRUE(Fm->OpenQuery(FormatSQL("Select * From %s Where ID = %s",
                            {QString::fromLatin1(table), QuotedStr(id)})));
    EXPECT_EQ(Fm->MainQuery()->RecordCount(), 1) << table;
    Fm->MainQuery()->First();
    return *Fm->MainQuery();
  }
};

// Inserts one Reservation row with every column filled, then checks that LoadFromDataSet copies
// each field. InsertTime comes from the engine's Now, and the Update columns, never written, load
// as empty strings.
TEST_F(ReservationRows, ReservationRoundTrip) {
  // Each %s receives a value already quoted by QuotedStr or formatted by FloatToSQL, and each %d
  // receives a plain integer. The guest name contains a quote to test escaping.
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
      "Insert Into Reservation(ID, Code, Status, BuildTime, BuilderID, Builder, SourceID, Source, "
      "GuaranteeID, Guarantee, CheckInDate, CheckOutDate, AdultNum, ChildNum, InfantNum, RoomID, "
      "Room, GuestID, GuestName, GuestEmail, GuestPhone, SpecialRequest, Address, City, State, "
      "Country, PostCode, RoomTotal, ServiceTotal, TaxRatio, Tax, TaxTotal, Discount, Total, Paid, "
      "Balance, IsDelete, InsertTime, InsertorID, Insertor) Values(%s, %s, %d, %s, %s, %s, %s, %s, "
      "%s, %s, %s, %s, %d, %d, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
      "%s, %s, %s, %s, %s, 0, Now, %s, %s) ",
      {QuotedStr(u"{RES1}"_s), QuotedStr(u"090501001"_s), 7, QuotedStr(u"2009-05-01 14:30:05"_s),
       QuotedStr(u"{STAFF}"_s), QuotedStr(u"Admin"_s), QuotedStr(u"{SRC}"_s), QuotedStr(u"Phone"_s),
       QuotedStr(u"{GUA}"_s), QuotedStr(u"Card"_s), QuotedStr(u"2009-05-30"_s), QuotedStr(u"2009-06-02"_s),
       2, 1, 0, QuotedStr(u"{ROOM}"_s), QuotedStr(u"101"_s), QuotedStr(u"{GUEST}"_s),
       QuotedStr(u"Tom O'Hara"_s), QuotedStr(u"tom@example.com"_s), QuotedStr(u"555-0101"_s),
       QuotedStr(u"Late arrival"_s), QuotedStr(u"1 Main St"_s), QuotedStr(u"Springfield"_s),
       QuotedStr(u"IL"_s), QuotedStr(u"USA"_s), QuotedStr(u"62701"_s), FloatToSQL(1234.5),
       FloatToSQL(20), FloatToSQL(8.25), FloatToSQL(103.46), FloatToSQL(0), FloatToSQL(100),
       FloatToSQL(1257.96), FloatToSQL(500), FloatToSQL(757.96), QuotedStr(u"{STAFF}"_s),
       QuotedStr(u"Admin"_s)})));

  TReservation r;
  LoadFromDataSet(r, Row("Reservation", u"{RES1}"_s));
  EXPECT_EQ(r.ID(), u"{RES1}"_s);
  EXPECT_EQ(r.Code(), u"090501001"_s);
  EXPECT_EQ(r.Status(), 7);
  EXPECT_EQ(r.BuildTime(), u"2009-05-01 14:30:05"_s);
  EXPECT_EQ(r.Builder(), u"Admin"_s);
  EXPECT_EQ(r.SourceID(), u"{SRC}"_s);
  EXPECT_EQ(r.Guarantee(), u"Card"_s);
  EXPECT_EQ(r.CheckInDate(), u"2009-05-30"_s);
  EXPECT_EQ(r.CheckOutDate(), u"2009-06-02"_s);
  EXPECT_EQ(r.AdultNum(), 2);
  EXPECT_EQ(r.ChildNum(), 1);
  EXPECT_EQ(r.Room(), u"101"_s);
  EXPECT_EQ(r.GuestName(), u"Tom O'Hara"_s);
  EXPECT_EQ(r.GuestPhone(), u"555-0101"_s);
  EXPECT_EQ(r.SpecialRequest(), u"Late arrival"_s);
  EXPECT_EQ(r.PostCode(), u"62701"_s);
  EXPECT_DOUBLE_EQ(r.RoomTotal(), 1234.5);
  EXPECT_DOUBLE_EQ(r.ServiceTotal(), 20);
  EXPECT_DOUBLE_EQ(r.TaxRatio(), 8.25);
  EXPECT_DOUBLE_EQ(r.Tax(), 103.46);
  EXPECT_DOUBLE_EQ(r.Discount(), 100);
  EXPECT_DOUBLE_EQ(r.Total(), 1257.96);
  EXPECT_DOUBLE_EQ(r.Paid(), 500);
  EXPECT_DOUBLE_EQ(r.Balance(), 757.96);
  EXPECT_EQ(r.IsDelete(), 0);
  // Only the length is checked, because 19 characters is a date and time to the second whatever
  // the clock reads.
  EXPECT_EQ(r.InsertTime().size(), 19) << r.InsertTime().toStdString();  // the engine's Now
  EXPECT_EQ(r.InsertorID(), u"{STAFF}"_s);
  EXPECT_EQ(r.UpdateTime(), u""_s);
  EXPECT_EQ(r.Updator(), u""_s);

  // An edited copy leaves the loaded record as it was.
  TReservation copy;
  // Assign copies the fields into a separate object, so editing the copy leaves r unchanged.
  copy.Assign(r);
  copy.SetGuestName(u"Other"_s);
  EXPECT_EQ(copy.Code(), r.Code());
  EXPECT_EQ(r.GuestName(), u"Tom O'Hara"_s);
}

// A record finds its columns once per statement: a statement with the columns in
// another order, or without the row version, must not be read with the positions of
// the one before.
TEST_F(ReservationRows, EachStatementIsReadByItsOwnColumns) {
  // Two rows are inserted so the query must pick B2, and only B2's RowVersion is then set to 4.
  for (const char* code : {"A1", "B2"})
    ASSERT_TRUE(Fm->ExecQuery(FormatSQL("Insert Into Reservation(ID, Code, Status, GuestName, Total, IsDelete) "
                                        "Values(%s, %s, 3, %s, 12.5, 0) ",
                                        {QuotedStr(QString(u"{%1}"_s).arg(QString::fromUtf8(code))), QuotedStr(QString::fromUtf8(code)), QuotedStr(QString::fromUtf8(code))})));
  ASSERT_TRUE(Fm->ExecQuery(u"Update Reservation Set RowVersion = 4 Where Code = 'B2' "_s));
  // Three statements are used: all columns; a reordered subset followed by all columns, so some
  // names appear twice; and an explicit list without RowVersion, which must load RowVersion as 0.
  const struct {
    const char* columns;
    int rowVersion;
  } statements[] = {
      {"*", 4},
      {"GuestName, Total, Code, Status, RowVersion, *", 4},
      {"ID, Code, Status, BuildTime, BuilderID, Builder, SourceID, Source, GuaranteeID, Guarantee, CheckInDate, "
       "CheckOutDate, AdultNum, ChildNum, InfantNum, RoomID, Room, GuestID, GuestName, GuestEmail, GuestPhone, "
       "SpecialRequest, Address, City, State, Country, PostCode, RoomTotal, ServiceTotal, TaxRatio, Tax, TaxTotal, "
       "Discount, Total, Paid, Balance, IsDelete, InsertTime, InsertorID, Insertor, UpdateTime, UpdatorID, Updator",
       0},
  };
  // The second round repeats the statements, so each statement is read right after one with
  // different column positions.
  for (int round = 0; round < 2; ++round)
    for (const auto& s : statements) {
      EXPECT_TRUE(Fm->OpenQuery(QString(u"Select %1 From Reservation Where Code = 'B2' "_s).arg(QString::fromUtf8(s.columns))));
      ASSERT_EQ(Fm->MainQuery()->RecordCount(), 1) << s.columns;
      Fm->MainQuery()->First();
      TReservation r;
      LoadFromDataSet(r, *Fm->MainQuery());
      EXPECT_EQ(r.Code(), u"B2"_s) << s.columns;
      EXPECT_EQ(r.GuestName(), u"B2"_s) << s.columns;
      EXPECT_EQ(r.Status(), 3) << s.columns;
      EXPECT_DOUBLE_EQ(r.Total(), 12.5) << s.columns;
      EXPECT_EQ(r.RowVersion(), s.rowVersion) << s.columns;
    }
  // A column the record needs is still named when it is missing.
  EXPECT_TRUE(Fm->OpenQuery(u"Select ID, Code From Reservation Where Code = 'B2' "_s));
  Fm->MainQuery()->First();
  TReservation r;
  // LoadFromDataSet throws EDatabaseError when a column it needs is absent, and the message must
  // contain "Status".
  try {
    LoadFromDataSet(r, *Fm->MainQuery());
    ADD_FAILURE() << "a missing column was not reported";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Status"), std::string::npos) << e.what();
  }
}

// One row each of RoomOccupation, ReservationService and ReservationPayment is written with raw
// SQL and then read back by the matching LoadFromDataSet overload.
TEST_F(ReservationRows, LineRoundTrips) {
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
      "Insert Into RoomOccupation(ID, RoomID, RoomTypeID, ReservationID, ReservationStatus, "
      "GuestID, GuestName, OccupationDate, Rate, IsDelete) Values(%s, %s, %s, %s, %d, %s, %s, %s, "
      "%s, %d) ",
      {QuotedStr(u"{RO1}"_s), QuotedStr(u"{ROOM}"_s), QuotedStr(u"{TYPE}"_s), QuotedStr(u"{RES1}"_s), 5,
       QuotedStr(u"{GUEST}"_s), QuotedStr(u"Tom"_s), QuotedStr(u"2009-05-31"_s), FloatToSQL(85.5), 1})));
  const char* serviceInsert =
      "Insert Into ReservationService(ID, ReservationID, ServiceTime, ServiceID, ServiceName, "
      "ServiceCode, ServiceTypeID, ServiceType, Rate, Quantity, Subtotal, IsDelete) Values(%s, "
      "%s, %s, %s, %s, %s, %s, %s, %s, %d, %s, 0) ";
  // One service time at midnight and one in the evening, so loading must keep the time part even
  // when it is 00:00:00.
  for (const auto& [id, time] : {std::pair{"{RS1}", "2009-05-31 00:00:00"},
                                 std::pair{"{RS2}", "2009-05-31 21:15:00"}})
    ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
        serviceInsert,
        {QuotedStr(QString::fromUtf8(id)), QuotedStr(u"{RES1}"_s), QuotedStr(QString::fromUtf8(time)), QuotedStr(u"{SV}"_s),
         QuotedStr(u"Breakfast"_s), QuotedStr(u"BF"_s), QuotedStr(u"{ST}"_s), QuotedStr(u"Food"_s),
         FloatToSQL(12.5), 3, FloatToSQL(37.5)})));
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
      "Insert Into ReservationPayment(ID, ReservationID, PayTypeID, PayType, CreditCardTypeID, "
      "CreditCardType, CreditCardNo, ExpireMonth, ExpireYear, NameOnCard, RefNo, Total, PayTime, "
      "ListOrder, IsDelete) Values(%s, %s, %s, %s, %s, %s, %s, %d, %d, %s, %s, %s, %s, %d, 0) ",
      {QuotedStr(u"{RP1}"_s), QuotedStr(u"{RES1}"_s), QuotedStr(u"{071B000D-99E9-48CB-BD12-59CFE4B2D5E2}"_s),
       QuotedStr(u"Credit Card"_s), QuotedStr(u"{CC}"_s), QuotedStr(u"Visa"_s), QuotedStr(u"4111"_s), 12, 2011,
       QuotedStr(u"T OHARA"_s), QuotedStr(u"A-77"_s), FloatToSQL(250.75),
       QuotedStr(u"2009-05-31 09:00:00"_s), 0})));

  TRoomOccupation night;
  LoadFromDataSet(night, Row("RoomOccupation", u"{RO1}"_s));
  EXPECT_EQ(night.RoomID(), u"{ROOM}"_s);
  EXPECT_EQ(night.RoomTypeID(), u"{TYPE}"_s);
  EXPECT_EQ(night.ReservationID(), u"{RES1}"_s);
  EXPECT_EQ(night.ReservationStatus(), 5);
  EXPECT_EQ(night.GuestName(), u"Tom"_s);
  EXPECT_EQ(night.OccupationDate(), u"2009-05-31"_s);
  EXPECT_DOUBLE_EQ(night.Rate(), 85.5);
  // IsDelete 1 is loaded as stored; loading a row by ID does not skip soft-deleted rows.
  EXPECT_EQ(night.IsDelete(), 1);

  TReservationService atMidnight;
  LoadFromDataSet(atMidnight, Row("ReservationService", u"{RS1}"_s));
  EXPECT_EQ(atMidnight.ServiceTime(), u"2009-05-31 00:00:00"_s);
  EXPECT_EQ(atMidnight.ServiceID(), u"{SV}"_s);
  EXPECT_EQ(atMidnight.ServiceName(), u"Breakfast"_s);
  EXPECT_EQ(atMidnight.ServiceCode(), u"BF"_s);
  EXPECT_EQ(atMidnight.ServiceType(), u"Food"_s);
  EXPECT_DOUBLE_EQ(atMidnight.Rate(), 12.5);
  EXPECT_EQ(atMidnight.Quantity(), 3);
  EXPECT_DOUBLE_EQ(atMidnight.Subtotal(), 37.5);
  TReservationService evening;
  LoadFromDataSet(evening, Row("ReservationService", u"{RS2}"_s));
  EXPECT_EQ(evening.ServiceTime(), u"2009-05-31 21:15:00"_s);

  TReservationPayment payment;
  LoadFromDataSet(payment, Row("ReservationPayment", u"{RP1}"_s));
  EXPECT_EQ(payment.PayTypeID(), u"{071B000D-99E9-48CB-BD12-59CFE4B2D5E2}"_s);
  EXPECT_EQ(payment.PayType(), u"Credit Card"_s);
  EXPECT_EQ(payment.CreditCardTypeID(), u"{CC}"_s);
  EXPECT_EQ(payment.CreditCardNo(), u"4111"_s);
  EXPECT_EQ(payment.ExpireMonth(), 12);
  EXPECT_EQ(payment.ExpireYear(), 2011);
  EXPECT_EQ(payment.NameOnCard(), u"T OHARA"_s);
  EXPECT_EQ(payment.RefNo(), u"A-77"_s);
  EXPECT_DOUBLE_EQ(payment.Total(), 250.75);
  EXPECT_EQ(payment.PayTime(), u"2009-05-31 09:00:00"_s);
}

// ---- grid models ----

class ReservationGrids : public ::testing::Test {
 protected:
  // Sets the "$" money format before each test so the expected formatted cells below hold.
  void SetUp() override { SetMoneyFormat(BuildMoneyFormat(QStringLiteral("$"))); }
  // Reads one cell through the model's data() with its default role, Qt::DisplayRole.
  static QVariant Cell(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column));
  }
};

TEST_F(ReservationGrids, ReservationColumns) {
  TReservationList list;
  TReservationDataSource model(&list);
  int resets = 0;
  // Counts modelReset signals. Each Add or Clear on the list resets the model once, giving 1 after
  // the first Add and 3 after Add, Add and Clear.
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  ASSERT_EQ(model.columnCount(), 20);
  EXPECT_EQ(model.rowCount(), 0);

  auto* r = new TReservation;
  r->SetCode(u"090501001"_s);
  r->SetStatus(8);
  r->SetGuestName(u"Tom"_s);
  r->SetRoom(u"204"_s);
  r->SetCheckOutDate(u"2009-06-02"_s);
  r->SetInfantNum(1);
  r->SetRoomTotal(1000);
  r->SetServiceTotal(234.5);
  r->SetBalance(-11);
  r->SetBuilder(u"Admin"_s);
  list.Add(r);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(model.rowCount(), 1);

  EXPECT_EQ(Cell(model, 0, 0).toString(), u"090501001"_s);
  EXPECT_EQ(Cell(model, 0, 1).toString(), u""_s);  // unknown status code
  EXPECT_EQ(Cell(model, 0, 2).toString(), u"Tom"_s);
  EXPECT_EQ(Cell(model, 0, 3).toString(), u"204"_s);  // the room beside the guest
  EXPECT_EQ(model.headerData(3, Qt::Horizontal, kColumnNameRole).toString(), u"colRoom"_s);
  EXPECT_EQ(Cell(model, 0, 7).toString(), u"2009-06-02"_s);
  EXPECT_EQ(Cell(model, 0, 10).toInt(), 1);
  // Column 11 shows room plus service total, 1000 + 234.5 = 1234.5, formatted with "$" and a
  // thousands separator. kRawValueRole gives the unformatted number.
  EXPECT_EQ(Cell(model, 0, 11).toString(), u"$1,234.50"_s);  // room plus service total
  EXPECT_EQ(model.data(model.index(0, 11), kRawValueRole).toDouble(), 1234.5);
  // A negative amount shows the minus after the currency sign.
  EXPECT_EQ(Cell(model, 0, 16).toString(), u"$-11.00"_s);
  EXPECT_EQ(Cell(model, 0, 19).toString(), u"Admin"_s);
  EXPECT_EQ(model.headerData(11, Qt::Horizontal, kColumnNameRole).toString(), u"colNetTotal"_s);

  // The new status appears in the next data() call with no signal emitted, so the model reads the
  // record at the time it is asked.
  r->SetStatus(0);
  EXPECT_EQ(Cell(model, 0, 1).toString(), u"New"_s);
  r->SetStatus(6);
  EXPECT_EQ(Cell(model, 0, 1).toString(), u"NoShow"_s);

  list.Add(new TReservation);
  EXPECT_EQ(model.rowCount(), 2);
  list.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(resets, 3);
}

TEST_F(ReservationGrids, LineColumns) {
  TRoomOccupationList nights;
  TRoomOccupationDataSource nightModel(&nights);
  // A one-day stay gives one night, and the model shows the list that BuildRoomNights filled.
  BuildRoomNights(QDate(2009, 5, 31), QDate(2009, 6, 1), u"{R}"_s, u"{T}"_s, {85.5}, &nights);
  ASSERT_EQ(nightModel.rowCount(), 1);
  EXPECT_EQ(Cell(nightModel, 0, 0).toString(), u"2009-05-31"_s);
  EXPECT_EQ(Cell(nightModel, 0, 1).toString(), u"$85.50"_s);

  TReservationServiceList services;
  TReservationServiceDataSource serviceModel(&services);
  auto* s = new TReservationService;
  s->SetServiceTime(u"2009-05-31 00:00:00"_s);
  s->SetServiceName(u"Breakfast"_s);
  s->SetRate(12.5);
  s->SetQuantity(3);
  s->CalculateSubtotal();
  services.Add(s);
  // The five service columns are time, name, rate, quantity and subtotal. Money cells are
  // formatted, and the quantity appears as plain text.
  const char* serviceCells[] = {"2009-05-31 00:00:00", "Breakfast", "$12.50", "3", "$37.50"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(serviceModel, 0, c).toString(), QString::fromUtf8(serviceCells[c])) << c;
  // Deleting from the list removes the row from the model.
  services.Delete(0);
  EXPECT_EQ(serviceModel.rowCount(), 0);

  TReservationPaymentList payments;
  TReservationPaymentDataSource paymentModel(&payments);
  auto* p = new TReservationPayment;
  p->SetPayTime(u"2009-05-31 09:00:00"_s);
  p->SetPayType(u"Cash"_s);
  p->SetTotal(1250);
  payments.Add(p);
  // The fourth payment column is empty for a payment that has only time, type and total set.
  const char* paymentCells[] = {"2009-05-31 09:00:00", "Cash", "$1,250.00", ""};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(paymentModel, 0, c).toString(), QString::fromUtf8(paymentCells[c])) << c;
}

// Details joins the non-empty parts among reference number, card type, card number and name on
// card, in that order, with a carriage return between them. An empty part adds no separator, so
// only a card type and a name give type CR name.
TEST(ReservationPayment, Details) {
  const struct {
    const char* RefNo;
    const char* CardType;
    const char* CardNo;
    const char* NameOnCard;
    QString Details;
  } cases[] = {
      {"", "", "", "", u""_s},
      {"", "", "4111", "", u"4111"_s},
      {"A-77", "Visa", "", "", u"A-77"_s + kCR + u"Visa"_s},
      {"A-77", "Visa", "4111", "T OHARA", u"A-77"_s + kCR + u"Visa"_s + kCR + u"4111"_s + kCR + u"T OHARA"_s},
      {"", "Visa", "", "T OHARA", u"Visa"_s + kCR + u"T OHARA"_s},
      {"A-77", "", "", "", u"A-77"_s},
  };
  for (const auto& c : cases) {
    TReservationPayment p;
    p.SetRefNo(QString::fromUtf8(c.RefNo));
    p.SetCreditCardType(QString::fromUtf8(c.CardType));
    p.SetCreditCardNo(QString::fromUtf8(c.CardNo));
    p.SetNameOnCard(QString::fromUtf8(c.NameOnCard));
    EXPECT_EQ(p.Details(), c.Details) << c.RefNo << "|" << c.CardType << "|" << c.CardNo;
  }
}

}  // namespace
