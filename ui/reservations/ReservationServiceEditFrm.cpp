/*
 * Implements the dialog that fills one service line in memory. The constructor builds the fields,
 * makes name, code, type and subtotal read-only, and either stamps a new line's opening time and
 * quantity 1 or copies an existing line's figures. Picking a service keeps a copy in FService and
 * fills its name, code, type and rate, while rate and quantity changes recompute the shown
 * subtotal. OKClick reads rate and quantity again, refuses a subtotal past kMaxAmount or one the
 * totals check rejects, and only then writes into the line and accepts.
 */
#include "ui/reservations/ReservationServiceEditFrm.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

#include "data/FrameManagerClasses.h"
#include "data/GUIDUtils.h"
#include "model/MoneyUtils.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/framework/PickerUtils.h"
#include "ui/reservations/ServiceSelectFrm.h"

namespace {

// The rate's limit is the line's own limit, so one unit of a service can never exceed what a line
// may hold.
constexpr double kMaxRate = kMaxAmount;
// The quantity field's upper bound; together with kMaxRate it sizes the subtotal field's range.
constexpr int kMaxQuantity = 1000000000;

// A whole-number field that may be empty: empty stands for 0 (a quantity not entered
// yet), and 0 is shown empty.
class TQuantityField : public QSpinBox {
 public:
  explicit TQuantityField(QWidget* parent) : QSpinBox(parent) {}

 protected:
  // Zero shows as an empty box, so a stored line with quantity 0 opens blank rather than showing
  // "0".
  QString textFromValue(int value) const override { return value == 0 ? QString() : QSpinBox::textFromValue(value); }
  // Empty text reads as 0, the same value that shows as empty, so the two stay in step.
  int valueFromText(const QString& text) const override {
    return text.trimmed().isEmpty() ? 0 : QSpinBox::valueFromText(text);
  }
  // Empty text counts as acceptable, so the clerk may erase the box while typing; QuantityLeft
  // later turns that 0 into 1.
  QValidator::State validate(QString& text, int& pos) const override {
    return text.trimmed().isEmpty() ? QValidator::Acceptable : QSpinBox::validate(text, pos);
  }
};

// Makes an amount field from 0 to the given maximum, so the subtotal field can be given a wider
// range than the rate field.
TAmountEdit* MoneyField(const char* name, double maximum, QWidget* parent) {
  auto* field = new TAmountEdit(parent);
  field->setObjectName(QLatin1String(name));
  field->setRange(0.0, maximum);
  // Money shown in the hotel's currency; the amount itself is what is stored.
  field->setPrefix(FrameManager->CurrencySymbol());
  return field;
}

}  // namespace

