// Reservations on screen: the reservation editor's change rules, OK rule, totals and
// save, and the reservation list's filters, enable rules, check-in and check-out,
// grey rows, footers and documents; the per-screen column names of the list models.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QTableWidget>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QRadioButton>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "data/ConfigUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "model/GuestDSClasses.h"
#include "model/ListDataSource.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "model/TaxRatioDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/ReservationActions.h"
#include "ui/reservations/ReservationEditFrm.h"
#include "ui/reservations/ReservationSectionFrm.h"

using namespace Qt::StringLiterals;

// Gives gtest a printer for QString, so a failed expectation on two strings shows both as quoted
// readable text. It is declared at global scope, outside the anonymous namespace below, where
// gtest's lookup of a PrintTo overload for the argument can find it.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {


// Read once when the test program starts. Every date the tests build or compare is an offset from
// this one value, so stays, periods and expected check-out dates agree with each other within a
// run.
const QDate kToday = QDate::currentDate();

// A fresh database with a logged-in clerk; messages are collected and questions
// answered with ConfirmAnswer.
class ReservationTest : public ::testing::Test {
 protected:
  // Logging in comes before the hook, so every test starts with a current staff member holding
  // every right. A later LoginAs replaces that member for tests that check narrower rights.
  void SetUp() override {
    LoginAs(AllRights());
    // Every message shown through the hook is appended to Messages in order, so a test can compare
    // the exact sequence. A question (confirm true) is answered with ConfirmAnswer; a plain notice
    // is answered with true.
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is cleared before the fixture goes away.
    // DropUnusedAnswers then settles any dialog answer registered with WhenModalOpens that no
    // dialog used.
    SetMessageHook({});
    DropUnusedAnswers();
  }
  // Each call adds a new staff member, named Clerk1, Clerk2 and so on from FStaffCount, and logs
  // in as it. One test can therefore switch rights several times on the same database without two
  // members sharing a name.
  void LoginAs(const QString& rights) {
    const QString name = QStringLiteral("Clerk%1").arg(++FStaffCount);
    Db.AddStaff(name, u"pw"_s, rights);
    // Login gives back an empty string when it fails. As an ASSERT inside a helper, it ends only
    // this call; the calling test goes on and meets its own checks.
    ASSERT_FALSE(FrameManager->Login(name, u"pw"_s).isEmpty());
  }

  // Saves one tax ratio and returns the ID the save gave it. A failed save is recorded as a
  // failure, but the test carries on with whatever ID the record holds.
  QString AddTaxRatio(const QString& name, double ratio) {
    TTaxRatio tax;
    tax.SetTaxName(name);
    tax.SetTaxRatio(ratio);
    EXPECT_TRUE(FrameManager->SaveTaxRatio(&tax));
    return tax.ID();
  }
  // Saves one lookup entry of the given type and returns its ID. The tests use that ID as a
  // reservation's source.
  QString AddLookup(int type, const QString& name) {
    TLookup entry;
    entry.SetLookupTypeID(type);
    entry.SetLookupName(name);
    EXPECT_TRUE(FrameManager->SaveLookup(&entry));
    return entry.ID();
  }

  // A stored reservation in room "101" with one room-night per rate from checkIn and
  // the given service subtotals.
  struct TStay {
    // Tests that store more than one stay give each its own code, because the editor refuses a
    // code that already exists ("This reservation code exists").
    QString Code = QStringLiteral("R1");
    // Store writes this status straight into the record, so a stay can start checked in, cancelled
    // or a no-show without going through the actions.
    int Status = rsNew;
    QString Guest = QStringLiteral("Ann Lee");
    QDate CheckIn = kToday;
    // One entry per night, in order from CheckIn, and the count also sets the check-out. For
    // example {418.13, 418.13} is a two-night stay worth 836.26, and the default {100, 100} gives
    // 200 of rooms.
    std::vector<double> Rates = {100, 100};
    // Each value becomes one service line named "Dinner" with quantity 1 and that value as rate
    // and subtotal. For example {30, 20} adds 50 to the net total.
    std::vector<double> Services;
    // A percentage. Store passes TaxRatio != 0 as the flag to apply tax, so 0 leaves the stay
    // untaxed, while 8.25 on 200 of rooms gives a tax of 16.5.
    double TaxRatio = 0;
    double Discount = 0;
    // Empty means the moment of storing. A set value lets the period filter see a booking made on
    // another day.
    QString BuildTime;
    // Empty means no source. A lookup ID here links the stay to that source.
    QString SourceID;
  };
  // Builds the reservation, one room night per rate, the service lines and an empty payment list.
  // It works out the totals from those lines and saves everything in one SaveReservation call; the
  // returned copy carries the ID the save gave it. For example, Services {50} with the defaults
  // gives 200 of rooms plus 50 of services, a net total of 250.
  TReservation Store(const TStay& stay) {
    TReservation r;
    r.SetCode(stay.Code);
    r.SetStatus(stay.Status);
    // Every stay points at the same guest ID. The registration-card test adds a guest row with
    // this ID so that the card can find the guest's identity fields.
    r.SetGuestID(QStringLiteral("{GUEST}"));
    r.SetGuestName(stay.Guest);
    r.SetCheckInDate(DateToStr(stay.CheckIn));
    // Check-out is the day after the last rated night, so two rates from today give today + 2.
    r.SetCheckOutDate(DateToStr(stay.CheckIn.addDays(static_cast<qint64>(stay.Rates.size()))));
    r.SetAdultNum(2);
    // Stays of one test share room "101" by name but not by ID: the file lets a room
    // be claimed only once a night.
    r.SetRoomID(QStringLiteral("{ROOM101-%1}").arg(stay.Code));
    r.SetRoom(QStringLiteral("101"));
    r.SetTaxRatio(stay.TaxRatio);
    r.SetDiscount(stay.Discount);
    r.SetSourceID(stay.SourceID);
    // An empty BuildTime is replaced by the current time, so a default stay counts as booked today
    // for the booking-time period.
    r.SetBuildTime(stay.BuildTime.isEmpty() ? DateTimeToStr(QDateTime::currentDateTime()) : stay.BuildTime);
    TRoomOccupationList nights;
    // BuildRoomNights makes one occupation per rate on the stay's own room ID, and the room total
    // is the sum of those rates.
    BuildRoomNights(stay.CheckIn, stay.CheckIn.addDays(static_cast<qint64>(stay.Rates.size())), r.RoomID(),
                    QStringLiteral("{TYPE}"), stay.Rates, &nights);
    TReservationServiceList services;
    for (double subtotal : stay.Services) {
      auto line = std::make_unique<TReservationService>();
      line->SetServiceName(QStringLiteral("Dinner"));
      line->SetServiceTime(DateTimeToStr(QDateTime::currentDateTime()));
      line->SetRate(subtotal);
      line->SetQuantity(1);
      line->SetSubtotal(subtotal);
      services.Add(std::move(line));
    }
    TReservationPaymentList payments;
    // With no payments the balance equals the total. For the default stay with a ratio of 8.25,
    // the tax is 16.5 (8.25 % of 200) and the total is 216.5; with a ratio of 0, no tax is added.
    TReservationTotals totals = RecalculateTotals(nights, services, payments, stay.Discount, stay.TaxRatio != 0,
                                                  stay.TaxRatio);
    r.SetTotals(totals);
    // The save's outcome is checked but not stopped on, so the test still gets the record back to
    // use or inspect.
    EXPECT_TRUE(FrameManager->SaveReservation(&r, &nights, &payments, &services));
    return r;
  }

  // A fixture member, so each test gets its own database. It is built before SetUp logs in and
  // destroyed after TearDown has run.
  TTestDatabase Db;
  // Every message text the code under test showed, in order. Tests clear it right before the step
  // they check.
  QStringList Messages;
  // What every question is answered with. A test sets it to false to take the No branch, and back
  // to true when it continues past that step.
  bool ConfirmAnswer = true;

 private:
  // Used only by LoginAs, to number the staff names.
  int FStaffCount = 0;
};

// Builds a guest with every contact and address field set and an ID made from the name, so "Dora"
// gets "{G-Dora}". Tests use it to see that choosing a guest overwrites fields typed before the
// choice.
TGuest Guest(const QString& name) {
  TGuest guest;
  guest.SetID(QStringLiteral("{G-") + name + QLatin1Char('}'));
  guest.SetName(name);
  guest.SetEmail(name + QStringLiteral("@mail.com"));
  guest.SetPhone1(QStringLiteral("555-0100"));
  guest.SetAddress(QStringLiteral("1 Sea Road"));
  guest.SetCity(QStringLiteral("Vigo"));
  guest.SetState(QStringLiteral("PO"));
  guest.SetCountry(QStringLiteral("Spain"));
  guest.SetPostCode(QStringLiteral("36201"));
  return guest;
}

// Builds the choice a room picker hands back: room 202 with one night per rate string, rates given
// as text. For example, Room(kToday, {"80.00", "90.50"}) is a two-night stay from today with a
// room total of 170.50.
TRoomChoice Room(const QDate& checkIn, std::initializer_list<const char*> rates, int adults = 1) {
  TRoomChoice choice;
  choice.CheckIn = checkIn;
  choice.CheckOut = checkIn.addDays(static_cast<qint64>(rates.size()));
  choice.AdultNum = adults;
  choice.RoomID = QStringLiteral("{ROOM202}");
  choice.RoomName = QStringLiteral("202");
  choice.RoomTypeID = QStringLiteral("{TYPE}");
  for (const char* rate : rates) choice.Rates << QString::fromLatin1(rate);
  return choice;
}

// The amount in the named amount field, read as a number, so display formatting such as
// "$1,132.00" does not enter the comparison.
double Money(QWidget* form, const char* name) { return Child<TAmountEdit>(form, name)->value(); }

// Most editor tests read the editor's save rule through the state of its OK button.
bool OKEnabled(QWidget* form) { return Child<QPushButton>(form, "btnOK")->isEnabled(); }

// A real mouse click, so the button's clicked path runs with whatever checks the form makes on it,
// rather than the dialog being accepted directly.
void ClickOK(QWidget* form) { QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton); }

// The combo's item texts in order, so a whole status or period list can be compared at once.
QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// ---------------------------------------------------------------- list models

TEST(ReservationModels, ScreensNameAndFormatColumnsAndColourRows) {
  // The model reads through a pointer to this list, so a line added after the model was made shows
  // up at once as row 0.
  TReservationServiceList services;
  TReservationServiceDataSource model(&services);
  auto line = std::make_unique<TReservationService>();
  line->SetQuantity(1234567);
  services.Add(std::move(line));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, kColumnNameRole).toString(), u"colServiceName"_s);
  // Column 3 holds the quantity; with no format set, it comes back as the bare number.
  EXPECT_EQ(model.index(0, 3).data().toInt(), 1234567);

  // The names apply from column 0 in order: column 0 becomes colServiceServiceTime and column 1
  // becomes colName. The old colServiceName is then no longer found (ColumnIndex gives -1), while
  // column 4 keeps colSubtotal.
  model.SetColumnNames({u"colServiceServiceTime"_s, u"colName"_s});  // the rest keep theirs
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, kColumnNameRole).toString(), u"colName"_s);
  EXPECT_EQ(model.headerData(4, Qt::Horizontal, kColumnNameRole).toString(), u"colSubtotal"_s);
  EXPECT_EQ(model.ColumnIndex(u"colName"_s), 1);
  EXPECT_EQ(model.ColumnIndex(u"colServiceName"_s), -1);

  // The ",0" format groups thousands with no decimals for display only. kRawValueRole still yields
  // the plain number, which the footers' sums read.
  model.SetColumnFormat(3, u",0"_s);
  EXPECT_EQ(model.index(0, 3).data().toString(), u"1,234,567"_s);
  EXPECT_EQ(model.index(0, 3).data(kRawValueRole).toInt(), 1234567);  // sums read the number

  // Two rows, one new and one cancelled, to show that only the colour callback decides a row's
  // text colour.
  TReservationList list;
  TReservationDataSource reservations(&list);
  for (int status : {rsNew, rsCancel}) {
    auto r = std::make_unique<TReservation>();
    r->SetStatus(status);
    list.Add(std::move(r));
  }
  // With no callback set, no row has a foreground colour, the cancelled one included.
  EXPECT_FALSE(reservations.index(1, 0).data(Qt::ForegroundRole).isValid());
  // The callback returns an invalid QColor for rows it leaves alone, and such rows report no
  // ForegroundRole at all. A coloured row gives the same colour under kTextColorRole.
  reservations.SetRowTextColor(
      [](const TReservation& r) { return r.Status() == rsCancel ? QColor(Qt::gray) : QColor(); });
  EXPECT_FALSE(reservations.index(0, 5).data(Qt::ForegroundRole).isValid());
  EXPECT_EQ(reservations.index(1, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_EQ(reservations.index(1, 5).data(kTextColorRole).value<QColor>(), QColor(Qt::gray));
}

// ---------------------------------------------------------------- editor

TEST_F(ReservationTest, NewReservationOpensWithItsDefaultsAndNeedsAGuestAndARoom) {
  TReservation reservation;
  // A default-constructed reservation opens the editor in add mode. The form takes the first
  // running number for its code and the current staff member as builder.
  TReservationEditForm form(reservation);
  EXPECT_EQ(form.windowTitle(), u"Add Reservation"_s);
  // FormatReservationCode(0, 1) is the code for running number 1. The next editor opened gets
  // number 2, as the numbering test shows.
  EXPECT_EQ(Child<QLineEdit>(&form, "edtCode")->text(), TFrameManager::FormatReservationCode(0, 1));
  auto* status = Child<QComboBox>(&form, "cbbStatus");
  // A new reservation is offered only New, Confirmed and CheckIn. The other statuses appear only
  // for a stored reservation, according to its stored status.
  EXPECT_EQ(Items(status), QStringList({u"New"_s, u"Confirmed"_s, u"CheckIn"_s}));
  EXPECT_EQ(status->currentText(), u"New"_s);
  // No tax ratio is stored in this database, so none is chosen. With ratios stored, a new
  // reservation starts on the default one.
  EXPECT_EQ(Child<QComboBox>(&form, "cbbTaxRatio")->currentIndex(), -1);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNo")->value(), 1);
  // The defaults are one adult and a one-night stay from today.
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckIn")->Date(), kToday);
  EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), kToday.addDays(1));
  EXPECT_EQ(Child<QLineEdit>(&form, "edtBuilder")->text(), FrameManager->GetCurrentStaff()->Name());
  // The builder is written into the record itself when the editor opens, not only shown in the
  // field.
  EXPECT_EQ(reservation.BuilderID(), FrameManager->GetCurrentStaff()->ID());
  // OK stays disabled until both a guest and a room are chosen; the guest alone does not enable
  // it.
  EXPECT_FALSE(OKEnabled(&form));

  form.ApplyGuestChoice(Guest(u"Ann"_s));
  EXPECT_FALSE(OKEnabled(&form));
  // The room choice brings its party as well: two adults replace the default one. Its nights give
  // 80.00 + 90.50 = 170.50, which is also the total, as there is no service, discount or tax.
  form.ApplyRoomChoice(Room(kToday, {"80.00", "90.50"}, 2));
  EXPECT_TRUE(OKEnabled(&form));
  EXPECT_EQ(Child<QLineEdit>(&form, "edtRoom")->text(), u"202"_s);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNo")->value(), 2);
  EXPECT_DOUBLE_EQ(Money(&form, "edtRoomTotal"), 170.5);
  EXPECT_DOUBLE_EQ(Money(&form, "edtTotal"), 170.5);

  // On OK the record gets an ID, the chosen guest's address is copied into it, and its two nights
  // are stored as two RoomOccupation rows for room 202.
  ClickOK(&form);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_FALSE(reservation.ID().isEmpty());
  EXPECT_EQ(reservation.Status(), rsNew);
  EXPECT_EQ(reservation.GuestName(), u"Ann"_s);
  EXPECT_EQ(reservation.Address(), u"1 Sea Road"_s);
  // Check-out comes from the room choice's two nights, not from the one-night default.
  EXPECT_EQ(reservation.CheckOutDate(), DateToStr(kToday.addDays(2)));
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomOccupation Where RoomID = '{ROOM202}' And ReservationID = "_s +
                   QuotedStr(reservation.ID())),
            u"2"_s);
  // The stored total is read back from the table, so the test checks what was saved, not only the
  // form.
  EXPECT_EQ(Scalar(u"Select Total From Reservation Where ID = "_s + QuotedStr(reservation.ID())).toDouble(), 170.5);
}

// Each case changes the dates or the party of a stored stay and expects the room and its nights to
// be dropped. A stay is therefore never saved with nights priced for other dates or another party.
TEST_F(ReservationTest, ChangesOfDatesOrPartyClearTheRoomAndItsNights) {
  // Store({}) is today for two nights in room 101: 200 of rooms.
  const TReservation stored = Store({});  // today for two nights, room 101
  // CheckOut is the date the editor shows after the change, and OKAfterNewRoom is whether choosing
  // a room again makes the reservation savable. Moving check-in onto the old check-out (today + 2)
  // pushes check-out one day on, to today + 3. A check-out before check-in is left as typed and
  // keeps OK disabled.
  const struct {
    const char* Change;
    std::function<void(QWidget*)> Do;
    QDate CheckOut;
    bool OKAfterNewRoom;
  } cases[] = {
      {"check-in on check-out moves check-out",
       [](QWidget* f) { Child<TDateField>(f, "edtCheckIn")->SetDate(kToday.addDays(2)); }, kToday.addDays(3), true},
      {"check-out before check-in",
       [](QWidget* f) { Child<TDateField>(f, "edtCheckOut")->SetDate(kToday.addDays(-1)); }, kToday.addDays(-1),
       false},
      {"check-out typed later",
       [](QWidget* f) {
         auto* field = Child<TDateField>(f, "edtCheckOut");
         field->selectAll();
         // Typing alone must not act. The focus-out event below marks the entry as finished, and
         // only then is the check-out moved.
         QTest::keyClicks(field, DateToStr(kToday.addDays(5)));
         QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);  // the entry is finished
         QApplication::sendEvent(field, &left);
       },
       kToday.addDays(5), true},
      {"adults", [](QWidget* f) { Child<QSpinBox>(f, "edtAdultNo")->setValue(3); }, kToday.addDays(2), true},
      {"children", [](QWidget* f) { QTest::keyClick(Child<QSpinBox>(f, "edtChildNo"), Qt::Key_Up); },
       kToday.addDays(2), true},
      {"infants", [](QWidget* f) { Child<QSpinBox>(f, "edtInfantNo")->setValue(1); }, kToday.addDays(2), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Change);
    // Each case edits a fresh copy, so the stored reservation the next case starts from is
    // untouched.
    TReservation copy;
    copy.Assign(stored);
    TReservationEditForm form(copy);
    // Before the change the copy shows its room, both nights and 200 of rooms, and it is savable.
    EXPECT_EQ(Child<QLineEdit>(&form, "edtRoom")->text(), u"101"_s);
    EXPECT_EQ(form.RoomNights()->Count(), 2);
    EXPECT_DOUBLE_EQ(Money(&form, "edtRoomTotal"), 200);
    EXPECT_TRUE(OKEnabled(&form));

    c.Do(&form);
    EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), c.CheckOut);
    EXPECT_EQ(Child<QLineEdit>(&form, "edtRoom")->text(), u""_s);
    // The record loses its room ID as well as the field its text, so a save cannot keep the old
    // room.
    EXPECT_EQ(copy.RoomID(), u""_s);
    EXPECT_EQ(form.RoomNights()->Count(), 0);
    EXPECT_DOUBLE_EQ(Money(&form, "edtRoomTotal"), 0);
    // With no nights, no service, no discount and no tax, the total falls to 0 along with the room
    // total.
    EXPECT_DOUBLE_EQ(Money(&form, "edtTotal"), 0);
    EXPECT_FALSE(OKEnabled(&form));

    // A room chosen again for the dates now shown.
    const QDate in = Child<TDateField>(&form, "edtCheckIn")->Date();
    const QDate out = Child<TDateField>(&form, "edtCheckOut")->Date();
    // With check-out before check-in no room can be chosen, so OK stays disabled for that case.
    if (in < out) {
      TRoomChoice choice = Room(in, {});
      choice.CheckOut = out;
      // One rate of 50.00 per night shown. For the check-out typed as today + 5, that is five
      // rates.
      for (qint64 n = 0; n < in.daysTo(out); ++n) choice.Rates << u"50.00"_s;
      // The choice carries the party now shown, including the changed count of adults, children or
      // infants.
      choice.AdultNum = Child<QSpinBox>(&form, "edtAdultNo")->value();
      choice.ChildNum = Child<QSpinBox>(&form, "edtChildNo")->value();
      choice.InfantNum = Child<QSpinBox>(&form, "edtInfantNo")->value();
      form.ApplyRoomChoice(choice);
    }
    EXPECT_EQ(OKEnabled(&form), c.OKAfterNewRoom);
  }
}

