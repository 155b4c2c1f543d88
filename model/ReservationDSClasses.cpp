/*
 * Status names and transitions, record copying, packed-row access and the reservation grid's
 * columns, and the money totals of a reservation. A long search result keeps its rows in
 * TReservationRows. The list's ID and status lookups, the grid's cells and the status colour read
 * those packed rows when the list has them and fall back to the built TReservation otherwise.
 * RecalculateTotals is independent of the list and works only from the room-night, service and
 * payment lists it is given.
 */
#include "model/ReservationDSClasses.h"

#include <QStringList>
#include <iterator>
#include <vector>

#include "model/Captions.h"
#include "model/MoneyUtils.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/TableGrid.h"
#include "model/Tables.h"

// ---- status ----

namespace {
// Indexed by status code; codes 0 and 1 share "New", so a name cannot tell them apart.
const char* const kStatusNames[] = {"New",    "New",    "Modify", "CheckIn",
                                    "CheckOut", "Cancel", "NoShow", "Confirmed"};
constexpr int kStatusCount = static_cast<int>(std::size(kStatusNames));
}  // namespace

QString ReservationStatusName(int code) {
  // An out-of-range code, negative or above 7, gives an empty name rather than reading past the
  // table.
  if (code < 0 || code >= kStatusCount) return QString();
  // Shown in the caption language; the English name is the caption's name.
  const QString name = QString::fromLatin1(kStatusNames[code]);
  // The English name is both the caption identifier and the fallback, so a missing caption shows
  // the English text.
  return Caption(QStringLiteral("ReservationStatus"), name, name);
}

// Both the English name and the captioned name are accepted. The loop starts at rsNew, so "New"
// gives 1, never 0.
int ReservationStatusCode(const QString& name) {
  // From 1: code 0 shares the name of 1, and the name means 1.
  for (int code = rsNew; code < kStatusCount; ++code)
    if (name == QLatin1String(kStatusNames[code]) || name == ReservationStatusName(code)) return code;
  // Unknown or empty text falls back to 0, the not-stored code.
  return rsNotStored;
}

namespace {
// The statuses offered to a reservation whose current status is code.
std::vector<int> NextStatuses(int code) {
  // Apart from rsNotStored, every list starts with the current status, so the editor can keep it
  // unchanged.
  switch (code) {
    // A reservation not yet stored may start as new, confirmed, or already checked in.
    case rsNotStored:
      return {rsNew, rsConfirmed, rsCheckIn};
    case rsNew:
    case rsModify:
    case rsConfirmed:
      return {rsConfirmed, rsModify, rsCheckIn, rsCancel, rsNoShow};
    case rsCheckIn:
      return {rsCheckIn, rsCheckOut, rsCancel};
    case rsCheckOut:
      return {rsCheckOut, rsCancel};
    case rsCancel:
      return {rsCancel};
    case rsNoShow:
      return {rsNoShow, rsCancel};
    // Codes outside 0..7 give an empty list, which ReservationStatusList passes on as an empty
    // list.
    default:
      return {};
  }
}
}  // namespace

void ReservationStatusList(int code, QStringList* list) {
  list->clear();
  // Each name goes through ReservationStatusName, so the list holds captioned names that
  // ReservationStatusCode maps back.
  for (int c : NextStatuses(code)) list->append(ReservationStatusName(c));
}

// ---- record ----

void TReservation::Assign(const TReservation& source) { *this = source; }

// NetTotal is not copied; the record has no field for it.
void TReservation::SetTotals(const TReservationTotals& totals) {
  SetRoomTotal(totals.RoomTotal);
  SetServiceTotal(totals.ServiceTotal);
  SetTax(totals.Tax);
  SetTotal(totals.Total);
  SetPaid(totals.Paid);
  SetBalance(totals.Balance);
}

