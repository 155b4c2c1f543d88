#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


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
    kNationality,
    kBirthDate,
    kIDType,
    kIDNumber,
    kIDCountry,
    kIDExpiry,
    kTextFieldCount
  };
  // The Guest columns a guest is read from: the texts in the order of their fields,
  // then Gender, ExpireMonth, ExpireYear, IsDelete.
  static constexpr std::array<const char*, kTextFieldCount + 4> kColumnNames = {
      "ID",         "Name",        "Code",      "Email",            "Dear",           "Phone1",
      "Phone2",     "Identifier",  "GuestTypeID", "GuestType",      "CreditCardTypeID", "CreditCardType",
      "CreditCardNo", "NameOnCard", "Address",   "City",             "State",          "Country",
      "PostCode",   "InsertTime",  "InsertorID", "Insertor",        "UpdateTime",     "UpdatorID",
      "Updator",    "Nationality", "BirthDate", "IDType",           "IDNumber",       "IDCountry",
      "IDExpiry",   "Gender",      "ExpireMonth", "ExpireYear",     "IsDelete"};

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
  // The identity a registration card asks for. Dates as "yyyy-MM-dd", empty when not
  // known; the countries are names as the guest's Country is.
  VM_GUEST_TEXT(Nationality)
  VM_GUEST_TEXT(BirthDate)
  VM_GUEST_TEXT(IDType)
  VM_GUEST_TEXT(IDNumber)
  VM_GUEST_TEXT(IDCountry)
  VM_GUEST_TEXT(IDExpiry)

 public:
  void Assign(const TGuest& source);
  // Fills every field: the texts in the order of the text fields (their bytes are
  // copied), then the numbers.
  void SetParts(const QByteArrayView* texts, int gender, int expireMonth, int expireYear, int isDelete);

 private:
  friend class TGuestList;
  QString Text(TTextField field) const;
  void SetText(TTextField field, const QString& value);
  QByteArrayView Bytes(TTextField field) const;

  QByteArray FTexts;                    // the text fields one after another, UTF-8
  quint32 FEnds[kTextFieldCount] = {};  // where each one ends in FTexts
};

#undef VM_GUEST_TEXT

// The guest book's rows. The book holds every live guest from start-up on, so a row
// is not a record object but one run of bytes in a few large blocks, read field by
// field when the grid paints it. A search keeps only what the grid shows (and the
// ID); Items() reads the whole guest when it is asked for.
class TGuestList {
 public:
  // Reads the whole stored guest id into guest; false when it cannot be read.
  using TReader = std::function<bool(const QString& id, TGuest* guest)>;

  TGuestList() = default;
  ~TGuestList();
  TGuestList(const TGuestList&) = delete;
  TGuestList& operator=(const TGuestList&) = delete;

  int Count() const { return static_cast<int>(FRows.size()); }
  // Appends a copy of guest (every field); returns its index. The overload taking
  // ownership frees the record.
  int Add(const TGuest& guest);
  int Add(std::unique_ptr<TGuest> guest) { return Add(*guest); }
  // Appends a row from its parts, as the data layer reads them from a query (a reader
  // of another engine's rows fills them the same way): texts in the order of TGuest's
  // text fields, numbers Gender, ExpireMonth, ExpireYear, IsDelete. Without whole only
  // the fields KeepsField names are read, and of the numbers only Gender.
  static bool KeepsField(int field, bool whole);
  void AddParts(const QByteArrayView* texts, const int* numbers, bool whole);
  void Clear();
  // How Items() reads a guest whose row keeps only the shown fields.
  void SetReader(TReader reader) { FReader = std::move(reader); }

  // The row's whole record; nullptr when the row keeps only the shown fields and the
  // guest can no longer be read (deleted at another desk). The pointer stays good
  // until the list changes or is sorted, or a few hundred other rows are asked for.
  TGuest* Items(int index) const;
  TGuest* operator[](int index) const { return Items(index); }

  // One field of a row, without making its record; empty for a field the row does
  // not keep.
  QString Text(int index, TGuest::TTextField field) const;
  int Gender(int index) const;
  QString ID(int index) const { return Text(index, TGuest::kID); }

  // Puts the rows in the order of indexes (a permutation of 0..Count()-1). Not
  // reported: the model tells its views itself.
  void Reorder(const std::vector<int>& indexes);

  void Attach(IListObserver* observer) { FObserver = observer; }
  void Detach(IListObserver* observer) {
    if (FObserver == observer) FObserver = nullptr;
  }
  // Between BeginUpdate and EndUpdate changes are reported once, at the end.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();
  // Holds the change reports for the life of a scope (also one left by an exception).
  class TUpdate {
   public:
    explicit TUpdate(TGuestList* list) : FList(list) { FList->BeginUpdate(); }
    ~TUpdate() { FList->EndUpdate(); }
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

   private:
    TGuestList* FList;
  };

  // Walks the rows' records (each made as it is reached).
  class const_iterator {
   public:
    const_iterator(const TGuestList* list, int index) : FList(list), FIndex(index) {}
    TGuest* operator*() const { return FList->Items(FIndex); }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const const_iterator& other) const { return FIndex != other.FIndex; }
    bool operator==(const const_iterator& other) const { return FIndex == other.FIndex; }

   private:
    const TGuestList* FList;
    int FIndex;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }

 private:
  // Room for a row of size bytes at the end of the last block (a new block when it
  // does not fit); the row starts there.
  char* Reserve(qsizetype size);
  void Changed();
  // The record of a row keeping every field.
  std::unique_ptr<TGuest> Decode(const char* row) const;

  std::vector<std::unique_ptr<char[]>> FBlocks;
  qsizetype FBlockUsed = 0;  // bytes taken in the last block
  qsizetype FBlockSize = 0;  // its size
  std::vector<const char*> FRows;
  std::vector<QByteArray> FTypeNames;  // the guest types the rows name by their place
  TReader FReader;
  // Records made by Items(), newest last; a null one for a guest that cannot be read.
  mutable std::vector<std::pair<int, std::unique_ptr<TGuest>>> FRecords;
  IListObserver* FObserver = nullptr;
  int FUpdating = 0;
  bool FPending = false;
};

// Grid model of the guest book: colName, colGender ("Male"/"Female", never
// translated), colCode, colEmail, colDear, colPhone1, colPhone2, colIdentifier,
// colGuestType (the stored name). A cell is read from its row's bytes when it is
// asked for. A header click sorts the rows (texts in natural order); the order is
// kept when the list is read again, until another column is chosen.
class TGuestDataSource : public QAbstractTableModel, private IListObserver {
 public:
  explicit TGuestDataSource(TGuestList* list, QObject* parent = nullptr);
  ~TGuestDataSource() override;
  TGuestDataSource(const TGuestDataSource&) = delete;
  TGuestDataSource& operator=(const TGuestDataSource&) = delete;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Captions of the columns, in column order (set by the screen from the dictionary).
  void SetColumnCaptions(const std::vector<QString>& captions);
  int SortColumn() const { return FSortColumn; }
  Qt::SortOrder SortOrder() const { return FSortOrder; }
  TGuestList* List() const { return FList; }

 private:
  void ListChanged() override;
  QString Cell(int row, int column) const;
  // The rows' indexes in the order of the sort column.
  std::vector<int> SortedOrder() const;

  TGuestList* FList;
  std::vector<QString> FCaptions;
  int FSortColumn = -1;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};
