/*
 * Builds the main window from static tables: tabs, groups and buttons for a ribbon, each button
 * bound to one window action, and one section slot per entry of SectionTable. Actions stay
 * disabled until the first show after login. FirstShow then captions everything, creates the
 * sections the user has rights to, hides buttons without a right and applies the stored language.
 * ShowSection swaps one section at a time into the working area, below a setup hint, after
 * re-reading caches changed at other desks. Guarded actions check their right again, and closing
 * asks first.
 */
#include "app/MainFrm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTabBar>
#include <QAbstractItemView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AboutFrm.h"
#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "app/LanguageUtils.h"
#include "ui/admin/PasswordEditFrm.h"
#include "app/RibbonBar.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/GridUtils.h"
#include "data/DatabaseSetup.h"
#include "data/engine/FailureUtils.h"
#include "data/ChannelFeeds.h"
#include "data/FrameManagerClasses.h"
#include "data/HotelBackup.h"
#include "data/HotelCopy.h"
#include "data/engine/MainDM.h"
#include "data/LogUtils.h"
#include "data/PrivateFileUtils.h"
#include "data/SafeFileUtils.h"
#include "data/engine/ServerEngine.h"
#include "model/RoomTypeDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "ui/admin/AdminSectionFrm.h"
#include "ui/admin/PermissionSectionFrm.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DialogBaseFrm.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/ListSectionFrm.h"
#include "ui/framework/SectionBaseFrm.h"
#include "ui/guests/GuestSectionFrm.h"
#include "ui/settings/OptionFrm.h"
#include "ui/guests/ServiceSectionFrm.h"
#include "ui/reports/DailyOccupancyReportSectionFrm.h"
#include "ui/reports/OccupancyRatioReportSectionFrm.h"
#include "ui/reports/DayCloseSectionFrm.h"
#include "ui/reports/ServiceReportSectionFrm.h"
#include "ui/reports/GuestReportSectionFrm.h"
#include "ui/reports/CountryReportSectionFrm.h"
#include "ui/reports/DailySaleReportSectionFrm.h"
#include "ui/reports/MonthlySaleReportSectionFrm.h"
#include "ui/reservations/ReservationSectionFrm.h"
#include "ui/rooms/RoomRateSectionFrm.h"
#include "ui/chart/RoomSearchCenterSectionFrm.h"
#include "ui/rooms/RoomSectionFrm.h"
#include "ui/rooms/RoomTypeSectionFrm.h"
#include "ui/rooms/HousekeepingSectionFrm.h"
#include "ui/today/TodaySectionFrm.h"

