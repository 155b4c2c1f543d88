/*
 * Builds the one shared column description of each stored entity. A description holds its table
 * name, its columns in table order with getter, setter and which statements write each one, the
 * stamps the insert and update add, and the grid columns its list model shows. Each accessor fills
 * its description on first call through Described and returns that same object afterwards. Grid
 * columns are added after the table columns because Shown looks up an already described column and
 * aborts the program if it is absent. Room and RoomType share their capacity, bed and smoking
 * columns through two helpers.
 */
#include "model/Tables.h"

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
#include "model/TaxRatioDSClasses.h"

namespace {

// Written as this exact text into InsertTime; other stamps in this file use the text "Now()"
// instead.
const TStampColumn kNow{"InsertTime", TStampColumn::Fixed, "Now"};

// The one description of R, filled the first time it is asked for.
template <typename R>
const TTableDescription<R>& Described(const char* name, void (*fill)(TTableDescription<R>&)) {
  // A function-local static exists once per R and is initialised only on the first call, so a
  // later call returns the same description without running fill again; name and fill only matter
  // the first time.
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
  // The columns are appended where the call stands, so their place in the table order depends on
  // what the caller added before.
  t.Integer("AdultNum", &R::AdultNum, &R::SetAdultNum)
      .Integer("ChildNum", &R::ChildNum, &R::SetChildNum)
      .Integer("InfantNum", &R::InfantNum, &R::SetInfantNum)
      .Text("BedTypeID", &R::BedTypeID, &R::SetBedTypeID)
      .Text("BedType", &R::BedType, &R::SetBedType)
      .Integer("CanSmoking", &R::CanSmoking, &R::SetCanSmoking);
}
// The same copies as both grids show them (the smoking flag as a tick box).
template <typename R>
void AddTypeCopiesShown(TTableDescription<R>& t) {
  // Each caller's own Shown calls come first: in RoomType these land at grid columns 2 to 6, which
  // TRoomTypeDataSource's column constants rely on, and in Room at 4 to 8.
  t.Shown("colAdultNum", "AdultNum")
      .Shown("colChildrenNum", "ChildNum")
      .Shown("colInfantNum", "InfantNum")
      .Shown("colBedType", "BedType")
      .Shown("colCanSmoking", "CanSmoking");
}

}  // namespace

