// The table descriptions as the program uses them: a row written through the binder
// reads back as the record it was made from, by the loader the frame manager uses
// (the packed ones of the guest book and the reservation list included) and by the
// description's own; and each list model shows the columns its description lists.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "data/RecordLoaders.h"
#include "data/SysConfigDSClasses.h"
#include "data/TableBinder.h"
#include "data/engine/MainDM.h"
#include "model/DepartmentClasses.h"
#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RightDSClasses.h"
#include "model/RoleDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "model/SectionDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "model/StaffDSClasses.h"
#include "model/Tables.h"
#include "model/TaxRatioDSClasses.h"
#include "tests/TestDatabase.h"

namespace {

// A record with a value of its own in every described column, set through the
// description: texts with a letter outside ASCII, whole numbers, amounts in quarters,
// and date-times at midnight (the hour a date-time's text form drops).
template <typename T>
T Filled(const TTableDescription<T>& table, int seed) {
  T record;
  int n = seed;
  for (const auto& column : table.Columns) {
    ++n;
    switch (column.Type) {
      case TColumnType::Text:
        column.Set(record, QStringLiteral("%1 %2 \u00f1").arg(QLatin1String(column.Name)).arg(n));
        break;
      case TColumnType::Integer: column.Set(record, n); break;
      case TColumnType::Amount: column.Set(record, n + 0.25); break;
      case TColumnType::Time:
        column.Set(record, QStringLiteral("2026-11-%1 00:00:00").arg(n % 28 + 1, 2, 10, QLatin1Char('0')));
        break;
    }
  }
  return record;
}

// Values for the stamps a caller gives (the desk's member, a line's position).
std::vector<TSQLParam> GivenValues(const std::vector<TStampColumn>& stamps) {
  std::vector<TSQLParam> values;
  for (const auto& stamp : stamps)
    if (stamp.Source == TStampColumn::Given)
      values.push_back(stamp.Type == TColumnType::Integer ? TSQLParam(7) : TSQLParam(QStringLiteral("Desk member")));
  return values;
}

// What a column holds once the row is inserted and then updated: the record's value,
// the first record's for a column only the insert writes, the stamp's for a column
// only a stamp writes.
template <typename T>
QString Expected(const TTableDescription<T>& table, const TTableColumn<T>& column, const T& inserted,
                 const T& updated) {
  if (column.Written == TWritten::Never) {
    for (const auto& stamp : table.InsertStamps)
      if (stamp.Source == TStampColumn::Fixed && qstrcmp(stamp.Name, column.Name) == 0)
        return QLatin1String(stamp.Text);
    ADD_FAILURE() << table.Table << "." << column.Name << " is written by nothing";
    return {};
  }
  return (column.Updated() ? column.Get(updated) : column.Get(inserted)).toString();
}

class DescribedTables : public ::testing::TestWithParam<TTestEngine> {
 protected:
  // Opens the stored row of record's key and stands on it; false when there is not
  // exactly one.
  template <typename T>
  bool OpenRow(const TTableDescription<T>& table, const T& record) {
    const auto& key = table.Columns.front();
    const QByteArray statement =
        QStringLiteral("Select * From %1 Where %2 = ?1").arg(QLatin1String(table.Table), QLatin1String(key.Name)).toUtf8();
    if (!Fm->OpenQuery(statement.constData(), {TableBinderDetail::Bound(key.Type, key.Get(record))})) return false;
    if (Fm->MainQuery()->RecordCount() != 1) return false;
    Fm->MainQuery()->First();
    return true;
  }

  // The stored row read both ways, each column against what was written.
  template <typename T>
  void ExpectStored(const TTableDescription<T>& table, const T& inserted, const T& updated, const char* after) {
    SCOPED_TRACE(after);
    ASSERT_TRUE(OpenRow(table, updated));
    T loaded;
    LoadFromDataSet(loaded, *Fm->MainQuery());
    T described;
    LoadFromRow(table, described, *Fm->MainQuery());
    for (const auto& column : table.Columns) {
      const QString want = Expected(table, column, inserted, updated);
      EXPECT_EQ(column.Get(loaded).toString().toStdString(), want.toStdString())
          << table.Table << "." << column.Name << " by its loader";
      EXPECT_EQ(column.Get(described).toString().toStdString(), want.toStdString())
          << table.Table << "." << column.Name << " by the description";
    }
  }