namespace {

// Object name of the window and owner of its captions. It is also the right owner for report
// sections and for the buttons in kRightButtons.
const char* const kFormName = "MainForm";
// The nightly backups are *.mdb, older ones of the program *.bak.
const char* const kDefaultBackupFilter =
    "Velmora backups (*.mdb *.bak)|*.mdb;*.bak|All files (*)|*";
// Suffix the file dialogs add when a typed name has none.
const char* const kBackupSuffix = "mdb";
// Where the package keeps the nightly backups.
const char* const kSystemBackupFolder = "/var/backups/velmora";

// Which right lets the user have a section: the section's own search right, or
// (reports) the right of its ribbon action on the main window.
enum class TSectionRight { Search, RibbonAction };

// One section: its form name, the action (and so the ribbon button) that shows it, which right
// decides access, and the factory that builds it.
struct TSectionDef {
  const char* FormName;
  const char* ActionName;
  TSectionRight Right;
  TSectionFactory Factory;
};

// Adapts a section class to TSectionFactory; the parent passed in is the working area.
template <class T>
TSectionBaseForm* MakeSection(QWidget* parent) {
  return new T(parent);
}

// The section classes in creation order, one row each. A section joins the program
// by putting MakeSection<TItsClass> in place of nullptr (a null factory leaves the
// section out and hides its button, as a missing right does).
const std::vector<TSectionDef>& SectionTable() {
  // Built once on the first call and never changed; the constructor copies it into the window's
  // slots.
  static const std::vector<TSectionDef> table = {
      // The desk's day comes first: the section shown after login.
      {"TodaySectionForm", "TodayAction", TSectionRight::Search, MakeSection<TTodaySectionForm>},
      {"ReservationSectionForm", "ReservationAction", TSectionRight::Search, MakeSection<TReservationSectionForm>},
      {"RoomSearchCenterSectionForm", "RoomSearchAction", TSectionRight::Search, MakeSection<TRoomSearchCenterSectionForm>},
      {"GuestSectionForm", "GuestAction", TSectionRight::Search, MakeSection<TGuestSectionForm>},
      {"RoomTypeSectionForm", "RoomTypeAction", TSectionRight::Search, MakeSection<TRoomTypeSectionForm>},
      {"RoomRateSectionForm", "RoomRateAction", TSectionRight::Search, MakeSection<TRoomRateSectionForm>},
      {"RoomSectionForm", "RoomAction", TSectionRight::Search, MakeSection<TRoomSectionForm>},
      {"ServiceSectionForm", "ServiceAction", TSectionRight::Search, MakeSection<TServiceSectionForm>},
      {"AdminSectionForm", "AdminAction", TSectionRight::Search, MakeSection<TAdminSectionForm>},
      {"PermissionSectionForm", "PermissionAction", TSectionRight::Search, MakeSection<TPermissionSectionForm>},
      {"DailyOccupancyReportSectionForm", "DailyOccupancyReportAction", TSectionRight::RibbonAction, MakeSection<TDailyOccupancyReportSectionForm>},
      {"OccupancyRatioReportSectionForm", "OccupancyRatioReportAction", TSectionRight::RibbonAction, MakeSection<TOccupancyRatioReportSectionForm>},
      {"ServiceReportSectionForm", "ServiceReportAction", TSectionRight::RibbonAction, MakeSection<TServiceReportSectionForm>},
      {"GuestReportSectionForm", "GuestReportAction", TSectionRight::RibbonAction, MakeSection<TGuestReportSectionForm>},
      {"CountryReportSectionForm", "CountryReportAction", TSectionRight::RibbonAction, MakeSection<TCountryReportSectionForm>},
      {"DailySaleReportSectionForm", "DailySaleReportAction", TSectionRight::RibbonAction, MakeSection<TDailySaleReportSectionForm>},
      {"MonthlySaleReportSectionForm", "MonthlySaleReportAction", TSectionRight::RibbonAction, MakeSection<TMonthlySaleReportSectionForm>},
      {"HousekeepingSectionForm", "HousekeepingAction", TSectionRight::Search, MakeSection<THousekeepingSectionForm>},
      {"DayCloseSectionForm", "DayCloseAction", TSectionRight::RibbonAction, MakeSection<TDayCloseSectionForm>},
  };
  return table;
}

// Links the room rate section to the room type section's room-type changes, once
// both classes exist: (roomType, roomRate) -> the listener registration.
const std::function<void(TSectionBaseForm* roomType, TSectionBaseForm* roomRate)> LinkRoomRateToRoomType =
    [](TSectionBaseForm* roomType, TSectionBaseForm* roomRate) {
      // dynamic_cast gives null when a factory built another class, and then no link is made.
      auto* types = dynamic_cast<TRoomTypeSectionForm*>(roomType);
      auto* rates = dynamic_cast<TRoomRateSectionForm*>(roomRate);
      if (types && rates) types->SetRoomTypeListener(rates);
    };

// Opens the options dialog on its common page.
const std::function<void(QWidget* parent)> OpenCommonOptions = [](QWidget* parent) {
  TOptionForm::Execute(QStringLiteral("CommonOptionFrame"), parent);
};

// A pair of names. In kTabs it is (tab name, English caption); in kRightButtons it is (button
// name, action name).
struct TCaptionDef {
  const char* Name;
  const char* Caption;
};

// Added to the ribbon in this order; each Name is also its caption key.
const TCaptionDef kTabs[] = {
    {"HomeTab", "Home"},
    {"ReportTab", "Reports"},
    {"AdminTab", "Administration"},
    {"LanguageTab", "Languages"},
    {"HelpTab", "Help"},
};

struct TGroupDef {
  const char* Tab;
  const char* Name;
  const char* Caption;
};

// Each group names its tab, which must be one of the names in kTabs; Name is also the group's
// caption key.
const TGroupDef kGroups[] = {
    {"HomeTab", "ReservationManagerBar", "Reservation Management"},
    {"HomeTab", "HotelManagerBar", "Hotel Management"},
    {"HomeTab", "SystemManagerBar", "System Settings"},
    {"ReportTab", "ReportBar", "Reports And Statistics"},
    {"AdminTab", "DBManagerBar", "Database"},
    {"LanguageTab", "LanguageBar", "Multilanguage Panel"},
    {"HelpTab", "HelpBar", "Help"},
};

// The Digit of the one button reached with Ctrl+0.
constexpr int kCtrlZero = 10;

struct TButtonDef {
  const char* Group;
  const char* Button;
  const char* Action;
  const char* Caption;         // of the action
  const char* Icon;            // resource path
  int Digit;                   // Ctrl+digit and Ctrl+keypad digit; 0 for none; kCtrlZero for 0
  bool OwnCaption;             // captioned under the button's name, not the action's
  const char* TipHeading;      // null: the action's caption
  const char* TipDescription;  // null: no description
};

// Each row makes one window action and one ribbon button. Every ActionName in SectionTable needs a
// row here, since CreateActions and HideForbidden look actions up by that name. Example: Digit 3
// gives Ctrl+3 and keypad Ctrl+3, while kCtrlZero gives 10 % 10 = 0, which is Ctrl+0.
const TButtonDef kButtons[] = {
    {"ReservationManagerBar", "barToday", "TodayAction", "Today", ":/icons/dailyoccupancy.png", kCtrlZero, false,
     "Today", "Arrivals, guests in house and departures of the day."},
    {"ReservationManagerBar", "barReservation", "ReservationAction", "Reservations", ":/icons/reservation.png", 1,
     false, nullptr, nullptr},
    {"ReservationManagerBar", "barRoomSearchCenter", "RoomSearchAction", "Room/Bed Search Center",
     ":/icons/roomsearch.png", 2, false, nullptr, nullptr},
    {"HotelManagerBar", "barGuest", "GuestAction", "Guests", ":/icons/guest.png", 3, false, nullptr, nullptr},
    {"HotelManagerBar", "barRoomType", "RoomTypeAction", "Room Types", ":/icons/roomtype.png", 0, false, nullptr,
     nullptr},
    {"HotelManagerBar", "barRoomRate", "RoomRateAction", "Room Rates", ":/icons/roomrate.png", 4, false, nullptr,
     nullptr},
    {"HotelManagerBar", "barRoom", "RoomAction", "Rooms/Beds", ":/icons/room.png", 5, false, nullptr, nullptr},
    {"HotelManagerBar", "barService", "ServiceAction", "Services", ":/icons/service.png", 6, false, nullptr, nullptr},
    {"HotelManagerBar", "barHousekeeping", "HousekeepingAction", "Housekeeping", ":/icons/room.png", 0, false, nullptr,
     "Clean, dirty, inspected and out-of-order rooms, and the list for the staff."},
    {"SystemManagerBar", "barAdmin", "AdminAction", "Staff Management", ":/icons/staff.png", 7, false, nullptr,
     "Manage your staff"},
    {"SystemManagerBar", "barPermission", "PermissionAction", "Permissions", ":/icons/permission.png", 8, false,
     nullptr, "Setup your permissions"},
    {"SystemManagerBar", "barCommonOption", "CommonOptionAction", "Settings", ":/icons/settings.png", 9, false,
     nullptr, "Setup your currency symbol and hotel information."},
    {"SystemManagerBar", "barChangePassword", "ChangePasswordAction", "Change My Password", ":/icons/password.png", 0,
     false, nullptr, "You can change your login password"},
    {"ReportBar", "barDailyOccupancyReport", "DailyOccupancyReportAction", "Daily Occupancy",
     ":/icons/dailyoccupancy.png", 0, false, "Daily Occupancy Report",
     "With this report, you can view which room is occupied by which guest at specified date."},
    {"ReportBar", "barOccupancyRatioReport", "OccupancyRatioReportAction", "Occupancy Ratio",
     ":/icons/occupancyratio.png", 0, false, "Occupancy Ratio Report",
     "You can get the vacancy ratio and occupancy ratio of your hotel through this report."},
    {"ReportBar", "barServiceReport", "ServiceReportAction", "Service Report", ":/icons/servicereport.png", 0, false,
     nullptr, "This report shows top services"},
    {"ReportBar", "barGuestReport", "GuestReportAction", "Guest Report", ":/icons/guestreport.png", 0, false, nullptr,
     "This report shows top guests"},
    {"ReportBar", "barCountryReport", "CountryReportAction", "Country Report", ":/icons/countryreport.png", 0, false,
     nullptr, "This report shows top countries"},
    {"ReportBar", "barDailySaleReport", "DailySaleReportAction", "Daily Sale Report", ":/icons/dailysale.png", 0,
     false, nullptr, "This report shows daily reservation quantity and total"},
    {"ReportBar", "barMonthlySaleReport", "MonthlySaleReportAction", "Monthly Sale Report", ":/icons/monthlysale.png",
     0, false, nullptr, "This report shows monthly reservation quantity and total"},
    {"ReportBar", "barDayClose", "DayCloseAction", "Close the Day", ":/icons/dailysale.png", 0, false, nullptr,
     "Arrivals that did not come, departures still to make, and the end-of-day report with its cash-up"},
    {"DBManagerBar", "barBackupDB", "BackupDBAction", "Backup Database", ":/icons/backup.png", 0, false, nullptr,
     nullptr},
    {"DBManagerBar", "barRestoreDB", "RestoreDBAction", "Restore Database", ":/icons/restore.png", 0, false, nullptr,
     nullptr},
    {"LanguageBar", "barEnglish", "EnglishAction", "English", ":/icons/english.png", 0, true, "English interface",
     nullptr},
    {"LanguageBar", "barSpanish", "SpanishAction", "Spanish", ":/icons/spanish.png", 0, true, "Spanish interface",
     nullptr},
    {"HelpBar", "barHelp", "HelpAction", "User Guide", ":/icons/help.png", 0, false, nullptr, nullptr},
    {"HelpBar", "barAbout", "AboutAction", "About", ":/icons/about.png", 0, false, nullptr, nullptr},
};

// Buttons shown only with a right of the main window itself.
const TCaptionDef kRightButtons[] = {
    {"barCommonOption", "CommonOptionAction"},
    {"barChangePassword", "ChangePasswordAction"},
    {"barBackupDB", "BackupDBAction"},
    {"barRestoreDB", "RestoreDBAction"},
};

QString Str(const char* text) { return QString::fromUtf8(text); }

// False while no FrameManager exists, so every guarded part stays hidden.
bool UserHasRight(const QString& formName, const QString& actionName) {
  return FrameManager && FrameManager->HasRight(formName, actionName);
}

// The booking-site feeds' own right, which also opens the settings dialog.
bool HoldsChannelRight() {
  return UserHasRight(QLatin1String(ChannelFeeds::kFormName), QLatin1String(ChannelFeeds::kActionName));
}

// The section's main grid on screen, its list or chart: the largest one (the detail
// grids under a list are smaller).
QAbstractItemView* FirstGrid(QWidget* section) {
  // Skips views in another top-level window, hidden views and views that take no focus; of the
  // rest, the largest area wins. Example: a list of 800 x 400 = 320000 px beats a detail grid of
  // 800 x 150. Starting at -1 lets even a zero-sized view win when it is the only one. Returns
  // null when no view qualifies.
  QAbstractItemView* main = nullptr;
  qint64 mainArea = -1;
  for (QAbstractItemView* view : section->findChildren<QAbstractItemView*>()) {
    if (view->window() != section->window() || !view->isVisible() || view->focusPolicy() == Qt::NoFocus) continue;
    // The area is computed in 64 bits.
    const qint64 area = qint64(view->width()) * view->height();
    if (area > mainArea) {
      main = view;
      mainArea = area;
    }
  }
  return main;
}

// Fourteen digits from the year down to the second, so file names built from it sort by time.
QString TimeStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")); }

}  // namespace

