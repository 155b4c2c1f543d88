/*
 * Edits the name, code and note of one TLookup in a modal dialog whose title and messages name the
 * lookup type. The fields start from the entry when it already has an ID and start empty
 * otherwise, and OK stays disabled while the trimmed name is empty. OKClick checks the acting
 * right and the name's uniqueness, writes the fields into the entry, stores it through
 * FrameManager and accepts. When storing fails, the entry is restored from a copy and the dialog
 * stays open.
 */
#include "ui/settings/TypeEditFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/LookupDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

TTypeEditForm::TTypeEditForm(TLookup& entry, const QString& typeName, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("TypeEditForm"), parent), FEntry(entry), FTypeName(typeName) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(12);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlFields"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(1, 1);
  auto label = [&](const char* name, QWidget* buddy, int row) {
    auto* result = new QLabel(panel);
    result->setObjectName(QString::fromLatin1(name));
    result->setBuddy(buddy);
    // Only the note's label, in row 2, sits at the top of its cell, because the note is several
    // lines high.
    grid->addWidget(result, row, 0, Qt::AlignLeft | (row == 2 ? Qt::AlignTop : Qt::AlignVCenter));
    return result;
  };
  edtName = new QLineEdit(panel);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMinimumWidth(280);
  edtCode = new QLineEdit(panel);
  edtCode->setObjectName(QStringLiteral("edtCode"));
  memDescription = new QPlainTextEdit(panel);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memDescription->setTabChangesFocus(true);
  // Six text lines plus 12 pixels, fixed so the note neither grows nor shrinks with the dialog.
  memDescription->setFixedHeight(memDescription->fontMetrics().lineSpacing() * 6 + 12);
  lblName = label("lblName", edtName, 0);
  lblCode = label("lblCode", edtCode, 1);
  lblDescription = label("lblDescription", memDescription, 2);
  // The note's label sits level with the note's first line, not its top border.
  lblDescription->setContentsMargins(0, 4, 0, 0);
  grid->addWidget(edtName, 0, 1);
  grid->addWidget(edtCode, 1, 1);
  grid->addWidget(memDescription, 2, 1);
  layout->addWidget(panel);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);

  setTabOrder(edtName, edtCode);
  setTabOrder(edtCode, memDescription);
  setTabOrder(memDescription, btnOK);
  setTabOrder(btnOK, btnCancel);

  ApplyCaptions();
  BoldRequiredLabels(panel);
  LimitTextLength(panel);
  // An empty ID marks a new entry, which opens with empty fields.
  if (!FEntry.ID().isEmpty()) {
    edtName->setText(FEntry.LookupName());
    edtCode->setText(FEntry.LookupCode());
    memDescription->setPlainText(FEntry.Description());
  }
  // Sets the starting state here, because textChanged is connected only below and the setText
  // above ran before it.
  UpdateOKButton();

  connect(edtName, &QLineEdit::textChanged, this, &TTypeEditForm::UpdateOKButton);
  connect(btnOK, &QPushButton::clicked, this, &TTypeEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

bool TTypeEditForm::Execute(TLookup& entry, const QString& typeName, QWidget* parent) {
  TTypeEditForm form(entry, typeName, parent);
  // True only when OKClick reached accept(), that is after a successful save; a refusal or a
  // failed store keeps the dialog open.
  return form.exec() == QDialog::Accepted;
}

void TTypeEditForm::ApplyCaptions() {
  const QString title = FEntry.ID().isEmpty() ? GetCaption(QStringLiteral("LookupAdd"), QStringLiteral("Add %s"))
                                              : GetCaption(QStringLiteral("LookupEdit"), QStringLiteral("Edit %s"));
  setWindowTitle(QString(title).replace(QLatin1String("%s"), FTypeName));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Name *")));
  lblCode->setText(GetControlCaption(lblCode, QStringLiteral("Co&de")));
  lblDescription->setText(GetControlCaption(lblDescription, QStringLiteral("No&te")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// A name of spaces alone counts as empty, matching the trimmed name that OKClick stores.
void TTypeEditForm::UpdateOKButton() { btnOK->setEnabled(!edtName->text().trimmed().isEmpty()); }

void TTypeEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // Only the name is trimmed; the code and the note are stored as typed.
  const QString name = edtName->text().trimmed();
  // The check gets the entry's own ID and type along with the name. RefuseName returning true
  // means the name was refused, and the dialog stays open.
  if (RefuseName(FrameManager->LookupNameExists(FEntry.ID(), FEntry.LookupTypeID(), name),
                 GetCaption(QStringLiteral("LookupExist"), QStringLiteral("This %s exists"))
                     .replace(QLatin1String("%s"), FTypeName),
                 edtName, this))
    return;
  // A full copy is taken before any setter runs, so a failed store can undo all of them at once.
  TLookup before;
  before.Assign(FEntry);
  FEntry.SetLookupName(name);
  FEntry.SetLookupCode(edtCode->text());
  FEntry.SetDescription(memDescription->toPlainText());
  // The saved entry is always marked live, whatever flag it carried before.
  FEntry.SetIsDelete(0);
  if (SayIfNotStored(FrameManager->SaveLookup(&FEntry),
                     GetCaption(QStringLiteral("LookupNotSaved"), QStringLiteral("The %s could not be saved."))
                         .replace(QLatin1String("%s"), FTypeName),
                     this)) {
    // Not stored (for example the entry was deleted meanwhile, or another program
    // holds the database): the caller must not show it as saved, so the entry goes
    // back to what it was, the dialog stays with what was typed, and the user hears why.
    FEntry.Assign(before);
    edtName->setFocus();
    return;
  }
  accept();
}
