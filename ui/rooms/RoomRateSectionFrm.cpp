/*
 * Shows room types as top-level tree nodes with their rates as child nodes, and the current rate's
 * plan as a read-only grid of weeks starting on Sunday. The constructor wires four actions to the
 * tree, its context menu, the side buttons and the grid, then runs ApplyCaptions, LoadData,
 * BuildTree and FocusChanged in that order. FocusChanged is the hub: it enables actions for the
 * current node and the user's rights, stamps FPlanLoadedOn and reloads or clears the plan. Add,
 * edit and delete patch the tree in place, while UpdateExecute turns the grid selection into dates
 * through SelectionRange for the rate plan dialog.
 */
#include "ui/rooms/RoomRateSectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "model/RatePlanDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/RtfUtils.h"
#include "ui/rooms/RatePlanEditFrm.h"
#include "ui/rooms/RoomRateEditFrm.h"

namespace {
// Fixed height of each week row in the plan grid; the vertical header is hidden and its sections
// cannot be resized.
constexpr int kPlanRowHeight = 50;
// The tree's context menu opens this many pixels to the right of the click point (see
// TreeContextMenu).
constexpr int kMenuOffset = 5;
// Text colour of cells without a price, kept even when such a cell is selected.
const QColor kNoPriceText(128, 128, 128);
// Default captions for the grid columns. Column 0 is Sunday, which SelectionRange relies on when
// it counts days from the first Sunday of the loaded week.
const char* const kDayCaptions[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Plan cells: date over amount, centred; a priced cell (its text holds the currency
// symbol) in bold, any other in grey.
class TRatePlanCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    // Rows and selection in the palette's colours, readable in any palette.
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight)
                                            : palette.color(index.row() % 2 ? QPalette::AlternateBase : QPalette::Base));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString symbol = FrameManager ? FrameManager->CurrencySymbol() : QString();
    // A cell counts as priced only when the currency symbol is non-empty and appears in its text.
    // With no FrameManager or an empty symbol, every cell is drawn grey and regular.
    const bool priced = !symbol.isEmpty() && text.contains(symbol);
    QFont font = option.font;
    font.setBold(priced);
    painter->setFont(font);
    painter->setPen(priced ? palette.color(selected ? QPalette::HighlightedText : QPalette::Text) : kNoPriceText);
    QString shown = text;
    // Carriage returns in the model text become line feeds, so drawText breaks the cell into
    // separate lines.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    painter->drawText(option.rect.adjusted(2, 2, -2, -2), Qt::AlignCenter, shown);
    QColor line = palette.color(QPalette::Mid);
    line.setAlpha(120);
    painter->setPen(line);
    // Each cell draws only its right and bottom edges, and with every neighbour doing the same the
    // cells form a full grid; this is why showGrid is turned off.
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // Restoring undoes the font and pen changes, so the next cell starts from the painter's
    // earlier state.
    painter->restore();
  }
};

// A small text-less button for an action: a click triggers it, its enabled state
// follows it; its tool tip is its own hint.
QToolButton* IconButton(QAction* action, const char* name, QStyle::StandardPixmap icon, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  // The button starts in the action's current state and then follows each changed signal. The
  // lambda's connection has the button as its context, so it ends when the button is destroyed.
  button->setEnabled(action->isEnabled());
  QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
  return button;
}
}  // namespace