TMainForm::TMainForm(TMainDataModule* dataModule, QWidget* parent)
    : QMainWindow(parent), FDataModule(dataModule) {
  setObjectName(Str(kFormName));
  setWindowTitle(Str(kApplicationTitle));
  setMinimumSize(800, 600);
  // The Menu key and Shift+F10 open the context menu of the list or chart in focus.
  InstallContextMenuKeys(this);
  // A result left half read keeps a read lock on the file, and while it is held no
  // other desk can store anything. Every operation is done by the time the program
  // waits for the user, so the two query objects are closed then.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [] {
      // Runs every time the event loop is about to wait, not just once. Without a FrameManager
      // there is nothing to close.
      if (!FrameManager) return;
      FrameManager->MainQuery()->Close();
      FrameManager->ControlQuery()->Close();
    });

  for (const TSectionDef& def : SectionTable()) {
    TSectionSlot slot;
    slot.FormName = Str(def.FormName);
    slot.ActionName = Str(def.ActionName);
    // Example: GuestSectionForm needs (GuestSectionForm, SearchAction), while
    // DailySaleReportSectionForm needs (MainForm, DailySaleReportAction).
    slot.RightForm = def.Right == TSectionRight::Search ? slot.FormName : Str(kFormName);
    slot.RightAction = def.Right == TSectionRight::Search ? QStringLiteral("SearchAction") : slot.ActionName;
    slot.Factory = def.Factory;
    FSections.push_back(slot);
  }

  // The slots must exist before CreateActions, which connects each slot's action. The actions must
  // exist before CreateRibbon, which binds each button to its action by name.
  CreateActions();
  CreateRibbon();

  // The working area stacks the setup hint above whichever section is current.
  FWorkingArea = new QWidget(this);
  FWorkingArea->setObjectName(QStringLiteral("WorkingArea"));
  FWorkingLayout = new QVBoxLayout(FWorkingArea);
  FWorkingLayout->setContentsMargins(0, 0, 0, 0);
  FSetupHint = new QLabel(FWorkingArea);
  FSetupHint->setObjectName(QStringLiteral("lblSetupHint"));
  FSetupHint->setWordWrap(true);
  FSetupHint->setContentsMargins(10, 8, 10, 0);
  QFont hintFont = FSetupHint->font();
  hintFont.setBold(true);
  FSetupHint->setFont(hintFont);
  // Hidden until ShowSetupHint has text for it.
  FSetupHint->hide();
  FWorkingLayout->addWidget(FSetupHint);
  setCentralWidget(FWorkingArea);

  auto* panel = new QLabel(this);
  panel->setObjectName(QStringLiteral("StatusPanel"));
  // Stretch 1 lets the panel take the status bar's free width.
  statusBar()->addWidget(panel, 1);
}

