/*
 * Builds and runs the service picker: a filter field, a grid that shows FList through FDataSource,
 * and OK and Cancel. Typing in the filter restarts FSearchTimer, whose timeout, like F5, calls
 * Search; Search refills FList from FrameManager, focuses the first row and updates OK. OK is
 * enabled only while SelectedService finds a row inside FList, and OKClick runs a pending search
 * instead of accepting. Execute builds the dialog on the stack and copies the selection out before
 * the dialog, and with it the list, is destroyed.
 */
#include "ui/reservations/ServiceSelectFrm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "model/ServiceDSClasses.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/PickerUtils.h"

TServiceSelectForm::TServiceSelectForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ServiceSelectForm"), parent), FList(std::make_unique<TServiceList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 10);
  layout->setSpacing(10);

  auto* filter = new QHBoxLayout;
  filter->setSpacing(6);
  lblName = new QLabel(this);
  lblName->setObjectName(QStringLiteral("lblName"));
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  LimitTextField(edtName);
  lblName->setBuddy(edtName);
  filter->addWidget(lblName);
  filter->addWidget(edtName, 1);
  layout->addLayout(filter);

  grdService = new QTableView(this);
  grdService->setObjectName(QStringLiteral("grdService"));
  SetupPickerGrid(grdService);
  EnableColumnSorting(grdService);
  grdService->setMinimumSize(560, 280);
  FDataSource = new TServiceDataSource(FList.get(), this);
  grdService->setModel(FDataSource);
  layout->addWidget(grdService, 1);

  SearchAction = AddShortcutAction(this, "SearchAction", Qt::Key_F5);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);

  ApplyCaptions();
  LoadPickerGridLayout(FormName(), grdService, {220, 80, 140, 90});
  UpdateOKButton();

  FSearchTimer = NewSearchTimer(this);
  connect(FSearchTimer, &QTimer::timeout, this, &TServiceSelectForm::Search);
  ForwardArrowKeys(edtName, grdService);
  // Each keystroke restarts the timer, so the search waits for a pause in typing instead of
  // running on every key.
  connect(edtName, &QLineEdit::textChanged, FSearchTimer, qOverload<>(&QTimer::start));
  connect(grdService->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TServiceSelectForm::UpdateOKButton);
  // A search resets the model, so OK is re-evaluated on reset as well as on selection changes, and
  // follows the new rows.
  connect(FDataSource, &QAbstractItemModel::modelReset, this, &TServiceSelectForm::UpdateOKButton);
  connect(grdService, &QTableView::doubleClicked, this, &TServiceSelectForm::OKClick);
  connect(SearchAction, &QAction::triggered, this, &TServiceSelectForm::Search);
  connect(btnOK, &QPushButton::clicked, this, &TServiceSelectForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first read also goes through the timer, so the constructor itself reads nothing.
  FSearchTimer->start();
  SetResizable();  // it holds a list: the clerk may want it larger
  FixSizeAndCentre();
}

TServiceSelectForm::~TServiceSelectForm() {
  DetachFieldSlots(this);
  // Stores the column widths under the form name, the counterpart of LoadPickerGridLayout in the
  // constructor.
  SaveGridLayout(FormName(), grdService);
  // The model detaches from the list when it goes, so it goes first.
  grdService->setModel(nullptr);
  delete FDataSource;
}

bool TServiceSelectForm::Execute(TService& service, QWidget* parent) {
  TServiceSelectForm form(parent);
  if (form.exec() != QDialog::Accepted || !form.SelectedService()) return false;
  // The service is copied while the form still exists, because the pointer refers into the
  // dialog's own list.
  service.Assign(*form.SelectedService());
  return true;
}

void TServiceSelectForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Select a Service")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Filter")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
  std::vector<QString> captions;
  const std::pair<const char*, const char*> columns[] = {
      {"colName", "Name"}, {"colCode", "Code"}, {"colServiceType", "Service Type"}, {"colRate", "Rate"}};
  // Each column caption is looked up by its column name, with the second string as default.
  for (const auto& [name, def] : columns) captions.push_back(GetCaption(QLatin1String(name), QLatin1String(def)));
  FDataSource->SetColumnCaptions(captions);
  FitLabelWidths(this);
}

const TService* TServiceSelectForm::SelectedService() const {
  const int row = SelectedGridRow(grdService);
  // The index is checked against FList, so no selection (a negative row) or a row beyond the
  // current list gives nullptr.
  return row < 0 || row >= FList->Count() ? nullptr : FList->Items(row);
}

void TServiceSelectForm::Search() {
  // Stopping the timer first means a search started by F5 or OK also cancels the waiting one, and
  // OKClick's isActive check then reports that the rows match the filter.
  FSearchTimer->stop();
  const TResult read = FrameManager->SearchServices(FList.get(), edtName->text());
  FocusGridRow(grdService, 0);
  UpdateOKButton();
  // A failed read is reported only after the grid and the OK button already reflect what FList now
  // holds.
  SayIfNotRead(read, this);
}

void TServiceSelectForm::UpdateOKButton() { btnOK->setEnabled(SelectedService() != nullptr); }

void TServiceSelectForm::OKClick() {
  if (FSearchTimer->isActive()) {
    // The rows shown are those of the filter before the last change.
    Search();
    return;
  }
  // With no row selected, for example after an empty result, OK does nothing and the dialog stays
  // open.
  if (SelectedService()) accept();
}
