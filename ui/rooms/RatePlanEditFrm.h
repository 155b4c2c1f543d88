#pragma once
#include <QDate>
#include <QString>

#include "ui/framework/DialogBaseFrm.h"

class QCheckBox;
class TAmountEdit;
class QLabel;
class QPushButton;
class TDateField;

// The rate plan dialog (form name "RatePlanEditForm"): one amount written to the ticked
// weekdays of a date range of one room rate. OK writes the whole range as one change
// and closes; when the write fails the dialog stays open with the old plan untouched.
class TRatePlanEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TRatePlanEditForm)

 public:
  // Weekdays firstWeekday..lastWeekday (0 = Sunday ... 6 = Saturday) start ticked. An
  // invalid beginDate means today, an invalid endDate today + 365 days.
  TRatePlanEditForm(const QString& roomRateID, int firstWeekday, int lastWeekday, const QDate& endDate,
                    const QDate& beginDate, QWidget* parent = nullptr);

  // Runs the dialog modally; true when the plan was written.
  static bool Execute(const QString& roomRateID, int firstWeekday, int lastWeekday, const QDate& endDate,
                      const QDate& beginDate, QWidget* parent);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyCaptions();
  void OKClick();

  QString FRoomRateID;
  QWidget* pnlFields;
  QLabel* lblBeginDate;
  TDateField* edtBeginDate;
  QLabel* lblEndDate;
  TDateField* edtEndDate;
  QLabel* lblDays[7];
  QCheckBox* chkDays[7];
  QLabel* lblRate;
  TAmountEdit* edtRate;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