// Deletes the sections while the window and its working area still exist.
TMainForm::~TMainForm() { FreeSections(); }

// Every caption of this window is looked up under the main form name.
QString TMainForm::GetCaption(const QString& ident, const QString& def) const {
  return Caption(Str(kFormName), ident, def);
}

void TMainForm::CreateActions() {
  for (const TButtonDef& def : kButtons) {
    auto* action = new QAction(Str(def.Caption), this);
    action->setObjectName(Str(def.Action));
    if (def.Digit > 0) {
      // Qt::Key_0 to Qt::Key_9 are consecutive codes, so adding the digit gives its key.
      const auto key = static_cast<Qt::Key>(Qt::Key_0 + def.Digit % kCtrlZero);
      action->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier, key)),
                            QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key))});
    }
    // Added to the window, so their shortcuts work while the window is active, whether or not a
    // ribbon button shows.
    addAction(action);
  }
  // Refresh has a shortcut only and no ribbon button.
  auto* refresh = new QAction(QStringLiteral("Refresh"), this);
  refresh->setObjectName(QStringLiteral("RefreshAction"));
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  addAction(refresh);

  // Nothing runs before the user has logged in and the window is up.
  for (QAction* action : actions()) action->setEnabled(false);

  for (const TSectionSlot& slot : FSections) {
    const QString name = slot.ActionName;
    // The name is captured by value because the lambda outlives this loop.
    connect(Action(name), &QAction::triggered, this, [this, name] { SectionActionTriggered(name); });
  }
  connect(refresh, &QAction::triggered, this, &TMainForm::RefreshExecute);
  connect(Action(QStringLiteral("EnglishAction")), &QAction::triggered, this, [this] { LanguageExecute(kLangEnglish); });
  connect(Action(QStringLiteral("SpanishAction")), &QAction::triggered, this, [this] { LanguageExecute(kLangSpanish); });
  connect(Action(QStringLiteral("CommonOptionAction")), &QAction::triggered, this, &TMainForm::CommonOptionExecute);
  connect(Action(QStringLiteral("ChangePasswordAction")), &QAction::triggered, this,
          &TMainForm::ChangePasswordExecute);
  connect(Action(QStringLiteral("BackupDBAction")), &QAction::triggered, this, &TMainForm::BackupDBExecute);
  connect(Action(QStringLiteral("RestoreDBAction")), &QAction::triggered, this, &TMainForm::RestoreDBExecute);
  connect(Action(QStringLiteral("HelpAction")), &QAction::triggered, this, &TMainForm::HelpExecute);
  connect(Action(QStringLiteral("AboutAction")), &QAction::triggered, this, &TMainForm::AboutExecute);
}

void TMainForm::CreateRibbon() {
  FRibbon = new TRibbonBar(this);
  for (const TCaptionDef& tab : kTabs) FRibbon->AddTab(Str(tab.Name), Str(tab.Caption));
  for (const TGroupDef& group : kGroups) FRibbon->AddGroup(Str(group.Tab), Str(group.Name), Str(group.Caption));
  for (const TButtonDef& def : kButtons) {
    TRibbonButton* button = FRibbon->AddButton(Str(def.Group), Str(def.Button), Action(Str(def.Action)), Str(def.Icon));
    // Shows the English caption until ApplyCaptions replaces it.
    button->SetCaption(Str(def.Caption));
  }
  setMenuWidget(FRibbon);
}

// Linear search by object name; returns null for a name that CreateActions did not create.
QAction* TMainForm::Action(const QString& name) const {
  for (QAction* action : actions())
    if (action->objectName() == name) return action;
  return nullptr;
}

// Changes every slot with that form name. It takes effect only before the first show, since
// CreateSections, which calls the factories, runs once.
void TMainForm::SetSectionFactory(const QString& formName, TSectionFactory factory) {
  for (TSectionSlot& slot : FSections)
    if (slot.FormName == formName) slot.Factory = std::move(factory);
}

// Null when the section was not created: no right, a null factory, or before the first show.
TSectionBaseForm* TMainForm::Section(const QString& formName) const {
  for (const TSectionSlot& slot : FSections)
    if (slot.FormName == formName) return slot.Form;
  return nullptr;
}

QList<TSectionBaseForm*> TMainForm::CreatedSections() const {
  QList<TSectionBaseForm*> sections;
  for (const TSectionSlot& slot : FSections)
    if (slot.Form) sections.append(slot.Form);
  return sections;
}

// Null for a null section or one not built from a slot; ShowSection ignores those.
const TMainForm::TSectionSlot* TMainForm::SlotOf(const TSectionBaseForm* section) const {
  if (!section) return nullptr;
  for (const TSectionSlot& slot : FSections)
    if (slot.Form == section) return &slot;
  return nullptr;
}

// Empty when no row of kButtons has the action.
QString TMainForm::ButtonOfAction(const QString& actionName) const {
  for (const TButtonDef& def : kButtons)
    if (actionName == QLatin1String(def.Action)) return Str(def.Button);
  return QString();
}

