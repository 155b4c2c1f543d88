#pragma once
#include <QString>
#include <QByteArrayView>
#include <QStringList>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"

class TRoomOccupationList;
class TReservationServiceList;
class TReservationPaymentList;

// Reservation status codes. 0 is a reservation that was never stored.
enum TReservationStatus {
  rsNotStored = 0,
  rsNew = 1,
  rsModify = 2,
  rsCheckIn = 3,
  rsCheckOut = 4,
  rsCancel = 5,
  rsNoShow = 6,
  rsConfirmed = 7
};

// The fixed English status names (never translated: the editor maps the chosen name
// back to a code by exact comparison). 0 and 1 are both "New"; other codes give "".
QString ReservationStatusName(int code);
// Exact, case-sensitive; "New" gives 1, any unknown text 0.
int ReservationStatusCode(const QString& name);
// Clears list and fills it with the names a reservation of status code may be given,
// which is the rule on status transitions. Unknown codes leave it empty.
void ReservationStatusList(int code, QStringList* list);

struct TReservationTotals;

// One stay of a party in one room (table Reservation). Its room-nights, service lines
// and payment lines are separate lists joined by their ReservationID.
class TReservation {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Code)
  VM_FIELD(int, Status)
  VM_FIELD(QString, BuildTime)
  VM_FIELD(QString, BuilderID)
  VM_FIELD(QString, Builder)
  VM_FIELD(QString, SourceID)
  VM_FIELD(QString, Source)
  VM_FIELD(QString, GuaranteeID)
  VM_FIELD(QString, Guarantee)
  VM_FIELD(QString, CheckInDate)
  VM_FIELD(QString, CheckOutDate)
  VM_FIELD(int, AdultNum)
  VM_FIELD(int, ChildNum)
  VM_FIELD(int, InfantNum)
  VM_FIELD(QString, RoomID)
  VM_FIELD(QString, Room)
  VM_FIELD(QString, GuestID)
  VM_FIELD(QString, GuestName)
  VM_FIELD(QString, GuestEmail)
  VM_FIELD(QString, GuestPhone)
  VM_FIELD(QString, SpecialRequest)
  VM_FIELD(QString, Address)
  VM_FIELD(QString, City)
  VM_FIELD(QString, State)
  VM_FIELD(QString, Country)
  VM_FIELD(QString, PostCode)
  VM_FIELD(double, RoomTotal)
  VM_FIELD(double, ServiceTotal)
  VM_FIELD(double, TaxRatio)
  VM_FIELD(double, Tax)
  VM_FIELD(double, TaxTotal)
  VM_FIELD(double, Discount)
  VM_FIELD(double, Total)
  VM_FIELD(double, Paid)
  VM_FIELD(double, Balance)
  VM_FIELD(int, IsDelete)
  VM_FIELD(QString, InsertTime)
  VM_FIELD(QString, InsertorID)
  VM_FIELD(QString, Insertor)
  VM_FIELD(QString, UpdateTime)
  VM_FIELD(QString, UpdatorID)
  VM_FIELD(QString, Updator)
  // Raised by every stored change; a save names the one it started from.
  VM_FIELD(int, RowVersion)

 public:
  void Assign(const TReservation& source);
  // Copies the derived amounts (room, service, tax, total, paid, balance); Discount,
  // TaxRatio and TaxTotal are left as they are.
  void SetTotals(const TReservationTotals& totals);
  // Takes from whole every field the reservation list does not read (its address,
  // source, audit columns, ...), keeping the ones it read as they are: a list row
  // made whole for the actions on it.
  void TakeUnlisted(const TReservation& whole);
};

// Reservation rows of a result kept packed: the texts of every row one after another
// in one UTF-8 block, the numbers beside them. A long list holds its rows here and
// builds a row's TReservation only when it is asked for; a cell is read from here.
class TReservationRows : public TPackedRows<TReservation> {
 public:
  enum TText : quint8 {
    kID, kCode, kBuildTime, kBuilderID, kBuilder, kSourceID, kSource, kGuaranteeID, kGuarantee,
    kCheckInDate, kCheckOutDate, kRoomID, kRoom, kGuestID, kGuestName, kGuestEmail, kGuestPhone,
    kSpecialRequest, kAddress, kCity, kState, kCountry, kPostCode, kInsertTime, kInsertorID,
    kInsertor, kUpdateTime, kUpdatorID, kUpdator, kTextCount
  };
  enum TAmount : quint8 {
    kRoomTotal, kServiceTotal, kTaxRatio, kTax, kTaxTotal, kDiscount, kTotal, kPaid, kBalance, kAmountCount
  };
  enum TInteger : quint8 { kStatus, kAdultNum, kChildNum, kInfantNum, kIsDelete, kRowVersion, kIntegerCount };

