#pragma once
// The entities' tables, each described once (see TableDescription.h): the frame
// manager writes and reads their rows from these, the list models take their columns.
#include "model/TableDescription.h"

class TReservation;
class TRoomOccupation;
class TReservationService;
class TReservationPayment;
class TGuest;
class TService;
class TTaxRatio;
class TRoomType;
class TRoom;
class TRoomRate;
class TLookup;
class TStaff;
class TRole;
class TDepartment;
class TRight;
class TSection;

const TTableDescription<TReservation>& ReservationTable();
const TTableDescription<TRoomOccupation>& RoomOccupationTable();
const TTableDescription<TReservationService>& ReservationServiceTable();
// CreditCardNo is written as the record holds it: the frame manager masks it first.
const TTableDescription<TReservationPayment>& ReservationPaymentTable();
const TTableDescription<TGuest>& GuestTable();
const TTableDescription<TService>& ServiceTable();
const TTableDescription<TTaxRatio>& TaxRatioTable();
const TTableDescription<TRoomType>& RoomTypeTable();
// The type's copies (RoomType, capacities, bed type, smoking) are written as the record
// holds them: the frame manager takes them from the stored type first.
const TTableDescription<TRoom>& RoomTable();
const TTableDescription<TRoomRate>& RoomRateTable();
// An entry's type is written only when it is inserted: it never changes.
const TTableDescription<TLookup>& LookupTable();
// The password is written only when the member is inserted: the password operations
// change it.
const TTableDescription<TStaff>& StaffTable();
const TTableDescription<TRole>& RoleTable();
const TTableDescription<TDepartment>& DepartmentTable();
// The rights and the sections are delivered with the database and only read.
const TTableDescription<TRight>& RightTable();
const TTableDescription<TSection>& SectionTable();