// Each text is looked up under its own identity with the English table text as default, so a
// missing caption shows English.
void TMainForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), Str(kApplicationTitle)));
  for (const TCaptionDef& tab : kTabs) FRibbon->SetCaption(Str(tab.Name), GetCaption(Str(tab.Name), Str(tab.Caption)));
  for (const TGroupDef& group : kGroups)
    FRibbon->SetCaption(Str(group.Name), GetCaption(Str(group.Name), Str(group.Caption)));
  for (const TButtonDef& def : kButtons) {
    QAction* action = Action(Str(def.Action));
    // Action texts are set first, because buttons without OwnCaption and default tip headings copy
    // them.
    action->setText(GetCaption(Str(def.Action), Str(def.Caption)));
    const QString button = Str(def.Button);
    // The language buttons (OwnCaption) look up their caption under the button name; the others
    // show the action's text.
    FRibbon->SetCaption(button, def.OwnCaption ? GetCaption(button, Str(def.Caption)) : action->text());
    // barReservation -> stReservation
    const QString tip = QStringLiteral("st") + button.mid(3);
    // Example: barDayClose gives the tip name stDayClose and the description key
    // stDayCloseDescription. With no TipHeading, the heading defaults to the action's text.
    const QString heading = GetCaption(tip, def.TipHeading ? Str(def.TipHeading) : action->text());
    const QString description =
        def.TipDescription ? GetCaption(tip + QStringLiteral("Description"), Str(def.TipDescription)) : QString();
    // A null TipDescription gives an empty description.
    FRibbon->SetScreenTip(button, tip, heading, description);
  }
  QAction* refresh = Action(QStringLiteral("RefreshAction"));
  refresh->setText(GetCaption(refresh->objectName(), QStringLiteral("Refresh")));
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FirstShow runs on the first show only; later shows do nothing more.
  if (!FFirstShown) {
    FFirstShown = true;
    FirstShow();
  }
}

bool TMainForm::event(QEvent* event) {
  // The base class handles the event first, so the paint is done before the searches are queued.
  const bool result = QMainWindow::event(event);
  if (event->type() == QEvent::Paint && FDeferredSearchesDue) {
    FDeferredSearchesDue = false;
    // The zero-delay timer puts the first search after this paint has finished.
    QTimer::singleShot(0, this, &TMainForm::RunNextDeferredSearch);
  }
  return result;
}

// One list per turn of the event loop. Each call runs the first created list section whose search
// is still deferred and which reads ahead while hidden, then queues itself again. A call that
// finds none ends the chain.
void TMainForm::RunNextDeferredSearch() {
  for (TSectionBaseForm* section : CreatedSections()) {
    auto* list = qobject_cast<TListSectionForm*>(section);
    if (!list || !list->SearchIsDeferred() || !list->ReadsAheadWhenHidden()) continue;
    list->RunDeferredSearch();
    QTimer::singleShot(0, this, &TMainForm::RunNextDeferredSearch);
    return;
  }
}

void TMainForm::FirstShow() {
  // Every section and button asks its right: the change counter is read once for all.
  TChangeCounterHold oneLook(FrameManager);
  SetDefaultFont(this);
  setMinimumSize(800, 600);
  QFont ribbonFont = QApplication::font();
  ribbonFont.setPointSize(9);
  FRibbon->setFont(ribbonFont);

  // Captions go on before the actions are enabled, and then the sections are created.
  // HideForbidden needs the created forms, and ApplyLanguageState passes the language on to those
  // sections.
  ApplyCaptions();
  for (QAction* action : actions()) action->setEnabled(true);
  CreateSections();
  HideForbidden();
  ApplyLanguageState();
}

// Each slot with a factory and a right gets its form, parented to the working area and hidden.
void TMainForm::CreateSections() {
  // A new room type's rack rate is priced in the rate plan dialog.
  RegisterRatePlanEditor();
  // The lists of the hidden sections are read after the window has been painted (a
  // section shown before its turn reads its list then), so that the window does not
  // wait for a guest book of thousands of rows it does not show.
  TListSectionForm::SetDeferFirstSearch(true);
  for (TSectionSlot& slot : FSections) {
    // A null factory or a missing right leaves the slot's Form null, and HideForbidden then hides
    // its button.
    if (!slot.Factory || !UserHasRight(slot.RightForm, slot.RightAction)) continue;
    slot.Form = slot.Factory(FWorkingArea);
    slot.Form->hide();
  }
  // Switched off again at once, so the flag affects only the lists built in this loop.
  TListSectionForm::SetDeferFirstSearch(false);
  // event() picks this up on the next paint.
  FDeferredSearchesDue = true;
  TSectionBaseForm* roomType = Section(QStringLiteral("RoomTypeSectionForm"));
  TSectionBaseForm* roomRate = Section(QStringLiteral("RoomRateSectionForm"));
  // Linked only when both sections were created.
  if (roomType && roomRate && LinkRoomRateToRoomType) LinkRoomRateToRoomType(roomType, roomRate);

  const QList<TSectionBaseForm*> created = CreatedSections();
  // The first created section in table order is shown; with none, the working area keeps only the
  // hint.
  if (!created.isEmpty()) ShowSection(created.first());
}

void TMainForm::HideForbidden() {
  // A hidden button's action is switched off too, so that its shortcut does nothing.
  for (const TSectionSlot& slot : FSections) {
    // A right taken away at another desk hides its section from then on.
    const bool allowed = slot.Form && UserHasRight(slot.RightForm, slot.RightAction);
    // Example: a report section without the main window's right for its action loses both its
    // button and its shortcut.
    FRibbon->SetButtonVisible(ButtonOfAction(slot.ActionName), allowed);
    Action(slot.ActionName)->setEnabled(allowed);
  }
  for (const TCaptionDef& def : kRightButtons) {
    // Settings also show with the channel-feed right alone.
    const bool allowed = UserHasRight(Str(kFormName), Str(def.Caption)) ||
                         (Str(def.Caption) == QLatin1String("CommonOptionAction") && HoldsChannelRight());
    FRibbon->SetButtonVisible(Str(def.Name), allowed);
    Action(Str(def.Caption))->setEnabled(allowed);
  }
  // The Administration tab holds only the database group and Reports only the report group, so
  // each tab shows exactly when its group does.
  FRibbon->SetTabVisible(QStringLiteral("AdminTab"), FRibbon->IsGroupVisible(QStringLiteral("DBManagerBar")));
  FRibbon->SetTabVisible(QStringLiteral("ReportTab"), FRibbon->IsGroupVisible(QStringLiteral("ReportBar")));
}

