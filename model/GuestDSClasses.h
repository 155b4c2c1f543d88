#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"

class TQuery;

// One guest of the guest book (table Guest). ID is empty until it is stored. The two
// type names are the lookup entries' names as they were when the guest was saved.
class TGuest {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(int, Gender)  // 0 male, 1 female
  VM_FIELD(QString, Code)
  VM_FIELD(QString, Email)
  VM_FIELD(QString, Dear)
  VM_FIELD(QString, Phone1)
  VM_FIELD(QString, Phone2)
  VM_FIELD(QString, Identifier)
  VM_FIELD(QString, GuestTypeID)
  VM_FIELD(QString, GuestType)
  VM_FIELD(QString, CreditCardTypeID)
  VM_FIELD(QString, CreditCardType)
  VM_FIELD(QString, CreditCardNo)
  VM_FIELD(int, ExpireMonth)  // 1..12, 0 when none
  VM_FIELD(int, ExpireYear)   // four digits, 0 when none
  VM_FIELD(QString, NameOnCard)
  VM_FIELD(QString, Address)
  VM_FIELD(QString, City)
  VM_FIELD(QString, State)
  VM_FIELD(QString, Country)
  VM_FIELD(QString, PostCode)
  VM_FIELD(int, IsDelete)
  VM_FIELD(QString, InsertTime)
  VM_FIELD(QString, InsertorID)
  VM_FIELD(QString, Insertor)
  VM_FIELD(QString, UpdateTime)
  VM_FIELD(QString, UpdatorID)
  VM_FIELD(QString, Updator)

 public:
  void Assign(const TGuest& source);
  // Fills every field from the current row of query by the Guest column names.
  void LoadFromDataSet(const TQuery& query);
};

class TGuestList : public TOwningList<TGuest> {};

// Grid model of the guest book: colName, colGender ("Male"/"Female", never
// translated), colCode, colEmail, colDear, colPhone1, colPhone2, colIdentifier,
// colGuestType (the stored name).
class TGuestDataSource : public TListDataSource<TGuest> {
 public:
  explicit TGuestDataSource(TGuestList* list, QObject* parent = nullptr);
};
