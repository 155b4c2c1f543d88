#include "model/ReservationServiceDSClasses.h"

#include "data/engine/MainDM.h"
#include "data/MoneyUtils.h"

void TReservationService::Assign(const TReservationService& source) { *this = source; }

void TReservationService::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  SetReservationID(query.FieldByName(QStringLiteral("ReservationID")).AsString());
  // The text form of a date-time drops a midnight time; a service line always shows
  // its time of day.
  SetServiceTime(query.FieldByName(QStringLiteral("ServiceTime"))
                     .AsDateTime()
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  SetServiceID(query.FieldByName(QStringLiteral("ServiceID")).AsString());
  SetServiceName(query.FieldByName(QStringLiteral("ServiceName")).AsString());
  SetServiceCode(query.FieldByName(QStringLiteral("ServiceCode")).AsString());
  SetServiceTypeID(query.FieldByName(QStringLiteral("ServiceTypeID")).AsString());
  SetServiceType(query.FieldByName(QStringLiteral("ServiceType")).AsString());
  SetRate(query.FieldByName(QStringLiteral("Rate")).AsFloat());
  SetQuantity(query.FieldByName(QStringLiteral("Quantity")).AsInteger());
  SetSubtotal(query.FieldByName(QStringLiteral("Subtotal")).AsFloat());
  SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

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
