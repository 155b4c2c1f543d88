/*
 * Sets up the front-desk dialog tests. The environment opens a test database once, adds a clerk
 * with every right, logs in, builds a demo hotel and silences messages; it removes the hook and
 * closes the database at the end. Each TDeskDialogs then copies the last stored reservation and
 * fills Makers with one lambda per dialog. Lambdas that capture this build forms on the fixture's
 * own records, so the fixture must outlive every form they make, which its deleted copy operations
 * help keep.
 */
#include "tests/DeskDialogs.h"

#include <QDate>
#include <QPrinter>

#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "tests/TestSupport.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/guests/GuestEditFrm.h"
#include "ui/reports/ExportFrm.h"
#include "ui/reservations/GuestSelectFrm.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "ui/reservations/ReservationEditFrm.h"
#include "ui/reservations/ReservationPaymentEditFrm.h"
#include "ui/reservations/ReservationServiceEditFrm.h"
#include "ui/reservations/RoomSelectFrm.h"
#include "ui/reservations/ServiceSelectFrm.h"
#include "ui/rooms/RoomEditFrm.h"
#include "ui/settings/LookupEditFrm.h"
#include "ui/settings/OptionFrm.h"
#include "ui/settings/TaxRatioFrm.h"

void TDemoHotelEnvironment::SetUp() {
  // The database comes first, because the clerk, the login and the demo hotel are all written into
  // it.
  Db = std::make_unique<TTestDatabase>();
  Db->AddStaff(QStringLiteral("Clerk"), QStringLiteral("pw"), AllRights());
  // The test program stops here unless Login returns a non-empty text.
  ASSERT_FALSE(FrameManager->Login(QStringLiteral("Clerk"), QStringLiteral("pw")).isEmpty());
  TDemoHotelOptions options;
  options.Rooms = FRooms;
  options.Guests = FGuests;
  options.Years = 1;
  QString error;
  // The builder's error text is streamed into the failure message, so a failed build says why.
  ASSERT_TRUE(BuildDemoHotel(FrameManager, Db->DataModule(), options, &error)) << error.toStdString();
  // Every message reaches this hook and gets false, so no message window opens while the tests
  // run.
  SetMessageHook([](bool, const QString&) { return false; });
}

void TDemoHotelEnvironment::TearDown() {
  // The hook is cleared before the database is released.
  SetMessageHook({});
  Db.reset();
}

TDeskDialogs::TDeskDialogs() {
  TReservationList reservations;
  // The wide date range is meant to take in every reservation the one-year demo hotel holds.
  EXPECT_TRUE(FrameManager->SearchReservations(&reservations, QString(), QString(), QDate(2000, 1, 1), QDate(2100, 1, 1)));
  HasStored = reservations.Count() > 0;
  // The last reservation the search returned is copied, so the form edits a record this fixture
  // owns.
  if (HasStored) Stored.Assign(*reservations.Items(reservations.Count() - 1));
  Makers = {
      {"ReservationNew", [this] { return std::make_unique<TReservationEditForm>(Fresh); }},
      {"ReservationStored", [this] { return std::make_unique<TReservationEditForm>(Stored); }},
      {"RoomSelect",
       [] {
         return std::make_unique<TRoomSelectForm>(2, 0, QString(), 0, QDate::currentDate().addDays(2),
                                                  QDate::currentDate());
       }},
      {"GuestSelect", [] { return std::make_unique<TGuestSelectForm>(QString()); }},
      {"ServiceSelect", [] { return std::make_unique<TServiceSelectForm>(); }},
      {"PaymentLine", [this] { return std::make_unique<TReservationPaymentEditForm>(Payment); }},
      {"ServiceLine", [this] { return std::make_unique<TReservationServiceEditForm>(Service); }},
      {"GuestEdit", [this] { return std::make_unique<TGuestEditForm>(Guest); }},
      {"RoomEdit", [this] { return std::make_unique<TRoomEditForm>(Room); }},
      {"TaxRatio", [] { return std::make_unique<TTaxRatioForm>(); }},
      {"Settings", [] { return std::make_unique<TOptionForm>(QStringLiteral("CommonOptionFrame")); }},
      {"Channels", [] { return std::make_unique<TOptionForm>(QStringLiteral("ChannelOptionFrame")); }},
      {"LookupEdit",
       [] { return std::make_unique<TLookupEditForm>(1, QStringLiteral("Source"), QStringLiteral("Source")); }},
      {"Export", [this] { return std::make_unique<TExportForm>(&ExportGrid, QStringLiteral("Report"), QString()); }},
      {"InvoiceWritten",
       [] {
         // The print function reports success without printing, so the confirmation form needs no
         // printer.
         return std::make_unique<TPDFConfirmForm>(
             Caption(QStringLiteral("PDFConfirmForm"), QStringLiteral("Invoice"), QStringLiteral("invoice")),
             QStringLiteral("/tmp/invoice.pdf"), nullptr, [](QPrinter*) { return true; });
       }},
  };
}
