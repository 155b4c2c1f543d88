// The application frame: main window (rights, sections, language, backup, restore,
// closing), ribbon, login and password dialogs, about box, single instance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QCalendarWidget>
#include <QLocale>
#include <QTest>
#include <QAbstractItemView>
#include <QAction>
#include <QTimer>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "app/AboutFrm.h"
#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "app/LoginFrm.h"
#include "app/MainFrm.h"
#include "ui/admin/PasswordEditFrm.h"
#include "app/RibbonBar.h"
#include "app/SingleUtils.h"
#include "data/DatabaseSetup.h"
#include "data/DeskPresenceUtils.h"
#include "data/HotelBackup.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "tests/SmallDisk.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/SectionBaseFrm.h"

using namespace Qt::StringLiterals;

namespace {

// Form names that OpenMainForm gives a recording section factory; each name is also the key under
// which that section's calls land in Calls. A form not listed here is built by the main window's
// own factory and leaves no record.
const QStringList kSectionForms = {
    u"TodaySectionForm"_s,                u"HousekeepingSectionForm"_s,
    u"ReservationSectionForm"_s,          u"RoomSearchCenterSectionForm"_s,     u"GuestSectionForm"_s,
    u"RoomTypeSectionForm"_s,             u"RoomRateSectionForm"_s,             u"RoomSectionForm"_s,
    u"ServiceSectionForm"_s,              u"AdminSectionForm"_s,                u"PermissionSectionForm"_s,
    u"DailyOccupancyReportSectionForm"_s, u"OccupancyRatioReportSectionForm"_s, u"ServiceReportSectionForm"_s,
    u"GuestReportSectionForm"_s,          u"CountryReportSectionForm"_s,        u"DailySaleReportSectionForm"_s,
    u"MonthlySaleReportSectionForm"_s};

// Every ribbon button the rights test checks, one by one. The picture test and RibbonTexts also
// look each name up and use the result directly, so every entry has to name a button the ribbon
// really has.
const QStringList kAllButtons = {
    u"barToday"_s,                u"barHousekeeping"_s,
    u"barReservation"_s,          u"barRoomSearchCenter"_s,     u"barGuest"_s,         u"barRoomType"_s,
    u"barRoomRate"_s,             u"barRoom"_s,                 u"barService"_s,       u"barAdmin"_s,
    u"barPermission"_s,           u"barCommonOption"_s,         u"barChangePassword"_s, u"barDailyOccupancyReport"_s,
    u"barOccupancyRatioReport"_s, u"barServiceReport"_s,        u"barGuestReport"_s,   u"barCountryReport"_s,
    u"barDailySaleReport"_s,      u"barMonthlySaleReport"_s,    u"barBackupDB"_s,      u"barRestoreDB"_s,
    u"barEnglish"_s,              u"barSpanish"_s,              u"barHelp"_s,          u"barAbout"_s};

// Group names. The rights test does not list expected groups per case: it expects a group visible
// exactly when at least one of its buttons is.
const QStringList kAllGroups = {u"ReservationManagerBar"_s, u"HotelManagerBar"_s, u"SystemManagerBar"_s, u"ReportBar"_s,
                                u"DBManagerBar"_s,          u"LanguageBar"_s,     u"HelpBar"_s};

// Tab names. Each visibility case lists which of these it expects visible, and every other tab is
// expected hidden.
const QStringList kAllTabs = {u"HomeTab"_s, u"ReportTab"_s, u"AdminTab"_s, u"LanguageTab"_s, u"HelpTab"_s};

// No access for the group or others.
bool OwnerOnly(QFileDevice::Permissions permissions) {
  // True when none of the six group or other bits is set. The owner bits are not looked at, so a
  // file with no permission bits at all also passes.
  return !(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// What the main window did to each section.
struct TSectionCalls {
  // Number of SectionShown calls. Tests expect 1 after a section first becomes current, and no
  // increase when the current section is chosen again.
  int Shown = 0;
  // Number of SectionHidden calls, raised when another section replaces this one as current.
  int Hidden = 0;
  // Number of RefreshSection calls; F5 and the refresh action reach only the current section.
  int Refreshed = 0;
  // Number of LanguageChanged calls. Tests compare it with a snapshot of the log taken before a
  // switch and expect exactly one more.
  int LanguageChanged = 0;
  // Set in the destructor, so the log still shows after the window has freed the section that it
  // was freed; the closing test reads it.
  bool Destroyed = false;
};
using TCallLog = std::map<QString, TSectionCalls>;

// Section that does nothing but count the main window's calls into a shared log. The log is keyed
// by form name, so the counts can still be read after the window deletes the object.
class TFakeSection : public TSectionBaseForm {
 public:
  // The log belongs to the fixture (AppTest::Calls) and outlives every window a test builds, which
  // keeps the destructor's write into it valid.
  TFakeSection(const QString& formName, QWidget* parent, TCallLog* log)
      : TSectionBaseForm(formName, parent), FLog(log) {
    // Called from the derived constructor, where the object's dynamic type is already
    // TFakeSection, so any virtual that Initialize calls reaches these overrides.
    Initialize();
  }
  // std::map::operator[] inserts a default entry, so a section destroyed before any other call
  // still leaves a record with Destroyed set.
  ~TFakeSection() override { Calls().Destroyed = true; }
  void RefreshSection() override { ++Calls().Refreshed; }
  void SectionShown() override { ++Calls().Shown; }
  void SectionHidden() override { ++Calls().Hidden; }
  void LanguageChanged() override { ++Calls().LanguageChanged; }

 private:
  // Finds this section's entry by its form name, creating it on first use.
  TSectionCalls& Calls() { return (*FLog)[FormName()]; }
  // Not owned; points at the fixture's log.
  TCallLog* FLog;
};

// The main window with its file dialogs answered by the test.
class TTestMainForm : public TMainForm {
 public:
  using TMainForm::TMainForm;
  // Returned by both file dialogs instead of asking the user. An empty value plays the part of a
  // cancelled dialog, as the last step of the backup test uses.
  QString NextFileName;

 protected:
  // With these overrides no modal file dialog ever opens, so backup and restore can run inside a
  // test without user input.
  QString AskBackupFileName() override { return NextFileName; }
  QString AskRestoreFileName() override { return NextFileName; }
};

// A database, a logged-in user of a given role, and every message collected.
class AppTest : public ::testing::Test {
 protected:
  // SQLite by default; ServerAppTest passes Postgres through this constructor.
  explicit AppTest(TTestEngine engine = TTestEngine::SQLite) : Db(engine) {}
  void SetUp() override {
    // Every message box goes through this hook. Its text is appended to Messages, a confirmation
    // is answered with ConfirmAnswer, and a plain notice gets true, so no test waits on a modal
    // box.
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages.append(message);
      return confirm ? ConfirmAnswer : true;
    });
  }
  // The hook captures this; it is cleared so that no later message writes into the Messages of a
  // fixture that is already gone.
  void TearDown() override { SetMessageHook({}); }

  // Adds the staff member "Tester" with the given rights string and logs in through the global
  // FrameManager. Because of the ASSERT, a failed login returns only from this helper, and the
  // calling test goes on.
  void LoginAs(const QString& rightStr) {
    Db.AddStaff(QStringLiteral("Tester"), QStringLiteral("pw"), rightStr);
    ASSERT_FALSE(FrameManager->Login(QStringLiteral("Tester"), QStringLiteral("pw")).isEmpty());
  }

  // Logs in with the rights, then builds and shows the main window on the test database. With
  // fakeSections set, every form in kSectionForms is replaced by a recording section; otherwise
  // the program's own section classes are built.
  std::unique_ptr<TTestMainForm> OpenMainForm(const QString& rightStr, bool fakeSections = true) {
    LoginAs(rightStr);
    auto form = std::make_unique<TTestMainForm>(Db.DataModule());
    form->SetShutdownOnClose(false);
    if (fakeSections) {
      // Factories are registered before show(): ActionsWaitForTheFirstShowing shows that no
      // section exists until the window is shown.
      for (const QString& name : kSectionForms)
        form->SetSectionFactory(name, [this, name](QWidget* parent) { return new TFakeSection(name, parent, &Calls); });
    }
    // Showing is the step that creates the sections and enables the actions; callers find a
    // current section right after this returns.
    form->show();
    return form;
  }

  // Its DataModule goes to every main window, and its Manager reads and writes the stored settings
  // and captions that the tests check.
  TTestDatabase Db;
  // Shared by every recording section through a pointer. Entries add up across all windows built
  // in one test, which is why tests compare against snapshots.
  TCallLog Calls;
  // Message texts in the order they were shown. Tests compare the whole list, so an unexpected
  // extra message fails them.
  QStringList Messages;
  // The answer to confirmation boxes. The closing test sets it to false to refuse the exit.
  bool ConfirmAnswer = true;
};

// ---------------------------------------------------------------- rights

struct TVisibilityCase {
  // Used both as the generated test name and by PrintTo, so it has to be a valid identifier
  // without spaces.
  const char* Name;
  // Rights string for OpenMainForm: right numbers joined by '|', or empty for no rights.
  QString RightStr;
  // False runs the program's own section classes instead of the recording ones.
  bool FakeSections;
  QStringList VisibleButtons;  // besides the language and help buttons, always shown
  // Tabs expected visible; every other entry of kAllTabs is expected hidden.
  QStringList VisibleTabs;
  QString CurrentSection;  // empty: the working area stays empty
};

// gtest calls this to print a failing parameter; printing only the name keeps the QStringList
// members out of the output.
void PrintTo(const TVisibilityCase& c, std::ostream* out) { *out << c.Name; }

// Fixture for the role cases: a logged-in test database together with one TVisibilityCase
// parameter.
class MainFormRights : public AppTest, public ::testing::WithParamInterface<TVisibilityCase> {};

TEST_P(MainFormRights, ShowsWhatTheRoleAllows) {
  const TVisibilityCase& c = GetParam();
  // Each case logs in with its own rights string, so the ribbon state checked below is built from
  // that role alone.
  auto form = OpenMainForm(c.RightStr, c.FakeSections);
  const TRibbonBar* ribbon = form->Ribbon();

  // These four buttons are expected visible for every role, so the cases do not list them.
  const QStringList alwaysShown = {u"barEnglish"_s, u"barSpanish"_s, u"barHelp"_s, u"barAbout"_s};
  for (const QString& button : kAllButtons) {
    // A button is expected visible when the case lists it or when it is one of the always-shown
    // four; any other button must be hidden.
    const bool expected = c.VisibleButtons.contains(button) || alwaysShown.contains(button);
    EXPECT_EQ(ribbon->IsButtonVisible(button), expected) << button.toStdString();
  }
  for (const QString& group : kAllGroups) {
    bool anyButton = false;
    // A group's expected visibility comes from the ribbon's own button state. For example, with
    // NoRights only the language and help buttons remain, so only the groups holding them may
    // show.
    for (TRibbonButton* button : ribbon->Group(group)->Buttons())
      anyButton = anyButton || ribbon->IsButtonVisible(button->objectName());
    EXPECT_EQ(ribbon->IsGroupVisible(group), anyButton) << group.toStdString();
  }
  for (const QString& tab : kAllTabs)
    EXPECT_EQ(ribbon->IsTabVisible(tab), c.VisibleTabs.contains(tab)) << tab.toStdString();

  // An empty expected section means none was created at all: not as current, not in the window's
  // list, and not as a child widget of the working area.
  if (c.CurrentSection.isEmpty()) {
    EXPECT_EQ(form->CurrentSection(), nullptr);
    EXPECT_TRUE(form->CreatedSections().isEmpty());
    EXPECT_TRUE(form->WorkingArea()->findChildren<TSectionBaseForm*>().isEmpty());
  } else {
    ASSERT_NE(form->CurrentSection(), nullptr);
    EXPECT_EQ(form->CurrentSection()->FormName(), c.CurrentSection);
    EXPECT_TRUE(form->CurrentSection()->isVisible());
    // Only recording sections write to Calls; with the program's own sections there is no count to
    // check.
    if (c.FakeSections) {
      EXPECT_EQ(Calls[c.CurrentSection].Shown, 1);
    }
  }
}

// The buttons that open sections: kAllButtons without settings, password, backup, restore, the two
// languages, help and about (26 − 8 = 18 names). The AllRights case adds four of those back.
const QStringList kAllSectionButtons = {
    u"barToday"_s,                u"barHousekeeping"_s,
    u"barReservation"_s,          u"barRoomSearchCenter"_s, u"barGuest"_s,           u"barRoomType"_s,       u"barRoomRate"_s,
    u"barRoom"_s,                 u"barService"_s,          u"barAdmin"_s,           u"barPermission"_s,     u"barDailyOccupancyReport"_s,
    u"barOccupancyRatioReport"_s, u"barServiceReport"_s,    u"barGuestReport"_s,     u"barCountryReport"_s,  u"barDailySaleReport"_s,
    u"barMonthlySaleReport"_s};

// In every case here the section current after login is the earliest entry of kSectionForms the
// role may open. For example, "14|12" grants one report and backup, and the daily occupancy report
// opens; rights that open no section leave the working area empty.
INSTANTIATE_TEST_SUITE_P(
    Roles, MainFormRights,
    ::testing::Values(
        TVisibilityCase{"AllRights", AllRights(), true,
                        kAllSectionButtons + QStringList{u"barCommonOption"_s, u"barChangePassword"_s, u"barBackupDB"_s,
                                                         u"barRestoreDB"_s},
                        kAllTabs, u"TodaySectionForm"_s},
        TVisibilityCase{"OnlyChangePassword", u"11"_s, true, {u"barChangePassword"_s},
                        {u"HomeTab"_s, u"LanguageTab"_s, u"HelpTab"_s}, u""_s},
        TVisibilityCase{"OnlySettings", u"10"_s, true, {u"barCommonOption"_s}, {u"HomeTab"_s, u"LanguageTab"_s, u"HelpTab"_s}, u""_s},
        // The booking sites' feeds alone open the settings too, on their page only.
        TVisibilityCase{"OnlyBookingSiteFeeds", u"58"_s, true, {u"barCommonOption"_s}, {u"HomeTab"_s, u"LanguageTab"_s, u"HelpTab"_s},
                        u""_s},
        TVisibilityCase{"RoomRateWithoutRoomType", u"5"_s, true, {u"barRoomRate"_s}, {u"HomeTab"_s, u"LanguageTab"_s, u"HelpTab"_s},
                        u"RoomRateSectionForm"_s},
        TVisibilityCase{"OneReportAndBackup", u"14|12"_s, true, {u"barDailyOccupancyReport"_s, u"barBackupDB"_s}, kAllTabs,
                        u"DailyOccupancyReportSectionForm"_s},
        TVisibilityCase{"NoRights", u""_s, true, {}, {u"HomeTab"_s, u"LanguageTab"_s, u"HelpTab"_s}, u""_s},
        // The program's own section classes; those not in the program yet behave as a
        // missing right.
        TVisibilityCase{"AllRightsProgramSections", AllRights(), false,
                        {u"barToday"_s, u"barHousekeeping"_s, u"barReservation"_s, u"barRoomSearchCenter"_s, u"barGuest"_s, u"barRoomType"_s,
                         u"barRoomRate"_s, u"barRoom"_s, u"barService"_s, u"barAdmin"_s, u"barPermission"_s, u"barCommonOption"_s,
                         u"barChangePassword"_s, u"barBackupDB"_s, u"barRestoreDB"_s, u"barDailyOccupancyReport"_s,
                         u"barOccupancyRatioReport"_s, u"barServiceReport"_s, u"barGuestReport"_s, u"barCountryReport"_s,
                         u"barDailySaleReport"_s, u"barMonthlySaleReport"_s},
                        {u"HomeTab"_s, u"ReportTab"_s, u"AdminTab"_s, u"LanguageTab"_s, u"HelpTab"_s}, u"TodaySectionForm"_s},
        // The day's board alone: the section shown after login.
        TVisibilityCase{"OnlyToday", u"59"_s, true, {u"barToday"_s}, {u"HomeTab"_s, u"LanguageTab"_s, u"HelpTab"_s},
                        u"TodaySectionForm"_s}),
    [](const ::testing::TestParamInfo<TVisibilityCase>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- sections

TEST_F(AppTest, SectionShortcutsSwitchOnlyToCreatedSections) {
  // The role holds rights 3 and 7. The guest section becomes current because reservations, which
  // come earlier, are not allowed.
  auto form = OpenMainForm(u"3|7"_s);  // guests and services, no reservations
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ASSERT_EQ(form->CurrentSection()->FormName(), u"GuestSectionForm"_s);

  // Ctrl+1 needs right 1, which this role lacks. The key changes nothing: the current section, its
  // Hidden count and both toggles stay as they were.
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);  // reservations: no right
  EXPECT_EQ(form->CurrentSection()->FormName(), u"GuestSectionForm"_s);
  EXPECT_EQ(Calls[u"GuestSectionForm"_s].Hidden, 0);
  EXPECT_TRUE(form->Ribbon()->IsToggled(u"barGuest"_s));
  EXPECT_FALSE(form->Ribbon()->IsToggled(u"barReservation"_s));

  // Keypad digits arrive with KeypadModifier. Ctrl+6 pressed this way must reach the same shortcut
  // as the digit row and switch to services.
  QTest::keyClick(form.get(), Qt::Key_6, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(form->CurrentSection()->FormName(), u"ServiceSectionForm"_s);
  EXPECT_EQ(Calls[u"GuestSectionForm"_s].Hidden, 1);
  EXPECT_FALSE(form->Section(u"GuestSectionForm"_s)->isVisible());
  EXPECT_EQ(Calls[u"ServiceSectionForm"_s].Shown, 1);
  EXPECT_TRUE(form->Ribbon()->IsToggled(u"barService"_s));
  EXPECT_FALSE(form->Ribbon()->IsToggled(u"barGuest"_s));

  // Showing the current section again calls nothing.
  QTest::keyClick(form.get(), Qt::Key_6, Qt::ControlModifier);
  // Still 1 after the second Ctrl+6: choosing the current section again is ignored.
  EXPECT_EQ(Calls[u"ServiceSectionForm"_s].Shown, 1);

  // F5 refreshes only the current section; the hidden guest section keeps a Refreshed count of 0.
  QTest::keyClick(form.get(), Qt::Key_F5);
  EXPECT_EQ(Calls[u"ServiceSectionForm"_s].Refreshed, 1);
  EXPECT_EQ(Calls[u"GuestSectionForm"_s].Refreshed, 0);

  // The ribbon buttons run the same actions.
  QTest::mouseClick(form->Ribbon()->Button(u"barGuest"_s), Qt::LeftButton);
  // A ribbon click switches the toggled button exactly as the shortcut did.
  EXPECT_EQ(form->CurrentSection()->FormName(), u"GuestSectionForm"_s);
  EXPECT_TRUE(form->Ribbon()->IsToggled(u"barGuest"_s));
  EXPECT_FALSE(form->Ribbon()->IsToggled(u"barService"_s));
}

// Records every modal window that opens while it lives, and closes it at once, so a
// dialog a shortcut should not have opened cannot hang the test.
class TModalWatch {
 public:
  // A timer polls for the active modal widget while the event loop runs. If a dialog runs its own
  // exec loop, that loop also fires the timer, so the dialog is recorded and closed before the key
  // click that opened it returns.
  TModalWatch() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      // activeModalWidget is null while no modal window is open, so the timer does nothing then.
      if (QWidget* modal = QApplication::activeModalWidget()) {
        // Dialogs are identified by object name; the settings test expects exactly "OptionForm".
        Opened << modal->objectName();
        modal->close();
      }
    });
    // The 5 ms interval is why the tests wait 20 ms after a key: the timer gets several chances to
    // fire.
    FTimer.start(5);
  }
  // Filled only by the timer, in the order windows were found; a test reads it once it has
  // finished pressing keys.
  QStringList Opened;

