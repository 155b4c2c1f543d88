#include "ui/framework/ListSectionFrm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/ListDataSource.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DialogBaseFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/DescriptionEditFrm.h"

namespace {

// A filter label asks for a little more than its text's measured width: text with
// accented letters is drawn a few pixels wider than measured, and a label sized
// exactly clipped it ("Teléfono" showed as "Teléfonc").
class TFilterLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize sizeHint() const override { return QLabel::sizeHint() + QSize(kSpare, 0); }
  QSize minimumSizeHint() const override { return QLabel::minimumSizeHint() + QSize(kSpare, 0); }

 private:
  static constexpr int kSpare = 6;
};

}  // namespace

TListSectionForm::TListSectionForm(const QString& formName, TListSectionTexts texts, QWidget* parent)
    : TSectionBaseForm(formName, parent), FTexts(std::move(texts)) {
  SetDefaultFont(this);
  SearchAction = NewFormAction("SearchAction", this);
  AddAction = NewFormAction("AddAction", this);
  EditAction = NewFormAction("EditAction", this);
  DeleteAction = NewFormAction("DeleteAction", this);
  DescriptionEditAction = NewFormAction("DescriptionEditAction", this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);

  grpGroups = new QGroupBox(this);
  grpGroups->setObjectName(QStringLiteral("grpGroups"));
  FFilterLayout = new QHBoxLayout(grpGroups);
  FFilterLayout->setContentsMargins(10, 8, 10, 10);
  FFilterLayout->setSpacing(6);
  QPushButton* btnSearch = ActionButton(SearchAction, QStringLiteral("btnSearch"), grpGroups);
  btnSearch->setMinimumWidth(96);
  FFilterLayout->addSpacing(6);
  FFilterLayout->addWidget(btnSearch);
  FFilterLayout->addStretch(1);
  layout->addWidget(grpGroups);

  QSplitter* splitter = MakeDataSplitter(this);
  layout->addWidget(splitter, 1);

  const TDataPages pages = MakeDataPages(splitter);
  pgcData = pages.Tabs;
  DataPage = pages.Page;
  grdData = MakeDataGrid(DataPage);
  grdData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grdData->viewport()->installEventFilter(this);
  pages.Layout->addWidget(grdData, 1);
  FGridButtons =
      ActionButtonRow(DataPage, {{AddAction, "btnAdd"}, {EditAction, "btnEdit"}, {DeleteAction, "btnDelete"}});
  pages.Layout->addLayout(FGridButtons);

  const TDescriptionPages description = MakeDescriptionPages(splitter, DescriptionEditAction);
  pgcDescription = description.Tabs;
  DescriptionTab = description.Page;
  memDescription = description.Note;
  memDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  connect(SearchAction, &QAction::triggered, this, &TListSectionForm::Search);
  connect(AddAction, &QAction::triggered, this, &TListSectionForm::AddExecute);
  connect(EditAction, &QAction::triggered, this, &TListSectionForm::EditExecute);
  connect(DeleteAction, &QAction::triggered, this, &TListSectionForm::DeleteExecute);
  connect(DescriptionEditAction, &QAction::triggered, this, &TListSectionForm::DescriptionEditExecute);
  // A double click acts on the row under the mouse, whatever the selection held.
  connect(grdData, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    FocusRow(index.row());
    if (EditAction->isEnabled()) EditAction->trigger();
  });
}

QLineEdit* TListSectionForm::AddFilterField(const QString& labelName, const QString& editName) {
  auto* label = new TFilterLabel(grpGroups);
  label->setObjectName(labelName);
  auto* edit = new QLineEdit(grpGroups);
  edit->setObjectName(editName);
  edit->setMinimumWidth(150);
  LimitTextField(edit);
  label->setBuddy(edit);
  // Before the search button (which sits after a spacing, before the stretch).
  const int at = FFilterLayout->count() - 3;
  if (at > 0) FFilterLayout->insertSpacing(at, 10);
  FFilterLayout->insertWidget(FFilterLayout->count() - 3, label);
  FFilterLayout->insertWidget(FFilterLayout->count() - 3, edit);
  connect(edit, &QLineEdit::returnPressed, SearchAction, &QAction::trigger);
  return edit;
}

void TListSectionForm::AddFilterWidget(QWidget* widget, int spacingBefore) {
  widget->setParent(grpGroups);
  // Before the search button (which sits after a spacing, before the stretch).
  const int at = FFilterLayout->count() - 3;
  if (at > 0 && spacingBefore > 0) FFilterLayout->insertSpacing(at, spacingBefore);
  FFilterLayout->insertWidget(FFilterLayout->count() - 3, widget);
}

QPushButton* TListSectionForm::AddGridButton(QAction* action, const QString& objectName) {
  QPushButton* button = ActionButton(action, objectName, DataPage);
  button->setMinimumWidth(88);
  // Before the stretch that closes the row.
  FGridButtons->insertWidget(FGridButtons->count() - 1, button);
  return button;
}

