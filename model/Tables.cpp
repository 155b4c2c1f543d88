#include "model/Tables.h"

#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "model/TaxRatioDSClasses.h"

namespace {

const TStampColumn kNow{"InsertTime", TStampColumn::Fixed, "Now"};

// The one description of R, filled the first time it is asked for.
template <typename R>
const TTableDescription<R>& Described(const char* name, void (*fill)(TTableDescription<R>&)) {
  static const TTableDescription<R> table = [name, fill] {
    TTableDescription<R> t;
    t.Table = name;
    fill(t);
    return t;
  }();
  return table;
}

// The columns a room copies from its type, in both tables' order.
template <typename R>
void AddTypeCopies(TTableDescription<R>& t) {
  t.Integer("AdultNum", &R::AdultNum)
      .Integer("ChildNum", &R::ChildNum)
      .Integer("InfantNum", &R::InfantNum)
      .Text("BedTypeID", &R::BedTypeID)
      .Text("BedType", &R::BedType)
      .Integer("CanSmoking", &R::CanSmoking);
}

}  // namespace

const TTableDescription<TReservation>& ReservationTable() {
  return Described<TReservation>("Reservation", [](TTableDescription<TReservation>& t) {
    using R = TReservation;
    t.Text("ID", &R::ID)
        .Text("Code", &R::Code)
        .Integer("Status", &R::Status)
        .Text("BuildTime", &R::BuildTime)
        .Text("BuilderID", &R::BuilderID)
        .Text("Builder", &R::Builder)
        .Text("SourceID", &R::SourceID)
        .Text("Source", &R::Source)
        .Text("GuaranteeID", &R::GuaranteeID)
        .Text("Guarantee", &R::Guarantee)
        .Text("CheckInDate", &R::CheckInDate)
        .Text("CheckOutDate", &R::CheckOutDate)
        .Integer("AdultNum", &R::AdultNum)
        .Integer("ChildNum", &R::ChildNum)
        .Integer("InfantNum", &R::InfantNum)
        .Text("RoomID", &R::RoomID)
        .Text("Room", &R::Room)
        .Text("GuestID", &R::GuestID)
        .Text("GuestName", &R::GuestName)
        .Text("GuestEmail", &R::GuestEmail)
        .Text("GuestPhone", &R::GuestPhone)
        .Text("SpecialRequest", &R::SpecialRequest)
        .Text("Address", &R::Address)
        .Text("City", &R::City)
        .Text("State", &R::State)
        .Text("Country", &R::Country)
        .Text("PostCode", &R::PostCode)
        .Amount("RoomTotal", &R::RoomTotal)
        .Amount("ServiceTotal", &R::ServiceTotal)
        .Amount("TaxRatio", &R::TaxRatio)
        .Amount("Tax", &R::Tax)
        .Amount("TaxTotal", &R::TaxTotal)
        .Amount("Discount", &R::Discount)
        .Amount("Total", &R::Total)
        .Amount("Paid", &R::Paid)
        .Amount("Balance", &R::Balance);
    t.InsertStamps = {kLiveRow, kNow, StaffStamp("InsertorID"), StaffStamp("Insertor")};
    t.UpdateStamps = {StaffStamp("UpdatorID"), StaffStamp("Updator"), {"UpdateTime", TStampColumn::Fixed, "Now()"}};
  });
}

const TTableDescription<TRoomOccupation>& RoomOccupationTable() {
  return Described<TRoomOccupation>("RoomOccupation", [](TTableDescription<TRoomOccupation>& t) {
    using R = TRoomOccupation;
    t.Text("ID", &R::ID)
        .Text("RoomID", &R::RoomID)
        .Text("RoomTypeID", &R::RoomTypeID)
        .Text("ReservationID", &R::ReservationID)
        .Integer("ReservationStatus", &R::ReservationStatus)
        .Text("GuestID", &R::GuestID)
        .Text("GuestName", &R::GuestName)
        .Text("OccupationDate", &R::OccupationDate)
        .Amount("Rate", &R::Rate)
        .Integer("IsDelete", &R::IsDelete);
  });
}

const TTableDescription<TReservationService>& ReservationServiceTable() {
  return Described<TReservationService>("ReservationService", [](TTableDescription<TReservationService>& t) {
    using R = TReservationService;
    t.Text("ID", &R::ID)
        .Text("ReservationID", &R::ReservationID)
        .Text("ServiceTime", &R::ServiceTime)
        .Text("ServiceID", &R::ServiceID)
        .Text("ServiceName", &R::ServiceName)
        .Text("ServiceCode", &R::ServiceCode)
        .Text("ServiceTypeID", &R::ServiceTypeID)
        .Text("ServiceType", &R::ServiceType)
        .Amount("Rate", &R::Rate)
        .Integer("Quantity", &R::Quantity)
        .Amount("Subtotal", &R::Subtotal);
    t.InsertStamps = {kLiveRow};
  });
}

const TTableDescription<TReservationPayment>& ReservationPaymentTable() {
  return Described<TReservationPayment>("ReservationPayment", [](TTableDescription<TReservationPayment>& t) {
    using R = TReservationPayment;
    t.Text("ID", &R::ID)
        .Text("ReservationID", &R::ReservationID)
        .Text("PayTypeID", &R::PayTypeID)
        .Text("PayType", &R::PayType)
        .Text("CreditCardTypeID", &R::CreditCardTypeID)
        .Text("CreditCardType", &R::CreditCardType)
        .Text("CreditCardNo", &R::CreditCardNo)
        .Integer("ExpireMonth", &R::ExpireMonth)
        .Integer("ExpireYear", &R::ExpireYear)
        .Text("NameOnCard", &R::NameOnCard)
        .Text("RefNo", &R::RefNo)
        .Amount("Total", &R::Total)
        .Text("PayTime", &R::PayTime);
    // The line's position in its list, given when it is written.
    t.InsertStamps = {{"ListOrder", TStampColumn::Given, nullptr, TColumnType::Integer}, kLiveRow};
  });
}