void TReservation::TakeUnlisted(const TReservation& whole) {
  // These 21 setters cover exactly the Reservation columns missing from kListColumnNames. A column
  // added to one set must be left out of the other, or a list row made whole is either stale or
  // overwritten.
  SetBuilderID(whole.BuilderID());
  SetSourceID(whole.SourceID());
  SetSource(whole.Source());
  SetGuaranteeID(whole.GuaranteeID());
  SetGuarantee(whole.Guarantee());
  SetRoomID(whole.RoomID());
  SetGuestID(whole.GuestID());
  SetAddress(whole.Address());
  SetCity(whole.City());
  SetState(whole.State());
  SetCountry(whole.Country());
  SetPostCode(whole.PostCode());
  SetTaxRatio(whole.TaxRatio());
  SetTaxTotal(whole.TaxTotal());
  SetIsDelete(whole.IsDelete());
  SetInsertTime(whole.InsertTime());
  SetInsertorID(whole.InsertorID());
  SetInsertor(whole.Insertor());
  SetUpdateTime(whole.UpdateTime());
  SetUpdatorID(whole.UpdatorID());
  SetUpdator(whole.Updator());
}

// ---- packed rows ----

using TRows = TReservationRows;

void TReservationRows::Build(int row, TReservation* r) const {
  // The lambdas bind the row, so each line below reads only the field it sets.
  auto text = [this, row](TText field) { return Text(row, field); };
  auto amount = [this, row](TAmount field) { return Amount(row, field); };
  auto integer = [this, row](TInteger field) { return Integer(row, field); };
  r->SetID(text(kID));
  r->SetCode(text(kCode));
  r->SetStatus(integer(kStatus));
  r->SetBuildTime(text(kBuildTime));
  r->SetBuilderID(text(kBuilderID));
  r->SetBuilder(text(kBuilder));
  r->SetSourceID(text(kSourceID));
  r->SetSource(text(kSource));
  r->SetGuaranteeID(text(kGuaranteeID));
  r->SetGuarantee(text(kGuarantee));
  r->SetCheckInDate(text(kCheckInDate));
  r->SetCheckOutDate(text(kCheckOutDate));
  r->SetAdultNum(integer(kAdultNum));
  r->SetChildNum(integer(kChildNum));
  r->SetInfantNum(integer(kInfantNum));
  r->SetRoomID(text(kRoomID));
  r->SetRoom(text(kRoom));
  r->SetGuestID(text(kGuestID));
  r->SetGuestName(text(kGuestName));
  r->SetGuestEmail(text(kGuestEmail));
  r->SetGuestPhone(text(kGuestPhone));
  r->SetSpecialRequest(text(kSpecialRequest));
  r->SetAddress(text(kAddress));
  r->SetCity(text(kCity));
  r->SetState(text(kState));
  r->SetCountry(text(kCountry));
  r->SetPostCode(text(kPostCode));
  r->SetRoomTotal(amount(kRoomTotal));
  r->SetServiceTotal(amount(kServiceTotal));
  r->SetTaxRatio(amount(kTaxRatio));
  r->SetTax(amount(kTax));
  r->SetTaxTotal(amount(kTaxTotal));
  r->SetDiscount(amount(kDiscount));
  r->SetTotal(amount(kTotal));
  r->SetPaid(amount(kPaid));
  r->SetBalance(amount(kBalance));
  r->SetIsDelete(integer(kIsDelete));
  r->SetInsertTime(text(kInsertTime));
  r->SetInsertorID(text(kInsertorID));
  r->SetInsertor(text(kInsertor));
  r->SetUpdateTime(text(kUpdateTime));
  r->SetUpdatorID(text(kUpdatorID));
  r->SetUpdator(text(kUpdator));
  r->SetRowVersion(integer(kRowVersion));
}

// ---- list ----

namespace {
// The cast holds only for a list whose packed rows are TReservationRows; with no packed row the
// callers read the built record instead.
const TReservationRows* PackedRow(const TReservationList& list, int index, int* row) {
  return static_cast<const TReservationRows*>(list.PackedRows(index, row));
}
}  // namespace

QString TReservationList::IDAt(int index) const {
  int row = -1;
  // Reads the ID straight from the packed texts, without building a TReservation for the row.
  if (const TReservationRows* rows = PackedRow(*this, index, &row)) return rows->Text(row, TReservationRows::kID);
  return Items(index)->ID();
}

