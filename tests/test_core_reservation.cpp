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

namespace {

const QString kCR = QString(QChar(13));

// ---- status ----

TEST(ReservationStatus, NamesAndCodes) {
  const struct {
    int Code;
    const char* Name;
  } names[] = {{-1, ""},        {0, "New"},    {1, "New"},    {2, "Modify"},
               {3, "CheckIn"},  {4, "CheckOut"}, {5, "Cancel"}, {6, "NoShow"},
               {7, "Confirmed"}, {8, ""}};
  for (const auto& c : names) {
    EXPECT_EQ(TFrameManager::GetStatusName(c.Code), c.Name) << c.Code;
    EXPECT_EQ(ReservationStatusName(c.Code), c.Name) << c.Code;
  }

  const struct {
    const char* Name;
    int Code;
  } codes[] = {{"New", 1},    {"Modify", 2}, {"CheckIn", 3},   {"CheckOut", 4},
               {"Cancel", 5}, {"NoShow", 6}, {"Confirmed", 7}, {"new", 0},
               {"CHECKIN", 0}, {"New ", 0},  {"", 0}};
  for (const auto& c : codes) EXPECT_EQ(TFrameManager::GetStatusCode(c.Name), c.Code) << c.Name;
}

TEST(ReservationStatus, TransitionsOffered) {
  const struct {
    int Code;
    QStringList Names;
  } cases[] = {
      {0, {"New", "Confirmed", "CheckIn"}},
      {1, {"Confirmed", "Modify", "CheckIn", "Cancel", "NoShow"}},
      {2, {"Confirmed", "Modify", "CheckIn", "Cancel", "NoShow"}},
      {7, {"Confirmed", "Modify", "CheckIn", "Cancel", "NoShow"}},
      {3, {"CheckIn", "CheckOut", "Cancel"}},
      {4, {"CheckOut", "Cancel"}},
      {5, {"Cancel"}},
      {6, {"NoShow", "Cancel"}},
      {8, {}},
      {9, {}},
      {-1, {}},
  };
  for (const auto& c : cases) {
    QStringList list{"stale"};  // left over from an earlier call: must go
    TFrameManager::GetStatusList(c.Code, &list);
    EXPECT_EQ(list, c.Names) << c.Code;
  }
}

// ---- money ----

TEST(ReservationMoney, RoundMoneyAndServiceSubtotal) {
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

struct TTotalsCase {
  const char* Name;
  std::vector<double> Nights, Services, Payments;
  double Discount;
  bool HasTax;
  double Ratio;
  TReservationTotals Expected;  // RoomTotal, ServiceTotal, NetTotal, Tax, Total, Paid, Balance
};

TEST(ReservationMoney, RecalculateTotals) {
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
    SCOPED_TRACE(c.Name);
    TRoomOccupationList nights;
    for (double rate : c.Nights) {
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
  BuildRoomNights(QDate(2009, 1, 30), QDate(2009, 2, 2), "{R1}", "{T1}", {80, 85.5, 90}, &list);
  ASSERT_EQ(list.Count(), 3);
  const char* dates[] = {"2009-01-30", "2009-01-31", "2009-02-01"};
  const double rates[] = {80, 85.5, 90};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i]->OccupationDate(), dates[i]);
    EXPECT_DOUBLE_EQ(list[i]->Rate(), rates[i]);
    EXPECT_EQ(list[i]->RoomID(), "{R1}");
    EXPECT_EQ(list[i]->RoomTypeID(), "{T1}");
    EXPECT_EQ(list[i]->ReservationID(), "");  // the store fills it
  }

  BuildRoomNights(QDate(2009, 1, 30), QDate(2009, 1, 30), "{R1}", "{T1}", {80}, &list);
  EXPECT_EQ(list.Count(), 0);
}

// ---- loading rows ----

class ReservationRows : public ::testing::Test {
 protected:
  TTestDatabase Db;
  TFrameManager* Fm = Db.Manager();

  // Opens the rows of table whose ID is id and returns the query on the first one.
  const TQuery& Row(const char* table, const QString& id) {
    EXPECT_TRUE(Fm->OpenQuery(FormatSQL("Select * From %s Where ID = %s",
                            {QString::fromLatin1(table), QuotedStr(id)})));
    EXPECT_EQ(Fm->MainQuery()->RecordCount(), 1) << table;
    Fm->MainQuery()->First();
    return *Fm->MainQuery();
  }
};