 private:
  // A member, so the timer and its connection to the lambda end together with the watch.
  QTimer FTimer;
};

// Builds the rights string for 1 to 57 without one number. For example, RightsWithout(10) gives
// "1|2|…|9|11|…|57", 56 numbers in all.
QString RightsWithout(int right) {
  QStringList rights;
  // The bound is fixed at 57, so numbers such as 58 and 59, which the visibility cases use, are
  // never in the result.
  for (int n = 1; n <= 57; ++n)
    if (n != right) rights.append(QString::number(n));
  return rights.join(u'|');
}

struct TShortcutCase {
  // The digit pressed together with Ctrl, 1 to 9.
  int Digit;
  int Right;  // the right the shortcut's action needs
};

// Prints the case as "Ctrl+4" and so on in failure output.
void PrintTo(const TShortcutCase& c, std::ostream* out) { *out << "Ctrl+" << c.Digit; }

// Fixture for the shortcut cases: a logged-in test database together with one TShortcutCase
// parameter.
class ShortcutRights : public AppTest, public ::testing::WithParamInterface<TShortcutCase> {};

TEST_P(ShortcutRights, DoNothingWithoutTheirRight) {
  const TShortcutCase& c = GetParam();
  // Every right except the one the key needs, so some section still opens and is current before
  // the key is pressed.
  auto form = OpenMainForm(RightsWithout(c.Right));
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  TSectionBaseForm* before = form->CurrentSection();
  ASSERT_NE(before, nullptr);
  // A stored setting is read before the keys and again at the end, showing that neither press
  // changed the configuration.
  const QString config = Db.Manager()->GetConfigStr(u"Config"_s, u"Currency"_s, u""_s);
  // Each key is tried twice, from the digit row and from the keypad, since those arrive with
  // different modifiers.
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier)}) {
    SCOPED_TRACE(modifiers & Qt::KeypadModifier ? "keypad" : "digit row");
    // A new watch for each pass, so Opened holds only what this one key opened.
    TModalWatch watch;
    // Qt::Key_0 to Qt::Key_9 are consecutive codes, so adding the digit gives that digit's key.
    QTest::keyClick(form.get(), static_cast<Qt::Key>(Qt::Key_0 + c.Digit), modifiers);
    // Gives the watch's timer time to close and record any dialog the key might have opened.
    QTest::qWait(20);
    EXPECT_TRUE(watch.Opened.isEmpty()) << watch.Opened.join(u',').toStdString();
    EXPECT_EQ(form->CurrentSection(), before);
    // Hidden stays 0 because no other section ever replaced the current one.
    EXPECT_EQ(Calls[before->FormName()].Hidden, 0);
  }
  EXPECT_EQ(Db.Manager()->GetConfigStr(u"Config"_s, u"Currency"_s, u""_s), config);
}

