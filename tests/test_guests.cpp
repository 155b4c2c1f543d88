// Guests and services: records, their store operations, the two list sections driven
// through their actions, the two dialogs, and their Spanish captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <tuple>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "documents/ExportUtils.h"
#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/guests/GuestEditFrm.h"
#include "ui/guests/GuestSectionFrm.h"
#include "ui/guests/ServiceEditFrm.h"
#include "ui/guests/ServiceSectionFrm.h"
#include "ui/framework/ListSectionFrm.h"

using namespace Qt::StringLiterals;

// Lets gtest print a QString in a failure message as quoted UTF-8 text. gtest looks for a PrintTo
// overload for the value's type, so EXPECT_EQ on QStrings and QStringLists shows readable names
// instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Lookup type IDs given to AddLookup and LoadLookupList. Each kind of lookup has its own number,
// so the guest-type, card-type and service-type entries a test adds never mix.
constexpr int kCardType = 2;
constexpr int kGuestType = 3;
constexpr int kServiceType = 8;

// Collects each record's Name() in list order. Comparing the result with EXPECT_EQ therefore
// checks both which records a search returned and their order. It works for any list whose
// elements dereference to a record with Name(), which here means TGuestList and TServiceList.
template <class TList>
QStringList Names(const TList& list) {
  QStringList names;
  for (const auto& record : list) names << record->Name();
  return names;
}


// A fresh database with a logged-in clerk; messages are collected and questions
// answered with ConfirmAnswer.
class GuestTest : public ::testing::Test {
 protected:
  // Each test starts logged in as a new clerk holding every right. The hook records every message
  // text in order. It answers a question with ConfirmAnswer and a plain notice with true, so tests
  // can assert exact texts and choose whether a delete goes ahead.
  void SetUp() override {
    LoginAs(AllRights());
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  // The hook lambda captures this, so it is removed before the fixture is destroyed; otherwise a
  // later message would write into a dead Messages list.
  void TearDown() override {
    SetMessageHook({});
    DropUnusedAnswers();
  }
  // Every call adds a staff member with a new name (Clerk1, Clerk2, ...) from the running counter,
  // so a test that logs in several times with different rights never reuses a name. The ASSERT
  // returns only from LoginAs, not from the calling test.
  void LoginAs(const QString& rights) {
    const QString name = QStringLiteral("Clerk%1").arg(++FStaffCount);
    Db.AddStaff(name, u"pw"_s, rights);
    ASSERT_FALSE(FrameManager->Login(name, u"pw"_s).isEmpty());
  }


 public:  // the row-selection cases add their records through these
  // Saves through FrameManager, which fills in the ID, and returns it. EXPECT rather than ASSERT
  // keeps the calling test running after a failed save. The method is public so the parameterised
  // cases, which get a GuestTest pointer, can call it.
  QString AddGuest(const QString& name, const QString& email = {}, const QString& phone1 = {},
                   const QString& phone2 = {}) {
    TGuest guest;
    guest.SetName(name);
    guest.SetEmail(email);
    guest.SetPhone1(phone1);
    guest.SetPhone2(phone2);
    EXPECT_TRUE(FrameManager->SaveGuest(&guest));
    return guest.ID();
  }
  // The rate defaults to 0 so most callers only name the service.
  QString AddService(const QString& name, double rate = 0) {
    TService service;
    service.SetName(name);
    service.SetRate(rate);
    EXPECT_TRUE(FrameManager->SaveService(&service));
    return service.ID();
  }
  // Adds one lookup entry of the given type and returns the ID the save assigned, which a record
  // then stores as its type reference.
  QString AddLookup(int type, const QString& name) {
    TLookup entry;
    entry.SetLookupTypeID(type);
    entry.SetLookupName(name);
    EXPECT_TRUE(FrameManager->SaveLookup(&entry));
    return entry.ID();
  }


 protected:
  TTestDatabase Db;
  // Every message shown or question asked, in order; tests clear it before the step they check.
  QStringList Messages;
  // True lets delete confirmations proceed; a test sets it false to answer No.
  bool ConfirmAnswer = true;

 private:
  // Only used to make staff names unique within one test.
  int FStaffCount = 0;
};

// ---------------------------------------------------------------- store

TEST_F(GuestTest, SearchCombinesTrimmedContainsFiltersOverLiveGuests) {
  // Ann matches through Email and Phone1 and Bob through Phone2. Carl would match both "Ann" and
  // "mail.com" if deleted guests were searched, which is why he is deleted straight away.
  AddGuest(u"Ann O'Hara"_s, u"ann@mail.com"_s, u"555-1000"_s);
  AddGuest(u"Bob Smith"_s, u"bob@post.org"_s, u"111"_s, u"555-2000"_s);
  EXPECT_TRUE(FrameManager->DeleteGuest(AddGuest(u"Carl Annson"_s, u"carl@mail.com"_s, u"555-3000"_s)));
  // An empty filter imposes nothing, so the first case returns every live guest in the order they
  // were added.
  const struct {
    const char* Name;
    const char* Email;
    const char* Phone;
    QStringList Expected;
  } cases[] = {
      {"", "", "", {u"Ann O'Hara"_s, u"Bob Smith"_s}},
      {"  \t", " ", "\n", {u"Ann O'Hara"_s, u"Bob Smith"_s}},  // blanks impose nothing
      {"  Ann ", "", "", {u"Ann O'Hara"_s}},              // trimmed; the deleted Annson is gone
      {"O'Hara", "", "", {u"Ann O'Hara"_s}},
      {"", "", "555-2", {u"Bob Smith"_s}},                // the second phone alone matches
      {"", "mail.com", "", {u"Ann O'Hara"_s}},
      {"Ann", "post.org", "", {}},                     // filters are combined with AND
      {"B_b", "", "", {u"Bob Smith"_s}},                  // typed wildcards keep their meaning
  };
  for (const auto& c : cases) {
    // The trace joins the three filters with '|' so a failing case names itself.
    SCOPED_TRACE(std::string(c.Name) + "|" + c.Email + "|" + c.Phone);
    TGuestList list;
    EXPECT_TRUE(FrameManager->SearchGuests(&list, QString::fromUtf8(c.Name), QString::fromUtf8(c.Email), QString::fromUtf8(c.Phone)));
    EXPECT_EQ(Names(list), c.Expected);
  }
}

// The name filter forgives missing accents and case, as a clerk types a name heard at
// the desk; the names holding the text exactly as typed come first, the others keep
// the order they were entered in.
TEST_F(GuestTest, NameSearchIgnoresAccentsAndCaseAndPutsExactMatchesFirst) {
  // Worked order for "Núñez": only Alba holds the text exactly, so she comes first and Pedro
  // follows. For "nunez" and "ÑU" neither name holds the text exactly, so both keep their entry
  // order: Pedro, then Alba.
  AddGuest(u"Pedro Nunez"_s);
  AddGuest(u"MÜLLER Group"_s);
  AddGuest(u"Alba Núñez"_s);
  AddGuest(u"Hans Müller"_s);
  AddGuest(u"Søren Ørsted"_s);
  AddGuest(u"Bob Smith"_s);
  // "mull" matches both Müller names without an exact hit, giving entry order (MÜLLER Group
  // first). "Mül" is held exactly only by "Hans Müller", which moves him ahead.
  const struct {
    const char* Typed;
    QStringList Expected;
  } cases[] = {
      {"nunez", {u"Pedro Nunez"_s, u"Alba Núñez"_s}},
      {"Núñez", {u"Alba Núñez"_s, u"Pedro Nunez"_s}},     // exactly as typed first
      {"Nunez", {u"Pedro Nunez"_s, u"Alba Núñez"_s}},
      {"ÑU", {u"Pedro Nunez"_s, u"Alba Núñez"_s}},
      {"mull", {u"MÜLLER Group"_s, u"Hans Müller"_s}},
      {"Mül", {u"Hans Müller"_s, u"MÜLLER Group"_s}},
      {"orsted", {u"Søren Ørsted"_s}},                 // a letter that is not a letter plus a mark
      {"n_nez", {u"Pedro Nunez"_s, u"Alba Núñez"_s}},     // typed wildcards keep their meaning
      {"nunex", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TGuestList list;
    EXPECT_TRUE(FrameManager->SearchGuests(&list, QString::fromUtf8(c.Typed), QString(), QString()));
    EXPECT_EQ(Names(list), c.Expected);
  }
}

// A search keeps only what the grid shows; the guest opened from a row is read whole
// from the database, and one deleted since cannot be opened.
TEST_F(GuestTest, ASearchedRowOpensTheWholeStoredGuest) {
  // Ann carries fields the grid does not show (address, country, card, expiry) so the test can
  // tell a packed search row apart from the whole stored guest.
  TGuest ann;
  ann.SetName(u"Ann"_s);
  ann.SetEmail(u"ann@mail.com"_s);
  ann.SetAddress(u"1 Quay St"_s);
  ann.SetCountry(u"Ireland"_s);
  ann.SetCreditCardNo(u"4111"_s);
  ann.SetExpireYear(2030);
  ann.SetGuestType(u"VIP"_s);
  ASSERT_TRUE(FrameManager->SaveGuest(&ann));
  const QString bob = AddGuest(u"Bob"_s);
  TGuest cy;
  cy.SetName(u"Cy"_s);
  // Cy shares Ann's type name, which the search keeps once; rows 0 and 2 must still each show
  // "VIP".
  cy.SetGuestType(u"VIP"_s);
  ASSERT_TRUE(FrameManager->SaveGuest(&cy));
  TGuestList list;
  // The model wraps the list by pointer, so the search that refills the list is what the model
  // shows.
  TGuestDataSource model(&list);
  EXPECT_TRUE(FrameManager->SearchGuests(&list, QString(), QString(), QString()));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.ID(0), ann.ID());
  // Column 3 of the guest grid is the e-mail.
  EXPECT_EQ(model.index(0, 3).data().toString(), u"ann@mail.com"_s);
  // The type names the rows share are kept once; each row still shows its own.
  for (const auto& [row, type] : {std::pair{0, "VIP"}, {1, ""}, {2, "VIP"}})
    EXPECT_EQ(model.index(row, 8).data().toString(), QString::fromUtf8(type)) << row;
  EXPECT_EQ(list.Text(0, TGuest::kAddress), u""_s);  // not kept
  // Items goes back to the database for the whole guest, so fields the search dropped, such as the
  // address, are present here.
  const TGuest* whole = list.Items(0);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::tuple(whole->Address(), whole->Country(), whole->CreditCardNo(), whole->ExpireYear()),
            std::tuple(QString(u"1 Quay St"_s), QString(u"Ireland"_s), QString(u"4111"_s), 2030));
  // The insertor name is the logged-in clerk's, because that clerk saved Ann.
  EXPECT_EQ(whole->Insertor(), FrameManager->GetCurrentStaff()->Name());
  EXPECT_EQ(whole->GuestType(), u"VIP"_s);