TEST_F(ReservationRows, ReservationRoundTrip) {
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
      "Insert Into Reservation(ID, Code, Status, BuildTime, BuilderID, Builder, SourceID, Source, "
      "GuaranteeID, Guarantee, CheckInDate, CheckOutDate, AdultNum, ChildNum, InfantNum, RoomID, "
      "Room, GuestID, GuestName, GuestEmail, GuestPhone, SpecialRequest, Address, City, State, "
      "Country, PostCode, RoomTotal, ServiceTotal, TaxRatio, Tax, TaxTotal, Discount, Total, Paid, "
      "Balance, IsDelete, InsertTime, InsertorID, Insertor) Values(%s, %s, %d, %s, %s, %s, %s, %s, "
      "%s, %s, %s, %s, %d, %d, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
      "%s, %s, %s, %s, %s, 0, Now, %s, %s) ",
      {QuotedStr("{RES1}"), QuotedStr("090501001"), 7, QuotedStr("2009-05-01 14:30:05"),
       QuotedStr("{STAFF}"), QuotedStr("Admin"), QuotedStr("{SRC}"), QuotedStr("Phone"),
       QuotedStr("{GUA}"), QuotedStr("Card"), QuotedStr("2009-05-30"), QuotedStr("2009-06-02"),
       2, 1, 0, QuotedStr("{ROOM}"), QuotedStr("101"), QuotedStr("{GUEST}"),
       QuotedStr("Tom O'Hara"), QuotedStr("tom@example.com"), QuotedStr("555-0101"),
       QuotedStr("Late arrival"), QuotedStr("1 Main St"), QuotedStr("Springfield"),
       QuotedStr("IL"), QuotedStr("USA"), QuotedStr("62701"), FloatToSQL(1234.5),
       FloatToSQL(20), FloatToSQL(8.25), FloatToSQL(103.46), FloatToSQL(0), FloatToSQL(100),
       FloatToSQL(1257.96), FloatToSQL(500), FloatToSQL(757.96), QuotedStr("{STAFF}"),
       QuotedStr("Admin")})));

  TReservation r;
  LoadFromDataSet(r, Row("Reservation", "{RES1}"));
  EXPECT_EQ(r.ID(), "{RES1}");
  EXPECT_EQ(r.Code(), "090501001");
  EXPECT_EQ(r.Status(), 7);
  EXPECT_EQ(r.BuildTime(), "2009-05-01 14:30:05");
  EXPECT_EQ(r.Builder(), "Admin");
  EXPECT_EQ(r.SourceID(), "{SRC}");
  EXPECT_EQ(r.Guarantee(), "Card");
  EXPECT_EQ(r.CheckInDate(), "2009-05-30");
  EXPECT_EQ(r.CheckOutDate(), "2009-06-02");
  EXPECT_EQ(r.AdultNum(), 2);
  EXPECT_EQ(r.ChildNum(), 1);
  EXPECT_EQ(r.Room(), "101");
  EXPECT_EQ(r.GuestName(), "Tom O'Hara");
  EXPECT_EQ(r.GuestPhone(), "555-0101");
  EXPECT_EQ(r.SpecialRequest(), "Late arrival");
  EXPECT_EQ(r.PostCode(), "62701");
  EXPECT_DOUBLE_EQ(r.RoomTotal(), 1234.5);
  EXPECT_DOUBLE_EQ(r.ServiceTotal(), 20);
  EXPECT_DOUBLE_EQ(r.TaxRatio(), 8.25);
  EXPECT_DOUBLE_EQ(r.Tax(), 103.46);
  EXPECT_DOUBLE_EQ(r.Discount(), 100);
  EXPECT_DOUBLE_EQ(r.Total(), 1257.96);
  EXPECT_DOUBLE_EQ(r.Paid(), 500);
  EXPECT_DOUBLE_EQ(r.Balance(), 757.96);
  EXPECT_EQ(r.IsDelete(), 0);
  EXPECT_EQ(r.InsertTime().size(), 19) << r.InsertTime().toStdString();  // the engine's Now
  EXPECT_EQ(r.InsertorID(), "{STAFF}");
  EXPECT_EQ(r.UpdateTime(), "");
  EXPECT_EQ(r.Updator(), "");

  // An edited copy leaves the loaded record as it was.
  TReservation copy;
  copy.Assign(r);
  copy.SetGuestName("Other");
  EXPECT_EQ(copy.Code(), r.Code());
  EXPECT_EQ(r.GuestName(), "Tom O'Hara");
}

