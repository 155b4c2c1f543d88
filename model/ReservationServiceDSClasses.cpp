/*
 * Implements copying a service line, its subtotal, and the service grid model built on the
 * ReservationService table's columns.
 */
#include "model/ReservationServiceDSClasses.h"

#include "model/MoneyUtils.h"
#include "model/TableGrid.h"
#include "model/Tables.h"

void TReservationService::Assign(const TReservationService& source) { *this = source; }


// Example: Rate 19.99 times Quantity 3 gives Subtotal 59.97.
void TReservationService::CalculateSubtotal() { SetSubtotal(RoundMoney(Rate() * Quantity())); }

TReservationServiceDataSource::TReservationServiceDataSource(TReservationServiceList* list,
                                                             QObject* parent)
    : TListDataSource<TReservationService>(list, GridColumns(ReservationServiceTable()), parent) {}
