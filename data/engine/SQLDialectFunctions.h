#pragma once

struct sqlite3;

// Registers on a connection what the statements and the schema call: Now(),
// Format(x, 'yyyy-mm-dd') and the other date patterns, a Like that ignores letter case
// for every alphabet, Unaccent(x) (x with accents dropped and case folded, for searches
// typed without accents), and the collation "JETTEXT" that the schema gives text
// columns so that "=" ignores case too. Returns the engine's result code.
int RegisterDialectFunctions(sqlite3* db);
