#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <QtGlobal>

#include "model/ValueUtils.h"

// Helpers for writing values into statement texts and reading them back.

// 'O''Hara': single quotes around the text, inner quotes doubled.
QString QuotedStr(const QString& text);

// One argument of FormatSQL: a text (already quoted by the caller where needed) for a
// %s, or an integer for a %d.
class TSQLArg {
 public:
  TSQLArg(const QString& text) : FText(text) {}
  TSQLArg(const char* text) : FText(QString::fromUtf8(text)) {}
  TSQLArg(int value) : FText(QString::number(value)), FInteger(true) {}
  const QString& Text() const { return FText; }
  bool IsInteger() const { return FInteger; }

 private:
  QString FText;
  bool FInteger = false;
};

// Fills the %s and %d placeholders of a statement, in order, with the arguments.
// "%%" gives "%". Statements are kept in the form their tables are documented with.
// Raises EDatabaseError, naming the statement, when the arguments do not match the
// placeholders one to one (a missing or extra argument, a text for %d, an integer for
// %s), so that a slip never runs with a wrong binding.
QString FormatSQL(const char* statement, std::initializer_list<TSQLArg> args);

// One value bound to a numbered parameter (?1, ?2, ...) of a statement whose text stays
// the same from call to call: a text (never quoted by the caller, an empty text is
// empty and not NULL), a whole number, a number, a date ("yyyy-mm-dd", as #date#
// gives it), a date-time (as DateTimeToStr writes it), or NULL.
class TSQLParam {
 public:
  enum TKind : unsigned char { kNull, kText, kInteger, kReal, kDate };
  TSQLParam() = default;  // NULL
  TSQLParam(const QString& text) : FText(text), FKind(kText) {}
  TSQLParam(const char* text) : FText(QString::fromUtf8(text)), FKind(kText) {}
  TSQLParam(int value) : FInteger(value), FKind(kInteger) {}
  TSQLParam(qint64 value) : FInteger(value), FKind(kInteger) {}
  TSQLParam(double value) : FReal(value), FKind(kReal) {}
  // Kept as a day number and written out only where it is bound: plan days and
  // nights come by the hundred.
  TSQLParam(const QDate& date);
  TSQLParam(const QDateTime& value) : FText(DateTimeToStr(value)), FKind(kText) {}
  static TSQLParam Null() { return TSQLParam(); }

  TKind Kind() const { return FKind; }
  QString Text() const;  // of a text, a date or a date-time
  // A date's "yyyy-mm-dd" into out (10 bytes).
  void DateInto(char* out) const;
  qint64 Integer() const { return FInteger; }
  double Real() const { return FReal; }
  // The value as the server is sent it: texts as they are, numbers in digits.
  QString ServerText() const;

 private:
  QString FText;
  qint64 FInteger = 0;
  double FReal = 0;
  TKind FKind = kNull;
};
