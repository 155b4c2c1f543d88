// The reservation store: saving a reservation with its lines, searching, deleting,
// check-in and check-out, codes and running numbers, notes, the reservation of a room
// on a night.
#include <gtest/gtest.h>

#include <QColor>
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "data/ConfigUtils.h"
#include "data/RecordLoaders.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "model/TaxRatioDSClasses.h"
#include "tests/TestDatabase.h"

using namespace Qt::StringLiterals;

namespace {

// The ID that the Admin login in SetUp leaves in InsertorID and UpdatorID of stored rows; the save
// and delete tests compare the audit columns against it.
const QString kAdminID = QStringLiteral("{AE4510FE-10A1-11DF-BC0D-91E1B6EC7A9D}");

// The lines saved with a reservation.
struct TLines {
  // Nights hold one row per room and date; as the saving tests check, SaveReservation writes the
  // reservation's ID, status and guest into each of them before storing.
  TRoomOccupationList Nights;
  TReservationPaymentList Payments;
  TReservationServiceList Services;

  // The room type ID is built from the room ID, e.g. "{R1}" gives "{TYPE-{R1}}", so a room and a
  // room type written into each other's columns show up when the load is compared.
  void AddNight(const QString& roomID, const QString& date, double rate) {
    auto* night = new TRoomOccupation;
    night->SetRoomID(roomID);
    night->SetRoomTypeID(QStringLiteral("{TYPE-") + roomID + QLatin1Char('}'));
    night->SetOccupationDate(date);
    night->SetRate(rate);
    Nights.Add(night);
  }
  // Every field comes from the name, so two services differ in every column: "Breakfast" gives ID
  // "{Breakfast}", code "Br", type ID "{ST-Breakfast}" and type "Breakfast type".
  void AddService(const QString& name, double rate, int quantity) {
    auto* line = new TReservationService;
    line->SetServiceTime(QStringLiteral("2024-03-16 08:30:00"));
    line->SetServiceID(QLatin1Char('{') + name + QLatin1Char('}'));
    line->SetServiceName(name);
    line->SetServiceCode(name.left(2));
    line->SetServiceTypeID(QStringLiteral("{ST-") + name + QLatin1Char('}'));
    line->SetServiceType(name + QStringLiteral(" type"));
    line->SetRate(rate);
    line->SetQuantity(quantity);
    // The subtotal is worked out before the save, so the subtotal read back can be compared with
    // the one held here.
    line->CalculateSubtotal();
    Services.Add(line);
  }
  // Expiry and pay time follow the number of payments already added: the first gets month 3, year
  // 2030 and "2024-03-15 09:00:00", the second month 4, year 2031 and "2024-03-16 09:00:00".
  void AddPayment(const QString& refNo, double total) {
    auto* line = new TReservationPayment;
    // Every payment shares one pay type ID and name; only the card fields, the reference and the
    // total vary with refNo.
    line->SetPayTypeID(QStringLiteral("{071B000D-99E9-48CB-BD12-59CFE4B2D5E2}"));
    line->SetPayType(QStringLiteral("Credit Card"));
    line->SetCreditCardTypeID(QStringLiteral("{CC-") + refNo + QLatin1Char('}'));
    line->SetCreditCardType(QStringLiteral("Visa ") + refNo);
    line->SetCreditCardNo(QStringLiteral("4111-") + refNo);
    line->SetExpireMonth(Payments.Count() + 3);
    line->SetExpireYear(2030 + Payments.Count());
    line->SetNameOnCard(QStringLiteral("Holder ") + refNo);
    line->SetRefNo(refNo);
    line->SetTotal(total);
    line->SetPayTime(QStringLiteral("2024-03-1%1 09:00:00").arg(Payments.Count() + 5));
    Payments.Add(line);
  }
};

// Every stored field distinct, so that a value written into the wrong column shows.
void Fill(TReservation* r, const QString& tag, int status, int n) {
  // n shifts every date and number, so two fills differ in every column: n = 0 gives build time
  // "2024-03-15 10:11:10", check-in "2024-04-10" and check-out "2024-04-20"; n = 1 gives ":11",
  // "2024-04-11" and "2024-04-21".
  r->SetCode(QStringLiteral("Code-") + tag);
  r->SetStatus(status);
  r->SetBuildTime(QStringLiteral("2024-03-15 10:11:%1").arg(10 + n));
  r->SetBuilderID(QStringLiteral("{Builder-") + tag + QLatin1Char('}'));
  r->SetBuilder(QStringLiteral("Builder ") + tag);
  r->SetSourceID(QStringLiteral("{Source-") + tag + QLatin1Char('}'));
  r->SetSource(QStringLiteral("Source ") + tag);
  r->SetGuaranteeID(QStringLiteral("{Guarantee-") + tag + QLatin1Char('}'));
  r->SetGuarantee(QStringLiteral("Guarantee ") + tag);
  r->SetCheckInDate(QStringLiteral("2024-04-%1").arg(10 + n));
  r->SetCheckOutDate(QStringLiteral("2024-04-%1").arg(20 + n));
  r->SetAdultNum(n + 1);
  r->SetChildNum(n + 2);
  r->SetInfantNum(n + 3);
  r->SetRoomID(QStringLiteral("{Room-") + tag + QLatin1Char('}'));
  r->SetRoom(QStringLiteral("Room ") + tag);
  r->SetGuestID(QStringLiteral("{Guest-") + tag + QLatin1Char('}'));
  // The apostrophe puts a quote through every save, and the narrow list search later finds exactly
  // the three filled stays by "o'hara".
  r->SetGuestName(QStringLiteral("Tom O'Hara ") + tag);
  r->SetGuestEmail(tag + QStringLiteral("@example.com"));
  r->SetGuestPhone(QStringLiteral("555-") + tag);
  r->SetSpecialRequest(QStringLiteral("Request ") + tag);
  r->SetAddress(QStringLiteral("Address ") + tag);
  r->SetCity(QStringLiteral("City ") + tag);
  r->SetState(QStringLiteral("State ") + tag);
  r->SetCountry(QStringLiteral("Country ") + tag);
  r->SetPostCode(QStringLiteral("PC ") + tag);
  // The amounts carry cents but no more than two decimals, so the store's rounding to cents leaves
  // them as set and EXPECT_EQ can compare them exactly.
  r->SetRoomTotal(1234.5 + n);
  r->SetServiceTotal(20.25 + n);
  r->SetTaxRatio(8.25 + n);
  r->SetTax(103.46 + n);
  r->SetTaxTotal(7.5 + n);
  r->SetDiscount(100 + n);
  r->SetTotal(1257.96 + n);
  r->SetPaid(500.1 + n);
  r->SetBalance(757.86 + n);
}

// Compares the ID and each column Fill sets. The audit columns (insert and update times and
// people, IsDelete, RowVersion) are left out here and checked on their own by the tests that care
// about them.
void ExpectStoredFields(const TReservation& expected, const TReservation& actual) {
// The macro streams the field's name into the failure message, so a mismatch names its column; it
// is undefined right after so it stays local to this function.
#define VM_SAME(Field) EXPECT_EQ(actual.Field(), expected.Field()) << #Field
  VM_SAME(ID);
  VM_SAME(Code);
  VM_SAME(Status);
  VM_SAME(BuildTime);
  VM_SAME(BuilderID);
  VM_SAME(Builder);
  VM_SAME(SourceID);
  VM_SAME(Source);
  VM_SAME(GuaranteeID);
  VM_SAME(Guarantee);
  VM_SAME(CheckInDate);
  VM_SAME(CheckOutDate);
  VM_SAME(AdultNum);
  VM_SAME(ChildNum);
  VM_SAME(InfantNum);
  VM_SAME(RoomID);
  VM_SAME(Room);
  VM_SAME(GuestID);
  VM_SAME(GuestName);
  VM_SAME(GuestEmail);
  VM_SAME(GuestPhone);
  VM_SAME(SpecialRequest);
  VM_SAME(Address);
  VM_SAME(City);
  VM_SAME(State);
  VM_SAME(Country);
  VM_SAME(PostCode);
  VM_SAME(RoomTotal);
  VM_SAME(ServiceTotal);
  VM_SAME(TaxRatio);
  VM_SAME(Tax);
  VM_SAME(TaxTotal);
  VM_SAME(Discount);
  VM_SAME(Total);
  VM_SAME(Paid);
  VM_SAME(Balance);
#undef VM_SAME
}

// A fixture parameterised by the engine: each TEST_P runs once for every TTestEngine value that
// VELMORA_ON_BOTH_ENGINES instantiates, each run on its own TTestDatabase.
class ReservationStore : public ::testing::TestWithParam<TTestEngine> {
 protected:
  // The login must succeed first, because the insertor and updator checks expect the Admin user
  // with an empty password; an ASSERT in SetUp stops the test when it fails.
  void SetUp() override { ASSERT_EQ(Fm->Login(u"Admin"_s, u""_s), u"Admin"_s); }

