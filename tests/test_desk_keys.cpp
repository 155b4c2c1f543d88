// A morning at the desk with the keyboard: every window and section in both languages
// has each Alt letter once and on a control that takes it; a shown section has the
// keys and a hidden one never acts; every caption the screens ask for has its Spanish.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QChart>
#include <QLegend>
#include <QPalette>
#include <QStandardItemModel>
#include <QRegularExpression>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QMenu>
#include <QAbstractItemView>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/DeskDialogs.h"
#include "app/MainFrm.h"
#include "data/CaptionTrace.h"
#include "data/DemoHotel.h"
#include "data/SQLUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/GuestDSClasses.h"
#include "model/ListDataSource.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/SectionBaseFrm.h"
#include "ui/guests/GuestEditFrm.h"
#include "ui/settings/LookupEditFrm.h"
#include "ui/settings/OptionFrm.h"
#include "ui/reports/ExportFrm.h"
#include "ui/reports/ReportChartFrm.h"
#include "ui/reservations/GuestSelectFrm.h"
#include "ui/reservations/ReservationActions.h"
#include "ui/reservations/ReservationEditFrm.h"
#include "ui/reservations/ReservationSectionFrm.h"
#include "ui/reservations/ReservationPaymentEditFrm.h"
#include "ui/reservations/ReservationServiceEditFrm.h"
#include "ui/reservations/RoomSelectFrm.h"
#include "ui/reservations/ServiceSelectFrm.h"
#include "ui/rooms/RoomEditFrm.h"
#include "ui/settings/TaxRatioFrm.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {


void SetLanguage(int langIndex) {
  FrameManager->SetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), langIndex);
  EXPECT_TRUE(FrameManager->ReloadCaptions());
}

// The letter after a single '&', or a null character.
QChar MnemonicOf(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// Every Alt letter the visible controls of window take, with the controls taking it.
QMap<QChar, QStringList> Mnemonics(QWidget* window) {
  QMap<QChar, QStringList> letters;
  auto note = [&](const QString& text, const QString& who) {
    const QChar letter = MnemonicOf(text);
    if (!letter.isNull()) letters[letter] << QStringLiteral("%1 \"%2\"").arg(who, text);
  };
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !widget->isVisibleTo(window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) note(button->text(), button->objectName());
    else if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->buddy()) note(label->text(), label->objectName());
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) note(group->title(), group->objectName());
    else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) note(tabs->tabText(i), tabs->objectName() + QStringLiteral(".tab"));
    }
  }
  return letters;
}

// What is wrong with the window's Alt letters: a letter used twice, a label whose
// letter lands on a control that cannot take the keys.
QStringList MnemonicFaults(QWidget* window) {
  QStringList faults;
  const QMap<QChar, QStringList> letters = Mnemonics(window);
  if (qEnvironmentVariableIsSet("VELMORA_KEYS_DUMP"))
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
      qInfo("%s %c: %s", qPrintable(window->objectName()), it.key().toLatin1(), qPrintable(it.value().join(QStringLiteral(", "))));
  for (auto it = letters.cbegin(); it != letters.cend(); ++it)
    if (it.value().size() > 1) faults << QStringLiteral("Alt+%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
  // Each menu (the rows' menus too) has each letter once among its items.
  for (QMenu* menu : window->findChildren<QMenu*>()) {
    QMap<QChar, QStringList> items;
    for (QAction* action : menu->actions()) {
      const QChar letter = MnemonicOf(action->text());
      if (!letter.isNull() && action->isVisible()) items[letter] << action->text();
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it)
      if (it.value().size() > 1)
        faults << QStringLiteral("menu %1 Alt+%2: %3").arg(menu->objectName(), it.key(), it.value().join(QStringLiteral(", ")));
  }
  // A button is reached by its letter, or by the letter of the label that leads to it.
  QList<QWidget*> ledTo;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->buddy() && !MnemonicOf(label->text()).isNull()) ledTo << label->buddy();
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->window() != window || !button->isVisibleTo(window) || button->text().isEmpty()) continue;
    // F5 searches in every section; a "..." is opened by F4 from its field.
    if (button->text().contains(QStringLiteral("(F5)")) || button->property("openedFrom").value<QObject*>()) continue;
    if (MnemonicOf(button->text()).isNull() && !ledTo.contains(button) && button->shortcut().isEmpty())
      faults << QStringLiteral("%1 \"%2\" has no letter").arg(button->objectName(), button->text());
  }
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || !label->buddy() || MnemonicOf(label->text()).isNull()) continue;
    QWidget* buddy = label->buddy();
    const auto* edit = qobject_cast<QLineEdit*>(buddy);
    const auto* spin = qobject_cast<QAbstractSpinBox*>(buddy);
    if (!buddy->isEnabled() || buddy->focusPolicy() == Qt::NoFocus || (edit && edit->isReadOnly()) ||
        (spin && spin->isReadOnly()))
      faults << QStringLiteral("%1 \"%2\" lands on %3, which takes no typing")
                    .arg(label->objectName(), label->text(), buddy->objectName());
  }
  return faults;
}

