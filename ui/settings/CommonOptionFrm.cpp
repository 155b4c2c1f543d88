/*
 * Builds the Common settings page and keeps four values of the Config section: the currency
 * symbol, the reservation code mask index, the default tax ratio ID and the no-show fee.
 * LoadOptions fills the fields from FrameManager, HasChanges compares them with what is stored,
 * and SaveOptions writes them and then stores the section. When that store fails, SaveOptions puts
 * the old values back in memory. Combo row i of the default tax stands for FTaxRatios->Items(i),
 * so the list and the combo are always refilled together.
 */
#include "ui/settings/CommonOptionFrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/EntryRules.h"
#include "data/FrameManagerClasses.h"
#include "data/SQLUtils.h"
#include "model/TaxRatioDSClasses.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {
// Section and key names shared by loading, comparing and saving. kDefaultCurrency is what is used
// when no currency is stored.
constexpr QLatin1StringView kConfig("Config");
constexpr QLatin1StringView kCurrency("Currency");
constexpr QLatin1StringView kReservationCode("ReservationCode");
constexpr QLatin1StringView kDefaultCurrency("$");
}  // namespace

TCommonOptionFrame::TCommonOptionFrame(QWidget* parent)
    : TOptionBaseFrame(QStringLiteral("CommonOptionFrame"), parent), FTaxRatios(std::make_unique<TTaxRatioList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);

  grpCurrency = new QGroupBox(this);
  grpCurrency->setObjectName(QStringLiteral("grpCurrency"));
  auto* currencyRow = new QHBoxLayout(grpCurrency);
  lblCurrency = new QLabel(grpCurrency);
  lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
  edtCurrency = new QLineEdit(grpCurrency);
  edtCurrency->setObjectName(QStringLiteral("edtCurrency"));
  LimitTextField(edtCurrency);
  edtCurrency->setFixedWidth(90);
  lblCurrency->setBuddy(edtCurrency);
  currencyRow->addWidget(lblCurrency);
  currencyRow->addWidget(edtCurrency);
  currencyRow->addStretch(1);
  layout->addWidget(grpCurrency);

  grpReservationCode = new QGroupBox(this);
  grpReservationCode->setObjectName(QStringLiteral("grpReservationCode"));
  auto* codeGrid = new QGridLayout(grpReservationCode);
  codeGrid->setColumnStretch(2, 1);
  lblReservationCode = new QLabel(grpReservationCode);
  lblReservationCode->setObjectName(QStringLiteral("lblReservationCode"));
  cbbReservationCode = new QComboBox(grpReservationCode);
  cbbReservationCode->setObjectName(QStringLiteral("cbbReservationCode"));
  // The masks are formats, not words: they are not translated.
  cbbReservationCode->addItems({QStringLiteral("yymmdd000"), QStringLiteral("yyyymmdd000"), QStringLiteral("yyyy-0000")});
  cbbReservationCode->setMinimumWidth(140);
  lblReservationCode->setBuddy(cbbReservationCode);
  lblForExample = new QLabel(grpReservationCode);
  lblForExample->setObjectName(QStringLiteral("lblForExample"));
  // The caption of lblForExample stays the bare lead text; the line itself shows it
  // followed by the example code.
  lblForExample->hide();
  lblExample = new QLabel(grpReservationCode);
  lblExample->setObjectName(QStringLiteral("lblExample"));
  codeGrid->addWidget(lblReservationCode, 0, 0);
  codeGrid->addWidget(cbbReservationCode, 0, 1);
  // Only lblExample is placed in the grid. The hidden lblForExample just carries the lead caption.
  codeGrid->addWidget(lblExample, 1, 0, 1, 3);
  layout->addWidget(grpReservationCode);

  grpDefaultTax = new QGroupBox(this);
  grpDefaultTax->setObjectName(QStringLiteral("grpDefaultTax"));
  auto* taxRow = new QHBoxLayout(grpDefaultTax);
  lblDefaultTax = new QLabel(grpDefaultTax);
  lblDefaultTax->setObjectName(QStringLiteral("lblDefaultTax"));
  cbbDefaultTax = new QComboBox(grpDefaultTax);
  cbbDefaultTax->setObjectName(QStringLiteral("cbbDefaultTax"));
  cbbDefaultTax->setMinimumWidth(140);
  lblDefaultTax->setBuddy(cbbDefaultTax);
  taxRow->addWidget(lblDefaultTax);
  taxRow->addWidget(cbbDefaultTax);
  lblNoShowFee = new QLabel(grpDefaultTax);
  lblNoShowFee->setObjectName(QStringLiteral("lblNoShowFee"));
  edtNoShowFee = new QLineEdit(grpDefaultTax);
  edtNoShowFee->setObjectName(QStringLiteral("edtNoShowFee"));
  edtNoShowFee->setFixedWidth(90);
  lblNoShowFee->setBuddy(edtNoShowFee);
  taxRow->addSpacing(12);
  taxRow->addWidget(lblNoShowFee);
  taxRow->addWidget(edtNoShowFee);
  taxRow->addStretch(1);
  layout->addWidget(grpDefaultTax);
  layout->addStretch(1);

  // ApplyCaptions must run before LoadOptions, because MaskChanged reads lblForExample's caption.
  // The signal is connected last, so the first load calls MaskChanged by hand.
  ApplyCaptions();
  LoadOptions();
  connect(cbbReservationCode, &QComboBox::currentIndexChanged, this, &TCommonOptionFrame::MaskChanged);
}

