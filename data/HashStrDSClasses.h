#pragma once
#include <QString>

// The value object of the caption dictionary: one caption text.
class THashStr {
 public:
  explicit THashStr(const QString& value = QString()) : FValue(value) {}
  const QString& Value() const { return FValue; }
  void SetValue(const QString& value) {
    if (FValue != value) FValue = value;
  }

 private:
  QString FValue;
};