TRoomRateSectionForm::TRoomRateSectionForm(QWidget* parent)
    : TSectionBaseForm(QStringLiteral("RoomRateSectionForm"), parent),
      FRoomTypes(std::make_unique<TRoomTypeList>()),
      FRoomRates(std::make_unique<TRoomRateList>()),
      FRatePlan(std::make_unique<TRatePlanRecordList>()) {
  // Each action's object name doubles as its right name. FocusChanged checks HasRight with the
  // same string, and the Execute slots pass objectName() to RightStillHeld and TActingRight.
  AddAction = NewFormAction("AddAction", this);
  EditAction = NewFormAction("EditAction", this);
  DeleteAction = NewFormAction("DeleteAction", this);
  UpdateAction = NewFormAction("UpdateAction", this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  grpData = new QGroupBox(this);
  grpData->setObjectName(QStringLiteral("grpData"));
  grpData->setMinimumWidth(220);
  auto* left = new QVBoxLayout(grpData);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  btnAdd = IconButton(AddAction, "btnAdd", QStyle::SP_FileDialogNewFolder, grpData);
  btnEdit = IconButton(EditAction, "btnEdit", QStyle::SP_FileDialogDetailedView, grpData);
  btnDelete = IconButton(DeleteAction, "btnDelete", QStyle::SP_TrashIcon, grpData);
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnEdit);
  buttons->addWidget(btnDelete);
  buttons->addStretch(1);
  left->addLayout(buttons);
  tvRoomRate = new QTreeWidget(grpData);
  tvRoomRate->setObjectName(QStringLiteral("tvRoomRate"));
  tvRoomRate->setHeaderHidden(true);
  tvRoomRate->setColumnCount(1);
  tvRoomRate->setItemDelegate(new TRtfItemDelegate(tvRoomRate));
  tvRoomRate->setContextMenuPolicy(Qt::CustomContextMenu);
  left->addWidget(tvRoomRate, 1);
  layout->addWidget(grpData);

  MainTab = new QTabWidget(this);
  MainTab->setObjectName(QStringLiteral("MainTab"));
  tabRatePlan = new QWidget(MainTab);
  tabRatePlan->setObjectName(QStringLiteral("tabRatePlan"));
  auto* right = new QVBoxLayout(tabRatePlan);
  // The data source holds a raw pointer to FRatePlan. FRatePlan is declared before
  // FRatePlanSource, so it is destroyed after the source that points into it.
  FRatePlanSource = std::make_unique<TRatePlanRecordDataSource>(FRatePlan.get());
  grdRatePlan = new QTableView(tabRatePlan);
  grdRatePlan->setObjectName(QStringLiteral("grdRatePlan"));
  grdRatePlan->setModel(FRatePlanSource.get());
  grdRatePlan->setItemDelegate(new TRatePlanCellDelegate(grdRatePlan));
  grdRatePlan->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // ContiguousSelection keeps the selection to one rectangle of cells, so the bounding box that
  // UpdateExecute computes matches what was selected.
  grdRatePlan->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grdRatePlan->setSelectionBehavior(QAbstractItemView::SelectItems);
  grdRatePlan->setShowGrid(false);  // drawn by the delegate in the plan's own colour
  grdRatePlan->setSortingEnabled(false);
  grdRatePlan->verticalHeader()->hide();
  grdRatePlan->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdRatePlan->verticalHeader()->setDefaultSectionSize(kPlanRowHeight);
  grdRatePlan->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grdRatePlan->setContextMenuPolicy(Qt::CustomContextMenu);
  right->addWidget(grdRatePlan, 1);
  btnUpdate = new QPushButton(tabRatePlan);
  btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
  connect(btnUpdate, &QPushButton::clicked, UpdateAction, &QAction::trigger);
  // btnUpdate is a plain push button not made by IconButton, so it mirrors UpdateAction's enabled
  // state and caption here, including caption changes made by ApplyCaptions.
  connect(UpdateAction, &QAction::changed, btnUpdate, [this] {
    btnUpdate->setEnabled(UpdateAction->isEnabled());
    btnUpdate->setText(UpdateAction->text());
  });
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(btnUpdate);
  right->addLayout(buttonRow);
  MainTab->addTab(tabRatePlan, QString());
  layout->addWidget(MainTab, 1);

  FTreeMenu = new QMenu(this);
  FTreeMenu->addAction(AddAction);
  FTreeMenu->addAction(EditAction);
  FTreeMenu->addAction(DeleteAction);
  FGridMenu = new QMenu(this);
  FGridMenu->addAction(UpdateAction);

  connect(AddAction, &QAction::triggered, this, &TRoomRateSectionForm::AddExecute);
  connect(EditAction, &QAction::triggered, this, &TRoomRateSectionForm::EditExecute);
  connect(DeleteAction, &QAction::triggered, this, &TRoomRateSectionForm::DeleteExecute);
  connect(UpdateAction, &QAction::triggered, this, &TRoomRateSectionForm::UpdateExecute);
  connect(tvRoomRate, &QTreeWidget::currentItemChanged, this, &TRoomRateSectionForm::FocusChanged);
  connect(tvRoomRate, &QTreeWidget::customContextMenuRequested, this, &TRoomRateSectionForm::TreeContextMenu);
  // Double-clicking a type node does nothing. A rate node opens the edit dialog only while
  // EditAction is enabled.
  connect(tvRoomRate, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
    if (IsRateNode(node) && EditAction->isEnabled()) EditAction->trigger();
  });
  connect(grdRatePlan, &QTableView::customContextMenuRequested, this,
          [this](const QPoint& pos) { FGridMenu->popup(grdRatePlan->viewport()->mapToGlobal(pos)); });

  // Everything starts disabled, and FocusChanged at the end decides. ApplyCaptions needs
  // FRatePlanSource to exist already, and FocusChanged must be called explicitly because BuildTree
  // blocks the tree's signals.
  for (QAction* action : {AddAction, EditAction, DeleteAction, UpdateAction}) action->setEnabled(false);
  btnUpdate->setEnabled(false);
  ApplyCaptions();
  LoadData();
  BuildTree();
  FocusChanged();
}

