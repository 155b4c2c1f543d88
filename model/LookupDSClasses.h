#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One entry of a typed lookup list (table Lookup). ID is empty until it is stored.
class TLookup {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, LookupName)
  VM_FIELD(QString, LookupCode)
  VM_FIELD(QString, Description)
  VM_FIELD(int, LookupTypeID)
  VM_FIELD(int, IsDelete)

 public:
  void Assign(const TLookup& source);
};

// The entries of one lookup type. The finders compare exactly (letter case included)
// and take the LAST match in list order, so that of two entries with the same name
// the one loaded later wins.
class TLookupList : public TOwningList<TLookup> {
 public:
  // Owned by the list; nullptr when there is none.
  TLookup* FindLastByID(const QString& id) const;
  TLookup* FindLastByName(const QString& name) const;
  // Empty when there is none.
  QString GetNameByID(const QString& id) const;
  QString GetIDByName(const QString& name) const;
  // Row of the last entry with that ID, or -1.
  int IndexOfLastID(const QString& id) const;

 private:
  template <typename Pred>
  int IndexOfLast(Pred pred) const;
};

// Grid model of the lookup editor: colName, colCode, colDescription.
class TLookupDataSource : public TListDataSource<TLookup> {
 public:
  explicit TLookupDataSource(TLookupList* list, QObject* parent = nullptr);
  // Tells the grid that records changed in place (no rows added or removed), so that
  // it redraws them and keeps its selection.
  void RowsChanged();
};