// A line with an empty ID is a new one; FAdding then picks the window title and the starting
// values, and tells OKClick to give the line an ID and a service time.
TReservationServiceEditForm::TReservationServiceEditForm(TReservationService& line, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ReservationServiceEditForm"), parent),
      FLine(line),
      FAdding(line.ID().isEmpty()) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  auto label = [grid](const char* name, QWidget* buddy, int row) { return AddFieldLabel(grid, name, buddy, row); };
  auto text = [this](const char* name) {
    auto* field = new QLineEdit(pnlFields);
    field->setObjectName(QLatin1String(name));
    return field;
  };
  edtServiceName = text("edtServiceName");
  edtServiceName->setMinimumWidth(240);
  btnServiceName = new QPushButton(QStringLiteral("..."), pnlFields);
  btnServiceName->setObjectName(QStringLiteral("btnServiceName"));
  // The button is just wide enough for the three dots plus 18 pixels of padding.
  btnServiceName->setFixedWidth(btnServiceName->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
  // With auto-default off, focusing the button never makes it the button that Enter presses.
  btnServiceName->setAutoDefault(false);
  edtServiceCode = text("edtServiceCode");
  edtServiceType = text("edtServiceType");
  edtRate = MoneyField("edtRate", kMaxRate, pnlFields);
  edtQuantity = new TQuantityField(pnlFields);
  edtQuantity->setObjectName(QStringLiteral("edtQuantity"));
  edtQuantity->setRange(0, kMaxQuantity);
  // A typed number outside 0..kMaxQuantity is pulled to the nearest bound instead of being
  // rejected.
  edtQuantity->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  edtQuantity->setAlignment(Qt::AlignRight);
  // Shows the true product, even one past the range: OK refuses that, never caps it.
  edtSubtotal = MoneyField("edtSubtotal", kMaxRate * kMaxQuantity, pnlFields);

  lblServiceName = label("lblServiceName", edtServiceName, 0);
  lblServiceCode = label("lblServiceCode", edtServiceCode, 1);
  lblServiceType = label("lblServiceType", edtServiceType, 2);
  lblRate = label("lblRate", edtRate, 3);
  lblQuantity = label("lblQuantity", edtQuantity, 4);
  lblSubtotal = label("lblSubtotal", edtSubtotal, 5);
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(4);
  nameRow->addWidget(edtServiceName, 1);
  nameRow->addWidget(btnServiceName);
  OpenFromField(edtServiceName, btnServiceName);
  grid->addLayout(nameRow, 0, 1);
  grid->addWidget(edtServiceCode, 1, 1);
  grid->addWidget(edtServiceType, 2, 1);
  grid->addWidget(edtRate, 3, 1);
  grid->addWidget(edtQuantity, 4, 1);
  grid->addWidget(edtSubtotal, 5, 1);
  layout->addWidget(pnlFields);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  // Tab visits only what the clerk can change: picker button, rate, quantity, then OK and Cancel,
  // each chained after the one before it.
  QWidget* const tabOrder[] = {btnServiceName, edtRate, edtQuantity, btnOK, btnCancel};
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  FitLabelWidths(this);  // again, now that required labels are bold
  // These fields are filled only from the picked service or the stored line, never typed.
  for (QWidget* field : std::initializer_list<QWidget*>{edtServiceName, edtServiceCode, edtServiceType, edtSubtotal})
    SetFieldReadOnly(field, true);
  for (QWidget* field : std::initializer_list<QWidget*>{edtServiceName, edtServiceCode, edtServiceType})
    field->setFocusPolicy(Qt::ClickFocus);
  edtSubtotal->setFocusPolicy(Qt::NoFocus);

  if (FAdding) {
    // The service time is taken when the dialog opens, not when OK is pressed.
    FServiceTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // One of the service, so that OK straight after picking it charges its rate.
    edtQuantity->setValue(1);
  } else {
    edtServiceName->setText(FLine.ServiceName());
    edtServiceCode->setText(FLine.ServiceCode());
    edtServiceType->setText(FLine.ServiceType());
    edtRate->setValue(FLine.Rate());
    edtQuantity->setValue(FLine.Quantity());
    // The stored subtotal is shown as stored; it is recomputed only once the rate or quantity
    // changes.
    edtSubtotal->setValue(FLine.Subtotal());
  }
  // Called directly because the text set above went in before any signal was connected, so no slot
  // has run yet.
  UpdateOKButton();

  connect(edtServiceName, &QLineEdit::textChanged, this, &TReservationServiceEditForm::UpdateOKButton);
  connect(edtRate, &QLineEdit::textChanged, this, &TReservationServiceEditForm::UpdateSubtotal);
  connect(edtQuantity, &QSpinBox::valueChanged, this, &TReservationServiceEditForm::UpdateSubtotal);
  // Finishing a quantity entry runs QuantityLeft, which turns an empty or zero box into 1.
  connect(edtQuantity, &QSpinBox::editingFinished, this, &TReservationServiceEditForm::QuantityLeft);
  connect(btnServiceName, &QPushButton::clicked, this, &TReservationServiceEditForm::ServiceNameClick);
  connect(btnOK, &QPushButton::clicked, this, &TReservationServiceEditForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TReservationServiceEditForm::~TReservationServiceEditForm() {
  // ~QDialog hides the dialog, which finishes the quantity being typed: QuantityLeft
  // must not run on what is left of this object then.
  DetachFieldSlots(this);
}

bool TReservationServiceEditForm::Execute(TReservationService& line, QWidget* parent,
                                          const TTotalsCheck& totalsCheck) {
  TReservationServiceEditForm form(line, parent);
  form.SetTotalsCheck(totalsCheck);
  return form.exec() == QDialog::Accepted;
}

void TReservationServiceEditForm::ApplyCaptions() {
  setWindowTitle(FAdding ? GetCaption(QStringLiteral("ServiceAdd"), QStringLiteral("Add Service"))
                         : GetCaption(QStringLiteral("ServiceEdit"), QStringLiteral("Edit Service")));
  const std::pair<QLabel*, const char*> labels[] = {{lblServiceName, "Name *"}, {lblServiceCode, "Code"},
                                                    {lblServiceType, "Type"},   {lblRate, "Rate"},
                                                    {lblQuantity, "Quantity"},  {lblSubtotal, "Subtotal"}};
  for (const auto& [label, def] : labels) label->setText(GetControlCaption(label, QLatin1String(def)));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
  // Label widths are refitted because the captions just set may be longer or shorter than the
  // defaults.
  FitLabelWidths(this);
}

// OK needs a service name, which comes either from a picked service or from the stored line.
void TReservationServiceEditForm::UpdateOKButton() { btnOK->setEnabled(!edtServiceName->text().isEmpty()); }

void TReservationServiceEditForm::UpdateSubtotal() {
  // For example, a rate of 12.50 and a quantity of 3 show 37.50; the product is not capped here,
  // since OKClick refuses it instead.
  edtSubtotal->setValue(RoundMoney(edtRate->value() * edtQuantity->value()));
}

void TReservationServiceEditForm::QuantityLeft() {
  // Leaving the quantity empty or below one means one; above the range, the largest.
  ClampSpinValue(edtQuantity);
  // Empty text reads as 0, so an empty box ends up as 1 as well.
  if (edtQuantity->value() < 1) edtQuantity->setValue(1);
}

void TReservationServiceEditForm::ServiceNameClick() {
  TService service;
  // A cancelled pick leaves the fields and any earlier FService as they were.
  if (!TServiceSelectForm::Execute(service, this)) return;
  // A fresh copy replaces any earlier pick, so OK writes only the last service chosen.
  FService = std::make_unique<TService>();
  FService->Assign(service);
  edtServiceName->setText(service.Name());
  edtServiceCode->setText(service.Code());
  edtServiceType->setText(service.ServiceType());
  edtRate->setValue(service.Rate());
  UpdateSubtotal();
}

void TReservationServiceEditForm::OKClick() {
  if (edtServiceName->text().isEmpty()) return;
  // Commits a quantity still being typed so that the subtotal and the stored quantity both use it.
  edtQuantity->interpretText();
  double rate = 0;
  if (!TakeAmount(edtRate, &rate)) return;
  // The subtotal is recomputed from the rate just read, not taken from the subtotal field: a rate
  // of 999999999.99 with quantity 2 gives about twice kMaxAmount and is refused below.
  const double subtotal = RoundMoney(rate * edtQuantity->value());
  if (subtotal > kMaxAmount) {
    ShowInfo(GetCaption(QStringLiteral("SubtotalTooLarge"),
                        QStringLiteral("The subtotal %1 is more than a line can hold (%2). Please lower the rate or "
                                       "the quantity."))
                 .arg(FormatMoneyValue(subtotal), FormatMoneyValue(kMaxAmount)),
             this);
    edtQuantity->setFocus();
    edtQuantity->selectAll();
    return;
  }
  // An empty check means there is no totals limit to keep.
  if (FTotalsCheck && !FTotalsCheck(subtotal)) {
    ShowInfo(GetCaption(QStringLiteral("TotalsTooLarge"),
                        QStringLiteral("With this line the reservation's totals would pass %1, the most it can "
                                       "hold. Please lower the rate or the quantity."))
                 .arg(FormatMoneyValue(kMaxAmount)),
             this);
    edtQuantity->setFocus();
    edtQuantity->selectAll();
    return;
  }
  // Only a new line gets an ID and a service time; an existing line keeps the ones it had.
  if (FAdding) {
    FLine.SetID(NewGUID());
    FLine.SetServiceTime(FServiceTime);
  }
  // Without a pick in this dialog the line keeps its service fields, and only rate, quantity and
  // subtotal change.
  if (FService) {
    FLine.SetServiceID(FService->ID());
    FLine.SetServiceName(FService->Name());
    FLine.SetServiceCode(FService->Code());
    FLine.SetServiceTypeID(FService->ServiceTypeID());
    FLine.SetServiceType(FService->ServiceType());
  }
  FLine.SetRate(rate);
  FLine.SetQuantity(edtQuantity->value());
  FLine.SetSubtotal(subtotal);
  accept();
}