TRoomRateSectionForm::~TRoomRateSectionForm() {
  // The grid's model goes first: the view must not outlive it with a dangling pointer.
  grdRatePlan->setModel(nullptr);
}

void TRoomRateSectionForm::ApplyCaptions() {
  btnAdd->setToolTip(GetControlCaption(
      btnAdd, QStringLiteral("Add Room Rate Description`You can click here to add a room rate name, then select it to "
                             "setup room rates")));
  btnEdit->setToolTip(GetControlCaption(
      btnEdit,
      QStringLiteral("Edit Room Rate Description`You can click here to change the current selected room rate name")));
  btnDelete->setToolTip(GetControlCaption(
      btnDelete, QStringLiteral("Delete Selected Room Rate`You can click here to delete the current selected room rate")));
  AddAction->setText(GetActionCaption(AddAction, QStringLiteral("&Add Room Rate Description")));
  EditAction->setText(GetActionCaption(EditAction, QStringLiteral("&Edit Room Rate Description")));
  DeleteAction->setText(GetActionCaption(DeleteAction, QStringLiteral("&Delete Room Rate Description")));
  UpdateAction->setText(GetActionCaption(UpdateAction, QStringLiteral("Edit &Rate")));
  btnUpdate->setText(UpdateAction->text());
  grpData->setTitle(GetControlCaption(grpData, QStringLiteral("Room Rates")));
  MainTab->setTabText(0, GetControlCaption(MainTab, QStringLiteral("Rate Plan")));
  QStringList captions;
  // Each of the seven column captions is looked up by the data source's column name, falling back
  // to the English day name.
  for (int i = 0; i < 7; ++i)
    captions << GetCaption(TRatePlanRecordDataSource::ColumnName(i), QLatin1String(kDayCaptions[i]));
  FRatePlanSource->SetCaptions(captions);
}

// Clearing the tree removes the old current node, so the load, build, FocusChanged order brings
// the actions and the plan back in line with the new tree.
void TRoomRateSectionForm::RoomTypesChanged() {
  LoadData();
  BuildTree();
  FocusChanged();
}

void TRoomRateSectionForm::LoadData() {
  // Both reads always run; &= merges their results, so a failure in either is reported once
  // through SayIfReadFailed.
  TResult read = FrameManager->SearchRoomTypes(FRoomTypes.get(), QString());
  read &= FrameManager->GetRoomRates(FRoomRates.get());
  SayIfReadFailed(read);
}

void TRoomRateSectionForm::BuildTree() {
  // Blocking signals stops clear() and each insert from firing currentItemChanged into
  // FocusChanged; callers run FocusChanged once afterwards.
  const QSignalBlocker blocker(tvRoomRate);
  tvRoomRate->clear();
  TRoomRateList rates;
  for (int i = 0; i < FRoomTypes->Count(); ++i) {
    const TRoomType* type = FRoomTypes->Items(i);
    auto* typeNode = new QTreeWidgetItem(tvRoomRate);
    typeNode->setText(0, RtfGroupNodeText(type->Name()));
    typeNode->setIcon(0, QIcon(QStringLiteral(":/icons/roomtype.png")));
    typeNode->setData(0, kNameRole, type->Name());
    typeNode->setData(0, kIDRole, type->ID());
    // A type node stores an empty room type ID. Rate nodes store their type's ID in this role, and
    // AddExecute reads it.
    typeNode->setData(0, kRoomTypeIDRole, QString());
    // rates is reused for each type. A rate whose room type is not among FRoomTypes gets no node.
    FRoomRates->CopyByRoomType(&rates, type->ID());
    for (int j = 0; j < rates.Count(); ++j) AddRateNode(typeNode, *rates.Items(j));
  }
  tvRoomRate->expandAll();
}