  ASSERT_TRUE(FrameManager->DeleteGuest(bob));  // at another desk
  // Once Bob is deleted, reading his whole record yields nullptr, while the row still shows the
  // name the search read.
  EXPECT_EQ(list.Items(1), nullptr);
  EXPECT_EQ(model.index(1, 0).data().toString(), u"Bob"_s);  // the row shows what the search read
}

TEST_F(GuestTest, SavingTwiceInsertsOnceThenUpdatesWithTheAuditColumns) {
  TGuest guest;
  guest.SetName(u"Mary O'Brien"_s);
  guest.SetGender(1);
  guest.SetExpireYear(2031);
  ASSERT_TRUE(FrameManager->SaveGuest(&guest));
  // A braced GUID string is 38 characters: 32 hex digits, 4 hyphens and 2 braces.
  ASSERT_EQ(guest.ID().size(), 38);
  const QString id = guest.ID();
  guest.SetCity(u"Cork"_s);
  ASSERT_TRUE(FrameManager->SaveGuest(&guest));
  EXPECT_EQ(guest.ID(), id);
  // A single row after two saves proves the second save updated rather than inserted again.
  EXPECT_EQ(Scalar(u"Select Count(*) From Guest"_s), u"1"_s);

  TGuest loaded;
  EXPECT_TRUE(FrameManager->LoadGuest(id, &loaded));
  EXPECT_EQ(loaded.Name(), u"Mary O'Brien"_s);
  EXPECT_EQ(loaded.City(), u"Cork"_s);
  EXPECT_EQ(loaded.Gender(), 1);
  EXPECT_EQ(loaded.ExpireYear(), 2031);
  // The same clerk inserted and updated, so both audit names are that clerk's.
  EXPECT_EQ(loaded.Insertor(), FrameManager->GetCurrentStaff()->Name());
  EXPECT_EQ(loaded.Updator(), FrameManager->GetCurrentStaff()->Name());
  EXPECT_FALSE(loaded.InsertTime().isEmpty());
  EXPECT_FALSE(loaded.UpdateTime().isEmpty());
}

TEST_F(GuestTest, LoadingADeletedOrUnknownGuestLeavesTheTargetAlone) {
  const QString id = AddGuest(u"Gone"_s);
  ASSERT_TRUE(FrameManager->DeleteGuest(id));
  // Loading a deleted guest and loading an ID never stored both still report success, and neither
  // touches the target, whose preset name must survive.
  for (const QString& wanted : {id, QStringLiteral("{nope}")}) {
    TGuest target;
    target.SetName(u"untouched"_s);
    EXPECT_TRUE(FrameManager->LoadGuest(wanted, &target));
    EXPECT_EQ(target.Name(), u"untouched"_s);
  }
}

TEST_F(GuestTest, NotesInsertOnceThenUpdateAndKeepQuotes) {
  // One table of save/get pairs drives the guest notes and the service notes through the same
  // checks.
  const struct {
    const char* Table;
    std::function<TResult(const QString&, const QString&)> Save;
    std::function<QString(const QString&)> Get;
  } owners[] = {
      {"GuestDescription", [](auto& id, auto& t) { return FrameManager->SaveGuestDescription(id, t); },
       [](auto& id) { return FrameManager->GetGuestDescription(id); }},
      {"ServiceDescription", [](auto& id, auto& t) { return FrameManager->SaveServiceDescription(id, t); },
       [](auto& id) { return FrameManager->GetServiceDescription(id); }},
  };
  for (const auto& o : owners) {
    SCOPED_TRACE(o.Table);
    // A note never saved reads as an empty text.
    EXPECT_EQ(o.Get(u"{X}"_s), u""_s);
    ASSERT_TRUE(o.Save(u"{X}"_s, u"first"_s));
    // The second text holds an apostrophe and a newline, so it only comes back intact if the note
    // is stored with its quotes kept.
    ASSERT_TRUE(o.Save(u"{X}"_s, u"it's\nsecond"_s));
    EXPECT_EQ(o.Get(u"{X}"_s), u"it's\nsecond"_s);
    // One row after two saves shows the second save updated the first.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1").arg(QString::fromUtf8(o.Table))), u"1"_s);
  }
}

TEST_F(GuestTest, ServiceNameCheckIgnoresItselfAndDeletedServices) {
  const QString laundry = AddService(u"Laundry"_s);
  EXPECT_TRUE(FrameManager->DeleteService(AddService(u"Minibar"_s)));
  // An empty ID means "a new service": the live Laundry makes the name Taken.
  EXPECT_EQ(FrameManager->ServiceNameExists(u""_s, u"Laundry"_s), TNameCheck::Taken);
  // Passing Laundry's own ID leaves the name Free, which lets an edit keep its name.
  EXPECT_EQ(FrameManager->ServiceNameExists(laundry, u"Laundry"_s), TNameCheck::Free);
  // The deleted Minibar no longer holds its name.
  EXPECT_EQ(FrameManager->ServiceNameExists(u""_s, u"Minibar"_s), TNameCheck::Free);
  EXPECT_EQ(FrameManager->ServiceNameExists(u""_s, u"Parking"_s), TNameCheck::Free);
}

TEST_F(GuestTest, ServiceRateIsStoredInCentsWhateverTheLocaleAndStatusIsKept) {
  // German formats decimals with a comma. Switching the default locale checks that the stored rate
  // is not written with locale formatting. The previous default is put back after the loop.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German));
  const struct {
    double Rate;
    const char* Stored;
  } cases[] = {{7.126, "7.13"}, {12.5, "12.5"}, {1234.5, "1234.5"}, {0, "0"}};
  for (const auto& c : cases) {
    TService service;
    // Each name is distinct and none contains another, so each search below finds exactly one
    // service.
    service.SetName(QStringLiteral("S%1").arg(c.Rate));
    service.SetRate(c.Rate);
    service.SetStatus(1);
    ASSERT_TRUE(FrameManager->SaveService(&service));
    service.SetCode(u"C"_s);
    // The second save is an update; the status set before the first save must still be there,
    // alongside the new code.
    ASSERT_TRUE(FrameManager->SaveService(&service));  // update keeps the loaded status
    TServiceList list;
    EXPECT_TRUE(FrameManager->SearchServices(&list, service.Name()));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(QString::number(list[0]->Rate()), QString::fromUtf8(c.Stored));
    EXPECT_EQ(list[0]->Status(), 1);
    EXPECT_EQ(list[0]->Code(), u"C"_s);
  }
  QLocale::setDefault(previous);
}

TEST_F(GuestTest, ServiceSearchTrimsItsFilterAndDeleteLeavesReservationLinesAlone) {
  const QString laundry = AddService(u"Laundry"_s);
  AddService(u"Room service"_s);
  // Writes a reservation line that refers to Laundry straight into the table. After the service is
  // deleted, the line's IsDelete must still read 0.
  EXPECT_TRUE(FrameManager->ExecQuery(FormatSQL(
      "Insert Into ReservationService(ID, ReservationID, ServiceID, ServiceName, Rate, Quantity, Subtotal, "
      "IsDelete) Values('{L}', '{R}', %s, 'Laundry', 5, 1, 5, 0)",
      {QuotedStr(laundry)})));
  TServiceList list;
  // The filter is trimmed and matched regardless of case, so "  laund " finds "Laundry".
  EXPECT_TRUE(FrameManager->SearchServices(&list, u"  laund "_s));
  EXPECT_EQ(Names(list), QStringList({u"Laundry"_s}));
  ASSERT_TRUE(FrameManager->DeleteService(laundry));
  EXPECT_TRUE(FrameManager->SearchServices(&list, u""_s));
  EXPECT_EQ(Names(list), QStringList({u"Room service"_s}));
  EXPECT_EQ(Scalar(u"Select IsDelete From ReservationService Where ID = '{L}'"_s), u"0"_s);
}

TEST_F(GuestTest, AnUnreadableTableFailsSavesAndRefusesServiceNames) {
  // With both tables gone every read and write fails.
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table Guest"_s));
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table Service"_s));
  TGuest guest;
  guest.SetName(u"Nobody"_s);
  EXPECT_FALSE(FrameManager->SaveGuest(&guest));
  TService service;
  service.SetName(u"Nothing"_s);
  EXPECT_FALSE(FrameManager->SaveService(&service));
  // A name check that could not read reports Failed, which is distinct from Free, so a failure is
  // never taken as "no such name".
  EXPECT_EQ(FrameManager->ServiceNameExists(u""_s, u"Nothing"_s), TNameCheck::Failed);
}

