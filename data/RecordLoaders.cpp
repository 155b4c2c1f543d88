#include "data/RecordLoaders.h"

#include <cstring>
#include <memory>
#include <string>

namespace {
// Gender, ExpireMonth, ExpireYear and IsDelete follow the guest's texts.
constexpr int kGuestNumberCount = 4;
}  // namespace

void LoadFromDataSet(TDepartment& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  record.SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  record.SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

void LoadFromDataSet(TLookup& record, const TQuery& query) {
  record.SetID(query.FieldByName("ID").AsString());
  record.SetLookupName(query.FieldByName("LookupName").AsString());
  record.SetLookupCode(query.FieldByName("LookupCode").AsString());
  record.SetDescription(query.FieldByName("Description").AsString());
  record.SetLookupTypeID(query.FieldByName("LookupTypeID").AsInteger());
  record.SetIsDelete(query.FieldByName("IsDelete").AsInteger());
}

void LoadFromDataSet(TReservationPayment& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  record.SetReservationID(query.FieldByName(QStringLiteral("ReservationID")).AsString());
  record.SetPayTypeID(query.FieldByName(QStringLiteral("PayTypeID")).AsString());
  record.SetPayType(query.FieldByName(QStringLiteral("PayType")).AsString());
  record.SetCreditCardTypeID(query.FieldByName(QStringLiteral("CreditCardTypeID")).AsString());
  record.SetCreditCardType(query.FieldByName(QStringLiteral("CreditCardType")).AsString());
  record.SetCreditCardNo(query.FieldByName(QStringLiteral("CreditCardNo")).AsString());
  record.SetExpireMonth(query.FieldByName(QStringLiteral("ExpireMonth")).AsInteger());
  record.SetExpireYear(query.FieldByName(QStringLiteral("ExpireYear")).AsInteger());
  record.SetNameOnCard(query.FieldByName(QStringLiteral("NameOnCard")).AsString());
  record.SetRefNo(query.FieldByName(QStringLiteral("RefNo")).AsString());
  record.SetTotal(query.FieldByName(QStringLiteral("Total")).AsFloat());
  record.SetPayTime(query.FieldByName(QStringLiteral("PayTime")).AsString());
  record.SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

void LoadFromDataSet(TReservationService& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  record.SetReservationID(query.FieldByName(QStringLiteral("ReservationID")).AsString());
  // The text form of a date-time drops a midnight time; a service line always shows
  // its time of day.
  record.SetServiceTime(query.FieldByName(QStringLiteral("ServiceTime"))
                     .AsDateTime()
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  record.SetServiceID(query.FieldByName(QStringLiteral("ServiceID")).AsString());
  record.SetServiceName(query.FieldByName(QStringLiteral("ServiceName")).AsString());
  record.SetServiceCode(query.FieldByName(QStringLiteral("ServiceCode")).AsString());
  record.SetServiceTypeID(query.FieldByName(QStringLiteral("ServiceTypeID")).AsString());
  record.SetServiceType(query.FieldByName(QStringLiteral("ServiceType")).AsString());
  record.SetRate(query.FieldByName(QStringLiteral("Rate")).AsFloat());
  record.SetQuantity(query.FieldByName(QStringLiteral("Quantity")).AsInteger());
  record.SetSubtotal(query.FieldByName(QStringLiteral("Subtotal")).AsFloat());
  record.SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

void LoadFromDataSet(TRight& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsInteger());
  record.SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  record.SetSectionID(query.FieldByName(QStringLiteral("SectionID")).AsInteger());
  record.SetListOrder(query.FieldByName(QStringLiteral("ListOrder")).AsInteger());
  record.SetDescription(query.FieldByName(QStringLiteral("Description")).AsString());
}

void LoadFromDataSet(TRole& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  record.SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  record.SetRightStr(query.FieldByName(QStringLiteral("RightStr")).AsString());
  record.SetDescription(query.FieldByName(QStringLiteral("Description")).AsString());
  record.SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

void LoadFromDataSet(TRoom& record, const TQuery& query) {
  record.SetID(query.FieldByName("ID").AsString());
  record.SetName(query.FieldByName("Name").AsString());
  record.SetCode(query.FieldByName("Code").AsString());
  record.SetRoomNo(query.FieldByName("RoomNo").AsString());
  record.SetRoomTypeID(query.FieldByName("RoomTypeID").AsString());
  record.SetRoomType(query.FieldByName("RoomType").AsString());
  record.SetAdultNum(query.FieldByName("AdultNum").AsInteger());
  record.SetChildNum(query.FieldByName("ChildNum").AsInteger());
  record.SetInfantNum(query.FieldByName("InfantNum").AsInteger());
  record.SetBedTypeID(query.FieldByName("BedTypeID").AsString());
  record.SetBedType(query.FieldByName("BedType").AsString());
  record.SetCanSmoking(query.FieldByName("CanSmoking").AsInteger());
  record.SetIsDelete(query.FieldByName("IsDelete").AsInteger());
}

void LoadFromDataSet(TRoomOccupation& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  record.SetRoomID(query.FieldByName(QStringLiteral("RoomID")).AsString());
  record.SetRoomTypeID(query.FieldByName(QStringLiteral("RoomTypeID")).AsString());
  record.SetReservationID(query.FieldByName(QStringLiteral("ReservationID")).AsString());
  record.SetReservationStatus(query.FieldByName(QStringLiteral("ReservationStatus")).AsInteger());
  record.SetGuestID(query.FieldByName(QStringLiteral("GuestID")).AsString());
  record.SetGuestName(query.FieldByName(QStringLiteral("GuestName")).AsString());
  record.SetOccupationDate(query.FieldByName(QStringLiteral("OccupationDate")).AsString());
  record.SetRate(query.FieldByName(QStringLiteral("Rate")).AsFloat());
  record.SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

void LoadFromDataSet(TRoomRate& record, const TQuery& query) {
  record.SetID(query.FieldByName("ID").AsString());
  record.SetRoomTypeID(query.FieldByName("RoomTypeID").AsString());
  record.SetRoomType(query.FieldByName("RoomType").AsString());
  record.SetName(query.FieldByName("Name").AsString());
  record.SetRateTypeID(query.FieldByName("RateTypeID").AsString());
  record.SetRateType(query.FieldByName("RateType").AsString());
  record.SetStatus(query.FieldByName("Status").AsInteger());
  record.SetIsDelete(query.FieldByName("IsDelete").AsInteger());
}

void LoadFromDataSet(TRoomType& record, const TQuery& query) {
  record.SetID(query.FieldByName("ID").AsString());
  record.SetName(query.FieldByName("Name").AsString());
  record.SetCode(query.FieldByName("Code").AsString());
  record.SetAdultNum(query.FieldByName("AdultNum").AsInteger());
  record.SetChildNum(query.FieldByName("ChildNum").AsInteger());
  record.SetInfantNum(query.FieldByName("InfantNum").AsInteger());
  record.SetBedTypeID(query.FieldByName("BedTypeID").AsString());
  record.SetBedType(query.FieldByName("BedType").AsString());
  record.SetCanSmoking(query.FieldByName("CanSmoking").AsInteger());
  record.SetIsDelete(query.FieldByName("IsDelete").AsInteger());
}

void LoadFromDataSet(TSection& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsInteger());
  record.SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  record.SetDescription(query.FieldByName(QStringLiteral("Description")).AsString());
}

void LoadFromDataSet(TService& record, const TQuery& query) {
  record.SetID(query.FieldByName("ID").AsString());
  record.SetName(query.FieldByName("Name").AsString());
  record.SetCode(query.FieldByName("Code").AsString());
  record.SetServiceTypeID(query.FieldByName("ServiceTypeID").AsString());
  record.SetServiceType(query.FieldByName("ServiceType").AsString());
  record.SetRate(query.FieldByName("Rate").AsFloat());
  record.SetStatus(query.FieldByName("Status").AsInteger());
  record.SetIsDelete(query.FieldByName("IsDelete").AsInteger());
}

void LoadFromDataSet(TStaff& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  record.SetName(query.FieldByName(QStringLiteral("Name")).AsString());
  record.SetCode(query.FieldByName(QStringLiteral("Code")).AsString());
  record.SetPassword(query.FieldByName(QStringLiteral("Password")).AsString());
  record.SetDepartment(query.FieldByName(QStringLiteral("Department")).AsString());
  record.SetDepartmentID(query.FieldByName(QStringLiteral("DepartmentID")).AsString());
  record.SetOccupation(query.FieldByName(QStringLiteral("Occupation")).AsString());
  record.SetOccupationID(query.FieldByName(QStringLiteral("OccupationID")).AsString());
  record.SetPhone1(query.FieldByName(QStringLiteral("Phone1")).AsString());
  record.SetPhone2(query.FieldByName(QStringLiteral("Phone2")).AsString());
  record.SetEmail(query.FieldByName(QStringLiteral("Email")).AsString());
  record.SetRole(query.FieldByName(QStringLiteral("Role")).AsString());
  record.SetRoleID(query.FieldByName(QStringLiteral("RoleID")).AsString());
  record.SetStatus(query.FieldByName(QStringLiteral("Status")).AsInteger());
  record.SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

void LoadFromDataSet(TTaxRatio& record, const TQuery& query) {
  record.SetID(query.FieldByName("ID").AsString());
  record.SetTaxName(query.FieldByName("TaxName").AsString());
  record.SetTaxRatio(query.FieldByName("TaxRatio").AsFloat());
}

void LoadFromDataSet(TSysConfig& record, const TQuery& query) {
  record.SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  record.SetSection(query.FieldByName(QStringLiteral("Section")).AsString());
  record.SetIdent(query.FieldByName(QStringLiteral("Ident")).AsString());
  record.SetValue(query.FieldByName(QStringLiteral("Value")).AsString());
}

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