// Returns the new child node so AddExecute can make it current.
QTreeWidgetItem* TRoomRateSectionForm::AddRateNode(QTreeWidgetItem* typeNode, const TRoomRate& rate) {
  auto* node = new QTreeWidgetItem(typeNode);
  node->setText(0, RtfItemNodeText(rate.Name(), -1, false));
  node->setIcon(0, QIcon(QStringLiteral(":/icons/roomrate.png")));
  node->setData(0, kNameRole, rate.Name());
  node->setData(0, kIDRole, rate.ID());
  node->setData(0, kRoomTypeIDRole, rate.RoomTypeID());
  return node;
}

// Only rate nodes have a parent: types are top-level, and a null node is neither.
bool TRoomRateSectionForm::IsRateNode(const QTreeWidgetItem* node) const { return node && node->parent(); }

void TRoomRateSectionForm::FocusChanged() {
  QTreeWidgetItem* node = tvRoomRate->currentItem();
  const bool rateNode = IsRateNode(node);
  // Add needs any current node, since a new rate takes its room type from either a type node or a
  // rate node. Edit, Delete and Update need a rate node.
  AddAction->setEnabled(node && HasRight(QStringLiteral("AddAction")));
  EditAction->setEnabled(rateNode && HasRight(QStringLiteral("EditAction")));
  DeleteAction->setEnabled(rateNode && HasRight(QStringLiteral("DeleteAction")));
  UpdateAction->setEnabled(rateNode && HasRight(QStringLiteral("UpdateAction")));
  // The plan's load date is stamped on every focus change, including when the plan is cleared.
  // SelectionRange counts grid rows from the week of this date.
  FPlanLoadedOn = QDate::currentDate();
  if (rateNode)
    SayIfReadFailed(FrameManager->GetRatePlan(FRatePlan.get(), node->data(0, kIDRole).toString()));
  else
    FRatePlan->Clear();
}

void TRoomRateSectionForm::TreeContextMenu(const QPoint& pos) {
  // Right-clicking an item makes it current first, so the menu's actions are enabled for that
  // item. On empty space, the menu acts on the node that is already current.
  if (QTreeWidgetItem* node = tvRoomRate->itemAt(pos)) tvRoomRate->setCurrentItem(node);
  FTreeMenu->popup(tvRoomRate->viewport()->mapToGlobal(pos + QPoint(kMenuOffset, 0)));
}

void TRoomRateSectionForm::AddExecute() {
  // The right is checked again when the action runs. If it was lost, FocusChanged re-evaluates
  // HasRight and disables the action.
  if (!AddAction->isEnabled()) return;
  if (!RightStillHeld(FormName(), AddAction->objectName(), this)) {
    FocusChanged();
    return;
  }
  // The acting right lasts until this method returns, so it covers the whole dialog.
  TActingRight acting(FormName(), AddAction->objectName());
  QTreeWidgetItem* node = tvRoomRate->currentItem();
  auto rate = std::make_unique<TRoomRate>();
  rate->SetStatus(1);
  // The new rate, preset to status 1, is also preset to the current node's room type: a rate
  // node's stored type ID, or a type node's own ID.
  if (node) rate->SetRoomTypeID(IsRateNode(node) ? node->data(0, kRoomTypeIDRole).toString()
                                                 : node->data(0, kIDRole).toString());
  if (!TRoomRateEditForm::Execute(*rate, this)) return;
  // The reference is taken before the move, because rate is null once moved.
  const TRoomRate& added = *rate;
  FRoomRates->Add(std::move(rate));
  for (int i = 0; i < tvRoomRate->topLevelItemCount(); ++i) {
    QTreeWidgetItem* typeNode = tvRoomRate->topLevelItem(i);
    // The node goes under the type node that matches the room type chosen in the dialog. Making it
    // current runs FocusChanged and loads its plan. With no matching type node, no node is added.
    if (typeNode->data(0, kIDRole).toString() != added.RoomTypeID()) continue;
    tvRoomRate->setCurrentItem(AddRateNode(typeNode, added));
    break;
  }
  tvRoomRate->expandAll();
}

void TRoomRateSectionForm::EditExecute() {
  QTreeWidgetItem* node = tvRoomRate->currentItem();
  if (!EditAction->isEnabled() || !IsRateNode(node)) return;
  if (!RightStillHeld(FormName(), EditAction->objectName(), this)) {
    FocusChanged();
    return;
  }
  TActingRight acting(FormName(), EditAction->objectName());
  TRoomRate* rate = FRoomRates->FindByID(node->data(0, kIDRole).toString());
  if (!rate) return;
  // The dialog edits a copy, so a cancelled or failed store leaves the list entry untouched. The
  // node and the entry change only after the dialog is accepted.
  TRoomRate copy;
  copy.Assign(*rate);
  if (!TRoomRateEditForm::Execute(copy, this)) return;
  node->setText(0, RtfItemNodeText(copy.Name(), -1, false));
  node->setData(0, kNameRole, copy.Name());
  rate->Assign(copy);
}

