/*
 * Builds and runs the staff dialog. The constructor lays out the fields, presets a new member's
 * role and login flag, fills the department, role and occupation lists from FrameManager, copies
 * the stored values into the editors and then connects the signals. UpdateOKButton keeps OK
 * enabled only while there is a trimmed name and a chosen department. OKClick checks the acting
 * right and the name, keeps a copy of the record in before, writes the fields into FStaff and
 * calls SaveStaff; on failure the copy is put back and a message says why, otherwise the dialog is
 * accepted.
 */
#include "ui/admin/StaffEditFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/PasswordUtils.h"
#include "model/LookupDSClasses.h"
#include "model/StaffDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"

namespace {
// Lookup type given to LoadLookupList, LookupTypeName, ShowLookupEditor and ReloadLookupComboBox,
// so the combo box and the editor opened from its button work on one list.
constexpr int kOccupation = 1;
}  // namespace

TStaffEditForm::TStaffEditForm(TStaff& staff, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("StaffEditForm"), parent),
      FStaff(staff),
      FOccupations(std::make_unique<TLookupList>()) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  // Each editor is parented to pnlFields, so the panel owns and deletes it and the panel-wide
  // calls after ApplyCaptions reach it.
  auto lineEdit = [this](const char* name) {
    auto* edit = new QLineEdit(pnlFields);
    edit->setObjectName(QLatin1String(name));
    return edit;
  };
  auto comboBox = [this](const char* name) {
    auto* combo = new QComboBox(pnlFields);
    combo->setObjectName(QLatin1String(name));
    return combo;
  };
  edtName = lineEdit("edtName");
  edtName->setMinimumWidth(260);
  edtCode = lineEdit("edtCode");
  cbbDepartment = comboBox("cbbDepartment");
  cbbOccupation = comboBox("cbbOccupation");
  btnOccupation = new QPushButton(QStringLiteral("..."), pnlFields);
  btnOccupation->setObjectName(QStringLiteral("btnOccupation"));
  // Wide enough for "..." plus 18 pixels; with autoDefault off a focused button does not take over
  // Enter from OK.
  btnOccupation->setFixedWidth(btnOccupation->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
  btnOccupation->setAutoDefault(false);
  edtPhone1 = lineEdit("edtPhone1");
  edtPhone2 = lineEdit("edtPhone2");
  edtEmail = lineEdit("edtEmail");
  cbbRole = comboBox("cbbRole");
  edtStatus = new QCheckBox(pnlFields);
  edtStatus->setObjectName(QStringLiteral("edtStatus"));

  int row = 0;
  // Label in column 0 and field in column 1 of the same row, then the row advances; the occupation
  // row is built by hand below because its column 1 holds a layout, not a single widget.
  auto addRow = [&](QLabel*& label, const char* labelName, QWidget* field) {
    label = AddFieldLabel(grid, labelName, field, row);
    grid->addWidget(field, row++, 1);
  };
  addRow(lblName, "lblName", edtName);
  addRow(lblCode, "lblCode", edtCode);
  addRow(lblDepartment, "lblDepartment", cbbDepartment);
  lblOccupation = AddFieldLabel(grid, "lblOccupation", cbbOccupation, row);
  auto* occupationRow = new QHBoxLayout;
  occupationRow->setSpacing(4);
  occupationRow->addWidget(cbbOccupation, 1);
  occupationRow->addWidget(btnOccupation);
  OpenFromField(cbbOccupation, btnOccupation);
  grid->addLayout(occupationRow, row++, 1);
  addRow(lblPhone1, "lblPhone1", edtPhone1);
  addRow(lblPhone2, "lblPhone2", edtPhone2);
  addRow(lblEmail, "lblEmail", edtEmail);
  addRow(lblRole, "lblRole", cbbRole);
  // The check box carries its caption as its own text, so it takes column 1 only, with no label.
  grid->addWidget(edtStatus, row++, 1);
  layout->addWidget(pnlFields);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  QWidget* const tabOrder[] = {edtName,   edtCode,   cbbDepartment, cbbOccupation, btnOccupation, edtPhone1,
                               edtPhone2, edtEmail, cbbRole,       edtStatus,     btnOK,         btnCancel};
  // Chains each widget to the next: twelve widgets give eleven calls, from (edtName, edtCode) to
  // (btnOK, btnCancel).
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // Set before FillLists, which selects the role by FStaff.RoleID and so shows the preselected
  // role for a new member.
  if (FStaff.ID().isEmpty()) {
    FStaff.SetRoleID(QLatin1String(kNewStaffRoleID));
    FStaff.SetStatus(0);
  }
  FillLists();
  // A new member's text fields stay empty.
  if (!FStaff.ID().isEmpty()) {
    edtName->setText(FStaff.Name());
    edtCode->setText(FStaff.Code());
    edtPhone1->setText(FStaff.Phone1());
    edtPhone2->setText(FStaff.Phone2());
    edtEmail->setText(FStaff.Email());
  }
  // Only status 1 ticks the box; any other stored value shows unticked, and OKClick writes back 1
  // or 0.
  edtStatus->setChecked(FStaff.Status() == 1);
  if (IsAdministrator()) {
    // The one member who can always log in and administer: not to be locked out.
    SetFieldReadOnly(cbbDepartment, true);
    SetFieldReadOnly(cbbRole, true);
    edtStatus->setEnabled(false);
  }
  // Run once before the connections so the first state is right: a new member with no name opens
  // with OK disabled.
  UpdateOKButton();

  for (QLineEdit* edit : {edtName, edtCode, edtEmail})
    connect(edit, &QLineEdit::textChanged, this, &TStaffEditForm::UpdateOKButton);
  connect(cbbDepartment, &QComboBox::currentIndexChanged, this, &TStaffEditForm::UpdateOKButton);
  connect(btnOccupation, &QPushButton::clicked, this, &TStaffEditForm::OccupationClick);
  connect(btnOK, &QPushButton::clicked, this, &TStaffEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TStaffEditForm::~TStaffEditForm() = default;

bool TStaffEditForm::Execute(TStaff& staff, QWidget* parent) {
  TStaffEditForm form(staff, parent);
  return form.exec() == QDialog::Accepted;
}

bool TStaffEditForm::IsAdministrator() const { return FStaff.ID() == QLatin1String(kAdministratorStaffID); }

void TStaffEditForm::ApplyCaptions() {
  setWindowTitle(FStaff.ID().isEmpty() ? GetCaption(QStringLiteral("StaffAdd"), QStringLiteral("Add Staff"))
                                       : GetCaption(QStringLiteral("StaffEdit"), QStringLiteral("Edit Staff")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Name *")));
  lblCode->setText(GetControlCaption(lblCode, QStringLiteral("Cod&e")));
  lblDepartment->setText(GetControlCaption(lblDepartment, QStringLiteral("&Department *")));
  lblOccupation->setText(GetControlCaption(lblOccupation, QStringLiteral("Occ&upation")));
  lblPhone1->setText(GetControlCaption(lblPhone1, QStringLiteral("Phone&1")));
  lblPhone2->setText(GetControlCaption(lblPhone2, QStringLiteral("Phone&2")));
  lblEmail->setText(GetControlCaption(lblEmail, QStringLiteral("E&mail")));
  lblRole->setText(GetControlCaption(lblRole, QStringLiteral("&Role")));
  edtStatus->setText(GetControlCaption(edtStatus, QStringLiteral("A&llow this user to login into system")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

void TStaffEditForm::FillLists() {
  // Departments and roles by their current names, found by ID: a renamed department
  // shows its new name although the record keeps the old copy.
  const TDepartmentList* departments = FrameManager->GetDepartments();
  // departmentIndex stays -1 when no department has the stored ID, as for a new member, so nothing
  // is selected and OK stays disabled until one is picked; the first match wins.
  cbbDepartment->clear();
  int departmentIndex = -1;
  for (int i = 0; i < departments->Count(); ++i) {
    cbbDepartment->addItem(departments->Items(i)->Name());
    if (departmentIndex < 0 && departments->Items(i)->ID() == FStaff.DepartmentID()) departmentIndex = i;
  }
  cbbDepartment->setCurrentIndex(departmentIndex);

  const TRoleList* roles = FrameManager->GetRoles();
  cbbRole->clear();
  // roleIndex counts combo box items, not list positions, because skipped roles make them differ:
  // with roles A not grantable, B held, B sits at item 0.
  int roleIndex = -1;
  // Only the roles the user may hand out are offered (and the one the member holds).
  for (int i = 0; i < roles->Count(); ++i) {
    const TRole* role = roles->Items(i);
    const bool held = role->ID() == FStaff.RoleID();
    if (!held && !FrameManager->HoldsRights(role->RightStr())) continue;
    cbbRole->addItem(role->Name());
    if (roleIndex < 0 && held) roleIndex = cbbRole->count() - 1;
  }
  cbbRole->setCurrentIndex(roleIndex);
  // Another role for an existing member is a change of his rights.
  if (!FStaff.ID().isEmpty() && !UserHasRight(QStringLiteral("PermissionSectionForm"), QStringLiteral("EditAction")))
    SetFieldReadOnly(cbbRole, true);

  // A failed occupation read is reported, and the combo box is filled from whatever the list then
  // holds.
  SayIfNotRead(FrameManager->LoadLookupList(FOccupations.get(), kOccupation), this);
  FillLookupComboBox(FOccupations.get(), cbbOccupation, FStaff.OccupationID());
}

void TStaffEditForm::UpdateOKButton() {
  // A name of only spaces trims to empty and keeps OK disabled; so does a department index of -1.
  btnOK->setEnabled(!edtName->text().trimmed().isEmpty() && cbbDepartment->currentIndex() >= 0);
}

void TStaffEditForm::OccupationClick() {
  const QString typeName = FrameManager->LookupTypeName(kOccupation);
  ShowLookupEditor(kOccupation, typeName, typeName, this);
  // Reloaded after the editor closes so added or renamed occupations appear in the combo box.
  ReloadLookupComboBox(FOccupations.get(), kOccupation, cbbOccupation);
}

void TStaffEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  btnOK->setFocus();
  const QString name = edtName->text().trimmed();
  // OKClick reads the text itself, so it repeats UpdateOKButton's rule for the name.
  if (name.isEmpty()) return;
  if (RefuseName(FrameManager->IsStaffNameTaken(FStaff.ID(), name),
                 GetCaption(QStringLiteral("StaffExist"), QStringLiteral("This staff exists")), edtName, this))
    return;
  // The department is found by its shown name; when none matches, nothing is stored and the dialog
  // stays open.
  const TDepartment* department = FrameManager->GetDepartments()->FindByName(cbbDepartment->currentText());
  if (!department) return;
  // role is null when the combo box is empty or its text matches no role; the role ID is then
  // written empty below.
  const TRole* role = FrameManager->GetRoles()->FindByName(cbbRole->currentText());
  // A full copy, so whichever way SaveStaff fails the record can be put back exactly.
  TStaff before;
  before.Assign(FStaff);
  FStaff.SetName(name);
  FStaff.SetCode(edtCode->text());
  FStaff.SetOccupation(cbbOccupation->currentText());
  // The occupation ID is looked up from the shown text in the list loaded by FillLists.
  FStaff.SetOccupationID(GetLookupID(FOccupations.get(), cbbOccupation->currentText()));
  FStaff.SetPhone1(edtPhone1->text());
  FStaff.SetPhone2(edtPhone2->text());
  FStaff.SetEmail(edtEmail->text());
  // The administrator's department, role and login stay as stored, whatever the
  // read-only fields show.
  if (!IsAdministrator()) {
    FStaff.SetDepartment(department->Name());
    FStaff.SetDepartmentID(department->ID());
    FStaff.SetRole(cbbRole->currentText());
    FStaff.SetRoleID(role ? role->ID() : QString());
    FStaff.SetStatus(edtStatus->isChecked() ? 1 : 0);
  }
  // The stored record is marked live.
  FStaff.SetIsDelete(0);
  // A new member logs in with the empty password until he changes it; the digest is
  // salted, so it is made for this member only.
  // He chooses a password of his own at his first login.
  if (FStaff.ID().isEmpty()) FStaff.SetPassword(MarkPasswordToBeSet(NewPasswordDigest(QString())));
  TFrameManager::TStaffRefusal refusal = TFrameManager::TStaffRefusal::None;
  // refusal starts as None and tells, after a failed save, which of the two role rules refused it.
  if (const TResult saved = FrameManager->SaveStaff(&FStaff, &refusal); !saved) {
    // Restored first, so the record is as it was on every failing branch below.
    FStaff.Assign(before);
    if (refusal == TFrameManager::TStaffRefusal::RoleNotHeld) {
      ShowInfo(GetCaption(QStringLiteral("RoleNotHeld"),
                          QStringLiteral("You cannot give a role that grants rights you do not hold yourself.")),
               this);
      cbbRole->setFocus();
      return;
    }
    if (refusal == TFrameManager::TStaffRefusal::RoleChangeNotAllowed) {
      ShowInfo(GetCaption(QStringLiteral("RoleChangeNotAllowed"),
                          QStringLiteral("Changing a member's role needs the right to edit roles.")),
               this);
      cbbRole->setFocus();
      return;
    }
    // Any other failure: the cause is added only when the result reports itself failed.
    ShowInfo(WithCause(GetCaption(QStringLiteral("StaffNotSaved"),
                                  QStringLiteral("The staff member could not be saved, please try again.")),
                       saved.IsFailed() ? saved.Why() : QString()),
             this);
    return;
  }
  // Accepted only after a successful save, so Execute returns true just in that case.
  accept();
}
