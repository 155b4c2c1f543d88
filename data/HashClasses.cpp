/*
 * Keeps caption objects under UTF-8 key bytes in singly linked chains indexed by the hash masked
 * to the chain count, which stays a power of two so the mask works. Add links a new owned entry
 * and grows the chain array once the count reaches it; Find and FindAll walk one chain; Clear and
 * the destructor free every entry and its value.
 */
#include "data/HashClasses.h"

#include "data/HashStrDSClasses.h"

namespace {
constexpr int kInitialChains = 32;
}

THashTable::THashTable() : FChains(kInitialChains, nullptr) {}

THashTable::~THashTable() { Clear(); }

quint32 THashTable::HashOf(const QByteArray& keyBytes) {
  quint32 hash = 0;
  // Each byte multiplies in: for the single byte 65, 0*5 + 65*37 = 2405.
  for (char c : keyBytes) hash = hash * 5u + static_cast<quint32>(static_cast<unsigned char>(c)) * 37u;
  return hash;
}

void THashTable::Link(TEntry* entry) {
  TEntry** slot = &FChains[HashOf(entry->Key) & (FChains.size() - 1)];
  // In front of the first entry with an equal key, else at the end of the chain.
  while (*slot && (*slot)->Key != entry->Key) slot = &(*slot)->Next;
  entry->Next = *slot;
  *slot = entry;
}

void THashTable::Grow() {
  size_t chains = 1;
  while (chains <= FChains.size() * 2) chains <<= 1;
  std::vector<TEntry*> entries;
  entries.reserve(static_cast<size_t>(FCount));
  for (TEntry* head : FChains)
    for (TEntry* e = head; e; e = e->Next) entries.push_back(e);
  FChains.assign(chains, nullptr);
  // Re-link from the back so that entries with equal keys keep their relative order.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    TEntry* e = *it;
    TEntry** slot = &FChains[HashOf(e->Key) & (chains - 1)];
    e->Next = *slot;
    *slot = e;
  }
}

void THashTable::Add(const QString& key, THashStr* value) {
  auto* entry = new TEntry;
  entry->Key = key.toUtf8();
  // The entry owns the value from here; Clear deletes it along with the entry.
  entry->Value.reset(value);
  Link(entry);
  ++FCount;
  // With 32 chains, adding the 32nd entry triggers growth.
  if (FCount >= static_cast<int>(FChains.size())) Grow();
}

THashStr* THashTable::Find(const QString& key) const {
  const QByteArray k = key.toUtf8();
  for (TEntry* e = FChains[HashOf(k) & (FChains.size() - 1)]; e; e = e->Next)
    if (e->Key == k) return e->Value.get();
  return nullptr;
}

std::vector<const THashStr*> THashTable::FindAll(const QString& key) const {
  std::vector<const THashStr*> values;
  const QByteArray k = key.toUtf8();
  for (TEntry* e = FChains[HashOf(k) & (FChains.size() - 1)]; e; e = e->Next)
    if (e->Key == k) values.push_back(e->Value.get());
  return values;
}

void THashTable::Clear() {
  for (TEntry*& head : FChains) {
    while (head) {
      TEntry* next = head->Next;
      delete head;
      head = next;
    }
  }
  FCount = 0;
}
