// How the screens look: every main screen and the dialogs the front desk uses, on a
// small demo hotel, in English and Spanish, in a light and a dark palette, on the
// screen size this run was given (VELMORA_LOOK_SCREEN, "1366x768" by default; the
// build runs it for 1366x768 and 1920x1080). Nothing may lie outside its window or
// the screen, and no label, button, column caption, footer or title may be cut.
// With VELMORA_LOOK_DIR set, a screenshot of every case is saved there to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/LoginFrm.h"
#include "data/RightUtils.h"
#include "app/MainFrm.h"
#include "ui/admin/PasswordEditFrm.h"
#include "data/DemoHotel.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/GuestDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "tests/TestDatabase.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "ui/framework/DateTimeUtils.h"
#include "tests/DeskDialogs.h"
#include "tests/TestSupport.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/SectionBaseFrm.h"
#include "ui/guests/GuestEditFrm.h"
#include "ui/settings/OptionFrm.h"
#include "ui/settings/LookupEditFrm.h"
#include "ui/reports/ExportFrm.h"
#include "ui/reservations/GuestSelectFrm.h"
#include "ui/reservations/ReservationEditFrm.h"
#include "ui/reservations/ReservationPaymentEditFrm.h"
#include "ui/reservations/ReservationServiceEditFrm.h"
#include "ui/reservations/RoomSelectFrm.h"
#include "ui/reservations/ServiceSelectFrm.h"
#include "ui/rooms/RoomEditFrm.h"
#include "ui/settings/TaxRatioFrm.h"

using namespace Qt::StringLiterals;

// Lets googletest print QString values as quoted text when an EXPECT_EQ on strings or string lists
// fails.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Reads "WIDTHxHEIGHT" from the environment. For example, "1920x1080" splits into two parts and
// gives QSize(1920, 1080). Any value that does not split into exactly two parts, such as "1920",
// falls back to 1366x768.
QSize ScreenSize() {
  const QStringList parts = qEnvironmentVariable("VELMORA_LOOK_SCREEN", QStringLiteral("1366x768")).split(u'x');
  return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize(1366, 768);
}


// Widgets lying in a scrolled area are in place wherever they are scrolled to.
bool InsideScrolledArea(const QWidget* widget, const QWidget* window) {
  // Walks the ancestors up to the window, but not the window itself. The widget counts as scrolled
  // as soon as one ancestor is the viewport of a QAbstractScrollArea, because its content may
  // lawfully extend past what the window shows.
  for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
    if (area && area->viewport() == p) return true;
  }
  return false;
}

// Visible widgets that reach past the window's edges.
QStringList OutsideTheWindow(QWidget* window) {
  QStringList outside;
  const QRect bounds = window->rect();
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // Separate windows, widgets hidden relative to the window and widgets of zero size take up no
    // room in this window, so they are not measured.
    if (widget->isWindow() || !widget->isVisibleTo(window) || widget->size().isEmpty()) continue;
    if (InsideScrolledArea(widget, window)) continue;
    // The widget's rectangle is taken in window coordinates and must lie wholly inside. For
    // example, in a 1366-wide window a widget at x 1300 that is 80 wide ends at 1380 and is
    // reported.
    const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!bounds.contains(at))
      outside << QStringLiteral("%1 (%2) at %3,%4 %5x%6")
                     .arg(widget->objectName(), QLatin1String(widget->metaObject()->className()))
                     .arg(at.x())
                     .arg(at.y())
                     .arg(at.width())
                     .arg(at.height());
  }
  return outside;
}

