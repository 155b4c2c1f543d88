#pragma once
#include <QString>
#include <functional>

#include "model/RoomTypeDSClasses.h"
#include "ui/framework/ListSectionFrm.h"

class QDate;
class QLineEdit;

// Told after every add, change and delete of a room type made in the room type section
// (the room rate section lists room types and keeps its tree up to date this way).
class IRoomTypeListener {
 public:
  virtual ~IRoomTypeListener() = default;
  virtual void RoomTypesChanged() = 0;
};

// Opens the rate plan dialog for a rate with every weekday ticked over [beginDate,
// endDate]; registered by whoever provides that dialog.
using TRatePlanEditor =
    std::function<void(const QString& roomRateID, const QDate& beginDate, const QDate& endDate, QWidget* parent)>;

// The room types (form name "RoomTypeSectionForm"): live types filtered by name, added
// and changed in the room type dialog. After adding a type it offers to price the type's
// new "Rack Rate" at once, for the coming twelve months.
class TRoomTypeSectionForm : public TRecordSectionForm<TRoomType, TRoomTypeList, TRoomTypeDataSource> {
 public:
  explicit TRoomTypeSectionForm(QWidget* parent = nullptr);

  void ApplyCaptions() override;

  // The one listener for room-type changes, or nullptr; it must outlive this section
  // or be unset first.
  void SetRoomTypeListener(IRoomTypeListener* listener) { FListener = listener; }
  IRoomTypeListener* RoomTypeListener() const { return FListener; }

  // The rate plan dialog offered for a new type's rack rate (program-wide; none by
  // default, and then the offer, when accepted, opens nothing).
  static void SetRatePlanEditor(TRatePlanEditor editor);

 protected:
  TResult SearchRecords() override;
  QString AddRecord() override;
  QString EditRecord(int row) override;
  bool ExecuteEditor(TRoomType& roomType) override;
  TResult DeleteRecord(const QString& id) override;
  QString LoadDescription(const QString& id) override;
  TResult SaveDescription(const QString& id, const QString& text) override;

 private:
  void NotifyListener();

  QLineEdit* edtName;
  IRoomTypeListener* FListener = nullptr;
};
