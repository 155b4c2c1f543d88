/*
 * Shows and edits the entries of one lookup type in a read-only table whose TLookupDataSource
 * model reads the dialog's own TLookupList. The list is loaded through FrameManager when the
 * dialog is built, and the first row is selected. Add and Edit pass an entry to
 * TTypeEditForm::Execute and then refresh the table and the selection. Delete asks for
 * confirmation, deletes through FrameManager->DeleteLookup, and reloads the stored list through
 * ShowStored when that fails. UpdateActions enables Edit and Delete only while a row is selected,
 * and it runs on every selection change.
 */
#include "ui/settings/LookupEditFrm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/LookupDSClasses.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/TypeEditFrm.h"

TLookupEditForm::TLookupEditForm(int lookupType, const QString& title, const QString& caption, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("LookupEditForm"), parent),
      FLookupType(lookupType),
      FTitle(title),
      FCaption(caption),
      FList(std::make_unique<TLookupList>()) {
  SetResizable();  // it holds a list: the clerk may want it larger
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(10);

  // Heading band in the fields' colours (white on a light desktop), with the type's
  // name large in the link colour (navy on a light desktop).
  auto* heading = new QWidget(this);
  heading->setObjectName(QStringLiteral("pnlCaption"));
  heading->setAutoFillBackground(true);
  QPalette headingPalette = heading->palette();
  headingPalette.setColor(QPalette::Window, headingPalette.color(QPalette::Base));
  headingPalette.setColor(QPalette::WindowText, headingPalette.color(QPalette::Text));
  heading->setPalette(headingPalette);
  auto* headingLayout = new QHBoxLayout(heading);
  headingLayout->setContentsMargins(14, 12, 14, 12);
  lblCaption = new QLabel(heading);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  QFont headingFont = lblCaption->font();
  headingFont.setPointSize(14);
  headingFont.setBold(true);
  lblCaption->setFont(headingFont);
  QPalette captionPalette = lblCaption->palette();
  captionPalette.setColor(QPalette::WindowText, headingPalette.color(QPalette::Link));
  lblCaption->setPalette(captionPalette);
  headingLayout->addWidget(lblCaption);
  layout->addWidget(heading);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  layout->addWidget(rule);

  grdLookup = new QTableView(this);
  grdLookup->setObjectName(QStringLiteral("grdLookup"));
  grdLookup->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdLookup->setSelectionMode(QAbstractItemView::SingleSelection);
  grdLookup->setAlternatingRowColors(true);
  grdLookup->setWordWrap(false);
  grdLookup->verticalHeader()->hide();
  // Rows are the font's height plus 8 pixels, so a 16-pixel font gives 24-pixel rows.
  grdLookup->verticalHeader()->setDefaultSectionSize(grdLookup->fontMetrics().height() + 8);
  grdLookup->horizontalHeader()->setHighlightSections(false);
  grdLookup->horizontalHeader()->setStretchLastSection(true);
  grdLookup->setMinimumSize(520, 280);
  auto* gridRow = new QHBoxLayout;
  gridRow->setContentsMargins(12, 0, 12, 0);
  gridRow->addWidget(grdLookup);
  layout->addLayout(gridRow, 1);

  AddAction = new QAction(this);
  AddAction->setObjectName(QStringLiteral("AddAction"));
  EditAction = new QAction(this);
  EditAction->setObjectName(QStringLiteral("EditAction"));
  DeleteAction = new QAction(this);
  DeleteAction->setObjectName(QStringLiteral("DeleteAction"));
  addActions({AddAction, EditAction, DeleteAction});

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 0, 12, 0);
  btnAdd = ActionButton(AddAction, QStringLiteral("btnAdd"), this);
  btnEdit = ActionButton(EditAction, QStringLiteral("btnEdit"), this);
  btnDelete = ActionButton(DeleteAction, QStringLiteral("btnDelete"), this);
  btnClose = new QPushButton(this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  for (QPushButton* button : {btnAdd, btnEdit, btnDelete, btnClose}) {
    button->setMinimumWidth(88);
    // Enter closes the editor wherever the focus is, as the default button should.
    button->setAutoDefault(false);
  }
  btnClose->setDefault(true);
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnEdit);
  buttons->addWidget(btnDelete);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);

  // The model must exist before ApplyCaptions, which sets its column captions.
  FDataSource = new TLookupDataSource(FList.get(), this);
  grdLookup->setModel(FDataSource);
  ApplyCaptions();
  // Columns 0 and 1 (name and code) get fixed widths; the description column is the last section,
  // so it stretches over the rest.
  grdLookup->setColumnWidth(0, 170);
  grdLookup->setColumnWidth(1, 100);
  // A failed read is reported in this dialog, and the dialog still opens.
  SayIfNotRead(FrameManager->LoadLookupList(FList.get(), FLookupType), this);
  // FocusRow ignores row 0 of an empty list, so nothing is selected then. The selection signal is
  // connected only below, so UpdateActions is called here by hand.
  FocusRow(0);
  UpdateActions();

  // This is connected after setModel because setModel gives the view a new selection model; an
  // earlier connection would watch the replaced one.
  connect(grdLookup->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TLookupEditForm::UpdateActions);
  // A double click edits only when Edit is enabled, that is, only while a row is selected.
  connect(grdLookup, &QTableView::doubleClicked, this, [this] {
    if (EditAction->isEnabled()) EditAction->trigger();
  });
  connect(AddAction, &QAction::triggered, this, &TLookupEditForm::AddClick);
  connect(EditAction, &QAction::triggered, this, &TLookupEditForm::EditClick);
  connect(DeleteAction, &QAction::triggered, this, &TLookupEditForm::DeleteClick);
  // Esc reaches QDialog::reject as well.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TLookupEditForm::~TLookupEditForm() {
  // The model detaches from the list when it goes, so it must go first.
  grdLookup->setModel(nullptr);
  // The model is deleted here and not left to the dialog's child cleanup, because that cleanup
  // runs in the QWidget destructor, after FList has already been freed.
  delete FDataSource;
}