const TTableDescription<TReservation>& ReservationTable() {
  return Described<TReservation>("Reservation", [](TTableDescription<TReservation>& t) {
    using R = TReservation;
    // ID is described first, which makes it the key of the insert and update.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Code", &R::Code, &R::SetCode)
        .Integer("Status", &R::Status, &R::SetStatus)
        .Text("BuildTime", &R::BuildTime, &R::SetBuildTime)
        .Text("BuilderID", &R::BuilderID, &R::SetBuilderID)
        .Text("Builder", &R::Builder, &R::SetBuilder)
        .Text("SourceID", &R::SourceID, &R::SetSourceID)
        .Text("Source", &R::Source, &R::SetSource)
        .Text("GuaranteeID", &R::GuaranteeID, &R::SetGuaranteeID)
        .Text("Guarantee", &R::Guarantee, &R::SetGuarantee)
        .Text("CheckInDate", &R::CheckInDate, &R::SetCheckInDate)
        .Text("CheckOutDate", &R::CheckOutDate, &R::SetCheckOutDate)
        .Integer("AdultNum", &R::AdultNum, &R::SetAdultNum)
        .Integer("ChildNum", &R::ChildNum, &R::SetChildNum)
        .Integer("InfantNum", &R::InfantNum, &R::SetInfantNum)
        .Text("RoomID", &R::RoomID, &R::SetRoomID)
        .Text("Room", &R::Room, &R::SetRoom)
        .Text("GuestID", &R::GuestID, &R::SetGuestID)
        .Text("GuestName", &R::GuestName, &R::SetGuestName)
        .Text("GuestEmail", &R::GuestEmail, &R::SetGuestEmail)
        .Text("GuestPhone", &R::GuestPhone, &R::SetGuestPhone)
        .Text("SpecialRequest", &R::SpecialRequest, &R::SetSpecialRequest)
        .Text("Address", &R::Address, &R::SetAddress)
        .Text("City", &R::City, &R::SetCity)
        .Text("State", &R::State, &R::SetState)
        .Text("Country", &R::Country, &R::SetCountry)
        .Text("PostCode", &R::PostCode, &R::SetPostCode)
        .Amount("RoomTotal", &R::RoomTotal, &R::SetRoomTotal)
        .Amount("ServiceTotal", &R::ServiceTotal, &R::SetServiceTotal)
        .Amount("TaxRatio", &R::TaxRatio, &R::SetTaxRatio)
        .Amount("Tax", &R::Tax, &R::SetTax)
        .Amount("TaxTotal", &R::TaxTotal, &R::SetTaxTotal)
        .Amount("Discount", &R::Discount, &R::SetDiscount)
        .Amount("Total", &R::Total, &R::SetTotal)
        .Amount("Paid", &R::Paid, &R::SetPaid)
        .Amount("Balance", &R::Balance, &R::SetBalance)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    // Insert stamps follow the record's columns in this order. The two Given ones take the staff
    // member's ID and then name, in that order, when the statement is bound.
    t.InsertStamps = {kLiveRow, kNow, StaffStamp("InsertorID"), StaffStamp("Insertor")};
    // On update the staff member comes first and the time last, so the caller's two given values
    // bind to UpdatorID and then Updator.
    t.UpdateStamps = {StaffStamp("UpdatorID"), StaffStamp("Updator"), {"UpdateTime", TStampColumn::Fixed, "Now()"}};
    // The grid's status is its name; a long list reads it, and the net total, from
    // its packed rows without building the record.
    const auto packed = [](const TPackedRows<R>& rows) -> const TReservationRows& {
      // Treats the packed rows handed to a reservation grid as reservation rows, to reach their
      // typed readers by field index.
      return static_cast<const TReservationRows&>(rows);
    };
    // Grid columns come after all table columns, because Shown needs the column it names to be
    // described already.
    t.Shown("colCode", "Code")
        .ShownValue(
            "colStatus", [](const R& r) { return QVariant(ReservationStatusName(r.Status())); }, false,
            [packed](const TPackedRows<R>& rows, int row) {
              // Gives the same status name as the record getter above, read straight from the
              // packed status field.
              return QVariant(ReservationStatusName(packed(rows).Integer(row, TReservationRows::kStatus)));
            })
        .Shown("colGuestName", "GuestName")
        .Shown("colRoom", "Room")
        .Shown("colGuestEmail", "GuestEmail")
        .Shown("colGuestPhone", "GuestPhone")
        .Shown("colCheckInDate", "CheckInDate")
        .Shown("colCheckOutDate", "CheckOutDate")
        .Shown("colAdultNum", "AdultNum")
        .Shown("colChildNum", "ChildNum")
        .Shown("colInfantNum", "InfantNum")
        .ShownValue(
            "colNetTotal", [](const R& r) { return QVariant(r.RoomTotal() + r.ServiceTotal()); }, true,
            [packed](const TPackedRows<R>& rows, int row) {
              // Net total is room plus services: 200 and 35.50 give 235.50, shown in the money
              // format.
              return QVariant(packed(rows).Amount(row, TReservationRows::kRoomTotal) +
                              packed(rows).Amount(row, TReservationRows::kServiceTotal));
            })
        .Shown("colDiscount", "Discount", true)
        .Shown("colTax", "Tax", true)
        .Shown("colTotal", "Total", true)
        .Shown("colPaid", "Paid", true)
        .Shown("colBalance", "Balance", true)
        .Shown("colSpecialRequest", "SpecialRequest")
        .Shown("colBuildTime", "BuildTime")
        .Shown("colBuilder", "Builder");
  });
}

