#pragma once
#include <QDate>

#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "ui/framework/SectionBaseFrm.h"

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TDateField;
class TDayGridModel;
class TReservation;

// The desk's day, opened first after login: for a chosen day (today at first) the
// arrivals not yet checked in, the guests in house and the departures due, each on a
// tab with its count and balances. Check In, Check Out and Open act on the selected
// row as the reservation list does (with its rights); the lists are read again when
// shown after anything was stored, here or at another desk.
class TTodaySectionForm : public TSectionBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TTodaySectionForm)

 public:
  explicit TTodaySectionForm(QWidget* parent = nullptr);
  ~TTodaySectionForm() override;

  enum TList { Arrivals = 0, InHouse = 1, Departures = 2 };

  void Initialize() override;
  void ApplyCaptions() override;
  void RefreshSection() override { Search(); }
  void SectionShown() override;

  // Reads the three lists for the day in the field and keeps the selection's row.
  void Search();
  const TTodayLists& Lists() const { return FLists; }
  QTableView* Grid(TList list) const { return FGrids[list]; }
  QTabWidget* Pages() const { return pgcLists; }
  // The row of the current tab that is selected, or null.
  const TTodayRow* SelectedRow() const;

 private:
  void ShowLists();
  void UpdateActions();
  bool LoadSelected(TReservation* reservation);
  void CheckInExecute();
  void CheckOutExecute();
  void OpenExecute();
  const std::vector<TTodayRow>& Rows(TList list) const;
  TList CurrentList() const;
  // Selects the row of reservationID on the current tab (the first row when gone).
  void FocusReservation(const QString& reservationID);

  TTodayLists FLists;
  bool FSearched = false;
  TDataMark FSearchMark;
  QDate FSearchDay;
  QDate FSearchToday;

  QLabel* lblDay;
  TDateField* edtDay;
  QPushButton* btnToday;
  QTabWidget* pgcLists;
  QTableView* FGrids[3];
  TDayGridModel* FModels[3];
  QAction* CheckInAction;
  QAction* CheckOutAction;
  QAction* OpenAction;
};