// Maps each digit to the right it needs. Digits 1 to 3 need rights 1 to 3; from digit 4 on the
// right is one higher, up to digit 9 needing right 10. Right 4 has no shortcut here.
INSTANTIATE_TEST_SUITE_P(Digits, ShortcutRights,
                         ::testing::Values(TShortcutCase{1, 1}, TShortcutCase{2, 2}, TShortcutCase{3, 3},
                                           TShortcutCase{4, 5}, TShortcutCase{5, 6}, TShortcutCase{6, 7},
                                           TShortcutCase{7, 8}, TShortcutCase{8, 9}, TShortcutCase{9, 10}),
                         [](const ::testing::TestParamInfo<TShortcutCase>& info) {
                           // Test names "Ctrl1" to "Ctrl9".
                           return "Ctrl" + std::to_string(info.param.Digit);
                         });

TEST_F(AppTest, WithTheRightCtrl9OpensTheSettings) {
  // With every right the same key that ShortcutRights checks for Ctrl+9 must open the settings, so
  // those cases cannot pass only because the shortcut does nothing at all.
  auto form = OpenMainForm(AllRights());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  TModalWatch watch;
  QTest::keyClick(form.get(), Qt::Key_9, Qt::ControlModifier);
  // Exactly one modal window, the settings form, and no other.
  EXPECT_EQ(watch.Opened, QStringList({u"OptionForm"_s}));
}

// The settings right is taken away at another desk while the window is open: its
// shortcut still reaches the action (nothing refreshed the ribbon), which asks the
// right as it runs, says which is missing, opens nothing and hides its button.
TEST_F(AppTest, ARightRemovedAtAnotherDeskStopsItsShortcut) {
  // All rights, so the settings action starts enabled and the window holds no reason to block it.
  auto form = OpenMainForm(AllRights());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ASSERT_TRUE(form->Action(u"CommonOptionAction"_s)->isEnabled());
  {
    // A second connection to the same file plays the other desk. It closes at the end of this
    // block, before the key is pressed.
    TConnection other;
    other.Open(Db.FileName());
    // Gives the tester's role every right except 10. %s is filled in with the quoted values, in
    // order.
    other.ExecScript(FormatSQL("Update Role Set RightStr = %s Where ID = %s",
                               {QuotedStr(RightsWithout(10)), QuotedStr(FrameManager->GetCurrentStaff()->RoleID())}));
  }
  TModalWatch watch;
  QTest::keyClick(form.get(), Qt::Key_9, Qt::ControlModifier);
  QTest::qWait(20);
  EXPECT_TRUE(watch.Opened.isEmpty()) << watch.Opened.join(u',').toStdString();
  // The action checks the right as it runs: exactly one message names the right that is now
  // missing.
  EXPECT_EQ(Messages, QStringList{u"You do not hold the right \"Edit settings\" (any more); nothing was done."_s});
  // The action switches itself off after refusing, so the shortcut cannot reach it again.
  EXPECT_FALSE(form->Action(u"CommonOptionAction"_s)->isEnabled());
}

TEST_F(AppTest, ActionsWithoutTheirRightDoNothingWhenTriggered) {
  // Hidden buttons are not the only way in: an action triggered any other way must
  // not run either.
  auto form = OpenMainForm(u"3"_s);
  // Backup target that has to stay absent, which proves the backup action did not run.
  const QString fileName = Db.Folder() + u"copy.bak"_s;
  form->NextFileName = fileName;
  TModalWatch watch;
  for (const char* action : {"CommonOptionAction", "ChangePasswordAction", "BackupDBAction", "RestoreDBAction"}) {
    SCOPED_TRACE(action);
    // Switching each action on again by hand gets past the disabled state, so only the check made
    // at run time can stop it.
    form->Action(QString::fromUtf8(action))->setEnabled(true);  // as if something had switched it back on
    form->Action(QString::fromUtf8(action))->trigger();
    // Lets the watch close any dialog before the next action runs.
    QTest::qWait(20);
  }
  EXPECT_TRUE(watch.Opened.isEmpty()) << watch.Opened.join(u',').toStdString();
  // Each says which right it lacks, and the button goes again.
  const auto said = [](const char* right) {
    // Builds the expected refusal text around the name of each right.
    return QStringLiteral("You do not hold the right \"%1\" (any more); nothing was done.").arg(QString::fromUtf8(right));
  };
  // The same order as the loop above: one refusal per action, and nothing else.
  EXPECT_EQ(Messages, QStringList({said("Edit settings"), said("Change own password"), said("Back up database"),
                                   said("Restore database")}));
  // Each action is switched off again after it refuses.
  for (const char* action : {"CommonOptionAction", "ChangePasswordAction", "BackupDBAction", "RestoreDBAction"})
    EXPECT_FALSE(form->Action(QString::fromUtf8(action))->isEnabled()) << action;
  EXPECT_FALSE(QFile::exists(fileName));
}

TEST_F(AppTest, F5RefreshesWhicheverProgramSectionIsCurrent) {
  // The program's own sections: none may bind F5 itself, or Qt would find the key
  // ambiguous and run neither binding.
  auto form = OpenMainForm(AllRights(), false);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Counts triggers of the window's refresh action, whichever widget has the focus.
  QSignalSpy refreshed(form->Action(u"RefreshAction"_s), &QAction::triggered);
  ASSERT_FALSE(form->CreatedSections().isEmpty());
  // Each program section must contain an item view to focus, or the ASSERT ends the test; F5 is
  // checked from inside a child widget, not only from the window.
  for (TSectionBaseForm* section : form->CreatedSections()) {
    SCOPED_TRACE(section->FormName().toStdString());
    form->ShowSection(section);
    QWidget* inside = section->findChild<QAbstractItemView*>();
    ASSERT_NE(inside, nullptr);
    inside->setFocus();
    // Exactly one trigger per press; 0 would be the ambiguous case the comment above describes.
    const qsizetype before = refreshed.count();
    QTest::keyClick(inside, Qt::Key_F5);
    EXPECT_EQ(refreshed.count(), before + 1);
  }

  // And the refresh is seen: a role stored elsewhere appears in Permissions.
  TSectionBaseForm* permissions = form->Section(u"PermissionSectionForm"_s);
  // Rows are counted before a row is written straight into the table, past the section; only a
  // refresh can show it.
  ASSERT_NE(permissions, nullptr);
  form->ShowSection(permissions);
  // Looked up by name and used without a check.
  auto* grid = permissions->findChild<QAbstractItemView*>(u"grdData"_s);
  const int rows = grid->model()->rowCount();
  ASSERT_TRUE(Db.Manager()->ExecQuery(u"Insert Into Role(ID, Name, RightStr, IsDelete) "
                                      "Values('{00000000-0000-0000-0000-0000000000AA}', 'Night Porter', '1', 0)"_s));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F5);
  // One more row after F5 in the grid shows that the refresh reloads data and does not only fire.
  EXPECT_EQ(grid->model()->rowCount(), rows + 1);
}

TEST_F(AppTest, HiddenListsAreReadOnceTheWindowIsPaintedOrWhenShownBeforeThat) {
  // One guest and one service row, so a list that has been read shows a non-zero count.
  ASSERT_TRUE(Db.Manager()->ExecQuery(u"Insert Into Guest(ID, Name, IsDelete) Values('{G1}', 'Ann Lee', 0)"_s));
  ASSERT_TRUE(Db.Manager()->ExecQuery(u"Insert Into Service(ID, Name, IsDelete) Values('{S1}', 'Sauna', 0)"_s));
  // Counts the rows of a section's grdData grid; the grid is used without a check.
  auto rows = [](TSectionBaseForm* section) {
    return section->findChild<QAbstractItemView*>(u"grdData"_s)->model()->rowCount();
  };
  {
    auto form = OpenMainForm(AllRights(), false);
    TSectionBaseForm* guests = form->Section(u"GuestSectionForm"_s);
    TSectionBaseForm* services = form->Section(u"ServiceSectionForm"_s);
    ASSERT_NE(guests, nullptr);
    ASSERT_NE(services, nullptr);
    // Right after show() the service list is still empty: reading waits for the window itself to
    // appear.
    EXPECT_EQ(rows(services), 0);  // the window comes first
    // Waits until the window has really been exposed on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Polls with qWaitFor's default timeout until the deferred read has filled the service list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows(services) > 0; }));
    // The guest book, made before the services' list, grows with the hotel's history:
    // it is not read at every login, but when its button is clicked.
    EXPECT_EQ(rows(guests), 0);
    // Triggering the guest action both makes the section current and reads the guest book then: 0
    // rows before, 1 after.
    form->Action(u"GuestAction"_s)->trigger();
    EXPECT_EQ(form->CurrentSection(), guests);
    EXPECT_EQ(rows(guests), 1);
  }
  {
    // Clicked before its turn came: read as it is shown.
    auto form = std::make_unique<TTestMainForm>(Db.DataModule());
    // Built without OpenMainForm, so the program's own sections are created, and no new LoginAs is
    // called.
    form->SetShutdownOnClose(false);
    form->show();
    // Triggered right after show(), before the window was painted: the section is read as it is
    // shown, without waiting.
    form->Action(u"ServiceAction"_s)->trigger();
    EXPECT_GT(rows(form->Section(u"ServiceSectionForm"_s)), 0);
    form->Action(u"GuestAction"_s)->trigger();
    EXPECT_EQ(rows(form->Section(u"GuestSectionForm"_s)), 1);
  }
}

