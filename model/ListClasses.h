#pragma once
#include <algorithm>
#include <memory>
#include <vector>

// Receives the change reports of one list (the list model attached to it).
class IListObserver {
 public:
  virtual ~IListObserver() = default;
  virtual void ListChanged() = 0;
};

// Rows of a result kept packed (one block, no record each): a list over them builds a
// row's record only when someone asks for it, so that a long list costs what is read
// and painted, not a record per row.
template <typename T>
class TPackedRows {
 public:
  virtual ~TPackedRows() = default;
  virtual int Count() const = 0;
  // Fills record from row (every field, as reading the row from the query would).
  virtual void Build(int row, T* record) const = 0;
};

// An ordered list that owns its records. Every change of its content is reported to
// the one attached observer, if any. Its records may also stand for rows of a packed
// result (SetPackedRows); such a record is built the first time it is asked for and
// is from then on what the list holds for that row.
template <typename T>
class TOwningList {
 public:
  TOwningList() = default;
  virtual ~TOwningList() = default;
  TOwningList(const TOwningList&) = delete;
  TOwningList& operator=(const TOwningList&) = delete;

  // Takes ownership; returns the new index.
  int Add(T* item) {
    FItems.emplace_back(item);
    FRows.push_back(-1);
    Changed();
    return Count() - 1;
  }
  int Add(std::unique_ptr<T> item) { return Add(item.release()); }
  T* Items(int index) const {
    std::unique_ptr<T>& item = FItems.at(static_cast<size_t>(index));
    if (!item) {
      auto built = std::make_unique<T>();
      FPacked->Build(FRows[static_cast<size_t>(index)], built.get());
      item = std::move(built);
    }
    return item.get();
  }
  T* operator[](int index) const { return Items(index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Frees every record.
  void Clear() {
    FItems.clear();
    FRows.clear();
    FPacked.reset();
    Changed();
  }
  // Frees the record at index.
  void Delete(int index) {
    FItems.erase(FItems.begin() + index);
    FRows.erase(FRows.begin() + index);
    Changed();
  }
  // Frees the records whose index drop answers true for, in one pass.
  template <typename Pred>
  void DeleteWhere(Pred drop) {
    size_t kept = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
      if (drop(static_cast<int>(i))) continue;
      if (kept != i) {
        FItems[kept] = std::move(FItems[i]);
        FRows[kept] = FRows[i];
      }
      ++kept;
    }
    if (kept == FItems.size()) return;
    FItems.resize(kept);
    FRows.resize(kept);
    Changed();
  }

  // Replaces the content by one record for each of rows' rows, in their order.
  void SetPackedRows(std::unique_ptr<TPackedRows<T>> rows) {
    FItems.clear();
    FRows.clear();
    FPacked = std::move(rows);
    const int count = FPacked ? FPacked->Count() : 0;
    FItems.resize(static_cast<size_t>(count));
    FRows.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) FRows[static_cast<size_t>(i)] = i;
    Changed();
  }
  // Empties the list and hands over its packed rows, if any, so that the next result
  // can be read into their memory instead of new memory.
  std::unique_ptr<TPackedRows<T>> TakePackedRows() {
    std::unique_ptr<TPackedRows<T>> rows = std::move(FPacked);
    Clear();
    return rows;
  }
  // The packed rows and the row that index stands for, while its record is not built
  // (nullptr otherwise): a model reads a cell from there without building the record.
  const TPackedRows<T>* PackedRows(int index, int* row) const {
    const size_t at = static_cast<size_t>(index);
    if (FItems.at(at)) return nullptr;
    *row = FRows[at];
    return FPacked.get();
  }

  // First record for which pred holds, or nullptr.
  template <typename Pred>
  T* FindFirst(Pred pred) const {
    for (int i = 0; i < Count(); ++i)
      if (pred(*Items(i))) return Items(i);
    return nullptr;
  }

  void Attach(IListObserver* observer) { FObserver = observer; }
  void Detach(IListObserver* observer) {
    if (FObserver == observer) FObserver = nullptr;
  }
  // Reports a change made to a record in place.
  void Changed() {
    if (FUpdating > 0)
      FPending = true;
    else if (FObserver)
      FObserver->ListChanged();
  }

  // Between BeginUpdate and EndUpdate changes are reported once, at the end, so that
  // loading many records does not make the grid re-read everything after each one.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate() {
    if (FUpdating > 0 && --FUpdating == 0 && FPending) {
      FPending = false;
      Changed();
    }
  }

  // Puts the records in the order less gives, keeping equal ones in their order.
  // Not reported: the caller (the list model) tells its views itself.
  template <typename Less>
  void StableSort(Less less) {
    std::vector<int> order(FItems.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [this, &less](int a, int b) { return less(*Items(a), *Items(b)); });
    Reorder(order);
  }
  // Puts the records in the order given: order[i] is the index of the record that
  // becomes the i-th (a permutation of the indexes). Not reported, as StableSort.
  void Reorder(const std::vector<int>& order) {
    std::vector<std::unique_ptr<T>> items(FItems.size());
    std::vector<int> rows(FRows.size());
    for (size_t i = 0; i < order.size() && i < items.size(); ++i) {
      items[i] = std::move(FItems[static_cast<size_t>(order[i])]);
      rows[i] = FRows[static_cast<size_t>(order[i])];
    }
    FItems.swap(items);
    FRows.swap(rows);
  }

  // Walks the records; every packed row's record is built first.
  auto begin() const {
    for (int i = 0; i < Count(); ++i) Items(i);
    return FItems.cbegin();
  }
  auto end() const { return FItems.cend(); }

 private:
  // Null where a packed row's record is not built yet.
  mutable std::vector<std::unique_ptr<T>> FItems;
  // The packed row each record stands for; -1 for a record added as such.
  std::vector<int> FRows;
  std::unique_ptr<TPackedRows<T>> FPacked;
  IListObserver* FObserver = nullptr;
  int FUpdating = 0;
  bool FPending = false;
};

// Holds a list's change reports for the life of the scope (also when it is left by an
// exception), then reports once if anything changed.
template <typename T>
class TListUpdate {
 public:
  explicit TListUpdate(TOwningList<T>* list) : FList(list) { FList->BeginUpdate(); }
  ~TListUpdate() { FList->EndUpdate(); }
  TListUpdate(const TListUpdate&) = delete;
  TListUpdate& operator=(const TListUpdate&) = delete;

 private:
  TOwningList<T>* FList;
};
