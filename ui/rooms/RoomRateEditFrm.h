#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLookupList;
class TRoomRate;
class TRoomTypeList;

// The room rate dialog (form name "RoomRateEditForm"): adds a rate (no ID) to a room
// type or changes its name, rate type and availability; a stored rate's room type is
// fixed. OK stores the rate with SaveRoomRate and closes, a new rate then carrying its
// ID; when it cannot be stored the dialog stays open and the rate is as it was.
class TRoomRateEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomRateEditForm)

 public:
  // roomRate must outlive the dialog.
  explicit TRoomRateEditForm(TRoomRate& roomRate, QWidget* parent = nullptr);
  ~TRoomRateEditForm() override;

  // Runs the dialog modally; true when the rate was stored.
  static bool Execute(TRoomRate& roomRate, QWidget* parent);

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void RateTypeClick();
  void OKClick();

  TRoomRate& FRoomRate;
  std::unique_ptr<TRoomTypeList> FRoomTypes;
  std::unique_ptr<TLookupList> FRateTypes;

  QWidget* pnlFields;
  QLabel* lblRoomType;
  QComboBox* cbbRoomType;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblRateType;
  QComboBox* cbbRateType;
  QPushButton* btnRateType;
  QCheckBox* chkStatus;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
