#include "model/ReservationServiceDSClasses.h"

#include "model/MoneyUtils.h"

void TReservationService::Assign(const TReservationService& source) { *this = source; }


void TReservationService::CalculateSubtotal() { SetSubtotal(RoundMoney(Rate() * Quantity())); }

TReservationServiceDataSource::TReservationServiceDataSource(TReservationServiceList* list,
                                                             QObject* parent)
    : TListDataSource<TReservationService>(
          list,
          {
              {QStringLiteral("colServiceTime"),
               [](const TReservationService& s) { return QVariant(s.ServiceTime()); }},
              {QStringLiteral("colServiceName"),
               [](const TReservationService& s) { return QVariant(s.ServiceName()); }},
              {QStringLiteral("colRate"),
               [](const TReservationService& s) { return QVariant(s.Rate()); }, true},
              {QStringLiteral("colQuantity"),
               [](const TReservationService& s) { return QVariant(s.Quantity()); }},
              {QStringLiteral("colSubtotal"),
               [](const TReservationService& s) { return QVariant(s.Subtotal()); }, true},
          },
          parent) {}