  // Reads the row count from MainQuery, which later Fm calls reuse, so the count is taken right
  // after the statement opens and before any other query replaces it.
  int Count(const QString& statement) {
    EXPECT_TRUE(Fm->OpenQuery(statement)) << statement.toStdString();
    return Fm->MainQuery()->RecordCount();
  }
  // Counts the lines of one table for a reservation whether or not they are marked deleted. After
  // a replace, a count of 1 therefore shows that old rows were removed, not merely marked.
  int CountRows(const char* table, const QString& reservationID) {
    return Count(FormatSQL("Select ID From %s Where ReservationID = %s",
                           {QString::fromLatin1(table), QuotedStr(reservationID)}));
  }
  // Four stays built on 2024-03-15 for the list's cells and orders: cancelled, new and
  // checked in, with an accented name, and one with nothing but a code (NULL texts).
  void SaveListStays() {
    const struct {
      const char* Tag;
      int Status, N;
    } stays[] = {{"B", rsCancel, 2}, {"A", rsNew, 0}, {"\u00d1", rsCheckIn, 1}};
    for (const auto& stay : stays) {
      TReservation r;
      Fill(&r, QString::fromUtf8(stay.Tag), stay.Status, stay.N);
      TLines none;
      // The list tests need only the reservation rows, so each stay is saved with empty line
      // lists.
      ASSERT_TRUE(Fm->SaveReservation(&r, &none.Nights, &none.Payments, &none.Services));
    }
    // A raw insert leaves every other column NULL, which a save through the store would not, and
    // gives the list a row with NULL texts and amounts; its build time falls on the searched day.
    ASSERT_TRUE(Fm->ExecQuery(u"Insert Into Reservation(ID, Code, Status, BuildTime, IsDelete) "
                              "Values('{BARE}', 'Code-0', 1, '2024-03-15 11:00:00', 0) "_s));
  }

  // The stored reservation row, read the way the list reads it.
  TReservation Stored(const QString& id) {
    // Reads the row with the loader the list uses. A missing or duplicated ID fails the count
    // check and returns an empty record.
    TReservation r;
    EXPECT_TRUE(Fm->OpenQuery(FormatSQL("Select * From Reservation Where ID = %s", {QuotedStr(id)})));
    EXPECT_EQ(Fm->MainQuery()->RecordCount(), 1) << id.toStdString();
    // The loader runs only on exactly one row, so First and LoadFromDataSet never see an empty or
    // ambiguous result.
    if (Fm->MainQuery()->RecordCount() == 1) {
      Fm->MainQuery()->First();
      LoadFromDataSet(r, *Fm->MainQuery());
    }
    return r;
  }
  // Returns the first row's column as text, or "<no row>", so a missing row fails a comparison
  // with a readable value instead of an empty string.
  QString Text(const QString& statement, const char* column) {
    EXPECT_TRUE(Fm->OpenQuery(statement));
    if (Fm->MainQuery()->RecordCount() < 1) return QStringLiteral("<no row>");
    Fm->MainQuery()->First();
    return Fm->MainQuery()->FieldByName(column).AsString();
  }
  // A stored reservation of one night in roomID; returns its ID.
  QString SaveStay(const QString& code, int status, const QString& roomID, const QString& night) {
    TReservation r;
    r.SetCode(code);
    r.SetStatus(status);
    r.SetGuestName(QStringLiteral("Guest ") + code);
    r.SetRoomID(roomID);
    TLines lines;
    lines.AddNight(roomID, night, 80);
    EXPECT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));
    return r.ID();
  }
  // The codes are sorted, so comparisons do not depend on the order a search returns.
  static QStringList Codes(const TReservationList& list) {
    QStringList codes;
    for (const auto& r : list) codes << r->Code();
    codes.sort();
    return codes;
  }
  // List order is kept; callers that cannot rely on load order sort both sides themselves.
  static QStringList NightIDs(const TRoomOccupationList& list) {
    QStringList ids;
    for (const auto& night : list) ids << night->ID();
    return ids;
  }

  // Db is declared before Fm, so it is built first and Fm can take its manager from it.
  TTestDatabase Db{GetParam()};
  TFrameManager* Fm = Db.Manager();
};
VELMORA_ON_BOTH_ENGINES(ReservationStore);

// ---- saving ----

// The tables whose statements come from their descriptions insert, then update, what
// the record holds on this engine: texts with quotes, whole numbers, amounts in cents.
TEST_P(ReservationStore, DescribedTablesInsertThenUpdateOnThisEngine) {
  // Reads one expression per row as V. Joining columns with || checks several at once, e.g.
  // "O'Brien Jr/2031/Admin/Admin".
  const auto stored = [this](const char* table, const QString& id, const char* columns) {
    return Text(FormatSQL("Select %s As V From %s Where ID = %s",
                          {QString::fromLatin1(columns), QString::fromLatin1(table), QuotedStr(id)}),
                "V");
  };
  // The second save keeps the ID from the first, so it updates; both Insertor and Updator then
  // read Admin.
  TGuest guest;
  guest.SetName(u"O'Brien"_s);
  guest.SetExpireYear(2031);
  ASSERT_TRUE(Fm->SaveGuest(&guest));
  guest.SetName(u"O'Brien Jr"_s);
  ASSERT_TRUE(Fm->SaveGuest(&guest));
  EXPECT_EQ(stored("Guest", guest.ID(), "Name || '/' || ExpireYear || '/' || Insertor || '/' || Updator"),
            u"O'Brien Jr/2031/Admin/Admin"_s);

  TService service;
  service.SetName(u"Sauna"_s);
  // 12.345 is stored to cents and reads back as "12.35"; only the status changes on the second
  // save, and the read shows the update wrote it.
  service.SetRate(12.345);
  ASSERT_TRUE(Fm->SaveService(&service));
  service.SetStatus(1);
  ASSERT_TRUE(Fm->SaveService(&service));
  EXPECT_EQ(stored("Service", service.ID(), "Rate"), u"12.35"_s);
  EXPECT_EQ(stored("Service", service.ID(), "Status"), u"1"_s);

  TTaxRatio tax;
  tax.SetTaxName(u"VAT"_s);
  tax.SetTaxRatio(7.5);
  ASSERT_TRUE(Fm->SaveTaxRatio(&tax));
  // The ratio changes from 7.5 to 8 on the update, and the stored value reads back as text "8".
  tax.SetTaxRatio(8);
  ASSERT_TRUE(Fm->SaveTaxRatio(&tax));
  EXPECT_EQ(stored("TaxRatio", tax.ID(), "TaxRatio"), u"8"_s);

  // AdultNum rises to 3 on the type's update. The room's row then reads "101/Suite/3", with its
  // type name and adult count taken from the saved type.
  TRoomType type;
  type.SetName(u"Suite"_s);
  type.SetAdultNum(2);
  ASSERT_TRUE(Fm->SaveRoomType(&type));
  type.SetAdultNum(3);
  ASSERT_TRUE(Fm->SaveRoomType(&type));
  TRoom room;
  room.SetName(u"S1"_s);
  room.SetRoomTypeID(type.ID());
  ASSERT_TRUE(Fm->SaveRoom(&room));
  // RoomNo is set only before the second save, so "101" in the row shows the update wrote it.
  room.SetRoomNo(u"101"_s);
  ASSERT_TRUE(Fm->SaveRoom(&room));
  EXPECT_EQ(stored("Room", room.ID(), "RoomNo || '/' || RoomType || '/' || AdultNum"), u"101/Suite/3"_s);

  TRoomRate rate;
  rate.SetName(u"Weekend"_s);
  rate.SetRoomTypeID(type.ID());
  ASSERT_TRUE(Fm->SaveRoomRate(&rate));
  rate.SetStatus(2);
  ASSERT_TRUE(Fm->SaveRoomRate(&rate));
  EXPECT_EQ(stored("RoomRate", rate.ID(), "Name || '/' || Status"), u"Weekend/2"_s);

  TLookup entry;
  entry.SetLookupName(u"Fax"_s);
  entry.SetLookupTypeID(3);
  ASSERT_TRUE(Fm->SaveLookup(&entry));
  entry.SetLookupTypeID(4);  // never written again
  entry.SetLookupCode(u"F"_s);
  ASSERT_TRUE(Fm->SaveLookup(&entry));
  // "F/3" pairs the code set before the update with the type ID written at the insert.
  EXPECT_EQ(stored("Lookup", entry.ID(), "LookupCode || '/' || LookupTypeID"), u"F/3"_s);
}

