/*
 * Provides a modal note editor and two helpers that show a note's read result and guard against
 * editing an unread note. Execute builds the form on a copy of the text, optionally with a store
 * callback. OKClick re-checks the acting right, runs the callback and accepts only when it
 * succeeds. So *text is written only after a successful store, or on any OK when there is no store
 * function.
 */
#include "ui/framework/DescriptionEditFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/InfoDialogFrm.h"

void ShowNote(QPlainTextEdit* box, const QString& text, const TResult& read) {
  box->setPlainText(text);
  // The given text is shown either way; a failed read adds a placeholder saying so, and a good
  // read clears any placeholder left from before.
  box->setPlaceholderText(read ? QString()
                               : Caption(QStringLiteral("Failure"), QStringLiteral("NoteNotShown"),
                                         QStringLiteral("The note could not be read.")));
}

bool NoteReadForEditing(const TResult& read, QWidget* parent) {
  if (read) return true;
  ShowInfo(WithCause(Caption(QStringLiteral("Failure"), QStringLiteral("NoteNotRead"),
                             QStringLiteral("The note could not be read, so it is not opened for editing. Nothing was "
                                            "changed; please try again.")),
                     read.Why()),
           parent);
  return false;
}

TDescriptionEditForm::TDescriptionEditForm(const QString& text, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("DescriptionEditForm"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(6);

  lblDescription = new QLabel(this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  memDescription = new QPlainTextEdit(this);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves to OK instead of inserting a tab character into the note.
  memDescription->setTabChangesFocus(true);
  memDescription->setMinimumSize(420, 240);
  lblDescription->setBuddy(memDescription);
  layout->addWidget(lblDescription);
  layout->addWidget(memDescription, 1);

  layout->addSpacing(6);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);

  setTabOrder(memDescription, btnOK);
  setTabOrder(btnOK, btnCancel);

  ApplyCaptions();
  memDescription->setPlainText(text);

  connect(btnOK, &QPushButton::clicked, this, &TDescriptionEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Called last, so the sizing sees the final captions and widgets.
  FixSizeAndCentre();
}

QString TDescriptionEditForm::Text() const { return memDescription->toPlainText(); }

bool TDescriptionEditForm::Execute(QString* text, QWidget* parent) { return Execute(text, {}, parent); }

bool TDescriptionEditForm::Execute(QString* text, const std::function<TResult(const QString&)>& store,
                                   QWidget* parent) {
  // text must not be null; the form edits a copy and writes it back only when the dialog is
  // accepted.
  TDescriptionEditForm form(*text, parent);
  form.FStore = store;
  if (form.exec() != QDialog::Accepted) return false;
  *text = form.Text();
  return true;
}

void TDescriptionEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // With no store function nothing is stored, and a default TResult is checked instead.
  const TResult stored = FStore ? FStore(Text()) : TResult();
  if (!stored) {
    ShowInfo(WithCause(GetCaption(QStringLiteral("SaveFailed"), QStringLiteral("The note could not be saved, please try again.")), stored.Why()),
             this);
    // The dialog stays open with the typed text and the focus back in the note, so OK can be tried
    // again.
    memDescription->setFocus();
    return;
  }
  accept();
}

void TDescriptionEditForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Edit Note")));
  // Each control's caption is looked up under its object name, so renaming a control loses its
  // caption.
  lblDescription->setText(GetControlCaption(lblDescription, QStringLiteral("&Note")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}
