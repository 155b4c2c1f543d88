#include "model/ReservationDSClasses.h"

#include <QStringList>
#include <iterator>
#include <vector>

#include "data/MainDM.h"
#include "data/MoneyUtils.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"

// ---- status ----

namespace {
const char* const kStatusNames[] = {"New",    "New",    "Modify", "CheckIn",
                                    "CheckOut", "Cancel", "NoShow", "Confirmed"};
constexpr int kStatusCount = static_cast<int>(std::size(kStatusNames));
}  // namespace

QString ReservationStatusName(int code) {
  if (code < 0 || code >= kStatusCount) return QString();
  return QString::fromLatin1(kStatusNames[code]);
}

int ReservationStatusCode(const QString& name) {
  // From 1: code 0 shares the name of 1, and the name means 1.
  for (int code = rsNew; code < kStatusCount; ++code)
    if (name == QLatin1String(kStatusNames[code])) return code;
  return rsNotStored;
}

namespace {
// The statuses offered to a reservation whose current status is code.
std::vector<int> NextStatuses(int code) {
  switch (code) {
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
    default:
      return {};
  }
}
}  // namespace

void ReservationStatusList(int code, QStringList* list) {
  list->clear();
  for (int c : NextStatuses(code)) list->append(ReservationStatusName(c));
}

// ---- record ----

void TReservation::Assign(const TReservation& source) { *this = source; }

void TReservation::LoadFromDataSet(const TQuery& query) {
  // RowVersion last: a database not yet brought up to date has none, and it reads as 0.
  thread_local TFieldPositions<44> positions(
      {"ID",          "Code",        "Status",       "BuildTime",  "BuilderID",    "Builder",     "SourceID",
       "Source",      "GuaranteeID", "Guarantee",    "CheckInDate", "CheckOutDate", "AdultNum",   "ChildNum",
       "InfantNum",   "RoomID",      "Room",         "GuestID",    "GuestName",    "GuestEmail",  "GuestPhone",
       "SpecialRequest", "Address",  "City",         "State",      "Country",      "PostCode",    "RoomTotal",
       "ServiceTotal", "TaxRatio",   "Tax",          "TaxTotal",   "Discount",     "Total",       "Paid",
       "Balance",     "IsDelete",    "InsertTime",   "InsertorID", "Insertor",     "UpdateTime",  "UpdatorID",
       "Updator",     "RowVersion"},
      1);
  const auto& at = positions.For(query);
  size_t k = 0;
  auto text = [&] { return query.Fields(at[k++]).AsString(); };
  auto integer = [&] { return query.Fields(at[k++]).AsInteger(); };
  auto amount = [&] { return query.Fields(at[k++]).AsFloat(); };
  SetID(text());
  SetCode(text());
  SetStatus(integer());
  SetBuildTime(text());
  SetBuilderID(text());
  SetBuilder(text());
  SetSourceID(text());
  SetSource(text());
  SetGuaranteeID(text());
  SetGuarantee(text());
  SetCheckInDate(text());
  SetCheckOutDate(text());
  SetAdultNum(integer());
  SetChildNum(integer());
  SetInfantNum(integer());
  SetRoomID(text());
  SetRoom(text());
  SetGuestID(text());
  SetGuestName(text());
  SetGuestEmail(text());
  SetGuestPhone(text());
  SetSpecialRequest(text());
  SetAddress(text());
  SetCity(text());
  SetState(text());
  SetCountry(text());
  SetPostCode(text());
  SetRoomTotal(amount());
  SetServiceTotal(amount());
  SetTaxRatio(amount());
  SetTax(amount());
  SetTaxTotal(amount());
  SetDiscount(amount());
  SetTotal(amount());
  SetPaid(amount());
  SetBalance(amount());
  SetIsDelete(integer());
  SetInsertTime(text());
  SetInsertorID(text());
  SetInsertor(text());
  SetUpdateTime(text());
  SetUpdatorID(text());
  SetUpdator(text());
  SetRowVersion(at[k] >= 0 ? query.Fields(at[k]).AsInteger() : 0);
}

void TReservation::SetTotals(const TReservationTotals& totals) {
  SetRoomTotal(totals.RoomTotal);
  SetServiceTotal(totals.ServiceTotal);
  SetTax(totals.Tax);
  SetTotal(totals.Total);
  SetPaid(totals.Paid);
  SetBalance(totals.Balance);
}

// ---- list model ----

namespace {
using TCol = TColumnDef<TReservation>;

std::vector<TCol> ReservationColumns() {
  return {
      FieldColumn("colCode", &TReservation::Code),
      TCol{QStringLiteral("colStatus"),
           [](const TReservation& r) { return QVariant(ReservationStatusName(r.Status())); }},
      FieldColumn("colGuestName", &TReservation::GuestName),
      FieldColumn("colRoom", &TReservation::Room),
      FieldColumn("colGuestEmail", &TReservation::GuestEmail),
      FieldColumn("colGuestPhone", &TReservation::GuestPhone),
      FieldColumn("colCheckInDate", &TReservation::CheckInDate),
      FieldColumn("colCheckOutDate", &TReservation::CheckOutDate),
      FieldColumn("colAdultNum", &TReservation::AdultNum),
      FieldColumn("colChildNum", &TReservation::ChildNum),
      FieldColumn("colInfantNum", &TReservation::InfantNum),
      TCol{QStringLiteral("colNetTotal"),
           [](const TReservation& r) { return QVariant(r.RoomTotal() + r.ServiceTotal()); }, true},
      MoneyColumn("colDiscount", &TReservation::Discount),
      MoneyColumn("colTax", &TReservation::Tax),
      MoneyColumn("colTotal", &TReservation::Total),
      MoneyColumn("colPaid", &TReservation::Paid),
      MoneyColumn("colBalance", &TReservation::Balance),
      FieldColumn("colSpecialRequest", &TReservation::SpecialRequest),
      FieldColumn("colBuildTime", &TReservation::BuildTime),
      FieldColumn("colBuilder", &TReservation::Builder),
  };
}
}  // namespace

TReservationDataSource::TReservationDataSource(TReservationList* list, QObject* parent)
    : TListDataSource<TReservation>(list, ReservationColumns(), parent) {}

// ---- totals ----

TReservationTotals RecalculateTotals(const TRoomOccupationList& roomNights,
                                     const TReservationServiceList& services,
                                     const TReservationPaymentList& payments,
                                     double discount, bool hasTaxRatio, double taxRatio) {
  TReservationTotals t;
  for (const auto& night : roomNights) t.RoomTotal += night->Rate();
  for (const auto& service : services) t.ServiceTotal += service->Subtotal();
  t.NetTotal = t.RoomTotal + t.ServiceTotal;
  const double base = t.NetTotal - discount;
  t.Tax = hasTaxRatio ? RoundMoney(taxRatio * base / 100) : 0.0;
  t.Total = RoundMoney(base + t.Tax);
  for (const auto& payment : payments) t.Paid += payment->Total();
  t.Balance = RoundMoney(t.Total - t.Paid);
  return t;
}
