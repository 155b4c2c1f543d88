#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One chargeable service of the price list (table Service). ID is empty until it is
// stored. Status is kept as loaded: no screen shows or sets it.
class TService {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, Name)
  VM_FIELD(QString, Code)
  VM_FIELD(QString, ServiceTypeID)
  VM_FIELD(QString, ServiceType)
  VM_FIELD(double, Rate)
  VM_FIELD(int, Status)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TService& source);
};

class TServiceList : public TOwningList<TService> {};

// Grid model of the price list: colName, colCode, colServiceType (the stored name),
// colRate (an amount, shown in the money format).
class TServiceDataSource : public TListDataSource<TService> {
 public:
  explicit TServiceDataSource(TServiceList* list, QObject* parent = nullptr);
};
