#pragma once
#include <QString>
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TLookupList;
class TRoomType;

// The room type dialog (form name "RoomTypeEditForm"): adds a room type (no ID) or
// changes one. OK refuses a name another live type holds; otherwise it stores the type
// with SaveRoomType and closes, a new type then carrying its ID. When the type cannot
// be stored the dialog stays open and the type is as it was. Cancel leaves it untouched.
class TRoomTypeEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomTypeEditForm)

 public:
  // roomType must outlive the dialog.
  explicit TRoomTypeEditForm(TRoomType& roomType, QWidget* parent = nullptr);
  ~TRoomTypeEditForm() override;

  // Runs the dialog modally; true when the type was stored. A new type's "Rack Rate"
  // ID goes to rackRateID (emptied for a changed type).
  static bool Execute(TRoomType& roomType, QWidget* parent, QString* rackRateID = nullptr);

  // The rack rate created with a new type by the last OK; empty otherwise.
  const QString& RackRateID() const { return FRackRateID; }

 private:
  void ApplyCaptions();
  void UpdateOKButton();
  void BedTypeClick();
  void OKClick();

  TRoomType& FRoomType;
  std::unique_ptr<TLookupList> FBedTypes;
  QString FRackRateID;

  QWidget* pnlFields;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblCode;
  QLineEdit* edtCode;
  QLabel* lblBedType;
  QComboBox* cbbBedType;
  QPushButton* btnBedType;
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