TEST_F(ReservationTest, StatusListFollowsTheStoredStatusAndNewBecomesConfirmedOnOK) {
  // Offered depends on the stored status. Stored is what OK writes when the choice is left alone:
  // New and Modify become Confirmed, and the other statuses keep theirs.
  const struct {
    int Status;
    QStringList Offered;
    int Stored;  // after OK without touching the choice
  } cases[] = {
      {rsNew, {u"Confirmed"_s, u"Modify"_s, u"CheckIn"_s, u"Cancel"_s, u"NoShow"_s}, rsConfirmed},
      {rsModify, {u"Confirmed"_s, u"Modify"_s, u"CheckIn"_s, u"Cancel"_s, u"NoShow"_s}, rsConfirmed},
      {rsCheckIn, {u"CheckIn"_s, u"CheckOut"_s, u"Cancel"_s}, rsCheckIn},
      {rsCancel, {u"Cancel"_s}, rsCancel},
      {rsNoShow, {u"NoShow"_s, u"Cancel"_s}, rsNoShow},
  };
  // Gives each stay its own code (S1, S2, and so on), since codes must differ between stored
  // reservations.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Status);
    TStay stay;
    stay.Code = QStringLiteral("S%1").arg(++n);
    stay.Status = c.Status;
    TReservation reservation = Store(stay);
    TReservationEditForm form(reservation);
    // A stored reservation opens as an edit, with its own title.
    EXPECT_EQ(form.windowTitle(), u"Edit Reservation"_s);
    EXPECT_EQ(Items(Child<QComboBox>(&form, "cbbStatus")), c.Offered);
    ClickOK(&form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Read back from the table rather than the record, so the test sees what was stored.
    EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(reservation.ID())).toInt(), c.Stored);
  }
}

// The editor chooses a listed ratio only when it lies within less than 0.01 of the stored 8.25,
// and it then prices the tax from the listed value. For example, 8.254 gives RoundMoney(200 ×
// 8.254 %) = 16.51. A ratio of 8.26, or none listed, leaves no ratio chosen and a tax of 0.
TEST_F(ReservationTest, StoredTaxRatioIsFoundOnlyWhileAListedRatioStillMatchesIt) {
  const struct {
    const char* Case;
    double Listed;   // the ratio in the tax list now (none when 0)
    bool Chosen;
  } cases[] = {
      {"unchanged", 8.25, true},
      {"moved by less than 0.01", 8.254, true},
      {"changed by 0.01", 8.26, false},
      {"deleted", 0, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // All ratios are removed each time, so only the case's own ratio is listed when its stay is
    // opened.
    EXPECT_TRUE(FrameManager->ExecQuery(u"Delete From TaxRatio"_s));
    if (c.Listed != 0) {
      TTaxRatio tax;
      tax.SetTaxName(u"VAT"_s);
      tax.SetTaxRatio(c.Listed);
      ASSERT_TRUE(FrameManager->SaveTaxRatio(&tax));
      // The store rounds to cents; put the exact percentage back as it may have been typed elsewhere.
      EXPECT_TRUE(FrameManager->ExecQuery(u"Update TaxRatio Set TaxRatio = "_s + QString::number(c.Listed)));
    }
    TStay stay;
    stay.Code = QStringLiteral("T%1").arg(++n);
    stay.TaxRatio = 8.25;
    TReservation reservation = Store(stay);
    // 8.25 % of the 200 of rooms.
    ASSERT_DOUBLE_EQ(reservation.Tax(), 16.5);
    TReservationEditForm form(reservation);
    auto* ratio = Child<QComboBox>(&form, "cbbTaxRatio");
    EXPECT_EQ(ratio->currentIndex() >= 0, c.Chosen);
    // Listed × 2 is the tax on 200 at that percentage, rounded to cents.
    EXPECT_DOUBLE_EQ(Money(&form, "edtTax"), c.Chosen ? RoundMoney(c.Listed * 2) : 0.0);
    // Total is the 200 of rooms plus whatever tax the editor shows.
    EXPECT_DOUBLE_EQ(Money(&form, "edtTotal"), 200 + Money(&form, "edtTax"));
  }
}

// A net total of 250 (200 of rooms and 50 of service), a discount of 50 and 10 % tax give a tax of
// 20 on 200 and a total of 220. A tax typed by hand then replaces the computed one: 25 makes the
// total 225, while the stored ratio stays 10.
TEST_F(ReservationTest, TotalsFollowDiscountTaxRatioAndATaxTypedJustBeforeOK) {
  AddTaxRatio(u"VAT"_s, 10);
  TStay stay;
  stay.Services = {50};
  TReservation reservation = Store(stay);
  TReservationEditForm form(reservation);
  EXPECT_DOUBLE_EQ(Money(&form, "edtNetTotal"), 250);
  auto* discount = Child<TAmountEdit>(&form, "edtDiscount");
  // Select all first, so the keys replace the field's text instead of adding to it.
  discount->selectAll();
  QTest::keyClicks(discount, u"50"_s);
  // Index 0 is the only listed ratio, VAT at 10.
  Child<QComboBox>(&form, "cbbTaxRatio")->setCurrentIndex(0);
  EXPECT_DOUBLE_EQ(Money(&form, "edtTax"), 20);
  EXPECT_DOUBLE_EQ(Money(&form, "edtTotal"), 220);
  EXPECT_DOUBLE_EQ(Money(&form, "edtBalance"), 220);

  // A tax typed by hand and OK at once: the stored total is the one of that tax.
  auto* tax = Child<TAmountEdit>(&form, "edtTax");
  tax->selectAll();
  QTest::keyClicks(tax, u"25"_s);
  // OK straight after typing: the stored tax and total must be those of the typed tax, not the 20
  // computed before.
  ClickOK(&form);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  const QString id = QuotedStr(reservation.ID());
  EXPECT_DOUBLE_EQ(Scalar(u"Select Tax From Reservation Where ID = "_s + id).toDouble(), 25);
  EXPECT_DOUBLE_EQ(Scalar(u"Select Total From Reservation Where ID = "_s + id).toDouble(), 225);
  EXPECT_DOUBLE_EQ(Scalar(u"Select Balance From Reservation Where ID = "_s + id).toDouble(), 225);
  // Typing a tax changes the amount only; the chosen ratio is stored as it was.
  EXPECT_DOUBLE_EQ(Scalar(u"Select TaxRatio From Reservation Where ID = "_s + id).toDouble(), 10);
}

// Dropping ReservationService makes the save fail partway. The editor must then stay open with
// everything typed, leave the record as it was and store nothing.
TEST_F(ReservationTest, AFailedSaveKeepsTheEditorOpenWithWhatWasTypedAndSaysSo) {
  TReservation reservation;
  TReservationEditForm form(reservation);
  form.ApplyGuestChoice(Guest(u"Ann"_s));
  form.ApplyRoomChoice(Room(kToday, {"80.00"}));
  Child<QLineEdit>(&form, "edtGuestPhone")->setText(u"555-9999"_s);
  Child<QPlainTextEdit>(&form, "memSpecialRequirement")->setPlainText(u"Quiet room"_s);
  // Dropped only after the form was built, so the form opened normally and the failure comes from
  // the save.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table ReservationService"_s));

  ClickOK(&form);
  EXPECT_NE(form.result(), QDialog::Accepted);
  // The message has two lines: the general one and the database's own reason.
  EXPECT_EQ(Messages, QStringList({u"The reservation was not saved. Please check it and try again.\n"
                                   "The database refused the change (SQL logic error)."_s}));
  EXPECT_EQ(reservation.ID(), u""_s);
  // A failed save writes nothing into the record, while the form still holds the typed phone and
  // request.
  EXPECT_EQ(reservation.GuestPhone(), u""_s);  // the record is as it was
  EXPECT_EQ(Child<QLineEdit>(&form, "edtGuestPhone")->text(), u"555-9999"_s);
  EXPECT_EQ(Child<QPlainTextEdit>(&form, "memSpecialRequirement")->toPlainText(), u"Quiet room"_s);
  EXPECT_EQ(form.RoomNights()->Count(), 1);
  EXPECT_TRUE(OKEnabled(&form));
  // No reservation row either, so the parts written before the failure did not remain.
  EXPECT_EQ(Scalar(u"Select Count(*) From Reservation"_s), u"0"_s);
}

// The save's message says why: another program's lock, waited for, then named, with
// the editor still holding what was typed. The lock going away lets the same OK work.
TEST_F(ReservationTest, ASaveUnderAnotherProgramsLockSaysWhyAndWorksOnceItIsGone) {
  TReservation reservation;
  TReservationEditForm form(reservation);
  form.ApplyGuestChoice(Guest(u"Ann"_s));
  form.ApplyRoomChoice(Room(kToday, {"80.00"}));
  Child<QLineEdit>(&form, "edtGuestPhone")->setText(u"555-9999"_s);
  // A short busy timeout makes the save give up after 200 ms. The hook records when waiting starts
  // (true) and ends (false).
  TConnection::SetBusyTimeout(200);
  std::vector<bool> waits;
  TConnection::SetLockWaitHook([&waits](bool waiting) { waits.push_back(waiting); });
  TConnection other;
  other.Open(Db.FileName());
  // IMMEDIATE takes the write lock at once, so the save's write waits on this connection and then
  // fails.
  other.ExecScript(u"BEGIN IMMEDIATE"_s);
  ClickOK(&form);
  // The lock is released and the hook and the usual timeout are put back before any check, so
  // later tests wait as normal.
  other.ExecScript(u"ROLLBACK"_s);
  TConnection::SetLockWaitHook({});
  TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList({u"The reservation was not saved. Please check it and try again.\n"
                                   u"Another program is writing to the database. Wait until it has finished, "
                                   "then try again."_s}));
  // Exactly one wait started and then ended.
  EXPECT_EQ(waits, (std::vector<bool>{true, false}));  // the busy cursor came and went
  EXPECT_EQ(Child<QLineEdit>(&form, "edtGuestPhone")->text(), u"555-9999"_s);
  EXPECT_EQ(Scalar(u"Select Count(*) From Reservation"_s), u"0"_s);
  Messages.clear();
  // The second OK, with nothing retyped, succeeds: the form kept all it needed to save.
  ClickOK(&form);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList());
  EXPECT_EQ(Scalar(u"Select Count(*) From Reservation"_s), u"1"_s);
}

TEST_F(ReservationTest, NumberingAndCodeClashesAreSaidAndNothingIsStored) {
  // The running number is used even when the editor is cancelled.
  {
    // This editor is destroyed unsaved at the end of the block, and the number it took stays used.
    TReservation first;
    TReservationEditForm form(first);
    EXPECT_EQ(Child<QLineEdit>(&form, "edtCode")->text(), TFrameManager::FormatReservationCode(0, 1));
  }
  {
    TReservation second;
    TReservationEditForm form(second);
    // The second editor gets running number 2, though the first one stored nothing.
    EXPECT_EQ(Child<QLineEdit>(&form, "edtCode")->text(), TFrameManager::FormatReservationCode(0, 2));
    // Another reservation took this code meanwhile.
    TStay stay;
    // The stay stored here takes the very code the open editor shows, so the editor's save clashes
    // with it.
    stay.Code = Child<QLineEdit>(&form, "edtCode")->text();
    Store(stay);
    form.ApplyGuestChoice(Guest(u"Bob"_s));
    form.ApplyRoomChoice(Room(kToday, {"80.00"}));
    ClickOK(&form);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(Messages, QStringList({u"This reservation code exists"_s}));
    // The refused save leaves the record without an ID.
    EXPECT_EQ(second.ID(), u""_s);
  }

  // The number cannot be stored (a full disk): the cause is said, and it is not one to
  // try again at once.
  Messages.clear();
  // From here the update of the BillNo running number fails until StopFailingWrites, as on a full
  // disk.
  ASSERT_TRUE(Db.FailWrites(u"NoNumber"_s, u"Update"_s, u"BillNo"_s));
  TReservation refused;
  // Execute returns false and opens nothing when no number can be taken.
  EXPECT_FALSE(TReservationEditForm::Execute(refused, nullptr));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"No reservation code could be given, so the reservation cannot be added now. "
                                     "Nothing was saved.\n"_s))
      << Messages[0].toStdString();
  // The server engine reports a full disk; the file engine reports a refused change.
  EXPECT_TRUE(Messages[0].contains(Db.IsServer() ? u"disk is full"_s : u"The database refused the change"_s))
      << Messages[0].toStdString();
  // A full disk is no reason to try again at once, so that advice must be absent from the message.
  EXPECT_FALSE(Messages[0].contains(u"please try again"_s));
  ASSERT_TRUE(Db.StopFailingWrites(u"NoNumber"_s, u"BillNo"_s));

  // No number at all: no code is made up, and the editor does not open.
  Messages.clear();
  // With the BillNo table gone, no number can be given at all.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table BillNo"_s));
  TReservation third;
  {
    TReservationEditForm form(third);
    // The editor records the failure and leaves the code empty, and even a guest and a room do not
    // enable OK.
    EXPECT_TRUE(form.NumberingFailed());
    EXPECT_EQ(Child<QLineEdit>(&form, "edtCode")->text(), u""_s);
    form.ApplyGuestChoice(Guest(u"Cy"_s));
    form.ApplyRoomChoice(Room(kToday, {"80.00"}));
    EXPECT_FALSE(OKEnabled(&form));
  }
  EXPECT_FALSE(TReservationEditForm::Execute(third, nullptr));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"No reservation code could be given"_s));
  // The one stored reservation is the stay that took the clashing code above.
  EXPECT_EQ(Scalar(u"Select Count(*) From Reservation"_s), u"1"_s);
}

// A reservation whose nights, services or payments cannot be read is not opened for
// editing: a copy without them would replace them when stored.
TEST_F(ReservationTest, AReservationWhoseLinesCannotBeReadIsNotOpenedForEditing) {
  TStay stay;
  // One service line, so the service table has a row to lose if an editor opened without it.
  stay.Services = {20};
  const TReservation stored = Store(stay);
  // Each line table's read is failed in turn. Each time, the editor must refuse to open, so no
  // save can replace the stored lines with none.
  for (const char* table : {"RoomOccupation", "ReservationService", "ReservationPayment"}) {
    SCOPED_TRACE(table);
    Messages.clear();
    const QString from = QStringLiteral("From %1 ").arg(QLatin1String(table));
    // The hook returns true for statements that read from this table, which makes them fail. The
    // trailing space in the match keeps a longer table name that starts with this one from
    // matching.
    TConnection::SetReadFaultHook([&](const QString& statement, int) { return statement.contains(from); });
    TReservation reservation;
    reservation.Assign(stored);
    {
      TReservationEditForm form(reservation);
      EXPECT_TRUE(form.LinesUnread());
      // No nights were loaded and OK stays disabled, so this form cannot store the stay without
      // its lines.
      EXPECT_EQ(form.RoomNights()->Count(), 0);
      EXPECT_FALSE(OKEnabled(&form));
    }
    // Execute shows one message and returns false instead of opening the dialog.
    EXPECT_FALSE(TReservationEditForm::Execute(reservation, nullptr));
    TConnection::SetReadFaultHook({});
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(u"The reservation could not be read, so it is not opened for editing."_s))
        << Messages[0].toStdString();
    // Both nights and the service line are still stored after every refused opening.
    EXPECT_EQ(Scalar(u"Select Count(*) From RoomOccupation Where IsDelete = 0"_s), u"2"_s);
    EXPECT_EQ(Scalar(u"Select Count(*) From ReservationService Where IsDelete = 0"_s), u"1"_s);
  }
  // Once the lines read again the editor opens with them.
  TReservation reservation;
  reservation.Assign(stored);
  TReservationEditForm form(reservation);
  // With the hook cleared, the same copy opens normally with its two nights.
  EXPECT_FALSE(form.LinesUnread());
  EXPECT_EQ(form.RoomNights()->Count(), 2);
}

TEST_F(ReservationTest, GuestChoiceReplacesContactAndAddressAndDeletedSourceIsDropped) {
  const QString web = AddLookup(6, u"Web"_s);
  TStay stay;
  stay.SourceID = web;
  TReservation reservation = Store(stay);
  // The source is deleted after the stay was stored with it, so the stored SourceID points at
  // nothing listed.
  EXPECT_TRUE(FrameManager->DeleteLookup(web));
  TReservationEditForm form(reservation);
  // A source no longer listed is shown as none.
  EXPECT_EQ(Child<QComboBox>(&form, "cbbSource")->currentText(), u""_s);

  // Typed before the guest choice, so the choice must overwrite them.
  Child<QLineEdit>(&form, "edtGuestEmail")->setText(u"typed@x.org"_s);
  Child<QLineEdit>(&form, "edtCity")->setText(u"Typed City"_s);
  form.ApplyGuestChoice(Guest(u"Dora"_s));
  EXPECT_EQ(Child<QLineEdit>(&form, "edtGuestName")->text(), u"Dora"_s);
  EXPECT_EQ(Child<QLineEdit>(&form, "edtGuestEmail")->text(), u"Dora@mail.com"_s);
  EXPECT_EQ(Child<QLineEdit>(&form, "edtCity")->text(), u"Vigo"_s);
  ClickOK(&form);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(reservation.GuestID(), u"{G-Dora}"_s);
  // Both the source's name and its ID are cleared on save, rather than keeping a link to a deleted
  // entry.
  EXPECT_EQ(reservation.Source(), u""_s);
  EXPECT_EQ(reservation.SourceID(), u""_s);
}

TEST_F(ReservationTest, DeletingTheOnlyServiceLineEmptiesItsGridAndDisablesItsButtons) {
  TStay stay;
  stay.Services = {30};
  TReservation reservation = Store(stay);
  TReservationEditForm form(reservation);
  // The editor's service grid renames column 1 to colName.
  auto* grid = Child<QTableView>(&form, "ServiceTable");
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, kColumnNameRole).toString(), u"colName"_s);
  // Having a row is not enough: delete is enabled only once a row is clicked.
  EXPECT_FALSE(Child<QPushButton>(&form, "btnDeleteService")->isEnabled());
  // Shown so the grid is laid out and the click lands on the row's cell.
  form.show();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
  EXPECT_TRUE(Child<QPushButton>(&form, "btnEditService")->isEnabled());

  // The first delete, answered No, keeps the line. The second, answered Yes, removes it. Both
  // questions have the same text.
  ConfirmAnswer = false;
  QTest::mouseClick(Child<QPushButton>(&form, "btnDeleteService"), Qt::LeftButton);
  EXPECT_EQ(grid->model()->rowCount(), 1);
  ConfirmAnswer = true;
  QTest::mouseClick(Child<QPushButton>(&form, "btnDeleteService"), Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList({u"Are you sure you want to delete this service?"_s,
                                   u"Are you sure you want to delete this service?"_s}));
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_FALSE(Child<QPushButton>(&form, "btnEditService")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(&form, "btnDeleteService")->isEnabled());
  // The menu action follows the buttons when the grid empties.
  EXPECT_FALSE(Child<QAction>(&form, "DeleteServiceAction")->isEnabled());
  EXPECT_DOUBLE_EQ(Money(&form, "edtServiceTotal"), 0);
  // The total falls back to the 200 of rooms.
  EXPECT_DOUBLE_EQ(Money(&form, "edtTotal"), 200);
}

// ---------------------------------------------------------------- list

class ReservationSectionTest : public ReservationTest {
 protected:
  // Each list test opens its own section form, shown at 1200 × 700 so the grid lays out its rows
  // and clicks by position reach them. The caller owns the form.
  std::unique_ptr<TReservationSectionForm> Open() {
    auto form = std::make_unique<TReservationSectionForm>();
    form->resize(1200, 700);
    form->show();
    return form;
  }
  static QTableView* Grid(QWidget* form) { return Child<QTableView>(form, "GridTable"); }
  static QAction* Action(QWidget* form, const char* name) { return Child<QAction>(form, name); }
  // Column 0 holds the code. The codes are listed in the order the grid shows them, so sorting and
  // filtering can be checked.
  static QStringList Codes(QWidget* form) {
    QStringList codes;
    QAbstractItemModel* model = Grid(form)->model();
    for (int row = 0; row < model->rowCount(); ++row) codes << model->index(row, 0).data().toString();
    return codes;
  }
  // Clicks the centre of the row's column 2 cell in the viewport, so the selection changes as it
  // would for a clerk.
  static void ClickRow(QWidget* form, int row) {
    QTableView* grid = Grid(form);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 2)).center());
  }
  // Answers the question that follows a check-out or a booking for today with button.
  static void AnswerOffer(const char* button) {
    WhenModalOpens(QStringLiteral("ReservationOfferForm"), [button](QWidget* offer) {
      QTest::mouseClick(Child<QPushButton>(offer, button), Qt::LeftButton);
    });
  }
  // Empty when no reservation is selected.
  static QString Selected(TReservationSectionForm* form) {
    return form->SelectedRecord() ? form->SelectedRecord()->Code() : QString();
  }
  // Chooses the period type from its menu, types the period and presses Enter.
  static void Period(TReservationSectionForm* form, int periodType, const QDate& from, const QDate& to) {
    // Index 0 filters by booking time, 1 by check-in and 2 by check-out, matching the three menu
    // actions.
    const char* items[] = {"barBookTime", "barCheckIn", "barCheckOut"};
    Child<QAction>(form, items[periodType])->trigger();
    // Both dates are typed over their whole text, and Enter in the To field runs the search.
    for (auto [name, date] : {std::pair{"edtFrom", from}, std::pair{"edtTo", to}}) {
      auto* field = Child<TDateField>(form, name);
      field->selectAll();
      QTest::keyClicks(field, DateToStr(date));
    }
    QTest::keyClick(Child<TDateField>(form, "edtTo"), Qt::Key_Return);
  }
};

