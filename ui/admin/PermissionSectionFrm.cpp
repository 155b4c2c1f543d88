/*
 * Shows the roles in a grid, filtered by a name typed on the left, and lets them be added, edited
 * and deleted. Each action is enabled by the user's rights and the selected row. Search reads the
 * matching roles through the frame manager into the owned list, which the data source presents to
 * the grid, then selects the first row. Each action rechecks its right and holds it as the acting
 * right while the role dialog or confirmation runs. Afterwards add and delete change the list in
 * place, while edit searches again; the role is then refocused by its ID.
 */
#include "ui/admin/PermissionSectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/RoleDSClasses.h"
#include "ui/admin/RoleEditFrm.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DialogBaseFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"

TPermissionSectionForm::TPermissionSectionForm(QWidget* parent)
    : TSectionBaseForm(QStringLiteral("PermissionSectionForm"), parent), FList(std::make_unique<TRoleList>()) {
  SetDefaultFont(this);
  // No F5 of its own: the main window's F5 refreshes the current section, and two
  // bindings of one key would make Qt run neither.
  SearchAction = NewFormAction("SearchAction", this);
  AddAction = NewFormAction("AddAction", this);
  EditAction = NewFormAction("EditAction", this);
  DeleteAction = NewFormAction("DeleteAction", this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);

  grpData = new QGroupBox(this);
  grpData->setObjectName(QStringLiteral("grpData"));
  grpData->setFixedWidth(220);
  auto* filterLayout = new QVBoxLayout(grpData);
  filterLayout->setContentsMargins(10, 8, 10, 10);
  filterLayout->setSpacing(6);
  lblName = new QLabel(grpData);
  lblName->setObjectName(QStringLiteral("lblName"));
  edtName = new QLineEdit(grpData);
  edtName->setObjectName(QStringLiteral("edtName"));
  LimitTextField(edtName);
  lblName->setBuddy(edtName);
  // The button runs SearchAction, so it and Enter in the name field take the same path.
  QPushButton* btnSearch = ActionButton(SearchAction, QStringLiteral("btnSearch"), grpData);
  filterLayout->addWidget(lblName);
  filterLayout->addWidget(edtName);
  filterLayout->addWidget(btnSearch);
  filterLayout->addStretch(1);
  layout->addWidget(grpData);

  const TDataPages pages = MakeDataPages(this);
  pgcData = pages.Tabs;
  DataPage = pages.Page;
  grdData = MakeDataGrid(DataPage);
  grdData->horizontalHeader()->setStretchLastSection(true);
  FDataSource = new TRoleDataSource(FList.get(), this);
  grdData->setModel(FDataSource);
  pages.Layout->addWidget(grdData, 1);
  pages.Layout->addLayout(
      ActionButtonRow(DataPage, {{AddAction, "btnAdd"}, {EditAction, "btnEdit"}, {DeleteAction, "btnDelete"}}));
  layout->addWidget(pgcData, 1);

  connect(SearchAction, &QAction::triggered, this, &TPermissionSectionForm::Search);
  // Going through the action rather than Search directly keeps Enter subject to the action's own
  // state.
  connect(edtName, &QLineEdit::returnPressed, SearchAction, &QAction::trigger);
  connect(AddAction, &QAction::triggered, this, &TPermissionSectionForm::AddExecute);
  connect(EditAction, &QAction::triggered, this, &TPermissionSectionForm::EditExecute);
  connect(DeleteAction, &QAction::triggered, this, &TPermissionSectionForm::DeleteExecute);
  // The selection is what the user sees chosen; a click moves the current row before
  // it selects, and a click beside the rows clears the selection only.
  connect(grdData->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TPermissionSectionForm::UpdateActions);
  // A double click first makes its row the selection, so EditExecute edits the clicked role and
  // not the previous one.
  connect(grdData, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    SelectRow(index.row());
    if (EditAction->isEnabled()) EditAction->trigger();
  });
  Initialize();
}

TPermissionSectionForm::~TPermissionSectionForm() {
  // The grid's column layout is stored under the form name, and LoadGridLayout reads it back in
  // Initialize.
  SaveGridLayout(FormName(), grdData);
  // The model detaches from the list when it goes, so it goes first.
  grdData->setModel(nullptr);
  delete FDataSource;
}

void TPermissionSectionForm::Initialize() {
  ApplyCaptions();
  Search();
  LoadGridLayout(FormName(), grdData);
  // Names would show cut at the stored default width before anyone has sized them.
  if (grdData->columnWidth(0) <= 64) grdData->setColumnWidth(0, 200);
  // Applied again after the stored layout is loaded, so the last column fills the grid's remaining
  // width.
  grdData->horizontalHeader()->setStretchLastSection(true);
}