TEST_P(ReservationStore, SavingANewReservationTwiceInsertsThenUpdatesEveryField) {
  TReservation r;
  Fill(&r, QStringLiteral("A"), rsNew, 0);
  TLines none;
  ASSERT_TRUE(Fm->SaveReservation(&r, &none.Nights, &none.Payments, &none.Services));
  // 38 is the length of a braced GUID: 32 hex digits, four hyphens and two braces.
  ASSERT_EQ(r.ID().size(), 38);

  TReservation inserted = Stored(r.ID());
  ExpectStoredFields(r, inserted);
  // An insert leaves the row live, stamps Admin and a 19-character "yyyy-MM-dd hh:mm:ss" insert
  // time, and leaves the update time empty.
  EXPECT_EQ(inserted.IsDelete(), 0);
  EXPECT_EQ(inserted.InsertorID(), kAdminID);
  EXPECT_EQ(inserted.Insertor(), u"Admin"_s);
  EXPECT_EQ(inserted.InsertTime().size(), 19);
  EXPECT_EQ(inserted.UpdateTime(), u""_s);

  // The same record again: the kept ID makes it an update of the one row.
  const QString id = r.ID();
  // The second fill changes every field, including the status and each number (n = 1), so a column
  // the update skips shows.
  Fill(&r, QStringLiteral("B"), rsConfirmed, 1);
  ASSERT_TRUE(Fm->SaveReservation(&r, &none.Nights, &none.Payments, &none.Services));
  EXPECT_EQ(r.ID(), id);
  // One row in the table: the kept ID made the second save an update, not another insert.
  EXPECT_EQ(Count(QStringLiteral("Select ID From Reservation")), 1);
  TReservation updated = Stored(id);
  ExpectStoredFields(r, updated);
  // The insert time and insertor survive the update; only the updator fields are new.
  EXPECT_EQ(updated.InsertTime(), inserted.InsertTime());
  EXPECT_EQ(updated.InsertorID(), kAdminID);
  EXPECT_EQ(updated.UpdatorID(), kAdminID);
  EXPECT_EQ(updated.Updator(), u"Admin"_s);
  EXPECT_EQ(updated.UpdateTime().size(), 19);
}

TEST_P(ReservationStore, LinesAreReplacedUnderNewIdentifiersEverySave) {
  TReservation r;
  Fill(&r, QStringLiteral("L"), rsConfirmed, 0);
  TLines lines;
  // Two nights in one room; the laundry rate of 0.125 tests rounding to cents and three payments
  // test the stored order.
  lines.AddNight(u"{R1}"_s, u"2024-04-10"_s, 85.5);
  lines.AddNight(u"{R1}"_s, u"2024-04-11"_s, 90);
  lines.AddService(u"Breakfast"_s, 12.5, 3);
  lines.AddService(u"Laundry"_s, 0.125, 1);
  lines.AddPayment(u"P-first"_s, 100);
  lines.AddPayment(u"P-second"_s, 50.25);
  lines.AddPayment(u"P-third"_s, 10);
  ASSERT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));

  // The store copied the reservation into the caller's lines.
  for (const auto& night : lines.Nights) {
    // Each night has a fresh braced GUID and the reservation's ID, status and guest written back
    // into the caller's records.
    EXPECT_EQ(night->ID().size(), 38);
    EXPECT_EQ(night->ReservationID(), r.ID());
    EXPECT_EQ(night->ReservationStatus(), rsConfirmed);
    EXPECT_EQ(night->GuestID(), r.GuestID());
    EXPECT_EQ(night->GuestName(), r.GuestName());
    EXPECT_EQ(night->IsDelete(), 0);
  }
  for (const auto& line : lines.Services) EXPECT_EQ(line->ReservationID(), r.ID());
  for (const auto& line : lines.Payments) EXPECT_EQ(line->ReservationID(), r.ID());

  TRoomOccupationList nights;
  EXPECT_TRUE(Fm->LoadRoomOccupations(&nights, r.ID()));
  ASSERT_EQ(nights.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TRoomOccupation& saved = *lines.Nights[i];
    // Loaded nights are matched by ID, not by position, so their load order is not checked.
    const auto* loaded = nights.FindFirst([&](const TRoomOccupation& n) { return n.ID() == saved.ID(); });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->RoomID(), saved.RoomID());
    EXPECT_EQ(loaded->RoomTypeID(), saved.RoomTypeID());
    EXPECT_EQ(loaded->ReservationID(), r.ID());
    EXPECT_EQ(loaded->ReservationStatus(), rsConfirmed);
    EXPECT_EQ(loaded->GuestID(), r.GuestID());
    EXPECT_EQ(loaded->GuestName(), r.GuestName());
    EXPECT_EQ(loaded->OccupationDate(), saved.OccupationDate());
    EXPECT_EQ(loaded->Rate(), saved.Rate());
  }

  TReservationServiceList services;
  EXPECT_TRUE(Fm->LoadReservationServices(&services, r.ID()));
  ASSERT_EQ(services.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TReservationService& saved = *lines.Services[i];
    const auto* loaded =
        services.FindFirst([&](const TReservationService& s) { return s.ID() == saved.ID(); });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ReservationID(), r.ID());
    EXPECT_EQ(loaded->ServiceTime(), saved.ServiceTime());
    EXPECT_EQ(loaded->ServiceID(), saved.ServiceID());
    EXPECT_EQ(loaded->ServiceName(), saved.ServiceName());
    EXPECT_EQ(loaded->ServiceCode(), saved.ServiceCode());
    EXPECT_EQ(loaded->ServiceTypeID(), saved.ServiceTypeID());
    EXPECT_EQ(loaded->ServiceType(), saved.ServiceType());
    // Amounts are stored with two decimals: the rate of 0.125 comes back as 0.13.
    EXPECT_EQ(loaded->Rate(), RoundMoney(saved.Rate()));
    EXPECT_EQ(loaded->Quantity(), saved.Quantity());
    EXPECT_EQ(loaded->Subtotal(), saved.Subtotal());
  }

  TReservationPaymentList payments;
  EXPECT_TRUE(Fm->LoadReservationPayments(&payments, r.ID()));
  ASSERT_EQ(payments.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const TReservationPayment& saved = *lines.Payments[i];
    // Payments are compared by position: they load in ListOrder, which holds each one's index in
    // the saved list (0, 1, 2), as the query below checks.
    const TReservationPayment& loaded = *payments[i];
    EXPECT_EQ(loaded.ID(), saved.ID()) << i;
    EXPECT_EQ(loaded.ReservationID(), r.ID());
    EXPECT_EQ(loaded.PayTypeID(), saved.PayTypeID());
    EXPECT_EQ(loaded.PayType(), saved.PayType());
    EXPECT_EQ(loaded.CreditCardTypeID(), saved.CreditCardTypeID());
    EXPECT_EQ(loaded.CreditCardType(), saved.CreditCardType());
    EXPECT_EQ(loaded.CreditCardNo(), saved.CreditCardNo());
    EXPECT_EQ(loaded.ExpireMonth(), saved.ExpireMonth());
    EXPECT_EQ(loaded.ExpireYear(), saved.ExpireYear());
    EXPECT_EQ(loaded.NameOnCard(), saved.NameOnCard());
    EXPECT_EQ(loaded.RefNo(), saved.RefNo());
    EXPECT_EQ(loaded.Total(), saved.Total());
    EXPECT_EQ(loaded.PayTime(), saved.PayTime());
    EXPECT_EQ(Text(FormatSQL("Select ListOrder From ReservationPayment Where ID = %s",
                             {QuotedStr(saved.ID())}),
                   "ListOrder"),
              QString::number(i));
  }

  // Saving again with a night removed: the old rows are gone, the rest are new rows.
  const QStringList firstIDs = NightIDs(lines.Nights);
  // Dropping the first night before saving again shows that the save replaces all lines rather
  // than adding to them.
  lines.Nights.Delete(0);
  ASSERT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));
  EXPECT_EQ(CountRows("RoomOccupation", r.ID()), 1);
  EXPECT_EQ(CountRows("ReservationService", r.ID()), 2);
  EXPECT_EQ(CountRows("ReservationPayment", r.ID()), 3);
  // The remaining night holds an ID it did not have before: every save writes its lines under new
  // IDs.
  EXPECT_FALSE(firstIDs.contains(lines.Nights[0]->ID()));
  EXPECT_TRUE(Fm->LoadRoomOccupations(&nights, r.ID()));
  // The loaded IDs equal the caller's, so the save wrote the new IDs back into the caller's
  // records.
  EXPECT_EQ(NightIDs(nights), NightIDs(lines.Nights));

  // Payments come back by their stored position, not by the order of the rows.
  ASSERT_TRUE(Fm->ExecQuery(QStringLiteral("Update ReservationPayment Set ListOrder = 2 - ListOrder")));
  EXPECT_TRUE(Fm->LoadReservationPayments(&payments, r.ID()));
  ASSERT_EQ(payments.Count(), 3);
  EXPECT_EQ(payments[0]->RefNo(), u"P-third"_s);
  EXPECT_EQ(payments[2]->RefNo(), u"P-first"_s);
}

