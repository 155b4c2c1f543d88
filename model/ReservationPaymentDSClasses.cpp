#include "model/ReservationPaymentDSClasses.h"


void TReservationPayment::Assign(const TReservationPayment& source) { *this = source; }


QString TReservationPayment::Details() const {
  QString text = RefNo();
  for (const QString* part : {&CreditCardType(), &CreditCardNo(), &NameOnCard()}) {
    if (part->isEmpty()) continue;
    if (!text.isEmpty()) text += QChar(13);
    text += *part;
  }
  return text;
}

TReservationPaymentDataSource::TReservationPaymentDataSource(TReservationPaymentList* list,
                                                             QObject* parent)
    : TListDataSource<TReservationPayment>(
          list,
          {
              {QStringLiteral("colPaymentTime"),
               [](const TReservationPayment& p) { return QVariant(p.PayTime()); }},
              {QStringLiteral("colPaymentType"),
               [](const TReservationPayment& p) { return QVariant(p.PayType()); }},
              {QStringLiteral("colPaymentTotal"),
               [](const TReservationPayment& p) { return QVariant(p.Total()); }, true},
              {QStringLiteral("colPaymentDetails"),
               // One grid line cannot show the line breaks between the parts.
               [](const TReservationPayment& p) {
                 return QVariant(p.Details().replace(QChar(13), QStringLiteral(", ")));
               }},
          },
          parent) {}
