#pragma once
#include <QDate>
#include <memory>

#include "ui/framework/SectionBaseFrm.h"
#include "ui/rooms/RoomTypeSectionFrm.h"

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QTableView;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TRatePlanRecordDataSource;
class TRatePlanRecordList;
class TRoomRate;
class TRoomRateList;
class TRoomTypeList;

// The room rates (form name "RoomRateSectionForm"): room types with their rates as a
// tree, and the focused rate's plan as a calendar of weeks, priced in the rate plan
// dialog. Kept current with room-type changes as the room type section's listener.
class TRoomRateSectionForm : public TSectionBaseForm, public IRoomTypeListener {
  Q_OBJECT
  Q_DISABLE_COPY(TRoomRateSectionForm)

 public:
  // Roles of a tree node's hidden values: its name, its own ID and, for a rate node,
  // its room type's ID (empty for a type node).
  static constexpr int kNameRole = Qt::UserRole + 10;
  static constexpr int kIDRole = Qt::UserRole + 11;
  static constexpr int kRoomTypeIDRole = Qt::UserRole + 12;

  explicit TRoomRateSectionForm(QWidget* parent = nullptr);
  ~TRoomRateSectionForm() override;

  void ApplyCaptions() override;
  // Nothing to do: the tree follows room-type changes by notice.
  void RefreshSection() override {}
  void RoomTypesChanged() override;

  // The dates and weekdays the rate plan dialog gets for the grid's selected block
  // (plan loaded on loadedOn): begin = first selected cell's date, not before today;
  // end = last selected cell's date; weekdays = the selected columns. False when
  // nothing is selected.
  static bool SelectionRange(const QDate& loadedOn, const QDate& today, int topRow, int leftColumn, int bottomRow,
                             int rightColumn, QDate* begin, QDate* end);

 private:
  void LoadData();
  void BuildTree();
  QTreeWidgetItem* AddRateNode(QTreeWidgetItem* typeNode, const TRoomRate& rate);
  void FocusChanged();
  void TreeContextMenu(const QPoint& pos);
  void AddExecute();
  void EditExecute();
  void DeleteExecute();
  void UpdateExecute();
  bool IsRateNode(const QTreeWidgetItem* node) const;

  std::unique_ptr<TRoomTypeList> FRoomTypes;
  std::unique_ptr<TRoomRateList> FRoomRates;
  std::unique_ptr<TRatePlanRecordList> FRatePlan;
  std::unique_ptr<TRatePlanRecordDataSource> FRatePlanSource;
  QDate FPlanLoadedOn;

  QAction* AddAction;
  QAction* EditAction;
  QAction* DeleteAction;
  QAction* UpdateAction;
  QMenu* FTreeMenu;
  QMenu* FGridMenu;
  QGroupBox* grpData;
  QToolButton* btnAdd;
  QToolButton* btnEdit;
  QToolButton* btnDelete;
  QTreeWidget* tvRoomRate;
  QTabWidget* MainTab;
  QWidget* tabRatePlan;
  QTableView* grdRatePlan;
  QPushButton* btnUpdate;
};

// Registers the rate plan dialog as the room type section's editor for a new type's
// rack rate.
void RegisterRatePlanEditor();