// A guest keeps its texts packed in one block: changing one field, to a longer,
// shorter, empty or accented text, must leave every other field as it was.
TEST(GuestModel, EachTextFieldKeepsItsOwnValue) {
  using TGet = QString (TGuest::*)() const;
  using TSet = void (TGuest::*)(const QString&);
  // Getter and setter pairs for all 25 text fields of a guest, in order. Index 0 is ID and index
  // 24 is Updator.
  const std::vector<std::pair<TGet, TSet>> fields = {
      {&TGuest::ID, &TGuest::SetID}, {&TGuest::Name, &TGuest::SetName}, {&TGuest::Code, &TGuest::SetCode},
      {&TGuest::Email, &TGuest::SetEmail}, {&TGuest::Dear, &TGuest::SetDear},
      {&TGuest::Phone1, &TGuest::SetPhone1}, {&TGuest::Phone2, &TGuest::SetPhone2},
      {&TGuest::Identifier, &TGuest::SetIdentifier}, {&TGuest::GuestTypeID, &TGuest::SetGuestTypeID},
      {&TGuest::GuestType, &TGuest::SetGuestType}, {&TGuest::CreditCardTypeID, &TGuest::SetCreditCardTypeID},
      {&TGuest::CreditCardType, &TGuest::SetCreditCardType}, {&TGuest::CreditCardNo, &TGuest::SetCreditCardNo},
      {&TGuest::NameOnCard, &TGuest::SetNameOnCard}, {&TGuest::Address, &TGuest::SetAddress},
      {&TGuest::City, &TGuest::SetCity}, {&TGuest::State, &TGuest::SetState}, {&TGuest::Country, &TGuest::SetCountry},
      {&TGuest::PostCode, &TGuest::SetPostCode}, {&TGuest::InsertTime, &TGuest::SetInsertTime},
      {&TGuest::InsertorID, &TGuest::SetInsertorID}, {&TGuest::Insertor, &TGuest::SetInsertor},
      {&TGuest::UpdateTime, &TGuest::SetUpdateTime}, {&TGuest::UpdatorID, &TGuest::SetUpdatorID},
      {&TGuest::Updator, &TGuest::SetUpdator}};
  TGuest guest;
  QStringList expected;
  // Every field first gets its own distinct text, "value 0" to "value 24", so any field
  // overwritten by another shows up as the wrong value.
  for (size_t f = 0; f < fields.size(); ++f) {
    expected << QString(u"value %1"_s).arg(f);
    (guest.*fields[f].second)(expected.back());
  }
  // Gender is a number, set so the Assign check below covers a field that is not text.
  guest.SetGender(1);
  for (const QString& text : {QString(u"a much longer text than before"_s), QString(), QString::fromUtf8("Ñúñez-Ørsted"),
                              QString(u"x"_s)}) {
    // A stride of 6 changes fields 0, 6, 12, 18 and 24 (ID, Phone2, CreditCardNo, PostCode and
    // Updator), including the first and last. After each change all 25 fields are checked against
    // the expected list.
    for (size_t f = 0; f < fields.size(); f += 6) {
      expected[int(f)] = text;
      (guest.*fields[f].second)(text);
      for (size_t g = 0; g < fields.size(); ++g) ASSERT_EQ((guest.*fields[g].first)(), expected[int(g)]) << g;
    }
  }
  // Assign makes a separate copy: renaming the copy leaves the original's name at expected[1],
  // "value 1", since Name is never in the stride.
  TGuest copy;
  copy.Assign(guest);
  copy.SetName(u"Changed"_s);
  EXPECT_EQ(guest.Name(), expected[1]);
  EXPECT_EQ(copy.Gender(), 1);
  EXPECT_EQ(copy.Address(), guest.Address());
}

TEST(GuestModel, GenderColumnIsEnglishAndRateColumnIsMoney) {
  TGuestList guests;
  TGuestDataSource guestModel(&guests);
  // Genders 0, 1 and 2 are added as rows 0 to 2; the expected texts show only 0 is shown as
  // "Male".
  for (int gender : {0, 1, 2}) {
    auto guest = std::make_unique<TGuest>();
    guest->SetGender(gender);
    guests.Add(std::move(guest));
  }
  EXPECT_EQ(guestModel.rowCount(), 3);
  EXPECT_EQ(guestModel.index(0, 1).data().toString(), u"Male"_s);
  EXPECT_EQ(guestModel.index(1, 1).data().toString(), u"Female"_s);
  EXPECT_EQ(guestModel.index(2, 1).data().toString(), u"Female"_s);

  TServiceList services;
  TServiceDataSource serviceModel(&services);
  auto service = std::make_unique<TService>();
  service->SetRate(1234.5);
  services.Add(std::move(service));
  // Column 3 of the service grid has two roles: kRawValueRole returns the number itself, and the
  // display role returns FormatMoneyValue's text.
  EXPECT_EQ(serviceModel.index(0, 3).data(kRawValueRole).toDouble(), 1234.5);
  EXPECT_EQ(serviceModel.index(0, 3).data().toString(), FormatMoneyValue(1234.5));
}

// The guest book keeps its rows packed; a row holding every field (one added from a
// record) gives the record back whole, whatever the form of its ID, which the list
// keeps as 16 bytes only when it is a GUID in the usual upper-case form.
TEST(GuestModel, APackedRowGivesItsRecordBackWhole) {
  // Only the first ID is a GUID in the usual upper-case form. The others are in lower case, hold a
  // non-hex 'G', use '+' for a hyphen, or are plain, empty or non-ASCII, and each must round-trip
  // the same way.
  const char* ids[] = {"{7DE9FAD0-977C-48DC-B263-BEE0920CF89B}", "{7de9fad0-977c-48dc-b263-bee0920cf89b}",
                       "{7DE9FAD0-977C-48DC-B263-BEE0920CF89G}", "{7DE9FAD0+977C-48DC-B263-BEE0920CF89B}",
                       "plain", "", "Ñúñez-Ørsted"};
  TGuestList list;
  std::vector<TGuest> added;
  for (const char* id : ids) {
    TGuest guest;
    guest.SetID(QString::fromUtf8(id));
    // The name carries the ID and a non-ASCII letter, so each row's name is unique and checks
    // multi-byte text.
    guest.SetName(QString::fromUtf8("Zoë ") + QString::fromUtf8(id));
    guest.SetAddress(QString(300, QChar(u'a')));  // a length of two bytes in the row
    guest.SetUpdator(u"U"_s);
    guest.SetGender(1);
    guest.SetExpireMonth(12);
    guest.SetExpireYear(2031);
    // A negative IsDelete checks that signed numbers survive the packing.
    guest.SetIsDelete(-1);
    added.push_back(guest);
    list.Add(guest);
  }
  ASSERT_EQ(list.Count(), static_cast<int>(std::size(ids)));
  for (int row = 0; row < list.Count(); ++row) {
    SCOPED_TRACE(ids[row]);
    const TGuest& want = added[static_cast<size_t>(row)];
    // Each row must give back the ID it was added with, GUID or not, together with every packed
    // field; Email was never set and must stay empty.
    EXPECT_EQ(list.ID(row), want.ID());
    EXPECT_EQ(list.Text(row, TGuest::kName), want.Name());
    const TGuest* got = list.Items(row);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->ID(), want.ID());
    EXPECT_EQ(got->Name(), want.Name());
    EXPECT_EQ(got->Address(), want.Address());
    EXPECT_EQ(got->Updator(), u"U"_s);
    EXPECT_EQ(got->Email(), u""_s);
    EXPECT_EQ(std::tuple(got->Gender(), got->ExpireMonth(), got->ExpireYear(), got->IsDelete()),
              std::tuple(1, 12, 2031, -1));
  }
}

// ---------------------------------------------------------------- sections

class GuestSectionTest : public GuestTest {
 protected:
  // The form is sized and shown so the grid lays its rows out; clicks and visualRect need real row
  // positions.
  std::unique_ptr<TGuestSectionForm> Open() {
    auto form = std::make_unique<TGuestSectionForm>();
    form->resize(900, 600);
    form->show();
    return form;
  }
  static QAction* Action(QWidget* form, const char* name) { return Child<QAction>(form, name); }
  // Reads column 0 (the name) of every row from the grid's model, which is what the clerk sees.
  static QStringList Rows(QWidget* form) {
    QStringList names;
    QAbstractItemModel* model = Child<QTableView>(form, "grdData")->model();
    for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 0).data().toString();
    return names;
  }
  // An empty text stands for "no row selected".
  static QString Focused(TGuestSectionForm* form) {
    return form->SelectedRecord() ? form->SelectedRecord()->Name() : QString();
  }
};

TEST_F(GuestSectionTest, OpensOnAllLiveGuestsWithTheFirstFocusedAndItsNote) {
  const QString ann = AddGuest(u"Ann"_s);
  AddGuest(u"Bob"_s);
  EXPECT_TRUE(FrameManager->SaveGuestDescription(ann, u"VIP"_s));
  auto form = Open();
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s, u"Bob"_s}));
  // Opening runs the search and focuses the first row, so Ann's note fills the box.
  EXPECT_EQ(Focused(form.get()), u"Ann"_s);
  EXPECT_EQ(Child<QPlainTextEdit>(form.get(), "memDescription")->toPlainText(), u"VIP"_s);
  EXPECT_EQ(GridFooter(Child<QTableView>(form.get(), "grdData"))->ItemText(0), u"2 Record(s)"_s);

  // Moving to a guest without a note empties the box.
  auto* grid = Child<QTableView>(form.get(), "grdData");
  // Setting the current index with ClearAndSelect | Rows moves the selection the way the grid does
  // itself, which refreshes the note box.
  grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(Child<QPlainTextEdit>(form.get(), "memDescription")->toPlainText(), u""_s);
}