// The clerk looking a guest up clicks Guests and types the name: the letters reach the
// name search without a click in its field, and Enter runs it.
TEST_F(AppTest, GuestsClickedThenANameTypedFindsTheGuest) {
  ASSERT_TRUE(Db.Manager()->ExecQuery(u"Insert Into Guest(ID, Name, IsDelete) Values('{G1}', 'Ann Lee', 0)"_s));
  // A name with accents; the search below types it without them.
  ASSERT_TRUE(Db.Manager()->ExecQuery(QString::fromUtf8("Insert Into Guest(ID, Name, IsDelete) Values('{G2}', 'Bob Núñez', 0)")));
  auto form = OpenMainForm(AllRights(), false);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  TSectionBaseForm* guests = form->Section(u"GuestSectionForm"_s);
  ASSERT_NE(guests, nullptr);
  QAbstractItemModel* model = guests->findChild<QAbstractItemView*>(u"grdData"_s)->model();
  // A real mouse click on the ribbon button, the path the clerk takes.
  QTest::mouseClick(form->Ribbon()->Button(u"barGuest"_s), Qt::LeftButton);
  ASSERT_EQ(form->CurrentSection(), guests);
  // Both guests are listed before the search, so the later count of 1 comes from the filter.
  ASSERT_EQ(model->rowCount(), 2);  // the guest book is read as it is shown
  // Showing the section must leave the keyboard focus inside it, since the letters go to whatever
  // widget holds the focus.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // "nunez" in lower case with no accents must find "Bob Núñez", so the search ignores case and
  // accents.
  QTest::keyClicks(QApplication::focusWidget(), u"nunez"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Enter alone runs the search and leaves only the match.
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->index(0, 0).data().toString(), QString::fromUtf8("Bob Núñez"));
}

TEST(ScreenTip, HeadingStaysOnOneLineAsTheToolTipShowsIt) {
  for (const char* heading : {"Room/Bed Search Center", "Backup Database", "Spanish interface"}) {
    SCOPED_TRACE(heading);
    // A tip made on the stack with no parent, only for its HTML.
    TRibbonScreenTip tip(u"stTest"_s, nullptr);
    tip.SetHeading(QString::fromUtf8(heading));
    // A tool tip shows rich text in a word-wrapping label at its preferred size.
    QLabel label;
    label.setWordWrap(true);
    label.setText(tip.ToolTipHtml());
    // Resized to its size hint, the width at which word wrapping decides the height.
    label.resize(label.sizeHint());
    QFont bold = label.font();
    bold.setBold(true);
    // Below two bold line heights means the heading did not wrap; it is measured against the bold
    // font.
    EXPECT_LT(label.sizeHint().height(), 2 * QFontMetrics(bold).lineSpacing());
  }
}

TEST_F(AppTest, SpanishReachesQtsOwnTextsAndTheCalendars) {
  auto form = OpenMainForm(AllRights());
  // Triggering the action switches the language at once, with no restart.
  form->Action(u"SpanishAction"_s)->trigger();
  // A text field's context menu, a standard button, month and day names.
  EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), u"&Undo"_s);
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
  // The default QLocale becomes Spanish; month 1 and day 1 are January and Monday.
  EXPECT_EQ(QLocale().monthName(1), u"enero"_s);
  EXPECT_EQ(QLocale().dayName(1), u"lunes"_s);
  // A date field's pop-up calendar, its month names and its buttons.
  TDateField field;
  // A fixed date keeps the calendar shown the same from run to run.
  field.SetDate(QDate(2030, 1, 6));
  field.ShowCalendar();
  auto* popup = field.findChild<QWidget*>(u"CalendarPopup"_s);
  ASSERT_NE(popup, nullptr);
  auto* calendar = popup->findChild<QCalendarWidget*>();
  ASSERT_NE(calendar, nullptr);
  // The pop-up calendar has its own locale, so it is checked separately from the default one.
  EXPECT_EQ(calendar->locale().language(), QLocale::Spanish);
  EXPECT_EQ(calendar->locale().monthName(1), u"enero"_s);
  // The clear button's text is checked exactly; the today button is only checked to differ from
  // English.
  EXPECT_EQ(popup->findChild<QPushButton*>(u"btnClear"_s)->text(), u"Borrar"_s);
  EXPECT_NE(popup->findChild<QPushButton*>(u"btnToday"_s)->text(), u"Today"_s);
  popup->close();
  // Numbers the program writes keep their point.
  EXPECT_EQ(FormatMoneyValue(1234.5), u"$1,234.50"_s);

  // Back to English, so the reverse switch is checked as well and later tests start in English.
  form->Action(u"EnglishAction"_s)->trigger();
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), u"&Undo"_s);
  EXPECT_EQ(QLocale().monthName(1), u"January"_s);
}

TEST_F(AppTest, EveryButtonAndBannerHasItsPicture) {
  auto form = OpenMainForm(AllRights());
  for (const QString& name : kAllButtons) {
    // QPixmap is null when the file at the path cannot be loaded.
    const QString path = form->Ribbon()->Button(name)->IconPath();
    EXPECT_FALSE(QPixmap(path).isNull()) << name.toStdString() << " " << path.toStdString();
  }
}

TEST_F(AppTest, BannersCarryTheirTextsInTheCaptionLanguage) {
  // The banners are drawn with their texts; in Spanish the texts change, so the
  // pictures do too, and no English is left in them.
  const auto banners = [] {
    // New dialogs on each call, so the banners are drawn from the captions current at that moment.
    TLoginForm login;
    TAboutForm about;
    return std::pair{login.findChild<QLabel*>(u"imgBanner"_s)->pixmap().toImage(),
                     about.findChild<QLabel*>(u"imgBanner"_s)->pixmap().toImage()};
  };
  const auto english = banners();
  // The login banner is 400 by 80 pixels.
  EXPECT_EQ(english.first.size(), QSize(400, 80));
  EXPECT_NE(english.first, english.second);  // different subtitles
  // LangIndex 2 is Spanish here, as the language-switch test confirms by reading 2 back after
  // switching to Spanish; reloading the captions makes it take effect.
  Db.Manager()->SetConfigInt(u"Config"_s, u"LangIndex"_s, 2);
  EXPECT_TRUE(Db.Manager()->ReloadCaptions());
  for (const char* section : {"LoginForm", "AboutForm"})
    for (const char* ident : {"BannerTitle", "BannerSubtitle"})
      EXPECT_NE(Db.Manager()->GetCaption(QString::fromUtf8(section), QString::fromUtf8(ident), u"\x01"_s), u"\x01"_s) << section << "_" << ident;
  const auto spanish = banners();
  EXPECT_NE(spanish.first, english.first);
  EXPECT_NE(spanish.second, english.second);
  // English again for the tests that follow.
  Db.Manager()->SetConfigInt(u"Config"_s, u"LangIndex"_s, 1);
  EXPECT_TRUE(Db.Manager()->ReloadCaptions());
}

TEST_F(AppTest, ActionsWaitForTheFirstShowing) {
  // Every right but the reservation list's.
  LoginAs(AllRights().replace(QStringLiteral("1|2|"), QStringLiteral("2|")));
  // Built but not shown: actions and sections wait for the first show().
  TTestMainForm form(Db.DataModule());
  // Before the first show even actions the user is allowed to run are off, and no section exists.
  EXPECT_FALSE(form.Action(u"GuestAction"_s)->isEnabled());
  EXPECT_FALSE(form.Action(u"RefreshAction"_s)->isEnabled());
  EXPECT_TRUE(form.CreatedSections().isEmpty());
  form.show();
  // show() enables the actions that the rights allow.
  EXPECT_TRUE(form.Action(u"GuestAction"_s)->isEnabled());
  EXPECT_TRUE(form.Action(u"RefreshAction"_s)->isEnabled());
  // A section the user may not have stays off.
  EXPECT_FALSE(form.Action(u"ReservationAction"_s)->isEnabled());
}

// ---------------------------------------------------------------- captions and language

TEST_F(AppTest, ScreenTipsUseTheirOwnHeadingsAndDescriptions) {
  auto form = OpenMainForm(AllRights());
  // Pairs of button, tip object name and texts. An empty description means the tip has none.
  struct {
    const char* Button;
    const char* Tip;
    const char* Heading;
    const char* Description;
  } cases[] = {
      {"barReservation", "stReservation", "Reservations", ""},
      {"barDailyOccupancyReport", "stDailyOccupancyReport", "Daily Occupancy Report",
       "With this report, you can view which room is occupied by which guest at specified date."},
      {"barAdmin", "stAdmin", "Staff Management", "Manage your staff"},
      {"barEnglish", "stEnglish", "English interface", ""},
      {"barMonthlySaleReport", "stMonthlySaleReport", "Monthly Sale Report",
       "This report shows monthly reservation quantity and total"},
  };
  for (const auto& c : cases) {
    // ScreenTip can be null; the ASSERT ends the test for such a button before it is used.
    const TRibbonScreenTip* tip = form->Ribbon()->Button(QString::fromUtf8(c.Button))->ScreenTip();
    ASSERT_NE(tip, nullptr) << c.Button;
    EXPECT_EQ(tip->objectName(), QString::fromUtf8(c.Tip));
    EXPECT_EQ(tip->Heading(), QString::fromUtf8(c.Heading));
    EXPECT_EQ(tip->Description(), QString::fromUtf8(c.Description));
  }
  // Caption works for groups as well as buttons.
  EXPECT_EQ(form->Ribbon()->Caption(u"barRoomSearchCenter"_s), u"Room/Bed Search Center"_s);
  EXPECT_EQ(form->Ribbon()->Caption(u"ReportBar"_s), u"Reports And Statistics"_s);
}

