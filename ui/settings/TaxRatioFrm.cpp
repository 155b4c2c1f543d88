/*
 * Shows the tax ratios in a read-only, single-selection grid, backed by a TTaxRatioDataSource over
 * the dialog's own TTaxRatioList, which FrameManager fills at construction. Add and Edit run
 * TTaxRatioEditForm on a fresh ratio or on a copy, then put the result into the list. Delete asks
 * first, deletes through FrameManager and then reads the whole list again. After each step
 * FocusRow picks the row to select, and UpdateButtons enables Edit and Delete only while a row is
 * selected.
 */
#include "ui/settings/TaxRatioFrm.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/EditUtils.h"
#include "model/TaxRatioDSClasses.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/settings/TaxRatioEditFrm.h"

TTaxRatioForm::TTaxRatioForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("TaxRatioForm"), parent), FList(std::make_unique<TTaxRatioList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);

  grdTaxRatio = new QTableView(this);
  grdTaxRatio->setObjectName(QStringLiteral("grdTaxRatio"));
  grdTaxRatio->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdTaxRatio->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTaxRatio->setSelectionMode(QAbstractItemView::SingleSelection);
  grdTaxRatio->setWordWrap(false);
  grdTaxRatio->verticalHeader()->hide();
  grdTaxRatio->verticalHeader()->setDefaultSectionSize(grdTaxRatio->fontMetrics().height() + 8);
  grdTaxRatio->horizontalHeader()->setHighlightSections(false);
  // Columns share the grid's width.
  grdTaxRatio->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grdTaxRatio->setMinimumSize(380, 240);
  // Alternating rows and the selection in the palette's colours, readable in any palette.
  grdTaxRatio->setAlternatingRowColors(true);
  layout->addWidget(grdTaxRatio, 1);

  auto* buttons = new QHBoxLayout;
  btnAdd = new QPushButton(this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnEdit = new QPushButton(this);
  btnEdit->setObjectName(QStringLiteral("btnEdit"));
  btnDelete = new QPushButton(this);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnClose = new QPushButton(this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  for (QPushButton* button : {btnAdd, btnEdit, btnDelete, btnClose}) {
    button->setMinimumWidth(80);
    // Enter closes the dialog wherever the focus is, as the default button should.
    button->setAutoDefault(false);
  }
  btnClose->setDefault(true);
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnEdit);
  buttons->addWidget(btnDelete);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);

  // The model is given a pointer to the list FList owns, so that list must stay alive as long as
  // the model does.
  FDataSource = new TTaxRatioDataSource(FList.get(), this);
  grdTaxRatio->setModel(FDataSource);
  ApplyCaptions();
  // The list is read after the model is attached. SayIfNotRead reports a failed read, and the
  // dialog still opens with whatever the list holds.
  SayIfNotRead(FrameManager->GetTaxRatios(FList.get()), this);
  // Selects the first ratio; on an empty list FocusRow returns without selecting, so Edit and
  // Delete stay disabled.
  FocusRow(0);
  // Called directly because the selectionChanged connection below is made only afterwards.
  UpdateButtons();

  connect(grdTaxRatio->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TTaxRatioForm::UpdateButtons);
  // A double click edits only when a row is selected, the same condition that enables Edit.
  connect(grdTaxRatio, &QTableView::doubleClicked, this, [this] {
    if (btnEdit->isEnabled()) EditClick();
  });
  connect(btnAdd, &QPushButton::clicked, this, &TTaxRatioForm::AddClick);
  connect(btnEdit, &QPushButton::clicked, this, &TTaxRatioForm::EditClick);
  connect(btnDelete, &QPushButton::clicked, this, &TTaxRatioForm::DeleteClick);
  // Esc reaches QDialog::reject as well.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  SetResizable();  // it holds a list: the clerk may want it larger
  FixSizeAndCentre();
}

TTaxRatioForm::~TTaxRatioForm() {
  // The model detaches from the list when it goes, so it must go first.
  grdTaxRatio->setModel(nullptr);
  delete FDataSource;
}

// The form lives on the stack for the modal run, and nothing is returned to the caller.
void TTaxRatioForm::Execute(QWidget* parent) {
  TTaxRatioForm form(parent);
  form.exec();
}

void TTaxRatioForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Tax Ratio")));
  FDataSource->SetColumnCaptions({GetCaption(QStringLiteral("colName"), QStringLiteral("Tax Name")),
                                  GetCaption(QStringLiteral("colTaxRatio"), QStringLiteral("Tax Ratio"))});
  btnAdd->setText(GetControlCaption(btnAdd, QStringLiteral("&Add...")));
  btnEdit->setText(GetControlCaption(btnEdit, QStringLiteral("&Edit...")));
  btnDelete->setText(GetControlCaption(btnDelete, QStringLiteral("&Delete")));
  btnClose->setText(GetControlCaption(btnClose, QStringLiteral("&Close")));
}

// With single selection, selectedRows holds at most one entry; -1 stands for no selection.
int TTaxRatioForm::SelectedRow() const {
  const QModelIndexList rows = grdTaxRatio->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

TTaxRatio* TTaxRatioForm::SelectedRatio() const {
  const int row = SelectedRow();
  // The bounds check keeps a stale selection from indexing past the list, for example after the
  // list was read again with fewer rows.
  return row >= 0 && row < FList->Count() ? FList->Items(row) : nullptr;
}

void TTaxRatioForm::FocusRow(int row) {
  if (row < 0 || row >= FList->Count()) return;
  const QModelIndex index = FDataSource->index(row, 0);
  // ClearAndSelect with Rows replaces any previous selection with the whole row and makes it
  // current, which fires selectionChanged and so UpdateButtons.
  grdTaxRatio->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grdTaxRatio->scrollTo(index);
}

void TTaxRatioForm::UpdateButtons() {
  const bool selected = SelectedRatio() != nullptr;
  btnEdit->setEnabled(selected);
  btnDelete->setEnabled(selected);
}

void TTaxRatioForm::AddClick() {
  auto ratio = std::make_unique<TTaxRatio>();
  if (!TTaxRatioEditForm::Execute(*ratio, this)) return;
  // The ID is taken before the move, because ratio no longer holds the object afterwards.
  const QString id = ratio->ID();
  FList->Add(std::move(ratio));
  // The new row is found by its ID rather than taken as the last one; when no row matches, the
  // selection stays as it was.
  for (int row = 0; row < FList->Count(); ++row)
    if (FList->Items(row)->ID() == id) {
      FocusRow(row);
      break;
    }
  UpdateButtons();
  grdTaxRatio->setFocus();
}

void TTaxRatioForm::EditClick() {
  const int row = SelectedRow();
  TTaxRatio* ratio = SelectedRatio();
  if (!ratio) return;
  // The edit dialog works on a copy, so Cancel leaves the listed ratio untouched; only an accepted
  // copy is assigned back.
  TTaxRatio copy;
  copy.Assign(*ratio);
  if (TTaxRatioEditForm::Execute(copy, this)) {
    ratio->Assign(copy);
    // The ratio changed in place rather than through Add, so the list is told explicitly, and the
    // same row is then selected again.
    FList->Changed();
    FocusRow(row);
  }
  UpdateButtons();
  grdTaxRatio->setFocus();
}

void TTaxRatioForm::DeleteClick() {
  // The row index is kept for choosing the neighbour once the list has been read anew.
  const int row = SelectedRow();
  TTaxRatio* ratio = SelectedRatio();
  if (!ratio) return;
  if (!ConfirmDialog(GetCaption(QStringLiteral("TaxDelete"),
                                QStringLiteral("Are you sure you want to delete this tax ratio?")),
                     this))
    return;
  // SayIfNotStored is true when the delete failed; the list is then left as it was and not read
  // again.
  if (SayIfNotStored(FrameManager->DeleteTaxRatio(ratio->ID()),
                     GetCaption(QStringLiteral("TaxNotDeleted"),
                                QStringLiteral("The tax ratio could not be deleted; it is kept.")),
                     this)) {
    grdTaxRatio->setFocus();
    return;
  }
  SayIfNotRead(FrameManager->GetTaxRatios(FList.get()), this);
  // The neighbour of the deleted row keeps the selection, so Delete can go on.
  FocusRow(std::min(row, FList->Count() - 1));
  UpdateButtons();
  grdTaxRatio->setFocus();
}