// The guest book shows and exports who a guest is: nationality, birth date and the
// identity document, read by a search that keeps only the shown fields.
TEST_F(GuestSectionTest, TheGuestListAndItsExportCarryTheGuestsIdentity) {
  TGuest guest;
  guest.SetName(QStringLiteral("Ann"));
  guest.SetNationality(QStringLiteral("Ireland"));
  guest.SetBirthDate(QStringLiteral("1980-04-02"));
  guest.SetIDType(QStringLiteral("Passport"));
  guest.SetIDNumber(QStringLiteral("PX123456"));
  guest.SetIDCountry(QStringLiteral("Ireland"));
  guest.SetIDExpiry(QStringLiteral("2031-01-31"));
  ASSERT_TRUE(FrameManager->SaveGuest(&guest));
  auto form = Open();
  const QAbstractItemModel* model = Child<QTableView>(form.get(), "grdData")->model();
  std::vector<int> columns;
  // Every column is exported, so the CSV must carry both the identity captions and the values
  // saved above.
  for (int column = 0; column < model->columnCount(); ++column) columns.push_back(column);
  const TExportTable table = BuildExportTable(*model, columns, {}, QStringLiteral("Guests"));
  const QString csv = QString::fromUtf8(ExportToCSVBytes(table));
  for (const char* text : {"Date of Birth", "Document Type", "Document Number", "Issuing Country", "Document Expiry",
                           "1980-04-02", "Passport", "PX123456", "2031-01-31"})
    EXPECT_TRUE(csv.contains(QString::fromUtf8(text))) << text << "\n" << csv.toStdString();
}

// A search whose read fails says so: an empty list then is not "no such guests".
TEST_F(GuestSectionTest, ASearchThatCouldNotReadSaysSoAndTheNextOneReadsAgain) {
  AddGuest(u"Ann"_s);
  auto form = Open();
  ASSERT_EQ(Rows(form.get()), QStringList({u"Ann"_s}));
  Messages.clear();
  // Renaming the table makes the next search's read fail without losing the data.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table Guest Rename To GuestAway"_s));
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  EXPECT_EQ(Rows(form.get()), QStringList());
  // Exactly one message: the failure is reported once, not once per step.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The data could not be read from the database"_s)) << Messages[0].toStdString();
  // The message ends with the cause reported by the database after a newline.
  EXPECT_TRUE(Messages[0].endsWith(u"\nThe database could not answer the read (SQL logic error)."_s)) << Messages[0].toStdString();

  // With the table back, the same button reads again and shows Ann.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table GuestAway Rename To Guest"_s));
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s}));
  EXPECT_EQ(Messages.size(), 1) << "a search that reads says nothing";
}

// A read that fails part-way (rows stream from the file) is a failed read too: the
// clerk is told the list may be short, not shown a short list in silence.
TEST_F(GuestSectionTest, ASearchThatFailsPartWaySaysSo) {
  AddGuest(u"Ann"_s);
  AddGuest(u"Bob"_s);
  AddGuest(u"Cy"_s);
  auto form = Open();
  ASSERT_EQ(Rows(form.get()).size(), 3);
  Messages.clear();
  // The hook fails the read at the second row of any statement reading from Guest, so the first
  // row arrives and the rest do not.
  TConnection::SetReadFaultHook([](const QString& statement, int row) {
    return row == 1 && statement.contains(QStringLiteral("From Guest"));
  });
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnSearch"), Qt::LeftButton);
  // Cleared straight after the click so later reads in this test are not affected.
  TConnection::SetReadFaultHook({});
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The data could not be read from the database"_s)) << Messages[0].toStdString();
}

// Where the user meets the selection: mouse clicks on rows and beside them, and the
// arrow keys. The Notes box, the note dialog, Edit and Delete all follow that row.
// Guests and services share the list-section base, so both are driven.
struct TClickedRowCase {
  // Shown as the test name and by PrintTo in traces.
  const char* Section;
  // Object name of the edit dialog that WhenModalOpens waits for.
  const char* EditForm;
  std::function<QString(GuestTest*, const QString&)> Add;
  std::function<std::unique_ptr<TListSectionForm>()> Open;
  std::function<QString(const QString&)> Note;
  std::function<TResult(const QString&, const QString&)> SaveNote;
};

// gtest prints a parameter with PrintTo; the section name is enough to tell the two cases apart.
void PrintTo(const TClickedRowCase& c, std::ostream* out) { *out << c.Section; }

class ClickedRowTest : public GuestSectionTest, public ::testing::WithParamInterface<TClickedRowCase> {
 protected:
  // For row >= 0 the click lands in the middle of that row's first cell. For -1 it lands 10 px
  // from the left and 5 px above the viewport bottom; with three rows in a 600-high form that
  // point is below the last row.
  void Click(TListSectionForm* form, int row) {
    auto* grid = Child<QTableView>(form, "grdData");
    const QPoint at = row >= 0 ? grid->visualRect(grid->model()->index(row, 0)).center()
                               : QPoint(10, grid->viewport()->height() - 5);  // below the last row
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  }
  static QString Notes(QWidget* form) { return Child<QPlainTextEdit>(form, "memDescription")->toPlainText(); }
};