TCommonOptionFrame::~TCommonOptionFrame() = default;

QString TCommonOptionFrame::GetCaption(const QString& ident, const QString& def) const {
  return Caption(objectName(), ident, def);
}

QString TCommonOptionFrame::PageCaption() const { return GetCaption(QStringLiteral("Caption"), QStringLiteral("Common")); }

void TCommonOptionFrame::ApplyCaptions() {
  grpCurrency->setTitle(GetCaption(grpCurrency->objectName(), QStringLiteral("Currency (Need Restart *)")));
  lblCurrency->setText(GetCaption(lblCurrency->objectName(), QStringLiteral("Currency &Symbol")));
  grpReservationCode->setTitle(GetCaption(grpReservationCode->objectName(), QStringLiteral("Reservation Code")));
  lblReservationCode->setText(GetCaption(lblReservationCode->objectName(), QStringLiteral("Code Mask")));
  lblForExample->setText(GetCaption(lblForExample->objectName(), QStringLiteral("For Example: ")));
  grpDefaultTax->setTitle(GetCaption(grpDefaultTax->objectName(), QStringLiteral("New Reservations")));
  lblDefaultTax->setText(GetCaption(lblDefaultTax->objectName(), QStringLiteral("Default &Tax")));
  lblNoShowFee->setText(GetCaption(lblNoShowFee->objectName(), QStringLiteral("No-sho&w Fee")));
  edtNoShowFee->setPlaceholderText(
      GetCaption(QStringLiteral("NoShowFeeEmpty"), QStringLiteral("first night")));
}

void TCommonOptionFrame::LoadOptions() {
  edtCurrency->setText(FrameManager->GetConfigStr(kConfig, kCurrency, kDefaultCurrency));
  // Stored as the mask's row in the combo, with 0 (the first mask) as the default.
  const int mask = FrameManager->GetConfigInt(kConfig, kReservationCode, 0);
  // A stored mask outside the list selects nothing; its example is then empty.
  cbbReservationCode->setCurrentIndex(mask >= 0 && mask < cbbReservationCode->count() ? mask : -1);
  // Called directly because setCurrentIndex emits nothing when the index is unchanged, and on the
  // first load the signal is not yet connected.
  MaskChanged();
  // A failed read is reported, and the combo is then filled from whatever the list holds.
  SayIfNotRead(FrameManager->GetTaxRatios(FTaxRatios.get()), this);
  cbbDefaultTax->clear();
  for (int i = 0; i < FTaxRatios->Count(); ++i) cbbDefaultTax->addItem(FTaxRatios->Items(i)->DisplayText());
  // FTaxRatios turns the stored ratio ID into a combo row, so the list has to be loaded before
  // this.
  cbbDefaultTax->setCurrentIndex(StoredTaxIndex());
  edtNoShowFee->setText(FrameManager->GetConfigStr(kConfig, QLatin1String("NoShowFee"), QString()));
}