int TReservationList::StatusAt(int index) const {
  int row = -1;
  if (const TReservationRows* rows = PackedRow(*this, index, &row))
    return rows->Integer(row, TReservationRows::kStatus);
  return Items(index)->Status();
}

// ---- list model ----

namespace {
using TCol = TColumnDef<TReservation>;

// Same cast as PackedRow: the reservation model's packed rows are always TReservationRows.
const TRows& Rows(const TPackedRows<TReservation>& rows) { return static_cast<const TRows&>(rows); }

// A long list reads a cell from its packed row: a column of the table from its place
// there; the values of the grid alone say how themselves.
QVariant PackedCell(const TPackedRows<TReservation>& rows, int row, TRows::TColumnPlace place) {
  switch (place.Kind) {
    case TRows::TKind::Text: return QVariant(Rows(rows).Text(row, static_cast<TRows::TText>(place.Field)));
    case TRows::TKind::Amount: return QVariant(Rows(rows).Amount(row, static_cast<TRows::TAmount>(place.Field)));
    // The integer case falls out of the switch to the return below, so every kind returns a value.
    case TRows::TKind::Integer: break;
  }
  // For example, a place of {Integer, kStatus} returns the status code as an int QVariant.
  return QVariant(Rows(rows).Integer(row, static_cast<TRows::TInteger>(place.Field)));
}

std::vector<TCol> ReservationColumns() {
  const auto& table = ReservationTable();
  std::vector<TCol> columns = GridColumns(table);
  for (size_t i = 0; i < columns.size(); ++i) {
    const char* shown = table.Grid[i].Column;
    // Grid columns without a table column, such as computed ones, keep only their record-based
    // value.
    if (!shown) continue;
    // Linear search by exact name; a grid column naming no Reservation column gets no packed
    // reader.
    for (size_t k = 0; k < TRows::kColumnCount; ++k) {
      if (qstrcmp(TRows::kColumnNames[k], shown) != 0) continue;
      const TRows::TColumnPlace place = TRows::kPlaces[k];
      // The place is captured by value, so the reader does not depend on this loop's variables.
      columns[i].PackedValue = [place](const TPackedRows<TReservation>& rows, int row) {
        return PackedCell(rows, row, place);
      };
      break;
    }
  }
  return columns;
}
}  // namespace

// The column list, with its packed readers, is built once per model.
TReservationDataSource::TReservationDataSource(TReservationList* list, QObject* parent)
    : TListDataSource<TReservation>(list, ReservationColumns(), parent) {}

void TReservationDataSource::SetStatusTextColor(std::function<QColor(int status)> color) {
  // The record path and the packed path both call the same colour function on the status, so a row
  // is coloured the same whether or not it is built.
  SetRowTextColor([color](const TReservation& r) { return color(r.Status()); },
                  [color](const TPackedRows<TReservation>& rows, int row) {
                    return color(Rows(rows).Integer(row, TRows::kStatus));
                  });
}

// ---- totals ----

TReservationTotals RecalculateTotals(const TRoomOccupationList& roomNights,
                                     const TReservationServiceList& services,
                                     const TReservationPaymentList& payments,
                                     double discount, bool hasTaxRatio, double taxRatio) {
  TReservationTotals t;
  // Room-night rates and service subtotals are summed unrounded.
  for (const auto& night : roomNights) t.RoomTotal += night->Rate();
  for (const auto& service : services) t.ServiceTotal += service->Subtotal();
  t.NetTotal = t.RoomTotal + t.ServiceTotal;
  // For example, rates 100 + 100 and services 50 give a net of 250; a discount of 20 gives a base
  // of 230.
  const double base = t.NetTotal - discount;
  // With taxRatio 10 the tax is 23.00. Without a ratio the tax is 0, whatever taxRatio holds.
  t.Tax = hasTaxRatio ? RoundMoney(taxRatio * base / 100) : 0.0;
  t.Total = RoundMoney(base + t.Tax);
  for (const auto& payment : payments) t.Paid += payment->Total();
  // Continuing the example, the total is 253; payments of 300 give a balance of -47, which is not
  // clamped.
  t.Balance = RoundMoney(t.Total - t.Paid);
  return t;
}