TEST_P(ClickedRowTest, TheClickedRowIsTheOneShownAndChanged) {
  const TClickedRowCase& c = GetParam();
  const QString ann = c.Add(this, u"Ann"_s);
  const QString bob = c.Add(this, u"Bob"_s);
  c.Add(this, u"Cy"_s);
  ASSERT_TRUE(c.SaveNote(ann, u"Ann's note"_s));
  ASSERT_TRUE(c.SaveNote(bob, u"Bob's note"_s));
  // The actions are fetched once and their enabled state is checked several times below.
  std::unique_ptr<TListSectionForm> form = c.Open();
  auto* edit = Child<QAction>(form.get(), "EditAction");
  auto* del = Child<QAction>(form.get(), "DeleteAction");
  auto* noteEdit = Child<QAction>(form.get(), "DescriptionEditAction");

  // Clicking row 0 first makes the click on row 1 a real move of the selection.
  Click(form.get(), 0);
  Click(form.get(), 1);
  EXPECT_EQ(form->SelectedRow(), 1);
  EXPECT_EQ(Notes(form.get()), u"Bob's note"_s);

  // The note dialog opens on B's note and stores onto B only.
  QString offered;
  // The handler runs when the dialog of that name opens. It records the text the dialog offered,
  // replaces it and presses OK.
  WhenModalOpens(u"DescriptionEditForm"_s, [&offered](QWidget* dialog) {
    auto* memo = Child<QPlainTextEdit>(dialog, "memDescription");
    offered = memo->toPlainText();
    memo->setPlainText(u"Bob moved"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnDescriptionEdit"), Qt::LeftButton);
  EXPECT_EQ(offered, u"Bob's note"_s);
  EXPECT_EQ(Notes(form.get()), u"Bob moved"_s);
  // Only Bob's stored note changed; Ann's still holds its own text.
  EXPECT_EQ(c.Note(bob), u"Bob moved"_s);
  EXPECT_EQ(c.Note(ann), u"Ann's note"_s);

  // Beside the rows clears the choice; a click on a row, even the last one, brings
  // the actions back.
  Click(form.get(), -1);
  EXPECT_EQ(form->SelectedRow(), -1);
  EXPECT_EQ(Notes(form.get()), u""_s);
  // With nothing selected, Edit, Delete and the note action are all off.
  for (QAction* action : {edit, del, noteEdit}) EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  Click(form.get(), 1);
  for (QAction* action : {edit, del, noteEdit}) EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_EQ(Notes(form.get()), u"Bob moved"_s);

  // The arrow keys move the same choice.
  auto* grid = Child<QTableView>(form.get(), "grdData");
  // From row 1, Up reaches row 0 and Down twice reaches row 2, Cy, who has no note, so the box
  // empties.
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(form->SelectedRow(), 0);
  EXPECT_EQ(Notes(form.get()), u"Ann's note"_s);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(form->SelectedRow(), 2);
  EXPECT_EQ(Notes(form.get()), u""_s);

  // Edit opens on the clicked row.
  Click(form.get(), 0);
  QString editedName;
  // Escape cancels the dialog once the name it opened on has been read.
  WhenModalOpens(QString::fromUtf8(c.EditForm), [&editedName](QWidget* dialog) {
    editedName = Child<QLineEdit>(dialog, "edtName")->text();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnEdit"), Qt::LeftButton);
  EXPECT_EQ(editedName, u"Ann"_s);

  // A double click edits the row double-clicked.
  WhenModalOpens(QString::fromUtf8(c.EditForm), [&editedName](QWidget* dialog) {
    editedName = Child<QLineEdit>(dialog, "edtName")->text();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  // As a mouse does it: press and release, then the second press that is the double click.
  const QPoint onCy = grid->visualRect(grid->model()->index(2, 0)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onCy);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onCy);
  EXPECT_EQ(editedName, u"Cy"_s);

  // Delete removes the clicked row.
  Click(form.get(), 1);
  // ConfirmAnswer is still true, so the delete question is answered Yes and Bob's row goes,
  // leaving Ann and Cy.
  QTest::mouseClick(Child<QPushButton>(form.get(), "btnDelete"), Qt::LeftButton);
  ASSERT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), u"Ann"_s);
  EXPECT_EQ(grid->model()->index(1, 0).data().toString(), u"Cy"_s);
}

// Runs the clicked-row test once per section; the name generator appends the Section text, such as
// "Guests", to each test name.
INSTANTIATE_TEST_SUITE_P(
    Sections, ClickedRowTest,
    ::testing::Values(
        TClickedRowCase{"Guests", "GuestEditForm", [](GuestTest* t, const QString& name) { return t->AddGuest(name); },
                        [] {
                          // Built like Open() so the grid has the same layout, then upcast to the
                          // shared base the test drives.
                          auto form = std::make_unique<TGuestSectionForm>();
                          form->resize(900, 600);
                          form->show();
                          return std::unique_ptr<TListSectionForm>(std::move(form));
                        },
                        [](const QString& id) { return FrameManager->GetGuestDescription(id); },
                        [](const QString& id, const QString& text) { return FrameManager->SaveGuestDescription(id, text); }},
        TClickedRowCase{"Services", "ServiceEditForm",
                        [](GuestTest* t, const QString& name) { return t->AddService(name); },
                        [] {
                          auto form = std::make_unique<TServiceSectionForm>();
                          form->resize(900, 600);
                          form->show();
                          return std::unique_ptr<TListSectionForm>(std::move(form));
                        },
                        [](const QString& id) { return FrameManager->GetServiceDescription(id); },
                        [](const QString& id, const QString& text) {
                          return FrameManager->SaveServiceDescription(id, text);
                        }}),
    [](const ::testing::TestParamInfo<TClickedRowCase>& info) { return std::string(info.param.Section); });

TEST_F(GuestSectionTest, ANoteThatCannotBeStoredStaysInTheDialogAndSaysSo) {
  const QString ann = AddGuest(u"Ann"_s);
  EXPECT_TRUE(FrameManager->SaveGuestDescription(ann, u"Old note"_s));
  auto form = Open();
  bool stayedOpen = false;
  QString kept;
  // The dialog has already read the note when the handler runs, so dropping the table here makes
  // only the store on OK fail.
  WhenModalOpens(u"DescriptionEditForm"_s, [&](QWidget* dialog) {
    // The note was read when the dialog opened; the store is what fails.
    EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table GuestDescription"_s));
    auto* memo = Child<QPlainTextEdit>(dialog, "memDescription");
    memo->setPlainText(u"Allergic to nuts"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    // Checked right after OK: the dialog is still open and still holds the clerk's text, so
    // nothing typed is lost.
    stayedOpen = dialog->isVisible();
    kept = memo->toPlainText();
    // Cancel closes the dialog so the trigger below returns.
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Child<QAction>(form.get(), "DescriptionEditAction")->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(kept, u"Allergic to nuts"_s);
  EXPECT_EQ(Messages, QStringList({u"The note could not be saved, please try again.\n"
                                   "The database refused the change (SQL logic error)."_s}));
  // The box still shows what was there, not an empty or unsaved text.
  EXPECT_EQ(Child<QPlainTextEdit>(form.get(), "memDescription")->toPlainText(), u"Old note"_s);
}

// A note that could not be read is never shown as no note nor opened for editing, where
// OK would write the clerk's text over the stored one; once it reads, Edit starts from
// the stored note.
TEST_F(GuestSectionTest, ANoteThatCannotBeReadIsNotOpenedForEditing) {
  AddGuest(u"Ann"_s);
  const QString bob = AddGuest(u"Bob"_s);
  ASSERT_TRUE(FrameManager->SaveGuestDescription(bob, u"Allergic to nuts"_s));
  auto form = Open();
  auto* box = Child<QPlainTextEdit>(form.get(), "memDescription");
  auto* grid = Child<QTableView>(form.get(), "grdData");
  // Renaming the note table before the click makes reading Bob's note fail.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table GuestDescription Rename To Gone"_s));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
  ASSERT_EQ(Focused(form.get()), u"Bob"_s);
  // The box stays empty, and the placeholder says the note was not read, so an unreadable note is
  // not shown as no note.
  EXPECT_EQ(box->toPlainText(), QString());
  EXPECT_EQ(box->placeholderText(), u"The note could not be read."_s);
  Messages.clear();
  Child<QAction>(form.get(), "DescriptionEditAction")->trigger();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"The note could not be read, so it is not opened for editing."_s)) << Messages[0].toStdString();
  // A newline shows the cause follows the message.
  EXPECT_NE(Messages[0].indexOf(u'\n'), -1) << "the cause follows the message";

  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table Gone Rename To GuestDescription"_s));
  // Changed at another desk since it was shown: the dialog opens on what is stored.
  ASSERT_TRUE(FrameManager->SaveGuestDescription(bob, u"Allergic to nuts and shellfish"_s));
  QString opened;
  WhenModalOpens(u"DescriptionEditForm"_s, [&](QWidget* dialog) {
    opened = Child<QPlainTextEdit>(dialog, "memDescription")->toPlainText();
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Child<QAction>(form.get(), "DescriptionEditAction")->trigger();
  EXPECT_EQ(opened, u"Allergic to nuts and shellfish"_s);
  EXPECT_EQ(FrameManager->GetGuestDescription(bob), u"Allergic to nuts and shellfish"_s);
}

TEST_F(GuestSectionTest, AFailedSearchEmptiesTheListRatherThanKeepStaleRows) {
  // Each case names the table to hide and builds the matching section; these forms are not shown
  // because only row counts and actions are checked.
  const struct {
    const char* Table;
    std::function<std::unique_ptr<TListSectionForm>()> Open;
  } cases[] = {
      {"Guest", [] { return std::unique_ptr<TListSectionForm>(std::make_unique<TGuestSectionForm>()); }},
      {"Service", [] { return std::unique_ptr<TListSectionForm>(std::make_unique<TServiceSectionForm>()); }},
  };
  AddGuest(u"Ann"_s);
  AddService(u"Laundry"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Table);
    std::unique_ptr<TListSectionForm> form = c.Open();
    auto* grid = Child<QTableView>(form.get(), "grdData");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QString table = QString::fromLatin1(c.Table);
    // Renaming the table makes the direct Search() fail. Afterwards the grid must have no rows, no
    // selection and Edit off; the table is renamed back so the next case starts clean.
    ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table "_s + table + u" Rename To Gone"_s));
    form->Search();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(form->SelectedRow(), -1);
    EXPECT_FALSE(Child<QAction>(form.get(), "EditAction")->isEnabled());
    ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table Gone Rename To "_s + table));
  }
}

TEST_F(GuestSectionTest, EnterInAFilterSearchesAndAnEmptyResultDisablesRowActions) {
  AddGuest(u"Ann"_s, u""_s, u"555"_s);
  AddGuest(u"Bob"_s, u""_s, u"777"_s);
  auto form = Open();
  auto* phone = Child<QLineEdit>(form.get(), "edtPhone");
  // "77" occurs only in Bob's phone "777", so Return leaves one row, and Edit is on for it.
  QTest::keyClicks(phone, u"77"_s);
  QTest::keyClick(phone, Qt::Key_Return);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Bob"_s}));
  EXPECT_TRUE(Action(form.get(), "EditAction")->isEnabled());

  // No phone holds "999": the empty result turns off every row action, but Add stays on because it
  // needs no row.
  phone->setText(u"999"_s);
  QTest::keyClick(phone, Qt::Key_Return);
  EXPECT_TRUE(Rows(form.get()).isEmpty());
  EXPECT_EQ(form->SelectedRecord(), nullptr);
  for (const char* action : {"EditAction", "DeleteAction", "DescriptionEditAction"})
    EXPECT_FALSE(Action(form.get(), action)->isEnabled()) << action;
  EXPECT_TRUE(Action(form.get(), "AddAction")->isEnabled());
}

// The clerk looking a guest up types the name straight onto the list: the letters go to
// the name filter as a new search, Enter runs it; arrows and Enter on the list keep
// their own effect.
TEST_F(GuestSectionTest, LettersTypedOnTheListStartANewNameSearch) {
  AddGuest(u"Ann Lee"_s);
  AddGuest(u"Alba Núñez"_s);
  AddGuest(u"Bob Müller"_s);
  auto form = Open();
  auto* grid = Child<QTableView>(form.get(), "grdData");
  auto* name = Child<QLineEdit>(form.get(), "edtName");
  // The old filter text "lee" must be replaced by the first letter typed on the grid, not extended
  // to "leen".
  name->setText(u"lee"_s);  // an earlier search's text is replaced, not extended
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
  // Arrow keys on the grid only move the selection; the filter keeps "lee".
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(Focused(form.get()), u"Alba Núñez"_s);
  EXPECT_EQ(name->text(), u"lee"_s);
  // A letter typed on the grid replaces the filter text and moves focus to the name filter, so the
  // next letters land there.
  QTest::keyClicks(grid, u"n"_s);
  EXPECT_EQ(name->text(), u"n"_s);
  ASSERT_EQ(form->focusWidget(), name);
  QTest::keyClicks(name, u"unez"_s);
  // "nunez" matches "Alba Núñez" with accents ignored, and no other name, so one row remains.
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(name->text(), u"nunez"_s);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Alba Núñez"_s}));
}

TEST_F(GuestSectionTest, ASearchResetsTheGridOnce) {
  AddGuest(u"Ann"_s, u""_s, u"555"_s);
  AddGuest(u"Bob"_s, u""_s, u"777"_s);
  auto form = Open();
  auto* grid = Child<QTableView>(form.get(), "grdData");
  int resets = 0;
  // Counts model resets. Each Return must cause exactly one, whether the result has one row, none,
  // or all of them.
  QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  auto* name = Child<QLineEdit>(form.get(), "edtName");
  for (const char* text : {"Bo", "Nobody", ""}) {
    resets = 0;
    name->setText(QString::fromUtf8(text));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(resets, 1) << text;
  }
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s, u"Bob"_s}));
}

TEST_F(GuestSectionTest, RightsDecideWhichActionsAreOffered) {
  AddGuest(u"Ann"_s);
  const struct {
    // Rights are passed as numbers separated by '|'.
    const char* Rights;  // right numbers of the guest actions: 22 add, 23 edit, 24 delete, 25 note
    bool Add, Edit, Delete, Note;
  } cases[] = {
      {"3", false, false, false, false},
      {"3|22", true, false, false, false},
      {"3|23|25", false, true, false, true},
      {"3|24", false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rights);
    // Each case logs in a new clerk before opening, so the form reads that clerk's rights.
    LoginAs(QString::fromUtf8(c.Rights));
    auto form = Open();
    EXPECT_EQ(Action(form.get(), "AddAction")->isEnabled(), c.Add);
    EXPECT_EQ(Action(form.get(), "EditAction")->isEnabled(), c.Edit);
    EXPECT_EQ(Action(form.get(), "DeleteAction")->isEnabled(), c.Delete);
    EXPECT_EQ(Action(form.get(), "DescriptionEditAction")->isEnabled(), c.Note);
    // The Edit button follows the Edit action.
    EXPECT_EQ(Child<QPushButton>(form.get(), "btnEdit")->isEnabled(), c.Edit);
  }
}

TEST_F(GuestSectionTest, ADoubleClickWithoutTheEditRightOpensNothing) {
  AddGuest(u"Ann"_s);
  // The clerk has every guest right except 23, Edit.
  LoginAs(u"3|22|24|25"_s);  // everything on guests but Edit
  auto form = Open();
  auto* grid = Child<QTableView>(form.get(), "grdData");
  QStringList opened;
  // Fires every 5 ms and closes any modal dialog, recording its name. A dialog opened by the
  // double click would otherwise block the test until someone closed it.
  QTimer watch;  // closes whatever opens, so a wrong dialog cannot hang the test
  QObject::connect(&watch, &QTimer::timeout, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened << modal->objectName();
      modal->close();
    }
  });
  watch.start(5);
  const QPoint onAnn = grid->visualRect(grid->model()->index(0, 0)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onAnn);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onAnn);
  // Waits long enough for the timer to fire a few times after the double click.
  QTest::qWait(20);
  EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
}

