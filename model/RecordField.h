#pragma once
#include <QLatin1StringView>
#include <QtGlobal>
#include <array>
#include <cstddef>

// Declares one record field: a getter Name(), a setter SetName() that stores only a
// changed value, and the member FName (zero or empty in a new record).
#define VM_FIELD(Type, Name)                             \
 public:                                                 \
  const Type& Name() const { return F##Name; }           \
  void Set##Name(const Type& value) {                    \
    if (!(F##Name == value)) F##Name = value;            \
  }                                                      \
                                                         \
 private:                                                \
  Type F##Name{};

// The positions of a record's columns in a query's result, found by name once per
// statement instead of once per row. Optional columns (those a database not yet
// brought up to date lacks) give -1; a missing required column raises as FieldByName
// does. TQuery is a template parameter so that the record headers need not include the
// engine's.
template <size_t N>
class TFieldPositions {
 public:
  // names: the columns in the order the record reads them; the last `optional` of them
  // may be missing.
  constexpr TFieldPositions(const std::array<const char*, N>& names, size_t optional = 0)
      : FNames(names), FRequired(N - optional) {}

  template <typename TQueryType>
  const std::array<int, N>& For(const TQueryType& query) {
    const quint64 columns = query.ColumnsID();
    if (columns != FColumns || columns == 0) {
      for (size_t k = 0; k < N; ++k) {
        const int found = query.FieldIndex(QLatin1StringView(FNames[k]));
        if (found < 0 && k < FRequired) query.FieldByName(FNames[k]);  // raises, naming the column
        FPositions[k] = found;
      }
      FColumns = columns;
    }
    return FPositions;
  }

 private:
  std::array<const char*, N> FNames;
  size_t FRequired;
  std::array<int, N> FPositions{};
  quint64 FColumns = 0;
};