// Check-in is enabled for New, Modify and Confirmed, and check-out only for CheckIn. Edit, delete,
// invoice, receipt and note are enabled for every status.
TEST_F(ReservationSectionTest, ActionsFollowTheClickedReservationsStatus) {
  const struct {
    int Status;
    bool CheckIn, CheckOut;
  } cases[] = {
      {rsNew, true, false},      {rsModify, true, false},   {rsConfirmed, true, false}, {rsCheckIn, false, true},
      {rsCheckOut, false, false}, {rsCancel, false, false}, {rsNoShow, false, false},
  };
  // Stays C1 to C7 in case order, which is also their grid order, so row r belongs to case r.
  int n = 0;
  for (const auto& c : cases) {
    TStay stay;
    stay.Code = QStringLiteral("C%1").arg(++n);
    stay.Status = c.Status;
    Store(stay);
  }
  auto form = Open();
  ASSERT_EQ(Codes(form.get()).size(), 7);
  // Clicked in reverse order, so every row is reached by a real change of selection.
  for (int row = 6; row >= 0; --row) {
    SCOPED_TRACE(cases[row].Status);
    ClickRow(form.get(), row);
    // Proves the click really moved the selection before the actions are read.
    ASSERT_EQ(Selected(form.get()), QStringLiteral("C%1").arg(row + 1));
    EXPECT_EQ(Action(form.get(), "CheckInAction")->isEnabled(), cases[row].CheckIn);
    EXPECT_EQ(Action(form.get(), "CheckOutAction")->isEnabled(), cases[row].CheckOut);
    for (const char* action : {"EditAction", "DeleteAction", "InvoiceAction", "ReceiptAction", "DescriptionEditAction"})
      EXPECT_TRUE(Action(form.get(), action)->isEnabled()) << action;
  }
}

// The list reads only what its grid shows; the clicked reservation is made whole for
// the actions on it (the editor, documents and moves read its room, source, address).
TEST_F(ReservationSectionTest, TheClickedReservationIsWholeForItsActions) {
  TStay first;
  first.Code = QStringLiteral("W1");
  // Only W1 gets a source; W2 keeps none.
  first.SourceID = AddLookup(6, QStringLiteral("Phone"));
  Store(first);
  TStay second;
  second.Code = QStringLiteral("W2");
  Store(second);
  // Every row's address and city are made from its own code, so each clicked reservation can be
  // matched to its own values.
  ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral("Update Reservation Set Address = 'Addr ' || Code, "
                                                     "City = 'City ' || Code ")));
  auto form = Open();
  ASSERT_EQ(Codes(form.get()), QStringList({QStringLiteral("W1"), QStringLiteral("W2")}));
  // Row 1 first, then row 0, so each click changes the selection.
  for (int row : {1, 0}) {
    ClickRow(form.get(), row);
    const TReservation* chosen = form->SelectedRecord();
    ASSERT_NE(chosen, nullptr);
    SCOPED_TRACE(chosen->Code().toStdString());
    EXPECT_EQ(chosen->Address(), QStringLiteral("Addr ") + chosen->Code());
    EXPECT_EQ(chosen->City(), QStringLiteral("City ") + chosen->Code());
    // The room ID follows Store's pattern of "{ROOM101-" plus the code, a column the grid does not
    // show.
    EXPECT_EQ(chosen->RoomID(), QStringLiteral("{ROOM101-%1}").arg(chosen->Code()));
    EXPECT_EQ(chosen->GuestID(), QStringLiteral("{GUEST}"));
    EXPECT_EQ(chosen->SourceID(), row == 0 ? first.SourceID : QString());
  }
}

// The editor and the documents start from the stored row read when they run: when it
// cannot be read the action stops and says so, rather than open on the list's row
// whose unread columns (address, room, source) would be saved as blanks.
TEST_F(ReservationSectionTest, AnActionOnAReservationWhoseRowCannotBeReadStopsAndSaysSo) {
  TStay stay;
  stay.Code = u"R1"_s;
  Store(stay);
  ASSERT_TRUE(FrameManager->ExecQuery(u"Update Reservation Set Address = 'Calle Mayor 1' "_s));
  // Fails every read of a reservation by its ID, case-insensitively, from before the list opens,
  // so no whole row of it can be read.
  const auto failWholeReads = [] {
    TConnection::SetReadFaultHook([](const QString& statement, int) {
      return statement.contains(u"From Reservation Where ID"_s, Qt::CaseInsensitive);
    });
  };
  failWholeReads();
  auto form = Open();
  ClickRow(form.get(), 0);
  ASSERT_EQ(Selected(form.get()), u"R1"_s);
  Messages.clear();
  {
    // While noEditor lives, the editor dialog is not expected to open. processEvents lets anything
    // queued by the click run inside that scope.
    TNoModal noEditor(u"ReservationEditForm"_s);
    QTest::mouseClick(Child<QPushButton>(form.get(), "btnEdit"), Qt::LeftButton);
    QApplication::processEvents();
  }
  TConnection::SetReadFaultHook({});
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The data could not be read from the database"_s)) << Messages[0].toStdString();
  // The stored address is intact: nothing was saved as a blank.
  EXPECT_EQ(Scalar(u"Select Address From Reservation"_s), u"Calle Mayor 1"_s);

  QString address;
  // Once reads work again, the editor opens with the stored address and is cancelled.
  WhenModalOpens(u"ReservationEditForm"_s, [&address](QWidget* dialog) {
    address = Child<QLineEdit>(dialog, "edtAddress")->text();
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnEdit"), Qt::LeftButton);
  DropUnusedAnswers();
  EXPECT_EQ(address, u"Calle Mayor 1"_s);
}

// A long list left hidden a while gives its rows back; shown again it reads them again
// and keeps the reservation chosen. A quick look elsewhere keeps them.
TEST_F(ReservationSectionTest, AListLeftHiddenAWhileIsReadAgainWhenShownOnTheSameReservation) {
  for (const char* code : {"H1", "H2", "H3"}) {
    TStay stay;
    stay.Code = QString::fromLatin1(code);
    Store(stay);
  }
  auto form = Open();
  ClickRow(form.get(), 1);
  ASSERT_EQ(Selected(form.get()), QStringLiteral("H2"));
  // Both settings are globals reached by reference. Their values are kept here and put back at the
  // end, so later tests see the usual ones.
  const int delay = THiddenRelease::Delay(), size = THiddenRelease::MinimumSize();
  // From now on, a list of 3 rows is long enough to be released.
  THiddenRelease::MinimumSize() = 3;
  const struct {
    const char* Name;
    int Delay;
    int RowsWhileHidden;
  } cases[] = {{"a quick look elsewhere", 60000, 3}, {"left a while", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    THiddenRelease::Delay() = c.Delay;
    form->SectionHidden();
    // Two passes over the event queue, so a zero-delay release queued during the first pass still
    // gets its turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->List()->Count(), c.RowsWhileHidden);
    // Shown again, the rows are back in the same order, the same reservation is chosen, and it is
    // whole, with its room ID read.
    form->SectionShown();
    EXPECT_EQ(Codes(form.get()), QStringList({QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")}));
    EXPECT_EQ(Selected(form.get()), QStringLiteral("H2"));
    ASSERT_NE(form->SelectedRecord(), nullptr);
    EXPECT_EQ(form->SelectedRecord()->RoomID(), QStringLiteral("{ROOM101-H2}"));
  }
  // A short list keeps its rows however long it stays hidden.
  THiddenRelease::MinimumSize() = 4;
  // With a minimum of 4 and the delay still 0, the 3-row list counts as short and keeps its rows.
  form->SectionHidden();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->List()->Count(), 3);
  form->SectionShown();
  // The saved values are put back for later tests.
  THiddenRelease::Delay() = delay;
  THiddenRelease::MinimumSize() = size;
}

TEST_F(ReservationSectionTest, RightsDecideTheActionsWhereverTheyRun) {
  TStay stay;
  stay.Status = rsCheckIn;
  // One checked-in stay, so check-out is possible as far as the status goes.
  Store(stay);
  const struct {
    // In these cases check-out follows the edit right (17): only "1|17|20" allows it.
    const char* Rights;  // 1 search, 16 add, 17 edit, 18 delete, 19 invoice, 20 receipt, 21 note
    bool Add, Edit, Invoice, Receipt, CheckOut;
  } cases[] = {
      {"1", false, false, false, false, false},
      {"1|16|19", true, false, true, false, false},
      {"1|17|20", false, true, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rights);
    // A new staff member per case. The form is opened after the login, so its buttons show that
    // member's rights.
    LoginAs(QString::fromUtf8(c.Rights));
    auto form = Open();
    EXPECT_EQ(Action(form.get(), "AddAction")->isEnabled(), c.Add);
    EXPECT_EQ(Action(form.get(), "EditAction")->isEnabled(), c.Edit);
    EXPECT_EQ(Action(form.get(), "InvoiceAction")->isEnabled(), c.Invoice);
    EXPECT_EQ(Child<QPushButton>(form.get(), "btnReceipt")->isEnabled(), c.Receipt);
    EXPECT_EQ(Action(form.get(), "CheckOutAction")->isEnabled(), c.CheckOut);
    if (!c.CheckOut) {
      // Triggered anyway (a shortcut, a stale menu): nothing happens without the right.
      Action(form.get(), "CheckOutAction")->trigger();
      // The status stored is still CheckIn after the action was triggered without the right.
      EXPECT_EQ(Scalar(u"Select Status From Reservation"_s).toInt(), rsCheckIn);
    }
  }
}

TEST_F(ReservationSectionTest, CheckInAndOutShowAtOnceAndAFailureIsSaid) {
  TStay first;
  first.Code = u"A1"_s;
  Store(first);
  TStay second;
  second.Code = u"A2"_s;
  second.Guest = u"Bob Ray"_s;
  const TReservation bob = Store(second);
  auto form = Open();
  ClickRow(form.get(), 1);
  // Registered before the trigger, because the offer is modal and opens during it.
  AnswerOffer("btnNotNow");  // the registration card, offered after the check-in
  Action(form.get(), "CheckInAction")->trigger();
  // Column 1 shows the status. It is updated in place, with no new search, so the selection stays
  // on A2.
  EXPECT_EQ(Grid(form.get())->model()->index(1, 1).data().toString(), u"CheckIn"_s);
  EXPECT_EQ(Selected(form.get()), u"A2"_s);  // no search moved the focus
  EXPECT_FALSE(Action(form.get(), "CheckInAction")->isEnabled());
  EXPECT_TRUE(Action(form.get(), "CheckOutAction")->isEnabled());
  EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(bob.ID())).toInt(), rsCheckIn);

  AnswerOffer("btnNotNow");
  Action(form.get(), "CheckOutAction")->trigger();
  EXPECT_EQ(Grid(form.get())->model()->index(1, 1).data().toString(), u"CheckOut"_s);
  EXPECT_FALSE(Action(form.get(), "CheckOutAction")->isEnabled());
  // The two unpaid nights of 100 make the check-out ask first, naming $200.00. ConfirmAnswer is
  // true, so the check-out goes ahead.
  ASSERT_EQ(Messages.size(), 1) << "the unpaid stay was asked about";
  EXPECT_TRUE(Messages[0].contains(u"$200.00"_s));
  Messages.clear();

  // The store cannot write: the clerk is told and the row keeps its status.
  ClickRow(form.get(), 0);
  // With RoomOccupation gone, the check-in cannot be written.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table RoomOccupation"_s));
  Action(form.get(), "CheckInAction")->trigger();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The guest was not checked in"_s));
  // The row keeps New, and check-in stays enabled to try again.
  EXPECT_EQ(Grid(form.get())->model()->index(0, 1).data().toString(), u"New"_s);
  EXPECT_TRUE(Action(form.get(), "CheckInAction")->isEnabled());
}

TEST_F(ReservationSectionTest, GreyRowsStillCountInTheFootersAndDetailsFollowTheClick) {
  // L1 is live with two service lines; X1 is cancelled and X2 a no-show, two nights at 100 each.
  TStay live;
  live.Code = u"L1"_s;
  live.Services = {30, 20};
  Store(live);
  TStay cancelled;
  cancelled.Code = u"X1"_s;
  cancelled.Status = rsCancel;
  Store(cancelled);
  TStay noShow;
  noShow.Code = u"X2"_s;
  noShow.Status = rsNoShow;
  Store(noShow);
  auto form = Open();
  QAbstractItemModel* model = Grid(form.get())->model();
  ASSERT_EQ(Codes(form.get()), QStringList({u"L1"_s, u"X1"_s, u"X2"_s}));
  EXPECT_FALSE(model->index(0, 3).data(Qt::ForegroundRole).isValid());
  // A sample of columns across each grey row. QColor(128, 128, 128) is the grey the list uses.
  for (int row : {1, 2})
    for (int column : {0, 13, 18})
      EXPECT_EQ(model->index(row, column).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
  TGridFooter* footer = GridFooter(Grid(form.get()));
  // All three rows are counted, grey ones included.
  EXPECT_EQ(footer->ItemText(u"colCode"_s), u"3 Record(s)"_s);
  // The total column sums every row: 250 for L1 (200 plus 30 + 20) and 200 each for the cancelled
  // and the no-show, 650 in all.
  EXPECT_EQ(footer->ItemText(u"colTotal"_s), FormatMoneyValue(250 + 200 + 200));

  // The lower pages show the clicked reservation's lines.
  auto* services = Child<QTableView>(form.get(), "ServiceTable");
  // The first row, L1, is selected on opening, and its two lines are shown with their 50 in the
  // footer.
  EXPECT_EQ(services->model()->rowCount(), 2);
  EXPECT_EQ(GridFooter(services)->ItemText(u"colServiceSubtotal"_s), u"Total = "_s + FormatMoneyValue(50));
  // Row 2 has no service lines, so the grid and its footer fall to 0.
  ClickRow(form.get(), 2);
  EXPECT_EQ(services->model()->rowCount(), 0);
  EXPECT_EQ(GridFooter(services)->ItemText(u"colServiceSubtotal"_s), u"Total = "_s + FormatMoneyValue(0));
}

TEST_F(ReservationSectionTest, PeriodTypeDecidesWhichDateThePeriodFilters) {
  TStay oldBooking;  // booked a month ago, arriving today
  oldBooking.Code = u"OLD"_s;
  // Booked 30 days ago at 10:00, arriving today.
  oldBooking.BuildTime = DateTimeToStr(QDateTime(kToday.addDays(-30), QTime(10, 0)));
  Store(oldBooking);
  TStay later;  // booked today, arriving next week, leaving in nine days
  later.Code = u"LATER"_s;
  later.CheckIn = kToday.addDays(7);
  Store(later);
  auto form = Open();
  // Booking time today finds LATER. Check-in today finds OLD. Check-out on today + 9 finds LATER,
  // whose two nights from today + 7 end there. Check-in from 40 to 20 days ago finds nothing,
  // though OLD was booked in that span.
  const struct {
    int PeriodType;
    QDate From, To;
    QStringList Codes;
  } cases[] = {
      {0, kToday, kToday, {u"LATER"_s}},
      {1, kToday, kToday, {u"OLD"_s}},
      {2, kToday.addDays(9), kToday.addDays(9), {u"LATER"_s}},
      {1, kToday.addDays(-40), kToday.addDays(-20), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PeriodType);
    Period(form.get(), c.PeriodType, c.From, c.To);
    EXPECT_EQ(Codes(form.get()), c.Codes);
    // The chosen type is saved as a setting each time a period is searched.
    EXPECT_EQ(ReadPeriodType(), c.PeriodType);
    // Typing a date other than the shown one makes the period a custom one.
    if (c.From != kToday || c.To != kToday) {
      EXPECT_EQ(Child<QComboBox>(form.get(), "cbbBookTime")->currentText(), u"Custom"_s);
    }
  }
  // Kept for the next start, which opens on today.
  form.reset();
  // The first form is already destroyed, so this one reads its start-up state afresh.
  auto again = Open();
  // The next form starts on the last type used, check-in, with its button caption, the dates back
  // on today, and OLD found.
  EXPECT_EQ(again->PeriodType(), 1);
  EXPECT_EQ(Child<QToolButton>(again.get(), "btnPeriod")->text(), u"Chec&k In"_s);
  EXPECT_EQ(Child<TDateField>(again.get(), "edtFrom")->Date(), kToday);
  EXPECT_EQ(Codes(again.get()), QStringList({u"OLD"_s}));
}

// The room stands beside the guest, and the status list narrows what the other
// filters found; the guest filter still counts while a status is chosen.
TEST_F(ReservationSectionTest, RoomIsShownAndTheStatusListFiltersTheRows) {
  // Four stays covering two guests and three statuses: A and B share a guest, as do C and D.
  for (auto [code, status, guest] : {std::tuple{"A", rsNew, "Ann Lee"}, std::tuple{"B", rsCheckIn, "Ann Lee"},
                                     std::tuple{"C", rsCheckIn, "Bob Roe"}, std::tuple{"D", rsCancel, "Bob Roe"}}) {
    TStay stay;
    stay.Code = QString::fromUtf8(code);
    stay.Status = status;
    stay.Guest = QString::fromUtf8(guest);
    Store(stay);
  }
  auto form = Open();
  ASSERT_EQ(Codes(form.get()), QStringList({u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
  QAbstractItemModel* model = Grid(form.get())->model();
  // Column 3 is the room; it is shown, not hidden, and holds Store's room name.
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), u"Room"_s);
  EXPECT_EQ(model->index(0, 3).data().toString(), u"101"_s);
  EXPECT_FALSE(Grid(form.get())->isColumnHidden(3));

  auto* status = Child<QComboBox>(form.get(), "cbbStatus");
  auto* guest = Child<QLineEdit>(form.get(), "edtGuest");
  // The status list starts on (All).
  EXPECT_EQ(status->currentText(), u"(All)"_s);
  const struct {
    const char* Typed;  // typed into the closed status list, which picks the first match
    const char* Guest;
    QStringList Codes;
  } cases[] = {
      {"CheckI", "", {u"B"_s, u"C"_s}},   {"Cancel", "", {u"D"_s}}, {"NoShow", "", {}},
      {"CheckI", "Bob", {u"C"_s}},     {"(", "", {u"A"_s, u"B"_s, u"C"_s, u"D"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    // The guest filter is set for each case. "Bob" together with CheckIn leaves only C.
    guest->setText(QString::fromUtf8(c.Guest));
    // Called before typing, so each case's letters are matched on their own rather than following
    // the last case's.
    StartTypingAfresh();
    QTest::keyClicks(status, QString::fromUtf8(c.Typed));
    EXPECT_EQ(Codes(form.get()), c.Codes);
    // The filter equals the status value stored as the chosen item's data, not the item's index.
    EXPECT_EQ(form->StatusFilter(), status->currentData().toInt());
  }
}

TEST_F(ReservationSectionTest, DeletingTheOnlyReservationDisablesEveryRowAction) {
  Store({});
  auto form = Open();
  ASSERT_EQ(Codes(form.get()).size(), 1);
  // ConfirmAnswer is true, so the delete goes ahead after its one question, which names the code
  // and guest.
  Action(form.get(), "DeleteAction")->trigger();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"Are you sure you want to delete reservation R1 (Ann Lee, "_s));
  EXPECT_TRUE(Codes(form.get()).isEmpty());
  for (const char* action : {"EditAction", "DeleteAction", "InvoiceAction", "ReceiptAction", "CheckInAction",
                             "CheckOutAction", "DescriptionEditAction"})
    EXPECT_FALSE(Action(form.get(), action)->isEnabled()) << action;
  // Add stays enabled with no rows, as it needs no selection.
  EXPECT_TRUE(Action(form.get(), "AddAction")->isEnabled());
}

TEST_F(ReservationSectionTest, EditedReservationIsFocusedAndOneOutsideTheFiltersLeavesTheLastRow) {
  TStay a;
  a.Code = u"A"_s;
  Store(a);
  TStay b;
  b.Code = u"B"_s;
  Store(b);
  TStay c;
  c.Code = u"C"_s;
  Store(c);
  auto form = Open();
  ClickRow(form.get(), 0);
  // Moved out of today's arrivals by the editor: stored, not listed, focus on the last row.
  form->ChoosePeriodType(1);
  // With the check-in period type chosen, Enter in the guest field searches today's arrivals: A, B
  // and C.
  QTest::keyClick(Child<QLineEdit>(form.get(), "edtGuest"), Qt::Key_Return);
  ClickRow(form.get(), 0);
  // The editor gets a room from today + 3, which moves the stay out of today's arrivals, and is
  // saved.
  WhenModalOpens(u"ReservationEditForm"_s, [](QWidget* dialog) {
    auto* editor = static_cast<TReservationEditForm*>(dialog);
    editor->ApplyRoomChoice(Room(kToday.addDays(3), {"70.00"}));
    ClickOK(dialog);
  });
  Action(form.get(), "EditAction")->trigger();
  // A is stored but no longer listed, so the focus goes to the last row, C.
  EXPECT_EQ(Codes(form.get()), QStringList({u"B"_s, u"C"_s}));
  EXPECT_EQ(Selected(form.get()), u"C"_s);

  WhenModalOpens(u"ReservationEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtGuestPhone")->setText(u"555-1234"_s);
    ClickOK(dialog);
  });
  // A double click edits the row. The edited B is focused, and its record shows the new phone.
  emit Grid(form.get())->doubleClicked(Grid(form.get())->model()->index(0, 0));
  EXPECT_EQ(Selected(form.get()), u"B"_s);
  EXPECT_EQ(form->SelectedRecord()->GuestPhone(), u"555-1234"_s);
}

// ---- a right taken away at another desk ----

// The screen was not refreshed, so its buttons still look enabled; the next action
// (the Add button, a double click, the Delete button) asks the right as it runs and
// is refused, naming the right; nothing opens and nothing is stored.
TEST_F(ReservationSectionTest, ARightRemovedAtAnotherDeskStopsTheNextAction) {
  Store(TStay{});
  // Count and highest RowVersion of the live rows, read again at the end to show that nothing was
  // stored.
  const QString stored = Scalar(u"Select Count(*) || '/' || Max(RowVersion) From Reservation Where IsDelete = 0"_s);
  auto form = Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ClickRow(form.get(), 0);
  const QString role = QuotedStr(FrameManager->GetCurrentStaff()->RoleID());
  // Changes this member's role on a separate connection, as another desk would, without the form
  // hearing of it.
  const auto otherDesk = [&](const char* rights) {
    TConnection other;
    other.Open(Db.FileName());
    other.ExecScript(FormatSQL("Update Role Set RightStr = %s Where ID = %s", {QuotedStr(QString::fromUtf8(rights)), role}));
  };
  // The refusal text for a right, as the action must show it.
  const auto said = [](const char* right) {
    return QStringList{QStringLiteral("You do not hold the right \"%1\" (any more); nothing was done.").arg(QString::fromUtf8(right))};
  };
  // No editor may open anywhere in this test.
  TNoModal noEditor(u"ReservationEditForm"_s);

  // Rights 1, 17 and 18 leave out 16, adding.
  otherDesk("1|17|18");  // no more adding
  auto* add = Child<QPushButton>(form.get(), "btnAdd");
  // The button still looks enabled, as the form was not refreshed.
  EXPECT_TRUE(add->isEnabled());
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_EQ(Messages, said("Add reservation"));
  // After the refusal the buttons follow the current rights: Add is off, Edit still on.
  EXPECT_FALSE(add->isEnabled());  // the buttons follow now
  EXPECT_TRUE(Child<QPushButton>(form.get(), "btnEdit")->isEnabled());

  // Rights 1 and 18 leave out 17, editing.
  otherDesk("1|18");  // no more editing
  Messages.clear();
  emit Grid(form.get())->doubleClicked(Grid(form.get())->model()->index(0, 0));
  EXPECT_EQ(Messages, said("Edit reservation"));
  EXPECT_FALSE(Child<QPushButton>(form.get(), "btnEdit")->isEnabled());

  // Right 1 alone leaves out 18, deleting.
  otherDesk("1");  // no more deleting
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnDelete"), Qt::LeftButton);
  EXPECT_EQ(Messages, said("Delete reservation"));
  // Same count and same highest RowVersion: nothing was deleted or changed.
  EXPECT_EQ(Scalar(u"Select Count(*) || '/' || Max(RowVersion) From Reservation Where IsDelete = 0"_s), stored);
}

// The editor was opened with the right; it is taken away at another desk before OK:
// OK is refused, naming the right, the editor stays with what was typed, nothing is
// stored.
TEST_F(ReservationSectionTest, ARightRemovedWhileTheEditorIsOpenRefusesItsOK) {
  Store(TStay{});
  auto form = Open();
  ClickRow(form.get(), 0);
  // RowVersion and phone together, compared after the refused OK.
  const QString before = Scalar(u"Select RowVersion || '/' || GuestPhone From Reservation"_s);
  const QString role = QuotedStr(FrameManager->GetCurrentStaff()->RoleID());
  WhenModalOpens(u"ReservationEditForm"_s, [&](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtGuestPhone")->setText(u"555-1234"_s);
    TConnection other;
    other.Open(Db.FileName());
    // Rights 1 and 16 lack 17, editing. They are changed inside the dialog, after the editor
    // opened with the right.
    other.ExecScript(FormatSQL("Update Role Set RightStr = '1|16' Where ID = %s", {role}));
    other.Close();
    Messages.clear();
    ClickOK(dialog);
    EXPECT_EQ(Messages, QStringList{u"You do not hold the right \"Edit reservation\" (any more); nothing was done."_s});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtGuestPhone")->text(), u"555-1234"_s);
    // The dialog is rejected here, so the modal loop ends once the checks are done.
    static_cast<QDialog*>(dialog)->reject();
  });
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(Scalar(u"Select RowVersion || '/' || GuestPhone From Reservation"_s), before);
}

TEST_F(ReservationSectionTest, DocumentFileIsProposedAsINVOrRECAndTheCode) {
  TStay stay;
  stay.Code = u"2405010007"_s;
  Store(stay);
  auto form = Open();
  // The proposed name is INV or REC followed by the code, with pdf as the default suffix.
  for (const auto& [action, name] : {std::pair{"InvoiceAction", "INV2405010007"}, {"ReceiptAction", "REC2405010007"}}) {
    SCOPED_TRACE(action);
    QString proposed;
    QString suffix;
    WhenModalOpens(u"SaveDocumentDialog"_s, [&](QWidget* dialog) {
      auto* files = static_cast<QFileDialog*>(dialog);
      suffix = files->defaultSuffix();
      // fileNameEdit is the name field of Qt's widget-based file dialog. It is read only when
      // found.
      if (auto* edit = files->findChild<QLineEdit*>(u"fileNameEdit"_s)) proposed = edit->text();
      files->reject();
    });
    Action(form.get(), action)->trigger();
    EXPECT_EQ(proposed, QString::fromUtf8(name));
    EXPECT_EQ(suffix, u"pdf"_s);
    // The file dialog was cancelled, so no file was written and no message shown.
    EXPECT_TRUE(Messages.isEmpty());  // cancelled: nothing written, nothing said
  }
}

TEST_F(ReservationSectionTest, AFailedDeleteIsSaidAndKeepsTheRow) {
  TStay a;
  a.Code = u"A"_s;
  Store(a);
  TStay b;
  b.Code = u"B"_s;
  Store(b);
  auto form = Open();
  ClickRow(form.get(), 1);
  // The store refuses the second half of the delete: nothing may be deleted.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Create Trigger KeepNights Before Update On RoomOccupation "
                                      "Begin Select Raise(Abort, 'locked'); End"_s));
  // A trigger now aborts every update of RoomOccupation, refusing the half of the delete that
  // touches the nights.
  Action(form.get(), "DeleteAction")->trigger();
  // One question, answered Yes, then the failure with the database's reason.
  ASSERT_EQ(Messages.size(), 2);
  EXPECT_TRUE(Messages[0].startsWith(u"Are you sure you want to delete reservation B ("_s));
  EXPECT_EQ(Messages[1], u"The record could not be deleted, please try again.\n"
                         "The database refused the change (constraint failed)."_s);
  EXPECT_EQ(Codes(form.get()), QStringList({u"A"_s, u"B"_s}));
  EXPECT_EQ(Selected(form.get()), u"B"_s);
  // Both reservations are still live in the table.
  EXPECT_EQ(Scalar(u"Select Count(*) From Reservation Where IsDelete = 0"_s).toInt(), 2);
  // A new search still lists both.
  QTest::keyClick(Child<QLineEdit>(form.get(), "edtGuest"), Qt::Key_Return);
  EXPECT_EQ(Codes(form.get()), QStringList({u"A"_s, u"B"_s}));
}

TEST_F(ReservationSectionTest, AFailedSearchEmptiesTheListInsteadOfKeepingOldRows) {
  Store({});
  auto form = Open();
  ASSERT_EQ(Codes(form.get()).size(), 1);
  TReservationList list;
  // The direct search first returns the one row, so the empty list afterwards comes from the
  // failure alone.
  EXPECT_TRUE(FrameManager->SearchReservations(&list, {}, {}, kToday, kToday));
  ASSERT_EQ(list.Count(), 1);
  // With the table renamed, the search cannot read.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table Reservation Rename To ReservationAway"_s));
  EXPECT_TRUE(FrameManager->SearchReservations(&list, {}, {}, kToday, kToday).IsFailed());
  EXPECT_EQ(list.Count(), 0);
  QTest::keyClick(Child<QLineEdit>(form.get(), "edtGuest"), Qt::Key_Return);
  EXPECT_TRUE(Codes(form.get()).isEmpty());
  EXPECT_FALSE(Action(form.get(), "EditAction")->isEnabled());
  // Renamed back, so the fixture's later steps find the table.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table ReservationAway Rename To Reservation"_s));
}

// ---------------------------------------------------------------- booking through the dialogs

// Answers a dialog the code under test opens with steps, once it is the active window;
// a dialog the steps left open is a failure and is closed, so a broken answer cannot
// hang the run.
void Answer(const char* formName, std::function<void(QWidget*)> steps) {
  WhenModalOpens(QString::fromLatin1(formName), [steps](QWidget* dialog) {
    // Activated and waited for, so the keys and clicks in steps reach this dialog.
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    steps(dialog);
    // If the steps left the dialog open, it is rejected after the failure is recorded, so the
    // modal loop that opened it returns.
    if (auto* open = qobject_cast<QDialog*>(dialog); open && open->isVisible()) {
      ADD_FAILURE() << "the dialog was left open";
      open->reject();
    }
  });
}

// In a picker opened by the code under test: runs the waiting search now, as its timer
// would once it ran out (it may already have on a slow machine).
void SearchNow(QWidget* picker) {
  auto* timer = picker->findChild<QTimer*>(QStringLiteral("SearchTimer"));
  ASSERT_NE(timer, nullptr);
  // Runs only while active: an inactive timer has already run its search.
  if (timer->isActive()) QMetaObject::invokeMethod(timer, "timeout");
}

void TypeInto(QWidget* field, const QString& text) {
  // Focus first, then the whole text of a spin box or line edit is selected, so the typed text
  // replaces it. Other widgets just get the keys.
  field->setFocus();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  QTest::keyClicks(field, text);
}

void Click(QWidget* form, const char* button) { QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton); }