const TTableDescription<TRoomOccupation>& RoomOccupationTable() {
  return Described<TRoomOccupation>("RoomOccupation", [](TTableDescription<TRoomOccupation>& t) {
    using R = TRoomOccupation;
    // Here IsDelete is written from the record itself on insert and update, and the description
    // sets no stamps.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("RoomID", &R::RoomID, &R::SetRoomID)
        .Text("RoomTypeID", &R::RoomTypeID, &R::SetRoomTypeID)
        .Text("ReservationID", &R::ReservationID, &R::SetReservationID)
        .Integer("ReservationStatus", &R::ReservationStatus, &R::SetReservationStatus)
        .Text("GuestID", &R::GuestID, &R::SetGuestID)
        .Text("GuestName", &R::GuestName, &R::SetGuestName)
        .Text("OccupationDate", &R::OccupationDate, &R::SetOccupationDate)
        .Amount("Rate", &R::Rate, &R::SetRate)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete);
    // The grid shows only the day and its rate, the rate in the money format.
    t.Shown("colDate", "OccupationDate").Shown("colRate", "Rate", true);
  });
}

const TTableDescription<TReservationService>& ReservationServiceTable() {
  return Described<TReservationService>("ReservationService", [](TTableDescription<TReservationService>& t) {
    using R = TReservationService;
    // ServiceTime is described as a time column, so it reads back with its time of day.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("ReservationID", &R::ReservationID, &R::SetReservationID)
        .Time("ServiceTime", &R::ServiceTime, &R::SetServiceTime)
        .Text("ServiceID", &R::ServiceID, &R::SetServiceID)
        .Text("ServiceName", &R::ServiceName, &R::SetServiceName)
        .Text("ServiceCode", &R::ServiceCode, &R::SetServiceCode)
        .Text("ServiceTypeID", &R::ServiceTypeID, &R::SetServiceTypeID)
        .Text("ServiceType", &R::ServiceType, &R::SetServiceType)
        .Amount("Rate", &R::Rate, &R::SetRate)
        .Integer("Quantity", &R::Quantity, &R::SetQuantity)
        .Amount("Subtotal", &R::Subtotal, &R::SetSubtotal)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    // The only insert stamp is the live-row flag; the update adds nothing beyond the record's
    // columns.
    t.InsertStamps = {kLiveRow};
    t.Shown("colServiceTime", "ServiceTime")
        .Shown("colServiceName", "ServiceName")
        .Shown("colRate", "Rate", true)
        .Shown("colQuantity", "Quantity")
        .Shown("colSubtotal", "Subtotal", true);
  });
}

const TTableDescription<TReservationPayment>& ReservationPaymentTable() {
  return Described<TReservationPayment>("ReservationPayment", [](TTableDescription<TReservationPayment>& t) {
    using R = TReservationPayment;
    t.Text("ID", &R::ID, &R::SetID)
        .Text("ReservationID", &R::ReservationID, &R::SetReservationID)
        .Text("PayTypeID", &R::PayTypeID, &R::SetPayTypeID)
        .Text("PayType", &R::PayType, &R::SetPayType)
        .Text("CreditCardTypeID", &R::CreditCardTypeID, &R::SetCreditCardTypeID)
        .Text("CreditCardType", &R::CreditCardType, &R::SetCreditCardType)
        .Text("CreditCardNo", &R::CreditCardNo, &R::SetCreditCardNo)
        .Integer("ExpireMonth", &R::ExpireMonth, &R::SetExpireMonth)
        .Integer("ExpireYear", &R::ExpireYear, &R::SetExpireYear)
        .Text("NameOnCard", &R::NameOnCard, &R::SetNameOnCard)
        .Text("RefNo", &R::RefNo, &R::SetRefNo)
        .Amount("Total", &R::Total, &R::SetTotal)
        .Text("PayTime", &R::PayTime, &R::SetPayTime)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    // The line's position in its list, given when it is written.
    t.InsertStamps = {{"ListOrder", TStampColumn::Given, nullptr, TColumnType::Integer}, kLiveRow};
    // The Given ListOrder stamp comes before the live-row flag, so the caller's one value binds to
    // ListOrder.
    t.Shown("colPaymentTime", "PayTime")
        .Shown("colPaymentType", "PayType")
        .Shown("colPaymentTotal", "Total", true)
        // One grid line cannot show the line breaks between the parts.
        .ShownValue("colPaymentDetails",
                    [](const R& p) { return QVariant(p.Details().replace(QChar(13), QStringLiteral(", "))); });
  });
}

