#pragma once
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "ui/framework/DialogBaseFrm.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class TDateField;
class TRoomSelect;
class TRoomSelectDataSource;
class TRoomSelectList;

// The room picker (form name "RoomSelectForm"): the rooms free for a stay with the
// rates that price each night, one row per room and rate with a column per night. The
// search runs 600 ms after the dialog opens and 600 ms after the last change of the
// stay or the party; F5 runs it at once. OK (or a double click) takes the selected row;
// while the rows shown are not those of the stay and party typed (a search still
// waiting) it runs the search instead, so that a row of an outdated result is never
// taken. Each room's rates are listed from the cheapest stay up, so the first row is
// the first free room at its cheapest rate. "One row per room" shows each room once,
// at its cheapest rate for the stay; "+" and "-" on a row step through its other rates.
class TRoomSelectForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomSelectForm)

 public:
  // The arguments are the stay searched first; reservationID is the reservation being
  // edited (empty for a new one), whose own nights do not block its room.
  TRoomSelectForm(int adults, int children, const QString& reservationID, int infants, const QDate& checkOut,
                  const QDate& checkIn, QWidget* parent = nullptr);
  ~TRoomSelectForm() override;

  // Runs the picker modally. On OK copies the chosen row into answer and answers true;
  // otherwise answer is untouched.
  static bool Execute(int adults, int children, const QString& reservationID, int infants, const QDate& checkOut,
                      const QDate& checkIn, TRoomSelect& answer, QWidget* parent);

  // The selected row (owned by the dialog, valid until the next search), or nullptr.
  const TRoomSelect* SelectedRoom() const;
  // Runs the search with the fields as they are (what F5 and the timer do).
  void Search();
  // Shows the selected room's next (step 1) or previous (step -1) rate in its row,
  // in one-row-per-room mode; does nothing otherwise.
  void StepRate(int step);

  // The one-shot re-search timer, so that a test can see it running and fire it.
  QTimer* SearchTimer() const { return FSearchTimer; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The stay and party a search is for.
  struct TStay {
    QDate CheckIn, CheckOut;
    int Adults = -1, Children = -1, Infants = -1;
    bool operator==(const TStay&) const = default;
  };
  TStay StayTyped() const;
  void ApplyCaptions();
  void RestartSearchTimer();
  void CheckInChanged();
  void UpdateOKButton();
  void ResetExecute();
  void OKClick();
  // Fills the rows shown from every offer found, as the one-row choice says.
  void ShowOffers();

  QString FReservationID;
  // The values the dialog opened with, for Reset.
  QDate FOpenCheckIn, FOpenCheckOut;
  int FOpenAdults, FOpenChildren, FOpenInfants;
  std::unique_ptr<TRoomSelectList> FList;  // the rows shown
  std::unique_ptr<TRoomSelectList> FAll;   // every offer of the last search
  // In one-row mode, each row's room offers (cheapest first) and the one shown.
  std::vector<std::vector<const TRoomSelect*>> FRowOffers;
  std::vector<int> FRowRate;
  TRoomSelectDataSource* FDataSource = nullptr;
  QTimer* FSearchTimer;
  TStay FSearched;  // of the rows shown (none before the first search)

  QGroupBox* grpOption;
  QLabel *lblCheckIn, *lblCheckOut, *lblAdultNum, *lblChildNum, *lblInfantNum;
  TDateField *edtCheckIn, *edtCheckOut;
  QSpinBox *edtAdultNum, *edtChildNum, *edtInfantNum;
  QTableView* grdRoom;
  QCheckBox* chkOneRow;
  QAction* SearchAction;
  QAction* ResetAction;
  QPushButton *btnReset, *btnOK, *btnCancel;
};
