/*
 * Edits one TTaxRatio in place through a name field and a percentage field limited to 0 to 100.
 * The fields are filled only for a stored ratio, which is one with an ID. OKClick checks the
 * percentage, writes both values into the ratio and stores it through FrameManager->SaveTaxRatio.
 * When storing fails, the ratio gets back the values copied before the change, and the dialog
 * stays open.
 */
#include "ui/settings/TaxRatioEditFrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/TaxRatioDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {
// A tax is a share of the bill: neither negative nor more than the bill itself.
constexpr double kMaxRatio = 100.0;
}  // namespace

TTaxRatioEditForm::TTaxRatioEditForm(TTaxRatio& ratio, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("TaxRatioEditForm"), parent), FRatio(ratio) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  edtName = new QLineEdit(pnlFields);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMinimumWidth(240);
  edtRatio = new TAmountEdit(pnlFields);
  edtRatio->setObjectName(QStringLiteral("edtRatio"));
  // The field refuses values below 0 or above kMaxRatio.
  edtRatio->setRange(0.0, kMaxRatio);
  edtRatio->setSuffix(QStringLiteral("%"));
  lblName = new QLabel(pnlFields);
  lblName->setObjectName(QStringLiteral("lblName"));
  lblName->setBuddy(edtName);
  lblRatio = new QLabel(pnlFields);
  lblRatio->setObjectName(QStringLiteral("lblRatio"));
  lblRatio->setBuddy(edtRatio);
  grid->addWidget(lblName, 0, 0);
  grid->addWidget(edtName, 0, 1);
  grid->addWidget(lblRatio, 1, 0);
  grid->addWidget(edtRatio, 1, 1);
  layout->addWidget(pnlFields);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  setTabOrder(edtName, edtRatio);
  setTabOrder(edtRatio, btnOK);
  setTabOrder(btnOK, btnCancel);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // A new ratio, with an empty ID, leaves both fields as they were created.
  if (!FRatio.ID().isEmpty()) {
    edtName->setText(FRatio.TaxName());
    edtRatio->setValue(FRatio.TaxRatio());
  }

  connect(btnOK, &QPushButton::clicked, this, &TTaxRatioEditForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

bool TTaxRatioEditForm::Execute(TTaxRatio& ratio, QWidget* parent) {
  TTaxRatioEditForm form(ratio, parent);
  return form.exec() == QDialog::Accepted;
}

void TTaxRatioEditForm::ApplyCaptions() {
  // The title tells adding (no ID) apart from editing.
  setWindowTitle(FRatio.ID().isEmpty() ? GetCaption(QStringLiteral("TaxAdd"), QStringLiteral("Add Tax Ratio"))
                                       : GetCaption(QStringLiteral("TaxEdit"), QStringLiteral("Edit Tax Ratio")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("Name")));
  lblRatio->setText(GetControlCaption(lblRatio, QStringLiteral("Ratio")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

void TTaxRatioEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // An empty field gives 0; text that is no percentage is refused, never taken for 0.
  double ratio = 0;
  if (!edtRatio->Entry(&ratio)) {
    RefuseAmount(edtRatio, GetCaption(QStringLiteral("RatioInvalid"),
                                      QStringLiteral("Please enter the ratio as a percentage from 0 to 100, for example 8.25.")));
    // Returning here, before any value is written, leaves FRatio untouched and the dialog open.
    return;
  }
  TTaxRatio before;
  // Assign copies the ratio so that a failed save can put it back.
  before.Assign(FRatio);
  FRatio.SetTaxName(edtName->text());
  FRatio.SetTaxRatio(ratio);
  // SayIfNotStored tells the user and gives true when SaveTaxRatio failed.
  if (SayIfNotStored(FrameManager->SaveTaxRatio(&FRatio),
                     GetCaption(QStringLiteral("TaxSaveFailed"),
                                QStringLiteral("The tax ratio could not be saved, please try again.")),
                     this)) {
    // Not stored: the list must not show an entry the database does not hold.
    FRatio.Assign(before);
    return;
  }
  // Accepting makes Execute return true.
  accept();
}
