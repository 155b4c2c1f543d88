#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TLookupList;
class TRoom;
class TRoomTypeList;

// The room dialog (form name "RoomEditForm"): adds a room (no ID) or changes one. The
// room type is chosen from the live types; capacities, bed type and smoking flag follow
// the chosen type and cannot be edited. OK refuses a name another live room holds;
// otherwise it stores the room with SaveRoom and closes, a new room then carrying its
// ID. When the room cannot be stored the dialog stays open and the room is as it was.
// Cancel leaves the room untouched.
class TRoomEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomEditForm)

 public:
  // room must outlive the dialog.
  explicit TRoomEditForm(TRoom& room, QWidget* parent = nullptr);
  ~TRoomEditForm() override;

  // Runs the dialog modally; true when the room was stored.
  static bool Execute(TRoom& room, QWidget* parent);

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void RoomTypeChanged();
  void OKClick();

  TRoom& FRoom;
  std::unique_ptr<TRoomTypeList> FRoomTypes;
  std::unique_ptr<TLookupList> FBedTypes;

  QWidget* pnlFields;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblCode;
  QLineEdit* edtCode;
  QLabel* lblRoomNo;
  QLineEdit* edtRoomNo;
  QLabel* lblRoomType;
  QComboBox* cbbRoomType;
  QLabel* lblBedType;
  QComboBox* cbbBedType;
  QLabel* lblAdultNum;
  QSpinBox* edtAdultNum;
  QLabel* lblChildNum;
  QSpinBox* edtChildNum;
  QLabel* lblInfantNum;
  QSpinBox* edtInfantNum;
  QLabel* lblCanSmoking;
  QCheckBox* edtCanSmoking;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