void TRoomRateSectionForm::DeleteExecute() {
  QTreeWidgetItem* node = tvRoomRate->currentItem();
  if (!DeleteAction->isEnabled() || !IsRateNode(node)) return;
  if (!RightStillHeld(FormName(), DeleteAction->objectName(), this)) {
    FocusChanged();
    return;
  }
  TActingRight acting(FormName(), DeleteAction->objectName());
  if (!ConfirmDialog(GetCaption(QStringLiteral("RoomRateDelete"), QStringLiteral("Are you sure you want to delete this rate?")),
                     this))
    return;
  if (!FrameManager->DeleteRoomRate(node->data(0, kIDRole).toString())) return;  // still there: keep the node
  delete node;
  // The deleted node was the current one, so FocusChanged re-evaluates the actions and the plan
  // for whatever node the tree now holds as current.
  FocusChanged();
}

bool TRoomRateSectionForm::SelectionRange(const QDate& loadedOn, const QDate& today, int topRow, int leftColumn,
                                          int bottomRow, int rightColumn, QDate* begin, QDate* end) {
  // A negative top or left means no cell is selected; begin and end are then left unchanged.
  if (topRow < 0 || leftColumn < 0) return false;
  // Example: if WeekdayIndex gives 3 for loadedOn, firstSunday is three days earlier and is the
  // date of row 0, column 0. The cell at row 1, column 2 is then 7*1+2 = 9 days after firstSunday.
  // Only begin is clamped to today, so a selection that lies wholly in the past yields an end
  // before begin.
  const QDate firstSunday = loadedOn.addDays(-WeekdayIndex(loadedOn));
  *begin = std::max(firstSunday.addDays(7 * topRow + leftColumn), today);
  *end = firstSunday.addDays(7 * bottomRow + rightColumn);
  return true;
}

void TRoomRateSectionForm::UpdateExecute() {
  QTreeWidgetItem* node = tvRoomRate->currentItem();
  if (!UpdateAction->isEnabled() || !IsRateNode(node)) return;
  if (!RightStillHeld(FormName(), UpdateAction->objectName(), this)) {
    FocusChanged();
    return;
  }
  TActingRight acting(FormName(), UpdateAction->objectName());
  const QString rateID = node->data(0, kIDRole).toString();
  // All four values stay at -1 when nothing is selected. Otherwise the loop reduces the selected
  // cells to their bounding rows and columns.
  int top = -1, left = -1, bottom = -1, rightCol = -1;
  for (const QModelIndex& index : grdRatePlan->selectionModel()->selectedIndexes()) {
    if (top < 0 || index.row() < top) top = index.row();
    if (left < 0 || index.column() < left) left = index.column();
    bottom = std::max(bottom, index.row());
    rightCol = std::max(rightCol, index.column());
  }
  QDate begin, end;
  bool accepted;
  // The selected columns become the weekday range. With nothing selected, the dialog gets all
  // seven weekdays (0 to 6) and null dates. End is passed before begin here, as in
  // RegisterRatePlanEditor.
  if (SelectionRange(FPlanLoadedOn, QDate::currentDate(), top, left, bottom, rightCol, &begin, &end))
    accepted = TRatePlanEditForm::Execute(rateID, left, rightCol, end, begin, this);
  else
    accepted = TRatePlanEditForm::Execute(rateID, 0, 6, QDate(), QDate(), this);
  if (!accepted) return;
  // FocusChanged reloads the plan for the same rate and stamps FPlanLoadedOn again.
  FocusChanged();
  // The reloaded plan starts at this week again, so the grid shows its start too
  // instead of staying wherever the selection had scrolled it.
  grdRatePlan->clearSelection();
  grdRatePlan->scrollToTop();
}

void RegisterRatePlanEditor() {
  TRoomTypeSectionForm::SetRatePlanEditor(
      [](const QString& roomRateID, const QDate& beginDate, const QDate& endDate, QWidget* parent) {
        // The callback always offers all seven weekdays and drops the dialog's result.
        TRatePlanEditForm::Execute(roomRateID, 0, 6, endDate, beginDate, parent);
      });
}
