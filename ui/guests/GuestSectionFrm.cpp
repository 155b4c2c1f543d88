/*
 * Runs the guest book's list section. The base form gets the guest texts and three filter fields.
 * Searches pass the filters' text to FrameManager, and each row is edited as a copy in the guest
 * dialog. A printable key typed on the grid replaces the name filter's text and moves the focus
 * there. Deleting and the description pane go to FrameManager by the record's ID.
 */
#include "ui/guests/GuestSectionFrm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "data/FrameManagerClasses.h"
#include "ui/guests/GuestEditFrm.h"

namespace {
// The captions and caption keys the base section shows, ending with the question asked before a
// delete and the grid's column headings.
TListSectionTexts GuestTexts() {
  return {QStringLiteral("Guests"),
          QStringLiteral("Data"),
          QStringLiteral("&Delete"),
          QStringLiteral("GuestTotal"),
          QStringLiteral("GuestDelete"),
          QStringLiteral("Are you sure you want to delete this guest?"),
          {QStringLiteral("Name"), QStringLiteral("Gender"), QStringLiteral("Code"), QStringLiteral("Email"),
           QStringLiteral("Dear"), QStringLiteral("Phone1"), QStringLiteral("Phone2"), QStringLiteral("Identifier"),
           QStringLiteral("Guest Type"), QStringLiteral("Nationality"), QStringLiteral("Date of Birth"),
           QStringLiteral("Document Type"), QStringLiteral("Document Number"), QStringLiteral("Issuing Country"),
           QStringLiteral("Document Expiry")}};
}
}  // namespace

TGuestSectionForm::TGuestSectionForm(QWidget* parent)
    : TRecordSectionForm(QStringLiteral("GuestSectionForm"), GuestTexts(), parent) {
  // Each field is kept so SearchRecords can read its text; the label names given here are the ones
  // ApplyCaptions looks up with FilterLabel.
  edtName = AddFilterField(QStringLiteral("lblName"), QStringLiteral("edtName"));
  edtEmail = AddFilterField(QStringLiteral("lblEmail"), QStringLiteral("edtEmail"));
  edtPhone = AddFilterField(QStringLiteral("lblPhone"), QStringLiteral("edtPhone"));
  // Lets eventFilter see the grid's key presses before the grid acts on them.
  Grid()->installEventFilter(this);
  Initialize();
}

bool TGuestSectionForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Ctrl, Alt and Meta combinations stay shortcuts; Shift is allowed, so a capital letter still
    // starts a search.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only a printable, non-blank first character counts: arrows give empty text, and Enter, Tab
    // and Space give unprintable or blank text, so they reach the grid.
    if (plain && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
      edtName->setFocus(Qt::ShortcutFocusReason);
      edtName->setText(text);  // a new search, not an addition to the last one
      // Returning true consumes the key, so the grid does not also act on it.
      return true;
    }
  }
  // Every other event, and every other watched object, goes to the list section's own filter.
  return TListSectionForm::eventFilter(watched, event);
}

void TGuestSectionForm::ApplyCaptions() {
  TListSectionForm::ApplyCaptions();
  // The second value of each pair is the default caption GetCaption gets for that label name, with
  // its access key.
  for (const auto& [name, def] : {std::pair{"lblName", "&Name"}, {"lblEmail", "E&mail"}, {"lblPhone", "&Phone"}})
    FilterLabel(QLatin1String(name))->setText(GetCaption(QLatin1String(name), QLatin1String(def)));
}

TResult TGuestSectionForm::SearchRecords() {
  // The three filter texts go as typed, empty ones included; FrameManager fills the section's list
  // with the result.
  return FrameManager->SearchGuests(List(), edtName->text(), edtEmail->text(), edtPhone->text());
}

QString TGuestSectionForm::EditRecord(int row) {
  // A null item means the row's guest is no longer there; the list is then read again and an empty
  // ID tells the caller nothing was stored.
  const TGuest* stored = List()->Items(row);
  if (!stored) {
    // Deleted at another desk since the search: show the list as it is stored now.
    Search();
    return QString();
  }
  // A copy, so that Cancel leaves the list untouched.
  TGuest copy;
  copy.Assign(*stored);
  // The copy's ID is returned only when the dialog stored it; otherwise the result is an empty
  // string.
  return ExecuteEditor(copy) ? copy.ID() : QString();
}

// The guest dialog treats a guest without an ID as a new one and a guest with an ID as a change.
bool TGuestSectionForm::ExecuteEditor(TGuest& guest) { return TGuestEditForm::Execute(guest, this); }

// Deleting and the description go straight to FrameManager by ID; the TResult is handed back to
// the base unchanged.
TResult TGuestSectionForm::DeleteRecord(const QString& id) { return FrameManager->DeleteGuest(id); }

QString TGuestSectionForm::LoadDescription(const QString& id) { return FrameManager->GetGuestDescription(id); }

TResult TGuestSectionForm::SaveDescription(const QString& id, const QString& text) {
  return FrameManager->SaveGuestDescription(id, text);
}
