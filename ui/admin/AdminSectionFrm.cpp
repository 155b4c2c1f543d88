/*
 * Shows staff administration: a department tree on the left and, on the right, a staff grid with a
 * notes pane beside it. Picking a tree node makes Search have FrameManager fill FList with that
 * node's staff, and the grid's model shows that list; the grid selection then drives the note text
 * and which staff actions are enabled. Every action handler checks its right again, runs a dialog
 * or a confirmation, and then reloads or rebuilds the tree and list so the counts and rows match
 * the cache. Tree items carry their department ID, name and staff count in data roles, and the
 * root carries empty strings.
 */
#include "ui/admin/AdminSectionFrm.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/DepartmentClasses.h"
#include "model/StaffDSClasses.h"
#include "ui/admin/DepartmentEditFrm.h"
#include "ui/admin/StaffEditFrm.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DialogBaseFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/RtfUtils.h"
#include "ui/framework/DescriptionEditFrm.h"

// FList is created in the initializer list because the data source built later keeps a pointer to
// it; Initialize runs after the connections, so the root selection made by Search re-enters Search
// through currentItemChanged.
TAdminSectionForm::TAdminSectionForm(QWidget* parent)
    : TSectionBaseForm(QStringLiteral("AdminSectionForm"), parent), FList(std::make_unique<TStaffList>()) {
  SetDefaultFont(this);
  // The object names given here are the keys that HasRight and RightStillHeld look up for each
  // action.
  DepartmentAddAction = NewFormAction("DepartmentAddAction", this);
  DepartmentEditAction = NewFormAction("DepartmentEditAction", this);
  DepartmentDeleteAction = NewFormAction("DepartmentDeleteAction", this);
  StaffAddAction = NewFormAction("StaffAddAction", this);
  StaffEditAction = NewFormAction("StaffEditAction", this);
  StaffDeleteAction = NewFormAction("StaffDeleteAction", this);
  ResetPasswordAction = NewFormAction("ResetPasswordAction", this);
  DescriptionEditAction = NewFormAction("DescriptionEditAction", this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);

  grpGroups = new QGroupBox(this);
  grpGroups->setObjectName(QStringLiteral("grpGroups"));
  grpGroups->setFixedWidth(230);
  auto* treeLayout = new QVBoxLayout(grpGroups);
  treeLayout->setContentsMargins(6, 8, 6, 6);
  tvDepartment = new QTreeWidget(grpGroups);
  tvDepartment->setObjectName(QStringLiteral("tvDepartment"));
  tvDepartment->setHeaderHidden(true);
  tvDepartment->setColumnCount(1);
  // The delegate draws the rich node text built by RtfGroupNodeText and RtfItemNodeText.
  tvDepartment->setItemDelegate(new TRtfItemDelegate(tvDepartment));
  // A custom menu lets TreeContextMenu make the node under the cursor current before the menu
  // opens.
  tvDepartment->setContextMenuPolicy(Qt::CustomContextMenu);
  treeLayout->addWidget(tvDepartment, 1);
  layout->addWidget(grpGroups);

  QSplitter* splitter = MakeDataSplitter(this);
  layout->addWidget(splitter, 1);

  const TDataPages pages = MakeDataPages(splitter);
  pgcData = pages.Tabs;
  DataPage = pages.Page;
  grdData = MakeDataGrid(DataPage);
  // Parented to the form but deleted by hand in the destructor, after the grid lets go of it.
  FDataSource = new TStaffDataSource(FList.get(), this);
  grdData->setModel(FDataSource);
  pages.Layout->addWidget(grdData, 1);
  pages.Layout->addLayout(ActionButtonRow(DataPage, {{StaffAddAction, "btnAdd"},
                                                     {StaffEditAction, "btnEdit"},
                                                     {StaffDeleteAction, "btnDelete"},
                                                     {ResetPasswordAction, "btnResetPassword"}}));

  const TDescriptionPages description = MakeDescriptionPages(splitter, DescriptionEditAction);
  pgcDescription = description.Tabs;
  DescriptionTab = description.Page;
  memDescription = description.Note;

  FTreeMenu = new QMenu(this);
  FTreeMenu->setObjectName(QStringLiteral("pmDepartment"));
  FTreeMenu->addAction(DepartmentAddAction);
  FTreeMenu->addAction(DepartmentEditAction);
  FTreeMenu->addAction(DepartmentDeleteAction);

  connect(DepartmentAddAction, &QAction::triggered, this, &TAdminSectionForm::DepartmentAddExecute);
  connect(DepartmentEditAction, &QAction::triggered, this, &TAdminSectionForm::DepartmentEditExecute);
  connect(DepartmentDeleteAction, &QAction::triggered, this, &TAdminSectionForm::DepartmentDeleteExecute);
  connect(StaffAddAction, &QAction::triggered, this, &TAdminSectionForm::StaffAddExecute);
  connect(StaffEditAction, &QAction::triggered, this, &TAdminSectionForm::StaffEditExecute);
  connect(StaffDeleteAction, &QAction::triggered, this, &TAdminSectionForm::StaffDeleteExecute);
  connect(ResetPasswordAction, &QAction::triggered, this, &TAdminSectionForm::ResetPasswordExecute);
  connect(DescriptionEditAction, &QAction::triggered, this, &TAdminSectionForm::DescriptionEditExecute);
  // The signal's item arguments are dropped; Search reads the current item itself.
  connect(tvDepartment, &QTreeWidget::currentItemChanged, this, &TAdminSectionForm::Search);
  connect(tvDepartment, &QTreeWidget::customContextMenuRequested, this, &TAdminSectionForm::TreeContextMenu);
  // A mouse click moves the current row before it moves the selection; the rules and
  // the note follow the selection, so they are re-read once it has moved too.
  connect(grdData->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    ShowDescription();
    UpdateActions();
  });
  connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    ShowDescription();
    UpdateActions();
  });
  // A double-click goes through the action, so the selection and rights rules that enable Edit
  // still apply.
  connect(grdData, &QTableView::doubleClicked, this, [this] {
    if (StaffEditAction->isEnabled()) StaffEditAction->trigger();
  });
  Initialize();
}

