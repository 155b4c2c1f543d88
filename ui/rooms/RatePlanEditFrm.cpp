/*
 * Edits a rate plan: one amount applied to the ticked weekdays across a date range of one room
 * rate. The constructor lays out the two dates, a row of seven weekday tick boxes built from kDays
 * and the rate field, then sets the starting dates. showEvent puts the cursor in the rate. OKClick
 * checks the acting right and reads the dates and the rate. It then passes the range, the seven
 * day flags and the amount to UpdateRatePlan in one call and closes only when that call succeeds.
 */
#include "ui/rooms/RatePlanEditFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {
// Upper bound of the rate field, the same ceiling as kMaxAmount.
constexpr double kMaxRate = kMaxAmount;
// Length of the default range when the caller gives no end date: today to today + 365 days.
constexpr int kDefaultDays = 365;
struct TDayDef {
  const char* Label;
  const char* Check;
  const char* Caption;
};
// The array index is the weekday number that the constructor compares with
// firstWeekday..lastWeekday, and the position of that day's flag in the UpdateRatePlan call. Each
// entry gives the label's object name, the tick box's object name and the default caption with its
// mnemonic.
const TDayDef kDays[7] = {{"lblSun", "chkSun", "&Sunday"},     {"lblMon", "chkMon", "&Monday"},
                          {"lblTue", "chkTue", "T&uesday"},    {"lblWed", "chkWed", "&Wednesday"},
                          {"lblThu", "chkThu", "T&hursday"},   {"lblFri", "chkFri", "&Friday"},
                          {"lblSat", "chkSat", "S&aturday"}};
}  // namespace