// Each status saves two nights. Only cancelled and no-show stays store theirs with IsDelete 1; all
// other statuses keep them live.
TEST_P(ReservationStore, CancelledAndNoShowNightsAreStoredDeleted) {
  const struct {
    int Status;
    int IsDelete;
  } cases[] = {{rsNew, 0},     {rsModify, 0}, {rsCheckIn, 0},   {rsCheckOut, 0},
               {rsCancel, 1}, {rsNoShow, 1}, {rsConfirmed, 0}};
  for (const auto& c : cases) {
    TReservation r;
    r.SetStatus(c.Status);
    TLines lines;
    // A room of its own per case: the live stays would otherwise claim one room.
    const QString room = QStringLiteral("{R%1}").arg(c.Status);
    // The room is "{R" followed by the status number, e.g. "{R5}", so no two cases share one.
    lines.AddNight(room, u"2024-04-10"_s, 80);
    lines.AddNight(room, u"2024-04-11"_s, 80);
    ASSERT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));
    // Loaded whether deleted or not, so a reopened cancelled stay keeps its nights.
    TRoomOccupationList nights;
    EXPECT_TRUE(Fm->LoadRoomOccupations(&nights, r.ID()));
    ASSERT_EQ(nights.Count(), 2) << c.Status;
    for (const auto& night : nights) {
      EXPECT_EQ(night->ReservationStatus(), c.Status);
      EXPECT_EQ(night->IsDelete(), c.IsDelete) << c.Status;
    }
  }
}

TEST_P(ReservationStore, AFailedSaveLeavesTheStoredReservationAsItWas) {
  TReservation r;
  Fill(&r, QStringLiteral("T"), rsConfirmed, 0);
  TLines lines;
  lines.AddNight(u"{R1}"_s, u"2024-04-10"_s, 85);
  lines.AddNight(u"{R1}"_s, u"2024-04-11"_s, 85);
  lines.AddService(u"Breakfast"_s, 12.5, 2);
  ASSERT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));
  const QString id = r.ID();
  const QStringList storedNights = NightIDs(lines.Nights);
  // A snapshot of the row before the failing save, to show afterwards that nothing changed.
  const TReservation before = Stored(id);

  // Every save deletes the payment rows of the reservation: now that statement fails.
  ASSERT_TRUE(Fm->ExecQuery(QStringLiteral("Drop Table ReservationPayment")));
  TReservation changed;
  // Assign copies r with its ID, so the failing save is an update of the stored row and not an
  // insert.
  changed.Assign(r);
  changed.SetGuestName(QStringLiteral("Somebody Else"));
  changed.SetStatus(rsCancel);
  TLines other;
  other.AddNight(u"{R2}"_s, u"2024-05-01"_s, 99);
  EXPECT_FALSE(Fm->SaveReservation(&changed, &other.Nights, &other.Payments, &other.Services));
  // A failed update keeps the record's ID.
  EXPECT_EQ(changed.ID(), id);

  // The whole save was undone: the fields, the empty update time, the same night IDs, live nights
  // in spite of rsCancel, and one service line.
  ExpectStoredFields(before, Stored(id));
  EXPECT_EQ(Stored(id).UpdateTime(), u""_s);
  TRoomOccupationList nights;
  EXPECT_TRUE(Fm->LoadRoomOccupations(&nights, id));
  QStringList loadedIDs = NightIDs(nights);
  loadedIDs.sort();
  QStringList expectedIDs = storedNights;
  expectedIDs.sort();
  EXPECT_EQ(loadedIDs, expectedIDs);
  for (const auto& night : nights) EXPECT_EQ(night->IsDelete(), 0);
  EXPECT_EQ(CountRows("ReservationService", id), 1);

  // A new reservation that fails is not stored and keeps no ID, so a retry inserts.
  TReservation fresh;
  fresh.SetCode(QStringLiteral("FRESH"));
  TLines empty;
  // The payment table is still gone, so this save fails too; the record is left without an ID.
  EXPECT_FALSE(Fm->SaveReservation(&fresh, &empty.Nights, &empty.Payments, &empty.Services));
  EXPECT_EQ(fresh.ID(), u""_s);
  EXPECT_EQ(Count(QStringLiteral("Select ID From Reservation Where Code = 'FRESH'")), 0);

  // The failed change was closed: the next one runs.
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Reservation")), 1);
}

// ---- searching ----

TEST_P(ReservationStore, SearchFiltersByPeriodGuestAndRoom) {
  const struct {
    const char *Code, *Guest, *Email, *Phone, *Room, *BuildTime, *CheckIn, *CheckOut;
  } rows[] = {
      {"S1", "Anna Smith", "anna@example.org", "555-1000", "101", "2024-03-15", "2024-03-20",
       "2024-03-22"},
      {"S2", "Bob Jones", "bob.smith@example.com", "555-2000", "102", "2024-03-16 23:30:00",
       "2024-03-22", "2024-03-23"},
      {"S3", "Carl Weber", "carl@example.net", "0800 SMITH", "201", "2024-03-16 08:00:00",
       "2024-03-21", "2024-03-22"},
      {"S4", "Dora O'Neil", "dora@example.org", "555-4000", "202", "2024-03-15 12:00:00",
       "2024-03-18", "2024-03-19"},
      {"S5", "Eve Smith", "eve@example.org", "555-5000", "101", "2024-03-17 00:00:00",
       "2024-03-21", "2024-03-22"},
      {"S6", "Fred Smith", "fred@example.org", "555-6000", "101", "2024-03-15 09:00:00",
       "2024-03-20", "2024-03-22"},
      {"S7", "Íñigo Peña", "inigo@example.es", "555-7000", "103", "2024-03-10 10:00:00", "2024-03-10",
       "2024-03-11"},
  };
  for (const auto& row : rows) {
    TReservation r;
    r.SetCode(QString::fromUtf8(row.Code));
    r.SetStatus(rsNew);
    r.SetGuestName(QString::fromUtf8(row.Guest));
    r.SetGuestEmail(QString::fromUtf8(row.Email));
    r.SetGuestPhone(QString::fromUtf8(row.Phone));
    r.SetRoom(QString::fromUtf8(row.Room));
    r.SetBuildTime(QString::fromUtf8(row.BuildTime));
    r.SetCheckInDate(QString::fromUtf8(row.CheckIn));
    r.SetCheckOutDate(QString::fromUtf8(row.CheckOut));
    TLines none;
    ASSERT_TRUE(Fm->SaveReservation(&r, &none.Nights, &none.Payments, &none.Services));
    if (r.Code() == u"S6"_s) {
      // S6 falls inside every period searched below; deleting it checks that the search leaves
      // deleted reservations out.
      ASSERT_TRUE(Fm->DeleteReservation(r.ID()));
    }
  }

  // S2 was built at 23:30 on the 16th and S5 at 00:00 on the 17th, so a period ending on the 16th
  // takes S2 and leaves out S5.
  const QDate mar10(2024, 3, 10), mar15(2024, 3, 15), mar16(2024, 3, 16), mar20(2024, 3, 20), mar21(2024, 3, 21),
      mar22(2024, 3, 22);
  // PeriodType chooses the date the period tests: 0 the build time, 1 the check-in date, 2 the
  // check-out date, as the expected codes show, e.g. type 1 from the 20th to the 21st gives S1, S3
  // and S5 by check-in.
  const struct {
    int PeriodType;
    const char *Guest, *Room;
    QDate From, To;
    QStringList Codes;
  } cases[] = {
      // Both ends of the period count whole days; deleted and later ones do not show.
      {0, "", "", mar15, mar16, {u"S1"_s, u"S2"_s, u"S3"_s, u"S4"_s}},
      {0, " \t\x02 smith \r\n\x1f", "", mar15, mar16, {u"S1"_s, u"S2"_s, u"S3"_s}},
      {0, "", " 10 ", mar15, mar16, {u"S1"_s, u"S2"_s}},
      {0, "smith", "201", mar15, mar16, {u"S3"_s}},
      {0, "O'Neil", "", mar15, mar16, {u"S4"_s}},
      {0, "_ob", "", mar15, mar16, {u"S2"_s}},  // wildcards keep their meaning
      {0, "nobody", "", mar15, mar16, {}},
      // A name is found without its accents and case, as the guest book finds it.
      {0, "pena", "", mar10, mar10, {u"S7"_s}},
      {0, "PEÑA", "", mar10, mar10, {u"S7"_s}},
      {0, "inigo p", "", mar10, mar10, {u"S7"_s}},
      {1, "", "", mar20, mar21, {u"S1"_s, u"S3"_s, u"S5"_s}},
      {2, "", "", mar22, mar22, {u"S1"_s, u"S3"_s, u"S5"_s}},
      {2, "anna", "", mar22, mar22, {u"S1"_s}},
      {9, "", "", mar15, mar15, {u"S1"_s, u"S4"_s}},  // an unknown type counts the booking time
  };
  for (const auto& c : cases) {
    // The period type is a stored setting, not a search argument, so it is written before each
    // search and reset to 0 for the quote check below.
    WritePeriodType(c.PeriodType);
    TReservationList list;
    // The guest filter is trimmed of spaces and control characters and then matched against name,
    // email and phone: " smith " finds Anna Smith by name, S2 by "bob.smith" and S3 by "0800
    // SMITH".
    EXPECT_TRUE(Fm->SearchReservations(&list, QString::fromUtf8(c.Guest), QString::fromUtf8(c.Room), c.From, c.To));
    EXPECT_EQ(Codes(list), c.Codes) << c.PeriodType << " '" << c.Guest << "' '" << c.Room << "'";
  }

  // The quote survives storing and finding.
  WritePeriodType(0);
  TReservationList list;
  EXPECT_TRUE(Fm->SearchReservations(&list, QStringLiteral("O'Neil"), QString(), mar15, mar16));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->GuestName(), u"Dora O'Neil"_s);
}

