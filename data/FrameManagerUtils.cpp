/*
 * Shared helpers for the frame manager's operations: tidying a typed filter, wrapping it as a Like
 * pattern, and reading or upserting an owner's note. The note helpers fill caller-given statement
 * texts through FormatSQL with quoted values, run them through the manager's queries, and turn
 * database exceptions into a failure result or false.
 */
#include "data/FrameManagerUtils.h"

namespace FrameManagerUtils {

namespace {
bool IsBlankOrControl(QChar c) { return c.isSpace() || c.unicode() < 32; }
}  // namespace

// Trims from both ends only, so " \tab c\n" gives "ab c"; text that is all blanks gives an empty
// string.
QString TrimFilterText(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.mid(first, last - first);
}

// For "ab" this gives the quoted text of %ab%.
QString LikePattern(const QString& text) { return QuotedStr(QLatin1Char('%') + text + QLatin1Char('%')); }

QString ReadDescription(TFrameManager* manager, const char* selectStatement, const QString& id, TResult* read) {
  const auto failed = [manager, read] {
    if (read) *read = TResult::Failure(manager->ReadFailureCause());
    return QString();
  };
  // Set to success first, so an owner with no row returns empty with a successful read.
  if (read) *read = TResult();
  try {
    if (!manager->OpenQuery(FormatSQL(selectStatement, {QuotedStr(id)}))) return failed();
    if (manager->MainQuery()->RecordCount() < 1) return QString();
    manager->MainQuery()->First();
    return manager->MainQuery()->FieldByName("Description").AsString();
  } catch (const EDatabaseError&) {
    return failed();
  }
}

bool WriteDescription(TFrameManager* manager, const char* existsStatement, const char* insertStatement,
                      const char* updateStatement, const QString& id, const QString& text) {
  try {
    const QString quotedID = QuotedStr(id);
    // An unanswered check must not be taken for "no note yet": inserting a second row
    // for the owner would fail anyway, so report the failure instead.
    if (!manager->OpenQuery(FormatSQL(existsStatement, {quotedID}))) return false;
    if (manager->MainQuery()->RecordCount() < 1)
      return manager->ExecQuery(FormatSQL(insertStatement, {quotedID, QuotedStr(text)}));
    return manager->ExecQuery(FormatSQL(updateStatement, {QuotedStr(text), quotedID}));
  } catch (const EDatabaseError&) {
    return false;  // failed: the caller says why (FailureCause)
  }
}

}  // namespace FrameManagerUtils
