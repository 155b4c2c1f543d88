/*
 * Helpers for widget tests: waiting out type-ahead, gathering a screen's visible texts, checking
 * captions change between English and Spanish, checking message captions exist, and a dark
 * palette. ExpectBothLanguages builds each screen twice through its Make function and compares the
 * two VisibleTexts lists by position, so VisibleTexts must gather texts in the same order in both
 * languages.
 */
#include "tests/WidgetTestUtils.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "data/FrameManagerClasses.h"
#include "ui/framework/GridUtils.h"

// The wait is the keyboard interval plus 50 ms of margin; with the test programs' interval of 150
// it is 200 ms.
void StartTypingAfresh() { QTest::qWait(QApplication::keyboardInputInterval() + 50); }

QStringList VisibleTexts(QWidget* form) {
  QStringList texts;
  // findChildren searches every descendant, so nested widgets count; a title is taken only from a
  // top-level window.
  if (form->isWindow() && !form->windowTitle().isEmpty()) texts << form->windowTitle();
  for (QLabel* label : form->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
    // Qt's own buttons (a calendar's arrows) and the "..." pickers carry no caption.
    if (button->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (!button->text().isEmpty() && button->text() != QLatin1String("...")) texts << button->text();
    if (!button->toolTip().isEmpty()) texts << button->toolTip();
  }
  for (QGroupBox* group : form->findChildren<QGroupBox*>()) texts << group->title();
  for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  for (QListWidget* list : form->findChildren<QListWidget*>())
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  for (QTreeWidget* tree : form->findChildren<QTreeWidget*>())
    for (QTreeWidgetItemIterator it(tree); *it; ++it) texts << (*it)->text(0);
  for (QTableView* grid : form->findChildren<QTableView*>()) {
    for (int column = 0; column < grid->model()->columnCount(); ++column)
      texts << grid->model()->headerData(column, Qt::Horizontal).toString();
    // Only the footer's first item text is taken.
    if (TGridFooter* footer = GridFooter(grid)) texts << footer->ItemText(0);
  }
  // Of the combo boxes, only those named cbbGender have their items taken.
  for (QComboBox* combo : form->findChildren<QComboBox*>(QStringLiteral("cbbGender")))
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  // The form's own actions come first, then descendant actions whose names end in Action, each
  // added once.
  QList<QAction*> actions = form->actions();
  for (QAction* action : form->findChildren<QAction*>())
    if (action->objectName().endsWith(QLatin1String("Action")) && !actions.contains(action)) actions << action;
  for (QAction* action : actions)
    if (!action->text().isEmpty()) texts << action->text();
  return texts;
}

void ExpectBothLanguages(const std::vector<TScreenCase>& screens, const TCaptionRules& rules) {
  static const QRegularExpression kWords(QStringLiteral("[A-Za-z]{3}"));
  for (const TScreenCase& screen : screens) {
    SCOPED_TRACE(screen.Name);
    SetLanguage(kLangEnglish);
    const QStringList english = VisibleTexts(screen.Make().get());
    SetLanguage(kLangSpanish);
    const QStringList spanish = VisibleTexts(screen.Make().get());
    // Texts are paired by index below, so unequal counts make the pairing meaningless; the failed
    // ASSERT returns and ends the whole check.
    ASSERT_EQ(english.size(), spanish.size()) << english.join(QLatin1Char('|')).toStdString() << "\n"
                                              << spanish.join(QLatin1Char('|')).toStdString();
    QStringList accessKeys;
    QSet<QString> keyed;  // an action and its button show one caption, with one key
    for (int i = 0; i < english.size(); ++i) {
      // Names typed in are drawn as rich text: data, not captions.
      if (english[i].startsWith(QLatin1String("{\\rtf"))) continue;
      // A text counts as words by the caller's rule, else when it has three ASCII letters in a
      // row: "OK" is not words, "Save" is.
      const bool words = rules.IsWords ? rules.IsWords(english[i]) : english[i].contains(kWords);
      // Fixed texts must be identical; other word texts must differ unless listed in SameInBoth.
      if (rules.Fixed.contains(english[i])) {
        EXPECT_EQ(spanish[i], english[i]);
      } else if (words && !rules.SameInBoth.contains(english[i])) {
        EXPECT_NE(spanish[i], english[i]);
      }
      // Each mark, by default & and *, must be in both texts or in neither.
      for (const QChar mark : rules.Marks)
        EXPECT_EQ(english[i].contains(mark), spanish[i].contains(mark)) << spanish[i].toStdString();
      const qsizetype amp = spanish[i].indexOf(QLatin1Char('&'));
      // The access key is the lowered character after the first '&': "&Guardar" gives "g". A
      // caption already seen, as with an action and its button, gives its key once.
      if (amp >= 0 && !keyed.contains(spanish[i])) accessKeys << spanish[i].mid(amp + 1, 1).toLower();
      keyed.insert(spanish[i]);
    }
    if (rules.UniqueAccessKeys)
      EXPECT_EQ(accessKeys.size(), QSet<QString>(accessKeys.begin(), accessKeys.end()).size())
          << "two controls share an access key: " << accessKeys.join(QLatin1Char(',')).toStdString();
  }
}

void ExpectCaptions(const std::vector<TMessageCaption>& messages) {
  // The third argument is the fallback; a result equal to it counts as a missing caption.
  const QString none = QStringLiteral("\x01");
  for (const TMessageCaption& m : messages)
    EXPECT_NE(FrameManager->GetCaption(QLatin1String(m.Section), QLatin1String(m.Ident), none), none)
        << m.Section << "_" << m.Ident;
}

QPalette DarkPalette() {
  // QPalette's button-and-window constructor derives the other roles, including the Disabled
  // group, which the loop below leaves as derived.
  QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, QColor(45, 45, 45));
    dark.setColor(group, QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
    dark.setColor(group, QPalette::AlternateBase, QColor(50, 50, 50));
    dark.setColor(group, QPalette::Text, QColor(230, 230, 230));
    dark.setColor(group, QPalette::Button, QColor(60, 60, 60));
    dark.setColor(group, QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(group, QPalette::Mid, QColor(90, 90, 90));
    dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(group, QPalette::HighlightedText, Qt::white);
    dark.setColor(group, QPalette::Link, QColor(110, 170, 255));
    dark.setColor(group, QPalette::ToolTipBase, QColor(60, 60, 60));
    dark.setColor(group, QPalette::ToolTipText, QColor(230, 230, 230));
  }
  return dark;
}
