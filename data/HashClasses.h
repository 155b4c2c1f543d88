#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class THashStr;

// Chained hash table from key texts to caption objects. Keys compare exactly. A new
// entry goes in front of the first entry with an equal key, so the later one hides
// the earlier. The chain array starts at 32 and grows (to the smallest power of two
// above twice its length) when the entry count reaches the chain count.
class THashTable {
 public:
  THashTable();
  ~THashTable();
  THashTable(const THashTable&) = delete;
  THashTable& operator=(const THashTable&) = delete;

  // Takes ownership of value.
  void Add(const QString& key, THashStr* value);
  // The visible value for key, or nullptr. The table keeps ownership.
  THashStr* Find(const QString& key) const;
  // Frees every entry; the chain count stays.
  void Clear();

  int Count() const { return FCount; }
  int ChainCount() const { return static_cast<int>(FChains.size()); }
  // Values stored under key, in chain order (the visible one first).
  std::vector<const THashStr*> FindAll(const QString& key) const;

  static quint32 HashOf(const QByteArray& keyBytes);

 private:
  struct TEntry {
    QByteArray Key;
    std::unique_ptr<THashStr> Value;
    TEntry* Next = nullptr;
  };
  void Grow();
  void Link(TEntry* entry);

  std::vector<TEntry*> FChains;
  int FCount = 0;
};