// A record finds its columns once per statement: a statement with the columns in
// another order, or without the row version, must not be read with the positions of
// the one before.
TEST_F(ReservationRows, EachStatementIsReadByItsOwnColumns) {
  for (const char* code : {"A1", "B2"})
    ASSERT_TRUE(Fm->ExecQuery(FormatSQL("Insert Into Reservation(ID, Code, Status, GuestName, Total, IsDelete) "
                                        "Values(%s, %s, 3, %s, 12.5, 0) ",
                                        {QuotedStr(QString("{%1}").arg(code)), QuotedStr(code), QuotedStr(code)})));
  ASSERT_TRUE(Fm->ExecQuery("Update Reservation Set RowVersion = 4 Where Code = 'B2' "));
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
  for (int round = 0; round < 2; ++round)
    for (const auto& s : statements) {
      EXPECT_TRUE(Fm->OpenQuery(QString("Select %1 From Reservation Where Code = 'B2' ").arg(s.columns)));
      ASSERT_EQ(Fm->MainQuery()->RecordCount(), 1) << s.columns;
      Fm->MainQuery()->First();
      TReservation r;
      LoadFromDataSet(r, *Fm->MainQuery());
      EXPECT_EQ(r.Code(), "B2") << s.columns;
      EXPECT_EQ(r.GuestName(), "B2") << s.columns;
      EXPECT_EQ(r.Status(), 3) << s.columns;
      EXPECT_DOUBLE_EQ(r.Total(), 12.5) << s.columns;
      EXPECT_EQ(r.RowVersion(), s.rowVersion) << s.columns;
    }
  // A column the record needs is still named when it is missing.
  EXPECT_TRUE(Fm->OpenQuery("Select ID, Code From Reservation Where Code = 'B2' "));
  Fm->MainQuery()->First();
  TReservation r;
  try {
    LoadFromDataSet(r, *Fm->MainQuery());
    ADD_FAILURE() << "a missing column was not reported";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Status"), std::string::npos) << e.what();
  }
}

