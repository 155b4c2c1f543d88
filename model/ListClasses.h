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

// An ordered list that owns its records. Every change of its content is reported to
// the one attached observer, if any.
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
    Changed();
    return Count() - 1;
  }
  int Add(std::unique_ptr<T> item) { return Add(item.release()); }
  T* Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  T* operator[](int index) const { return Items(index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Frees every record.
  void Clear() {
    FItems.clear();
    Changed();
  }
  // Frees the record at index.
  void Delete(int index) {
    FItems.erase(FItems.begin() + index);
    Changed();
  }

  // First record for which pred holds, or nullptr.
  template <typename Pred>
  T* FindFirst(Pred pred) const {
    for (const auto& item : FItems)
      if (pred(*item)) return item.get();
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
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&less](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
  }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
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