// Removes every stored reservation and its lines, so that the next case starts afresh.
void ForgetReservations() {
  // Deletes rows outright rather than marking IsDelete, so no code or room night from the last
  // case is left for the next.
  for (const char* table : {"Reservation", "RoomOccupation", "ReservationService", "ReservationPayment"})
    ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral("Delete From %1").arg(QLatin1String(table))));
}

// Overtyping a date digit by digit (click, Home, the digits, then Tab or Enter) passes
// through other valid dates: 2027-12-13 on the way from 2026-12-13 to 2027-01-15 would
// have moved check-out to 2027-12-14, a stay of 333 nights. The rules act on the
// finished date only.
TEST_F(ReservationTest, DateRulesActOnTheFinishedDateNotOnTheTextOnTheWay) {
  // Stored from 2026-12-13 for two nights, so the check-out is 2026-12-15.
  const QDate in(2026, 12, 13);
  const struct {
    const char* Name;
    const char* Field;
    const char* Typed;
    Qt::Key Finish;
    QDate CheckIn, CheckOut;
  } cases[] = {
      {"check-in later, Tab", "edtCheckIn", "20270115", Qt::Key_Tab, QDate(2027, 1, 15), QDate(2027, 1, 16)},
      {"check-in later, Enter", "edtCheckIn", "20270115", Qt::Key_Return, QDate(2027, 1, 15), QDate(2027, 1, 16)},
      {"check-in earlier", "edtCheckIn", "20261201", Qt::Key_Tab, QDate(2026, 12, 1), in.addDays(2)},
      {"check-out later", "edtCheckOut", "20270115", Qt::Key_Tab, in, QDate(2027, 1, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStay stay;
    stay.CheckIn = in;
    TReservation stored = Store(stay);
    TReservationEditForm form(stored);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* field = Child<TDateField>(&form, c.Field);
    // Click, then Home puts the cursor at the start, so each digit overtypes one place of the
    // shown date.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Home);
    for (const char digit : std::string(c.Typed)) {
      QTest::keyClick(field, digit);
      // After every digit the room is still there, so no date rule ran on the text in between.
      EXPECT_EQ(Child<QLineEdit>(&form, "edtRoom")->text(), u"101"_s) << "a rule ran at " << field->text().toStdString();
    }
    // Tab or Enter finishes the entry, and only then do the rules act. A check-in past the old
    // check-out moves check-out to the next day; an earlier check-in or a later check-out leaves
    // the other date as it was; the room goes in every case.
    QTest::keyClick(field, c.Finish);
    EXPECT_EQ(Child<TDateField>(&form, "edtCheckIn")->Date(), c.CheckIn);
    EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), c.CheckOut);
    EXPECT_EQ(Child<QLineEdit>(&form, "edtRoom")->text(), u""_s) << "a changed stay needs its room chosen again";
    EXPECT_TRUE(form.isVisible());
    // No question or message along the way.
    EXPECT_TRUE(Messages.isEmpty());
    ForgetReservations();
  }
}

// A discount or tax the editor cannot read is refused on OK with a message; nothing
// is stored, and what was typed stays.
TEST_F(ReservationTest, UnreadableDiscountOrTaxIsRefusedOnOKNotStoredAsZero) {
  // Said is a piece of the expected message. Text with letters or an exponent is not an amount,
  // and 1,000,000,000 lies past the range of ±999,999,999.99.
  const struct {
    const char* Field;
    const char* Typed;
    const char* Said;
  } cases[] = {{"edtDiscount", "10 euros", "is not an amount"},
               {"edtTax", "1e3", "is not an amount"},
               {"edtDiscount", "1,000,000,000", "from -999,999,999.99 to 999,999,999.99"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TStay stay;
    stay.Discount = 5;
    // Stored with a discount of 5, which must still be the stored discount afterwards.
    TReservation stored = Store(stay);
    TReservationEditForm form(stored);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* field = Child<TAmountEdit>(&form, c.Field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromUtf8(c.Typed));
    ClickOK(&form);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.takeFirst().contains(QString::fromUtf8(c.Said)));
    // The typed text stays and the focus returns to the field, ready for correcting.
    EXPECT_EQ(field->text(), QString::fromUtf8(c.Typed));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_DOUBLE_EQ(Scalar(u"Select Discount From Reservation"_s).toDouble(), 5);
    ForgetReservations();
  }
}