void TMainForm::ApplyLanguageState() {
  // Read from FrameManager's settings; English when there is no FrameManager or no stored value.
  const int langIndex = FrameManager ? FrameManager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"),
                                                                  kLangEnglish)
                                     : kLangEnglish;
  // Only the language in use shows pressed; any other index presses neither button.
  FRibbon->SetToggled(QStringLiteral("barEnglish"), langIndex == kLangEnglish);
  FRibbon->SetToggled(QStringLiteral("barSpanish"), langIndex == kLangSpanish);
  ApplyCaptions();
  // Each created section recaptions itself.
  for (TSectionBaseForm* section : CreatedSections()) section->LanguageChanged();
}

void TMainForm::ShowSection(TSectionBaseForm* section) {
  TChangeCounterHold oneLook(FrameManager);
  // A section not built from a slot, or the one already current, is not swapped; the hint, focus
  // and button states are still refreshed.
  if (SlotOf(section) && section != FCurrentSection) {
    if (FCurrentSection) {
      // The old section is told before it is hidden and taken out of the layout.
      FCurrentSection->SectionHidden();
      FCurrentSection->hide();
      FWorkingLayout->removeWidget(FCurrentSection);
    }
    FWorkingLayout->addWidget(section);
    section->show();
    FCurrentSection = section;
    // Changes from other desks are taken in before the section is told it is shown, so it starts
    // with current rights and captions.
    FollowOtherDesks();
    section->SectionShown();
  }
  ShowSetupHint();
  FocusSection(FCurrentSection);
  // Only the current section's button shows pressed.
  for (const TSectionSlot& slot : FSections)
    FRibbon->SetToggled(ButtonOfAction(slot.ActionName), slot.Form && slot.Form == FCurrentSection);
}

void TMainForm::FollowOtherDesks() {
  // Staff, rights, settings or captions changed at another desk (or by any statement)
  // since they were read: read again, and the screens show them.
  if (!FrameManager || !FrameManager->RefreshChangedCaches()) return;
  // Qt's own texts follow the stored language first, then the ribbon and the sections.
  ApplyQtLanguage(FrameManager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), kLangEnglish));
  ApplyLanguageState();
  // Rights may have changed too, so buttons are checked again last.
  HideForbidden();
}

void TMainForm::SectionActionTriggered(const QString& actionName) {
  FollowOtherDesks();
  if (!Action(actionName)->isEnabled()) return;  // its right went meanwhile
  for (const TSectionSlot& slot : FSections)
    if (slot.ActionName == actionName && slot.Form) ShowSection(slot.Form);
}

void TMainForm::RefreshExecute() {
  // Nothing to refresh before a section is shown.
  if (!FCurrentSection) return;
  FCurrentSection->RefreshSection();
  // A refresh may have added the first room types, rates or rooms, so the hint is worked out
  // again.
  ShowSetupHint();
  // The list searched is where the eyes go: F5 pressed on a tab or a button leaves the
  // keys on the grid.
  if (auto* grid = FirstGrid(FCurrentSection)) grid->setFocus(Qt::OtherFocusReason);
}

// Only the booking, rate and room sections get a hint, and only for the first missing step: room
// types, then rates (booking and rate sections), then rooms (booking sections). Example: the
// reservation section with three room types and no rates shows the rates hint, and rooms are not
// checked.
void TMainForm::ShowSetupHint() {
  QString hint;
  const QString form = FCurrentSection ? FCurrentSection->FormName() : QString();
  const bool booking = form == QLatin1String("ReservationSectionForm") || form == QLatin1String("RoomSearchCenterSectionForm");
  const bool rates = form == QLatin1String("RoomRateSectionForm");
  const bool rooms = form == QLatin1String("RoomSectionForm");
  if (FrameManager && (booking || rates || rooms)) {
    // Named as the ribbon names them, in the caption language.
    const auto where = [this](const char* action) {
      // Example: "Home > Room Types", both parts in the caption language.
      return GetCaption(QStringLiteral("HomeTab"), QStringLiteral("Home")) + QStringLiteral(" > ") +
             Action(QLatin1String(action))->text();
    };
    // A list that could not be read would give wrong advice: then no hint is shown (the
    // section's own search says that the read failed).
    TRoomTypeList types;
    // A failed read leaves read false and the hint empty, and it stops the later checks.
    bool read = static_cast<bool>(FrameManager->SearchRoomTypes(&types, QString()));
    TRoomList roomList;
    TRoomRateList rateList;
    if (!read) {
    } else if (types.Count() == 0) {
      // %1, %2 and %3 become the ribbon paths of the room type, rate and room actions.
      hint = GetCaption(QStringLiteral("SetupRoomTypes"),
                        QStringLiteral("This hotel has no room types yet. Add them first (%1), then price them (%2) "
                                       "and add the rooms (%3)."))
                 .arg(where("RoomTypeAction"), where("RoomRateAction"), where("RoomAction"));
    } else if (booking || rates) {
      // Reached only for the booking and rate sections; the room section never checks rates.
      read = static_cast<bool>(FrameManager->GetRoomRates(&rateList));
      if (read && rateList.Count() == 0)
        hint = GetCaption(QStringLiteral("SetupRoomRates"),
                          QStringLiteral("The room types have no rates yet: price them first (%1)."))
                   .arg(where("RoomRateAction"));
    }
    // Rooms are checked only for the booking sections, and only when nothing earlier was missing.
    if (read && hint.isEmpty() && booking) {
      read = static_cast<bool>(FrameManager->SearchRooms(&roomList, QString()));
      if (read && roomList.Count() == 0)
        hint = GetCaption(QStringLiteral("SetupRooms"),
                          QStringLiteral("This hotel has no rooms yet: add them first (%1).")).arg(where("RoomAction"));
    }
  }
  FSetupHint->setText(hint);
  // An empty hint hides the label, so it takes no room.
  FSetupHint->setVisible(!hint.isEmpty());
}

void TMainForm::FocusSection(TSectionBaseForm* section) {
  // A missing or hidden section takes no focus.
  if (!section || !section->isVisible()) return;
  // The section's list (or chart) takes the keys, even from one of its own filters,
  // tabs or detail grids: the section's button or Ctrl+digit leads to it.
  if (QAbstractItemView* grid = FirstGrid(section)) grid->setFocus(Qt::OtherFocusReason);
  else section->setFocus(Qt::OtherFocusReason);
}

