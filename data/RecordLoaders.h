#pragma once
#include "data/engine/MainDM.h"
#include "data/SysConfigDSClasses.h"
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

// Records filled from the current row of an open query, by their tables' column names.
// The records only hold values; reading a row is the data layer's work. Each is read
// through its table's description (LoadFromRow), except the guest and the reservation:
// their rows are read packed, the way their long lists keep them.

void LoadFromDataSet(TDepartment& record, const TQuery& query);
void LoadFromDataSet(TLookup& record, const TQuery& query);
void LoadFromDataSet(TReservationPayment& record, const TQuery& query);
void LoadFromDataSet(TReservationService& record, const TQuery& query);
void LoadFromDataSet(TRight& record, const TQuery& query);
void LoadFromDataSet(TRole& record, const TQuery& query);
void LoadFromDataSet(TRoom& record, const TQuery& query);
void LoadFromDataSet(TRoomOccupation& record, const TQuery& query);
void LoadFromDataSet(TRoomRate& record, const TQuery& query);
void LoadFromDataSet(TRoomType& record, const TQuery& query);
void LoadFromDataSet(TSection& record, const TQuery& query);
void LoadFromDataSet(TService& record, const TQuery& query);
void LoadFromDataSet(TStaff& record, const TQuery& query);
void LoadFromDataSet(TTaxRatio& record, const TQuery& query);
void LoadFromDataSet(TSysConfig& record, const TQuery& query);
void LoadFromDataSet(TGuest& record, const TQuery& query);
void LoadFromDataSet(TReservation& record, const TQuery& query);

// Appends the current row of query to the guest book, read by the Guest column names:
// every field, or (whole false) only the fields the grid shows and the ID.
void AddFromDataSet(TGuestList& list, const TQuery& query, bool whole = true);
// Appends every row of query to list (the rows of a query over Guest).
void AppendRows(TQuery* query, TGuestList* list);

// Appends the current row of query, read by the Reservation column names; a missing
// column raises as FieldByName does and appends nothing.
void AppendFromDataSet(TReservationRows& rows, const TQuery& query);
// The same for a row of the reservation list's columns (TReservationRows::kListColumnNames):
// the columns the statement does not name are left empty.
void AppendListRowFromDataSet(TReservationRows& rows, const TQuery& query);