const TTableDescription<TGuest>& GuestTable() {
  return Described<TGuest>("Guest", [](TTableDescription<TGuest>& t) {
    using R = TGuest;
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Integer("Gender", &R::Gender, &R::SetGender)
        .Text("Code", &R::Code, &R::SetCode)
        .Text("Email", &R::Email, &R::SetEmail)
        .Text("Dear", &R::Dear, &R::SetDear)
        .Text("Phone1", &R::Phone1, &R::SetPhone1)
        .Text("Phone2", &R::Phone2, &R::SetPhone2)
        .Text("Identifier", &R::Identifier, &R::SetIdentifier)
        .Text("GuestTypeID", &R::GuestTypeID, &R::SetGuestTypeID)
        .Text("GuestType", &R::GuestType, &R::SetGuestType)
        .Text("CreditCardTypeID", &R::CreditCardTypeID, &R::SetCreditCardTypeID)
        .Text("CreditCardType", &R::CreditCardType, &R::SetCreditCardType)
        .Text("CreditCardNo", &R::CreditCardNo, &R::SetCreditCardNo)
        .Integer("ExpireMonth", &R::ExpireMonth, &R::SetExpireMonth)
        .Integer("ExpireYear", &R::ExpireYear, &R::SetExpireYear)
        .Text("NameOnCard", &R::NameOnCard, &R::SetNameOnCard)
        .Text("Address", &R::Address, &R::SetAddress)
        .Text("City", &R::City, &R::SetCity)
        .Text("State", &R::State, &R::SetState)
        .Text("Country", &R::Country, &R::SetCountry)
        .Text("PostCode", &R::PostCode, &R::SetPostCode)
        .Text("Nationality", &R::Nationality, &R::SetNationality)
        .Text("BirthDate", &R::BirthDate, &R::SetBirthDate)
        .Text("IDType", &R::IDType, &R::SetIDType)
        .Text("IDNumber", &R::IDNumber, &R::SetIDNumber)
        .Text("IDCountry", &R::IDCountry, &R::SetIDCountry)
        .Text("IDExpiry", &R::IDExpiry, &R::SetIDExpiry)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    // Guest inserts write InsertTime as the text "Now()", then the staff member's ID and name
    // given by the caller.
    t.InsertStamps = {kLiveRow, {"InsertTime", TStampColumn::Fixed, "Now()"}, StaffStamp("InsertorID"),
                        StaffStamp("Insertor")};
    // On update the time comes first, then the staff ID and name, unlike the reservation's order.
    t.UpdateStamps = {{"UpdateTime", TStampColumn::Fixed, "Now"}, StaffStamp("UpdatorID"), StaffStamp("Updator")};
    // The guest insert's text ends right after its values, with no trailing blank.
    t.InsertEndsWithBlank = false;
    // Fifteen grid columns, one per shown field, all reading straight from the record getters.
    t.Shown("colName", "Name")
        .Shown("colGender", "Gender")
        .Shown("colCode", "Code")
        .Shown("colEmail", "Email")
        .Shown("colDear", "Dear")
        .Shown("colPhone1", "Phone1")
        .Shown("colPhone2", "Phone2")
        .Shown("colIdentifier", "Identifier")
        .Shown("colGuestType", "GuestType")
        .Shown("colNationality", "Nationality")
        .Shown("colBirthDate", "BirthDate")
        .Shown("colIDType", "IDType")
        .Shown("colIDNumber", "IDNumber")
        .Shown("colIDCountry", "IDCountry")
        .Shown("colIDExpiry", "IDExpiry");
  });
}

