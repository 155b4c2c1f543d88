#include "data/RecordLoaders.h"

#include <cstring>
#include <memory>
#include <string>

#include "data/TableBinder.h"
#include "model/Tables.h"

namespace {
// Gender, ExpireMonth, ExpireYear and IsDelete follow the guest's texts.
constexpr int kGuestNumberCount = 4;
}  // namespace

void LoadFromDataSet(TDepartment& record, const TQuery& query) { LoadFromRow(DepartmentTable(), record, query); }

void LoadFromDataSet(TLookup& record, const TQuery& query) { LoadFromRow(LookupTable(), record, query); }

void LoadFromDataSet(TReservationPayment& record, const TQuery& query) { LoadFromRow(ReservationPaymentTable(), record, query); }

void LoadFromDataSet(TReservationService& record, const TQuery& query) { LoadFromRow(ReservationServiceTable(), record, query); }

void LoadFromDataSet(TRight& record, const TQuery& query) { LoadFromRow(RightTable(), record, query); }

void LoadFromDataSet(TRole& record, const TQuery& query) { LoadFromRow(RoleTable(), record, query); }

void LoadFromDataSet(TRoom& record, const TQuery& query) { LoadFromRow(RoomTable(), record, query); }

void LoadFromDataSet(TRoomOccupation& record, const TQuery& query) { LoadFromRow(RoomOccupationTable(), record, query); }

void LoadFromDataSet(TRoomRate& record, const TQuery& query) { LoadFromRow(RoomRateTable(), record, query); }

void LoadFromDataSet(TRoomType& record, const TQuery& query) { LoadFromRow(RoomTypeTable(), record, query); }

void LoadFromDataSet(TSection& record, const TQuery& query) { LoadFromRow(SectionTable(), record, query); }

void LoadFromDataSet(TService& record, const TQuery& query) { LoadFromRow(ServiceTable(), record, query); }

void LoadFromDataSet(TStaff& record, const TQuery& query) { LoadFromRow(StaffTable(), record, query); }

void LoadFromDataSet(TTaxRatio& record, const TQuery& query) { LoadFromRow(TaxRatioTable(), record, query); }

void LoadFromDataSet(TSysConfig& record, const TQuery& query) { LoadFromRow(SysConfigTable(), record, query); }

void LoadFromDataSet(TGuest& record, const TQuery& query) {
  // Columns in the order of the text fields, then the integers.
  thread_local TFieldPositions<TGuest::kTextFieldCount + 4> positions(TGuest::kColumnNames);
  const auto& at = positions.For(query);
  // Read every value first: a bad row raises before the record changes.
  QByteArrayView bytes[TGuest::kTextFieldCount];
  std::unique_ptr<QByteArray[]> numbers;  // numbers stored in text columns, as text (rare)
  for (int f = 0; f < TGuest::kTextFieldCount; ++f) {
    const TField field = query.Fields(at[static_cast<size_t>(f)]);
    bytes[f] = field.TextBytes();
    if (bytes[f].isEmpty() && !field.IsNull()) {
      if (!numbers) numbers = std::make_unique<QByteArray[]>(TGuest::kTextFieldCount);
      numbers[f] = field.AsString().toUtf8();
      bytes[f] = numbers[f];
    }
  }
  const int gender = query.Fields(at[TGuest::kTextFieldCount]).AsInteger();
  const int expireMonth = query.Fields(at[TGuest::kTextFieldCount + 1]).AsInteger();
  const int expireYear = query.Fields(at[TGuest::kTextFieldCount + 2]).AsInteger();
  const int isDelete = query.Fields(at[TGuest::kTextFieldCount + 3]).AsInteger();
  record.SetParts(bytes, gender, expireMonth, expireYear, isDelete);
}

void AddFromDataSet(TGuestList& list, const TQuery& query, bool whole) {
  // The same columns as a guest record reads, in the order of the texts.
  static_assert(TGuest::kColumnNames.size() == TGuest::kTextFieldCount + kGuestNumberCount);
  thread_local TFieldPositions<TGuest::kTextFieldCount + kGuestNumberCount> positions(TGuest::kColumnNames);
  const auto& at = positions.For(query);
  // Every value is read before anything is written: a bad row raises and adds nothing.
  QByteArrayView texts[TGuest::kTextFieldCount];
  int numbers[kGuestNumberCount] = {};
  std::unique_ptr<QByteArray[]> spilled;  // numbers stored in text columns, as text (rare)
  for (int f = 0; f < TGuest::kTextFieldCount; ++f) {
    if (!TGuestList::KeepsField(f, whole)) continue;
    const TField field = query.Fields(at[static_cast<size_t>(f)]);
    texts[f] = field.TextBytes();
    if (texts[f].isEmpty() && !field.IsNull()) {
      if (!spilled) spilled = std::make_unique<QByteArray[]>(TGuest::kTextFieldCount);
      spilled[f] = field.AsString().toUtf8();
      texts[f] = spilled[f];
    }
  }
  for (int n = 0; n < (whole ? kGuestNumberCount : 1); ++n)
    numbers[n] = query.Fields(at[static_cast<size_t>(TGuest::kTextFieldCount + n)]).AsInteger();
  list.AddParts(texts, numbers, whole);
}

void AppendRows(TQuery* query, TGuestList* list) {
  const TGuestList::TUpdate update(list);  // one grid refresh for the whole load
  for (query->First(); !query->Eof(); query->Next()) AddFromDataSet(*list, *query);
}

void LoadFromDataSet(TReservation& record, const TQuery& query) {
  // Through a one-row block: a record read alone and one built from a list's rows are
  // read the same way.
  TReservationRows row;
  AppendFromDataSet(row, query);
  row.Build(0, &record);
}

namespace {
template <size_t N>
void AppendReservationRow(TReservationRows& rows, const TQuery& query, TFieldPositions<N>& positions) {
  struct TQuerySource {
    const TQuery& Query;
    const std::array<int, TReservationRows::kColumnCount>& At;
    mutable std::string Number;  // a number in a text column, as text (rare)
    bool Has(size_t k) const { return At[k] >= 0; }  // a column not read, or no row version yet
    QByteArrayView Text(size_t k) const {
      const TField field = Query.Fields(At[k]);
      const QByteArrayView bytes = field.TextBytes();
      if (!bytes.isEmpty() || field.IsNull()) return bytes;
      Number = field.AsString().toStdString();
      return QByteArrayView(Number.data(), static_cast<qsizetype>(Number.size()));
    }
    double Amount(size_t k) const { return Query.Fields(At[k]).AsFloat(); }
    int Integer(size_t k) const { return Query.Fields(At[k]).AsInteger(); }
  };
  rows.AppendFrom(TQuerySource{query, positions.For(query), {}});
}
}  // namespace

void AppendFromDataSet(TReservationRows& rows, const TQuery& query) {
  thread_local TFieldPositions<TReservationRows::kColumnCount> positions(TReservationRows::kColumnNames, 1);
  AppendReservationRow(rows, query, positions);
}

void AppendListRowFromDataSet(TReservationRows& rows, const TQuery& query) {
  // Any column may be missing: the statement names only the list's.
  thread_local TFieldPositions<TReservationRows::kColumnCount> positions(TReservationRows::kColumnNames,
                                                                          TReservationRows::kColumnCount);
  AppendReservationRow(rows, query, positions);
}
