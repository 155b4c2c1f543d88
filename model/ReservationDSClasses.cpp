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
  auto text = [&](const char* name) { return query.FieldByName(name).AsString(); };
  auto integer = [&](const char* name) { return query.FieldByName(name).AsInteger(); };
  auto amount = [&](const char* name) { return query.FieldByName(name).AsFloat(); };
  SetID(text("ID"));
  SetCode(text("Code"));
  SetStatus(integer("Status"));
  SetBuildTime(text("BuildTime"));
  SetBuilderID(text("BuilderID"));
  SetBuilder(text("Builder"));
  SetSourceID(text("SourceID"));
  SetSource(text("Source"));
  SetGuaranteeID(text("GuaranteeID"));
  SetGuarantee(text("Guarantee"));
  SetCheckInDate(text("CheckInDate"));
  SetCheckOutDate(text("CheckOutDate"));
  SetAdultNum(integer("AdultNum"));
  SetChildNum(integer("ChildNum"));
  SetInfantNum(integer("InfantNum"));
  SetRoomID(text("RoomID"));
  SetRoom(text("Room"));
  SetGuestID(text("GuestID"));
  SetGuestName(text("GuestName"));
  SetGuestEmail(text("GuestEmail"));
  SetGuestPhone(text("GuestPhone"));
  SetSpecialRequest(text("SpecialRequest"));
  SetAddress(text("Address"));
  SetCity(text("City"));
  SetState(text("State"));
  SetCountry(text("Country"));
  SetPostCode(text("PostCode"));
  SetRoomTotal(amount("RoomTotal"));
  SetServiceTotal(amount("ServiceTotal"));
  SetTaxRatio(amount("TaxRatio"));
  SetTax(amount("Tax"));
  SetTaxTotal(amount("TaxTotal"));
  SetDiscount(amount("Discount"));
  SetTotal(amount("Total"));
  SetPaid(amount("Paid"));
  SetBalance(amount("Balance"));
  SetIsDelete(integer("IsDelete"));
  SetInsertTime(text("InsertTime"));
  SetInsertorID(text("InsertorID"));
  SetInsertor(text("Insertor"));
  SetUpdateTime(text("UpdateTime"));
  SetUpdatorID(text("UpdatorID"));
  SetUpdator(text("Updator"));
  // A database not yet brought up to date has no row version: it reads as 0.
  SetRowVersion(0);
  for (int c = query.FieldCount() - 1; c >= 0; --c)
    if (query.FieldName(c).compare(QLatin1String("RowVersion"), Qt::CaseInsensitive) == 0) {
      SetRowVersion(query.Fields(c).AsInteger());
      break;
    }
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