using DeskEnvironment = TDemoHotelEnvironment;

class Languages : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { SetLanguage(GetParam()); }
  void TearDown() override { SetLanguage(kLangEnglish); }
};

std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
  return info.param == kLangSpanish ? "Spanish" : "English";
}

const char* const kSectionActions[] = {
    "ReservationAction",          "RoomSearchAction",          "GuestAction",           "RoomTypeAction",
    "RoomRateAction",             "RoomAction",                "ServiceAction",         "AdminAction",
    "PermissionAction",           "DailyOccupancyReportAction", "OccupancyRatioReportAction",
    "ServiceReportAction",        "GuestReportAction",         "CountryReportAction",   "DailySaleReportAction",
    "MonthlySaleReportAction"};

// Each section of the main window as it is shown: its letters and the window's.
TEST_P(Languages, EveryAltLetterOnceInEverySection) {
  TMainForm main(DeskEnvironment::Db->DataModule());
  main.SetShutdownOnClose(false);
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  for (const char* section : kSectionActions) {
    SCOPED_TRACE(section);
    QAction* action = main.Action(QLatin1String(section));
    ASSERT_NE(action, nullptr);
    action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(MnemonicFaults(&main), QStringList());
    // The reservation list's period button takes the letter of the period type chosen.
    if (QLatin1String(section) != QLatin1String("ReservationAction")) continue;
    for (const char* type : {"barCheckIn", "barCheckOut", "barBookTime"}) {
      SCOPED_TRACE(type);
      auto* item = main.findChild<QAction*>(QLatin1String(type));
      ASSERT_NE(item, nullptr);
      item->trigger();
      EXPECT_EQ(MnemonicFaults(&main), QStringList());
    }
  }
  main.close();
}

// Opens each section of the main window in turn, then each dialog of the front desk
// and of the hotel's setup, calling look on each window as shown.
void OpenEveryWindow(const std::function<void(QWidget*, const QString&)>& look);