int TCommonOptionFrame::StoredTaxIndex() const {
  // Read from the config on every call, so HasChanges and SaveOptions compare with the ID stored
  // now, not with a copy taken at load.
  return FTaxRatios->DefaultIndex(FrameManager->GetConfigStr(kConfig, QLatin1String(kDefaultTaxRatioIdent), QString()));
}

void TCommonOptionFrame::MaskChanged() {
  // The example uses sequence number 1 for the current mask, led by the hidden label's caption.
  lblExample->setText(lblForExample->text() +
                      TFrameManager::FormatReservationCode(cbbReservationCode->currentIndex(), 1));
}

void TCommonOptionFrame::FocusFirstField() { edtCurrency->setFocus(); }

bool TCommonOptionFrame::HasChanges() const {
  // The text fields are compared trimmed, so added spaces alone are no change. The mask is
  // compared by raw index: a stored 5 that is shown as -1 counts as a change.
  return edtCurrency->text().trimmed() != FrameManager->GetConfigStr(kConfig, kCurrency, kDefaultCurrency) ||
         cbbReservationCode->currentIndex() != FrameManager->GetConfigInt(kConfig, kReservationCode, 0) ||
         cbbDefaultTax->currentIndex() != StoredTaxIndex() ||
         edtNoShowFee->text().trimmed() != FrameManager->GetConfigStr(kConfig, QLatin1String("NoShowFee"), QString());
}

bool TCommonOptionFrame::SaveOptions() {
  // The four stored values are kept so that they can be put back in memory if the section cannot
  // be stored.
  const QString oldCurrency = FrameManager->GetConfigStr(kConfig, kCurrency, kDefaultCurrency);
  const int oldMask = FrameManager->GetConfigInt(kConfig, kReservationCode, 0);
  const QString oldTax = FrameManager->GetConfigStr(kConfig, QLatin1String(kDefaultTaxRatioIdent), QString());
  const QString oldFee = FrameManager->GetConfigStr(kConfig, QLatin1String("NoShowFee"), QString());
  // The fee as an amount, or nothing (the first night's rate); anything else is said
  // and nothing is stored.
  QString fee = edtNoShowFee->text().trimmed();
  if (!fee.isEmpty()) {
    double amount = 0;
    // The fee must be an amount from 0 to kMaxAmount. Nothing has been set yet at this point, so
    // returning false leaves the config as it was.
    if (CheckAmount(fee, 0, kMaxAmount, &amount) != TAmountProblem::None) {
      ShowInfo(GetCaption(QStringLiteral("NoShowFeeWrong"),
                          QStringLiteral("The no-show fee must be an amount such as 80 or 95.50, or empty for the "
                                         "first night's rate.")),
               this);
      edtNoShowFee->setFocus();
      return false;
    }
    // The fee is stored as FloatToSQL renders the checked amount, not as typed.
    fee = FloatToSQL(amount);
  }
  FrameManager->SetConfigStr(kConfig, QLatin1String("NoShowFee"), fee);
  FrameManager->SetConfigStr(kConfig, kCurrency, edtCurrency->text());
  // Stored as the combo row, which is -1 when no mask is selected.
  FrameManager->SetConfigInt(kConfig, kReservationCode, cbbReservationCode->currentIndex());
  // Unchanged, the stored choice stays as it is: a deleted ratio is not replaced by
  // the first one behind the clerk's back.
  const int tax = cbbDefaultTax->currentIndex();
  // The range check keeps -1 (an empty combo) out. For example, with three ratios and stored row
  // 1, choosing row 2 stores the ID of ratio 2.
  if (tax != StoredTaxIndex() && tax >= 0 && tax < FTaxRatios->Count())
    FrameManager->SetConfigStr(kConfig, QLatin1String(kDefaultTaxRatioIdent), FTaxRatios->Items(tax)->ID());
  // Only on success do the new values stay in memory. Otherwise all four are restored and false is
  // returned.
  if (FrameManager->SaveSysConfigSection(kConfig)) return true;
  FrameManager->SetConfigStr(kConfig, kCurrency, oldCurrency);
  FrameManager->SetConfigInt(kConfig, kReservationCode, oldMask);
  FrameManager->SetConfigStr(kConfig, QLatin1String(kDefaultTaxRatioIdent), oldTax);
  FrameManager->SetConfigStr(kConfig, QLatin1String("NoShowFee"), oldFee);
  return false;
}