// The list keeps a search's rows packed and builds a record only when one is asked
// for: every cell reads the same before and after its record is built, and a column
// sorts the rows alike either way; a built record that changed sorts by its new value.
TEST_P(ReservationStore, ListCellsAndSortingAreTheSameBeforeAndAfterTheRecordsAreBuilt) {
  ASSERT_NO_FATAL_FAILURE(SaveListStays());
  WritePeriodType(0);
  const QDate day(2024, 3, 15);
  // Cancelled rows are grey. The foreground role comes from this colour, so colour is part of the
  // cells compared.
  const auto grey = [](int status) { return status == rsCancel ? QColor(Qt::gray) : QColor(); };

  TReservationList list;
  TReservationDataSource model(&list);
  model.SetStatusTextColor(grey);
  // Four rows: the three saved stays and the bare row, all built on the searched day.
  EXPECT_TRUE(Fm->SearchReservations(&list, QString(), QString(), day, day));
  ASSERT_EQ(list.Count(), 4);
  // Collects the display text, raw value, foreground and alignment of every cell, in row and
  // column order.
  const auto cells = [&model] {
    QVariantList all;
    for (int row = 0; row < model.rowCount(); ++row)
      for (int column = 0; column < model.columnCount(); ++column)
        for (int role : {int(Qt::DisplayRole), kRawValueRole, int(Qt::ForegroundRole), int(Qt::TextAlignmentRole)})
          all << model.index(row, column).data(role);
    return all;
  };
  // Taken while the rows are still packed: no record has been built yet.
  const QVariantList packed = cells();
  // Finds a row by the code in column 0; -1 if no row has it.
  const auto rowOf = [&model](const QString& code) {
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.index(row, 0).data().toString() == code) return row;
    return -1;
  };
  // IDAt and StatusAt read from the packed row, without building its record.
  EXPECT_EQ(list.IDAt(rowOf(u"Code-0"_s)), u"{BARE}"_s);
  EXPECT_EQ(list.StatusAt(rowOf(u"Code-B"_s)), rsCancel);
  EXPECT_EQ(list.StatusAt(rowOf(u"Code-A"_s)), rsNew);
  // Iterating the list builds each record; comparing it with the stored row then proves the packed
  // values rebuild exactly.
  for (const auto& r : list) ExpectStoredFields(Stored(r->ID()), *r);  // builds every record
  EXPECT_EQ(cells(), packed);

  const auto codes = [](const QAbstractItemModel& grid) {
    QStringList shown;
    for (int row = 0; row < grid.rowCount(); ++row) shown << grid.index(row, 0).data().toString();
    return shown;
  };
  // For each column and both orders, one list is fully built before sorting and one stays packed;
  // both must show the codes in the same order.
  for (int column = 0; column < model.columnCount(); ++column)
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      TReservationList built;
      TReservationDataSource builtModel(&built);
      EXPECT_TRUE(Fm->SearchReservations(&built, QString(), QString(), day, day));
      // Items builds the record of a row; the returned pointer is not needed.
      for (int row = 0; row < built.Count(); ++row) built.Items(row);
      TReservationList lazy;
      TReservationDataSource lazyModel(&lazy);
      EXPECT_TRUE(Fm->SearchReservations(&lazy, QString(), QString(), day, day));
      builtModel.sort(column, order);
      lazyModel.sort(column, order);
      EXPECT_EQ(codes(lazyModel), codes(builtModel)) << column << " " << order;
    }

  TReservationList lazy;
  TReservationDataSource lazyModel(&lazy);
  EXPECT_TRUE(Fm->SearchReservations(&lazy, QString(), QString(), day, day));
  const int total = lazyModel.ColumnIndex(u"colTotal"_s);
  lazyModel.sort(total, Qt::AscendingOrder);
  EXPECT_EQ(codes(lazyModel), QStringList({u"Code-0"_s, u"Code-A"_s, u"Code-\u00d1"_s, u"Code-B"_s}));
  // In the sorted list, row 1 is Code-A. Built and given a total of 1e9, it moves to the end on
  // the next sort, so a built record sorts by its current value.
  lazy.Items(1)->SetTotal(1e9);
  lazyModel.sort(total, Qt::AscendingOrder);
  EXPECT_EQ(codes(lazyModel), QStringList({u"Code-0"_s, u"Code-\u00d1"_s, u"Code-B"_s, u"Code-A"_s}));
}

// The list's search reads only the columns its grid shows: every cell (text, raw value,
// colour) and every order are those of the whole search, a column it does not read is
// empty until the row is made whole, and made whole the record is the stored one.
TEST_P(ReservationStore, TheListsNarrowSearchShowsTheSameRowsAndARowMadeWholeIsTheStoredOne) {
  ASSERT_NO_FATAL_FAILURE(SaveListStays());
  WritePeriodType(0);
  const QDate day(2024, 3, 15);
  const auto grey = [](int status) { return status == rsCancel ? QColor(Qt::gray) : QColor(); };
  const auto cells = [](const QAbstractItemModel& model) {
    QVariantList all;
    for (int row = 0; row < model.rowCount(); ++row)
      for (int column = 0; column < model.columnCount(); ++column)
        for (int role : {int(Qt::DisplayRole), kRawValueRole, int(Qt::ForegroundRole), int(Qt::TextAlignmentRole)})
          all << model.index(row, column).data(role);
    return all;
  };
  TReservationList probe;
  // A throwaway list, used only to learn the column count.
  const int columns = TReservationDataSource(&probe).columnCount();
  // Starts at -1, which names no column, so that sort call is compared as well as each real
  // column's.
  for (int column = -1; column < columns; ++column) {
    TReservationList whole, narrow;
    TReservationDataSource wholeModel(&whole), narrowModel(&narrow);
    wholeModel.SetStatusTextColor(grey);
    narrowModel.SetStatusTextColor(grey);
    // SearchReservations reads whole rows and SearchReservationList the narrow ones; both must
    // give four rows with identical cells after the same sort.
    ASSERT_TRUE(Fm->SearchReservations(&whole, QString(), QString(), day, day));
    ASSERT_TRUE(Fm->SearchReservationList(&narrow, QString(), QString(), day, day));
    ASSERT_EQ(narrow.Count(), 4);
    wholeModel.sort(column, Qt::DescendingOrder);
    narrowModel.sort(column, Qt::DescendingOrder);
    EXPECT_EQ(cells(narrowModel), cells(wholeModel)) << column;
  }

  TReservationList narrow;
  // The lower-case "o'hara" matches the three filled stays' "Tom O'Hara" names; the bare row has
  // no name.
  ASSERT_TRUE(Fm->SearchReservationList(&narrow, QStringLiteral("o'hara"), QString(), day, day));
  ASSERT_EQ(narrow.Count(), 3);
  for (int row = 0; row < narrow.Count(); ++row) {
    TReservation* shown = narrow.Items(row);
    SCOPED_TRACE(shown->Code().toStdString());
    // Address, SourceID and RoomID are not among the columns the narrow search reads, so they stay
    // empty; the guest name is read.
    EXPECT_TRUE(shown->Address().isEmpty() && shown->SourceID().isEmpty() && shown->RoomID().isEmpty());
    EXPECT_FALSE(shown->GuestName().isEmpty());
    TReservation stored;
    ASSERT_TRUE(Fm->LoadReservation(&stored, shown->ID()));
    // TakeUnlisted copies the skipped columns from the loaded record, after which the row equals
    // the stored one down to its RowVersion.
    shown->TakeUnlisted(stored);
    ExpectStoredFields(Stored(shown->ID()), *shown);
    EXPECT_EQ(shown->RowVersion(), Stored(shown->ID()).RowVersion());
  }

  // Made whole after another desk changed it: what the row showed (status, version,
  // totals) stays as read, so that a change from it is still refused as stale.
  const QString id = narrow.IDAt(0);
  const TReservation before = Stored(id);
  // Another writer changes a listed column (status, total), an unlisted one (city) and the row
  // version.
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL("Update Reservation Set Status = 5, Total = 1, City = 'Elsewhere', "
                                      "RowVersion = RowVersion + 1 Where ID = %s ",
                                      {QuotedStr(id)})));
  TReservation stored;
  ASSERT_TRUE(Fm->LoadReservation(&stored, id));
  // The listed status, total and version keep the values first read, while the unlisted city takes
  // the new one.
  narrow.Items(0)->TakeUnlisted(stored);
  EXPECT_EQ(narrow.Items(0)->Status(), before.Status());
  EXPECT_EQ(narrow.Items(0)->Total(), before.Total());
  EXPECT_EQ(narrow.Items(0)->RowVersion(), before.RowVersion());
  EXPECT_EQ(narrow.Items(0)->City(), u"Elsewhere"_s);

  // No such reservation: the record is left as it was.
  TReservation untouched;
  untouched.SetCode(QStringLiteral("kept"));
  // An unknown ID still returns success and leaves the record as it was.
  EXPECT_TRUE(Fm->LoadReservation(&untouched, QStringLiteral("{NONE}")));
  EXPECT_EQ(untouched.Code(), u"kept"_s);
}