const TTableDescription<TGuest>& GuestTable() {
  return Described<TGuest>("Guest", [](TTableDescription<TGuest>& t) {
    using R = TGuest;
    t.Text("ID", &R::ID)
        .Text("Name", &R::Name)
        .Integer("Gender", &R::Gender)
        .Text("Code", &R::Code)
        .Text("Email", &R::Email)
        .Text("Dear", &R::Dear)
        .Text("Phone1", &R::Phone1)
        .Text("Phone2", &R::Phone2)
        .Text("Identifier", &R::Identifier)
        .Text("GuestTypeID", &R::GuestTypeID)
        .Text("GuestType", &R::GuestType)
        .Text("CreditCardTypeID", &R::CreditCardTypeID)
        .Text("CreditCardType", &R::CreditCardType)
        .Text("CreditCardNo", &R::CreditCardNo)
        .Integer("ExpireMonth", &R::ExpireMonth)
        .Integer("ExpireYear", &R::ExpireYear)
        .Text("NameOnCard", &R::NameOnCard)
        .Text("Address", &R::Address)
        .Text("City", &R::City)
        .Text("State", &R::State)
        .Text("Country", &R::Country)
        .Text("PostCode", &R::PostCode)
        .Text("Nationality", &R::Nationality)
        .Text("BirthDate", &R::BirthDate)
        .Text("IDType", &R::IDType)
        .Text("IDNumber", &R::IDNumber)
        .Text("IDCountry", &R::IDCountry)
        .Text("IDExpiry", &R::IDExpiry);
    t.InsertStamps = {kLiveRow, {"InsertTime", TStampColumn::Fixed, "Now()"}, StaffStamp("InsertorID"),
                        StaffStamp("Insertor")};
    t.UpdateStamps = {{"UpdateTime", TStampColumn::Fixed, "Now"}, StaffStamp("UpdatorID"), StaffStamp("Updator")};
    t.InsertEndsWithBlank = false;
  });
}

const TTableDescription<TService>& ServiceTable() {
  return Described<TService>("Service", [](TTableDescription<TService>& t) {
    using R = TService;
    t.Text("ID", &R::ID)
        .Text("Name", &R::Name)
        .Text("Code", &R::Code)
        .Text("ServiceTypeID", &R::ServiceTypeID)
        .Text("ServiceType", &R::ServiceType)
        .Amount("Rate", &R::Rate)
        .Integer("Status", &R::Status);
    t.InsertStamps = {kLiveRow};
    t.UpdateSetsKey = true;
  });
}

const TTableDescription<TTaxRatio>& TaxRatioTable() {
  return Described<TTaxRatio>("TaxRatio", [](TTableDescription<TTaxRatio>& t) {
    using R = TTaxRatio;
    t.Text("ID", &R::ID).Text("TaxName", &R::TaxName).Amount("TaxRatio", &R::TaxRatio);
    t.InsertStamps = {kLiveRow};
    t.UpdateSetsKey = true;
  });
}

const TTableDescription<TRoomType>& RoomTypeTable() {
  return Described<TRoomType>("RoomType", [](TTableDescription<TRoomType>& t) {
    using R = TRoomType;
    t.Text("ID", &R::ID)
        .Text("Name", &R::Name)
        .Text("Code", &R::Code);
    AddTypeCopies(t);
    t.InsertStamps = {kLiveRow};
    t.UpdateSetsKey = true;
  });
}

const TTableDescription<TRoom>& RoomTable() {
  return Described<TRoom>("Room", [](TTableDescription<TRoom>& t) {
    using R = TRoom;
    t.Text("ID", &R::ID)
        .Text("Name", &R::Name)
        .Text("Code", &R::Code)
        .Text("RoomNo", &R::RoomNo)
        .Text("RoomTypeID", &R::RoomTypeID)
        .Text("RoomType", &R::RoomType);
    AddTypeCopies(t);
    t.InsertStamps = {kLiveRow};
  });
}

const TTableDescription<TRoomRate>& RoomRateTable() {
  return Described<TRoomRate>("RoomRate", [](TTableDescription<TRoomRate>& t) {
    using R = TRoomRate;
    t.Text("ID", &R::ID)
        .Text("RoomTypeID", &R::RoomTypeID)
        .Text("RoomType", &R::RoomType)
        .Text("Name", &R::Name)
        .Text("RateTypeID", &R::RateTypeID)
        .Text("RateType", &R::RateType)
        .Integer("Status", &R::Status);
    t.InsertStamps = {kLiveRow};
  });
}

const TTableDescription<TLookup>& LookupTable() {
  return Described<TLookup>("Lookup", [](TTableDescription<TLookup>& t) {
    using R = TLookup;
    t.Text("ID", &R::ID)
        .Text("LookupName", &R::LookupName)
        .Text("LookupCode", &R::LookupCode)
        .Text("Description", &R::Description)
        .Integer("LookupTypeID", &R::LookupTypeID, false);
    t.InsertStamps = {kLiveRow};
    t.UpdateKey = "IsDelete = 0 And ID";
  });
}