// The reservation's totals are limited to 999,999,999.99 either way: a service line
// or a payment that would take any of them past it is refused in its dialog, saying
// so, and the editor keeps its lines and totals as they were.
TEST_F(ReservationTest, LinesThatWouldTakeTheTotalsPastTheirRangeAreRefused) {
  AddTaxRatio(u"VAT"_s, 10);
  // Taken is whether the line dialog accepts the typed amount; when it refuses, the editor keeps
  // its lines and totals.
  const struct {
    const char* Name;
    std::vector<double> Services;
    const char* Button;
    const char* Dialog;
    const char* Field;
    const char* Typed;
    bool Taken;
  } cases[] = {
      // 900,000,000 + 200 of rooms, taxed at 10 %: a total of 990,000,220.00 fits.
      {"service line that fits", {800000000.0}, "btnAddService", "ReservationServiceEditForm", "edtRate",
       "99,999,999.99", true},
      // A second one takes the total (tax included) past the range.
      {"service line past the total", {800000000.0, 99999999.99}, "btnAddService", "ReservationServiceEditForm",
       "edtRate", "99,999,999.99", false},
      {"payment past the paid total", {}, "btnAddPayment", "ReservationPaymentEditForm", "edtTotal",
       "99,999,999.99", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStay stay;
    stay.Services = c.Services;
    stay.TaxRatio = 10;
    TReservation stored = Store(stay);
    TReservationEditForm form(stored);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The total before the dialog, compared after a refused line.
    const double totalBefore = Money(&form, "edtTotal");
    const QString field = QString::fromUtf8(c.Field);
    const QString typed = QString::fromUtf8(c.Typed);
    // Only the service dialog needs a name before its OK.
    const bool isService = QString::fromUtf8(c.Dialog) == u"ReservationServiceEditForm"_s;
    Answer(c.Dialog, [field, typed, isService](QWidget* dialog) {
      if (isService) Child<QLineEdit>(dialog, "edtServiceName")->setText(u"Hall"_s);
      TypeInto(Child<TAmountEdit>(dialog, field.toLatin1().constData()), typed);
      Click(dialog, "btnOK");
      // A refused OK leaves the dialog open; Cancel then closes it, so the Answer helper does not
      // report it left open.
      if (dialog->isVisible()) Click(dialog, "btnCancel");
    });
    Click(&form, c.Button);
    if (c.Taken) {
      EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
      // A taken line changes the total (a service) or the amount paid (a payment).
      EXPECT_NE(Money(&form, "edtTotal") + Money(&form, "edtPaid"), totalBefore);
    } else {
      ASSERT_EQ(Messages.size(), 1) << Messages.join(u"|"_s).toStdString();
      EXPECT_TRUE(Messages.takeFirst().contains(u"would pass $999,999,999.99"_s));
      EXPECT_DOUBLE_EQ(Money(&form, "edtTotal"), totalBefore);
      // When refused, the editor still has only the lines it was opened with.
      EXPECT_EQ(form.Services()->Count(), static_cast<int>(c.Services.size()));
    }
    form.reject();  // asks, as the line added changed the reservation
    Messages.clear();
    ForgetReservations();
  }
}

// A new reservation starts with the hotel's default tax ratio, so that a payment taken
// at once already sees the tax; a stored one keeps the ratio it was saved with.
TEST_F(ReservationTest, NewReservationStartsWithTheDefaultTaxRatioAndAStoredOneKeepsItsOwn) {
  const QString vat = AddTaxRatio(u"VAT"_s, 10);
  const QString reduced = AddTaxRatio(u"Reduced"_s, 5);
  const QString gone = AddTaxRatio(u"Old"_s, 7);
  // Deleted, so its ID can stay in the setting while it is no longer listed.
  ASSERT_TRUE(FrameManager->DeleteTaxRatio(gone));
  const struct {
    const char* Case;
    QString Chosen;  // the stored setting; empty: none chosen
    bool Stored;     // open a stored reservation without a ratio instead of a new one
    QString Shown;   // the ratio the editor starts with; empty: none
  } cases[] = {
      {"none chosen: the first ratio", {}, false, u"VAT(10.00%)"_s},
      {"the chosen ratio", reduced, false, u"Reduced(5.00%)"_s},
      {"a deleted choice: the first ratio", gone, false, u"VAT(10.00%)"_s},
      {"a stored reservation keeps having none", reduced, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The setting is written for each case; an empty value means none chosen.
    FrameManager->SetConfigStr(u"Config"_s, QString::fromUtf8(kDefaultTaxRatioIdent), c.Chosen);
    // A stored reservation is saved without a ratio; a new one is default-constructed.
    TReservation reservation = c.Stored ? Store({}) : TReservation();
    TReservationEditForm form(reservation);
    EXPECT_EQ(Child<QComboBox>(&form, "cbbTaxRatio")->currentText(), c.Shown);
    if (c.Stored) {
      // A stored stay with no ratio keeps none: no tax, and a balance of the 200 of rooms.
      EXPECT_DOUBLE_EQ(Money(&form, "edtTax"), 0);
      EXPECT_DOUBLE_EQ(Money(&form, "edtBalance"), 200);
    }
    ForgetReservations();
  }
}

// A new payment starts at what is still owed, selected, so that settling the bill is a
// click on OK and a part payment is typed over it; with nothing owed it starts empty
// and cannot be taken as it is.
TEST_F(ReservationTest, NewPaymentStartsAtTheBalance) {
  TStay stay;
  stay.TaxRatio = 10;
  AddTaxRatio(u"VAT"_s, 10);
  TReservation stored = Store(stay);  // 200 of rooms + 10 % tax
  TReservationEditForm form(stored);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Offered is what the dialog starts at. With 200 of rooms and 10 % tax the balance is 220; a
  // part payment of 50 leaves 170, and taking 170 as offered leaves 0.
  const struct {
    const char* Case;
    double Offered;
    const char* Typed;  // nullptr: OK as offered
    double BalanceAfter;
  } steps[] = {
      {"part payment typed over the balance", 220, "50", 170},
      {"the rest taken as offered", 170, nullptr, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Case);
    double offered = -1;
    bool selected = false;
    Answer("ReservationPaymentEditForm", [&](QWidget* dialog) {
      auto* amount = Child<TAmountEdit>(dialog, "edtTotal");
      offered = amount->value();
      // The whole text must be selected, so typing replaces the offer rather than adding to it.
      selected = amount->hasSelectedText() && amount->selectedText() == amount->text();
      // Keys typed straight after opening replace the selected offer: 50 instead of 220.
      if (step.Typed) QTest::keyClicks(amount, QString::fromUtf8(step.Typed));
      Click(dialog, "btnOK");
    });
    Click(&form, "btnAddPayment");
    EXPECT_DOUBLE_EQ(offered, step.Offered);
    EXPECT_TRUE(selected);
    EXPECT_DOUBLE_EQ(Money(&form, "edtBalance"), step.BalanceAfter);
  }
  // With nothing owed, the dialog starts at 0 with OK disabled. It is cancelled, so the amount
  // paid stays at 220.
  bool okEnabled = true;
  double offered = -1;
  Answer("ReservationPaymentEditForm", [&](QWidget* dialog) {
    offered = Child<TAmountEdit>(dialog, "edtTotal")->value();
    okEnabled = OKEnabled(dialog);
    Click(dialog, "btnCancel");
  });
  Click(&form, "btnAddPayment");
  EXPECT_DOUBLE_EQ(offered, 0);
  EXPECT_FALSE(okEnabled);
  EXPECT_DOUBLE_EQ(Money(&form, "edtPaid"), 220);
  form.reject();
}

// The hotel-wide lists behind the editor's "..." buttons (sources, guarantees, tax
// ratios) change only with the right to the hotel's settings; choosing from them
// needs none.
TEST_F(ReservationTest, ListButtonsInTheEditorNeedTheSettingsRight) {
  // "1|16|17" lacks 10, the settings right; "1|10|16|17" holds it.
  for (const auto& [rights, allowed] : {std::pair{"1|16|17", false}, std::pair{"1|10|16|17", true}}) {
    SCOPED_TRACE(rights);
    LoginAs(QString::fromUtf8(rights));
    // A stored reservation per member, removed again at the end of the case.
    TReservation reservation = Store({});
    TReservationEditForm form(reservation);
    for (const char* button : {"btnSource", "btnGuarantee", "btnTaxRatio"})
      EXPECT_EQ(Child<QPushButton>(&form, button)->isEnabled(), allowed) << button;
    for (const char* list : {"cbbSource", "cbbGuarantee", "cbbTaxRatio"})
      EXPECT_TRUE(Child<QComboBox>(&form, list)->isEnabled()) << list;
    ForgetReservations();
  }
}


// A hotel of one double room, 101, priced 80.00 a night by its "Rack" rate from today
// on, and a breakfast at 12.50.
class BookingTest : public ReservationSectionTest {
 protected:
  void SetUp() override {
    // The base SetUp logs in first; the hotel's rows are then written straight into the tables.
    ReservationSectionTest::SetUp();
    // One room type, Double, for two adults, one child and one infant.
    Exec(u"Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, CanSmoking, "
         "IsDelete) Values('{T-D}', 'Double', '', 2, 1, 1, '', '', 0, 0)"_s);
    Exec(u"Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, BedTypeID, "
         "BedType, CanSmoking, IsDelete) Values('{ROOM-101}', '101', '', '101', '{T-D}', 'Double', 2, 1, 1, '', '', "
         "0, 0)"_s);
    Exec(u"Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
         "Values('{R-RACK}', '{T-D}', 'Double', 'Rack', '', '', 1, 0)"_s);
    // Rack prices each of the ten days from today at 80.00.
    for (int day = 0; day < 10; ++day)
      Exec(FormatSQL("Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) "
                     "Values('{R-RACK}', %s, 80.00, '{T-D}', 'Rack')",
                     {QuotedStr(DateToStr(kToday.addDays(day)))}));
    TService breakfast;
    breakfast.SetName(u"Breakfast"_s);
    breakfast.SetCode(u"BRK"_s);
    breakfast.SetRate(12.5);
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(FrameManager->SaveService(&breakfast));
    // VAT at 10 %, the only listed ratio.
    AddTaxRatio(u"VAT"_s, 10);
  }
  // The statement is printed with a failed assertion. As an ASSERT inside a helper, it ends only
  // this call.
  void Exec(const QString& statement) { ASSERT_TRUE(FrameManager->ExecQuery(statement)) << statement.toStdString(); }
};

TEST_F(BookingTest, AStayBookedThroughThePickersAndLineDialogsIsStoredAndFocused) {
  // Another booking is already listed, so the new one has to be found and focused among two rows.
  Store({});  // another booking already listed
  auto form = Open();
  Answer("ReservationEditForm", [](QWidget* editor) {
    // The room picker: two nights instead of one, searched when the wait runs out.
    Answer("RoomSelectForm", [](QWidget* picker) {
      // Check-out typed as today + 2. The picker searches when its timer runs out, which SearchNow
      // makes happen at once.
      TypeInto(Child<TDateField>(picker, "edtCheckOut"), DateToStr(kToday.addDays(2)));
      SearchNow(picker);
      auto* grid = Child<QTableView>(picker, "grdRoom");
      // The one room exists and is free.
      ASSERT_EQ(grid->model()->rowCount(), 1);
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
      Click(picker, "btnOK");
    });
    Click(editor, "btnRoom");
    EXPECT_EQ(Child<QLineEdit>(editor, "edtRoom")->text(), u"101"_s);
    EXPECT_EQ(Child<TDateField>(editor, "edtCheckOut")->Date(), kToday.addDays(2));
    // Two nights at the Rack 80.00 make 160.
    EXPECT_EQ(Child<QTableView>(editor, "RateTable")->model()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(Money(editor, "edtRoomTotal"), 160);
    EXPECT_FALSE(OKEnabled(editor));  // no guest yet

    // The guest picker: a guest added there comes back at once.
    Answer("GuestSelectForm", [](QWidget* picker) {
      SearchNow(picker);
      // Registered inside the picker's answer, so it is ready when the picker's Add opens the
      // guest form.
      Answer("GuestEditForm", [](QWidget* dialog) {
        QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), u"Zoe New"_s);
        QTest::keyClicks(Child<QLineEdit>(dialog, "edtEmail"), u"zoe@mail.com"_s);
        Click(dialog, "btnOK");
      });
      Click(picker, "btnAdd");
    });
    Click(editor, "btnGuest");
    EXPECT_EQ(Child<QLineEdit>(editor, "edtGuestName")->text(), u"Zoe New"_s);
    EXPECT_EQ(Child<QLineEdit>(editor, "edtGuestEmail")->text(), u"zoe@mail.com"_s);
    EXPECT_TRUE(OKEnabled(editor));

    // Two breakfasts through the service picker of the service-line dialog.
    Answer("ReservationServiceEditForm", [](QWidget* dialog) {
      Answer("ServiceSelectForm", [](QWidget* picker) {
        QTest::keyClicks(Child<QLineEdit>(picker, "edtName"), u"Break"_s);
        SearchNow(picker);
        Click(picker, "btnOK");
      });
      Click(dialog, "btnServiceName");
      // Two breakfasts at 12.50 make 25, so the net total is 160 + 25 = 185.
      TypeInto(Child<QSpinBox>(dialog, "edtQuantity"), u"2"_s);
      Click(dialog, "btnOK");
    });
    Click(editor, "btnAddService");
    EXPECT_EQ(Child<QTableView>(editor, "ServiceTable")->model()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(Money(editor, "edtServiceTotal"), 25);
    EXPECT_DOUBLE_EQ(Money(editor, "edtNetTotal"), 185);

    // A discount of 10 and VAT at 10 % give a tax of 17.50 on 175 and a total of 192.50.
    TypeInto(Child<TAmountEdit>(editor, "edtDiscount"), u"10"_s);
    auto* taxRatio = Child<QComboBox>(editor, "cbbTaxRatio");
    taxRatio->setCurrentIndex(taxRatio->findText(u"VAT"_s, Qt::MatchContains));
    EXPECT_DOUBLE_EQ(Money(editor, "edtTax"), 17.5);
    EXPECT_DOUBLE_EQ(Money(editor, "edtTotal"), 192.5);

    // A card payment of 100.00.
    Answer("ReservationPaymentEditForm", [](QWidget* dialog) {
      QTest::mouseClick(Child<QRadioButton>(dialog, "edtCreditCard"), Qt::LeftButton, {}, QPoint(6, 6));
      TypeInto(Child<TAmountEdit>(dialog, "edtTotal"), u"100"_s);
      // The card number is typed in full; only its masked form is stored.
      QTest::keyClicks(Child<QLineEdit>(dialog, "edtCreditCardNo"), u"4111111111111111"_s);
      QTest::keyClicks(Child<QLineEdit>(dialog, "edtNameOnCard"), u"ZOE NEW"_s);
      Click(dialog, "btnOK");
    });
    Click(editor, "btnAddPayment");
    EXPECT_EQ(Child<QTableView>(editor, "PaymentTable")->model()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(Money(editor, "edtPaid"), 100);
    // 192.50 − 100 = 92.50 still owed.
    EXPECT_DOUBLE_EQ(Money(editor, "edtBalance"), 92.5);
    // To look at a filled editor.
    if (const QString shots = qEnvironmentVariable("VELMORA_SHOT_DIR"); !shots.isEmpty())
      editor->grab().save(shots + QStringLiteral("/booked-editor.png"));
    // The stay starts today, so saving it brings the check-in offer, answered Not now.
    AnswerOffer("btnNotNow");  // the stay starts today
    ClickOK(editor);
  });
  // The whole booking runs inside the editor's answer, during this trigger.
  Action(form.get(), "AddAction")->trigger();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();

  // After OK the new booking is the selected row.
  ASSERT_NE(form->SelectedRecord(), nullptr);
  const TReservation* booked = form->SelectedRecord();
  EXPECT_EQ(booked->GuestName(), u"Zoe New"_s);
  EXPECT_EQ(booked->Room(), u"101"_s);
  EXPECT_EQ(Codes(form.get()).size(), 2);
  const QString id = QuotedStr(booked->ID());
  EXPECT_DOUBLE_EQ(Scalar(u"Select Total From Reservation Where ID = "_s + id).toDouble(), 192.5);
  EXPECT_DOUBLE_EQ(Scalar(u"Select Balance From Reservation Where ID = "_s + id).toDouble(), 92.5);
  // Both booked nights are stored on room 101.
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomOccupation Where RoomID = '{ROOM-101}' And ReservationID = "_s + id)
                .toInt(), 2);
  // Of the card only its last four digits are kept.
  EXPECT_EQ(Scalar(u"Select CreditCardNo From ReservationPayment Where ReservationID = "_s + id), u"**** **** **** 1111"_s);
  EXPECT_EQ(Scalar(u"Select Quantity From ReservationService Where ReservationID = "_s + id).toInt(), 2);
  // The lower pages show the new booking's lines.
  EXPECT_EQ(Child<QTableView>(form.get(), "ServiceTable")->model()->rowCount(), 1);
  EXPECT_EQ(Child<QTableView>(form.get(), "PaymentTable")->model()->rowCount(), 1);

  // Its room is taken now: the picker offers nothing for those nights.
  TReservation another;
  // A second Add for the same dates: the picker finds no free room, and the editor is cancelled
  // with none chosen.
  Answer("ReservationEditForm", [](QWidget* editor) {
    Answer("RoomSelectForm", [](QWidget* picker) {
      SearchNow(picker);
      EXPECT_EQ(Child<QTableView>(picker, "grdRoom")->model()->rowCount(), 0);
      Click(picker, "btnCancel");
    });
    Click(editor, "btnRoom");
    EXPECT_TRUE(Child<QLineEdit>(editor, "edtRoom")->text().isEmpty());
    Click(editor, "btnCancel");
  });
  Action(form.get(), "AddAction")->trigger();
}

// A new reservation handed a room and a night (as the room chart does) opens on that
// stay with the room at its cheapest rate; a room that cannot be had keeps the dates.
TEST_F(BookingTest, ANewReservationGivenARoomAndANightStartsWithThemAtTheCheapestRate) {
  // A cheaper "Web" rate for 101 that prices only the first three days.
  Exec(u"Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
       "Values('{R-WEB}', '{T-D}', 'Double', 'Web', '', '', 1, 0)"_s);
  // Web at 70.00 prices today, tomorrow and the day after only.
  for (int day = 0; day < 3; ++day)
    Exec(FormatSQL("Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) "
                   "Values('{R-WEB}', %s, 70.00, '{T-D}', 'Web')",
                   {QuotedStr(DateToStr(kToday.addDays(day)))}));
  // Night is days from today for a one-night stay. On night 1 both rates price it, and Web's 70
  // wins; on night 5 only Rack prices it, at 80. An unknown room gives no room and no nights,
  // while the dates handed in stay.
  const struct {
    const char* Name;
    const char* RoomID;
    int Night;
    const char* Room;
    int Nights;
    double RoomTotal;
  } cases[] = {
      {"cheaper rate wins", "{ROOM-101}", 1, "101", 1, 70},
      {"only one rate prices the night", "{ROOM-101}", 5, "101", 1, 80},
      {"room not there", "{ROOM-999}", 2, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReservation reservation;
    reservation.SetRoomID(QString::fromUtf8(c.RoomID));
    // A room name is handed in that must not survive when the room is not there.
    reservation.SetRoom(u"999"_s);
    reservation.SetCheckInDate(DateToStr(kToday.addDays(c.Night)));
    reservation.SetCheckOutDate(DateToStr(kToday.addDays(c.Night + 1)));
    TReservationEditForm form(reservation);
    EXPECT_EQ(Child<TDateField>(&form, "edtCheckIn")->Date(), kToday.addDays(c.Night));
    EXPECT_EQ(Child<TDateField>(&form, "edtCheckOut")->Date(), kToday.addDays(c.Night + 1));
    EXPECT_EQ(Child<QLineEdit>(&form, "edtRoom")->text(), QString::fromUtf8(c.Room));
    EXPECT_EQ(form.RoomNights()->Count(), c.Nights);
    EXPECT_DOUBLE_EQ(Money(&form, "edtRoomTotal"), c.RoomTotal);
    EXPECT_EQ(reservation.Room(), QString::fromUtf8(c.Room));  // never the name handed in for a room not had
    // What it opened with is its starting point: Cancel asks nothing.
    form.reject();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    ForgetReservations();
  }
}

TEST_F(ReservationSectionTest, DocumentIsWrittenAndConfirmedOrItsFailureIsSaid) {
  TStay stay;
  stay.Code = u"2405010007"_s;
  stay.Services = {30};
  Store(stay);
  auto form = Open();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QStringList opened;
  // The shell hook records requests to open a file instead of opening it, and reports success.
  TPDFConfirmForm::SetShellHook([&](TPDFConfirmForm::TShellRequest request, const QString& target) {
    if (request == TPDFConfirmForm::TShellRequest::OpenFile) opened << target;
    return true;
  });
  // File is the path typed into the dialog. The missing/ folder does not exist, so writing there
  // fails with the named message.
  const struct {
    const char* Action;
    QString File;
    bool Written;
    const char* Failure;
  } cases[] = {
      {"InvoiceAction", folder.filePath(u"inv.pdf"_s), true, ""},
      {"ReceiptAction", folder.filePath(u"rec.pdf"_s), true, ""},
      {"InvoiceAction", folder.filePath(u"missing/inv.pdf"_s), false, "The invoice could not be written to "},
      {"ReceiptAction", folder.filePath(u"missing/rec.pdf"_s), false, "The receipt could not be written to "},
  };
  // The first dialog has no earlier folder to compare with.
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    Messages.clear();
    opened.clear();
    WhenModalOpens(u"SaveDocumentDialog"_s, [&](QWidget* dialog) {
      auto* files = static_cast<QFileDialog*>(dialog);
      // The dialog opens where the last document was written (a failed one is no
      // reason to go there again).
      if (!first) {
        // From the second dialog on, the folder is the temporary one where the last written
        // document went; the failed writes do not move it.
        EXPECT_EQ(QDir(files->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
      }
      first = false;
      auto* edit = files->findChild<QLineEdit*>(u"fileNameEdit"_s);
      ASSERT_NE(edit, nullptr);
      edit->setText(c.File);
      // Return in the name field accepts the dialog with the typed path.
      QTest::keyClick(edit, Qt::Key_Return);
      // The confirmation can only come after the file was written.
      if (c.Written)
        WhenModalOpens(u"PDFConfirmForm"_s, [](QWidget* confirm) {
          // The confirmation's open button, then its close button.
          Click(confirm, "btnOpenFile");
          Click(confirm, "btnClose");
        });
    });
    Action(form.get(), c.Action)->trigger();
    EXPECT_EQ(QFileInfo::exists(c.File), c.Written);
    if (c.Written) {
      EXPECT_TRUE(Messages.isEmpty());
      EXPECT_EQ(opened, QStringList({c.File}));
      QFile file(c.File);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      // A written file begins with the PDF header.
      EXPECT_TRUE(file.read(5) == "%PDF-");
    } else {
      ASSERT_EQ(Messages.size(), 1);
      EXPECT_TRUE(Messages[0].startsWith(QString::fromUtf8(c.Failure))) << Messages[0].toStdString();
      EXPECT_TRUE(opened.isEmpty());
    }
    DropUnusedAnswers();  // a confirm form that never came is a failure here
  }
  // The hook is cleared, so later tests reach the real shell path.
  TPDFConfirmForm::SetShellHook({});
}

// ---------------------------------------------------------------- the next step offered

// The text pdftotext reads from a PDF file (empty when it cannot).
QString PdfText(const QString& file) {
  QProcess tool;
  // "-" sends the text to standard output. The wait is up to 30 s, and a timeout or a non-zero
  // exit gives the empty string.
  tool.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// The message of an offer, as the clerk reads it.
QString OfferText(QWidget* offer) { return Child<QLabel>(offer, "lblMessage")->text(); }

// A guest leaving asks for the invoice: right after the check-out it is offered, to
// print (the print dialog), to preview, to save as PDF, or not now (also Esc). The row
// already shows the check-out behind the question.
TEST_F(ReservationSectionTest, ACheckOutOffersTheInvoiceAtOnce) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // What follows the offer's button: the print dialog accepted or cancelled, the preview opened,
  // the save dialog used, or nothing.
  enum TThen { Nothing, PrintAccepted, PrintCancelled, Preview, SaveAs };
  const struct {
    const char* Name;
    const char* Button;  // nullptr: Esc
    TThen Then;
  } cases[] = {
      {"print", "btnPrint", PrintAccepted},   {"print dialog cancelled", "btnPrint", PrintCancelled},
      {"preview", "btnPreview", Preview},     {"save as PDF", "btnSavePDF", SaveAs},
      {"not now", "btnNotNow", Nothing},      {"Esc", nullptr, Nothing},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStay stay;
    stay.Code = QStringLiteral("O%1").arg(++n);
    stay.Guest = QStringLiteral("Guest %1").arg(n);
    stay.Status = rsCheckIn;
    stay.Rates = {0};  // settled: no balance question
    // A zero-priced service line as well, so the invoice has a service row while nothing is owed.
    stay.Services = {0};
    const TReservation stored = Store(stay);
    auto form = Open();
    // Earlier cases' stays are still listed, so the row is found by code.
    const int row = int(Codes(form.get()).indexOf(stay.Code));
    ASSERT_GE(row, 0);
    ClickRow(form.get(), row);
    Messages.clear();

    const QString file = folder.filePath(stay.Code + QStringLiteral(".pdf"));
    QString offered, statusBehind;
    int previewPages = -1;
    // Answers to the nested dialogs are registered before the offer's button that opens them is
    // clicked.
    WhenModalOpens(u"ReservationOfferForm"_s, [&](QWidget* offer) {
      offered = OfferText(offer);
      // The status shown behind the offer, read while the offer is still open.
      statusBehind = Grid(form.get())->model()->index(row, 1).data().toString();
      switch (c.Then) {
        case PrintAccepted:
        case PrintCancelled:
          WhenModalOpens(u"PrintDialog"_s, [&](QWidget* dialog) {
            auto* print = static_cast<QPrintDialog*>(dialog);
            if (c.Then == PrintCancelled) {
              print->reject();
              return;
            }
            // The printer the clerk chose: here a PDF file, to read the pages back.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            // The chosen printer writes a PDF file, so the printed pages can be read back.
            print->printer()->setOutputFileName(file);
            print->done(QDialog::Accepted);
          });
          break;
        case Preview:
          WhenModalOpens(u"PrintPreviewDialog"_s, [&](QWidget* preview) {
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            previewPages = pages->pageCount();
            // Rejected after the pages were counted.
            static_cast<QDialog*>(preview)->reject();
          });
          break;
        case SaveAs:
          WhenModalOpens(u"SaveDocumentDialog"_s, [&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            ASSERT_NE(edit, nullptr);
            edit->setText(file);
            QTest::keyClick(edit, Qt::Key_Return);
            WhenModalOpens(u"PDFConfirmForm"_s, [](QWidget* confirm) {
              QTest::mouseClick(Child<QPushButton>(confirm, "btnClose"), Qt::LeftButton);
            });
          });
          break;
        case Nothing:
          break;
      }
      // A null Button means the offer is answered with Esc.
      if (c.Button)
        QTest::mouseClick(Child<QPushButton>(offer, c.Button), Qt::LeftButton);
      else
        QTest::keyClick(offer, Qt::Key_Escape);
    });
    Action(form.get(), "CheckOutAction")->trigger();
    // Answers not used are dropped, so one case cannot answer a later case's dialog.
    DropUnusedAnswers();

    EXPECT_TRUE(offered.contains(stay.Code) && offered.contains(stay.Guest)) << offered.toStdString();
    EXPECT_EQ(statusBehind, u"CheckOut"_s);
    EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(stored.ID())).toInt(), rsCheckOut);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    // A file exists only after an accepted print to PDF or a save.
    EXPECT_EQ(QFileInfo::exists(file), c.Then == PrintAccepted || c.Then == SaveAs);
    if (QFileInfo::exists(file)) {
      const QString text = PdfText(file);
      EXPECT_TRUE(text.contains(u"INVOICE"_s) && text.contains(stay.Code) && text.contains(stay.Guest))
          << text.toStdString();
    }
    if (c.Then == Preview) {
      // The invoice previews as one page.
      EXPECT_EQ(previewPages, 1);
    }
  }
}

// Only a clerk who may print invoices is offered one; a check-out that did not happen
// (the balance question answered No) offers nothing.
TEST_F(ReservationSectionTest, TheInvoiceIsOfferedOnlyAfterACheckOutTheClerkMayPrint) {
  const struct {
    const char* Name;
    const char* Rights;  // 1 search, 17 edit, 19 invoice
    std::vector<double> Rates;
    bool Answer;
    int Status;
  } cases[] = {
      {"no right to the invoice", "1|17", {0}, true, rsCheckOut},
      {"balance question answered No", "1|17|19", {80}, false, rsCheckIn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoginAs(QString::fromUtf8(c.Rights));
    TStay stay;
    stay.Status = rsCheckIn;
    stay.Rates = c.Rates;
    const TReservation stored = Store(stay);
    auto form = Open();
    ClickRow(form.get(), 0);
    // Answers the balance question. Only the 80 case owes money, and No keeps it checked in.
    ConfirmAnswer = c.Answer;
    {
      // The offer must not open. qWait lets anything queued after the trigger run inside this
      // scope.
      TNoModal none(u"ReservationOfferForm"_s);
      Action(form.get(), "CheckOutAction")->trigger();
      QTest::qWait(50);
    }
    EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(stored.ID())).toInt(), c.Status);
    ForgetReservations();
  }
}

// A walk-in as the clerk books one: Add, the guest picker with the name typed once and
// Add..., the room picker opened on tonight taking its first room with Enter, OK; the
// stay starts today, so checking in is offered at once.
TEST_F(BookingTest, AWalkInIsBookedAndCheckedInFromTheOfferAfterOK) {
  const struct {
    const char* Name;
    const char* Guest;
    const char* Button;
    int Status;
  } cases[] = {
      {"check in", "Tom Walker", "btnCheckIn", rsCheckIn},
      {"not now", "Ida Walker", "btnNotNow", rsNew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto form = Open();
    QString offered;
    Answer("ReservationEditForm", [&](QWidget* editor) {
      EXPECT_EQ(Child<TDateField>(editor, "edtCheckIn")->Date(), kToday);
      Answer("GuestSelectForm", [&](QWidget* picker) {
        // The name typed into the picker is carried over to the new guest's form.
        QTest::keyClicks(Child<QLineEdit>(picker, "edtName"), QString::fromUtf8(c.Guest));
        SearchNow(picker);
        Answer("GuestEditForm", [&](QWidget* dialog) {
          EXPECT_EQ(Child<QLineEdit>(dialog, "edtName")->text(), QString::fromUtf8(c.Guest));
          // Return accepts the guest form with the carried name.
          QTest::keyClick(dialog, Qt::Key_Return);
        });
        Click(picker, "btnAdd");
      });
      Click(editor, "btnGuest");
      Answer("RoomSelectForm", [](QWidget* picker) {
        SearchNow(picker);
        // Enter takes the first room found for tonight.
        QTest::keyClick(picker, Qt::Key_Return);
      });
      Click(editor, "btnRoom");
      EXPECT_EQ(Child<QLineEdit>(editor, "edtRoom")->text(), u"101"_s);
      // Registered directly: the offer is closed by its own button, so Answer's left-open check is
      // not needed.
      WhenModalOpens(u"ReservationOfferForm"_s, [&](QWidget* offer) {
        offered = OfferText(offer);
        // A guest checked in at once is offered the registration card next.
        if (c.Status == rsCheckIn) AnswerOffer("btnNotNow");
        // Check In or Not now, as the case says.
        QTest::mouseClick(Child<QPushButton>(offer, c.Button), Qt::LeftButton);
      });
      ClickOK(editor);
    });
    Action(form.get(), "AddAction")->trigger();
    DropUnusedAnswers();

    // The offer names the guest.
    EXPECT_TRUE(offered.contains(QString::fromUtf8(c.Guest))) << offered.toStdString();
    ASSERT_NE(form->SelectedRecord(), nullptr);
    const TReservation* booked = form->SelectedRecord();
    EXPECT_EQ(booked->GuestName(), QString::fromUtf8(c.Guest));
    EXPECT_EQ(booked->Status(), c.Status);
    EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(booked->ID())).toInt(), c.Status);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    ForgetReservations();
  }
}