TEST_F(GuestSectionTest, AddFocusesTheNewGuestOrTheFirstRowWhenFiltersExcludeIt) {
  AddGuest(u"Ann"_s);
  AddGuest(u"Bob"_s);
  auto form = Open();
  WhenModalOpens(u"GuestEditForm"_s, [](QWidget* dialog) {
    // Al is added last in the list, and the new row is focused.
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtName"), u"Al"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(form.get(), "AddAction")->trigger();
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s, u"Bob"_s, u"Al"_s}));
  EXPECT_EQ(Focused(form.get()), u"Al"_s);

  // The filter "Bob" is typed but not searched; after the add the list is read again with it.
  Child<QLineEdit>(form.get(), "edtName")->setText(u"Bob"_s);
  WhenModalOpens(u"GuestEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(u"Zed"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  // Zed is excluded by the filter, so only Bob is shown, and the first row is focused instead of
  // the new guest.
  Action(form.get(), "AddAction")->trigger();
  EXPECT_EQ(Rows(form.get()), QStringList({u"Bob"_s}));
  EXPECT_EQ(Focused(form.get()), u"Bob"_s);
}

TEST_F(GuestSectionTest, EditWorksOnACopySoCancelLeavesTheListAlone) {
  AddGuest(u"Ann"_s);
  AddGuest(u"Bob"_s);
  auto form = Open();
  auto* grid = Child<QTableView>(form.get(), "grdData");
  grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // The pointer to the listed record lets the test see that Cancel leaves the list's own record
  // unchanged.
  TGuest* bob = form->SelectedRecord();
  WhenModalOpens(u"GuestEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Edit Guest"_s);
    Child<QLineEdit>(dialog, "edtName")->setText(u"Robert"_s);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(bob->Name(), u"Bob"_s);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s, u"Bob"_s}));

  WhenModalOpens(u"GuestEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtName")->setText(u"Robert"_s);
    // A shortcut reaches only the active window; on a busy machine the dialog may be
    // modal a moment before it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Ctrl+Return accepts the dialog, and the renamed guest comes back focused.
    QTest::keyClick(Child<QLineEdit>(dialog, "edtName"), Qt::Key_Return, Qt::ControlModifier);
  });
  // Emitting doubleClicked directly runs the same path as a double click.
  emit grid->doubleClicked(grid->model()->index(1, 0));  // a double click runs EditAction
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s, u"Robert"_s}));
  EXPECT_EQ(Focused(form.get()), u"Robert"_s);
}

// A click on a column's header sorts the guests by it (numbers within texts as
// numbers), a second click the other way; the selected guest stays selected, and the
// order holds when the list is read again after an edit, which focuses the edited guest.
TEST_F(GuestSectionTest, AHeaderClickSortsAndTheSelectedGuestStays) {
  AddGuest(u"Cy 10"_s, u"c@x"_s);
  AddGuest(u"cy 9"_s, u""_s);
  AddGuest(u"Ann"_s, u"b@x"_s);
  auto form = Open();
  auto* grid = Child<QTableView>(form.get(), "grdData");
  QHeaderView* header = grid->horizontalHeader();
  // Clicks the middle of the given header section.
  auto clickHeader = [&](int column) {
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  auto clickRow = [&](int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
  };
  // Before any sort the rows keep the order they were added in.
  EXPECT_EQ(Rows(form.get()), QStringList({u"Cy 10"_s, u"cy 9"_s, u"Ann"_s}));
  clickRow(1);
  ASSERT_EQ(Focused(form.get()), u"cy 9"_s);
  const struct {
    int Column;
    QStringList Expected;
  } clicks[] = {{0, {u"Ann"_s, u"cy 9"_s, u"Cy 10"_s}},   // natural order, case aside
                {0, {u"Cy 10"_s, u"cy 9"_s, u"Ann"_s}},   // the same header again: the other way
                {3, {u"cy 9"_s, u"Ann"_s, u"Cy 10"_s}}};  // by e-mail, the empty one first
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.Column);
    clickHeader(c.Column);
    EXPECT_EQ(Rows(form.get()), c.Expected);
    EXPECT_EQ(Focused(form.get()), u"cy 9"_s);
  }
  WhenModalOpens(u"GuestEditForm"_s, [](QWidget* dialog) {
    Child<QLineEdit>(dialog, "edtEmail")->setText(u"z@x"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  // The edit sets cy 9's e-mail to "z@x". The list is read again in e-mail order, giving Ann
  // (b@x), Cy 10 (c@x), cy 9 (z@x), with cy 9 still focused.
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s, u"Cy 10"_s, u"cy 9"_s}));
  EXPECT_EQ(Focused(form.get()), u"cy 9"_s);
}

// The list keeps only what it shows: Edit opens the guest as stored, every field; a
// guest deleted at another desk since the search opens nothing and the list is read
// again.
TEST_F(GuestSectionTest, EditOpensTheStoredGuestOrRereadsAListThatLostIt) {
  TGuest ann;
  ann.SetName(u"Ann"_s);
  ann.SetAddress(u"1 Quay St"_s);
  ASSERT_TRUE(FrameManager->SaveGuest(&ann));
  const QString bob = AddGuest(u"Bob"_s);
  auto form = Open();
  auto* grid = Child<QTableView>(form.get(), "grdData");
  QString address;
  WhenModalOpens(u"GuestEditForm"_s, [&address](QWidget* dialog) {
    // The address is not among the shown fields, so it reaches the dialog only through the stored
    // guest.
    address = Child<QLineEdit>(dialog, "edtAddress")->text();
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(address, u"1 Quay St"_s);
  TGuest stored;
  EXPECT_TRUE(FrameManager->LoadGuest(ann.ID(), &stored));
  // Saving with OK must write the stored address back, not an empty one from the packed row.
  EXPECT_EQ(stored.Address(), u"1 Quay St"_s);  // saved whole, not emptied

  ASSERT_TRUE(FrameManager->DeleteGuest(bob));  // at another desk
  // Bob is deleted behind the list's back, then his row is selected.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
  bool opened = false;
  // Rejects any modal dialog every 10 ms. The test expects Edit to open none and to read the list
  // again, leaving only Ann.
  QTimer closer;  // closes a dialog that should not have opened, so the test goes on
  QObject::connect(&closer, &QTimer::timeout, [&opened] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      dialog->reject();
    }
  });
  closer.start(10);
  Action(form.get(), "EditAction")->trigger();
  closer.stop();
  EXPECT_FALSE(opened);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s}));
}

