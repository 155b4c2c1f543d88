/*
 * Runs the modal dialog that names a new department or renames an existing one, holding the
 * department by reference for the dialog's life. The constructor builds a single required name
 * field, filling it only for a department that already has an ID. OK stays enabled only while the
 * name holds more than blanks. OKClick checks the acting right, refuses a name already taken,
 * stores the trimmed name through the frame manager and accepts; when storing fails it restores
 * the department from a snapshot.
 */
#include "ui/admin/DepartmentEditFrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/DepartmentClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

TDepartmentEditForm::TDepartmentEditForm(TDepartment& department, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("DepartmentEditForm"), parent), FDepartment(department) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  edtName = new QLineEdit(pnlFields);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMinimumWidth(260);
  lblName = AddFieldLabel(grid, "lblName", edtName, 0);
  grid->addWidget(edtName, 0, 1);
  layout->addWidget(pnlFields);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  setTabOrder(edtName, btnOK);
  setTabOrder(btnOK, btnCancel);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // Only a stored department has a name to show; a new one, with an empty ID, starts blank.
  if (!FDepartment.ID().isEmpty()) edtName->setText(FDepartment.Name());
  UpdateOKButton();

  connect(edtName, &QLineEdit::textChanged, this, &TDepartmentEditForm::UpdateOKButton);
  connect(btnOK, &QPushButton::clicked, this, &TDepartmentEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

bool TDepartmentEditForm::Execute(TDepartment& department, QWidget* parent) {
  TDepartmentEditForm form(department, parent);
  return form.exec() == QDialog::Accepted;
}

void TDepartmentEditForm::ApplyCaptions() {
  setWindowTitle(FDepartment.ID().isEmpty()
                     ? GetCaption(QStringLiteral("DepartmentAdd"), QStringLiteral("Add Department"))
                     : GetCaption(QStringLiteral("DepartmentEdit"), QStringLiteral("Edit Department")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Name *")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// Worked: "   " trims to empty and disables OK, while " Bar" enables it.
void TDepartmentEditForm::UpdateOKButton() { btnOK->setEnabled(!edtName->text().trimmed().isEmpty()); }

void TDepartmentEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // Tested as it is stored, without surrounding blanks: " Kitchen" must not become a
  // second "Kitchen".
  const QString name = edtName->text().trimmed();
  // OKClick repeats the enable rule, so it stores nothing while the name is only blanks.
  if (name.isEmpty()) return;
  // The department's own ID (empty for a new one) goes with the name to the check. When the name
  // is refused, RefuseName reports it, and the dialog stays open.
  if (RefuseName(FrameManager->IsDepartmentNameTaken(FDepartment.ID(), name),
                 GetCaption(QStringLiteral("DepartmentExist"), QStringLiteral("This department exists!")), edtName,
                 this))
    return;
  // Snapshot taken before the name is set, so that a failed save can put the department back
  // exactly as the caller gave it.
  TDepartment before;
  before.Assign(FDepartment);
  FDepartment.SetName(name);
  if (SayIfNotStored(FrameManager->SaveDepartment(&FDepartment),
                     GetCaption(QStringLiteral("DepartmentNotSaved"),
                                QStringLiteral("The department could not be saved, please try again.")),
                     this)) {
    FDepartment.Assign(before);
    return;
  }
  // Reached only after SaveDepartment succeeded, so Execute returns true only for a stored
  // department.
  accept();
}