// Texts shorter than they need: labels, buttons, column captions, footer sums and the
// window title.
QStringList CutTexts(QWidget* window) {
  QStringList cut;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    // Wrapped labels grow in height instead of being cut, and labels showing a pixmap have no text
    // width to check, so both are skipped.
    if (!label->isVisibleTo(window) || label->wordWrap() || label->text().isEmpty() || label->pixmap().isNull() == false)
      continue;
    // Allows one pixel of slack: with a size hint of 120, a width of 119 passes and 118 is
    // reported.
    if (label->width() < label->sizeHint().width() - 1) cut << QStringLiteral("label %1: %2").arg(label->objectName(), label->text());
  }
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    QString text = button->text();
    // The ampersand only marks the access key and is not drawn, so it is left out of the measured
    // text. The report still shows the text as the button holds it.
    text.remove(u'&');
    if (button->isVisibleTo(window) && !text.isEmpty() &&
        button->width() < button->fontMetrics().horizontalAdvance(text) + 8)
      cut << QStringLiteral("button %1: %2").arg(button->objectName(), button->text());
  }
  for (QTableView* grid : window->findChildren<QTableView*>()) {
    if (!grid->isVisibleTo(window) || !grid->model()) continue;
    QHeaderView* header = grid->horizontalHeader();
    // The footer may be absent; footer sums are then not checked.
    const TGridFooter* footer = GridFooter(grid);
    for (int column = 0; column < header->count(); ++column) {
      if (header->isSectionHidden(column)) continue;
      // A caption may take two lines (the chart's date over its weekday) and a bold face.
      const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
      QFont font = header->font();
      const QVariant own = grid->model()->headerData(column, Qt::Horizontal, Qt::FontRole);
      // resolve() fills whatever the model's font leaves unset from the header font. A model that
      // only asks for bold therefore keeps the header's family and size.
      if (own.isValid()) font = own.value<QFont>().resolve(font);
      int captionWidth = 0;
      // The widest line decides the width needed, plus 8 pixels of margin.
      for (const QString& line : caption.split(u'\n'))
        captionWidth = qMax(captionWidth, QFontMetrics(font).horizontalAdvance(line));
      // Captions of a hidden header are never drawn and are not checked, but footer sums below
      // still are.
      if (!caption.isEmpty() && !header->isHidden() && header->sectionSize(column) < captionWidth + 8)
        cut << QStringLiteral("column %1.%2: %3").arg(grid->objectName()).arg(column).arg(caption);
      const QString sum = footer ? footer->ItemText(column) : QString();
      if (!sum.isEmpty() && header->sectionSize(column) < footer->fontMetrics().horizontalAdvance(sum) + 8)
        cut << QStringLiteral("footer %1.%2: %3").arg(grid->objectName()).arg(column).arg(sum);
    }
  }
  // Only a top-level QDialog has its title measured: in the bold application font, with 60 pixels
  // added.
  if (window->isWindow() && qobject_cast<QDialog*>(window)) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    if (window->width() < QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 60)
      cut << QStringLiteral("title: ") + window->windowTitle();
  }
  return cut;
}



using LookEnvironment = TDemoHotelEnvironment;

// One parameter set of the suite: the language switched to and whether the dark palette is used.
struct TLook {
  int Language;
  bool Dark;
};

// Gives test names such as "SpanishDark", so each of the four runs can be told apart in the
// output.
std::string LookName(const ::testing::TestParamInfo<TLook>& info) {
  return std::string(info.param.Language == kLangSpanish ? "Spanish" : "English") + (info.param.Dark ? "Dark" : "Light");
}

class LookTest : public ::testing::TestWithParam<TLook> {
 protected:
  // The current palette is saved before switching, so TearDown can put it back. Language and
  // palette are reset after each case, so no test depends on the order the suite runs in.
  void SetUp() override {
    FSaved = QApplication::palette();
    if (GetParam().Dark) QApplication::setPalette(DarkPalette());
    SetLanguage(GetParam().Language);
  }
  void TearDown() override {
    QApplication::setPalette(FSaved);
    SetLanguage(kLangEnglish);
  }