TEST_F(AppTest, LanguageSwitchRecaptionsEverythingAndPersists) {
  auto form = OpenMainForm(AllRights());
  TRibbonBar* ribbon = form->Ribbon();
  EXPECT_TRUE(ribbon->IsToggled(u"barEnglish"_s));
  EXPECT_FALSE(ribbon->IsToggled(u"barSpanish"_s));
  // A copy of the log, so each section's LanguageChanged can be compared one by one.
  const TCallLog before = Calls;

  // Switching turns the Spanish toggle on and the English one off; the two behave as a pair.
  form->Action(u"SpanishAction"_s)->trigger();
  EXPECT_TRUE(ribbon->IsToggled(u"barSpanish"_s));
  EXPECT_FALSE(ribbon->IsToggled(u"barEnglish"_s));
  EXPECT_EQ(ribbon->Caption(u"HomeTab"_s), u"Inicio"_s);
  EXPECT_EQ(ribbon->Caption(u"barReservation"_s), u"Reservas"_s);
  EXPECT_EQ(ribbon->Button(u"barAdmin"_s)->ScreenTip()->Description(), u"Gestione su personal"_s);
  // Every recording section gets exactly one LanguageChanged from a single switch.
  for (const QString& name : kSectionForms)
    EXPECT_EQ(Calls[name].LanguageChanged, before.at(name).LanguageChanged + 1) << name.toStdString();

  {  // the next start reads the stored language
    // The global FrameManager is kept here and put back after the second manager has been used, so
    // the rest of the test talks to the first one again.
    TFrameManager* current = FrameManager;
    TMainDataModule dataModule;
    // A second manager on its own data module, with caches read fresh from storage, stands for the
    // next start.
    TFrameManager next(&dataModule);
    next.InitCaches();
    // 2 can only come from storage, since 1 is the default passed in.
    EXPECT_EQ(next.GetConfigInt(u"Config"_s, u"LangIndex"_s, 1), 2);
    EXPECT_EQ(next.GetCaption(u"MainForm"_s, u"HomeTab"_s, u"Home"_s), u"Inicio"_s);
    FrameManager = current;
  }

  // Switching back stores 1 again, read through the live manager.
  form->Action(u"EnglishAction"_s)->trigger();
  EXPECT_TRUE(ribbon->IsToggled(u"barEnglish"_s));
  EXPECT_EQ(ribbon->Caption(u"HomeTab"_s), u"Home"_s);
  EXPECT_EQ(FrameManager->GetConfigInt(u"Config"_s, u"LangIndex"_s, 1), 1);
}

TEST_F(AppTest, WhatAnotherDeskChangesShowsWhenASectionIsShown) {
  // Rights 3 and 7, guests and services; guests are current after login.
  auto form = OpenMainForm(u"3|7"_s);  // guests and services
  ASSERT_EQ(form->CurrentSection()->FormName(), u"GuestSectionForm"_s);
  const TCallLog before = Calls;
  {  // another desk switches the hotel to Spanish and takes the services away
    // Kept so the global manager can be put back after the other desk's manager.
    TFrameManager* current = FrameManager;
    TMainDataModule dataModule;
    TFrameManager other(&dataModule);
    other.InitCaches();
    // The language change is made in the other manager's cache and reaches the database only
    // through the save on the next line.
    other.SetConfigInt(u"Config"_s, u"LangIndex"_s, kLangSpanish);
    ASSERT_TRUE(other.SaveSysConfigSection(u"Config"_s));
    // The tester's role is left with right 3 alone, so services are no longer allowed.
    ASSERT_TRUE(other.ExecQuery(u"Update Role Set RightStr = '3' Where Name = 'Tester role'"_s));
    FrameManager = current;
  }
  // Nothing moves until the user goes to a section: then the window follows.
  EXPECT_EQ(form->Ribbon()->Caption(u"HomeTab"_s), u"Home"_s);
  // Asking for services makes the window reread both settings and rights. Services are refused, so
  // guests stay current, while the language already follows.
  QTest::mouseClick(form->Ribbon()->Button(u"barService"_s), Qt::LeftButton);
  EXPECT_EQ(form->CurrentSection()->FormName(), u"GuestSectionForm"_s);
  EXPECT_EQ(form->Ribbon()->Caption(u"HomeTab"_s), u"Inicio"_s);
  EXPECT_TRUE(form->Ribbon()->IsToggled(u"barSpanish"_s));
  EXPECT_FALSE(form->Ribbon()->Button(u"barService"_s)->isVisible());
  EXPECT_FALSE(form->Action(u"ServiceAction"_s)->isEnabled());
  // Makes sure the loop below checks at least one section.
  ASSERT_FALSE(before.empty());
  // Each section that existed before gets exactly one LanguageChanged from the switch made at the
  // other desk.
  for (const auto& [name, calls] : before)
    EXPECT_EQ(Calls[name].LanguageChanged, calls.LanguageChanged + 1) << name.toStdString();
}

// A language switch that cannot be stored (another program holds the database) is not
// shown as made: the program says why and stays in the language the next start shows.
TEST_F(AppTest, ALanguageSwitchThatCannotBeStoredSaysWhyAndIsNotShown) {
  auto form = OpenMainForm(AllRights());
  TRibbonBar* ribbon = form->Ribbon();
  // A 200 ms busy timeout makes the write fail quickly instead of waiting for the usual limit.
  TConnection::SetBusyTimeout(200);
  TConnection other;
  other.Open(Db.FileName());
  // BEGIN IMMEDIATE takes the database's write lock on the other connection and keeps it until the
  // rollback.
  other.ExecScript(u"BEGIN IMMEDIATE"_s);
  form->Action(u"SpanishAction"_s)->trigger();
  // Released only after the trigger, so the whole attempt ran while the file was locked.
  other.ExecScript(u"ROLLBACK"_s);
  // The usual timeout again, so later tests are not affected.
  TConnection::SetBusyTimeout(TConnection::kBusyTimeoutMs);
  // Two lines: what was not done, then why.
  EXPECT_EQ(Messages, QStringList{u"The language could not be saved; the program stays in the language it had.\n"
                                  u"Another program is writing to the database. Wait until it has finished, then "
                                  "try again."_s});
  // Neither the toggles, the captions nor the cached setting show Spanish.
  EXPECT_TRUE(ribbon->IsToggled(u"barEnglish"_s));
  EXPECT_FALSE(ribbon->IsToggled(u"barSpanish"_s));
  EXPECT_EQ(ribbon->Caption(u"HomeTab"_s), u"Home"_s);
  EXPECT_EQ(FrameManager->GetConfigInt(u"Config"_s, u"LangIndex"_s, 1), 1);
  TMainDataModule dataModule;
  TFrameManager* current = FrameManager;
  {
    // A fresh manager reads 1, so storage agrees with what the window shows.
    TFrameManager next(&dataModule);
    next.InitCaches();
    EXPECT_EQ(next.GetConfigInt(u"Config"_s, u"LangIndex"_s, 1), 1);
  }
  // The global manager is put back after next has been destroyed at the end of the block.
  FrameManager = current;
}

// A backup that runs out of room says so, and leaves neither a part of the copy nor
// its journal.
TEST_F(AppTest, ABackupOnAFullDiskSaysWhyAndLeavesNothing) {
  // Right 12 alone, which is enough for backup.
  auto form = OpenMainForm(u"12"_s);
  TSmallDisk disk;
  REQUIRE_SMALL_DISK(disk);
  // Fills the small disk so the copy runs out of room partway.
  disk.Fill();
  // The target is on the full disk.
  form->NextFileName = disk.Folder() + u"hotel.bak"_s;
  form->Action(u"BackupDBAction"_s)->trigger();
  // The general failure line followed by the disk-full reason.
  EXPECT_EQ(Messages, QStringList{u"Failed to backup, Please try again.\nThe disk is full. Free some space on it and "
                                  "try again."_s});
  // No file at all is left in the folder: neither a partial copy nor a journal.
  EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files), QStringList());
}

// ---------------------------------------------------------------- backup and restore

TEST_F(AppTest, BackupCopiesTheDatabaseButNeverOverwrites) {
  auto form = OpenMainForm(u"12"_s);
  // A file that already exists at the target, with known content.
  const QString existing = Db.Folder() + u"existing.bak"_s;
  {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  form->NextFileName = existing;
  form->Action(u"BackupDBAction"_s)->trigger();
  // Backup onto an existing name fails with the plain message and no reason line.
  EXPECT_EQ(Messages, QStringList{u"Failed to backup, Please try again."_s});
  QFile kept(existing);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // The existing file's bytes are unchanged.
  EXPECT_EQ(kept.readAll(), QByteArray("keep me"));

  Messages.clear();
  const QString fresh = Db.Folder() + u"fresh.bak"_s;
  form->NextFileName = fresh;
  form->Action(u"BackupDBAction"_s)->trigger();
  EXPECT_EQ(Messages, QStringList{u"The backup operation has been completed successfully."_s});
  QFile copy(fresh);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  // Every SQLite database file starts with these 15 bytes, so the copy is a real database.
  EXPECT_TRUE(copy.read(15) == "SQLite format 3");
  // The copy grants no access to group or others.
  EXPECT_TRUE(OwnerOnly(copy.permissions()));

  // A cancelled dialog does nothing.
  Messages.clear();
  // An empty name counts as a cancelled dialog: nothing happens and no message is shown.
  form->NextFileName.clear();
  form->Action(u"BackupDBAction"_s)->trigger();
  EXPECT_TRUE(Messages.isEmpty());
}

// The restore is the command line's: the backup checked, refused while another desk
// has the hotel open, put in place of the file Config.ini names (what it replaces kept
// beside it), and the program starts again on it, this window writing nothing more.
TEST_F(AppTest, RestorePutsTheBackupInPlaceAndStartsTheProgramAgain) {
  // Right 13 alone, which is enough for restore.
  auto form = OpenMainForm(u"13"_s);
  const QString backup = Db.Folder() + u"saved.mdb"_s;
  {
    TBackupReport report;
    // The backup is made directly, before the extra guest below is added, so a restored hotel
    // lacks that guest.
    ASSERT_TRUE(BackupHotel(&Db.DataModule()->MainConnection, backup, false, &report)) << report.Error.toStdString();
  }
  // This row tells the backup's data apart from the data it replaces.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Insert Into Guest (ID, Name, IsDelete) Values ('{AFTER}', 'After', 0)"_s));

  // A missing file, or one that is not a database of ours, is refused: the desk goes
  // on with the hotel it had.
  QFile notes(Db.Folder() + u"notes.bak"_s);
  // A plain text file offered as a backup.
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("shopping list");
  notes.close();
  // A copy whose tables are all there and open, but whose rights table is damaged.
  const QString damaged = Db.Folder() + u"damaged.bak"_s;
  // A copy of the good backup, damaged below.
  ASSERT_TRUE(QFile::copy(backup, damaged));
  {
    // The schema table holds each table's root page; the next lines find the one for the Right
    // table.
    ASSERT_TRUE(FrameManager->OpenQuery(u"Select rootpage From sqlite_master Where name = 'Right'"_s));
    FrameManager->MainQuery()->First();
    const qint64 page = FrameManager->MainQuery()->FieldByName("rootpage").AsInteger();
    // Page 1 is the schema table's own page, so a user table's root comes later.
    ASSERT_GT(page, 1);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Assumes 4096-byte pages: page n starts at byte (n − 1) × 4096; for example page 5 starts at
    // 16384.
    const qint64 pageSize = 4096;
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    // Overwrites the whole page with 0xFF bytes, so the file still opens but the table is damaged.
    file.write(QByteArray(pageSize, '\xff'));
  }
  // Another desk's presence, entered only for the case that needs it.
  TDeskPresence otherDesk;
  const struct {
    QString File;
    bool DeskOpen;
    const char* Why;
  } refused[] = {
      {Db.Folder() + u"missing.bak"_s, false, "there is no file"},
      {notes.fileName(), false, "cannot be read"},
      {damaged, false, "is damaged"},
      {backup, true, "1 other desk(s) have the hotel open. Close the program there, then try again."},
  };
  // Each case must be refused with its own reason, leaving the desk on the hotel it had.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.File.toStdString());
    Messages.clear();
    // Only the last case enters, and Leave runs on every pass.
    if (c.DeskOpen) otherDesk.Enter(Db.FileName());
    form->NextFileName = c.File;
    form->Action(u"RestoreDBAction"_s)->trigger();
    otherDesk.Leave();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(u"Failed to restore, Please try again.\n"_s)) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains(QString::fromUtf8(c.Why))) << Messages[0].toStdString();
    // After each refusal the configured database name, the open connection and writes to the
    // current hotel are all unchanged.
    EXPECT_EQ(ReadDBName(), u"BDB.mdb"_s);
    EXPECT_TRUE(Db.DataModule()->MainConnection.Connected());
    EXPECT_TRUE(FrameManager->ExecQuery(u"Update Guest Set Name = 'Still' Where ID = '{AFTER}'"_s));
  }
  // No refused attempt kept a copy of the hotel it would have replaced.
  EXPECT_TRUE(QDir(Db.Folder()).entryList({u"BDB-before-restore-*"_s}).isEmpty());

  Messages.clear();
  form->NextFileName = backup;
  form->Action(u"RestoreDBAction"_s)->trigger();
  ASSERT_EQ(Messages.size(), 1);
  // The message names the backup and where the replaced hotel was kept; only the beginning of that
  // path is fixed.
  EXPECT_TRUE(Messages[0].startsWith(u"The hotel was restored from "_s + backup +
                                     u". The program starts again now on the restored hotel.\nThe hotel it replaced "
                                     "is kept as "_s + Db.Folder() + u"BDB-before-restore-"_s))
      << Messages[0].toStdString();
  // The window asks for a restart after the restore.
  EXPECT_TRUE(form->RestartRequested());
  // A single message in Messages also shows no exit confirmation was asked.
  EXPECT_FALSE(form->isVisible()) << "the window closed without asking";
  EXPECT_FALSE(Db.DataModule()->MainConnection.Connected()) << "nothing more is written through this desk";
  // The database name stays the same and the backup folder becomes the backup's own folder.
  EXPECT_EQ(ReadDBName(), u"BDB.mdb"_s);
  EXPECT_EQ(ReadBackupFolder(), QFileInfo(backup).absolutePath());
  // A new connection on the same file sees the backup's data: the guest added afterwards is gone.
  TConnection restored;
  restored.Open(Db.FileName());
  TQuery query(&restored);
  query.SetSQL(u"Select Count(*) From Guest Where ID = '{AFTER}'"_s);
  query.Open();
  EXPECT_EQ(query.Fields(0).AsInteger(), 0) << "the restored hotel is the backup's";
  // The restored file grants no access to group or others.
  EXPECT_TRUE(OwnerOnly(QFile::permissions(Db.FileName())));
}

