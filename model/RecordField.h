#pragma once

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