  // Checks one window and saves its picture.
  void Look(QWidget* window, const QString& name) {
    // Adds the screen or dialog name to every failure raised inside this check.
    SCOPED_TRACE(name.toStdString());
    QApplication::processEvents();
    QApplication::processEvents();  // the queued column fits
    // The available geometry is that of the offscreen screen configured in main, so every window
    // must fit the size this run was given.
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << "window " << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on "
        << screen.width() << "x" << screen.height();
    // Comparing against an empty list makes a failure print each offending widget with its place
    // and size.
    EXPECT_EQ(OutsideTheWindow(window), QStringList());
    EXPECT_EQ(CutTexts(window), QStringList());
    const QString folder = qEnvironmentVariable("VELMORA_LOOK_DIR");
    if (!folder.isEmpty()) {
      QDir().mkpath(folder);
      const QSize size = ScreenSize();
      // For example, "<folder>/1366x768-es-dark-Reservation.png".
      const QString file = QStringLiteral("%1/%2x%3-%4-%5-%6.png")
                               .arg(folder)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(GetParam().Language == kLangSpanish ? u"es"_s : u"en"_s, GetParam().Dark ? u"dark"_s : u"light"_s, name);
      EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
  }

 private:
  QPalette FSaved;
};

// The main window, maximised, with each section of the ribbon in turn.
TEST_P(LookTest, MainScreens) {
  // The main window works on the demo hotel database that the global environment creates.
  TMainForm main(LookEnvironment::Db->DataModule());
  main.SetShutdownOnClose(false);
  main.showMaximized();
  QApplication::processEvents();
  const char* const sections[] = {"ReservationAction", "RoomSearchAction", "GuestAction", "RoomTypeAction",
                                  "RoomRateAction", "RoomAction", "ServiceAction", "AdminAction",
                                  "PermissionAction", "DailySaleReportAction", "OccupancyRatioReportAction"};
  // Sections are visited in turn within the same window, so each picture shows the state left by
  // triggering that section's action.
  for (const char* section : sections) {
    QAction* action = main.Action(QLatin1String(section));
    // Stops the test before a missing action could be triggered through a null pointer.
    ASSERT_NE(action, nullptr) << section;
    action->trigger();
    // chopped(6) removes the trailing "Action", so "ReservationAction" is checked and saved as
    // "Reservation".
    Look(&main, QLatin1String(section).chopped(6));
  }
  main.close();
}

// The dialogs of the front desk's morning.
TEST_P(LookTest, Dialogs) {
  TDeskDialogs desk;
  ASSERT_TRUE(desk.HasStored);
  TReservation& fresh = desk.Fresh;
  // A copy, so the extra cases appended below leave the desk's own list untouched.
  std::vector<TDialogMaker> dialogs = desk.Makers;
  dialogs.insert(dialogs.end(), {
      {"ReservationStayFault",
       [&] {
         auto form = std::make_unique<TReservationEditForm>(fresh);
         // Moves check-out to yesterday, so the reservation dialog is also looked at in that
         // state.
         form->findChild<TDateField*>(QStringLiteral("edtCheckOut"))->SetDate(QDate::currentDate().addDays(-1));
         return form;
       }},
      {"Login", [] { return std::make_unique<TLoginForm>(); }},
      {"Password", [] { return std::make_unique<TPasswordEditForm>(); }},
  });
  // Each dialog is made, shown, checked and closed before the next is made, so only one is open at
  // a time.
  for (const auto& [name, make] : dialogs) {
    std::unique_ptr<QWidget> dialog = make();
    dialog->show();
    Look(dialog.get(), QLatin1String(name));
    // Modal dialogs are closed as rejected; every widget is destroyed when its unique_ptr leaves
    // the loop body.
    if (auto* modal = qobject_cast<QDialog*>(dialog.get())) modal->done(QDialog::Rejected);
  }
}

// Four runs: English and Spanish, each in the light and the dark palette.
INSTANTIATE_TEST_SUITE_P(Looks, LookTest,
                         ::testing::Values(TLook{kLangEnglish, false}, TLook{kLangSpanish, false},
                                           TLook{kLangEnglish, true}, TLook{kLangSpanish, true}),
                         LookName);

}  // namespace

// The screen size is the platform's: an offscreen screen of the size asked for.
int main(int argc, char** argv) {
  // The temporary folder lives until main returns, so the screen file stays on disk for the whole
  // run.
  QTemporaryDir folder;
  const QSize size = ScreenSize();
  // At 96 dpi and a device pixel ratio of 1, logical pixels and screen pixels are the same, so
  // measured widths match the configured size.
  const QJsonObject screen{{u"name"_s, u"look"_s}, {u"x"_s, 0},           {u"y"_s, 0},  {u"width"_s, size.width()},
                           {u"height"_s, size.height()}, {u"logicalDpi"_s, 96}, {u"dpr"_s, 1}};
  const QString config = folder.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(QJsonObject{{u"screens"_s, QJsonArray{screen}}}).toJson()) <= 0)
    return 2;
  file.close();
  // Must be set before QApplication is built, because the platform plugin is chosen when the
  // application starts.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
  // Built before InitGoogleTest, so Qt takes its own command-line options out of argv first.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TDemoHotelEnvironment(24, 150));
  return RUN_ALL_TESTS();
}