// Status is a described column, so it is written and read back with each save even though the grid
// does not show it.
const TTableDescription<TService>& ServiceTable() {
  return Described<TService>("Service", [](TTableDescription<TService>& t) {
    using R = TService;
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Text("Code", &R::Code, &R::SetCode)
        .Text("ServiceTypeID", &R::ServiceTypeID, &R::SetServiceTypeID)
        .Text("ServiceType", &R::ServiceType, &R::SetServiceType)
        .Amount("Rate", &R::Rate, &R::SetRate)
        .Integer("Status", &R::Status, &R::SetStatus)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    t.InsertStamps = {kLiveRow};
    // The service update also writes the key column itself.
    t.UpdateSetsKey = true;
    t.Shown("colName", "Name").Shown("colCode", "Code").Shown("colServiceType", "ServiceType").Shown("colRate", "Rate", true);
  });
}

const TTableDescription<TTaxRatio>& TaxRatioTable() {
  return Described<TTaxRatio>("TaxRatio", [](TTableDescription<TTaxRatio>& t) {
    using R = TTaxRatio;
    // Three columns with no IsDelete among them; the live-row stamp still writes it on insert.
    t.Text("ID", &R::ID, &R::SetID).Text("TaxName", &R::TaxName, &R::SetTaxName).Amount("TaxRatio", &R::TaxRatio, &R::SetTaxRatio);
    t.InsertStamps = {kLiveRow};
    t.UpdateSetsKey = true;
    // The ratio's per cent format is the list model's own.
    t.Shown("colName", "TaxName").Shown("colTaxRatio", "TaxRatio");
  });
}

const TTableDescription<TRoomType>& RoomTypeTable() {
  return Described<TRoomType>("RoomType", [](TTableDescription<TRoomType>& t) {
    using R = TRoomType;
    // The type's own columns come first; AddTypeCopies then appends the six shared ones before
    // IsDelete.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Text("Code", &R::Code, &R::SetCode);
    AddTypeCopies(t);
    t.Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    t.InsertStamps = {kLiveRow};
    t.UpdateSetsKey = true;
    // Name and code take grid columns 0 and 1, so the shared columns start at 2.
    t.Shown("colName", "Name").Shown("colCode", "Code");
    AddTypeCopiesShown(t);
  });
}

const TTableDescription<TRoom>& RoomTable() {
  return Described<TRoom>("Room", [](TTableDescription<TRoom>& t) {
    using R = TRoom;
    // The room's own six columns, including the type it belongs to, come before the shared copies.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Text("Code", &R::Code, &R::SetCode)
        .Text("RoomNo", &R::RoomNo, &R::SetRoomNo)
        .Text("RoomTypeID", &R::RoomTypeID, &R::SetRoomTypeID)
        .Text("RoomType", &R::RoomType, &R::SetRoomType);
    AddTypeCopies(t);
    t.Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    t.InsertStamps = {kLiveRow};
    // Four columns of the room itself, so the shared copies take grid columns 4 to 8.
    t.Shown("colName", "Name").Shown("colCode", "Code").Shown("colRoomNo", "RoomNo").Shown("colRoomType", "RoomType");
    AddTypeCopiesShown(t);
  });
}

const TTableDescription<TRoomRate>& RoomRateTable() {
  return Described<TRoomRate>("RoomRate", [](TTableDescription<TRoomRate>& t) {
    using R = TRoomRate;
    // No grid columns are added, so a list model built from this description would have none.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("RoomTypeID", &R::RoomTypeID, &R::SetRoomTypeID)
        .Text("RoomType", &R::RoomType, &R::SetRoomType)
        .Text("Name", &R::Name, &R::SetName)
        .Text("RateTypeID", &R::RateTypeID, &R::SetRateTypeID)
        .Text("RateType", &R::RateType, &R::SetRateType)
        .Integer("Status", &R::Status, &R::SetStatus)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    t.InsertStamps = {kLiveRow};
  });
}