TAdminSectionForm::~TAdminSectionForm() {
  // The layout is saved while the grid still has its model and columns.
  SaveGridLayout(FormName(), grdData);
  // The model detaches from the list when it goes, so it goes first.
  grdData->setModel(nullptr);
  delete FDataSource;
}

void TAdminSectionForm::Initialize() {
  // Captions come first so the footer and column headings exist before the grid layout is loaded.
  ApplyCaptions();
  BuildTree();
  Search();
  LoadGridLayout(FormName(), grdData);
  // Names and departments would show cut at the stored default width before anyone
  // has sized them; the check-box column only needs its heading.
  for (int column = 0; column < TStaffDataSource::kStatusColumn; ++column)
    if (grdData->columnWidth(column) <= 64) grdData->setColumnWidth(column, 140);
  // Example: a stored width of 50 for the department column becomes 140, while 100 stays 100; the
  // status column gets the header's size hint instead.
  QHeaderView* header = grdData->horizontalHeader();
  if (grdData->columnWidth(TStaffDataSource::kStatusColumn) <= 64)
    grdData->setColumnWidth(TStaffDataSource::kStatusColumn, header->sectionSizeHint(TStaffDataSource::kStatusColumn));
  // Viewport resizes reach eventFilter, which refits the name column.
  grdData->viewport()->installEventFilter(this);
  FitNameColumn();
}

// Example: a viewport 800 wide with the other columns at 140, 140, 140 and 100 leaves 280 for the
// name; if what is left is no more than the header's minimum section size, the name column keeps
// its width.
void TAdminSectionForm::FitNameColumn() {
  // The name takes the width the other columns leave, so the grid has no empty band
  // on the right and the check boxes stay beside their heading.
  int others = 0;
  // Starts at 1 because column 0 is the name column being fitted.
  for (int column = 1; column < FDataSource->columnCount(); ++column) others += grdData->columnWidth(column);
  const int available = grdData->viewport()->width() - others;
  if (available > grdData->horizontalHeader()->minimumSectionSize()) grdData->setColumnWidth(0, available);
}

bool TAdminSectionForm::eventFilter(QObject* watched, QEvent* event) {
  // The event is never consumed here; the base class still sees every event.
  if (watched == grdData->viewport() && event->type() == QEvent::Resize) FitNameColumn();
  return TSectionBaseForm::eventFilter(watched, event);
}

