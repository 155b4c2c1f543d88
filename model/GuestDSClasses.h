#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"

class TQuery;

// Declares one text field of TGuest: a getter Name() and a setter SetName() that
// stores only a changed value.
#define VM_GUEST_TEXT(Name)                                            \
 public:                                                               \
  QString Name() const { return Text(k##Name); }                       \
  void Set##Name(const QString& value) { SetText(k##Name, value); }    \
                                                                       \
 private:

// One guest of the guest book (table Guest). ID is empty until it is stored. The two
// type names are the lookup entries' names as they were when the guest was saved.
//
// The guest book holds every guest in memory, so a guest keeps its texts in one
// UTF-8 block rather than one string each; the getters return new strings.
class TGuest {
 public:
  enum TTextField : quint8 {
    kID,
    kName,
    kCode,
    kEmail,
    kDear,
    kPhone1,
    kPhone2,
    kIdentifier,
    kGuestTypeID,
    kGuestType,
    kCreditCardTypeID,
    kCreditCardType,
    kCreditCardNo,
    kNameOnCard,
    kAddress,
    kCity,
    kState,
    kCountry,
    kPostCode,
    kInsertTime,
    kInsertorID,
    kInsertor,
    kUpdateTime,
    kUpdatorID,
    kUpdator,
    kTextFieldCount
  };

  VM_GUEST_TEXT(ID)
  VM_GUEST_TEXT(Name)
  VM_FIELD(int, Gender)  // 0 male, 1 female
  VM_GUEST_TEXT(Code)
  VM_GUEST_TEXT(Email)
  VM_GUEST_TEXT(Dear)
  VM_GUEST_TEXT(Phone1)
  VM_GUEST_TEXT(Phone2)
  VM_GUEST_TEXT(Identifier)
  VM_GUEST_TEXT(GuestTypeID)
  VM_GUEST_TEXT(GuestType)
  VM_GUEST_TEXT(CreditCardTypeID)
  VM_GUEST_TEXT(CreditCardType)
  VM_GUEST_TEXT(CreditCardNo)
  VM_FIELD(int, ExpireMonth)  // 1..12, 0 when none
  VM_FIELD(int, ExpireYear)   // four digits, 0 when none
  VM_GUEST_TEXT(NameOnCard)
  VM_GUEST_TEXT(Address)
  VM_GUEST_TEXT(City)
  VM_GUEST_TEXT(State)
  VM_GUEST_TEXT(Country)
  VM_GUEST_TEXT(PostCode)
  VM_FIELD(int, IsDelete)
  VM_GUEST_TEXT(InsertTime)
  VM_GUEST_TEXT(InsertorID)
  VM_GUEST_TEXT(Insertor)
  VM_GUEST_TEXT(UpdateTime)
  VM_GUEST_TEXT(UpdatorID)
  VM_GUEST_TEXT(Updator)

 public:
  void Assign(const TGuest& source);
  // Fills every field from the current row of query by the Guest column names.
  void LoadFromDataSet(const TQuery& query);

 private:
  QString Text(TTextField field) const;
  void SetText(TTextField field, const QString& value);
  QByteArrayView Bytes(TTextField field) const;

  QByteArray FTexts;                    // the text fields one after another, UTF-8
  quint32 FEnds[kTextFieldCount] = {};  // where each one ends in FTexts
};

#undef VM_GUEST_TEXT

class TGuestList : public TOwningList<TGuest> {};

// Grid model of the guest book: colName, colGender ("Male"/"Female", never
// translated), colCode, colEmail, colDear, colPhone1, colPhone2, colIdentifier,
// colGuestType (the stored name).
class TGuestDataSource : public TListDataSource<TGuest> {
 public:
  explicit TGuestDataSource(TGuestList* list, QObject* parent = nullptr);
};