  // The Reservation columns a row is read from, in the table's order, and where each
  // goes; the texts come in the order of their fields, so each is appended after the
  // one before. RowVersion last: a database not yet brought up to date has none, and
  // it reads as 0.
  enum class TKind : quint8 { Text, Amount, Integer };
  struct TColumnPlace {
    TKind Kind;
    quint8 Field;
  };
  static constexpr TColumnPlace kPlaces[] = {
    {TKind::Text, kID},           {TKind::Text, kCode},
    {TKind::Integer, kStatus},    {TKind::Text, kBuildTime},
    {TKind::Text, kBuilderID},    {TKind::Text, kBuilder},
    {TKind::Text, kSourceID},     {TKind::Text, kSource},
    {TKind::Text, kGuaranteeID},  {TKind::Text, kGuarantee},
    {TKind::Text, kCheckInDate},  {TKind::Text, kCheckOutDate},
    {TKind::Integer, kAdultNum},  {TKind::Integer, kChildNum},
    {TKind::Integer, kInfantNum}, {TKind::Text, kRoomID},
    {TKind::Text, kRoom},         {TKind::Text, kGuestID},
    {TKind::Text, kGuestName},    {TKind::Text, kGuestEmail},
    {TKind::Text, kGuestPhone},   {TKind::Text, kSpecialRequest},
    {TKind::Text, kAddress},      {TKind::Text, kCity},
    {TKind::Text, kState},        {TKind::Text, kCountry},
    {TKind::Text, kPostCode},     {TKind::Amount, kRoomTotal},
    {TKind::Amount, kServiceTotal}, {TKind::Amount, kTaxRatio},
    {TKind::Amount, kTax},        {TKind::Amount, kTaxTotal},
    {TKind::Amount, kDiscount},   {TKind::Amount, kTotal},
    {TKind::Amount, kPaid},       {TKind::Amount, kBalance},
    {TKind::Integer, kIsDelete},  {TKind::Text, kInsertTime},
    {TKind::Text, kInsertorID},   {TKind::Text, kInsertor},
    {TKind::Text, kUpdateTime},   {TKind::Text, kUpdatorID},
    {TKind::Text, kUpdator},      {TKind::Integer, kRowVersion},
};
  static constexpr size_t kColumnCount = std::size(kPlaces);
  static_assert(kColumnCount == size_t{kTextCount} + kAmountCount + kIntegerCount);
  // Their names, in the same order.
  static constexpr std::array<const char*, kColumnCount> kColumnNames = {
      "ID",           "Code",        "Status",     "BuildTime",   "BuilderID",    "Builder",    "SourceID",
      "Source",       "GuaranteeID", "Guarantee",  "CheckInDate", "CheckOutDate", "AdultNum",   "ChildNum",
      "InfantNum",    "RoomID",      "Room",       "GuestID",     "GuestName",    "GuestEmail", "GuestPhone",
      "SpecialRequest", "Address",   "City",       "State",       "Country",      "PostCode",   "RoomTotal",
      "ServiceTotal", "TaxRatio",    "Tax",        "TaxTotal",    "Discount",     "Total",      "Paid",
      "Balance",      "IsDelete",    "InsertTime", "InsertorID",  "Insertor",     "UpdateTime", "UpdatorID",
      "Updator",      "RowVersion"};

  // The columns the reservation list reads: what its grid shows, with the ID, status and
  // row version that finding, colouring and changing a row need.
  static constexpr std::array<const char*, 23> kListColumnNames = {
      "ID",          "Code",         "Status",   "BuildTime", "Builder",   "CheckInDate", "CheckOutDate", "AdultNum",
      "ChildNum",    "InfantNum",    "Room",     "GuestName", "GuestEmail", "GuestPhone", "SpecialRequest",
      "RoomTotal",   "ServiceTotal", "Discount", "Tax",       "Total",     "Paid",        "Balance",      "RowVersion"};