// Every word a screen asks for has its Spanish: the captions the screens fall back
// to their English for, while the program runs in Spanish, are the ones missing.
TEST(SpanishCaptions, EveryCaptionAskedForHasItsSpanish) {
  SetLanguage(kLangSpanish);
  QStringList missing;
  SetCaptionTrace([&missing](const QString& section, const QString& ident, const QString& def) {
    // Number formats and empty defaults are no words.
    if (!def.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")))) return;
    const QString key = section + QLatin1Char('.') + ident + QStringLiteral(" \"") + def + QLatin1Char('"');
    if (!missing.contains(key)) missing << key;
  });
  OpenEveryWindow([](QWidget*, const QString&) {});
  SetCaptionTrace({});
  SetLanguage(kLangEnglish);
  missing.sort();
  EXPECT_EQ(missing, QStringList());
}

// Every window: the sections as first shown and the dialogs of the front desk and of
// the hotel's setup.
TEST_P(Languages, EveryAltLetterOnceInEveryWindow) {
  OpenEveryWindow([](QWidget* window, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(MnemonicFaults(window), QStringList());
  });
}

// The section shown has the keys: Ctrl+digit moves them with it, F5 leaves them on the
// grid, and the context-menu key never opens a hidden section's menu.
TEST(SectionKeys, TheShownSectionHasTheKeys) {
  TMainForm main(DeskEnvironment::Db->DataModule());
  main.SetShutdownOnClose(false);
  main.resize(1366, 768);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  const auto focusIn = [](const char* sectionName) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible()) return false;
    for (QWidget* w = focus; w; w = w->parentWidget())
      if (w->objectName() == QLatin1String(sectionName)) return true;
    return false;
  };
  const auto focusOnGrid = [] { return qobject_cast<QAbstractItemView*>(QApplication::focusWidget()) != nullptr; };
  const struct {
    Qt::Key Digit;
    const char* Section;
  } steps[] = {{Qt::Key_1, "ReservationSectionForm"}, {Qt::Key_2, "RoomSearchCenterSectionForm"},
               {Qt::Key_3, "GuestSectionForm"},       {Qt::Key_1, "ReservationSectionForm"},
               {Qt::Key_2, "RoomSearchCenterSectionForm"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Section);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, step.Digit, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(focusIn(step.Section)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_TRUE(focusOnGrid());
    // The data page's tab takes the keys in a click; F5 gives them back to the grid.
    if (auto* tabs = main.findChild<QTabBar*>()) {
      for (QTabBar* bar : main.findChildren<QTabBar*>())
        if (bar->isVisible()) {
          bar->setFocus(Qt::TabFocusReason);
          break;
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_TRUE(focusIn(step.Section));
    EXPECT_TRUE(focusOnGrid()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  }
  // A context menu asked for from a hidden section's grid opens nothing.
  auto* hiddenGrid = main.findChild<QTableView*>(QStringLiteral("GridTable"));
  ASSERT_NE(hiddenGrid, nullptr);
  ASSERT_FALSE(hiddenGrid->isVisible());
  TNoModal none(QStringLiteral("ReservationEditForm"));
  QTest::keyClick(hiddenGrid, Qt::Key_F10, Qt::ShiftModifier);
  QApplication::processEvents();
  for (QWidget* popup : QApplication::topLevelWidgets())
    EXPECT_FALSE(popup->isVisible() && qobject_cast<QMenu*>(popup)) << popup->objectName().toStdString();
  main.close();
}

// Help opens the guide in the user's language, a file shipped with the program that
// covers the setting up, the desk's day, the reports and the backups.
class GuideOpener : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> Opened;
 public slots:
  void Open(const QUrl& url) { Opened << url; }
};

TEST_P(Languages, HelpOpensTheGuideInTheUsersLanguage) {
  TMainForm main(DeskEnvironment::Db->DataModule());
  main.SetShutdownOnClose(false);
  main.show();
  QApplication::processEvents();
  GuideOpener opener;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "Open");
  main.Action(QStringLiteral("HelpAction"))->trigger();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(opener.Opened.size(), 1);
  const QString file = opener.Opened.first().toLocalFile();
  EXPECT_TRUE(file.endsWith(GetParam() == kLangSpanish ? QStringLiteral("guide-es.html") : QStringLiteral("guide-en.html")))
      << file.toStdString();
  QFile guide(file);
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(guide.readAll());
  for (const char* part : {"id=\"setup\"", "id=\"desk\"", "id=\"reports\"", "id=\"backup\""})
    EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
  main.close();
}

void OpenEveryWindow(const std::function<void(QWidget*, const QString&)>& look) {
  {
    TMainForm main(DeskEnvironment::Db->DataModule());
    main.SetShutdownOnClose(false);
    main.resize(1366, 768);
    main.show();
    QApplication::processEvents();
    for (const char* section : kSectionActions) {
      main.Action(QLatin1String(section))->trigger();
      QApplication::processEvents();
      look(&main, QLatin1String(section));
    }
    main.close();
  }
  TDeskDialogs desk;
  const std::vector<TDialogMaker>& dialogs = desk.Makers;
  for (const auto& [name, make] : dialogs) {
    std::unique_ptr<QWidget> dialog = make();
    dialog->show();
    QApplication::processEvents();
    look(dialog.get(), QLatin1String(name));
    if (auto* modal = qobject_cast<QDialog*>(dialog.get())) modal->done(QDialog::Rejected);
  }
}

// The clerk's slips are caught as they happen.
TEST(Slips, ACheckOutBeforeCheckInIsSaidAtOnceAndTheRoomPickerSaysWhy) {
  TReservation fresh;
  TReservationEditForm form(fresh);
  form.show();
  QApplication::processEvents();
  auto* fault = Child<QLabel>(&form, "lblStayFault");
  EXPECT_FALSE(fault->isVisible());
  auto* checkOut = Child<TDateField>(&form, "edtCheckOut");
  checkOut->selectAll();
  QTest::keyClicks(checkOut, DateToStr(QDate::currentDate().addDays(-2)));
  QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(checkOut, &left);
  EXPECT_TRUE(fault->isVisible());
  EXPECT_FALSE(fault->text().isEmpty());
  // The room picker is not opened on a stay it cannot fill; the clerk is told why.
  QStringList said;
  SetMessageHook([&said](bool, const QString& message) {
    said << message;
    return false;
  });
  TNoModal noPicker(QStringLiteral("RoomSelectForm"));
  QTest::mouseClick(Child<QPushButton>(&form, "btnRoom"), Qt::LeftButton);
  SetMessageHook([](bool, const QString&) { return false; });
  EXPECT_EQ(said, QStringList{fault->text()});
  // Put right, the line goes.
  checkOut->SetDate(QDate::currentDate().addDays(3));
  EXPECT_FALSE(fault->isVisible());
  static_cast<QDialog&>(form).done(QDialog::Rejected);
}

// Under a dark palette, whether chosen before a window opens or while it is open,
// read-only fields wear the window's ground (not an entry's) with readable text, and
// a report chart is drawn in the palette's colours.
TEST(DarkLook, ReadOnlyFieldsAndChartsFollowThePalette) {
  const QPalette light = QApplication::palette();
  TReservation fresh;
  QStandardItemModel figures(2, 3);
  figures.setData(figures.index(0, 0), QStringLiteral("Occupancy"));
  figures.setData(figures.index(0, 1), 3);
  figures.setData(figures.index(1, 0), QStringLiteral("Vacancy"));
  figures.setData(figures.index(1, 1), 9);
  for (const bool openedFirst : {true, false}) {
    SCOPED_TRACE(openedFirst ? "dark chosen while open" : "dark before opening");
    std::unique_ptr<TReservationEditForm> form;
    std::unique_ptr<TReportChartView> chart;
    const auto open = [&] {
      form = std::make_unique<TReservationEditForm>(fresh);
      chart = std::make_unique<TReportChartView>(TReportChartView::TStyle::Ratio, &figures);
      form->show();
      chart->show();
    };
    if (openedFirst) open();
    QApplication::setPalette(DarkPalette());
    if (!openedFirst) open();
    QApplication::processEvents();
    const QPalette dark = DarkPalette();
    for (const char* name : {"edtCode", "edtTotal", "edtBalance"}) {
      SCOPED_TRACE(name);
      auto* field = Child<QLineEdit>(form.get(), name);
      EXPECT_EQ(field->palette().color(QPalette::Base), dark.color(QPalette::Window));
      EXPECT_EQ(field->palette().color(QPalette::Text), dark.color(QPalette::Text));
    }
    EXPECT_EQ(Child<QLineEdit>(form.get(), "edtGuestEmail")->palette().color(QPalette::Base), dark.color(QPalette::Base));
    EXPECT_LT(chart->chart()->backgroundBrush().color().lightness(), 128);
    EXPECT_GT(chart->chart()->legend()->labelColor().lightness(), 128);
    EXPECT_GT(chart->chart()->titleBrush().color().lightness(), 128);
    form.reset();
    chart.reset();
    QApplication::setPalette(light);
  }
}

// A hotel just made says, in the sections that need them, what to set up first, by
// the names the ribbon shows; the hint goes once the hotel has what it needs.
TEST_P(Languages, AnEmptyHotelSaysWhatToSetUpFirst) {
  TFrameManager* demo = FrameManager;
  {
    TTestDatabase empty;
    empty.AddStaff(QStringLiteral("Owner"), QStringLiteral("pw"), AllRights());
    ASSERT_FALSE(FrameManager->Login(QStringLiteral("Owner"), QStringLiteral("pw")).isEmpty());
    SetLanguage(GetParam());
    TMainForm main(empty.DataModule());
    main.SetShutdownOnClose(false);
    main.resize(1366, 768);
    main.show();
    QApplication::processEvents();
    auto* hint = Child<QLabel>(&main, "lblSetupHint");
    const QString roomTypes = main.Action(QStringLiteral("RoomTypeAction"))->text();
    for (const char* section : {"ReservationAction", "RoomSearchAction", "RoomRateAction", "RoomAction"}) {
      SCOPED_TRACE(section);
      main.Action(QLatin1String(section))->trigger();
      QApplication::processEvents();
      EXPECT_TRUE(hint->isVisible());
      EXPECT_TRUE(hint->text().contains(roomTypes)) << hint->text().toStdString();
      const QString folder = qEnvironmentVariable("VELMORA_LOOK_DIR");
      if (!folder.isEmpty())
        main.grab().save(QStringLiteral("%1/empty-%2-%3.png")
                             .arg(folder, GetParam() == kLangSpanish ? QStringLiteral("es") : QStringLiteral("en"),
                                  QLatin1String(section)));
    }
    main.Action(QStringLiteral("GuestAction"))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(hint->isVisible());
    main.close();
  }
  FrameManager = demo;
  SetLanguage(GetParam());
  // The demo hotel has all it needs: no hint.
  TMainForm main(DeskEnvironment::Db->DataModule());
  main.SetShutdownOnClose(false);
  main.show();
  QApplication::processEvents();
  for (const char* section : {"ReservationAction", "RoomSearchAction"}) {
    main.Action(QLatin1String(section))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Child<QLabel>(&main, "lblSetupHint")->isVisible()) << section;
  }
  main.close();
}