TEST_F(ReservationRows, LineRoundTrips) {
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
      "Insert Into RoomOccupation(ID, RoomID, RoomTypeID, ReservationID, ReservationStatus, "
      "GuestID, GuestName, OccupationDate, Rate, IsDelete) Values(%s, %s, %s, %s, %d, %s, %s, %s, "
      "%s, %d) ",
      {QuotedStr("{RO1}"), QuotedStr("{ROOM}"), QuotedStr("{TYPE}"), QuotedStr("{RES1}"), 5,
       QuotedStr("{GUEST}"), QuotedStr("Tom"), QuotedStr("2009-05-31"), FloatToSQL(85.5), 1})));
  const char* serviceInsert =
      "Insert Into ReservationService(ID, ReservationID, ServiceTime, ServiceID, ServiceName, "
      "ServiceCode, ServiceTypeID, ServiceType, Rate, Quantity, Subtotal, IsDelete) Values(%s, "
      "%s, %s, %s, %s, %s, %s, %s, %s, %d, %s, 0) ";
  for (const auto& [id, time] : {std::pair{"{RS1}", "2009-05-31 00:00:00"},
                                 std::pair{"{RS2}", "2009-05-31 21:15:00"}})
    ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
        serviceInsert,
        {QuotedStr(id), QuotedStr("{RES1}"), QuotedStr(time), QuotedStr("{SV}"),
         QuotedStr("Breakfast"), QuotedStr("BF"), QuotedStr("{ST}"), QuotedStr("Food"),
         FloatToSQL(12.5), 3, FloatToSQL(37.5)})));
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
      "Insert Into ReservationPayment(ID, ReservationID, PayTypeID, PayType, CreditCardTypeID, "
      "CreditCardType, CreditCardNo, ExpireMonth, ExpireYear, NameOnCard, RefNo, Total, PayTime, "
      "ListOrder, IsDelete) Values(%s, %s, %s, %s, %s, %s, %s, %d, %d, %s, %s, %s, %s, %d, 0) ",
      {QuotedStr("{RP1}"), QuotedStr("{RES1}"), QuotedStr("{071B000D-99E9-48CB-BD12-59CFE4B2D5E2}"),
       QuotedStr("Credit Card"), QuotedStr("{CC}"), QuotedStr("Visa"), QuotedStr("4111"), 12, 2011,
       QuotedStr("T OHARA"), QuotedStr("A-77"), FloatToSQL(250.75),
       QuotedStr("2009-05-31 09:00:00"), 0})));

  TRoomOccupation night;
  LoadFromDataSet(night, Row("RoomOccupation", "{RO1}"));
  EXPECT_EQ(night.RoomID(), "{ROOM}");
  EXPECT_EQ(night.RoomTypeID(), "{TYPE}");
  EXPECT_EQ(night.ReservationID(), "{RES1}");
  EXPECT_EQ(night.ReservationStatus(), 5);
  EXPECT_EQ(night.GuestName(), "Tom");
  EXPECT_EQ(night.OccupationDate(), "2009-05-31");
  EXPECT_DOUBLE_EQ(night.Rate(), 85.5);
  EXPECT_EQ(night.IsDelete(), 1);

  TReservationService atMidnight;
  LoadFromDataSet(atMidnight, Row("ReservationService", "{RS1}"));
  EXPECT_EQ(atMidnight.ServiceTime(), "2009-05-31 00:00:00");
  EXPECT_EQ(atMidnight.ServiceID(), "{SV}");
  EXPECT_EQ(atMidnight.ServiceName(), "Breakfast");
  EXPECT_EQ(atMidnight.ServiceCode(), "BF");
  EXPECT_EQ(atMidnight.ServiceType(), "Food");
  EXPECT_DOUBLE_EQ(atMidnight.Rate(), 12.5);
  EXPECT_EQ(atMidnight.Quantity(), 3);
  EXPECT_DOUBLE_EQ(atMidnight.Subtotal(), 37.5);
  TReservationService evening;
  LoadFromDataSet(evening, Row("ReservationService", "{RS2}"));
  EXPECT_EQ(evening.ServiceTime(), "2009-05-31 21:15:00");

  TReservationPayment payment;
  LoadFromDataSet(payment, Row("ReservationPayment", "{RP1}"));
  EXPECT_EQ(payment.PayTypeID(), "{071B000D-99E9-48CB-BD12-59CFE4B2D5E2}");
  EXPECT_EQ(payment.PayType(), "Credit Card");
  EXPECT_EQ(payment.CreditCardTypeID(), "{CC}");
  EXPECT_EQ(payment.CreditCardNo(), "4111");
  EXPECT_EQ(payment.ExpireMonth(), 12);
  EXPECT_EQ(payment.ExpireYear(), 2011);
  EXPECT_EQ(payment.NameOnCard(), "T OHARA");
  EXPECT_EQ(payment.RefNo(), "A-77");
  EXPECT_DOUBLE_EQ(payment.Total(), 250.75);
  EXPECT_EQ(payment.PayTime(), "2009-05-31 09:00:00");
}

// ---- grid models ----

class ReservationGrids : public ::testing::Test {
 protected:
  void SetUp() override { SetMoneyFormat(BuildMoneyFormat(QStringLiteral("$"))); }
  static QVariant Cell(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column));
  }
};