  // Appends one row read from source, which gives column k of kPlaces: Has(k), and
  // Text(k) as UTF-8 bytes, Amount(k) or Integer(k) by its kind. What the data layer does
  // from a query, and a reader of another engine's rows does the same way. A source
  // that raises appends nothing.
  template <typename TSource>
  void AppendFrom(const TSource& source) {
    TRow row;
    const size_t start = FTexts.size();
    try {
      for (size_t k = 0; k < kColumnCount; ++k) {
        const TColumnPlace place = kPlaces[k];
        if (!source.Has(k)) {
          // A column not read is empty, or 0.
          if (place.Kind == TKind::Text) row.Ends[place.Field] = static_cast<quint32>(FTexts.size());
          else if (place.Kind == TKind::Amount) row.Amounts[place.Field] = 0;
          else row.Integers[place.Field] = 0;
          continue;
        }
        switch (place.Kind) {
          case TKind::Text: {
            const QByteArrayView bytes = source.Text(k);
            if (!bytes.isEmpty()) FTexts.append(bytes.data(), static_cast<size_t>(bytes.size()));
            row.Ends[place.Field] = static_cast<quint32>(FTexts.size());
            break;
          }
          case TKind::Amount:
            row.Amounts[place.Field] = source.Amount(k);
            break;
          case TKind::Integer:
            row.Integers[place.Field] = source.Integer(k);
            break;
        }
      }
      FRows.push_back(row);
    } catch (...) {
      FTexts.resize(start);
      throw;
    }
  }

  // Forgets every row, keeping the memory for the next ones.
  void Clear() {
    FRows.clear();
    FTexts.clear();
  }
  int Count() const override { return static_cast<int>(FRows.size()); }
  void Build(int row, TReservation* record) const override;

  QByteArrayView Bytes(int row, TText field) const {
    const size_t at = static_cast<size_t>(row);
    const quint32 begin = field > 0 ? FRows[at].Ends[field - 1] : (at > 0 ? FRows[at - 1].Ends[kTextCount - 1] : 0);
    return QByteArrayView(FTexts.data() + begin, FRows[at].Ends[field] - begin);
  }
  QString Text(int row, TText field) const {
    const QByteArrayView bytes = Bytes(row, field);
    return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
  }
  double Amount(int row, TAmount field) const { return FRows[static_cast<size_t>(row)].Amounts[field]; }
  int Integer(int row, TInteger field) const { return FRows[static_cast<size_t>(row)].Integers[field]; }

 private:
  struct TRow {
    double Amounts[kAmountCount];
    qint32 Integers[kIntegerCount];
    quint32 Ends[kTextCount];  // where each text ends in FTexts; the first begins where the row before ended
  };
  std::vector<TRow> FRows;
  std::string FTexts;
};

// The reservations of a search. Its ID and status are read without building the
// record, for finding a stored reservation and filtering by status in a long list.
class TReservationList : public TOwningList<TReservation> {
 public:
  QString IDAt(int index) const;
  int StatusAt(int index) const;
};

// Grid model of the reservation list; column 1 is the status name, column 3 the room
// beside the guest, column 11 room total plus service total.
class TReservationDataSource : public TListDataSource<TReservation> {
 public:
  explicit TReservationDataSource(TReservationList* list, QObject* parent = nullptr);
  // The text colour of a row by its reservation's status (an invalid colour leaves
  // the grid's own), read without building the record.
  void SetStatusTextColor(std::function<QColor(int status)> color);
};

// The money figures of a reservation derived from its lines.
struct TReservationTotals {
  double RoomTotal = 0;
  double ServiceTotal = 0;
  double NetTotal = 0;  // shown, never stored
  double Tax = 0;
  double Total = 0;
  double Paid = 0;
  double Balance = 0;
};

// Tax is charged on the net total less discount (an amount); taxRatio is a percentage
// and only counts when hasTaxRatio. Sums are not rounded, tax, total and balance are
// rounded to cents; nothing is clamped, so a large discount or an overpayment gives
// negative figures.
TReservationTotals RecalculateTotals(const TRoomOccupationList& roomNights,
                                     const TReservationServiceList& services,
                                     const TReservationPaymentList& payments,
                                     double discount, bool hasTaxRatio, double taxRatio);
