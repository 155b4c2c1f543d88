#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One payment line of a reservation (table ReservationPayment). Its stored position
// (ListOrder) is its index in the list, not a field.
class TReservationPayment {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, ReservationID)
  VM_FIELD(QString, PayTypeID)
  VM_FIELD(QString, PayType)
  VM_FIELD(QString, CreditCardTypeID)
  VM_FIELD(QString, CreditCardType)
  VM_FIELD(QString, CreditCardNo)
  VM_FIELD(int, ExpireMonth)
  VM_FIELD(int, ExpireYear)
  VM_FIELD(QString, NameOnCard)
  VM_FIELD(QString, RefNo)
  VM_FIELD(double, Total)
  VM_FIELD(QString, PayTime)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TReservationPayment& source);
  // RefNo, then card type, card number and name on card, the non-empty ones separated
  // by a carriage return alone.
  QString Details() const;
};

class TReservationPaymentList : public TOwningList<TReservationPayment> {};

// Grid model of payment lines: time, pay type, amount, details.
class TReservationPaymentDataSource : public TListDataSource<TReservationPayment> {
 public:
  explicit TReservationPaymentDataSource(TReservationPaymentList* list,
                                         QObject* parent = nullptr);
};