TEST_F(ReservationGrids, ReservationColumns) {
  TReservationList list;
  TReservationDataSource model(&list);
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  ASSERT_EQ(model.columnCount(), 20);
  EXPECT_EQ(model.rowCount(), 0);

  auto* r = new TReservation;
  r->SetCode("090501001");
  r->SetStatus(8);
  r->SetGuestName("Tom");
  r->SetRoom("204");
  r->SetCheckOutDate("2009-06-02");
  r->SetInfantNum(1);
  r->SetRoomTotal(1000);
  r->SetServiceTotal(234.5);
  r->SetBalance(-11);
  r->SetBuilder("Admin");
  list.Add(r);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(model.rowCount(), 1);

  EXPECT_EQ(Cell(model, 0, 0).toString(), "090501001");
  EXPECT_EQ(Cell(model, 0, 1).toString(), "");  // unknown status code
  EXPECT_EQ(Cell(model, 0, 2).toString(), "Tom");
  EXPECT_EQ(Cell(model, 0, 3).toString(), "204");  // the room beside the guest
  EXPECT_EQ(model.headerData(3, Qt::Horizontal, kColumnNameRole).toString(), "colRoom");
  EXPECT_EQ(Cell(model, 0, 7).toString(), "2009-06-02");
  EXPECT_EQ(Cell(model, 0, 10).toInt(), 1);
  EXPECT_EQ(Cell(model, 0, 11).toString(), "$1,234.50");  // room plus service total
  EXPECT_EQ(model.data(model.index(0, 11), kRawValueRole).toDouble(), 1234.5);
  EXPECT_EQ(Cell(model, 0, 16).toString(), "$-11.00");
  EXPECT_EQ(Cell(model, 0, 19).toString(), "Admin");
  EXPECT_EQ(model.headerData(11, Qt::Horizontal, kColumnNameRole).toString(), "colNetTotal");

  r->SetStatus(0);
  EXPECT_EQ(Cell(model, 0, 1).toString(), "New");
  r->SetStatus(6);
  EXPECT_EQ(Cell(model, 0, 1).toString(), "NoShow");

  list.Add(new TReservation);
  EXPECT_EQ(model.rowCount(), 2);
  list.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(resets, 3);
}

TEST_F(ReservationGrids, LineColumns) {
  TRoomOccupationList nights;
  TRoomOccupationDataSource nightModel(&nights);
  BuildRoomNights(QDate(2009, 5, 31), QDate(2009, 6, 1), "{R}", "{T}", {85.5}, &nights);
  ASSERT_EQ(nightModel.rowCount(), 1);
  EXPECT_EQ(Cell(nightModel, 0, 0).toString(), "2009-05-31");
  EXPECT_EQ(Cell(nightModel, 0, 1).toString(), "$85.50");

  TReservationServiceList services;
  TReservationServiceDataSource serviceModel(&services);
  auto* s = new TReservationService;
  s->SetServiceTime("2009-05-31 00:00:00");
  s->SetServiceName("Breakfast");
  s->SetRate(12.5);
  s->SetQuantity(3);
  s->CalculateSubtotal();
  services.Add(s);
  const char* serviceCells[] = {"2009-05-31 00:00:00", "Breakfast", "$12.50", "3", "$37.50"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(serviceModel, 0, c).toString(), serviceCells[c]) << c;
  services.Delete(0);
  EXPECT_EQ(serviceModel.rowCount(), 0);

  TReservationPaymentList payments;
  TReservationPaymentDataSource paymentModel(&payments);
  auto* p = new TReservationPayment;
  p->SetPayTime("2009-05-31 09:00:00");
  p->SetPayType("Cash");
  p->SetTotal(1250);
  payments.Add(p);
  const char* paymentCells[] = {"2009-05-31 09:00:00", "Cash", "$1,250.00", ""};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(paymentModel, 0, c).toString(), paymentCells[c]) << c;
}

TEST(ReservationPayment, Details) {
  const struct {
    const char* RefNo;
    const char* CardType;
    const char* CardNo;
    const char* NameOnCard;
    QString Details;
  } cases[] = {
      {"", "", "", "", ""},
      {"", "", "4111", "", "4111"},
      {"A-77", "Visa", "", "", "A-77" + kCR + "Visa"},
      {"A-77", "Visa", "4111", "T OHARA", "A-77" + kCR + "Visa" + kCR + "4111" + kCR + "T OHARA"},
      {"", "Visa", "", "T OHARA", "Visa" + kCR + "T OHARA"},
      {"A-77", "", "", "", "A-77"},
  };
  for (const auto& c : cases) {
    TReservationPayment p;
    p.SetRefNo(c.RefNo);
    p.SetCreditCardType(c.CardType);
    p.SetCreditCardNo(c.CardNo);
    p.SetNameOnCard(c.NameOnCard);
    EXPECT_EQ(p.Details(), c.Details) << c.RefNo << "|" << c.CardType << "|" << c.CardNo;
  }
}

}  // namespace