// The name without its accents, in lower case, as a clerk types it.
QString Plain(const QString& name) {
  QString plain;
  for (QChar c : name.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) plain += c.toLower();
  return plain;
}

// The reservation list's guest filter finds an accented name typed without accents.
TEST(GuestSearch, TheReservationListFindsANameTypedWithoutAccents) {
  TReservationList all;
  EXPECT_TRUE(FrameManager->SearchReservations(&all, QString(), QString(), QDate(2000, 1, 1), QDate(2100, 1, 1)));
  QString accented;
  for (int i = 0; i < all.Count() && accented.isEmpty(); ++i) {
    const QString surname = all.Items(i)->GuestName().section(QLatin1Char(' '), -1);
    if (Plain(surname) != surname.toLower() && Plain(surname).size() == surname.size()) accented = surname;
  }
  ASSERT_FALSE(accented.isEmpty()) << "the demo hotel has an accented guest";
  TMainForm main(DeskEnvironment::Db->DataModule());
  main.SetShutdownOnClose(false);
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  main.Action(QStringLiteral("ReservationAction"))->trigger();
  // A period that holds every booking of the demo hotel.
  Child<TDateField>(&main, "edtFrom")->SetDate(QDate(2000, 1, 1));
  Child<TDateField>(&main, "edtTo")->SetDate(QDate(2100, 1, 1));
  auto* guest = Child<QLineEdit>(&main, "edtGuest");
  guest->setFocus();
  QTest::keyClicks(guest, Plain(accented));
  QTest::keyClick(guest, Qt::Key_Return);
  auto* grid = Child<QTableView>(&main, "GridTable");
  ASSERT_GT(grid->model()->rowCount(), 0) << Plain(accented).toStdString();
  int column = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal, kColumnNameRole).toString() == QLatin1String("colGuestName")) column = c;
  ASSERT_GE(column, 0);
  for (int row = 0; row < grid->model()->rowCount(); ++row)
    EXPECT_TRUE(grid->model()->index(row, column).data().toString().contains(accented, Qt::CaseInsensitive));
  main.close();
}