// ---- delete, check-in, check-out ----

TEST_P(ReservationStore, DeleteHidesTheReservationAndMarksItsLines) {
  TReservation r;
  r.SetCode(QStringLiteral("D1"));
  r.SetStatus(rsConfirmed);
  r.SetBuildTime(QStringLiteral("2024-03-15 10:00:00"));
  TLines lines;
  lines.AddNight(u"{R1}"_s, u"2024-04-10"_s, 80);
  lines.AddService(u"Breakfast"_s, 10, 1);
  lines.AddPayment(u"P1"_s, 20);
  ASSERT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));
  // The note saved before the delete survives it, as the last check shows.
  ASSERT_TRUE(Fm->SaveReservationDescription(r.ID(), QStringLiteral("kept")));

  ASSERT_TRUE(Fm->DeleteReservation(r.ID()));

  TReservationList found;
  // A search on the build day no longer finds the reservation.
  EXPECT_TRUE(Fm->SearchReservations(&found, QString(), QString(), QDate(2024, 3, 15), QDate(2024, 3, 15)));
  EXPECT_EQ(found.Count(), 0);
  const TReservation stored = Stored(r.ID());
  // The row stays with IsDelete 1 and a fresh updator and update time: delete is an update, not a
  // removal.
  EXPECT_EQ(stored.IsDelete(), 1);
  EXPECT_EQ(stored.UpdatorID(), kAdminID);
  EXPECT_EQ(stored.UpdateTime().size(), 19);
  // Each line table keeps its one line, now marked deleted.
  for (const char* table : {"RoomOccupation", "ReservationService", "ReservationPayment"})
    EXPECT_EQ(Count(FormatSQL("Select ID From %s Where IsDelete = 1 And ReservationID = %s",
                              {QString::fromLatin1(table), QuotedStr(r.ID())})),
              1)
        << table;
  EXPECT_EQ(Fm->GetReservationDescription(r.ID()), u"kept"_s);
}

TEST_P(ReservationStore, CheckInAndOutSetTheStatusOnly) {
  TReservation r;
  r.SetStatus(rsConfirmed);
  TLines lines;
  lines.AddNight(u"{R1}"_s, u"2024-04-10"_s, 80);
  lines.AddNight(u"{R1}"_s, u"2024-04-11"_s, 80);
  ASSERT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));
  const QString quotedID = QuotedStr(r.ID());
  // The update time and updator are preset to fixed values, so any write to them during check-in
  // or check-out would show.
  ASSERT_TRUE(Fm->ExecQuery(FormatSQL(
      "Update Reservation Set UpdateTime = '2001-02-03 04:05:06', Updator = 'Earlier' Where ID = %s",
      {quotedID})));

  // Check-in and then check-out run in turn on the same reservation.
  for (const int status : {rsCheckIn, rsCheckOut}) {
    ASSERT_TRUE(status == rsCheckIn ? Fm->CheckInReservation(r.ID()) : Fm->CheckOutReservation(r.ID()));
    const TReservation stored = Stored(r.ID());
    EXPECT_EQ(stored.Status(), status);
    // Only the status changes: the preset update time and updator are untouched.
    EXPECT_EQ(stored.UpdateTime(), u"2001-02-03 04:05:06"_s);
    EXPECT_EQ(stored.Updator(), u"Earlier"_s);
    // Both nights carry the new status and stay live.
    EXPECT_EQ(Count(FormatSQL("Select ID From RoomOccupation Where ReservationStatus = %d And "
                              "IsDelete = 0 And ReservationID = %s",
                              {status, quotedID})),
              2);
  }
}

TEST_P(ReservationStore, AFailedStatusChangeLeavesReservationAndNightsAsTheyWere) {
  const QString id = SaveStay(QStringLiteral("S1"), rsConfirmed, u"{R1}"_s, u"2024-04-10"_s);
  const QString quotedID = QuotedStr(id);
  // The second of the two writes fails, as on a full disk part-way through.
  ASSERT_TRUE(Db.FailWrites(u"FailNights"_s, u"Update"_s, u"RoomOccupation"_s));
  // Lambdas, not member-function pointers: a call through a member-function pointer
  // trips the undefined-behaviour sanitizer's vptr check on this compiler.
  const struct {
    const char* Name;
    TResult (*Change)(TFrameManager*, const QString&);
  } cases[] = {
      {"check-in", [](TFrameManager* fm, const QString& id) { return fm->CheckInReservation(id); }},
      {"check-out", [](TFrameManager* fm, const QString& id) { return fm->CheckOutReservation(id); }},
  };
  for (const auto& c : cases) {
    // Each change must fail and leave both the reservation and its one night at rsConfirmed: the
    // reservation's own write is undone too.
    EXPECT_FALSE(c.Change(Fm, id)) << c.Name;
    EXPECT_EQ(Stored(id).Status(), rsConfirmed) << c.Name;
    EXPECT_EQ(Count(FormatSQL("Select ID From RoomOccupation Where ReservationStatus = %d And ReservationID = %s",
                              {rsConfirmed, quotedID})),
              1)
        << c.Name;
  }
  // The failed change was closed: the next one runs.
  ASSERT_TRUE(Db.StopFailingWrites(u"FailNights"_s, u"RoomOccupation"_s));
  // With the failing writes stopped, the same check-in goes through.
  EXPECT_TRUE(Fm->CheckInReservation(id));
  EXPECT_EQ(Stored(id).Status(), rsCheckIn);
}

// ---- codes and numbers ----

TEST_P(ReservationStore, ReservationCodeExistsAmongOtherLiveReservations) {
  // A stay saved with code "240315007"; the cases below check that code and a neighbour.
  const QString id = SaveStay(QStringLiteral("240315007"), rsNew, u"{R1}"_s, u"2024-04-10"_s);
  const struct {
    QString ID;
    const char* Code;
    bool Exists;
  } cases[] = {
      {id, "240315007", false},  // its own code
      {QString(), "240315007", true},
      {QStringLiteral("{OTHER}"), "240315007", true},
      {QString(), "240315008", false},
  };
  // The reservation whose ID is passed is left out, so its own code counts as free; an empty or
  // different ID finds it taken.
  for (const auto& c : cases)
    EXPECT_EQ(Fm->ReservationCodeExists(c.ID, QString::fromUtf8(c.Code)), c.Exists ? TNameCheck::Taken : TNameCheck::Free) << c.ID.toStdString() << c.Code;

  // Once deleted, the code is free again: only live reservations are counted.
  ASSERT_TRUE(Fm->DeleteReservation(id));
  EXPECT_EQ(Fm->ReservationCodeExists(QString(), QStringLiteral("240315007")), TNameCheck::Free);
}

TEST_P(ReservationStore, BillNumbersRunPerCounter) {
  // Each counter name runs from 1 in steps of one, separately from the others, and stays a single
  // row.
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Reservation")), 1);
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Reservation")), 2);
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Invoice")), 1);
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Reservation")), 3);
  EXPECT_EQ(Count(QStringLiteral("Select ID From BillNo Where BillName = 'Reservation'")), 1);

  // A counter row reading 0 starts at 1 and stays one row.
  ASSERT_TRUE(Fm->ExecQuery(
      QStringLiteral("Insert Into BillNo(ID, BillSN, BillName) Values('{ZERO}', 0, 'Zero')")));
  // A counter row holding 0 gives 1 next, updating that row instead of inserting another.
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Zero")), 1);
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Zero")), 2);
  EXPECT_EQ(Count(QStringLiteral("Select ID From BillNo Where BillName = 'Zero'")), 1);
}

