#pragma once
#include <QDate>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "ui/framework/SectionBaseFrm.h"

class QAction;
class QComboBox;
class QLabel;
class QTableView;
class TDayGridModel;

// The rooms and their housekeeping state today (form name "HousekeepingSectionForm"),
// narrowed to one state when chosen. A room's state changes with one key on the list
// (the underlined letter of its button, listed under the grid) or its button; Out of
// order asks for the period and its reason. Print list writes the housekeeping list,
// grouped by floor or room type, as a PDF and offers to print it.
class THousekeepingSectionForm : public TSectionBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(THousekeepingSectionForm)

 public:
  explicit THousekeepingSectionForm(QWidget* parent = nullptr);
  ~THousekeepingSectionForm() override;

  void Initialize() override;
  void ApplyCaptions() override;
  void RefreshSection() override { Search(); }
  void SectionShown() override;

  void Search();
  QTableView* Grid() const { return grdData; }
  // The rows shown, in grid order.
  const std::vector<const TRoomStateRow*>& ShownRows() const { return FShown; }
  const TRoomStateRow* SelectedRoom() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRows();
  void UpdateActions();
  void ChangeState(TRoomState state);
  void OutOfOrderExecute();
  void PrintExecute();
  void FocusRoom(const QString& roomID);
  // The action whose caption's underlined letter is key's text (case aside), or null.
  QAction* ActionOfKey(const QString& text) const;

  std::vector<TRoomStateRow> FRows;
  std::vector<const TRoomStateRow*> FShown;
  bool FSearched = false;
  TDataMark FSearchMark;
  QDate FSearchDay;

  QLabel* lblState;
  QComboBox* cbbState;
  QLabel* lblGroupBy;
  QComboBox* cbbGroupBy;
  QTableView* grdData;
  TDayGridModel* FModel;
  QLabel* lblKeys;
  QAction* CleanAction;
  QAction* DirtyAction;
  QAction* InspectedAction;
  QAction* OutOfOrderAction;
  QAction* PrintAction;
};
