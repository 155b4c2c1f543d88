// The program's dialect as a SQLite loadable extension, so that the sqlite3 shell and
// other SQLite tools can read and check the data file (its text columns use the
// JETTEXT collation, unknown to them otherwise):
//   sqlite3 -cmd '.load <build>/lib/velmora_sqlite' BDB.mdb 'PRAGMA integrity_check'
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "data/engine/SQLDialectFunctions.h"

namespace {
int Init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  const int rc = RegisterDialectFunctions(db);
  if (rc != SQLITE_OK && error) *error = sqlite3_mprintf("cannot register the Velmora functions and collation");
  return rc;
}
}  // namespace

extern "C" {
// The entry point the shell derives from the file name, and the generic one.
__attribute__((visibility("default"))) int sqlite3_velmorasqlite_init(sqlite3* db, char** error,
                                                                     const sqlite3_api_routines* api) {
  return Init(db, error, api);
}
__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                 const sqlite3_api_routines* api) {
  return Init(db, error, api);
}
}