// Mask 0 is yyMMdd plus a number padded to three digits (7 on 2024-01-05 gives "240105007"); mask
// 1 is yyyyMMdd plus three digits; mask 2 is "yyyy-" plus four digits. Longer numbers are kept
// whole, and masks 3 and -1 give an empty code.
TEST(ReservationCode, MasksPadAndNeverCut) {
  const struct {
    int Mask, Number;
    QDate Today;
    const char* Code;
  } cases[] = {
      {2, 7, QDate(2024, 6, 30), "2024-0007"},
      {2, 12345, QDate(2024, 6, 30), "2024-12345"},
      {0, 7, QDate(2024, 1, 5), "240105007"},
      {0, 1234, QDate(2024, 3, 15), "2403151234"},
      {0, 0, QDate(2024, 3, 15), "240315000"},  // what a failed GetBillNo shows
      {1, 7, QDate(2024, 3, 15), "20240315007"},
      {3, 7, QDate(2024, 3, 15), ""},
      {-1, 7, QDate(2024, 3, 15), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFrameManager::FormatReservationCode(c.Mask, c.Number, c.Today), QString::fromUtf8(c.Code))
        << c.Mask << "/" << c.Number;
  // Without a date, the current date is used.
  EXPECT_EQ(TFrameManager::FormatReservationCode(2, 7),
            QDate::currentDate().toString(QStringLiteral("yyyy")) + QStringLiteral("-0007"));
}

// ---- notes ----

TEST_P(ReservationStore, DescriptionIsInsertedOnceThenUpdated) {
  const QString id = QStringLiteral("{RES-NOTE}");
  // An ID with no note reads as an empty string.
  EXPECT_EQ(Fm->GetReservationDescription(id), u""_s);
  ASSERT_TRUE(Fm->SaveReservationDescription(id, QStringLiteral("first")));
  EXPECT_EQ(Fm->GetReservationDescription(id), u"first"_s);
  // The quote and the newline come back unchanged.
  ASSERT_TRUE(Fm->SaveReservationDescription(id, QStringLiteral("it's the\nsecond")));
  EXPECT_EQ(Fm->GetReservationDescription(id), u"it's the\nsecond"_s);
  // Still one row: the second save updated the note.
  EXPECT_EQ(Count(QStringLiteral("Select ReservationID From ReservationDescription")), 1);
}

// ---- the reservation in a room on a night ----

TEST_P(ReservationStore, LoadReservationAtNeedsExactlyOneLiveClaim) {
  const QString single = SaveStay(QStringLiteral("A1"), rsConfirmed, u"{R1}"_s, u"2024-04-10"_s);
  SaveStay(QStringLiteral("B1"), rsNew, u"{R2}"_s, u"2024-04-10"_s);
  // A night claimed twice: neither the store nor the unique index let it be written,
  // so it is built as a database from before the index may hold it.
  ASSERT_TRUE(Fm->ExecQuery(QStringLiteral("Drop Index UX_RoomOccupation_LiveNight")));
  // The raw inserts give reservation B2 a live night in {R2} on the date B1 already holds.
  ASSERT_TRUE(Fm->ExecQuery(QStringLiteral(
      "Insert Into Reservation(ID, Code, Status, RoomID, IsDelete) Values('{B2}', 'B2', 1, '{R2}', 0)")));
  ASSERT_TRUE(Fm->ExecQuery(QStringLiteral(
      "Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, OccupationDate, IsDelete) "
      "Values('{B2-N}', '{R2}', '{B2}', 1, '2024-04-10', 0)")));
  // C1 is cancelled, so its night is stored deleted and C2 can claim {R3} for the same night.
  SaveStay(QStringLiteral("C1"), rsCancel, u"{R3}"_s, u"2024-04-10"_s);
  const QString live = SaveStay(QStringLiteral("C2"), rsCheckIn, u"{R3}"_s, u"2024-04-10"_s);

  const struct {
    const char* Room;
    QDate Night;
    QString ID;
  } cases[] = {
      {"{R1}", QDate(2024, 4, 10), single},
      {"{R1}", QDate(2024, 4, 11), QString()},
      {"{R2}", QDate(2024, 4, 10), QString()},  // claimed twice: neither
      {"{R3}", QDate(2024, 4, 10), live},       // the cancelled stay holds nothing
      {"{R9}", QDate(2024, 4, 10), QString()},
  };
  // The call succeeds even when no single reservation matches; the ID then stays empty. Exactly
  // one live claim gives that reservation; none or two give none.
  for (const auto& c : cases) {
    TReservation r;
    EXPECT_TRUE(Fm->LoadReservationAt(&r, QString::fromUtf8(c.Room), c.Night));
    EXPECT_EQ(r.ID(), c.ID) << c.Room << " " << c.Night.toString().toStdString();
  }
  TReservation r;
  EXPECT_TRUE(Fm->LoadReservationAt(&r, u"{R1}"_s, QDate(2024, 4, 10)));
  EXPECT_EQ(r.Code(), u"A1"_s);
  EXPECT_EQ(r.Status(), rsConfirmed);
}

// ---- failures ----

// A line read that fails, at its start or part-way (rows stream from the file), fails
// its load: the list is empty, never a part of the lines, and it counts as a failed
// read. The other loads still read.
TEST_P(ReservationStore, ALineLoadThatFailsSaysSoAndHoldsNoLines) {
  TReservation r;
  Fill(&r, QStringLiteral("L"), rsConfirmed, 0);
  TLines lines;
  // Three lines of each kind, with nights on 2024-04-10, 11 and 12.
  for (int n = 0; n < 3; ++n) {
    lines.AddNight(u"{R1}"_s, QStringLiteral("2024-04-1%1").arg(n), 80);
    lines.AddService(QStringLiteral("Svc%1").arg(n), 5, 1);
    lines.AddPayment(QStringLiteral("P%1").arg(n), 10);
  }
  ASSERT_TRUE(Fm->SaveReservation(&r, &lines.Nights, &lines.Payments, &lines.Services));
  struct TCase {
    const char* Table;
    int Row;  // 0: the statement fails; 1, 2: that row fails
  };
  const TCase cases[] = {{"RoomOccupation", 0}, {"RoomOccupation", 2}, {"ReservationService", 0},
                         {"ReservationService", 1}, {"ReservationPayment", 0}, {"ReservationPayment", 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Table) + " row " + std::to_string(c.Row));
    const QString table = QLatin1String(c.Table);
    // The hook makes a read fail when it returns true. Here that is the chosen row of a statement
    // reading from the table; the trailing space stops "From X " matching a longer table name.
    TConnection::SetReadFaultHook([&](const QString& statement, int row) {
      return row == c.Row && statement.contains(QStringLiteral("From ") + table + QLatin1Char(' '));
    });
    TLines loaded;
    QStringList causes;
    // The cause travels in the result: it is the one the connection gives.
    const auto read = [&](const TResult& result) {
      if (result) return true;
      EXPECT_TRUE(result.IsFailed());
      EXPECT_EQ(result.Why(), Fm->ReadFailureCause());
      causes << result.Why();
      return false;
    };
    // All three loads run under the hook; only the one reading the chosen table fails.
    const bool nights = read(Fm->LoadRoomOccupations(&loaded.Nights, r.ID()));
    const bool services = read(Fm->LoadReservationServices(&loaded.Services, r.ID()));
    const bool payments = read(Fm->LoadReservationPayments(&loaded.Payments, r.ID()));
    // The hook is cleared before any ASSERT, so an early return cannot leave it set for the next
    // case.
    TConnection::SetReadFaultHook({});
    EXPECT_EQ(nights, table != u"RoomOccupation"_s);
    EXPECT_EQ(services, table != u"ReservationService"_s);
    EXPECT_EQ(payments, table != u"ReservationPayment"_s);
    // A failed load leaves its list empty, never holding the rows read before the failure.
    EXPECT_EQ(loaded.Nights.Count(), nights ? 3 : 0);
    EXPECT_EQ(loaded.Services.Count(), services ? 3 : 0);
    EXPECT_EQ(loaded.Payments.Count(), payments ? 3 : 0);
    // Exactly one load failed in each case, and its cause is not empty.
    ASSERT_EQ(causes.size(), 1);
    EXPECT_FALSE(causes[0].isEmpty());
  }
  // Nothing was stored meanwhile: the lines are all there.
  EXPECT_EQ(CountRows("RoomOccupation", r.ID()), 3);
  EXPECT_EQ(CountRows("ReservationPayment", r.ID()), 3);
}