void TPermissionSectionForm::ApplyCaptions() {
  grpData->setTitle(GetControlCaption(grpData, QStringLiteral("Permissions")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Name")));
  SearchAction->setText(GetActionCaption(SearchAction, QStringLiteral("Search(F5)")));
  AddAction->setText(GetActionCaption(AddAction, QStringLiteral("&Add")));
  EditAction->setText(GetActionCaption(EditAction, QStringLiteral("&Edit")));
  DeleteAction->setText(GetActionCaption(DeleteAction, QStringLiteral("&Delete")));
  pgcData->setTabText(0, GetControlCaption(DataPage, QStringLiteral("Roles")));
  FDataSource->SetColumnCaptions({GetCaption(QStringLiteral("colName"), QStringLiteral("Name")),
                                  GetCaption(QStringLiteral("colDescription"), QStringLiteral("Description"))});
  AddFooterCount(grdData, QStringLiteral(",0 ") + GetCaption(QStringLiteral("PermissionTotal"), QStringLiteral("Record(s)")),
                 QStringLiteral("colName"));
}

void TPermissionSectionForm::Search() {
  const TResult read = FrameManager->SearchRoles(FList.get(), edtName->text().trimmed());
  // Only a non-empty list gets a row selected; an empty result leaves no selection, so edit and
  // delete become disabled.
  if (FList->Count() > 0) SelectRow(0);
  UpdateActions();
  // Reported last, after the grid and actions already show what was read.
  SayIfReadFailed(read);
}

int TPermissionSectionForm::SelectedRow() const {
  const QModelIndexList rows = grdData->selectionModel()->selectedRows();
  // A selection pointing past the list's end counts as no selection, so SelectedRole returns
  // nullptr rather than reading outside the list.
  if (rows.isEmpty() || rows.first().row() >= FList->Count()) return -1;
  return rows.first().row();
}

TRole* TPermissionSectionForm::SelectedRole() const {
  const int row = SelectedRow();
  return row < 0 ? nullptr : FList->Items(row);
}

void TPermissionSectionForm::SelectRow(int row) {
  if (row < 0 || row >= FList->Count()) return;
  const QModelIndex index = FDataSource->index(row, 0);
  // Setting the current index with ClearAndSelect and Rows selects the whole row as well, which
  // fires selectionChanged and thus UpdateActions.
  grdData->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grdData->scrollTo(index);
}

void TPermissionSectionForm::UpdateActions() {
  const TRole* role = SelectedRole();
  // The administrator role can be selected but never becomes changeable; any other role needs only
  // to be selected.
  const bool changeable = role && role->ID() != QLatin1String(kAdministratorRoleID);
  AddAction->setEnabled(HasRight(QStringLiteral("AddAction")));
  EditAction->setEnabled(changeable && HasRight(QStringLiteral("EditAction")));
  DeleteAction->setEnabled(changeable && HasRight(QStringLiteral("DeleteAction")));
}

void TPermissionSectionForm::FocusRecord(const QString& id) {
  // Linear search by ID; when the ID is no longer listed, the selection stays as it was.
  for (int row = 0; row < FList->Count(); ++row)
    if (FList->Items(row)->ID() == id) {
      SelectRow(row);
      break;
    }
  UpdateActions();
}

void TPermissionSectionForm::AddExecute() {
  if (!AddAction->isEnabled()) return;
  // The right is checked again at the moment of use; when it is gone, the actions are re-evaluated
  // so the stale button turns off.
  if (!RightStillHeld(FormName(), AddAction->objectName(), this)) {
    UpdateActions();
    return;
  }
  // Records this form and action as the acting right for the rest of the call; the dialog's OK
  // checks it through ActingRightHeld.
  TActingRight acting(FormName(), AddAction->objectName());
  auto role = std::make_unique<TRole>();
  // A cancelled or unsaved dialog drops the new role with the unique_ptr and leaves the list
  // unchanged.
  if (!TRoleEditForm::Execute(*role, this)) return;
  const QString id = role->ID();
  // The saved role joins the list without a new search. Its ID is read first, because the pointer
  // is moved into the list.
  FList->Add(std::move(role));
  FocusRecord(id);
}

void TPermissionSectionForm::EditExecute() {
  const TRole* selected = SelectedRole();
  if (!EditAction->isEnabled() || !selected) return;
  if (!RightStillHeld(FormName(), EditAction->objectName(), this)) {
    UpdateActions();
    return;
  }
  TActingRight acting(FormName(), EditAction->objectName());
  // The dialog works on a copy, so the listed role changes only through the re-read in Search.
  TRole copy;
  copy.Assign(*selected);
  if (!TRoleEditForm::Execute(copy, this)) return;
  // Search reselects row 0 before FocusRecord moves to the edited role. When the role no longer
  // matches the filter, row 0 stays selected.
  Search();
  FocusRecord(copy.ID());
}

void TPermissionSectionForm::DeleteExecute() {
  const TRole* selected = SelectedRole();
  if (!DeleteAction->isEnabled() || !selected) return;
  if (!RightStillHeld(FormName(), DeleteAction->objectName(), this)) {
    UpdateActions();
    return;
  }
  TActingRight acting(FormName(), DeleteAction->objectName());
  if (!ConfirmDialog(GetCaption(QStringLiteral("RoleDelete"), QStringLiteral("Are you sure you want to delete this role?")),
                     this))
    return;
  // The row is taken before the delete, so the list entry removed below is the one that was
  // selected.
  const int row = SelectedRow();
  bool inUse = false;
  // inUse separates a role still in use from other failures; either way the role stays in the
  // list.
  if (const TResult deleted = FrameManager->DeleteRole(selected->ID(), &inUse); !deleted) {
    if (inUse)
      ShowInfo(GetCaption(QStringLiteral("RoleCannotDelete"), QStringLiteral("This role can't be deleted. It's already used.")),
               this);
    else
      ShowInfo(WithCause(GetCaption(QStringLiteral("RoleNotDeleted"),
                                    QStringLiteral("The role could not be deleted; it is kept.")),
                         deleted.IsFailed() ? deleted.Why() : QString()),
               this);
    return;
  }
  FList->Delete(row);
  // Worked: deleting row 4 of 5 leaves 4 rows, and min(4, 3) selects the new last row 3; deleting
  // row 1 selects the role that moved into row 1.
  if (FList->Count() > 0) SelectRow(std::min(row, FList->Count() - 1));
  UpdateActions();
}