  // Inserts a record, then updates it with other values under the same key; after
  // each, the row reads back as written. Returns the updated record.
  template <typename T>
  T RoundTrip(const TTableDescription<T>& table) {
    SCOPED_TRACE(table.Table);
    const TTableBinder<T> binder(table);
    const T inserted = Filled(table, 9000);
    T updated = Filled(table, 9500);
    const auto& key = table.Columns.front();
    key.Set(updated, key.Get(inserted));
    EXPECT_TRUE(Fm->ExecQuery(binder.InsertSQL(), binder.InsertValues(inserted, GivenValues(table.InsertStamps))));
    ExpectStored(table, inserted, inserted, "inserted");
    EXPECT_TRUE(Fm->ExecQuery(binder.UpdateSQL(), binder.UpdateValues(updated, GivenValues(table.UpdateStamps))));
    ExpectStored(table, inserted, updated, "updated");
    return updated;
  }

  TTestDatabase Db{GetParam()};
  TFrameManager* Fm = Db.Manager();
};
VELMORA_ON_BOTH_ENGINES(DescribedTables);

TEST_P(DescribedTables, ARowWrittenThroughTheBinderReadsBackAsItsRecord) {
  RoundTrip(RoomOccupationTable());
  RoundTrip(ReservationServiceTable());
  RoundTrip(ReservationPaymentTable());
  RoundTrip(ServiceTable());
  RoundTrip(TaxRatioTable());
  RoundTrip(RoomTypeTable());
  RoundTrip(RoomTable());
  RoundTrip(RoomRateTable());
  RoundTrip(LookupTable());
  RoundTrip(StaffTable());
  RoundTrip(RoleTable());
  RoundTrip(DepartmentTable());
  RoundTrip(RightTable());
  RoundTrip(SectionTable());
  RoundTrip(SysConfigTable());
  RoundTrip(GuestTable());
  RoundTrip(ReservationTable());
}

// A result without one of the described columns raises before the record changes.
TEST_P(DescribedTables, ARowWithoutADescribedColumnLeavesTheRecordAlone) {
  const TTableBinder<TRoom> binder(RoomTable());
  ASSERT_TRUE(Fm->ExecQuery(binder.InsertSQL(), binder.InsertValues(Filled(RoomTable(), 50))));
  TRoom room = Filled(RoomTable(), 1);
  const TRoom before = room;
  ASSERT_TRUE(Fm->OpenQuery(QStringLiteral("Select ID, Name, Code From Room ")));
  ASSERT_EQ(Fm->MainQuery()->RecordCount(), 1);
  Fm->MainQuery()->First();
  EXPECT_THROW(LoadFromDataSet(room, *Fm->MainQuery()), EDatabaseError);
  for (const auto& column : RoomTable().Columns)
    EXPECT_EQ(column.Get(room), column.Get(before)) << column.Name;
}

// The long lists' packed rows: every reservation grid cell is read from the row without
// building its record, and the guest book's shown-only row keeps every field the grid
// shows.
TEST_P(DescribedTables, PackedRowsShowWhatTheRecordShows) {
  const TReservation reservation = RoundTrip(ReservationTable());
  ASSERT_TRUE(OpenRow(ReservationTable(), reservation));
  auto rows = std::make_unique<TReservationRows>();
  AppendFromDataSet(*rows, *Fm->MainQuery());
  TReservationList reservations;
  reservations.SetPackedRows(std::move(rows));
  TReservationDataSource reservationGrid(&reservations);
  const auto& grid = ReservationTable().Grid;
  ASSERT_EQ(reservationGrid.columnCount(), static_cast<int>(grid.size()));
  for (int c = 0; c < reservationGrid.columnCount(); ++c) {
    EXPECT_TRUE(reservationGrid.Columns()[static_cast<size_t>(c)].PackedValue) << grid[static_cast<size_t>(c)].Name;
    int row = -1;
    ASSERT_NE(reservations.PackedRows(0, &row), nullptr) << "a cell built the record";
    EXPECT_EQ(reservationGrid.data(reservationGrid.index(0, c), kRawValueRole),
              grid[static_cast<size_t>(c)].Value(reservation))
        << grid[static_cast<size_t>(c)].Name << ": "
        << reservationGrid.data(reservationGrid.index(0, c), kRawValueRole).toString().toStdString();
  }

  const TGuest guest = RoundTrip(GuestTable());
  ASSERT_TRUE(OpenRow(GuestTable(), guest));
  TGuestList guests;
  AddFromDataSet(guests, *Fm->MainQuery(), true);
  AddFromDataSet(guests, *Fm->MainQuery(), false);
  TGuestDataSource guestGrid(&guests);
  const auto& shown = GuestTable().Grid;
  ASSERT_EQ(guestGrid.columnCount(), static_cast<int>(shown.size()));
  for (int c = 0; c < guestGrid.columnCount(); ++c) {
    const auto& column = shown[static_cast<size_t>(c)];
    const QVariant whole = guestGrid.data(guestGrid.index(0, c));
    EXPECT_EQ(guestGrid.data(guestGrid.index(1, c)), whole) << column.Name << ": " << whole.toString().toStdString();
    if (qstrcmp(column.Column, "Gender") != 0) {
      EXPECT_EQ(whole, column.Value(guest)) << column.Name;
    }
  }
}

// ---- grids ----

QStringList ModelColumnNames(const QAbstractItemModel& model) {
  QStringList names;
  for (int c = 0; c < model.columnCount(); ++c)
    names << model.headerData(c, Qt::Horizontal, kColumnNameRole).toString();
  return names;
}

template <typename T>
QStringList GridNames(const TTableDescription<T>& table) {
  QStringList names;
  for (const auto& column : table.Grid) names << QLatin1String(column.Name);
  return names;
}

// The model over one record: its columns are the description's grid, in order, with
// the names the screens, saved layouts and the column chooser go by; a column of the
// table shows that column's value.
template <typename TModel, typename TList, typename T>
void ExpectGrid(const TTableDescription<T>& table, const char* names) {
  SCOPED_TRACE(table.Table);
  TList list;
  const T record = Filled(table, 1);
  list.Add(std::make_unique<T>(record));
  TModel model(&list);
  const QStringList shown = ModelColumnNames(model);
  EXPECT_EQ(shown, GridNames(table));
  EXPECT_EQ(shown, QString::fromLatin1(names).split(QLatin1Char(' ')));
  for (int c = 0; c < model.columnCount() && c < static_cast<int>(table.Grid.size()); ++c) {
    const auto& column = table.Grid[static_cast<size_t>(c)];
    if (column.Column) {
      EXPECT_EQ(model.data(model.index(0, c), kRawValueRole), table.Value(record, column.Column)) << column.Name;
    }
  }
}

TEST(DescribedGrids, EachListModelShowsItsDescriptionsGrid) {
  ExpectGrid<TReservationDataSource, TReservationList>(
      ReservationTable(),
      "colCode colStatus colGuestName colRoom colGuestEmail colGuestPhone colCheckInDate colCheckOutDate colAdultNum "
      "colChildNum colInfantNum colNetTotal colDiscount colTax colTotal colPaid colBalance colSpecialRequest "
      "colBuildTime colBuilder");
  ExpectGrid<TRoomOccupationDataSource, TRoomOccupationList>(RoomOccupationTable(), "colDate colRate");
  ExpectGrid<TReservationServiceDataSource, TReservationServiceList>(
      ReservationServiceTable(), "colServiceTime colServiceName colRate colQuantity colSubtotal");
  ExpectGrid<TReservationPaymentDataSource, TReservationPaymentList>(
      ReservationPaymentTable(), "colPaymentTime colPaymentType colPaymentTotal colPaymentDetails");
  ExpectGrid<TServiceDataSource, TServiceList>(ServiceTable(), "colName colCode colServiceType colRate");
  ExpectGrid<TTaxRatioDataSource, TTaxRatioList>(TaxRatioTable(), "colName colTaxRatio");
  ExpectGrid<TRoomTypeDataSource, TRoomTypeList>(
      RoomTypeTable(), "colName colCode colAdultNum colChildrenNum colInfantNum colBedType colCanSmoking");
  ExpectGrid<TRoomDataSource, TRoomList>(
      RoomTable(), "colName colCode colRoomNo colRoomType colAdultNum colChildrenNum colInfantNum colBedType colCanSmoking");
  ExpectGrid<TLookupDataSource, TLookupList>(LookupTable(), "colName colCode colDescription");
  ExpectGrid<TStaffDataSource, TStaffList>(StaffTable(), "colName colPhone colDepartment colRole colStatus");
  ExpectGrid<TRoleDataSource, TRoleList>(RoleTable(), "colName colDescription");

  TGuestList guests;
  TGuestDataSource guestGrid(&guests);
  EXPECT_EQ(ModelColumnNames(guestGrid), GridNames(GuestTable()));
  EXPECT_EQ(ModelColumnNames(guestGrid),
            QStringLiteral("colName colGender colCode colEmail colDear colPhone1 colPhone2 colIdentifier colGuestType "
                           "colNationality colBirthDate colIDType colIDNumber colIDCountry colIDExpiry")
                .split(QLatin1Char(' ')));
}

}  // namespace