TEST_F(GuestSectionTest, DeleteAsksFirstAndNoteEditStoresTheNewText) {
  AddGuest(u"Ann"_s);
  auto form = Open();
  // Answering No: the question is asked once and Ann stays.
  ConfirmAnswer = false;
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Messages, QStringList({u"Are you sure you want to delete this guest?"_s}));
  EXPECT_EQ(Rows(form.get()), QStringList({u"Ann"_s}));

  WhenModalOpens(u"DescriptionEditForm"_s, [](QWidget* dialog) {
    Child<QPlainTextEdit>(dialog, "memDescription")->setPlainText(u"Late arrival"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(form.get(), "DescriptionEditAction")->trigger();
  EXPECT_EQ(Child<QPlainTextEdit>(form.get(), "memDescription")->toPlainText(), u"Late arrival"_s);
  // The note is stored for the selected guest, Ann.
  EXPECT_EQ(FrameManager->GetGuestDescription(form->SelectedRecord()->ID()), u"Late arrival"_s);

  ConfirmAnswer = true;
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_TRUE(Rows(form.get()).isEmpty());
  // After the only row is deleted, Delete turns off and the footer counts 0.
  EXPECT_FALSE(Action(form.get(), "DeleteAction")->isEnabled());
  EXPECT_EQ(GridFooter(Child<QTableView>(form.get(), "grdData"))->ItemText(0), u"0 Record(s)"_s);
}

TEST_F(GuestSectionTest, ServiceSectionRefusesADuplicateNameAndListsTheRateAsMoney) {
  AddService(u"Laundry"_s, 5);
  auto form = std::make_unique<TServiceSectionForm>();
  form->show();
  WhenModalOpens(u"ServiceEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Add Service"_s);
    Child<QLineEdit>(dialog, "edtName")->setText(u"Laundry"_s);
    // The rate is set so the money column of the new row can be checked.
    Child<TAmountEdit>(dialog, "edtRate")->setValue(7.5);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    // A duplicate name is refused with a message, and the dialog stays open for another name.
    EXPECT_TRUE(dialog->isVisible());  // refused: stays open for another name
    Child<QLineEdit>(dialog, "edtName")->setText(u"Minibar"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Child<QAction>(form.get(), "AddAction")->trigger();
  // Only one message: Minibar is accepted without a word.
  EXPECT_EQ(Messages, QStringList({u"This service exist"_s}));
  ASSERT_NE(form->SelectedRecord(), nullptr);
  EXPECT_EQ(form->SelectedRecord()->Name(), u"Minibar"_s);
  EXPECT_EQ(form->List()->Count(), 2);
  auto* grid = Child<QTableView>(form.get(), "grdData");
  // The new service is row 1 and shows its rate in money format.
  EXPECT_EQ(grid->model()->index(1, 3).data().toString(), FormatMoneyValue(7.5));
  EXPECT_EQ(GridFooter(grid)->ItemText(0), u"2 Record(s)"_s);
}

// ---------------------------------------------------------------- dialogs

// A name pasted past the field's 255 characters is cut where a character ends, and
// the clerk is told; what is stored is what the field shows.
TEST_F(GuestTest, APastedNameIsCutOnACharacterAndTheCutIsSaid) {
  // Per the case label this is an emoji; the expected result shows it takes two UTF-16 units. 254
  // letters plus the emoji make 256 units, and a cut at 255 would split it, so the field keeps
  // 254.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const struct {
    const char* What;
    QString Pasted;
    QString Kept;
  } cases[] = {
      {"a page", QString(4998, QLatin1Char('n')), QString(255, QLatin1Char('n'))},
      {"an emoji across the limit", QString(254, QLatin1Char('n')) + emoji, QString(254, QLatin1Char('n'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Messages.clear();
    TGuest guest;
    TGuestEditForm form(guest);
    auto* name = Child<QLineEdit>(&form, "edtName");
    QGuiApplication::clipboard()->setText(c.Pasted);
    name->setFocus();
    // Ctrl+V pastes the clipboard the way a clerk would, through the field's own paste handling.
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), c.Kept);
    // Pending events are run before the message count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(u"This field holds at most 255 characters"_s)) << Messages[0].toStdString();
    // OK stores exactly what the field shows after the cut.
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(guest.Name(), c.Kept);
  }
}

TEST_F(GuestTest, GuestDialogNeedsANameAndLetsDearFollowItUntilTypedInto) {
  TGuest guest;
  TGuestEditForm form(guest);
  auto* name = Child<QLineEdit>(&form, "edtName");
  auto* dear = Child<QLineEdit>(&form, "edtDear");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  EXPECT_EQ(form.windowTitle(), u"Add Guest"_s);
  EXPECT_FALSE(ok->isEnabled());
  name->setText(u"   "_s);
  // OK turns on whenever the name is not empty, even if it holds only spaces.
  EXPECT_TRUE(ok->isEnabled());  // blanks are a name
  name->clear();
  EXPECT_FALSE(ok->isEnabled());
  // The OK action behind the shortcut is off too, so Ctrl+Return cannot save without a name.
  EXPECT_FALSE(Child<QAction>(&form, "OKAction")->isEnabled());  // the shortcut too
  name->setText(u"Ann"_s);
  EXPECT_TRUE(ok->isEnabled());
  // In add mode Dear copies the name until the clerk types into Dear; after " Sir" is typed, a new
  // name leaves it as "Ann Sir".
  EXPECT_EQ(dear->text(), u"Ann"_s);
  QTest::keyClick(dear, Qt::Key_End);
  QTest::keyClicks(dear, u" Sir"_s);
  name->setText(u"Anna"_s);
  EXPECT_EQ(dear->text(), u"Ann Sir"_s);
  // Only the required name label is bold.
  EXPECT_TRUE(Child<QLabel>(&form, "lblName")->font().bold());
  EXPECT_FALSE(Child<QLabel>(&form, "lblCode")->font().bold());

  const int year = QDate::currentDate().year();
  auto* years = Child<QComboBox>(&form, "cbbExpireYear");
  // 12 items: a blank, then the current year and the ten after it. The month list has a blank plus
  // 12.
  ASSERT_EQ(years->count(), 12);
  EXPECT_EQ(years->itemText(0), u""_s);
  EXPECT_EQ(years->itemText(1), QString::number(year));
  EXPECT_EQ(years->itemText(11), QString::number(year + 10));
  EXPECT_EQ(Child<QComboBox>(&form, "cbbExpireMonth")->count(), 13);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbGender")->currentText(), u"Male"_s);
}

// A card number typed for a guest is stored, and shown again, as its last four digits;
// saving the guest again keeps it so.
TEST_F(GuestTest, AGuestsCardIsKeptAsItsLastFourDigits) {
  TGuest guest;
  {
    // The block closes the dialog before the stored row is read.
    TGuestEditForm form(guest);
    form.show();
    QTest::keyClicks(Child<QLineEdit>(&form, "edtName"), u"Ann Lee"_s);
    QTest::keyClicks(Child<QLineEdit>(&form, "edtCreditCardNo"), u"4111 1111 1111 1234"_s);
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
  }
  // The raw column is read so the masked form is checked as stored, not only as shown.
  ASSERT_TRUE(FrameManager->OpenQuery(FormatSQL("Select CreditCardNo From Guest Where ID = %s", {QuotedStr(guest.ID())})));
  FrameManager->MainQuery()->First();
  EXPECT_EQ(FrameManager->MainQuery()->Fields(0).AsString(), u"**** **** **** 1234"_s);
  TGuest stored;
  EXPECT_TRUE(FrameManager->LoadGuest(guest.ID(), &stored));
  TGuestEditForm again(stored);
  again.show();
  EXPECT_EQ(Child<QLineEdit>(&again, "edtCreditCardNo")->text(), u"**** **** **** 1234"_s);
  // Saving again keeps the masked text; it is not masked twice or emptied.
  QTest::mouseClick(Child<QPushButton>(&again, "btnOK"), Qt::LeftButton);
  EXPECT_TRUE(FrameManager->LoadGuest(guest.ID(), &stored));
  EXPECT_EQ(stored.CreditCardNo(), u"**** **** **** 1234"_s);
}

// Tab walks the guest dialog as it reads: name, e-mail and phones first, row by row,
// then the address down its column and the card down its own; a clerk typing a new
// guest with Tab between the fields stores each value in its own field.
TEST_F(GuestTest, GuestDialogTabsInReadingOrder) {
  TGuest guest;
  TGuestEditForm form(guest);
  form.show();
  // Tab and typed keys reach only the active window, so the walk waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const struct {
    const char* Field;
    // Fields with nullptr are left as they are; Dear follows the name and is stored as "Ann Lee".
    const char* Typed;  // nullptr: only passed through
  } walk[] = {
      {"edtName", "Ann Lee"},      {"edtEmail", "ann@mail.com"}, {"edtPhone1", "555-0100"},
      {"edtPhone2", "555-0199"},   {"edtDear", nullptr},         {"cbbGender", nullptr},
      {"edtIdentifier", "X123"},   {"edtCode", "M7"},            {"edtAddress", "1 Sea Road"},
      {"edtCity", "Vigo"},         {"edtState", "PO"},           {"edtCountry", "Spain"},
      {"edtPostCode", "36201"},    {"cbbCreditCardType", nullptr},
  };
  Child<QLineEdit>(&form, "edtName")->setFocus();
  for (const auto& step : walk) {
    // Each step checks that focus is on the expected field before typing into it, then moves on
    // with Tab.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(step.Field));
    if (step.Typed) QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(step.Typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  TGuest stored;
  EXPECT_TRUE(FrameManager->LoadGuest(guest.ID(), &stored));
  EXPECT_EQ(stored.Name(), u"Ann Lee"_s);
  EXPECT_EQ(stored.Email(), u"ann@mail.com"_s);
  EXPECT_EQ(stored.Phone1(), u"555-0100"_s);
  EXPECT_EQ(stored.Phone2(), u"555-0199"_s);
  EXPECT_EQ(stored.Dear(), u"Ann Lee"_s);
  EXPECT_EQ(stored.Code(), u"M7"_s);
  EXPECT_EQ(stored.PostCode(), u"36201"_s);
}

TEST_F(GuestTest, GuestDialogShowsCurrentTypeNamesAndKeepsOldExpiryValues) {
  // One guest type and one card type, whose IDs the guest stores.
  const QString vip = AddLookup(kGuestType, u"VIP"_s);
  const QString visa = AddLookup(kCardType, u"Visa"_s);
  TGuest guest;
  guest.SetName(u"Ann"_s);
  guest.SetDear(u"Madam"_s);
  guest.SetGender(1);
  guest.SetGuestTypeID(vip);
  guest.SetGuestType(u"VIP"_s);
  guest.SetCreditCardTypeID(visa);
  guest.SetCreditCardType(u"Visa"_s);
  guest.SetExpireMonth(7);
  // 2001 is outside the offered years, yet the combo box must still show it and save it unchanged.
  guest.SetExpireYear(2001);  // before every year the list offers
  ASSERT_TRUE(FrameManager->SaveGuest(&guest));
  TLookup renamed;
  {
    TLookupList list;
    EXPECT_TRUE(FrameManager->LoadLookupList(&list, kGuestType));
    // The first guest-type entry is taken as the VIP entry added above and renamed to Gold; the
    // guest keeps only its ID.
    renamed.Assign(*list[0]);
  }
  renamed.SetLookupName(u"Gold"_s);
  ASSERT_TRUE(FrameManager->SaveLookup(&renamed));

  TGuest copy;
  copy.Assign(guest);
  TGuestEditForm form(copy);
  EXPECT_EQ(form.windowTitle(), u"Edit Guest"_s);
  // The combo box shows the entry's current name, Gold, not the name saved on the guest.
  EXPECT_EQ(Child<QComboBox>(&form, "cbbGuestType")->currentText(), u"Gold"_s);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbCreditCardType")->currentText(), u"Visa"_s);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbGender")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbExpireYear")->currentText(), u"2001"_s);
  Child<QLineEdit>(&form, "edtName")->setText(u"Ann B"_s);
  // In edit mode Dear no longer follows the name.
  EXPECT_EQ(Child<QLineEdit>(&form, "edtDear")->text(), u"Madam"_s);  // edit mode: Dear stays
  // Index 0 clears the card type, so both its name and its ID are stored empty.
  Child<QComboBox>(&form, "cbbCreditCardType")->setCurrentIndex(0);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);

  TGuest stored;
  EXPECT_TRUE(FrameManager->LoadGuest(guest.ID(), &stored));
  EXPECT_EQ(stored.Name(), u"Ann B"_s);
  // Saving stores the current type name under the same ID.
  EXPECT_EQ(stored.GuestType(), u"Gold"_s);
  EXPECT_EQ(stored.GuestTypeID(), vip);
  EXPECT_EQ(stored.CreditCardType(), u""_s);
  EXPECT_EQ(stored.CreditCardTypeID(), u""_s);
  EXPECT_EQ(stored.ExpireMonth(), 7);
  EXPECT_EQ(stored.ExpireYear(), 2001);
}

TEST_F(GuestTest, DialogsStayOpenAndLeaveTheRecordWhenItCannotBeStored) {
  EXPECT_TRUE(FrameManager->ExecQuery(u"Drop Table Guest"_s));
  TGuest guest;
  TGuestEditForm guestForm(guest);
  Child<QLineEdit>(&guestForm, "edtName")->setText(u"Ann"_s);
  QTest::mouseClick(Child<QPushButton>(&guestForm, "btnOK"), Qt::LeftButton);
  EXPECT_NE(guestForm.result(), QDialog::Accepted);
  // A failed save leaves the caller's record untouched, with no name and no ID.
  EXPECT_EQ(guest.Name(), u""_s);
  EXPECT_EQ(guest.ID(), u""_s);
  EXPECT_EQ(Messages, QStringList({u"The guest could not be saved, please try again.\n"
                                   "The database refused the change (SQL logic error)."_s}));
  // The dialog keeps the typed name so the clerk can try again.
  EXPECT_EQ(Child<QLineEdit>(&guestForm, "edtName")->text(), u"Ann"_s);

  // Reads work, writes fail: a full disk or a read-only file as the user meets it.
  ASSERT_TRUE(FrameManager->ExecQuery(
      u"Create Trigger NoServiceWrites Before Insert On Service Begin Select Raise(Abort, 'disk full'); End"_s));
  TService service;
  TServiceEditForm serviceForm(service);
  Child<QLineEdit>(&serviceForm, "edtName")->setText(u"Laundry"_s);
  QTest::mouseClick(Child<QPushButton>(&serviceForm, "btnOK"), Qt::LeftButton);
  EXPECT_NE(serviceForm.result(), QDialog::Accepted);
  EXPECT_EQ(service.ID(), u""_s);
  EXPECT_EQ(Messages.last(), u"The service could not be saved, please try again.\n"
                             "The database refused the change (constraint failed)."_s);
  EXPECT_EQ(Child<QLineEdit>(&serviceForm, "edtName")->text(), u"Laundry"_s);
}

TEST_F(GuestTest, ServiceDialogAcceptsItsOwnName) {
  const QString type = AddLookup(kServiceType, u"Food"_s);
  TService service;
  service.SetName(u"Breakfast"_s);
  service.SetServiceTypeID(type);
  service.SetRate(9.5);
  service.SetStatus(1);
  ASSERT_TRUE(FrameManager->SaveService(&service));
  TServiceEditForm form(service);
  // A saved service opens in edit mode with its type name and rate shown.
  EXPECT_EQ(form.windowTitle(), u"Edit Service"_s);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbServiceType")->currentText(), u"Food"_s);
  EXPECT_DOUBLE_EQ(Child<TAmountEdit>(&form, "edtRate")->value(), 9.5);
  Child<QLineEdit>(&form, "edtName")->clear();
  // An empty name turns OK off, as in the guest dialog.
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  Child<QLineEdit>(&form, "edtName")->setText(u"Breakfast"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  // The service's own name passes the duplicate check because the check ignores the service being
  // edited.
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(service.Name(), u"Breakfast"_s);
  EXPECT_EQ(service.ServiceType(), u"Food"_s);
  // The status is kept through the dialog's save.
  EXPECT_EQ(service.Status(), 1);
}

// ---------------------------------------------------------------- Spanish

// Every text a user reads on a screen: title, labels, buttons, group and tab titles,
// column captions and footers.


TEST_F(GuestTest, NamesAreStoredAsTypedAndBlanksAreAName) {
  AddService(u"Laundry"_s);
  TService service;
  TServiceEditForm serviceForm(service);
  auto* serviceName = Child<QLineEdit>(&serviceForm, "edtName");
  serviceName->setText(u"  "_s);
  EXPECT_TRUE(Child<QPushButton>(&serviceForm, "btnOK")->isEnabled());
  // The trailing space makes a name different from "Laundry", so the duplicate check lets it
  // through and it is stored as typed.
  serviceName->setText(u"Laundry "_s);  // beside "Laundry": another name
  QTest::mouseClick(Child<QPushButton>(&serviceForm, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(serviceForm.result(), QDialog::Accepted);
  EXPECT_EQ(Scalar(u"Select Name From Service Where ID = '"_s + service.ID() + u"'"_s), u"Laundry "_s);

  TGuest guest;
  TGuestEditForm guestForm(guest);
  Child<QLineEdit>(&guestForm, "edtName")->setText(u"   "_s);
  QTest::mouseClick(Child<QPushButton>(&guestForm, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(guestForm.result(), QDialog::Accepted);
  // A name of three spaces is stored as typed, untrimmed.
  EXPECT_EQ(Scalar(u"Select Name From Guest Where ID = '"_s + guest.ID() + u"'"_s), u"   "_s);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(GuestTest, ServiceRateIsRoundedAsTypedAndNoAmountIsRefused) {
  const struct {
    const char* Typed;
    const char* Stored;  // empty: refused, the dialog stays open
  } cases[] = {{"7.126", "7.13"}, {"12.5", "12.5"}, {"-", ""}, {"ten", ""}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    Messages.clear();
    TService service;
    TServiceEditForm form(service);
    // The counter gives each service its own name so no case trips the duplicate check.
    Child<QLineEdit>(&form, "edtName")->setText(QStringLiteral("Service %1").arg(++n));
    QTest::keyClicks(Child<TAmountEdit>(&form, "edtRate"), QString::fromUtf8(c.Typed));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    if (*c.Stored) {
      ASSERT_EQ(form.result(), QDialog::Accepted);
      EXPECT_EQ(Scalar(u"Select Rate From Service Where ID = '"_s + service.ID() + u"'"_s), QString::fromUtf8(c.Stored));
      EXPECT_TRUE(Messages.isEmpty());
    } else {
      EXPECT_NE(form.result(), QDialog::Accepted);
      EXPECT_EQ(service.ID(), u""_s);
      EXPECT_EQ(Messages, QStringList({u"Please enter the rate as an amount, for example 12.50."_s}));
      // A refused rate stays in the field as typed, and no service is stored.
      EXPECT_EQ(Child<TAmountEdit>(&form, "edtRate")->text(), QString::fromUtf8(c.Typed));
    }
  }
}

TEST_F(GuestTest, FilterLabelsShowTheirWholeTextInBothLanguages) {
  for (int lang : {kLangEnglish, kLangSpanish}) {
    SetLanguage(lang);
    TGuestSectionForm form;
    form.resize(1000, 560);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Each filter label is painted to an image and scanned for the rightmost column with a pixel
    // darker than mid-grey. For an image 60 px wide that column must be 57 or less, so the text
    // ends before the edge rather than being clipped.
    for (const char* name : {"lblName", "lblEmail", "lblPhone"}) {
      auto* label = Child<QLabel>(&form, name);
      SCOPED_TRACE(label->text().toStdString());
      // The rightmost column the text darkens must leave room before the label's edge.
      const QImage image = label->grab().toImage();
      int right = -1;
      for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
          if (qGray(image.pixel(x, y)) < 128) right = x;
      EXPECT_GE(right, 0);
      EXPECT_LT(right, image.width() - 2);
    }
  }
  // English is put back so the tests that follow compare English texts.
  SetLanguage(kLangEnglish);
}

TEST_F(GuestTest, SpanishTranslatesEveryCaptionAndMessageOfTheFourScreens) {
  TGuest newGuest;
  TGuest storedGuest;
  storedGuest.SetName(u"Ann"_s);
  EXPECT_TRUE(FrameManager->SaveGuest(&storedGuest));
  TService newService;
  TService storedService;
  storedService.SetName(u"Laundry"_s);
  EXPECT_TRUE(FrameManager->SaveService(&storedService));
  // Each screen is built by its own factory. The add and edit forms get a new and a stored record,
  // so both of each dialog's titles are covered.
  const std::vector<TScreenCase> screens = {
      {"GuestSectionForm", [] { return std::make_unique<TGuestSectionForm>(); }},
      {"ServiceSectionForm", [] { return std::make_unique<TServiceSectionForm>(); }},
      {"GuestEditForm (add)", [&] { return std::make_unique<TGuestEditForm>(newGuest); }},
      {"GuestEditForm (edit)", [&] { return std::make_unique<TGuestEditForm>(storedGuest); }},
      {"ServiceEditForm (add)", [&] { return std::make_unique<TServiceEditForm>(newService); }},
      {"ServiceEditForm (edit)", [&] { return std::make_unique<TServiceEditForm>(storedService); }},
  };
  ExpectBothLanguages(screens);

  // Messages are looked up when shown.
  ExpectCaptions({{"GuestSectionForm", "GuestDelete"},  {"ServiceSectionForm", "ServiceDelete"},
                  {"ServiceEditForm", "ServiceExist"}, {"GuestEditForm", "GuestAdd"},
                  {"GuestEditForm", "GuestEdit"},      {"ServiceEditForm", "ServiceAdd"},
                  {"ServiceEditForm", "ServiceEdit"},  {"GuestEditForm", "SaveFailed"},
                  {"ServiceEditForm", "SaveFailed"},   {"DescriptionEditForm", "SaveFailed"}});
  // English is put back so the tests that follow compare English texts.
  SetLanguage(kLangEnglish);
}

}  // namespace

