#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/ListClasses.h"
#include "model/RecordField.h"

// One offer of the availability search: a free room under a rate that prices every
// night of the stay. Rates holds the nightly amounts, first night first, as texts
// with two decimals ("85.50"); night i is CheckIn + i.
class TRoomSelect {
  VM_FIELD(QString, RoomID)
  VM_FIELD(QString, RoomName)
  VM_FIELD(QString, RoomTypeID)
  // The room's type and beds as the room names them, for the clerk to choose by.
  VM_FIELD(QString, RoomType)
  VM_FIELD(QString, BedType)
  VM_FIELD(QString, RoomRate)
  VM_FIELD(QDate, CheckIn)
  VM_FIELD(QDate, CheckOut)
  VM_FIELD(int, AdultNum)
  VM_FIELD(int, ChildNum)
  VM_FIELD(int, InfantNum)
  VM_FIELD(QStringList, Rates)

 public:
  void Assign(const TRoomSelect& source);
  // The nightly amounts as numbers (StrToFloatSafe), first night first: what the
  // reservation's room-nights are priced with.
  std::vector<double> NightlyRates() const;
};

class TRoomSelectList : public TOwningList<TRoomSelect> {};

// Grid model of the room picker: column 0 the room, 1 its type, 2 its beds, 3 the
// rate, column k >= 4 the amount of night k - 4 in the money format (nothing when the
// row has fewer nights). The night columns are as many as SetNights asks for.
class TRoomSelectDataSource : public QAbstractTableModel, private IListObserver {
 public:
  explicit TRoomSelectDataSource(TRoomSelectList* list, QObject* parent = nullptr);
  ~TRoomSelectDataSource() override;
  TRoomSelectDataSource(const TRoomSelectDataSource&) = delete;
  TRoomSelectDataSource& operator=(const TRoomSelectDataSource&) = delete;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // One night column per night from checkIn, captioned "yyyy-mm-dd"; none for
  // nights <= 0.
  void SetNights(const QDate& checkIn, int nights);
  int Nights() const { return FNights; }
  // Captions of the fixed columns (the column names until set).
  void SetColumnCaptions(const QString& room, const QString& roomType, const QString& beds, const QString& rate);

  static constexpr int kFixedColumns = 4;

 private:
  void ListChanged() override;

  TRoomSelectList* FList;
  QDate FCheckIn;
  int FNights = 0;
  QString FCaptions[kFixedColumns];
};