// A "name taken" check that cannot be read answers neither taken nor free.
TEST_P(ReservationStore, ANameCheckThatCannotBeReadAnswersFailed) {
  SaveStay(QStringLiteral("N1"), rsNew, u"{R1}"_s, u"2024-04-10"_s);
  EXPECT_EQ(Fm->ReservationCodeExists(QString(), QStringLiteral("N1")), TNameCheck::Taken);
  EXPECT_EQ(Fm->ReservationCodeExists(QString(), QStringLiteral("N2")), TNameCheck::Free);
  // Every read fails from here until the hook is cleared.
  TConnection::SetReadFaultHook([](const QString&, int) { return true; });
  const TNameCheck code = Fm->ReservationCodeExists(QString(), QStringLiteral("N1"));
  const TNameCheck service = Fm->ServiceNameExists(QString(), QStringLiteral("Breakfast"));
  const TNameCheck room = Fm->RoomNameExists(QString(), QStringLiteral("101"));
  const TNameCheck roomType = Fm->RoomTypeNameExists(QString(), QStringLiteral("Single"));
  const TNameCheck lookup = Fm->LookupNameExists(QString(), 5, QStringLiteral("Cash"));
  const TNameCheck department = Fm->IsDepartmentNameTaken(QString(), QStringLiteral("Front"));
  const TNameCheck staff = Fm->IsStaffNameTaken(QString(), QStringLiteral("Admin"));
  const TNameCheck role = Fm->IsRoleNameTaken(QString(), QStringLiteral("Admin"));
  TConnection::SetReadFaultHook({});
  // Each check answers Failed, never Taken or Free.
  for (TNameCheck check : {code, service, room, roomType, lookup, department, staff, role})
    EXPECT_EQ(check, TNameCheck::Failed);
  // With reads back, the logged-in Admin's staff name is found taken.
  EXPECT_EQ(Fm->IsStaffNameTaken(QString(), QStringLiteral("Admin")), TNameCheck::Taken);
}

TEST_P(ReservationStore, FailuresGiveTheDocumentedResults) {
  const QString id = SaveStay(QStringLiteral("F1"), rsNew, u"{R1}"_s, u"2024-04-10"_s);
  // Every table these calls use is dropped, so each call below meets a failing statement.
  for (const char* table : {"Reservation", "RoomOccupation", "ReservationService",
                            "ReservationPayment", "BillNo", "ReservationDescription"})
    ASSERT_TRUE(Fm->ExecQuery(QStringLiteral("Drop Table ") + QString::fromLatin1(table)));

  // A failed search empties the list rather than keep rows the filters no longer match,
  // and says it failed.
  TReservationList reservations;
  // The list starts with one record, to show that a failed search empties it.
  reservations.Add(new TReservation);
  const TResult searched = Fm->SearchReservations(&reservations, QStringLiteral("x"), QString(), QDate(2024, 1, 1),
                                                  QDate(2024, 12, 31));
  EXPECT_TRUE(searched.IsFailed());
  EXPECT_FALSE(searched.Why().isEmpty());
  EXPECT_EQ(reservations.Count(), 0);

  // The line loaders are left empty.
  TRoomOccupationList nights;
  nights.Add(new TRoomOccupation);
  EXPECT_FALSE(Fm->LoadRoomOccupations(&nights, id));
  EXPECT_EQ(nights.Count(), 0);
  TReservationServiceList services;
  services.Add(new TReservationService);
  EXPECT_FALSE(Fm->LoadReservationServices(&services, id));
  EXPECT_EQ(services.Count(), 0);
  TReservationPaymentList payments;
  payments.Add(new TReservationPayment);
  EXPECT_FALSE(Fm->LoadReservationPayments(&payments, id));
  EXPECT_EQ(payments.Count(), 0);

  EXPECT_EQ(Fm->ReservationCodeExists(QString(), QStringLiteral("F1")), TNameCheck::Failed);
  // A failed draw gives 0, which a mask-0 code shows as the number "000".
  EXPECT_EQ(Fm->GetBillNo(QStringLiteral("Reservation")), 0);
  // A note that cannot be read comes back empty, as for an ID with no note.
  EXPECT_EQ(Fm->GetReservationDescription(id), u""_s);
  EXPECT_FALSE(Fm->SaveReservationDescription(id, QStringLiteral("note")));
  EXPECT_FALSE(Fm->DeleteReservation(id));
  EXPECT_FALSE(Fm->CheckInReservation(id));

  TReservation untouched;
  untouched.SetCode(QStringLiteral("as it was"));
  // A failed lookup leaves the record as it was.
  EXPECT_TRUE(Fm->LoadReservationAt(&untouched, u"{R1}"_s, QDate(2024, 4, 10)).IsFailed());
  EXPECT_EQ(untouched.Code(), u"as it was"_s);
}

// Every read answers Failed, with the engine's cause, when its statement cannot run
// and when its rows stop part-way: a list cut short is never handed on as the answer.
TEST_P(ReservationStore, AReadThatFailsAnswersFailedWithTheCause) {
  // Two rows at least in every table read, so that a read can fail after its first.
  SaveStay(QStringLiteral("P1"), rsNew, u"{R1}"_s, u"2024-04-10"_s);
  // Two stays in two rooms; every reservation is then given one build time, so a single period
  // holds both.
  SaveStay(QStringLiteral("P2"), rsNew, u"{R2}"_s, u"2024-04-11"_s);
  ASSERT_TRUE(Fm->ExecQuery(QStringLiteral("Update Reservation Set BuildTime = '2024-03-15 10:00:00'")));
  // Two rows in each of the guest, service, tax, room type and room tables, so their reads can
  // fail after the first row.
  for (const char* name : {"Ana", "Bea"}) {
    TGuest guest;
    guest.SetName(QString::fromLatin1(name));
    ASSERT_TRUE(Fm->SaveGuest(&guest));
    TService service;
    service.SetName(QString::fromLatin1(name));
    ASSERT_TRUE(Fm->SaveService(&service));
    TTaxRatio ratio;
    ratio.SetTaxName(QString::fromLatin1(name));
    ASSERT_TRUE(Fm->SaveTaxRatio(&ratio));
    TRoomType type;
    type.SetName(QString::fromLatin1(name));
    type.SetAdultNum(2);
    ASSERT_TRUE(Fm->SaveRoomType(&type));
    TRoom room;
    room.SetName(QString::fromLatin1(name));
    room.SetRoomTypeID(type.ID());
    ASSERT_TRUE(Fm->SaveRoom(&room));
  }
  TReservationList reservations;
  TGuestList guests;
  TServiceList services;
  TTaxRatioList ratios;
  TRoomTypeList types;
  TRoomList rooms;
  TRoomRateList rates;
  TLookupList lookups;
  // Which date the period counts is a setting: a wide one holds both stays whichever.
  const QDate from(2000, 1, 1), to(2100, 12, 31);
  struct TCase {
    const char* Read;
    const char* Table;  // the statement read from it fails
    bool TwoRows;       // the read gets two rows or more: it can fail after the first
    // The read to run; it captures the lists by reference, so the last successful run leaves its
    // rows in them.
    std::function<TResult()> Run;
  };
  const TCase cases[] = {
      {"SearchReservations", "Reservation", true,
       [&] { return Fm->SearchReservations(&reservations, QString(), QString(), from, to); }},
      {"SearchGuests", "Guest", true, [&] { return Fm->SearchGuests(&guests, QString(), QString(), QString()); }},
      {"SearchServices", "Service", true, [&] { return Fm->SearchServices(&services, QString()); }},
      {"GetTaxRatios", "TaxRatio", true, [&] { return Fm->GetTaxRatios(&ratios); }},
      {"SearchRoomTypes", "RoomType", true, [&] { return Fm->SearchRoomTypes(&types, QString()); }},
      {"SearchRooms", "Room", true, [&] { return Fm->SearchRooms(&rooms, QString()); }},
      {"GetRoomRates", "RoomRate", true, [&] { return Fm->GetRoomRates(&rates); }},
      {"LoadLookupList", "Lookup", true, [&] { return Fm->LoadLookupList(&lookups, 5); }},
      {"LoadReservationByCode", "Reservation", false, [&] {
         TReservation r;
         return Fm->LoadReservationByCode(&r, QStringLiteral("P1"));
       }},
  };
  // Each read fails once at its statement and, when it gets two rows, once at its second row.
  for (const TCase& c : cases) {
    for (int row : {0, 1}) {
      // LoadReservationByCode reads a single row, so only its statement is made to fail.
      if (row == 1 && !c.TwoRows) continue;
      SCOPED_TRACE(std::string(c.Read) + (row == 0 ? ": the statement fails" : ": a row fails"));
      const QString table = QLatin1String(c.Table);
      // The trailing space keeps "From Reservation " from matching reads of ReservationService or
      // ReservationPayment.
      TConnection::SetReadFaultHook([&](const QString& statement, int at) {
        return at == row && statement.contains(QStringLiteral("From ") + table + QLatin1Char(' '));
      });
      const TResult result = c.Run();
      TConnection::SetReadFaultHook({});
      EXPECT_TRUE(result.IsFailed());
      EXPECT_FALSE(result.Why().isEmpty());
      EXPECT_EQ(result.Why(), Fm->ReadFailureCause());
    }
    // With the hook cleared, the same read succeeds, so the failed attempts left nothing behind.
    EXPECT_TRUE(c.Run()) << c.Read;
  }
  // The list holds P1 and P2 from the last successful search; neither failed search left rows in
  // it.
  EXPECT_EQ(Codes(reservations), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
}

}  // namespace