void TMainForm::LanguageExecute(int langIndex) {
  if (!FrameManager) return;
  const QString key = QStringLiteral("LangIndex");
  const int stored = FrameManager->GetConfigInt(QStringLiteral("Config"), key, kLangEnglish);
  // The value is changed in memory, and then the Config section is saved.
  FrameManager->SetConfigInt(QStringLiteral("Config"), key, langIndex);
  if (const TResult saved = FrameManager->SaveSysConfigSection(QStringLiteral("Config")); !saved) {
    // The screens stay in the stored language, so that what is shown is what the next
    // start shows.
    FrameManager->SetConfigInt(QStringLiteral("Config"), key, stored);
    ShowInfo(WithCause(GetCaption(QStringLiteral("LanguageNotSaved"),
                                  QStringLiteral("The language could not be saved; the program stays in the language "
                                                 "it had.")),
                       saved.Why()),
             this);
    // The screens are redrawn from the restored value, so the pressed button matches the stored
    // language.
    ApplyLanguageState();
    return;
  }
  // A failed caption read is reported but does not undo the saved language.
  if (const TResult read = FrameManager->ReloadCaptions(); !read)
    ShowInfo(WithCause(GetCaption(QStringLiteral("CaptionsNotRead"),
                                  QStringLiteral("The captions of the chosen language could not be read; the screens "
                                                 "show their English ones.")),
                       read.Why()),
             this);
  // Qt's texts take the new language, then the ribbon and the sections.
  ApplyQtLanguage(langIndex);
  ApplyLanguageState();
}

// The four actions below are also reached by shortcut while their buttons are hidden,
// so each asks for its right itself.
void TMainForm::CommonOptionExecute() {
  // Settings open with either right: the hotel's settings, or the booking sites' feeds.
  const bool channelsOnly = !UserHasRight(Str(kFormName), QStringLiteral("CommonOptionAction")) && HoldsChannelRight();
  // Example: a user holding only the feed right is checked and acts under the feed form and
  // action; a user with the main right acts under the main form.
  const QString form = channelsOnly ? QLatin1String(ChannelFeeds::kFormName) : Str(kFormName);
  const QString action = channelsOnly ? QLatin1String(ChannelFeeds::kActionName) : QStringLiteral("CommonOptionAction");
  // The right is asked for again at click time. When it has gone, the ribbon is refreshed and
  // nothing opens.
  if (!RightStillHeld(form, action, this)) {
    HideForbidden();
    return;
  }
  // The acting right lasts until the dialog returns.
  TActingRight acting(form, action);
  if (OpenCommonOptions) OpenCommonOptions(this);
}

void TMainForm::ChangePasswordExecute() {
  if (!RightStillHeld(Str(kFormName), QStringLiteral("ChangePasswordAction"), this)) {
    HideForbidden();
    return;
  }
  TActingRight acting(Str(kFormName), QStringLiteral("ChangePasswordAction"));
  TPasswordEditForm::Execute(this);
}