const TTableDescription<TLookup>& LookupTable() {
  return Described<TLookup>("Lookup", [](TTableDescription<TLookup>& t) {
    using R = TLookup;
    t.Text("ID", &R::ID, &R::SetID)
        .Text("LookupName", &R::LookupName, &R::SetLookupName)
        .Text("LookupCode", &R::LookupCode, &R::SetLookupCode)
        .Text("Description", &R::Description, &R::SetDescription)
        .Integer("LookupTypeID", &R::LookupTypeID, &R::SetLookupTypeID, TWritten::OnInsert)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    t.InsertStamps = {kLiveRow};
    // The update's condition puts the live-row test before the key, so it only matches a row whose
    // IsDelete is 0 and whose ID is the key.
    t.UpdateKey = "IsDelete = 0 And ID";
    t.Shown("colName", "LookupName").Shown("colCode", "LookupCode").Shown("colDescription", "Description");
  });
}

const TTableDescription<TStaff>& StaffTable() {
  return Described<TStaff>("Staff", [](TTableDescription<TStaff>& t) {
    using R = TStaff;
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Text("Code", &R::Code, &R::SetCode)
        // Changed only by the password operations: a record copied before a reset or a
        // change of password must not write its old digest back.
        .Text("[Password]", &R::Password, &R::SetPassword, TWritten::OnInsert)
        .Text("Department", &R::Department, &R::SetDepartment)
        .Text("DepartmentID", &R::DepartmentID, &R::SetDepartmentID)
        .Text("Occupation", &R::Occupation, &R::SetOccupation)
        .Text("OccupationID", &R::OccupationID, &R::SetOccupationID)
        .Text("Phone1", &R::Phone1, &R::SetPhone1)
        .Text("Phone2", &R::Phone2, &R::SetPhone2)
        .Text("Email", &R::Email, &R::SetEmail)
        .Text("Role", &R::Role, &R::SetRole)
        .Text("RoleID", &R::RoleID, &R::SetRoleID)
        .Integer("Status", &R::Status, &R::SetStatus)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    // Only the live-row stamp; Status is written from the record like any other column.
    t.InsertStamps = {kLiveRow};
    // The login flag is a tick box, drawn by the list model.
    t.Shown("colName", "Name")
        .Shown("colPhone", "Phone1")
        .Shown("colDepartment", "Department")
        .Shown("colRole", "Role")
        .Shown("colStatus", "Status");
  });
}

const TTableDescription<TRole>& RoleTable() {
  return Described<TRole>("Role", [](TTableDescription<TRole>& t) {
    using R = TRole;
    // Rights are kept in RightStr as one text column of the role row.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Text("RightStr", &R::RightStr, &R::SetRightStr)
        .Text("Description", &R::Description, &R::SetDescription)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    // The grid shows name and description only.
    t.InsertStamps = {kLiveRow};
    t.Shown("colName", "Name").Shown("colDescription", "Description");
  });
}

const TTableDescription<TDepartment>& DepartmentTable() {
  return Described<TDepartment>("Department", [](TTableDescription<TDepartment>& t) {
    using R = TDepartment;
    // Three columns and no grid; inserts add only the live-row flag.
    t.Text("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Integer("IsDelete", &R::IsDelete, &R::SetIsDelete, TWritten::Never);
    t.InsertStamps = {kLiveRow};
  });
}

const TTableDescription<TRight>& RightTable() {
  // The table name is written in brackets as the statements use it, and the key is an integer.
  // There are no stamps, no IsDelete and no grid, and the update goes by the default "ID" key.
  return Described<TRight>("[Right]", [](TTableDescription<TRight>& t) {
    using R = TRight;
    t.Integer("ID", &R::ID, &R::SetID)
        .Text("Name", &R::Name, &R::SetName)
        .Integer("SectionID", &R::SectionID, &R::SetSectionID)
        .Integer("ListOrder", &R::ListOrder, &R::SetListOrder)
        .Text("Description", &R::Description, &R::SetDescription);
  });
}

const TTableDescription<TSection>& SectionTable() {
  return Described<TSection>("[Section]", [](TTableDescription<TSection>& t) {
    using R = TSection;
    // Like the rights table, the name is bracketed, the key is an integer, and there are no stamps
    // or grid.
    t.Integer("ID", &R::ID, &R::SetID).Text("Name", &R::Name, &R::SetName).Text("Description", &R::Description, &R::SetDescription);
  });
}
