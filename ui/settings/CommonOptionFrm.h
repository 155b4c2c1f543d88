#pragma once
#include <memory>

#include "ui/settings/OptionBaseFrm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TTaxRatioList;

// The common page of the settings dialog (component name "CommonOptionFrame"): the
// currency symbol (used from the next start on) and the reservation code mask, with
// an example code of the chosen mask, and the tax ratio a new reservation starts with.
class TCommonOptionFrame : public TOptionBaseFrame {
  Q_OBJECT
  Q_DISABLE_COPY(TCommonOptionFrame)

 public:
  explicit TCommonOptionFrame(QWidget* parent = nullptr);
  ~TCommonOptionFrame() override;

  void LoadOptions() override;
  void FocusFirstField() override;
  bool SaveOptions() override;
  bool HasChanges() const override;
  QString PageCaption() const override;

 private:
  QString GetCaption(const QString& ident, const QString& def) const;
  void ApplyCaptions();
  void MaskChanged();
  // The index the default tax choice shows for what is stored.
  int StoredTaxIndex() const;

  QGroupBox* grpCurrency;
  QLabel* lblCurrency;
  QLineEdit* edtCurrency;
  QGroupBox* grpReservationCode;
  QLabel* lblReservationCode;
  QComboBox* cbbReservationCode;
  QLabel* lblForExample;
  QLabel* lblExample;
  QGroupBox* grpDefaultTax;
  QLabel* lblDefaultTax;
  QComboBox* cbbDefaultTax;
  // The no-show fee: an amount, or empty for the first night's rate.
  QLabel* lblNoShowFee = nullptr;
  QLineEdit* edtNoShowFee = nullptr;
  std::unique_ptr<TTaxRatioList> FTaxRatios;
};