TRatePlanEditForm::TRatePlanEditForm(const QString& roomRateID, int firstWeekday, int lastWeekday,
                                     const QDate& endDate, const QDate& beginDate, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("RatePlanEditForm"), parent), FRoomRateID(roomRateID) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(12);

  pnlFields = new QWidget(this);
  pnlFields->setObjectName(QStringLiteral("pnlFields"));
  auto* grid = new QGridLayout(pnlFields);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  auto label = [&](const char* name, QWidget* buddy) {
    auto* result = new QLabel(pnlFields);
    result->setObjectName(QLatin1String(name));
    result->setBuddy(buddy);
    return result;
  };
  auto dateField = [&](const char* name) {
    auto* field = new TDateField(pnlFields);
    field->setObjectName(QLatin1String(name));
    // Without a clear button the dates cannot be left empty. OKClick applies the same
    // invalid-means-today rule to text that has not been committed yet.
    field->SetClearButtonVisible(false);
    field->SetInvalidBecomesToday(true);
    return field;
  };
  edtBeginDate = dateField("edtBeginDate");
  edtEndDate = dateField("edtEndDate");
  lblBeginDate = label("lblBeginDate", edtBeginDate);
  lblEndDate = label("lblEndDate", edtEndDate);
  grid->addWidget(lblBeginDate, 0, 0, 1, 2);
  grid->addWidget(edtBeginDate, 0, 2, 1, 2);
  grid->addWidget(lblEndDate, 0, 4, 1, 1);
  grid->addWidget(edtEndDate, 0, 5, 1, 2);

  // Each weekday: its label above its tick box, Sunday first.
  for (int i = 0; i < 7; ++i) {
    chkDays[i] = new QCheckBox(pnlFields);
    chkDays[i]->setObjectName(QLatin1String(kDays[i].Check));
    // Ticks an inclusive range: firstWeekday 1 and lastWeekday 5 tick Monday to Friday. A first
    // day after the last, such as 6 and 1, ticks nothing.
    chkDays[i]->setChecked(i >= firstWeekday && i <= lastWeekday);
    lblDays[i] = label(kDays[i].Label, chkDays[i]);
    // Row 1 holds the captions and row 2 the boxes, with column i for weekday i. The date and rate
    // rows span these same seven columns.
    grid->addWidget(lblDays[i], 1, i, Qt::AlignHCenter);
    grid->addWidget(chkDays[i], 2, i, Qt::AlignHCenter);
  }

  edtRate = new TAmountEdit(pnlFields);
  edtRate->setObjectName(QStringLiteral("edtRate"));
  // The field accepts only 0..kMaxRate and shows the currency symbol as a prefix.
  edtRate->setRange(0.0, kMaxRate);
  edtRate->setPrefix(FrameManager->CurrencySymbol());
  lblRate = label("lblRate", edtRate);
  grid->addWidget(lblRate, 3, 0, 1, 2);
  grid->addWidget(edtRate, 3, 2, 1, 2);
  layout->addWidget(pnlFields);

  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  ApplyCaptions();
  LimitTextLength(pnlFields);
  BoldRequiredLabels(pnlFields);

  // The dates are set last, after captions and layout. A caller passing invalid dates gets today
  // as the begin date and today + 365 days as the end date.
  const QDate today = QDate::currentDate();
  edtBeginDate->SetDate(beginDate.isValid() ? beginDate : today);
  edtEndDate->SetDate(endDate.isValid() ? endDate : today.addDays(kDefaultDays));

  connect(btnOK, &QPushButton::clicked, this, &TRatePlanEditForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

bool TRatePlanEditForm::Execute(const QString& roomRateID, int firstWeekday, int lastWeekday, const QDate& endDate,
                                const QDate& beginDate, QWidget* parent) {
  TRatePlanEditForm form(roomRateID, firstWeekday, lastWeekday, endDate, beginDate, parent);
  return form.exec() == QDialog::Accepted;
}

void TRatePlanEditForm::showEvent(QShowEvent* event) {
  TDialogBaseForm::showEvent(event);
  // The rate gets focus with its text selected, so typing replaces the old amount at once.
  edtRate->setFocus();
  edtRate->selectAll();
}

void TRatePlanEditForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Edit Rate Plan")));
  lblBeginDate->setText(GetControlCaption(lblBeginDate, QStringLiteral("&Begin Date")));
  lblEndDate->setText(GetControlCaption(lblEndDate, QStringLiteral("&End Date")));
  for (int i = 0; i < 7; ++i) lblDays[i]->setText(GetControlCaption(lblDays[i], QLatin1String(kDays[i].Caption)));
  lblRate->setText(GetControlCaption(lblRate, QStringLiteral("Ra&te *")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

void TRatePlanEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // A date typed but not yet committed by leaving the field still counts; text that
  // is not a date means today, as leaving the field would make it.
  const QDate today = QDate::currentDate();
  const QDate begin = edtBeginDate->Date().isValid() ? edtBeginDate->Date() : today;
  const QDate end = edtEndDate->Date().isValid() ? edtEndDate->Date() : today;
  double rate = 0;
  // Entry fails when the text is not an amount. RefuseAmount then reports the problem against the
  // rate field and the dialog stays open.
  if (!edtRate->Entry(&rate)) {
    RefuseAmount(edtRate, GetCaption(QStringLiteral("RateInvalid"),
                                     QStringLiteral("Please enter the rate as an amount, for example 12.50.")));
    return;
  }
  int days[7];
  // Each weekday is sent as 1 when ticked and 0 otherwise, in Sunday-first order.
  for (int i = 0; i < 7; ++i) days[i] = chkDays[i]->isChecked() ? 1 : 0;
  // SayIfNotStored shows the message and returns true when the write failed.
  if (SayIfNotStored(FrameManager->UpdateRatePlan(FRoomRateID, begin, end, days[0], days[1], days[2], days[3], days[4],
                                                  days[5], days[6], rate),
                     GetCaption(QStringLiteral("SaveFailed"),
                                QStringLiteral("The rate plan could not be saved, please try again.")),
                     this)) {
    // Nothing was written; the user may try again or cancel.
    return;
  }
  accept();
}
