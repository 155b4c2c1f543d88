#pragma once
// The database check: the engine's own check of its pages and the program's rules over
// the stored rows. One operation for velmora-cli check, the demo and the tests; what
// differs between the engines stays here.
#include <QStringList>

class TConnection;

// How thoroughly the engine reads its own pages: Quick checks the structure (fast
// enough before a backup is trusted), Full also every index against its table.
enum class TEngineCheck { Quick, Full };

// The embedded engine's check of the open file: empty when it passes, otherwise one
// text per problem. A server checks its own pages: always empty there. Throws
// EDatabaseError when the file cannot be read at all.
QStringList EngineCheckProblems(TConnection* connection, TEngineCheck kind);

// Every problem found in the open database, one line each: the engine's check, a live
// night claimed twice, room-nights without a live reservation, reservations whose
// totals differ from their lines, whole card numbers. A check the file is too damaged
// to answer is itself a line ("integrity: cannot be read: ..."). Empty for a sound hotel.
QStringList FindDatabaseProblems(TConnection* connection);

// The file's pages as the embedded engine counts them, for compaction.
struct TFilePages {
  qint64 Pages = 0;
  qint64 FreePages = 0;
  qint64 PageSize = 0;
};
// Throws EDatabaseError when they cannot be read, and on a server (which has no file).
TFilePages ReadFilePages(TConnection* connection);