// The file dialogs offer the nightly *.mdb backups and all files, and start where the
// last backup went, never in the data folder.
TEST_F(AppTest, BackupDialogsShowBackupsAndAllFilesAndStartInTheLastBackupFolder) {
  // Each "label|patterns" pair becomes "label (patterns)", ';' between patterns becomes a space,
  // and the pairs are joined with ";;".
  EXPECT_EQ(TMainForm::FileDialogFilter(u"Velmora backups (*.mdb *.bak)|*.mdb;*.bak|All files (*)|*"_s),
            u"Velmora backups (*.mdb *.bak);;All files (*)"_s);
  // Without a stored folder the dialogs do not start in the data folder.
  EXPECT_NE(QDir(TMainForm::BackupFolder()).absolutePath(), QDir(Db.Folder()).absolutePath());
  QTemporaryDir elsewhere;
  // A stored folder is used as given.
  ASSERT_TRUE(WriteBackupFolder(elsewhere.path()));
  EXPECT_EQ(TMainForm::BackupFolder(), elsewhere.path());
}

// The window on a hotel kept on a PostgreSQL server.
class ServerAppTest : public AppTest {
 protected:
  // Same fixture, on a PostgreSQL test database.
  ServerAppTest() : AppTest(TTestEngine::Postgres) {}
  void Click(TTestMainForm* form, const char* button) {
    // The Admin tab is made current first, so the button is on screen and can be clicked.
    form->Ribbon()->SetCurrentTab(u"AdminTab"_s);
    QTest::mouseClick(form->Ribbon()->Button(QString::fromUtf8(button)), Qt::LeftButton);
  }
};

// On a server a backup is the whole hotel in one database file that any desk can open,
// never written over an existing file; a restore is refused with the command that
// restores for every desk, and the desk stays on the server.
TEST_F(ServerAppTest, BackupWritesTheHotelIntoAFileAndRestoreNamesTheCopyCommand) {
  // Rights 12 and 13, backup and restore.
  auto form = OpenMainForm(u"12|13"_s);
  const QString backup = Db.Folder() + u"server.bak"_s;
  form->NextFileName = backup;
  Click(form.get(), "barBackupDB");
  EXPECT_EQ(Messages, QStringList{u"The backup operation has been completed successfully."_s});
  // The backup is a database file of the program, even though the hotel lives on a server.
  ASSERT_TRUE(IsProgramDatabase(backup));
  EXPECT_TRUE(OwnerOnly(QFile::permissions(backup)));
  {
    TConnection file;
    file.Open(backup);
    TQuery query(&file);
    query.SetSQL(u"Select Count(*) From Staff Where Name = 'Tester'"_s);
    query.Open();
    // The staff member added on the server is in the file.
    EXPECT_EQ(query.Fields(0).AsInteger(), 1) << "the member added on the server is in the backup";
  }
  // The file's bytes before the second attempt, to compare afterwards.
  const QByteArray before = [&] {
    QFile file(backup);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }();
  Messages.clear();
  // The same name again: refused, and the bytes stay as they were.
  Click(form.get(), "barBackupDB");
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(u"Failed to backup, Please try again."_s)) << Messages[0].toStdString();
  QFile kept(backup);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_TRUE(kept.readAll() == before);

  Messages.clear();
  // Restore on a server only shows the command that restores for every desk and changes nothing.
  Click(form.get(), "barRestoreDB");
  ASSERT_EQ(Messages.size(), 1);
  // The command includes the server location taken from the test database.
  EXPECT_TRUE(Messages[0].contains(u"velmora-cli copy --from BACKUP --to '"_s + Db.Location() + u"' --replace"_s))
      << Messages[0].toStdString();
  EXPECT_EQ(ReadDBName(), u"BDB.mdb"_s);
  // The restore made no local database file.
  EXPECT_TRUE(QDir(Db.Folder()).entryList({u"BDB2*"_s}).isEmpty());
  // The connection is still the server one.
  EXPECT_TRUE(Db.DataModule()->MainConnection.IsServer());
}

TEST(MainFormFilter, PipeFiltersBecomeQtFilters) {
  struct {
    const char* Pipe;
    const char* Qt;
  } cases[] = {
      {"Corvane Database Backup Files(*.bak)|*.bak", "Corvane Database Backup Files (*.bak)"},
      {"Archivos de copia de seguridad de Corvane (*.bak)|*.bak", "Archivos de copia de seguridad de Corvane (*.bak)"},
      {"Text|*.txt;*.log|All files (*.*)|*.*", "Text (*.txt *.log);;All files (*.*)"},
  };
  // A label written with no space before "(" gets one, e.g. "Files(*.bak)" becomes "Files
  // (*.bak)"; a label that already has it stays the same.
  for (const auto& c : cases) EXPECT_EQ(TMainForm::FileDialogFilter(QString::fromUtf8(c.Pipe)), QString::fromUtf8(c.Qt)) << c.Pipe;
}

// ---------------------------------------------------------------- closing

TEST_F(AppTest, ClosingAsksAndFreesTheSectionsOnlyOnOK) {
  // Rights 3 and 7, so two recording sections exist.
  auto form = OpenMainForm(u"3|7"_s);
  // Refuses the exit confirmation: close() returns false, the window stays up and the sections
  // live.
  ConfirmAnswer = false;
  EXPECT_FALSE(form->close());
  EXPECT_EQ(Messages, QStringList{u"Are you sure you want to exit this application?"_s});
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(Calls[u"GuestSectionForm"_s].Destroyed);

  // Accepted: every section is freed and no section remains current.
  ConfirmAnswer = true;
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(Calls[u"GuestSectionForm"_s].Destroyed);
  EXPECT_TRUE(Calls[u"ServiceSectionForm"_s].Destroyed);
  EXPECT_EQ(form->CurrentSection(), nullptr);
}

// ---------------------------------------------------------------- login

