#include "data/StatementUtils.h"

#include <sqlite3.h>

#include "data/MainDM.h"
#include "data/SQLDialect.h"

namespace {
// Compiles the statement at text (nothing is run); tail gets what follows it. Returns
// false when it does not compile; hasStatement tells whether there was one at all.
bool Compile(sqlite3* db, const char* text, int length, const char** tail, bool* hasStatement) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, text, length, &stmt, tail);
  *hasStatement = stmt != nullptr;
  sqlite3_finalize(stmt);
  return rc == SQLITE_OK;
}
}  // namespace

bool HoldsSeveralStatements(TConnection* connection, const QString& text) {
  if (!connection->Connected()) throw EDatabaseError("The database is not connected");
  sqlite3* db = connection->Handle();
  const QByteArray bytes = RewriteStatement(text).toUtf8();
  const char* const end = bytes.constData() + bytes.size();
  const char* tail = nullptr;
  bool hasStatement = false;
  if (!Compile(db, bytes.constData(), static_cast<int>(bytes.size()), &tail, &hasStatement) || !hasStatement)
    return false;
  // Whatever follows must be empty for the engine; text it cannot compile is a second
  // statement too (it would have been one, had the first not ended before it).
  while (tail && tail < end) {
    const char* next = nullptr;
    if (!Compile(db, tail, static_cast<int>(end - tail), &next, &hasStatement) || hasStatement) return true;
    if (!next || next <= tail) break;
    tail = next;
  }
  return false;
}