void TAdminSectionForm::ApplyCaptions() {
  grpGroups->setTitle(GetControlCaption(grpGroups, QStringLiteral("Staff Management")));
  pgcData->setTabText(0, GetControlCaption(DataPage, QStringLiteral("Data")));
  pgcDescription->setTabText(0, GetControlCaption(DescriptionTab, QStringLiteral("Notes")));
  StaffAddAction->setText(GetActionCaption(StaffAddAction, QStringLiteral("&Add")));
  StaffEditAction->setText(GetActionCaption(StaffEditAction, QStringLiteral("&Edit")));
  StaffDeleteAction->setText(GetActionCaption(StaffDeleteAction, QStringLiteral("&Delete")));
  ResetPasswordAction->setText(GetActionCaption(ResetPasswordAction, QStringLiteral("Reset &Password")));
  DescriptionEditAction->setText(GetActionCaption(DescriptionEditAction, QStringLiteral("Ed&it")));
  DepartmentAddAction->setText(GetActionCaption(DepartmentAddAction, QStringLiteral("&Add Department")));
  DepartmentEditAction->setText(GetActionCaption(DepartmentEditAction, QStringLiteral("&Edit Department")));
  DepartmentDeleteAction->setText(GetActionCaption(DepartmentDeleteAction, QStringLiteral("&Delete Department")));
  // The five captions are given in column order: name, phone, department, permission and status.
  FDataSource->SetColumnCaptions({GetCaption(QStringLiteral("colName"), QStringLiteral("Name")),
                                  GetCaption(QStringLiteral("colPhone"), QStringLiteral("Phone")),
                                  GetCaption(QStringLiteral("colDepartment"), QStringLiteral("Department")),
                                  GetCaption(QStringLiteral("colRole"), QStringLiteral("Permission")),
                                  GetCaption(QStringLiteral("colStatus"), QStringLiteral("Allow system login"))});
  AddFooterCount(grdData, QStringLiteral(",0 ") + GetCaption(QStringLiteral("StaffTotal"), QStringLiteral("Record(s)")),
                 QStringLiteral("colName"));
  // The root shows the hotel's name, which a language switch leaves alone; the counts
  // are rebuilt with the tree.
}

// The current node's ID is remembered, the tree is rebuilt with signals blocked, and the node with
// that ID is made current again, or the root if it is gone. If nothing was current before, nothing
// is current after.
void TAdminSectionForm::BuildTree() {
  QTreeWidgetItem* selected = SelectedNode();
  const bool hadSelection = selected != nullptr;
  const QString selectedID = selected ? selected->data(0, kIDRole).toString() : QString();
  {
    const QSignalBlocker blocker(tvDepartment);
    tvDepartment->clear();
    auto* root = new QTreeWidgetItem(tvDepartment);
    root->setText(0, RtfGroupNodeText(FrameManager->GetCompanyName()));
    root->setIcon(0, QIcon(QStringLiteral(":/icons/staff.png")));
    root->setData(0, kNameRole, QString());
    root->setData(0, kCountRole, QString());
    root->setData(0, kIDRole, QString());
    QTreeWidgetItem* reselect = root;
    const TDepartmentList* departments = FrameManager->GetDepartments();
    for (int i = 0; i < departments->Count(); ++i) {
      const TDepartment* department = departments->Items(i);
      // The count is stored as a string, and UpdateTreeActions only allows Delete when it equals
      // "0".
      const int count = FrameManager->CountStaffInDepartment(department->ID());
      auto* node = new QTreeWidgetItem(root);
      node->setText(0, RtfItemNodeText(department->Name(), count, false));
      node->setData(0, kNameRole, department->Name());
      node->setData(0, kCountRole, QString::number(count));
      node->setData(0, kIDRole, department->ID());
      // When the root was current, selectedID is empty and reselect stays on the root.
      if (!selectedID.isEmpty() && department->ID() == selectedID) reselect = node;
    }
    root->setExpanded(true);
    // Because signals are blocked, this does not run Search; callers that need fresh rows call
    // Search themselves.
    if (hadSelection) tvDepartment->setCurrentItem(reselect);
  }
  // Runs after the blocker is gone so the department actions match the new current item.
  UpdateTreeActions();
}

QTreeWidgetItem* TAdminSectionForm::SelectedNode() const { return tvDepartment->currentItem(); }