// A payment taken with the keyboard alone, as counted for the morning: Ctrl+1, Down to
// the row, Alt+E, Alt+Y, the amount, Enter, Enter (seven actions; the mouse takes six).
TEST(Morning, APaymentWithTheKeyboardAlone) {
  TMainForm main(DeskEnvironment::Db->DataModule());
  main.SetShutdownOnClose(false);
  main.resize(1366, 768);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
  auto* grid = Child<QTableView>(&main, "GridTable");
  ASSERT_EQ(QApplication::focusWidget(), grid) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " + QApplication::focusWidget()->metaObject()->className() : std::string("none"));
  ASSERT_GT(grid->model()->rowCount(), 1);
  auto* section = main.findChild<TReservationSectionForm*>();
  ASSERT_NE(section, nullptr);
  // Down to a stay that takes payments (not a cancelled one).
  TReservation* chosen = section->SelectedRecord();
  for (int row = 0; row < grid->model()->rowCount() && chosen && chosen->Status() != rsNew &&
                    chosen->Status() != rsConfirmed && chosen->Status() != rsCheckIn;
       ++row) {
    QTest::keyClick(grid, Qt::Key_Down);
    chosen = section->SelectedRecord();
  }
  ASSERT_NE(chosen, nullptr);
  const QString id = chosen->ID();
  const double paidBefore = chosen->Paid();
  bool paymentOpened = false;
  WhenModalOpens(QStringLiteral("ReservationEditForm"), [&paymentOpened](QWidget* editor) {
    WhenModalOpens(QStringLiteral("ReservationPaymentEditForm"), [&paymentOpened](QWidget* payment) {
      paymentOpened = true;
      QApplication::setActiveWindow(payment);
      payment->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(payment));
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QApplication::processEvents();
      if (payment->isVisible()) static_cast<QDialog*>(payment)->reject();
    });
    // A letter clicks its button as a click does, a moment later.
    // The offscreen platform leaves activating a modal window to the test.
    QApplication::setActiveWindow(editor);
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor, Qt::Key_Y, Qt::AltModifier);
    QTest::qWait(400);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor, Qt::Key_Return);
    QApplication::processEvents();
    if (editor->isVisible()) static_cast<QDialog*>(editor)->reject();
  });
  QTest::keyClick(grid, Qt::Key_E, Qt::AltModifier);
  QTest::qWait(400);
  DropUnusedAnswers();
  EXPECT_TRUE(paymentOpened);
  TReservationList all;
  EXPECT_TRUE(FrameManager->SearchReservations(&all, QString(), QString(), QDate(2000, 1, 1), QDate(2100, 1, 1)));
  double paidAfter = -1;
  for (int i = 0; i < all.Count(); ++i)
    if (all.Items(i)->ID() == id) paidAfter = all.Items(i)->Paid();
  EXPECT_DOUBLE_EQ(paidAfter, paidBefore + 25);
  main.close();
}