// Turns "desc|patterns|desc|patterns" into Qt's form. Example: "Backups (*.mdb)|*.mdb;*.bak|All
// files (*)|*" becomes "Backups (*.mdb *.bak);;All files (*)".
QString TMainForm::FileDialogFilter(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read two at a time; an odd last part without patterns is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // The pattern is shown in the description already: Qt adds it again.
    const int open = description.lastIndexOf(QLatin1Char('('));
    // open > 0, so a description that starts with '(' is kept whole.
    if (open > 0 && description.endsWith(QLatin1Char(')'))) description = description.left(open).trimmed();
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

QString TMainForm::BackupFolder() {
  // Never the data folder: a copy beside the hotel goes with it when the disk fails.
  const QString last = ReadBackupFolder();
  // The last folder used, as long as it still exists.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QFileInfo system(Str(kSystemBackupFolder));
  // The system folder only when it exists and can be written to; otherwise the home folder.
  if (system.isDir() && system.isWritable()) return system.absoluteFilePath();
  return QDir::homePath();
}

QString TMainForm::AskBackupFileName() {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // An existing file makes the copy fail; no overwrite question is asked.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The filter caption uses the pipe form and is converted for Qt.
  dialog.setNameFilter(FileDialogFilter(GetCaption(QStringLiteral("BackupFilters"), Str(kDefaultBackupFilter))));
  dialog.setDefaultSuffix(Str(kBackupSuffix));
  dialog.setDirectory(BackupFolder());
  // Suggested name: a fixed prefix, the time stamp and .mdb, so backups taken in different seconds
  // get different names.
  dialog.selectFile(QStringLiteral("Velmora") + TimeStamp() + QStringLiteral(".mdb"));
  // Empty when the dialog is cancelled or returns no file.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString TMainForm::AskRestoreFileName() {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Only an existing file can be chosen.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(FileDialogFilter(GetCaption(QStringLiteral("BackupFilters"), Str(kDefaultBackupFilter))));
  dialog.setDefaultSuffix(Str(kBackupSuffix));
  dialog.setDirectory(BackupFolder());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

void TMainForm::BackupDBExecute() {
  if (!RightStillHeld(Str(kFormName), QStringLiteral("BackupDBAction"), this)) {
    HideForbidden();
    return;
  }
  TActingRight acting(Str(kFormName), QStringLiteral("BackupDBAction"));
  const QString fileName = AskBackupFileName();
  // A cancelled dialog does nothing. The folder is remembered as soon as a name is chosen, even if
  // the backup then fails.
  if (fileName.isEmpty() || !FDataModule) return;
  WriteBackupFolder(QFileInfo(fileName).absolutePath());
  // The command line's backup: a checked copy, one log line. A write at another desk
  // is waited for (up to a minute) with the waiting shown in the status bar.
  TBackupReport report;
  // The callback runs while waiting for another desk. processEvents repaints the status message
  // but holds back user input, so nothing else can start meanwhile.
  const bool done = BackupHotel(&FDataModule->MainConnection, fileName, false, &report, [this](const QString&) {
    statusBar()->showMessage(GetCaption(QStringLiteral("BackupWaiting"),
                                        QStringLiteral("Another desk is writing; the backup waits for it (up to a "
                                                       "minute)...")));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // The waiting message is cleared whatever the outcome.
  statusBar()->clearMessage();
  ShowInfo(done ? GetCaption(QStringLiteral("BackupSuccess"),
                             QStringLiteral("The backup operation has been completed successfully."))
                : WithCause(GetCaption(QStringLiteral("BackupFail"), QStringLiteral("Failed to backup, Please try again.")),
                            report.Cause),
           this);
}

void TMainForm::RestoreDBExecute() {
  if (!RightStillHeld(Str(kFormName), QStringLiteral("RestoreDBAction"), this)) {
    HideForbidden();
    return;
  }
  TActingRight acting(Str(kFormName), QStringLiteral("RestoreDBAction"));
  // Every desk reads the server: pointing this one at a file would split the hotel.
  if (FDataModule && FDataModule->MainConnection.IsServer()) {
    ShowInfo(GetCaption(QStringLiteral("RestoreOnServer"),
                        QStringLiteral("This desk works on a database server that every desk shares: a restore here "
                                       "would change this desk only. To go back to a backup at every desk, close the "
                                       "program at all of them and run: velmora-cli copy --from BACKUP --to '%1' "
                                       "--replace"))
                 .arg(HideSecrets(FDataModule->MainConnection.FileName())),
             this);
    // On a shared server the restore is refused before any file is chosen.
    return;
  }
  const QString fileName = AskRestoreFileName();
  if (fileName.isEmpty() || !FDataModule) return;
  WriteBackupFolder(QFileInfo(fileName).absolutePath());
  // This desk lets go of the hotel, so that only other desks count as having it open;
  // it comes back to it when the restore is refused.
  FDataModule->DisconnectDatabase();
  TRestoreReport report;
  const bool done = RestoreHotel(fileName, &report);
  // On refusal the desk reconnects before the message is shown.
  if (!done) {
    FDataModule->ConnectDatabase();
    QString why = report.Cause;
    // The reason shown is the open desks first, then the report's cause, then its error text.
    if (report.Desks > 0)
      why = GetCaption(QStringLiteral("RestoreDesksOpen"),
                       QStringLiteral("%1 other desk(s) have the hotel open. Close the program there, then try again."))
                .arg(report.Desks);
    else if (why.isEmpty())
      why = report.Error;
    ShowInfo(WithCause(GetCaption(QStringLiteral("RestoreFail"), QStringLiteral("Failed to restore, Please try again.")),
                       why),
             this);
    return;
  }
  // %1 is the full path of the chosen backup.
  QString message = GetCaption(QStringLiteral("RestoreDone"),
                               QStringLiteral("The hotel was restored from %1. The program starts again now on the "
                                              "restored hotel."))
                        .arg(QFileInfo(fileName).absoluteFilePath());
  // Extra lines are added only when the report names a kept file or carries a note.
  if (!report.Kept.isEmpty())
    message += QLatin1Char('\n') + GetCaption(QStringLiteral("RestoreKept"),
                                               QStringLiteral("The hotel it replaced is kept as %1."))
                                        .arg(report.Kept);
  if (!report.Note.isEmpty())
    message += QLatin1Char('\n') + GetCaption(QStringLiteral("RestoreNameReset"),
                                               QStringLiteral("Config.ini names BDB.mdb again."));
  ShowInfo(message, this);
  // Nothing more may be written through this window: it closes, and the program
  // starts again on the restored file.
  FRestartRequested = true;
  // The restart closes the window without the exit question.
  FCloseWithoutAsking = true;
  close();
}

QString TMainForm::UserGuideFile(int langIndex) {
  // Spanish gets the Spanish guide; every other index gets the English one.
  const QString name = langIndex == kLangSpanish ? QStringLiteral("guide-es.html") : QStringLiteral("guide-en.html");
  // Searched in order: the installed doc folder relative to the program folder, then the source
  // folder when the build defines one. The first existing file wins, returned as a canonical path;
  // the result is empty when none exists.
  const QStringList folders = {ProgramFolder() + QStringLiteral("../share/doc/velmora/guide/"),
#ifdef VELMORA_GUIDE_SOURCE_DIR
                               QStringLiteral(VELMORA_GUIDE_SOURCE_DIR "/")
#endif
  };
  for (const QString& folder : folders) {
    const QFileInfo file(folder + name);
    if (file.isFile()) return file.canonicalFilePath();
  }
  return QString();
}

void TMainForm::HelpExecute() {
  const int langIndex = FrameManager ? FrameManager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"),
                                                                  kLangEnglish)
                                     : kLangEnglish;
  const QString file = UserGuideFile(langIndex);
  if (file.isEmpty()) {
    ShowInfo(GetCaption(QStringLiteral("GuideMissing"),
                        QStringLiteral("The user guide is not installed. Install the velmora package again.")),
             this);
    return;
  }
  // A failed open shows the path so the user can open the guide by hand.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
    ShowInfo(GetCaption(QStringLiteral("GuideNotOpened"),
                        QStringLiteral("The user guide could not be opened. Open %1 in a web browser."))
                 .arg(file),
             this);
}

void TMainForm::AboutExecute() { TAboutForm::Execute(this); }

void TMainForm::FreeSections() {
  // Cleared first, so no pointer to a deleted section is left behind.
  FCurrentSection = nullptr;
  for (TSectionSlot& slot : FSections) {
    delete slot.Form;  // saves its grid layout
    slot.Form = nullptr;
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The restart after a restore skips the exit question; a refused question keeps the window open.
  if (!FCloseWithoutAsking && !ConfirmDialog(GetCaption(QStringLiteral("FormClose"), QStringLiteral("Are you sure you want to exit this application?")),
                     this)) {
    event->ignore();
    return;
  }
  // The sections are deleted before FrameManager may be deleted below.
  FreeSections();
  // Only on a shutdown close: FrameManager is deleted and set to null, so nothing later in this
  // process can use it.
  if (FShutdownOnClose) {
    const QString dataFolder = GetDataFolder();
    delete FrameManager;  // closes the database before it is compacted
    FrameManager = nullptr;
    const QString compress = CompanionFile(QStringLiteral("CompressDB"));
    // Started detached, so the helper outlives this process. A failed start is only logged, and
    // the window still closes.
    if (!QProcess::startDetached(compress, {QStringLiteral("--data"), dataFolder}))
      qCWarning(lcStartup) << "Cannot start" << compress;
  }
  event->accept();
}
