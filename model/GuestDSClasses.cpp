#include "model/GuestDSClasses.h"

#include "data/MainDM.h"

// ---- record ----

void TGuest::Assign(const TGuest& source) { *this = source; }

void TGuest::LoadFromDataSet(const TQuery& query) {
  auto text = [&](const char* name) { return query.FieldByName(name).AsString(); };
  auto integer = [&](const char* name) { return query.FieldByName(name).AsInteger(); };
  SetID(text("ID"));
  SetName(text("Name"));
  SetGender(integer("Gender"));
  SetCode(text("Code"));
  SetEmail(text("Email"));
  SetDear(text("Dear"));
  SetPhone1(text("Phone1"));
  SetPhone2(text("Phone2"));
  SetIdentifier(text("Identifier"));
  SetGuestTypeID(text("GuestTypeID"));
  SetGuestType(text("GuestType"));
  SetCreditCardTypeID(text("CreditCardTypeID"));
  SetCreditCardType(text("CreditCardType"));
  SetCreditCardNo(text("CreditCardNo"));
  SetExpireMonth(integer("ExpireMonth"));
  SetExpireYear(integer("ExpireYear"));
  SetNameOnCard(text("NameOnCard"));
  SetAddress(text("Address"));
  SetCity(text("City"));
  SetState(text("State"));
  SetCountry(text("Country"));
  SetPostCode(text("PostCode"));
  SetIsDelete(integer("IsDelete"));
  SetInsertTime(text("InsertTime"));
  SetInsertorID(text("InsertorID"));
  SetInsertor(text("Insertor"));
  SetUpdateTime(text("UpdateTime"));
  SetUpdatorID(text("UpdatorID"));
  SetUpdator(text("Updator"));
}

// ---- list model ----

namespace {
using TCol = TColumnDef<TGuest>;

std::vector<TCol> GuestColumns() {
  return {
      FieldColumn("colName", &TGuest::Name),
      TCol{QStringLiteral("colGender"),
           [](const TGuest& g) { return QVariant(g.Gender() != 0 ? QStringLiteral("Female") : QStringLiteral("Male")); }},
      FieldColumn("colCode", &TGuest::Code),
      FieldColumn("colEmail", &TGuest::Email),
      FieldColumn("colDear", &TGuest::Dear),
      FieldColumn("colPhone1", &TGuest::Phone1),
      FieldColumn("colPhone2", &TGuest::Phone2),
      FieldColumn("colIdentifier", &TGuest::Identifier),
      FieldColumn("colGuestType", &TGuest::GuestType),
  };
}
}  // namespace

TGuestDataSource::TGuestDataSource(TGuestList* list, QObject* parent)
    : TListDataSource<TGuest>(list, GuestColumns(), parent) {}