QLabel* TListSectionForm::FilterLabel(const QString& labelName) const {
  return grpGroups->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly);
}

void TListSectionForm::AttachModel(QAbstractItemModel* model) {
  grdData->setModel(model);
  FModelAttached = true;
  // The selection, not the current row: a click moves the current row before it
  // selects, and a click on the empty part of the grid clears the selection while the
  // current row stays, so only the selection's own signal tells which row the user
  // sees chosen, for the mouse and the keyboard alike.
  connect(grdData->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    ShowDescription();
    UpdateActions();
  });
}

void TListSectionForm::DetachModel() {
  if (!FModelAttached) return;
  SaveGridLayout(FormName(), grdData);
  grdData->setModel(nullptr);
  FModelAttached = false;
}

namespace {
bool DeferFirstSearch = false;
}  // namespace

void TListSectionForm::SetDeferFirstSearch(bool defer) { DeferFirstSearch = defer; }

void TListSectionForm::SectionShown() {
  RunDeferredSearch();
  // The keys go to the list the clerk came for: arrows move in it, and a section may
  // turn typed letters into its search.
  grdData->setFocus(Qt::OtherFocusReason);
}

void TListSectionForm::RunDeferredSearch() {
  if (!FSearched) Search();
}

void TListSectionForm::Initialize() {
  ApplyCaptions();
  if (!DeferFirstSearch) Search();
  else UpdateActions();
  LoadGridLayout(FormName(), grdData);
  FitColumns();
  FitColumnsToTexts(grdData);
}

void TListSectionForm::ApplyCaptions() {
  grpGroups->setTitle(GetControlCaption(grpGroups, FTexts.Group));
  SearchAction->setText(GetActionCaption(SearchAction, QStringLiteral("Search(F5)")));
  AddAction->setText(GetActionCaption(AddAction, QStringLiteral("&Add...")));
  EditAction->setText(GetActionCaption(EditAction, QStringLiteral("&Edit...")));
  DeleteAction->setText(GetActionCaption(DeleteAction, FTexts.DeleteAction));
  DescriptionEditAction->setText(GetActionCaption(DescriptionEditAction, QStringLiteral("Ed&it...")));
  pgcData->setTabText(0, GetControlCaption(DataPage, FTexts.DataPage));
  // By page, not position: a subclass may put its own pages before the Notes page.
  pgcDescription->setTabText(pgcDescription->indexOf(DescriptionTab),
                             GetControlCaption(DescriptionTab, QStringLiteral("Notes")));
  std::vector<QString> captions;
  const QAbstractItemModel* model = grdData->model();
  for (size_t column = 0; model && column < FTexts.ColumnCaptions.size(); ++column)
    captions.push_back(GetCaption(model->headerData(int(column), Qt::Horizontal, kColumnNameRole).toString(),
                                  FTexts.ColumnCaptions[column]));
  SetColumnCaptions(captions);
  AddFooterCount(grdData, QStringLiteral(",0 ") + GetCaption(FTexts.TotalIdent, QStringLiteral("Record(s)")), 0);
}

void TListSectionForm::Search() {
  // Taken before the rows are read: whatever is stored from now on makes the list stale.
  FSearchMark = FrameManager ? FrameManager->DataMark() : TDataMark();
  const TResult read = SearchRecords();
  // After the search, which fills an emptied date field with today.
  FSearchKey = SearchKey();
  FSearched = true;
  const quint64 shown = FDescriptionsShown;
  FocusRow(0);
  if (FDescriptionsShown == shown) ShowDescription();
  UpdateActions();
  SayIfReadFailed(read);
}

void TListSectionForm::SearchIfStale() {
  if (FSearched && FrameManager && FSearchKey == SearchKey() && !FrameManager->DataChangedSince(FSearchMark)) return;
  Search();
}

QString TListSectionForm::SearchKey() const {
  QStringList parts{QDate::currentDate().toString(Qt::ISODate)};
  for (const QLineEdit* edit : grpGroups->findChildren<QLineEdit*>()) parts << edit->text();
  for (const QComboBox* list : grpGroups->findChildren<QComboBox*>()) parts << QString::number(list->currentIndex());
  return parts.join(QChar(0));
}

int TListSectionForm::SelectedRow() const {
  if (!grdData->selectionModel()) return -1;
  const QModelIndexList rows = grdData->selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  const int row = rows.first().row();
  return row < RecordCount() ? row : -1;
}

void TListSectionForm::FocusRow(int row) {
  if (row < 0 || row >= RecordCount()) return;
  const QModelIndex index = grdData->model()->index(row, 0);
  grdData->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grdData->scrollTo(index);
}

void TListSectionForm::FocusRecord(const QString& id) {
  int row = RecordCount() - 1;
  while (row >= 0 && RecordID(row) != id) --row;
  if (row < 0) row = FocusLastRowWhenMissing() ? RecordCount() - 1 : 0;
  FocusRow(row);
}