class LoginTest : public AppTest {
 protected:
  // A clerk with right 1 and the password "secret" is available to every login test.
  void SetUp() override {
    AppTest::SetUp();
    Db.AddStaff(u"Clerk"_s, u"secret"_s, u"1"_s);
  }
  template <class T = QLineEdit>
  static T* Child(QWidget* form, const char* name) {
    // Looked up by object name. EXPECT_NE records a missing child, and the test goes on with the
    // null result.
    T* child = form->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

TEST_F(LoginTest, LogsInAndOffersTheLastUserNextTime) {
  struct {
    const char* User;
    const char* Password;
  } cases[] = {{"Admin", ""}, {"Clerk", "secret"}};
  for (const auto& c : cases) {
    // A new form on each pass, so nothing carries over from the pass before.
    TLoginForm form;
    Child(&form, "edtUserName")->setText(QString::fromUtf8(c.User));
    Child(&form, "edtPassword")->setText(QString::fromUtf8(c.Password));
    form.show();
    // A successful OK accepts and closes the dialog and sets the current staff.
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted) << c.User;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(FrameManager->GetCurrentStaff()->Name(), QString::fromUtf8(c.User));
    // The next form is filled in with the user who logged in last.
    TLoginForm next;
    EXPECT_EQ(Child(&next, "edtUserName")->text(), QString::fromUtf8(c.User));
  }
}

TEST_F(LoginTest, FocusAndButtonFollowTheUserField) {
  TLoginForm form;
  // Admin when no last user is stored.
  EXPECT_EQ(Child(&form, "edtUserName")->text(), u"Admin"_s);  // no Config.ini yet
  form.show();
  // The user name is filled in, so the focus starts in the password field.
  EXPECT_EQ(form.focusWidget(), Child(&form, "edtPassword"));
  auto* button = Child<QPushButton>(&form, "btnOK");
  // OK is enabled exactly while the user field has text.
  EXPECT_TRUE(button->isEnabled());
  Child(&form, "edtUserName")->clear();
  EXPECT_FALSE(button->isEnabled());
  QTest::keyClicks(Child(&form, "edtUserName"), u"C"_s);
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(LoginTest, ThreeFailuresEndTheLogin) {
  TLoginForm form;
  form.show();
  auto* user = Child(&form, "edtUserName");
  auto* password = Child(&form, "edtPassword");
  auto* info = Child<QLabel>(&form, "lblInfo");
  auto* button = Child<QPushButton>(&form, "btnOK");
  // The information line before any attempt.
  EXPECT_EQ(info->text(), u"The default user is Admin, its password is empty"_s);
  user->setText(u"Clerk"_s);
  password->setText(u"wrong"_s);

  // The texts shown after the first and the second failure.
  const char* retryTexts[] = {"You have 2 times to try to login this application.",
                              "You have 1 times to try to login this application."};
  for (int failure = 1; failure <= 3; ++failure) {
    QTest::mouseClick(button, Qt::LeftButton);
    // Each failure is counted and shown as the same error line.
    EXPECT_EQ(form.FailedAttempts(), failure);
    EXPECT_EQ(info->text(), u"User or Password Error"_s);
    // The third failure closes the dialog, so the checks below apply only to the first two.
    if (failure == 3) break;
    EXPECT_TRUE(form.isVisible());
    // After a failure the focus goes back to the user field.
    EXPECT_EQ(form.focusWidget(), user);
    // Typing into the password field replaces the error with the attempts left: after failure 1 it
    // says 2, after failure 2 it says 1.
    QTest::keyClicks(password, u"x"_s);
    EXPECT_EQ(info->text(), QString::fromUtf8(retryTexts[failure - 1]));
  }
  // Rejected, nobody logged in, and the stored last user still Admin: a failed login is never
  // remembered.
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(FrameManager->GetCurrentStaff()->ID().isEmpty());
  EXPECT_EQ(ReadLastUserName(), u"Admin"_s);
}

// The program started again at once after three failures: the next attempt, even with
// the right password, is refused with the wait, as at every desk.
TEST_F(LoginTest, AfterThreeFailuresTheNextStartSaysToWait) {
  {
    TLoginForm form;
    form.show();
    Child(&form, "edtUserName")->setText(u"Clerk"_s);
    Child(&form, "edtPassword")->setText(u"wrong"_s);
    // Three wrong passwords end the first form.
    for (int failure = 1; failure <= 3; ++failure)
      QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  // A new form plays the next start of the program.
  TLoginForm next;
  next.show();
  Child(&next, "edtUserName")->setText(u"Clerk"_s);
  Child(&next, "edtPassword")->setText(u"secret"_s);
  QTest::mouseClick(Child<QPushButton>(&next, "btnOK"), Qt::LeftButton);
  // Even the right password is not accepted while the wait lasts.
  EXPECT_NE(next.result(), QDialog::Accepted);
  EXPECT_TRUE(FrameManager->GetCurrentStaff()->ID().isEmpty());
  // The wait shown is 1 or 2 seconds.
  EXPECT_TRUE(QRegularExpression(u"^Too many failed logins for this user: try again in [12] s\\.$"_s)
                  .match(Child<QLabel>(&next, "lblInfo")->text())
                  .hasMatch())
      << Child<QLabel>(&next, "lblInfo")->text().toStdString();
}

// A message longer than a line (the Spanish ones are) is shown whole, not cut.
TEST_F(LoginTest, ALongMessageIsShownWhole) {
  // The dialog starts without the line on the administrator's empty password.
  ASSERT_EQ(FrameManager->Login(u"Admin"_s, u""_s), u"Admin"_s);
  // Once the administrator has a password, the line about the empty one is gone and the label
  // starts empty.
  ASSERT_EQ(FrameManager->ChangePassword(u""_s, u"Winter 9"_s), u"Admin"_s);
  // Spanish, whose texts are longer.
  Db.Manager()->SetConfigInt(u"Config"_s, u"LangIndex"_s, 2);
  EXPECT_TRUE(Db.Manager()->ReloadCaptions());
  TLoginForm form;
  form.show();
  auto* info = Child<QLabel>(&form, "lblInfo");
  Child(&form, "edtUserName")->setText(u"Clerk"_s);
  Child(&form, "edtPassword")->setText(u"wrong"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  // Typing after a failure brings up the Spanish count of attempts left.
  QTest::keyClicks(Child(&form, "edtPassword"), u"x"_s);  // "Le quedan 2 intentos ...": two lines
  // A guard: the text needs more than one and a half line heights at the label's width, so it
  // really wraps.
  ASSERT_GT(info->heightForWidth(info->width()), info->fontMetrics().lineSpacing() * 3 / 2) << "a message of one line";
  // The label is at least as tall as its wrapped text needs.
  EXPECT_GE(info->height(), info->heightForWidth(info->width())) << info->text().toStdString();
  // English again for later tests.
  Db.Manager()->SetConfigInt(u"Config"_s, u"LangIndex"_s, 1);
  EXPECT_TRUE(Db.Manager()->ReloadCaptions());
}

// The information line tells of the administrator's empty password only while it is so.
TEST_F(LoginTest, TheDefaultPasswordIsToldOnlyWhileItIsTrue) {
  {
    TLoginForm form;
    form.show();
    // While Admin's password is empty the line and its icon are shown.
    EXPECT_EQ(Child<QLabel>(&form, "lblInfo")->text(), u"The default user is Admin, its password is empty"_s);
    EXPECT_TRUE(Child<QLabel>(&form, "imgInfo")->isVisible());
  }
  ASSERT_EQ(FrameManager->Login(u"Admin"_s, u""_s), u"Admin"_s);
  // Admin gets a password.
  ASSERT_EQ(FrameManager->ChangePassword(u""_s, u"Winter 9"_s), u"Admin"_s);
  TLoginForm form;
  form.show();
  // Now neither the line nor the icon is shown.
  EXPECT_EQ(Child<QLabel>(&form, "lblInfo")->text(), u""_s);
  EXPECT_FALSE(Child<QLabel>(&form, "imgInfo")->isVisible());
  // A failure still shows its line.
  Child(&form, "edtPassword")->setText(u""_s);
  // Admin with an empty password now fails, and the error brings the line and its icon back.
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(&form, "lblInfo")->text(), u"User or Password Error"_s);
  EXPECT_TRUE(Child<QLabel>(&form, "imgInfo")->isVisible());
}

// A member made in Staff logs in with the empty password once, to choose his own: the
// login stands only when he does, and the empty password opens nothing afterwards.
TEST_F(LoginTest, ANewMemberChoosesAPasswordAtHisFirstLogin) {
  // Logged in as Admin to create the member.
  ASSERT_EQ(FrameManager->Login(u"Admin"_s, u""_s), u"Admin"_s);
  // Saved with no password and the role for new staff.
  TStaff staff;
  staff.SetName(u"Newcomer"_s);
  staff.SetStatus(1);
  staff.SetRoleID(QString::fromLatin1(kNewStaffRoleID));
  ASSERT_TRUE(FrameManager->SaveStaff(&staff));
  // Logged out, so the next login is the member's first.
  FrameManager->Logout();

  // Registers an answer for the password dialog before clicking OK. DropUnusedAnswers throws it
  // away if the dialog never opened; the result tells whether the login stood.
  const auto login = [&](std::function<void(QWidget*)> answer) {
    TLoginForm form;
    form.show();
    Child(&form, "edtUserName")->setText(u"Newcomer"_s);
    Child(&form, "edtPassword")->setText(u""_s);
    WhenModalOpens(u"PasswordEditForm"_s, std::move(answer));
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    DropUnusedAnswers();
    return form.result() == QDialog::Accepted;
  };
  // Cancelled: nobody is logged in.
  EXPECT_FALSE(login([](QWidget* dialog) {
    // Titled for a first choice, and there is no old password to fill in.
    EXPECT_EQ(dialog->windowTitle(), u"Choose Your Password"_s);
    EXPECT_FALSE(Child<QLineEdit>(dialog, "edtOldPassword")->isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  }));
  // Cancelling leaves nobody logged in.
  EXPECT_TRUE(FrameManager->GetCurrentStaff()->ID().isEmpty());
  // An empty one is refused, then a real one is stored and the login stands.
  EXPECT_TRUE(login([this](QWidget* dialog) {
    // OK with empty fields is refused with a message, and the dialog stays open.
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(Messages.contains(u"Choose a password that is not empty."_s));
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtPassword"), u"Spring 3"_s);
    QTest::keyClicks(Child<QLineEdit>(dialog, "edtConfirm"), u"Spring 3"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  }));
  // The login stands, and no password is required any more.
  EXPECT_EQ(FrameManager->GetCurrentStaff()->Name(), u"Newcomer"_s);
  EXPECT_FALSE(FrameManager->MustSetPassword());
  // The empty password is refused afterwards; the chosen one works.
  EXPECT_TRUE(FrameManager->Login(u"Newcomer"_s, u""_s).isEmpty());
  EXPECT_EQ(FrameManager->Login(u"Newcomer"_s, u"Spring 3"_s), u"Newcomer"_s);
}

// ---------------------------------------------------------------- change password

TEST_F(LoginTest, PasswordDialogChecksConfirmationAndOldPassword) {
  // Logged in as the clerk, whose password the dialog changes.
  ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
  TPasswordEditForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), u"Change Password"_s);
  auto* button = Child<QPushButton>(&form, "btnOK");
  // Fills the three fields and clicks OK; Messages is cleared first so each check sees only that
  // click.
  auto fill = [&](const char* oldPassword, const char* newPassword, const char* confirm) {
    Child(&form, "edtOldPassword")->setText(QString::fromUtf8(oldPassword));
    Child(&form, "edtPassword")->setText(QString::fromUtf8(newPassword));
    Child(&form, "edtConfirm")->setText(QString::fromUtf8(confirm));
    Messages.clear();
    QTest::mouseClick(button, Qt::LeftButton);
  };

  // "new" against "New": the confirmation is compared with case. This mistake does not count as a
  // failed attempt.
  fill("secret", "new", "New");
  EXPECT_EQ(Messages, QStringList{u"The password was not correctly confirmed. Please ensure that the password and "
                                  "confirmation match exactly."_s});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.FailedAttempts(), 0);

  // A wrong old password counts: the dialog stays open for the first two and closes on the third.
  for (int failure = 1; failure <= 3; ++failure) {
    fill("wrong", "new", "new");
    EXPECT_EQ(Messages, QStringList{u"The old password do not match."_s});
    EXPECT_EQ(form.isVisible(), failure < 3) << failure;
  }
  // Guessing the old password counts as failed logins: the name waits now, here too.
  TPasswordEditForm again;
  // A new dialog with the right old password.
  again.show();
  Child(&again, "edtOldPassword")->setText(u"secret"_s);
  Child(&again, "edtPassword")->setText(u"new"_s);
  Child(&again, "edtConfirm")->setText(u"new"_s);
  Messages.clear();
  QTest::mouseClick(Child<QPushButton>(&again, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(Messages.size(), 1);
  // Refused with the login wait, as at the login form.
  EXPECT_TRUE(Messages[0].startsWith(u"Too many failed logins for this user: try again in"_s)) << Messages[0].toStdString();
  // The clerk's login waits too, and the wait is still running.
  EXPECT_TRUE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
  EXPECT_GT(FrameManager->LoginWaitSeconds(), 0);
  // Setting NextTry to 0 in LoginFailure ends the wait, so the right password works again.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Update LoginFailure Set NextTry = 0"_s));
  EXPECT_FALSE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
}

TEST_F(LoginTest, PasswordDialogStoresTheNewPassword) {
  ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
  TPasswordEditForm form;
  form.show();
  Child(&form, "edtOldPassword")->setText(u"secret"_s);
  Child(&form, "edtPassword")->setText(u"Winter 9"_s);
  Child(&form, "edtConfirm")->setText(u"Winter 9"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  // A single success message, and the dialog is accepted.
  EXPECT_EQ(Messages, QStringList{u"The password has been updated successfully."_s});
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The old password no longer works; the new one does.
  EXPECT_TRUE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
  EXPECT_FALSE(FrameManager->Login(u"Clerk"_s, u"Winter 9"_s).isEmpty());
}

TEST_F(LoginTest, PasswordDialogSaysWhenTheNewPasswordCannotBeSaved) {
  ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
  // A read-only database: the old password is right, the write fails.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Create Trigger ReadOnlyStaff Before Update On Staff "
                                      "Begin Select Raise(Abort, 'attempt to write a readonly database'); End"_s));
  // The trigger above aborts every update of Staff, so checking the old password works while
  // saving the new one fails.
  TPasswordEditForm form;
  form.show();
  Child(&form, "edtOldPassword")->setText(u"secret"_s);
  Child(&form, "edtPassword")->setText(u"Winter 9"_s);
  Child(&form, "edtConfirm")->setText(u"Winter 9"_s);
  // Three tries in a row: a failed save never counts as a failed attempt, the dialog stays open
  // and the typed password stays.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    Messages.clear();
    QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    // SQLite reports a RAISE(ABORT) in a trigger as a constraint failure, which is the reason
    // shown here.
    EXPECT_EQ(Messages, QStringList{u"The password could not be saved. It has not been changed, please try again.\n"
                                    "The database refused the change (constraint failed)."_s});
    EXPECT_TRUE(form.isVisible()) << attempt;
    EXPECT_EQ(form.FailedAttempts(), 0);
    EXPECT_EQ(Child(&form, "edtPassword")->text(), u"Winter 9"_s);
  }
  // Without the trigger the old password still works, so none of the tries changed it.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Drop Trigger ReadOnlyStaff"_s));
  EXPECT_FALSE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
  EXPECT_TRUE(FrameManager->Login(u"Clerk"_s, u"Winter 9"_s).isEmpty());
}

// ---------------------------------------------------------------- about box

TEST_F(AppTest, AboutBoxFadesInToFullOpacity) {
  TAboutForm form;
  EXPECT_EQ(form.windowTitle(), u"About Corvane Corvane Hotel Management System"_s);
  EXPECT_EQ(form.findChild<QLabel*>(u"lblVersion"_s)->text(), u"Standard Version 5.0 (Build 5.0.69.150)"_s);
  // Fully transparent until shown.
  EXPECT_EQ(form.windowOpacity(), 0.0);
  form.show();
  // Step 1 sets the opacity to 25/255, about 0.098.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.FadeStep() >= 1; }, 1000));
  EXPECT_NEAR(form.windowOpacity(), 25 / 255.0, 0.01);
  // Fully opaque by step 10.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.FadeStep() >= 10; }, 3000));
  EXPECT_EQ(form.windowOpacity(), 1.0);
  // Another 250 ms later the step is still 10, so the fade has stopped.
  QTest::qWait(250);
  EXPECT_EQ(form.FadeStep(), 10);
}

// ---------------------------------------------------------------- single instance

TEST(SingleInstance, SecondCopyRaisesTheFirstAndGivesWay) {
  // The key includes the process id, so the test runs of different processes do not share it.
  const QString key = QStringLiteral("VelmoraTest%1").arg(QCoreApplication::applicationPid());
  int raised = 0;
  // The first call claims the key and keeps the callback that raises this copy.
  ASSERT_TRUE(EnsureSingleInstance([&] { ++raised; }, key));
  // A second call with the same key gives way and returns false.
  EXPECT_FALSE(EnsureSingleInstance([] {}, key));
  // The raise reaches the first copy asynchronously, and exactly once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 3000));
}

}  // namespace


// ---------------------------------------------------------------- translations

namespace {
// Collects texts in a fixed order: captions of tabs, groups and buttons, then each tip's heading,
// and its description when it has one. Two calls on differently captioned ribbons line up by
// position; ScreenTip is used without a check.
QStringList RibbonTexts(TRibbonBar* ribbon) {
  QStringList texts;
  for (const QString& name : kAllTabs + kAllGroups + kAllButtons) texts << ribbon->Caption(name);
  for (const QString& name : kAllButtons) {
    texts << ribbon->Button(name)->ScreenTip()->Heading();
    if (!ribbon->Button(name)->ScreenTip()->Description().isEmpty())
      texts << ribbon->Button(name)->ScreenTip()->Description();
  }
  return texts;
}

// Texts of one window in English and then in Spanish, paired by position.
template <class TMake>
QStringList UntranslatedTexts(TMake make) {
  // make must build a new window each time, so it picks up the language just set.
  SetLanguage(kLangEnglish);
  const QStringList english = make();
  SetLanguage(kLangSpanish);
  const QStringList spanish = make();
  QStringList same;
  // The pairing by position works only with equal counts; the loop below stops at the shorter list
  // either way.
  EXPECT_EQ(english.size(), spanish.size());
  for (int i = 0; i < english.size() && i < spanish.size(); ++i)
    if (english[i] == spanish[i] && english[i].contains(QRegularExpression(u"[A-Za-z]{3}"_s)))
      same << english[i];
  return same;
}
}  // namespace

TEST_F(AppTest, SpanishLeavesNoEnglishCaptionBehind) {
  // All rights, so every button and tab is shown and captioned.
  LoginAs(AllRights());
  // Names that read the same in both languages.
  const QStringList sameInBoth = {u"Corvane Hotel Management System"_s, u"Admin"_s, u"Standard Version 5.0 (Build 5.0.69.150)"_s};
  // Takes every occurrence of each allowed text out of the reported list.
  auto filtered = [&](QStringList texts) {
    for (const QString& same : sameInBoth) texts.removeAll(same);
    return texts;
  };

  // The window is made inside make, so it is built once in English and once in Spanish; its title
  // is added to the ribbon texts.
  EXPECT_EQ(filtered(UntranslatedTexts([&] {
              TTestMainForm form(Db.DataModule());
              form.SetShutdownOnClose(false);
              form.show();
              return RibbonTexts(form.Ribbon()) << form.windowTitle();
            })),
            QStringList());
  // The three dialogs are checked the same way, each built fresh by its factory.
  ExpectBothLanguages({{"LoginForm", [] { return std::make_unique<TLoginForm>(); }},
                       {"PasswordEditForm", [] { return std::make_unique<TPasswordEditForm>(); }},
                       {"AboutForm", [] { return std::make_unique<TAboutForm>(); }}},
                      {.SameInBoth = sameInBoth, .Marks = QString()});

  // Messages are looked up when shown: every one has its Spanish row.
  const struct { const char* Section; const char* Ident; } messages[] = {
      {"LoginForm", "Retry"},           {"LoginForm", "UserPasswordError"},
      {"PasswordEditForm", "PasswordNotMatch"}, {"PasswordEditForm", "PasswordSuccess"},
      {"PasswordEditForm", "PasswordError"},    {"PasswordEditForm", "PasswordNotSaved"},
      {"MainForm", "FormClose"},
      {"MainForm", "BackupSuccess"},    {"MainForm", "BackupFail"},
      {"MainForm", "RestoreSuccess"},   {"MainForm", "RestoreFail"},
      {"MainForm", "BackupFilter"},     {"MainForm", "RestoreOnServer"},
  };
  // Each message is looked up as it is shown, so each needs its own Spanish row.
  for (const auto& m : messages)
    EXPECT_NE(FrameManager->GetCaption(QString::fromUtf8(m.Section), QString::fromUtf8(m.Ident), u"\x01"_s), u"\x01"_s) << m.Section << "_" << m.Ident;
  // Names of the periods offered in date pickers, each with a Spanish row.
  for (const char* period : {"Today", "Yesterday", "Last week", "This week", "Last month", "This month", "Last year",
                             "This year", "Custom", "In 30 Days", "Next week", "Next month", "Next year"})
    EXPECT_NE(FrameManager->GetCaption(u"Period"_s, QString::fromUtf8(period), u"\x01"_s), u"\x01"_s) << period;
  // From 1 to kLookupTypeCount inclusive, each lookup type's current name must differ from its
  // English name.
  for (int type = 1; type <= kLookupTypeCount; ++type)
    EXPECT_NE(FrameManager->LookupTypeName(type), TFrameManager::LookupTypeEnglishName(type));
}

// ---------------------------------------------------------------- password echo

// Every password field echoes what is typed as stars, not the style's dots, and still
// holds the typed text.
TEST_F(LoginTest, PasswordFieldsEchoStars) {
  // The clerk is logged in, as the password dialog needs.
  ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"secret"_s).isEmpty());
  TLoginForm login;
  TPasswordEditForm change;
  // Every password field of the two dialogs.
  const std::pair<QWidget*, const char*> fields[] = {{&login, "edtPassword"},
                                                     {&change, "edtOldPassword"},
                                                     {&change, "edtPassword"},
                                                     {&change, "edtConfirm"}};
  // Both are shown so their fields can take typed keys.
  login.show();
  change.show();
  for (const auto& [form, name] : fields) {
    SCOPED_TRACE(name);
    QLineEdit* field = Child(form, name);
    // Cleared first, so the text checked is only what is typed here.
    field->clear();
    QTest::keyClicks(field, u"pw1"_s);
    EXPECT_EQ(field->text(), u"pw1"_s);
    // One star per character typed: 3 characters give "***", while text() still holds what was
    // typed.
    EXPECT_EQ(field->displayText(), u"***"_s);
  }
}