// Any node below the root counts as a department, and the top-level root does not.
bool TAdminSectionForm::IsDepartmentNode(const QTreeWidgetItem* node) const { return node && node->parent(); }

// With no current node, selecting the root emits currentItemChanged and Search runs again with the
// root; an empty tree does nothing. Otherwise FList is refilled for the node's ID and the first
// row is selected.
void TAdminSectionForm::Search() {
  QTreeWidgetItem* node = SelectedNode();
  if (!node) {
    if (tvDepartment->topLevelItemCount() == 0) return;
    // Selecting the root searches (through the selection change).
    tvDepartment->setCurrentItem(tvDepartment->topLevelItem(0));
    return;
  }
  FrameManager->FilterStaff(FList.get(), node->data(0, kIDRole).toString());
  // An empty list leaves nothing selected, so SelectedStaff returns null and the staff actions
  // that need a row are disabled.
  if (FList->Count() > 0)
    grdData->selectionModel()->setCurrentIndex(FDataSource->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ShowDescription();
  UpdateActions();
  UpdateTreeActions();
}

TStaff* TAdminSectionForm::SelectedStaff() const {
  const QModelIndexList rows = grdData->selectionModel()->selectedRows();
  // A selected row at or past the end of the list gives null, not an out-of-range item.
  if (rows.isEmpty() || rows.first().row() >= FList->Count()) return nullptr;
  return FList->Items(rows.first().row());
}

void TAdminSectionForm::UpdateActions() {
  const TStaff* staff = SelectedStaff();
  const bool selected = staff != nullptr;
  // Add needs only the right, not a selected row.
  StaffAddAction->setEnabled(HasRight(StaffAddAction->objectName()));
  StaffEditAction->setEnabled(selected && HasRight(StaffEditAction->objectName()));
  // The administrator keeps the system reachable; nobody deletes himself.
  StaffDeleteAction->setEnabled(selected && HasRight(StaffDeleteAction->objectName()) &&
                                staff->ID() != QLatin1String(kAdministratorStaffID) &&
                                staff->ID() != FrameManager->GetCurrentStaff()->ID());
  ResetPasswordAction->setEnabled(selected && HasRight(ResetPasswordAction->objectName()));
  DescriptionEditAction->setEnabled(selected && HasRight(DescriptionEditAction->objectName()));
}

// On the root (or with no node) only Add is visible, and on a department node only Edit and Delete
// are. Delete is also disabled for the default department and for any department whose stored
// count is not "0".
void TAdminSectionForm::UpdateTreeActions() {
  const QTreeWidgetItem* node = SelectedNode();
  const bool department = IsDepartmentNode(node);
  DepartmentAddAction->setVisible(!department);
  DepartmentEditAction->setVisible(department);
  DepartmentDeleteAction->setVisible(department);
  DepartmentAddAction->setEnabled(node && HasRight(DepartmentAddAction->objectName()));
  DepartmentEditAction->setEnabled(department && HasRight(DepartmentEditAction->objectName()));
  DepartmentDeleteAction->setEnabled(department && HasRight(DepartmentDeleteAction->objectName()) &&
                                     node->data(0, kIDRole).toString() != QLatin1String(kDefaultDepartmentID) &&
                                     node->data(0, kCountRole).toString() == QLatin1String("0"));
}

void TAdminSectionForm::ShowDescription() {
  const TStaff* staff = SelectedStaff();
  // With no staff selected, the note is cleared.
  memDescription->setPlainText(staff ? FrameManager->GetStaffDescription(staff->ID()) : QString());
}

// If no row has the ID, the selection is left as it is, but the note and actions are still
// refreshed.
void TAdminSectionForm::FocusStaff(const QString& id) {
  for (int row = 0; row < FList->Count(); ++row)
    if (FList->Items(row)->ID() == id) {
      const QModelIndex index = FDataSource->index(row, 0);
      grdData->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      grdData->scrollTo(index);
      break;
    }
  ShowDescription();
  UpdateActions();
}

QMenu* TAdminSectionForm::PrepareTreeMenu(const QPoint& pos) {
  // Right-clicking empty space keeps the current node, and the menu acts on that node.
  if (QTreeWidgetItem* node = tvDepartment->itemAt(pos)) tvDepartment->setCurrentItem(node);
  UpdateTreeActions();
  return FTreeMenu;
}

void TAdminSectionForm::TreeContextMenu(const QPoint& pos) {
  QMenu* menu = PrepareTreeMenu(pos);
  // With no current node, no menu is shown.
  if (!SelectedNode()) return;
  menu->popup(tvDepartment->viewport()->mapToGlobal(pos + QPoint(kMenuOffset, 0)));
}

// ---- departments ----

void TAdminSectionForm::DepartmentAddExecute() {
  // The right is checked again when the action runs; if it is gone, both action sets are
  // re-evaluated and nothing happens.
  if (!RightStillHeld(FormName(), DepartmentAddAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  // Re-derives the enabled state from the current node, so a stale enabled flag cannot run the
  // action.
  UpdateTreeActions();
  if (!DepartmentAddAction->isEnabled() || !SelectedNode()) return;
  // The acting-right object lives until the handler returns, so it covers the dialog, the reload
  // and the rebuild.
  TActingRight acting(FormName(), DepartmentAddAction->objectName());
  TDepartment department;
  // Cancel returns without reloading anything.
  if (!TDepartmentEditForm::Execute(department, this)) return;
  // Reloading first lets BuildTree show the new department, and BuildTree keeps the node that was
  // current.
  SayIfReadFailed(FrameManager->ReloadDepartments());
  BuildTree();
}

void TAdminSectionForm::DepartmentEditExecute() {
  if (!RightStillHeld(FormName(), DepartmentEditAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  UpdateTreeActions();
  const QTreeWidgetItem* node = SelectedNode();
  if (!DepartmentEditAction->isEnabled() || !IsDepartmentNode(node)) return;
  TActingRight acting(FormName(), DepartmentEditAction->objectName());
  // Looked up by the ID stored on the node; if the cache no longer has it, nothing happens.
  const TDepartment* department = FrameManager->GetDepartments()->FindByID(node->data(0, kIDRole).toString());
  if (!department) return;
  // A copy: a failed save leaves the cache as it was; the reload brings the change.
  TDepartment copy;
  copy.Assign(*department);
  if (!TDepartmentEditForm::Execute(copy, this)) return;
  SayIfReadFailed(FrameManager->ReloadDepartments());
  BuildTree();
}

void TAdminSectionForm::DepartmentDeleteExecute() {
  if (!RightStillHeld(FormName(), DepartmentDeleteAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  UpdateTreeActions();
  const QTreeWidgetItem* node = SelectedNode();
  if (!DepartmentDeleteAction->isEnabled() || !IsDepartmentNode(node)) return;
  TActingRight acting(FormName(), DepartmentDeleteAction->objectName());
  // The ID is read before the modal confirmation.
  const QString id = node->data(0, kIDRole).toString();
  if (!ConfirmDialog(GetCaption(QStringLiteral("DepartmentDelete"),
                                QStringLiteral("Are you sure you want to delete this department?")),
                     this))
    return;
  // DeleteDepartment sets inUse, and it picks which message is shown.
  bool inUse = false;
  if (const TResult deleted = FrameManager->DeleteDepartment(id, &inUse); !deleted) {
    // "Already used" only when it is; a write that failed says so and why.
    if (inUse)
      ShowInfo(GetCaption(QStringLiteral("DepartmentCannotDelete"),
                          QStringLiteral("This department can't be deleted. It's already used.")),
               this);
    else
      ShowInfo(WithCause(GetCaption(QStringLiteral("DepartmentNotDeleted"),
                                    QStringLiteral("The department could not be deleted; it is kept.")),
                         deleted.IsFailed() ? deleted.Why() : QString()),
               this);
  }
  // The reload and rebuild run whether or not the delete worked. Search then refreshes the grid,
  // because BuildTree may have fallen back to the root without emitting a signal.
  SayIfReadFailed(FrameManager->ReloadDepartments());
  BuildTree();
  Search();
}

// ---- staff ----

void TAdminSectionForm::StaffAddExecute() {
  // The staff handlers check the enabled state before the right, the reverse of the department
  // handlers.
  UpdateActions();
  if (!StaffAddAction->isEnabled()) return;
  if (!RightStillHeld(FormName(), StaffAddAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  TActingRight acting(FormName(), StaffAddAction->objectName());
  TStaff staff;
  // The dialog fills the staff it is given, and its ID afterwards is used to focus the saved row.
  if (!TStaffEditForm::Execute(staff, this)) return;
  // Rebuilding updates the department counts, Search refills the list, and FocusStaff selects the
  // saved person if the current filter includes them.
  BuildTree();
  Search();
  FocusStaff(staff.ID());
}

void TAdminSectionForm::StaffEditExecute() {
  UpdateActions();
  const TStaff* selected = SelectedStaff();
  if (!StaffEditAction->isEnabled() || !selected) return;
  if (!RightStillHeld(FormName(), StaffEditAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  TActingRight acting(FormName(), StaffEditAction->objectName());
  // A copy, so that Cancel leaves the list untouched.
  TStaff copy;
  copy.Assign(*selected);
  if (!TStaffEditForm::Execute(copy, this)) return;
  BuildTree();
  Search();
  FocusStaff(copy.ID());
}

void TAdminSectionForm::StaffDeleteExecute() {
  UpdateActions();
  const TStaff* selected = SelectedStaff();
  if (!StaffDeleteAction->isEnabled() || !selected) return;
  if (!RightStillHeld(FormName(), StaffDeleteAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  TActingRight acting(FormName(), StaffDeleteAction->objectName());
  // The ID is copied because selected points into FList, which the later Search refills.
  const QString id = selected->ID();
  if (!ConfirmDialog(GetCaption(QStringLiteral("StaffDelete"), QStringLiteral("Are you sure you want to delete this user?")),
                     this))
    return;
  (void)SayIfNotStored(
      FrameManager->DeleteStaff(id),
      GetCaption(QStringLiteral("StaffNotDeleted"), QStringLiteral("The user could not be deleted, please try again.")),
      this);
  // The tree and list are rebuilt whether the delete was stored or not, so SayIfNotStored's result
  // is not needed.
  BuildTree();
  Search();
}

void TAdminSectionForm::ResetPasswordExecute() {
  UpdateActions();
  const TStaff* selected = SelectedStaff();
  if (!ResetPasswordAction->isEnabled() || !selected) return;
  if (!RightStillHeld(FormName(), ResetPasswordAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  TActingRight acting(FormName(), ResetPasswordAction->objectName());
  const QString id = selected->ID();
  if (!ConfirmDialog(GetCaption(QStringLiteral("ResetPassword"),
                                QStringLiteral("Are you sure you want to reset the password of this user?")),
                     this))
    return;
  // The success message shows only when SayIfNotStored returns false.
  if (!SayIfNotStored(FrameManager->ResetPassword(id),
                      GetCaption(QStringLiteral("ResetFail"),
                                 QStringLiteral("The password could not be reset, it is unchanged. Please try again.")),
                      this))
    ShowInfo(GetCaption(QStringLiteral("ResetSuccess"), QStringLiteral("The password has been resetted.")), this);
  // The section's copies carry the digest: keep them as current as the cache.
  const int row = grdData->selectionModel()->currentIndex().row();
  // With no current node, the list is filtered with an empty ID.
  FrameManager->FilterStaff(FList.get(), SelectedNode() ? SelectedNode()->data(0, kIDRole).toString() : QString());
  FocusStaff(row >= 0 && row < FList->Count() ? FList->Items(row)->ID() : id);
}

void TAdminSectionForm::DescriptionEditExecute() {
  UpdateActions();
  const TStaff* selected = SelectedStaff();
  if (!DescriptionEditAction->isEnabled() || !selected) return;
  if (!RightStillHeld(FormName(), DescriptionEditAction->objectName(), this)) {
    UpdateActions();
    UpdateTreeActions();
    return;
  }
  TActingRight acting(FormName(), DescriptionEditAction->objectName());
  const QString id = selected->ID();
  // Starts from the note on screen, which ShowDescription loaded for this staff.
  QString text = memDescription->toPlainText();
  // The dialog stores and stays open with the text when that fails: a note typed
  // against a locked or full database is never lost.
  if (!TDescriptionEditForm::Execute(
          &text, [&id](const QString& note) { return FrameManager->SaveStaffDescription(id, note); }, this))
    return;
  // The note pane is updated only if the same staff is still selected, so it never shows one
  // person's note beside another.
  const TStaff* now = SelectedStaff();
  if (now && now->ID() == id) memDescription->setPlainText(text);
}