// Checking in is offered only for a new stay that starts today, to a clerk who may
// check guests in; a changed reservation is not asked about. Enter answers Not now: a
// check-in is never done by a reflex.
TEST_F(ReservationSectionTest, CheckingInIsOfferedOnlyForANewStayStartingToday) {
  const struct {
    // StartsIn is days from today. The "no right to check in" case lacks 17, the edit right. Edit
    // makes the case edit a stored stay instead of adding one.
    const char* Name;
    int StartsIn;  // days from today
    const char* Rights;  // 1 search, 16 add, 17 edit
    bool Edit;
    bool Offered;
    bool Enter;  // the offer answered with Enter, not with a click on Check In
  } cases[] = {
      {"today", 0, "1|16|17", false, true, false},
      {"today, Enter", 0, "1|16|17", false, true, true},
      {"tomorrow", 1, "1|16|17", false, false, false},
      {"yesterday", -1, "1|16|17", false, false, false},
      {"today, no right to check in", 0, "1|16", false, false, false},
      {"an edited stay of today", 0, "1|16|17", true, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LoginAs(QString::fromUtf8(c.Rights));
    TStay stay;
    stay.Code = QStringLiteral("T%1").arg(++n);
    stay.CheckIn = kToday.addDays(c.StartsIn);
    TReservation stored;
    // For an edit the stay is stored first, so its row can be clicked; for an add, the replacing
    // function below stores it.
    if (c.Edit) stored = Store(stay);
    auto form = Open();
    if (c.Edit) ClickRow(form.get(), int(Codes(form.get()).indexOf(stay.Code)));
    // Replaces the editor with a function that stores the stay, copies it into the record and
    // reports success, so the test reaches the offer without the editor's dialog.
    SetReservationEditor([&](TReservation& reservation, QWidget*) {
      if (!c.Edit) stored = Store(stay);
      reservation.Assign(stored);
      return true;
    });
    bool offered = false;
    // The answer is registered only when an offer is expected.
    if (c.Offered)
      WhenModalOpens(u"ReservationOfferForm"_s, [&](QWidget* offer) {
        offered = true;
        if (c.Enter) {
          QTest::keyClick(offer, Qt::Key_Return);
        } else {
          QTest::mouseClick(Child<QPushButton>(offer, "btnCheckIn"), Qt::LeftButton);
        }
      });
    {
      // An offer not expected must not open during the action.
      std::optional<TNoModal> none;
      if (!c.Offered) none.emplace(QStringLiteral("ReservationOfferForm"));
      Action(form.get(), c.Edit ? "EditAction" : "AddAction")->trigger();
      QTest::qWait(50);
    }
    SetReservationEditor({});
    DropUnusedAnswers();
    EXPECT_EQ(offered, c.Offered);
    // Checked in only when offered and answered with a click; Enter answers Not now and leaves the
    // stay New.
    EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(stored.ID())).toInt(),
              c.Offered && !c.Enter ? rsCheckIn : rsNew);
    ForgetReservations();
  }
}

// ---------------------------------------------------------------- Spanish and looks


// Labels and buttons whose text does not fit the room the layout gave them.
QStringList Clipped(QWidget* form) {
  // A visible label without word wrap is cut when narrower than its size hint. A visible button is
  // cut when narrower than its text plus 8 pixels, with & removed, as it marks a mnemonic and
  // takes no room.
  QStringList clipped;
  for (QLabel* label : form->findChildren<QLabel*>())
    if (label->isVisible() && !label->wordWrap() && label->width() < label->sizeHint().width())
      clipped << label->objectName() + u": "_s + label->text();
  for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
    QString text = button->text();
    text.remove(u'&');
    if (button->isVisible() && !text.isEmpty() &&
        button->width() < button->fontMetrics().horizontalAdvance(text) + 8)
      clipped << button->objectName() + u": "_s + button->text();
  }
  return clipped;
}

TEST_F(ReservationSectionTest, SpanishTranslatesEveryCaptionAndNothingIsCut) {
  TReservation stored = Store({});
  const QString shots = qEnvironmentVariable("VELMORA_SHOT_DIR");  // to look at the screens
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> screens = {
      {"ReservationSectionForm", [] { return std::make_unique<TReservationSectionForm>(); }},
      {"ReservationEditForm", [&] {
         // The editor edits the reservation it was given, so each form gets a heap copy, deleted
         // when the form is destroyed.
         TReservation* copy = new TReservation;
         copy->Assign(stored);
         auto form = std::make_unique<TReservationEditForm>(*copy);
         QObject::connect(form.get(), &QObject::destroyed, [copy] { delete copy; });
         return std::unique_ptr<QWidget>(std::move(form));
       }},
  };
  for (const auto& [name, make] : screens) {
    SCOPED_TRACE(name);
    QStringList english, spanish;
    for (int lang : {kLangEnglish, kLangSpanish}) {
      SetLanguage(lang);
      std::unique_ptr<QWidget> form = make();
      // Only the list form is resized; the editor dialog keeps its own size.
      if (!qobject_cast<QDialog*>(form.get())) form->resize(1280, 720);
      form->show();
      QApplication::processEvents();
      EXPECT_EQ(Clipped(form.get()), QStringList()) << lang;
      (lang == kLangEnglish ? english : spanish) = VisibleTexts(form.get());
      if (!shots.isEmpty())
        form->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, QLatin1String(name), QString::number(lang)));
    }
    // Visible texts are taken in the same order in both languages, so they are compared by index.
    ASSERT_EQ(english.size(), spanish.size());
    for (int i = 0; i < english.size(); ++i) {
      // Texts with three letters in a row must differ in Spanish, except Total and Subtotal, which
      // are spelled the same.
      if (english[i].contains(QRegularExpression(u"[A-Za-z]{3}"_s)) && english[i] != u"Total"_s &&
          english[i] != u"Subtotal"_s) {
        EXPECT_NE(spanish[i], english[i]);
      }
      // An asterisk appears in a Spanish text exactly when it appears in the English one.
      EXPECT_EQ(english[i].contains(u'*'), spanish[i].contains(u'*')) << spanish[i].toStdString();
    }
  }
  // These named captions, each given with its section, are checked as well.
  ExpectCaptions({{"ReservationSectionForm", "ReservationDelete"}, {"ReservationSectionForm", "CheckInFailed"},
                  {"ReservationSectionForm", "CheckOutFailed"},    {"ReservationSectionForm", "InvoiceFailed"},
                  {"ReservationSectionForm", "ReceiptFailed"},     {"ReservationSectionForm", "BookTimeHint"},
                  {"ReservationSectionForm", "CheckInHint"},       {"ReservationSectionForm", "CheckOutHint"},
                  {"ReservationEditForm", "ReservationAdd"},       {"ReservationEditForm", "ReservationExist"},
                  {"ReservationEditForm", "ReservationNotSaved"},  {"ReservationEditForm", "ReservationNoCode"},
                  {"ReservationEditForm", "ServiceDelete"},        {"ReservationEditForm", "PaymentDelete"},
                  {"ReservationEditForm", "btnAddServiceHint"},    {"Common", "Total"}});
  // Back to English for later tests.
  SetLanguage(kLangEnglish);
}

// The two offers as a Spanish desk reads them: every text translated, nothing cut.
TEST_F(ReservationSectionTest, TheOffersSpeakSpanishAndNothingIsCut) {
  const QString shots = qEnvironmentVariable("VELMORA_SHOT_DIR");  // to look at them
  int n = 0;
  for (const bool checkOut : {true, false}) {
    SCOPED_TRACE(checkOut ? "invoice" : "check-in");
    QStringList english, spanish;
    for (int lang : {kLangEnglish, kLangSpanish}) {
      SetLanguage(lang);
      TStay stay;
      stay.Code = QStringLiteral("L%1").arg(++n);
      stay.Status = checkOut ? rsCheckIn : rsNew;
      // Nothing owed, so no balance question comes before the check-out offer.
      stay.Rates = {0};
      auto form = Open();
      // Replaces the editor with a function that stores the stay, so Add reaches the check-in
      // offer without the editor's dialog.
      SetReservationEditor([&](TReservation& reservation, QWidget*) {
        reservation.Assign(Store(stay));
        return true;
      });
      // For the invoice offer, the stay is stored checked in, found by a search and clicked. For
      // the check-in offer, Add stores a new stay starting today.
      if (checkOut) {
        Store(stay);
        Child<QAction>(form.get(), "SearchAction")->trigger();
        ClickRow(form.get(), int(Codes(form.get()).indexOf(stay.Code)));
      }
      WhenModalOpens(u"ReservationOfferForm"_s, [&](QWidget* offer) {
        EXPECT_EQ(Clipped(offer), QStringList()) << lang;
        (lang == kLangEnglish ? english : spanish) = VisibleTexts(offer);
        if (!shots.isEmpty())
          offer->grab().save(QStringLiteral("%1/ReservationOfferForm-%2-%3.png")
                                 .arg(shots, checkOut ? QStringLiteral("invoice") : QStringLiteral("checkin"),
                                      QString::number(lang)));
        QTest::mouseClick(Child<QPushButton>(offer, "btnNotNow"), Qt::LeftButton);
      });
      Action(form.get(), checkOut ? "CheckOutAction" : "AddAction")->trigger();
      SetReservationEditor({});
      DropUnusedAnswers();
    }
    ASSERT_EQ(english.size(), spanish.size());
    ASSERT_FALSE(english.isEmpty());
    for (int i = 0; i < english.size(); ++i) {
      // The application title is the same in both languages.
      if (english[i] == QString::fromUtf8(kApplicationTitle)) continue;
      EXPECT_NE(spanish[i], english[i]);
    }
  }
  SetLanguage(kLangEnglish);
}

// ---- the clerk's work guarded ----

// Check-out of a stay that still owes money asks first, naming the reservation and the
// balance; No leaves the stay checked in. A settled stay is checked out without a word.
TEST_F(ReservationSectionTest, CheckOutWithABalanceAsksFirstAndShowsIt) {
  // Two nights at 418.13 owe 836.26. B1 is answered No, B2 Yes, and B3 owes nothing, so it is not
  // asked.
  const struct {
    const char* Code;
    std::vector<double> Rates;
    bool Answer;
    bool Asked;
    int Status;
  } cases[] = {
      {"B1", {418.13, 418.13}, false, true, rsCheckIn},
      {"B2", {418.13, 418.13}, true, true, rsCheckOut},
      {"B3", {0}, false, false, rsCheckOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    TStay stay;
    stay.Code = QString::fromUtf8(c.Code);
    stay.Status = rsCheckIn;
    stay.Rates = c.Rates;
    const TReservation stored = Store(stay);
    auto form = Open();
    const int row = int(Codes(form.get()).indexOf(QString::fromUtf8(c.Code)));
    ASSERT_GE(row, 0);
    ClickRow(form.get(), row);
    Messages.clear();
    ConfirmAnswer = c.Answer;
    // The invoice offer comes only after a check-out that happened.
    if (c.Status == rsCheckOut) AnswerOffer("btnNotNow");
    Action(form.get(), "CheckOutAction")->trigger();
    if (c.Asked) {
      ASSERT_EQ(Messages.size(), 1);
      EXPECT_TRUE(Messages[0].contains(QString::fromUtf8(c.Code))) << Messages[0].toStdString();
      EXPECT_TRUE(Messages[0].contains(u"$836.26"_s)) << Messages[0].toStdString();
    } else {
      EXPECT_TRUE(Messages.isEmpty());
    }
    EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(stored.ID())).toInt(), c.Status);
    // The row shows the same status as the table.
    EXPECT_EQ(Grid(form.get())->model()->index(row, 1).data().toString(),
              c.Status == rsCheckIn ? u"CheckIn"_s : u"CheckOut"_s);
  }
}

// The delete question names the reservation, and after the delete the focus stays
// where it was (the next row, or the new last row), not on the first row.
TEST_F(ReservationSectionTest, DeleteNamesTheReservationAndTheListKeepsItsPlace) {
  for (const char* code : {"D1", "D2", "D3", "D4"}) {
    TStay stay;
    stay.Code = QString::fromUtf8(code);
    stay.Guest = QStringLiteral("Guest ") + QString::fromUtf8(code);
    Store(stay);
  }
  auto form = Open();
  ASSERT_EQ(Codes(form.get()), QStringList({u"D1"_s, u"D2"_s, u"D3"_s, u"D4"_s}));

  // The first delete is answered No. The question is the whole text with code, guest and dates,
  // and all four rows stay.
  ClickRow(form.get(), 1);
  ConfirmAnswer = false;
  Action(form.get(), "DeleteAction")->trigger();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0], QStringLiteral("Are you sure you want to delete reservation D2 (Guest D2, %1 to %2)?")
                             .arg(DateToStr(kToday), DateToStr(kToday.addDays(2))));
  EXPECT_EQ(Codes(form.get()).size(), 4);

  ConfirmAnswer = true;
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Codes(form.get()), QStringList({u"D1"_s, u"D3"_s, u"D4"_s}));
  // With D2 gone, the focus moves to the row that followed it, D3.
  EXPECT_EQ(Selected(form.get()), u"D3"_s);
  // Row 2 is now the last row, D4. When it is deleted, the focus goes to the new last row, D3, and
  // Edit stays enabled.
  ClickRow(form.get(), 2);
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Selected(form.get()), u"D3"_s) << "the last row went: the new last row";
  EXPECT_TRUE(Action(form.get(), "EditAction")->isEnabled());
}

