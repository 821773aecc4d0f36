// The database library, opened when a script first opens a database.
#include <sqlite3.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Passes SQLite calls on to the library named by sqliteLibrary. A statement is prepared, has its
// parameters bound, is stepped row by row while its columns are read, and is then reset for
// another run or finalized. Statements come before the connection at the end: sqlite3_close
// refuses with SQLITE_BUSY while one is unfinalized, whereas sqlite3_close_v2 puts off the real
// close until the last one is gone.
LANTERN_DEFERRED_LIBRARY(sqliteLibrary, LANTERN_SONAME_SQLITE)

}  // namespace

extern "C" {

// Bound parameters are numbered from 1 but columns from 0, so the first of each is 1 and 0. Text
// and blob pointers from a column last only until the next step, reset or finalize, or a type
// conversion of that column, and must be copied to be kept. sqlite3_reset keeps the bound values.
// Even a failed sqlite3_open usually yields a connection, which supplies the message and still has
// to be closed.
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_bind_double, (sqlite3_stmt* a0, int a1, double a2), (a0, a1, a2))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_bind_int, (sqlite3_stmt* a0, int a1, int a2), (a0, a1, a2))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_bind_int64, (sqlite3_stmt* a0, int a1, sqlite3_int64 a2), (a0, a1, a2))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_bind_null, (sqlite3_stmt* a0, int a1), (a0, a1))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_bind_parameter_count, (sqlite3_stmt* a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, const char*, sqlite3_bind_parameter_name, (sqlite3_stmt* a0, int a1), (a0, a1))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_bind_text, (sqlite3_stmt* a0, int a1, const char* a2, int a3, void (*a4)(void*)),
                 (a0, a1, a2, a3, a4))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_changes, (sqlite3* a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_close, (sqlite3* a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_close_v2, (sqlite3* a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, const void*, sqlite3_column_blob, (sqlite3_stmt* a0, int iCol), (a0, iCol))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_column_bytes, (sqlite3_stmt* a0, int iCol), (a0, iCol))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_column_count, (sqlite3_stmt* pStmt), (pStmt))
LANTERN_DEFERRED(sqliteLibrary, double, sqlite3_column_double, (sqlite3_stmt* a0, int iCol), (a0, iCol))
LANTERN_DEFERRED(sqliteLibrary, sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt* a0, int iCol), (a0, iCol))
LANTERN_DEFERRED(sqliteLibrary, const char*, sqlite3_column_name, (sqlite3_stmt* a0, int N), (a0, N))
LANTERN_DEFERRED(sqliteLibrary, const unsigned char*, sqlite3_column_text, (sqlite3_stmt* a0, int iCol), (a0, iCol))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_column_type, (sqlite3_stmt* a0, int iCol), (a0, iCol))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_complete, (const char* sql), (sql))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_data_count, (sqlite3_stmt* pStmt), (pStmt))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_errcode, (sqlite3* db), (db))
LANTERN_DEFERRED(sqliteLibrary, const char*, sqlite3_errmsg, (sqlite3* a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, const char*, sqlite3_errstr, (int a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_finalize, (sqlite3_stmt* pStmt), (pStmt))
LANTERN_DEFERRED(sqliteLibrary, sqlite3_int64, sqlite3_last_insert_rowid, (sqlite3* a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, const char*, sqlite3_libversion, (), ())
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_open, (const char* filename, sqlite3** ppDb), (filename, ppDb))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_prepare_v2, (sqlite3* db, const char* zSql, int nByte, sqlite3_stmt** ppStmt, const char** pzTail),
                 (db, zSql, nByte, ppStmt, pzTail))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_reset, (sqlite3_stmt* pStmt), (pStmt))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_step, (sqlite3_stmt* a0), (a0))
LANTERN_DEFERRED(sqliteLibrary, int, sqlite3_total_changes, (sqlite3* a0), (a0))

}  // extern "C"