// A check-in asks first when the guest is not due today or the room is still taken.
TEST(Slips, CheckInAsksWhenNotDueTodayOrTheRoomIsStillTaken) {
  TReservationList all;
  EXPECT_TRUE(FrameManager->SearchReservations(&all, QString(), QString(), QDate(2000, 1, 1), QDate(2100, 1, 1)));
  const TReservation* staying = nullptr;
  for (int i = 0; i < all.Count() && !staying; ++i)
    if (all.Items(i)->Status() == rsCheckIn) staying = all.Items(i);
  ASSERT_NE(staying, nullptr) << "the demo hotel has a guest in";
  const QString today = DateToStr(QDate::currentDate());
  const struct {
    const char* Name;
    QString CheckIn;
    bool SameRoom;
    int Questions;
  } cases[] = {
      {"due today, room free", today, false, 0},
      {"due tomorrow", DateToStr(QDate::currentDate().addDays(1)), false, 1},
      {"due yesterday", DateToStr(QDate::currentDate().addDays(-1)), false, 1},
      {"due today, room still taken", today, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReservation arriving;
    arriving.SetID(QStringLiteral("{arriving}"));
    arriving.SetCheckInDate(c.CheckIn);
    arriving.SetRoomID(c.SameRoom ? staying->RoomID() : QStringLiteral("{no-such-room}"));
    arriving.SetRoom(c.SameRoom ? staying->Room() : QStringLiteral("none"));
    QStringList asked;
    SetMessageHook([&asked](bool, const QString& message) {
      asked << message;
      return true;
    });
    EXPECT_TRUE(ConfirmCheckIn(arriving, nullptr));
    EXPECT_EQ(asked.size(), c.Questions) << asked.join(QLatin1Char('\n')).toStdString();
    if (c.SameRoom && !asked.isEmpty()) {
      EXPECT_TRUE(asked.first().contains(staying->GuestName()));
    }
    // Said no, the check-in stops.
    SetMessageHook([](bool, const QString&) { return false; });
    EXPECT_EQ(ConfirmCheckIn(arriving, nullptr), c.Questions == 0);
  }
}

// Esc on a dialog with typed work asks first, and the question keeps the work unless
// the clerk says otherwise: Enter on it answers "keep".
TEST(Slips, EscWithTypedWorkAsksAndEnterKeepsTheWork) {
  TReservationPayment payment;
  TGuest guest;
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
      {"edtTotal", [&] { return std::make_unique<TReservationPaymentEditForm>(payment); }},
      {"edtName", [&] { return std::make_unique<TGuestEditForm>(guest); }},
  };
  for (const auto& [field, make] : dialogs) {
    SCOPED_TRACE(field);
    std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    QApplication::processEvents();
    // Nothing typed: Esc closes without a question.
    {
      int asked = 0;
      SetMessageHook([&asked](bool, const QString&) { return ++asked, true; });
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
      EXPECT_EQ(asked, 0);
      EXPECT_FALSE(dialog->isVisible());
    }
    dialog = make();
    dialog->show();
    QApplication::processEvents();
    auto* edit = Child<QLineEdit>(dialog.get(), field);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    // The real question, answered with Enter: the dialog stays with its text.
    SetMessageHook({});
    bool cancelWasDefault = false;
    WhenModalOpens(QStringLiteral("ConfirmDialogForm"), [&cancelWasDefault](QWidget* question) {
      auto* cancel = question->findChild<QPushButton*>(QStringLiteral("btnCancel"));
      cancelWasDefault = cancel && cancel->isDefault();
      QTest::keyClick(question, Qt::Key_Return);
    });
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(cancelWasDefault);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(edit->text().contains(QStringLiteral("12"))) << edit->text().toStdString();
    // Said to drop it, it closes.
    SetMessageHook([](bool, const QString&) { return true; });
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    SetMessageHook([](bool, const QString&) { return false; });
  }
  DropUnusedAnswers();
}

INSTANTIATE_TEST_SUITE_P(Both, Languages, ::testing::Values(kLangEnglish, kLangSpanish), LanguageName);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TDemoHotelEnvironment(12, 60));
  return RUN_ALL_TESTS();
}

#include "test_desk_keys.moc"