// A click on a column header sorts the list, a second click the other way; codes in
// natural order, amounts as numbers; a new search keeps the order.
TEST_F(ReservationSectionTest, HeaderClicksSortTheListByCodeOrAmount) {
  // Totals: R10 has two nights of 600 (1200), R9 has 50 and R100 has 300.
  const std::pair<const char*, std::vector<double>> stays[] = {
      {"R10", {600, 600}}, {"R9", {50}}, {"R100", {300}}};
  for (const auto& [code, rates] : stays) {
    TStay stay;
    stay.Code = QString::fromUtf8(code);
    stay.Rates = rates;
    Store(stay);
  }
  auto form = Open();
  QTableView* grid = Grid(form.get());
  // Finds the column by name, scrolls it into view, and clicks the middle of its header section.
  auto click = [grid](const char* column) {
    QHeaderView* header = grid->horizontalHeader();
    int index = -1;
    for (int i = 0; i < header->count(); ++i)
      if (grid->model()->headerData(i, Qt::Horizontal, kColumnNameRole).toString() == QString::fromUtf8(column)) index = i;
    // The named column must exist in the grid.
    ASSERT_GE(index, 0) << column;
    grid->scrollTo(grid->model()->index(0, index));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(index) + header->sectionSize(index) / 2, header->height() / 2));
  };
  // Natural order puts R9 before R10 and R100, which plain text order would not.
  click("colCode");
  EXPECT_EQ(Codes(form.get()), QStringList({u"R9"_s, u"R10"_s, u"R100"_s}));
  click("colCode");
  EXPECT_EQ(Codes(form.get()), QStringList({u"R100"_s, u"R10"_s, u"R9"_s}));
  // Ascending by total: 50, 300, 1200.
  click("colTotal");
  EXPECT_EQ(Codes(form.get()), QStringList({u"R9"_s, u"R100"_s, u"R10"_s}));
  // A new search keeps the chosen order and selects the first row as shown.
  QTest::keyClick(Child<QLineEdit>(form.get(), "edtGuest"), Qt::Key_Return);
  EXPECT_EQ(Codes(form.get()), QStringList({u"R9"_s, u"R100"_s, u"R10"_s}));
  EXPECT_EQ(Selected(form.get()), u"R9"_s) << "the search focuses the first row as shown";
}

// The payment details column shows reference, card type, number and holder apart.
TEST(ReservationModels, PaymentDetailsShowTheirPartsApart) {
  const struct {
    const char* RefNo;
    const char* CardType;
    const char* CardNo;
    const char* Holder;
    const char* Shown;
  } cases[] = {
      {"AUTH-778", "Visa", "4111 1111 1111 1111", "S ONEILL", "AUTH-778, Visa, 4111 1111 1111 1111, S ONEILL"},
      {"AUTH-778", "", "", "", "AUTH-778"},
      {"", "Visa", "", "S ONEILL", "Visa, S ONEILL"},
      {"", "", "", "", ""},
  };
  // One payment row per case. The details column joins the parts present with ", " in the order
  // reference, card type, number and holder, and skips empty ones.
  TReservationPaymentList list;
  for (const auto& c : cases) {
    auto payment = std::make_unique<TReservationPayment>();
    payment->SetRefNo(QString::fromUtf8(c.RefNo));
    payment->SetCreditCardType(QString::fromUtf8(c.CardType));
    payment->SetCreditCardNo(QString::fromUtf8(c.CardNo));
    payment->SetNameOnCard(QString::fromUtf8(c.Holder));
    list.Add(std::move(payment));
  }
  TReservationPaymentDataSource model(&list);
  const int details = model.ColumnIndex(u"colPaymentDetails"_s);
  ASSERT_GE(details, 0);
  // Row r shows case r's details.
  for (int row = 0; row < int(std::size(cases)); ++row)
    EXPECT_EQ(model.index(row, details).data().toString(), QString::fromUtf8(cases[row].Shown));
}

// The editor shows its amounts with thousands separators, as the list does.
TEST_F(ReservationTest, EditorAmountsShowThousandsSeparators) {
  TStay stay;
  // 566 × 2 = 1132 in each of the four fields, none having services, discount or tax, shown as
  // $1,132.00.
  stay.Rates = {566, 566};
  TReservation stored = Store(stay);
  TReservationEditForm form(stored);
  form.show();
  for (const char* name : {"edtRoomTotal", "edtNetTotal", "edtTotal", "edtBalance"})
    EXPECT_EQ(Child<TAmountEdit>(&form, name)->text(), u"$1,132.00"_s) << name;
}

// Esc, Cancel and the close box ask before typed changes are thrown away; No keeps
// the editor open with what was typed; an untouched editor closes without a word.
TEST_F(ReservationTest, ClosingTheEditorWithTypedChangesAsksFirst) {
  const TReservation stored = Store({});
  // Typed says whether an email is typed first, Answer is the reply to the question, Asked whether
  // a question came, and Closed whether the form closed.
  const struct {
    const char* Name;
    bool Typed;
    bool Answer;
    std::function<void(QDialog*)> Close;
    bool Asked;
    bool Closed;
  } cases[] = {
      {"Esc untouched", false, false, [](QDialog* f) { QTest::keyClick(f, Qt::Key_Escape); }, false, true},
      {"Esc typed, No", true, false, [](QDialog* f) { QTest::keyClick(f, Qt::Key_Escape); }, true, false},
      {"Esc typed, OK", true, true, [](QDialog* f) { QTest::keyClick(f, Qt::Key_Escape); }, true, true},
      {"Cancel typed, No", true, false,
       [](QDialog* f) { QTest::mouseClick(Child<QPushButton>(f, "btnCancel"), Qt::LeftButton); }, true, false},
      {"close box typed, No", true, false, [](QDialog* f) { f->close(); }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReservation copy;
    copy.Assign(stored);
    TReservationEditForm form(copy);
    form.show();
    // Made active, so the Esc key reaches the form.
    QApplication::setActiveWindow(&form);
    auto* email = Child<QLineEdit>(&form, "edtGuestEmail");
    if (c.Typed) QTest::keyClicks(email, u"ann@mail.com"_s);
    Messages.clear();
    ConfirmAnswer = c.Answer;
    c.Close(&form);
    EXPECT_EQ(Messages.size(), c.Asked ? 1 : 0);
    EXPECT_EQ(form.isVisible(), !c.Closed);
    if (!c.Closed) {
      // A form kept open still holds the typed email.
      EXPECT_EQ(email->text(), u"ann@mail.com"_s);
    }
  }
}

// At 1366x768 the editor's fields scroll while the totals and OK/Cancel stay in view,
// and the clerk may resize it.
TEST_F(ReservationTest, EditorFitsASmallScreenWithItsTotalsAndButtonsInView) {
  TReservation reservation;
  TReservationEditForm form(reservation);
  form.show();
  QApplication::processEvents();
  // The free area of the screen the form is on; the whole frame must fit inside it.
  const QRect screen = form.screen()->availableGeometry();
  EXPECT_LE(form.frameGeometry().height(), screen.height());
  EXPECT_LE(form.frameGeometry().width(), screen.width());
  EXPECT_NE(form.minimumSize(), form.maximumSize()) << "resizable";
  for (const char* name : {"btnOK", "btnCancel", "edtTotal", "edtPaid", "edtBalance"}) {
    QWidget* widget = Child<QWidget>(&form, name);
    // Each widget's rectangle, mapped into the dialog, must lie inside the dialog's own rect, so
    // none is cut off.
    const QRect inDialog(widget->mapTo(&form, QPoint(0, 0)), widget->size());
    EXPECT_TRUE(form.rect().contains(inDialog)) << name;
  }
  auto* scroll = Child<QScrollArea>(&form, "scrFields");
  // The totals lie outside the scroll area and stay in view, while the guest fields scroll inside
  // it.
  EXPECT_FALSE(scroll->isAncestorOf(Child<QWidget>(&form, "edtTotal")));
  EXPECT_TRUE(scroll->isAncestorOf(Child<QWidget>(&form, "edtGuestEmail")));
}

// A language switch re-captions the period list at once and keeps the chosen period.
TEST_F(ReservationSectionTest, LanguageSwitchRecaptionsThePeriodList) {
  auto form = Open();
  auto* periods = Child<QComboBox>(form.get(), "cbbBookTime");
  // Index 3 is chosen before the switch, to check that the choice is kept.
  periods->setCurrentIndex(3);
  const QString english = periods->itemText(0);
  SetLanguage(kLangSpanish);
  form->LanguageChanged();
  EXPECT_NE(periods->itemText(0), english);
  // Item 0's Spanish text is the Period/Today caption.
  EXPECT_EQ(periods->itemText(0), FrameManager->GetCaption(u"Period"_s, u"Today"_s, u"Today"_s));
  EXPECT_EQ(periods->currentIndex(), 3);
  SetLanguage(kLangEnglish);
  form->LanguageChanged();
  EXPECT_EQ(periods->itemText(0), english);
}

// ---- another desk got there first ----

// A second program on the same database file.
struct TOtherDesk {
  // Its own data module and manager on the same database file. The caches are loaded before
  // logging in as Admin with an empty password, and Login gives back the name on success.
  TOtherDesk() : Manager(&DataModule, DatabaseFileName()) {
    Manager.InitCaches();
    EXPECT_EQ(Manager.Login(QStringLiteral("Admin"), QString()), u"Admin"_s);
  }
  // Declared before Manager, so it is built first and the manager's constructor gets a constructed
  // module.
  TMainDataModule DataModule;
  TFrameManager Manager;
};

TEST_F(ReservationTest, ARoomNightAnotherDeskBookedMeanwhileIsNamedAndTheEditorKeepsWhatWasTyped) {
  TReservation reservation;
  TReservationEditForm form(reservation);
  form.show();
  form.ApplyGuestChoice(Guest(u"Ann"_s));
  // Two nights on room 202 from today.
  form.ApplyRoomChoice(Room(kToday, {"80.00", "80.00"}));
  Child<QLineEdit>(&form, "edtGuestPhone")->selectAll();
  QTest::keyClicks(Child<QLineEdit>(&form, "edtGuestPhone"), u"555-9999"_s);
  // While the clerk types, another desk sells room 202 for the second night.
  TOtherDesk other;
  TReservation taken;
  taken.SetCode(QStringLiteral("OTHER"));
  taken.SetStatus(rsConfirmed);
  TRoomOccupationList nights;
  // The other desk books room 202 for the second night only, today + 1.
  BuildRoomNights(kToday.addDays(1), kToday.addDays(2), QStringLiteral("{ROOM202}"), QStringLiteral("{TYPE}"), {90},
                  &nights);
  TReservationServiceList services;
  TReservationPaymentList payments;
  // Saved through the other desk's manager, on its own connection.
  ASSERT_TRUE(other.Manager.SaveReservation(&taken, &nights, &payments, &services));

  ClickOK(&form);
  EXPECT_NE(form.result(), QDialog::Accepted);
  // The message names the room and the night taken.
  EXPECT_EQ(Messages, QStringList({QStringLiteral("Room 202 was booked for the night of %1 at another desk. Nothing "
                                                  "was saved: please choose another room or other dates.")
                                       .arg(DateToStr(kToday.addDays(1)))}));
  EXPECT_EQ(reservation.ID(), u""_s);
  EXPECT_EQ(Child<QLineEdit>(&form, "edtGuestPhone")->text(), u"555-9999"_s);
  // Both nights stay in the form and OK stays enabled, so the clerk can change the room or dates
  // and try again.
  EXPECT_EQ(form.RoomNights()->Count(), 2);
  EXPECT_TRUE(OKEnabled(&form));
  // The only reservation and night stored are the other desk's.
  EXPECT_EQ(Scalar(u"Select Count(*) From Reservation"_s), u"1"_s);  // the other desk's only
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomOccupation"_s), u"1"_s);
}

TEST_F(ReservationTest, ASaveOverAnotherDesksCheckInIsRefusedAndTheCheckInStays) {
  TStay stay;
  stay.Status = rsConfirmed;
  const TReservation stored = Store(stay);
  TReservation copy;
  copy.Assign(stored);
  TReservationEditForm form(copy);
  form.show();
  TOtherDesk other;
  // Checked in at the other desk after this form had opened the stay as Confirmed.
  ASSERT_TRUE(other.Manager.CheckInReservation(stored.ID(), rsConfirmed));
  auto* phone = Child<QLineEdit>(&form, "edtGuestPhone");
  phone->selectAll();
  QTest::keyClicks(phone, u"555-0199"_s);

  ClickOK(&form);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(Messages, QStringList({u"This reservation was changed at another desk since it was opened. Nothing was "
                                   "saved: please close it and open it again."_s}));
  EXPECT_EQ(phone->text(), u"555-0199"_s);
  // The status stays as the other desk left it, its nights too, and the phone typed here is not
  // stored.
  EXPECT_EQ(Scalar(u"Select Status From Reservation"_s).toInt(), rsCheckIn);
  EXPECT_EQ(Scalar(u"Select Min(ReservationStatus) From RoomOccupation"_s).toInt(), rsCheckIn);
  EXPECT_EQ(Scalar(u"Select GuestPhone From Reservation"_s), u""_s);
}

TEST_F(ReservationSectionTest, AStatusChangedAtAnotherDeskIsSaidAndTheListShowsItAgain) {
  TStay first;
  first.Code = u"A1"_s;
  Store(first);
  TStay second;
  second.Code = u"A2"_s;
  const TReservation bob = Store(second);
  auto form = Open();
  ClickRow(form.get(), 1);
  ASSERT_EQ(Selected(form.get()), u"A2"_s);
  TOtherDesk other;
  // The other desk checks A2 in and then out, while this list still shows New.
  ASSERT_TRUE(other.Manager.CheckInReservation(bob.ID(), rsNew));
  ASSERT_TRUE(other.Manager.CheckOutReservation(bob.ID(), rsCheckIn));

  // The list still shows New: the check-in is refused, not laid over the check-out.
  Action(form.get(), "CheckInAction")->trigger();
  // The message gives the status the other desk left and says the list was read again.
  EXPECT_EQ(Messages, QStringList({u"This reservation was changed at another desk: its status is now CheckOut. "
                                   "Nothing was done; the list is shown again."_s}));
  const int row = static_cast<int>(Codes(form.get()).indexOf(u"A2"_s));
  ASSERT_GE(row, 0);
  EXPECT_EQ(Grid(form.get())->model()->index(row, 1).data().toString(), u"CheckOut"_s);

  // Deleted at the other desk: the delete here is said and the list shows it gone.
  Messages.clear();
  ClickRow(form.get(), static_cast<int>(Codes(form.get()).indexOf(u"A1"_s)));
  ASSERT_EQ(Selected(form.get()), u"A1"_s);
  const QString a1 = form->SelectedRecord()->ID();
  // Deleted at the other desk while still listed here.
  ASSERT_TRUE(other.Manager.DeleteReservation(a1, rsNew));
  Action(form.get(), "DeleteAction")->trigger();
  // The delete question comes first, so the notice is the last message.
  EXPECT_EQ(Messages.last(), u"This reservation was deleted at another desk. The list is shown again."_s);
  EXPECT_FALSE(Codes(form.get()).contains(u"A1"_s));
  // The check-in refused above laid nothing over the other desk's check-out.
  EXPECT_EQ(Scalar(u"Select Status From Reservation Where ID = "_s + QuotedStr(bob.ID())).toInt(), rsCheckOut);
}

TEST_F(ReservationSectionTest, ShownAgainTheListIsSearchedOnlyWhenSomethingWasStoredOrAFilterChanged) {
  TStay first;
  first.Code = u"A1"_s;
  Store(first);
  TStay second;
  second.Code = u"A2"_s;
  const TReservation bob = Store(second);
  auto form = Open();
  ClickRow(form.get(), 1);
  ASSERT_EQ(Selected(form.get()), u"A2"_s);

  // Nothing stored meanwhile: the list is as it was left, the clicked row too.
  form->SectionHidden();
  form->SectionShown();
  EXPECT_EQ(Selected(form.get()), u"A2"_s);

  // Another desk checks A2 in: shown again, the list is read and shows it.
  {
    TOtherDesk other;
    // The other desk checks A2 in, so showing the list again must read it.
    ASSERT_TRUE(other.Manager.CheckInReservation(bob.ID(), rsNew));
  }
  form->SectionHidden();
  form->SectionShown();
  const int row = static_cast<int>(Codes(form.get()).indexOf(u"A2"_s));
  ASSERT_GE(row, 0);
  EXPECT_EQ(Grid(form.get())->model()->index(row, 1).data().toString(), u"CheckIn"_s);

  // Stored at this desk: shown again, shown.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Update Reservation Set GuestName = 'Bea Cruz' Where Code = 'A1'"_s));
  form->SectionHidden();
  form->SectionShown();
  const int a1 = static_cast<int>(Codes(form.get()).indexOf(u"A1"_s));
  ASSERT_GE(a1, 0);
  EXPECT_EQ(Grid(form.get())->model()->index(a1, 2).data().toString(), u"Bea Cruz"_s);

  // A guest typed without Enter is searched when the list is shown again.
  QTest::keyClicks(Child<QLineEdit>(form.get(), "edtGuest"), u"Bea"_s);
  form->SectionHidden();
  form->SectionShown();
  EXPECT_EQ(Codes(form.get()), QStringList({u"A1"_s}));
}

// F5 reads the list again in the order the clicked header chose: what another desk
// changed shows (a new name, a cancellation in grey, a deleted stay gone), the first
// row as shown is selected, and the actions and details follow the row clicked next.
TEST_F(ReservationSectionTest, F5AfterAHeaderClickShowsAnotherDesksChangesInTheChosenOrder) {
  const std::pair<const char*, const char*> stays[] = {{"R1", "Cid Moss"}, {"R2", "Ann Lee"}, {"R3", "Bea Cruz"}};
  std::map<QString, QString> ids;
  for (const auto& [code, guest] : stays) {
    TStay stay;
    stay.Code = QString::fromUtf8(code);
    stay.Guest = QString::fromUtf8(guest);
    stay.Services = {10};
    ids[QString::fromUtf8(code)] = Store(stay).ID();
  }
  auto form = Open();
  QTableView* grid = Grid(form.get());
  QHeaderView* header = grid->horizontalHeader();
  // Column 2 holds the guest name.
  const int guestColumn = 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(guestColumn) + header->sectionSize(guestColumn) / 2,
                           header->height() / 2));
  // Sorted by guest name, the rows are R2, R3, R1.
  ASSERT_EQ(Codes(form.get()), QStringList({u"R2"_s, u"R3"_s, u"R1"_s}));
  ClickRow(form.get(), 2);
  ASSERT_EQ(Selected(form.get()), u"R1"_s);

  {
    // The other desk renames R1's guest so it sorts first, cancels R3 and deletes R2.
    TOtherDesk other;
    ASSERT_TRUE(other.Manager.ExecQuery(u"Update Reservation Set GuestName = 'Abe Dunn' Where Code = 'R1'"_s));
    ASSERT_TRUE(other.Manager.CancelReservation(ids[u"R3"_s], rsNew));
    ASSERT_TRUE(other.Manager.DeleteReservation(ids[u"R2"_s], rsNew));
  }
  // The search button reads the list again in the order chosen by the header click.
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  ASSERT_EQ(Codes(form.get()), QStringList({u"R1"_s, u"R3"_s}));
  QAbstractItemModel* model = grid->model();
  EXPECT_EQ(model->index(0, guestColumn).data().toString(), u"Abe Dunn"_s);
  EXPECT_EQ(model->index(1, 1).data().toString(), u"Cancel"_s);
  EXPECT_FALSE(model->index(0, 0).data(Qt::ForegroundRole).isValid());
  // The cancelled R3 is grey.
  EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
  EXPECT_EQ(Selected(form.get()), u"R1"_s) << "the first row as shown";
  EXPECT_EQ(form->SelectedRecord()->GuestName(), u"Abe Dunn"_s);
  EXPECT_EQ(GridFooter(grid)->ItemText(u"colCode"_s), u"2 Record(s)"_s);

  ClickRow(form.get(), 1);
  // The actions and details follow the next click: the cancelled R3 cannot be checked in, and its
  // one service line is shown.
  EXPECT_EQ(Selected(form.get()), u"R3"_s);
  EXPECT_EQ(form->SelectedRecord()->Status(), rsCancel);
  EXPECT_FALSE(Action(form.get(), "CheckInAction")->isEnabled());
  EXPECT_EQ(Child<QTableView>(form.get(), "ServiceTable")->model()->rowCount(), 1);
}

// ---------------------------------------------------------------- the stay as it happens

TEST_F(ReservationTest, TheRoomPickerNeverRepricesBookedNightsWithoutAsking) {
  // Sold at 152 a night; the picker's answer for one night more offers 143.
  TStay stay;
  // Sold at 152 a night for two nights.
  stay.Rates = {152, 152};
  TReservation stored = Store(stay);
  // With the prices kept, the two booked nights stay at 152 and the new one is 143: 447.
  // Re-priced, all three nights are 143: 429.
  const struct {
    const char* Name;
    bool Reprice;
    double RoomTotal;
  } cases[] = {{"prices kept", false, 447}, {"re-priced", true, 429}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReservation copy;
    copy.Assign(stored);
    TReservationEditForm form(copy);
    form.show();
    Messages.clear();
    // The answer decides whether the booked nights take the picker's prices.
    ConfirmAnswer = c.Reprice;
    form.ApplyRoomChoice(Room(kToday, {"143.00", "143.00", "143.00"}, 2));
    ASSERT_EQ(Messages.size(), 1);
    // The question counts the nights already booked and gives both totals.
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("change the price of 2 nights already booked")));
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("booked prices kept: $447.00")));
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("new rates: $429.00")));
    EXPECT_DOUBLE_EQ(Money(&form, "edtRoomTotal"), c.RoomTotal);
  }
  // The same prices ask nothing.
  TReservation copy;
  copy.Assign(stored);
  TReservationEditForm form(copy);
  form.show();
  Messages.clear();
  // The booked nights come at their old price, so nothing is asked: 152 + 152 + 140 = 444.
  form.ApplyRoomChoice(Room(kToday, {"152.00", "152.00", "140.00"}, 2));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_DOUBLE_EQ(Money(&form, "edtRoomTotal"), 444);
}

