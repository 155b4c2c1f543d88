#pragma once
#include <QString>

#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDateField;

// Takes a room out of order (form name "OutOfOrderEditForm"): the first night out, the
// first night back in service and the reason. OK stores the period with
// SetRoomOutOfOrder and closes; when it is refused (a stay holds the room, the dates
// make no night) or cannot be stored the user is told why and the dialog stays open.
class TOutOfOrderEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TOutOfOrderEditForm)

 public:
  TOutOfOrderEditForm(const QString& roomID, const QString& roomName, QWidget* parent = nullptr);
  // Runs the dialog modally; true when the period was stored.
  static bool Execute(const QString& roomID, const QString& roomName, QWidget* parent);

 private:
  void ApplyCaptions();
  void UpdateOK();
  void OKClick();

  QString FRoomID;
  QString FRoomName;
  QWidget* pnlFields;
  QLabel* lblFrom;
  TDateField* edtFrom;
  QLabel* lblTo;
  TDateField* edtTo;
  QLabel* lblReason;
  QLineEdit* edtReason;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