void TListSectionForm::UpdateActions() {
  const bool selected = SelectedRow() >= 0;
  AddAction->setEnabled(HasRight(AddAction->objectName()));
  EditAction->setEnabled(selected && HasRight(EditAction->objectName()));
  DeleteAction->setEnabled(selected && HasRight(DeleteAction->objectName()));
  DescriptionEditAction->setEnabled(selected && HasRight(DescriptionEditAction->objectName()));
  UpdateSectionActions(selected);
}

void TListSectionForm::ShowDescription() {
  ++FDescriptionsShown;
  const int row = SelectedRow();
  memDescription->setPlainText(row < 0 ? QString() : LoadDescription(RecordID(row)));
  ShowRecordDetails(row);
}

bool TListSectionForm::MayRun(QAction* action) {
  if (!action->isEnabled()) return false;
  if (RightStillHeld(FormName(), action->objectName(), this)) return true;
  UpdateActions();  // the buttons show what is left
  return false;
}

void TListSectionForm::AddExecute() {
  if (!MayRun(AddAction)) return;
  const QString id = [this] {
    TActingRight acting(FormName(), AddAction->objectName());
    return AddRecord();
  }();
  if (id.isEmpty()) return;
  Search();
  FocusRecord(id);
  UpdateActions();
}

void TListSectionForm::EditExecute() {
  const int row = SelectedRow();
  if (row < 0 || !MayRun(EditAction)) return;
  const QString id = [this, row] {
    TActingRight acting(FormName(), EditAction->objectName());
    return EditRecord(row);
  }();
  if (id.isEmpty()) return;
  Search();
  FocusRecord(id);
  UpdateActions();
}

void TListSectionForm::DeleteExecute() {
  const int row = SelectedRow();
  if (row < 0 || !MayRun(DeleteAction)) return;
  if (!ConfirmDialog(DeleteQuestion(row), this)) return;
  // The question may have stood open while the right was taken away.
  if (!MayRun(DeleteAction)) return;
  const TResult deleted = DeleteRecord(RecordID(row));
  if (!deleted) {
    // Nothing was deleted: say so and leave the list and its selection as they are.
    ShowInfo(WithCause(Caption(QStringLiteral("Common"), QStringLiteral("RecordNotDeleted"),
                     QStringLiteral("The record could not be deleted, please try again.")), deleted.Why()),
             this);
    return;
  }
  // The list keeps its place: the row that took the deleted one's place (or the new
  // last row) is focused, not the first.
  Search();
  if (RecordCount() > 0) {
    FocusRow(qMin(row, RecordCount() - 1));
    UpdateActions();
  }
}

QString TListSectionForm::DeleteQuestion(int row) const {
  Q_UNUSED(row);
  return GetCaption(FTexts.DeleteIdent, FTexts.DeleteQuestion);
}

void TListSectionForm::DescriptionEditExecute() {
  const int row = SelectedRow();
  if (row < 0 || !MayRun(DescriptionEditAction)) return;
  const QString id = RecordID(row);
  QString text = memDescription->toPlainText();
  TActingRight acting(FormName(), DescriptionEditAction->objectName());
  // The dialog stores through the section and stays open with the text when that
  // fails, so a note typed against a locked or full database is never lost.
  if (!TDescriptionEditForm::Execute(&text, [this, &id](const QString& note) { return SaveDescription(id, note); },
                                     this))
    return;
  // The selection may have moved while the dialog was up (a refresh from outside):
  // show the note only when the box still belongs to that record.
  const int now = SelectedRow();
  if (now >= 0 && RecordID(now) == id) memDescription->setPlainText(text);
}

void TListSectionForm::FitColumns() {
  if (!FitsColumnsToWidth()) return;
  // Columns share the grid's width in the proportions of their current widths, as
  // the grid did with its auto-width columns; the proportions are what is saved.
  QHeaderView* header = grdData->horizontalHeader();
  const int count = header->count();
  const int available = grdData->viewport()->width();
  int total = 0;
  for (int column = 0; column < count; ++column)
    if (!header->isSectionHidden(column)) total += header->sectionSize(column);
  if (count == 0 || total <= 0 || available <= 0 || total == available) return;
  int used = 0;
  int last = -1;
  for (int column = 0; column < count; ++column) {
    if (header->isSectionHidden(column)) continue;
    const int width = qMax(header->minimumSectionSize(), header->sectionSize(column) * available / total);
    header->resizeSection(column, width);
    used += width;
    last = column;
  }
  if (last >= 0 && used != available)
    header->resizeSection(last, qMax(header->minimumSectionSize(), header->sectionSize(last) + available - used));
  // A caption or a footer sum is never cut to keep the proportions: the grid scrolls.
  FitColumnsToTexts(grdData);
}

bool TListSectionForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdData->viewport() && event->type() == QEvent::Resize) FitColumns();
  return TSectionBaseForm::eventFilter(watched, event);
}
