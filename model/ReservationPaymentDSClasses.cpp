#include "model/ReservationPaymentDSClasses.h"

#include "data/engine/MainDM.h"

void TReservationPayment::Assign(const TReservationPayment& source) { *this = source; }

void TReservationPayment::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  SetReservationID(query.FieldByName(QStringLiteral("ReservationID")).AsString());
  SetPayTypeID(query.FieldByName(QStringLiteral("PayTypeID")).AsString());
  SetPayType(query.FieldByName(QStringLiteral("PayType")).AsString());
  SetCreditCardTypeID(query.FieldByName(QStringLiteral("CreditCardTypeID")).AsString());
  SetCreditCardType(query.FieldByName(QStringLiteral("CreditCardType")).AsString());
  SetCreditCardNo(query.FieldByName(QStringLiteral("CreditCardNo")).AsString());
  SetExpireMonth(query.FieldByName(QStringLiteral("ExpireMonth")).AsInteger());
  SetExpireYear(query.FieldByName(QStringLiteral("ExpireYear")).AsInteger());
  SetNameOnCard(query.FieldByName(QStringLiteral("NameOnCard")).AsString());
  SetRefNo(query.FieldByName(QStringLiteral("RefNo")).AsString());
  SetTotal(query.FieldByName(QStringLiteral("Total")).AsFloat());
  SetPayTime(query.FieldByName(QStringLiteral("PayTime")).AsString());
  SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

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
