#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One service line of a reservation (table ReservationService), with a copy of the
// service as it was when the line was added.
class TReservationService {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, ReservationID)
  VM_FIELD(QString, ServiceTime)
  VM_FIELD(QString, ServiceID)
  VM_FIELD(QString, ServiceName)
  VM_FIELD(QString, ServiceCode)
  VM_FIELD(QString, ServiceTypeID)
  VM_FIELD(QString, ServiceType)
  VM_FIELD(double, Rate)
  VM_FIELD(int, Quantity)
  VM_FIELD(double, Subtotal)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TReservationService& source);
  // Subtotal := Rate x Quantity rounded to cents.
  void CalculateSubtotal();
};

class TReservationServiceList : public TOwningList<TReservationService> {};

// Grid model of service lines: time, name, unit price, quantity, subtotal.
class TReservationServiceDataSource : public TListDataSource<TReservationService> {
 public:
  explicit TReservationServiceDataSource(TReservationServiceList* list,
                                         QObject* parent = nullptr);
};
