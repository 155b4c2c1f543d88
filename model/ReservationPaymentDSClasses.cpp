/*
 * Implements copying a payment line, its details text, and the payment grid model built on the
 * ReservationPayment table's columns.
 */
#include "model/ReservationPaymentDSClasses.h"

#include "model/TableGrid.h"
#include "model/Tables.h"


void TReservationPayment::Assign(const TReservationPayment& source) { *this = source; }


QString TReservationPayment::Details() const {
  QString text = RefNo();
  for (const QString* part : {&CreditCardType(), &CreditCardNo(), &NameOnCard()}) {
    if (part->isEmpty()) continue;
    // Separators go only between parts: an empty RefNo and a lone card number give just that
    // number.
    if (!text.isEmpty()) text += QChar(13);
    text += *part;
  }
  return text;
}

TReservationPaymentDataSource::TReservationPaymentDataSource(TReservationPaymentList* list,
                                                             QObject* parent)
    : TListDataSource<TReservationPayment>(list, GridColumns(ReservationPaymentTable()), parent) {}