TEST_F(ReservationTest, AGuestInHouseKeepsTheRoomAndPriceOfNightsBeforeToday) {
  TStay stay;
  stay.Status = rsCheckIn;
  // In house since two days ago, for four nights at 150.
  stay.CheckIn = kToday.addDays(-2);
  stay.Rates = {150, 150, 150, 150};
  TReservation stored = Store(stay);
  TReservation copy;
  copy.Assign(stored);
  TReservationEditForm form(copy);
  form.show();
  ConfirmAnswer = true;  // re-price what may be re-priced
  // The new room is 202 at 90 a night, and re-pricing is allowed.
  form.ApplyRoomChoice(Room(kToday.addDays(-2), {"90.00", "90.00", "90.00", "90.00"}, 2));
  QStringList nights;
  for (const auto& night : *form.RoomNights())
    nights << QStringLiteral("%1 %2").arg(night->RoomID(), FloatToSQL(night->Rate()));
  const QString before = stored.RoomID();
  // The two nights before today keep their room and their 150; the two from today move to 202 at
  // 90.
  EXPECT_EQ(nights, (QStringList{before + QStringLiteral(" 150.00"), before + QStringLiteral(" 150.00"),
                                 QStringLiteral("{ROOM202} 90.00"), QStringLiteral("{ROOM202} 90.00")}));
}

TEST_F(ReservationTest, TheEditorShowsTheReservationsHistory) {
  TReservation stored = Store({});
  // Checked in, then loaded again, so the record holds the stored row after the check-in.
  ASSERT_TRUE(FrameManager->CheckInReservation(stored.ID()));
  ASSERT_TRUE(FrameManager->LoadReservationByCode(&stored, stored.Code()));
  TReservationEditForm form(stored);
  form.show();
  auto* table = Child<QTableWidget>(&form, "HistoryTable");
  ASSERT_EQ(table->rowCount(), 2);
  // Row 0 is the booking and row 1 the check-in, with its status change.
  EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("Booked"));
  EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("Checked in"));
  EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("status New \u2192 CheckIn"));
  // A new reservation has none to show.
  TReservation fresh;
  TReservationEditForm empty(fresh);
  empty.show();
  // A new reservation's history group is hidden.
  EXPECT_FALSE(Child<QGroupBox>(&empty, "grpHistory")->isVisible());
}

TEST_F(ReservationTest, CancelAndNoShowAskFirstNamingTheGuestAndTheDates) {
  for (const char* status : {"Cancel", "NoShow"}) {
    SCOPED_TRACE(status);
    TStay stay;
    stay.Code = QString::fromLatin1(status);
    TReservation stored = Store(stay);
    // No first, then Yes, each on a fresh load of the stored stay.
    for (bool yes : {false, true}) {
      TReservation copy;
      ASSERT_TRUE(FrameManager->LoadReservationByCode(&copy, stay.Code));
      TReservationEditForm form(copy);
      form.show();
      auto* choice = Child<QComboBox>(&form, "cbbStatus");
      choice->setCurrentIndex(choice->findText(QString::fromLatin1(status)));
      Messages.clear();
      ConfirmAnswer = yes;
      ClickOK(&form);
      ASSERT_EQ(Messages.size(), 1);
      // The question names the code, guest and dates.
      EXPECT_TRUE(Messages[0].contains(
          QStringLiteral("%1 (Ann Lee, %2 to %3)").arg(stay.Code, DateToStr(kToday), DateToStr(kToday.addDays(2)))));
      // No keeps the editor open and the status New; Yes closes it and stores the chosen status.
      EXPECT_EQ(form.isVisible(), !yes);
      EXPECT_EQ(Scalar(QStringLiteral("Select Status From Reservation Where ID = ") + QuotedStr(stored.ID())).toInt(),
                yes ? TFrameManager::GetStatusCode(QString::fromLatin1(status)) : rsNew);
    }
  }
}

TEST_F(ReservationSectionTest, LeavingEarlyAsksAndReleasesTheNightsAfterToday) {
  TStay stay;
  stay.Status = rsCheckIn;
  stay.CheckIn = kToday.addDays(-2);
  // Four nights at 100 from two days ago; two of them are after today.
  stay.Rates = {100, 100, 100, 100};
  const TReservation stored = Store(stay);
  auto form = Open();
  ClickRow(form.get(), 0);
  // Asked, and the clerk says no: nothing moves.
  ConfirmAnswer = false;
  Messages.clear();
  // Answered No: nothing changes, and the status stays CheckIn.
  Action(form.get(), "CheckOutAction")->trigger();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("2 nights booked after today: release them?")));
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("Ann Lee")));
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("$400.00 \u2192 $200.00")));
  EXPECT_EQ(Scalar(QStringLiteral("Select Status From Reservation")).toInt(), rsCheckIn);
  // Yes: the guest leaves today with the nights spent.
  ConfirmAnswer = true;
  AnswerOffer("btnNotNow");
  Action(form.get(), "CheckOutAction")->trigger();
  // The stored status and check-out date are read together; the check-out date becomes today.
  EXPECT_EQ(Scalar(QStringLiteral("Select Status || ' ' || CheckOutDate From Reservation")),
            QStringLiteral("4 %1").arg(DateToStr(kToday)));
  // Only the two nights spent are charged: 200 of the 400.
  EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("Select RoomTotal From Reservation")).toDouble(), 200);
  // Two live nights remain; the other two are released.
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From RoomOccupation Where IsDelete = 0")).toInt(), 2);
  EXPECT_EQ(Grid(form.get())->model()->index(0, 1).data().toString(), QStringLiteral("CheckOut"));
  EXPECT_EQ(Selected(form.get()), stored.Code());
}

TEST_F(ReservationSectionTest, NoShowFromTheArrivalDayAndACheckInUndoneTheSameDay) {
  TStay today;
  today.Code = QStringLiteral("T1");
  // T1 arrives today at 120, then 100; T2 arrives tomorrow.
  today.Rates = {120, 100};
  Store(today);
  TStay tomorrow;
  tomorrow.Code = QStringLiteral("T2");
  tomorrow.CheckIn = kToday.addDays(1);
  Store(tomorrow);
  auto form = Open();
  const int arriving = int(Codes(form.get()).indexOf(QStringLiteral("T1")));
  const int later = int(Codes(form.get()).indexOf(QStringLiteral("T2")));
  ClickRow(form.get(), later);
  // A no-show cannot be recorded before the arrival day.
  EXPECT_FALSE(Action(form.get(), "NoShowAction")->isEnabled());
  ClickRow(form.get(), arriving);
  ASSERT_TRUE(Action(form.get(), "NoShowAction")->isEnabled());
  Messages.clear();
  Action(form.get(), "NoShowAction")->trigger();  // yes, and yes to the fee
  // The no-show question, then the fee question, both answered Yes.
  ASSERT_EQ(Messages.size(), 2);
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("T1 (Ann Lee, %1 to %2)").arg(DateToStr(kToday), DateToStr(kToday.addDays(2)))));
  EXPECT_EQ(Scalar(QStringLiteral("Select Status From Reservation Where Code = 'T1'")).toInt(), rsNoShow);
  // The fee is a service line of 120, the first night's rate.
  EXPECT_EQ(Scalar(QStringLiteral("Select Subtotal From ReservationService")).toDouble(), 120);

  // A check-in by mistake, undone at once.
  ClickRow(form.get(), int(Codes(form.get()).indexOf(QStringLiteral("T2"))));
  ConfirmAnswer = true;
  AnswerOffer("btnNotNow");  // the registration card, offered after the check-in
  // T2 is checked in, and the undo action then becomes available.
  Action(form.get(), "CheckInAction")->trigger();
  ASSERT_TRUE(Action(form.get(), "UndoCheckInAction")->isEnabled());
  Action(form.get(), "UndoCheckInAction")->trigger();
  // Undone, the stay is stored as Confirmed.
  EXPECT_EQ(Scalar(QStringLiteral("Select Status From Reservation Where Code = 'T2'")).toInt(), rsConfirmed);
}

// A move from the list offers only the rooms free (and sold) for the nights moved, asks
// with the totals, and takes the nights there at their booked prices.
TEST_F(ReservationSectionTest, AStayIsMovedToAFreeRoomFromTheList) {
  TStay stay;
  stay.Rates = {120, 110};
  const TReservation stored = Store(stay);
  TRoomType type;
  type.SetName(QStringLiteral("Double"));
  type.SetAdultNum(2);
  QString rate;
  // SaveRoomType gives back a rate ID in rate, used for the rate plan below.
  ASSERT_TRUE(FrameManager->SaveRoomType(&type, &rate));
  // Rooms 102 and 103, both of that type.
  for (const char* room : {"102", "103"})
    ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral("Insert Into Room(ID, Name, RoomTypeID, AdultNum, IsDelete) "
                                                       "Values('{ROOM%1}', '%1', '%2', 2, 0)")
                                            .arg(QLatin1String(room), type.ID())));
  // 90 a night for the ten days from today.
  ASSERT_TRUE(FrameManager->UpdateRatePlan(rate, kToday, kToday.addDays(10), 1, 1, 1, 1, 1, 1, 1, 90));
  // 103 is taken tomorrow night: not offered.
  TStay other;
  other.Code = QStringLiteral("R2");
  other.CheckIn = kToday.addDays(1);
  other.Rates = {90};
  TReservation taken = Store(other);
  // R2's night is moved onto room 103, which is therefore taken tomorrow.
  ASSERT_TRUE(FrameManager->ExecQuery(
      QStringLiteral("Update RoomOccupation Set RoomID = '{ROOM103}' Where ReservationID = '%1'").arg(taken.ID())));
  auto form = Open();
  ClickRow(form.get(), int(Codes(form.get()).indexOf(QStringLiteral("R1"))));
  QStringList offered;
  // The move dialog is a QInputDialog with a list; its items are read and 102 is chosen.
  WhenModalOpens(QStringLiteral("MoveRoomDialog"), [&](QWidget* dialog) {
    auto* input = static_cast<QInputDialog*>(dialog);
    offered = input->comboBoxItems();
    input->setTextValue(QStringLiteral("102"));
    input->accept();
  });
  Messages.clear();
  ConfirmAnswer = true;
  Action(form.get(), "MoveAction")->trigger();
  DropUnusedAnswers();
  EXPECT_EQ(offered, QStringList{QStringLiteral("102")});
  ASSERT_EQ(Messages.size(), 1);
  // The booked prices are kept: 120 + 110 = 230 before and after the move.
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("$230.00 \u2192 $230.00"))) << Messages[0].toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From RoomOccupation Where RoomID = '{ROOM102}' And ReservationID = '%1'")
                       .arg(stored.ID()))
                .toInt(),
            2);
}

TEST_F(ReservationSectionTest, AStayIsMadeANightLongerOrShorterFromTheList) {
  TStay stay;
  stay.Rates = {100, 100};
  Store(stay);
  // The rate the stay was sold at prices its new night.
  TRoomType type;
  type.SetName(QStringLiteral("Double"));
  type.SetAdultNum(2);
  QString rate;
  ASSERT_TRUE(FrameManager->SaveRoomType(&type, &rate));
  // A room row with the stay's own room ID, so the stay's room has a type and a rate to price a
  // new night.
  ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral("Insert Into Room(ID, Name, RoomTypeID, AdultNum, IsDelete) "
                                                     "Values('{ROOM101-R1}', '101', '%1', 2, 0)")
                                          .arg(type.ID())));
  // 100 a night for ten days from today.
  ASSERT_TRUE(FrameManager->UpdateRatePlan(rate, kToday, kToday.addDays(10), 1, 1, 1, 1, 1, 1, 1, 100));
  auto form = Open();
  ClickRow(form.get(), 0);
  Messages.clear();
  Action(form.get(), "ExtendAction")->trigger();
  ASSERT_EQ(Messages.size(), 1);
  // One night more at 100 takes the room total from 200 to 300.
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("$200.00 \u2192 $300.00")));
  EXPECT_EQ(Scalar(QStringLiteral("Select CheckOutDate From Reservation")), DateToStr(kToday.addDays(3)));
  ClickRow(form.get(), 0);
  // Two shortenings bring the check-out to today + 1, leaving one night.
  Action(form.get(), "ShortenAction")->trigger();
  Action(form.get(), "ShortenAction")->trigger();
  EXPECT_EQ(Scalar(QStringLiteral("Select CheckOutDate From Reservation")), DateToStr(kToday.addDays(1)));
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From RoomOccupation")).toInt(), 1);
}

// The guest at the desk signs the registration card: right after the check-in it is
// offered, naming the identity fields the guest still lacks (the check-in is done all
// the same); saved as a PDF it shows the stay and the guest. The list's menu prints
// it at any time.
TEST_F(ReservationSectionTest, ACheckInOffersTheRegistrationCardAndSaysWhatIsMissing) {
  QTemporaryDir folder;
  // A guest row with the ID that Store gives every stay, so the card finds the guest's nationality
  // and identity document.
  ASSERT_TRUE(FrameManager->ExecQuery(QStringLiteral(
      "Insert Into Guest (ID, Name, Nationality, IDType, IDNumber, IsDelete) "
      "Values ('{GUEST}', 'Ann Lee', 'Ireland', 'Passport', 'PX-991', 0)")));
  TStay stay;
  stay.Code = QStringLiteral("K1");
  const TReservation ann = Store(stay);
  auto form = Open();
  ClickRow(form.get(), 0);
  const QString file = folder.filePath(QStringLiteral("REGK1.pdf"));
  QString offered;
  WhenModalOpens(QStringLiteral("ReservationOfferForm"), [&](QWidget* offer) {
    offered = OfferText(offer);
    WhenModalOpens(QStringLiteral("SaveDocumentDialog"), [&](QWidget* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      // The proposed file name is REG followed by the code.
      EXPECT_EQ(edit->text(), QStringLiteral("REGK1"));
      edit->setText(file);
      QTest::keyClick(edit, Qt::Key_Return);
      WhenModalOpens(QStringLiteral("PDFConfirmForm"), [](QWidget* confirm) {
        QTest::mouseClick(Child<QPushButton>(confirm, "btnClose"), Qt::LeftButton);
      });
    });
    QTest::mouseClick(Child<QPushButton>(offer, "btnSavePDF"), Qt::LeftButton);
  });
  Action(form.get(), "CheckInAction")->trigger();
  DropUnusedAnswers();
  EXPECT_EQ(Scalar(QStringLiteral("Select Status From Reservation Where ID = ") + QuotedStr(ann.ID())).toInt(),
            rsCheckIn);
  // The offer names the identity fields the guest row lacks.
  EXPECT_TRUE(offered.contains(QStringLiteral("registration card")) &&
              offered.contains(QStringLiteral("lacks: Date of birth, Issuing country, Expiry date")))
      << offered.toStdString();
  const QString text = PdfText(file);
  // The card's PDF shows the stay, the guest's details and the room.
  for (const char* word : {"Registration Card", "K1", "Ann Lee", "Ireland", "PX-991", "Passport", "101"})
    EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " not in:\n" << text.toStdString();

  // From the menu at any time, under the card's own right.
  QAction* card = Action(form.get(), "RegistrationCardAction");
  // The menu action is enabled at any time for the selected reservation.
  EXPECT_TRUE(card->isEnabled());
  QString proposed;
  WhenModalOpens(QStringLiteral("SaveDocumentDialog"), [&](QWidget* dialog) {
    proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    static_cast<QDialog*>(dialog)->reject();
  });
  card->trigger();
  EXPECT_EQ(proposed, QStringLiteral("REGK1"));
}

}  // namespace

// ---- what a list reads again ----

// On either engine, the list shown again reads nothing when nothing was stored since
// it was read, and reads again after another desk (another connection) stored a
// change; a search reads its first reservation's lines once.
class ReservationReads : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    Db.AddStaff(QStringLiteral("Clerk"), QStringLiteral("pw"), AllRights());
    ASSERT_FALSE(FrameManager->Login(QStringLiteral("Clerk"), QStringLiteral("pw")).isEmpty());
    // Counts reads by their statement text, only on the call with row 0. Returning false lets
    // every read go through.
    TConnection::SetReadFaultHook([this](const QString& statement, int row) {
      if (row != 0) return false;
      // The chosen reservation's whole row, read by its ID, is counted apart from the list.
      if (statement.contains(QLatin1String("From Reservation Where ID ="))) ++WholeReads;
      else if (statement.contains(QLatin1String("From Reservation Where"))) ++ListReads;
      // The trailing space keeps a longer table name that starts with this one from counting.
      if (statement.contains(QLatin1String("From ReservationService "))) ++ServiceReads;
      if (statement.contains(QLatin1String("From ReservationPayment "))) ++PaymentReads;
      return false;
    });
  }
  void TearDown() override { TConnection::SetReadFaultHook({}); }
  // A confirmed one-night stay without lines, saved on this desk.
  void Store(const QString& code) {
    TReservation r;
    r.SetCode(code);
    r.SetStatus(rsConfirmed);
    r.SetGuestName(QStringLiteral("Ann Lee"));
    r.SetCheckInDate(DateToStr(QDate::currentDate()));
    r.SetCheckOutDate(DateToStr(QDate::currentDate().addDays(1)));
    r.SetBuildTime(DateTimeToStr(QDateTime::currentDateTime()));
    TRoomOccupationList nights;
    TReservationServiceList services;
    TReservationPaymentList payments;
    ASSERT_TRUE(FrameManager->SaveReservation(&r, &nights, &payments, &services));
  }
  // Cleared before each step, so the counts cover only that step.
  void ResetCounts() { ListReads = WholeReads = ServiceReads = PaymentReads = 0; }

  // The engine under test comes from the parameter.
  TTestDatabase Db{GetParam()};
  int ListReads = 0, WholeReads = 0, ServiceReads = 0, PaymentReads = 0;
};
// Instantiates this fixture's tests once per engine.
VELMORA_ON_BOTH_ENGINES(ReservationReads);

TEST_P(ReservationReads, AListShownAgainIsReadAgainOnlyAfterAChangeWasStored) {
  Store(QStringLiteral("R1"));
  auto form = std::make_unique<TReservationSectionForm>();
  form->resize(1200, 700);
  form->show();
  // The list was read when the form opened.
  ASSERT_EQ(form->List()->Count(), 1);

  ResetCounts();
  // One search reads the list once, the first reservation's whole row once, and its service and
  // payment lines once each.
  form->Search();
  EXPECT_EQ(ListReads, 1);
  EXPECT_EQ(WholeReads, 1);
  EXPECT_EQ(ServiceReads, 1);
  EXPECT_EQ(PaymentReads, 1);

  struct TCase {
    const char* Name;
    std::function<void()> Meanwhile;
    int ListReads;
    int Rows;
  };
  // ListReads is how many list reads showing the list again makes; Rows is how many rows it then
  // holds.
  const TCase cases[] = {
      {"nothing happened", [] {}, 0, 1},
      {"another desk read", [&] {
         // A read at another desk stores nothing, so no read follows.
         TConnection other;
         other.Open(Db.Location());
         TQuery query(&other);
         query.SetSQL(QStringLiteral("Select Count(*) From Reservation"));
         query.Open();
       }, 0, 1},
      {"another desk stored a reservation", [&] {
         TConnection other;
         other.Open(Db.Location());
         TQuery query(&other);
         // RowVersion is raised along with the code, so the change counts as stored and the list
         // is read again.
         query.SetSQL(QStringLiteral("Update Reservation Set Code = 'R9', RowVersion = RowVersion + 1 "
                                     "Where Code = 'R1'"));
         query.ExecSQL();
       }, 1, 1},
      {"nothing since", [] {}, 0, 1},
      {"this desk stored one", [&] { Store(QStringLiteral("R2")); }, 1, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The step's change is made before the count is reset, so only the reads made by SectionShown
    // are counted.
    c.Meanwhile();
    ResetCounts();
    form->SectionShown();
    EXPECT_EQ(ListReads, c.ListReads);
    EXPECT_EQ(form->List()->Count(), c.Rows);
  }
  // R9, renamed at the other desk, and R2, stored here, sorted to compare regardless of the list's
  // order.
  QStringList codes;
  for (int i = 0; i < form->List()->Count(); ++i) codes << form->List()->Items(i)->Code();
  codes.sort();
  EXPECT_EQ(codes, QStringList({QStringLiteral("R2"), QStringLiteral("R9")}));
}