void TLookupEditForm::ApplyCaptions() {
  setWindowTitle(FTitle);
  lblCaption->setText(FTitle);
  AddAction->setText(GetCaption(AddAction->objectName(), QStringLiteral("&Add...")));
  EditAction->setText(GetCaption(EditAction->objectName(), QStringLiteral("&Edit...")));
  DeleteAction->setText(GetCaption(DeleteAction->objectName(), QStringLiteral("&Delete")));
  btnClose->setText(GetControlCaption(btnClose, QStringLiteral("&Close")));
  // The name column names the type instead of the generic "Name".
  const QString nameCaption = FCaption.isEmpty() ? GetCaption(QStringLiteral("colName"), QStringLiteral("Name")) : FCaption;
  FDataSource->SetColumnCaptions({nameCaption, GetCaption(QStringLiteral("colCode"), QStringLiteral("Code")),
                                  GetCaption(QStringLiteral("colDescription"), QStringLiteral("Description"))});
}

// ApplyCaptions set this label to FTitle.
QString TLookupEditForm::TypeName() const { return lblCaption->text(); }

int TLookupEditForm::SelectedRow() const {
  const QModelIndexList rows = grdLookup->selectionModel()->selectedRows();
  // Single selection mode gives at most one selected row.
  return rows.isEmpty() ? -1 : rows.first().row();
}

TLookup* TLookupEditForm::SelectedEntry() const {
  const int row = SelectedRow();
  // The range check keeps a selection that no longer matches a list row from reaching Items.
  return row >= 0 && row < FList->Count() ? FList->Items(row) : nullptr;
}

void TLookupEditForm::FocusRow(int row) {
  if (row < 0 || row >= FList->Count()) return;
  const QModelIndex index = FDataSource->index(row, 0);
  // ClearAndSelect with Rows replaces any selection with the whole row and makes it current. The
  // resulting selectionChanged reaches UpdateActions once the constructor's connection exists.
  grdLookup->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grdLookup->scrollTo(index);
}

void TLookupEditForm::UpdateActions() {
  // Adding is always possible, even when the list is empty.
  AddAction->setEnabled(true);
  const bool selected = SelectedEntry() != nullptr;
  EditAction->setEnabled(selected);
  DeleteAction->setEnabled(selected);
}

void TLookupEditForm::AddClick() {
  // The entry is owned here until it is added; when the entry dialog is cancelled, it is freed on
  // return.
  auto entry = std::make_unique<TLookup>();
  entry->SetLookupTypeID(FLookupType);
  if (!TTypeEditForm::Execute(*entry, TypeName(), this)) return;
  // The ID is read before the entry is moved into the list, after which this function no longer
  // holds it.
  const QString id = entry->ID();
  FList->Add(std::move(entry));
  // The search runs back from the last row and stops at row 0 without testing it, so row 0 is
  // selected when no row has the ID. With six rows and the new entry at row 2, it tests rows 5, 4
  // and 3 and stops at 2.
  int row = FList->Count() - 1;
  while (row > 0 && FList->Items(row)->ID() != id) --row;
  FocusRow(row);
  UpdateActions();
  grdLookup->setFocus();
}

void TLookupEditForm::EditClick() {
  TLookup* entry = SelectedEntry();
  if (!entry) return;
  // The result is not checked: the rows are repainted whether the entry dialog was accepted or
  // cancelled.
  TTypeEditForm::Execute(*entry, TypeName(), this);
  FDataSource->RowsChanged();
  UpdateActions();
  grdLookup->setFocus();
}

void TLookupEditForm::DeleteClick() {
  // The row is kept so that a neighbouring row can be selected after the deletion.
  const int row = SelectedRow();
  TLookup* entry = SelectedEntry();
  if (!entry) return;
  const QString message =
      GetCaption(QStringLiteral("LookupDelete"), QStringLiteral("Are you sure you want to delete this %s?"))
          .replace(QLatin1String("%s"), TypeName());
  if (!ConfirmDialog(message, this)) return;
  // SayIfNotStored gives true when the deletion failed. The list is then reloaded as stored, and
  // the entry's row is selected again if it is still there.
  if (SayIfNotStored(
          FrameManager->DeleteLookup(entry->ID()),
          GetCaption(QStringLiteral("LookupNotDeleted"), QStringLiteral("The %s could not be deleted; it is kept."))
              .replace(QLatin1String("%s"), TypeName()),
          this)) {
    ShowStored(entry->ID());
    return;
  }
  // The entry leaves the list only after the stored deletion has succeeded.
  FList->Delete(row);
  // The row above is selected, so deleting row 3 selects row 2. Deleting row 0 asks for row -1,
  // which FocusRow ignores, and the check below then selects the new row 0. An emptied list leaves
  // nothing selected.
  FocusRow(row - 1);
  if (SelectedRow() < 0) FocusRow(0);
  UpdateActions();
  grdLookup->setFocus();
}

void TLookupEditForm::ShowStored(QString currentID) {
  SayIfNotRead(FrameManager->LoadLookupList(FList.get(), FLookupType), this);
  // This is the same backward search as in AddClick. An ID that is gone ends on row 0, and an
  // empty list gives -1, which FocusRow ignores.
  int row = FList->Count() - 1;
  while (row > 0 && FList->Items(row)->ID() != currentID) --row;
  FocusRow(row);
  UpdateActions();
  grdLookup->setFocus();
}
