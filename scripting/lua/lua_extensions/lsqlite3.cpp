// SQLite for scripts.
//   sqlite3.open(file) / sqlite3.open_memory() -> db, or nil, code, message
//   db:exec(sql [, callback [, udata]]) -> code; callback(udata, ncols, values, names) returns
//     0 to go on; db:prepare(sql) -> stmt, or nil, message; db:nrows/rows/urows(sql) iterators;
//   db:errcode/error_code, errmsg/error_message, changes, total_changes, last_insert_rowid,
//   isopen, close.
//   stmt:step() -> code; bind(i, v), bind_values(...), bind_names(t), bind_parameter_count,
//   reset, get_value(col from 0), get_values, get_named_values, get_names, get_name(col),
//   columns, nrows/rows/urows, isopen, finalize.
#include "scripting/lua/lua_extensions/lsqlite3.h"

#include <sqlite3.h>

namespace {

// These strings are both the registry keys of the two metatables and the type test of
// luaL_checkudata. The same name must therefore be used to create a metatable, to attach it and to
// check an argument, or every method call fails its check.
const char* const kDatabaseType = "sqlite3 database";
const char* const kStatementType = "sqlite3 statement";

// Payload of a database userdata. db is null once the database is closed or failed to open, and
// that null is what lets close and the collector both run on one object.
struct Database
{
    sqlite3* db;
};

// Payload of a statement userdata. It owns stmt, which is null after finalizing. db is only
// borrowed, for reading error messages, and nothing here closes it.
struct Statement
{
    sqlite3_stmt* stmt;
    sqlite3* db;
};

// Gate for methods that need an open connection. luaL_argerror does not return, so a caller can
// use d->db without a test. Close, isopen and tostring call luaL_checkudata themselves because
// they must accept a closed database.
Database* checkDatabase(lua_State* L, int index)
{
    Database* d = static_cast<Database*>(luaL_checkudata(L, index, kDatabaseType));
    if (!d->db)
        luaL_argerror(L, index, "attempt to use closed sqlite database");
    return d;
}

// The same gate for statements: past this call stmt is not null. Finalize, isopen and tostring
// bypass it so that they work on a finalized statement.
Statement* checkStatement(lua_State* L, int index)
{
    Statement* s = static_cast<Statement*>(luaL_checkudata(L, index, kStatementType));
    if (!s->stmt)
        luaL_argerror(L, index, "attempt to use closed sqlite statement");
    return s;
}

// Pushes exactly one value whatever the column holds, and the callers' stack arithmetic counts on
// that. SQL NULL takes the default branch and becomes nil.
void pushColumn(lua_State* L, sqlite3_stmt* stmt, int col)
{
    switch (sqlite3_column_type(stmt, col))
    {
    // Integers pass through lua_Number, so where that is a double they are exact only up to 2^53
    // in magnitude.
    case SQLITE_INTEGER: lua_pushnumber(L, static_cast<lua_Number>(sqlite3_column_int64(stmt, col))); break;
    case SQLITE_FLOAT: lua_pushnumber(L, sqlite3_column_double(stmt, col)); break;
    case SQLITE_TEXT:
        // The explicit byte count keeps zero bytes inside the text, which lua_pushstring would cut
        // at. Lua copies the bytes, so the string outlives the next step of the statement.
        lua_pushlstring(L, reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                        sqlite3_column_bytes(stmt, col));
        break;
    case SQLITE_BLOB:
        lua_pushlstring(L, static_cast<const char*>(sqlite3_column_blob(stmt, col)),
                        sqlite3_column_bytes(stmt, col));
        break;
    default: lua_pushnil(L); break;
    }
}

// Pushes one row: 0 as an array from 1, 1 as a table keyed by column name, 2 as values.
int pushRow(lua_State* L, sqlite3_stmt* stmt, int shape)
{
    // The data count is 0 when the statement stands on no row, so before the first step or after
    // the last row shapes 0 and 1 give an empty table and shape 2 gives no values.
    const int n = sqlite3_data_count(stmt);
    if (shape == 2)
    {
        // A C function is guaranteed only a limited number of free stack slots, and a row may be
        // wider than that.
        luaL_checkstack(L, n, "too many columns");
        for (int i = 0; i < n; ++i)
            pushColumn(L, stmt, i);
        return n;
    }
    // Only the part of the table that the shape fills is sized in advance. For a row a=7, b=NULL,
    // c='x', shape 0 gives 7 at 1 and 'x' at 3 with nothing at 2, while shape 1 gives a and c and
    // no key b. Columns that share a name collapse into one key in shape 1, and the last one wins.
    lua_createtable(L, shape == 0 ? n : 0, shape == 1 ? n : 0);
    for (int i = 0; i < n; ++i)
    {
        if (shape == 1)
            lua_pushstring(L, sqlite3_column_name(stmt, i));
        pushColumn(L, stmt, i);
        if (shape == 1)
            lua_rawset(L, -3);
        else
            lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

// Binds the Lua value at a stack index to a parameter counted from 1 and returns SQLite's code. An
// absent argument binds NULL just as nil does, and true and false bind as 1 and 0. Tables,
// functions and other types raise a Lua error instead of returning a code.
int bindValue(lua_State* L, sqlite3_stmt* stmt, int param, int index)
{
    switch (lua_type(L, index))
    {
    case LUA_TNONE:
    case LUA_TNIL: return sqlite3_bind_null(stmt, param);
    case LUA_TBOOLEAN: return sqlite3_bind_int(stmt, param, lua_toboolean(L, index));
    case LUA_TNUMBER: {
        const lua_Number v = lua_tonumber(L, index);
        const sqlite3_int64 i = static_cast<sqlite3_int64>(v);
        // A number that survives the round trip through a 64-bit integer is stored as an integer:
        // 3 comes back as 3 and is bound as INTEGER, while 2.5 truncates to 2, differs, and is
        // bound as a double.
        if (static_cast<lua_Number>(i) == v)
            return sqlite3_bind_int64(stmt, param, i);
        return sqlite3_bind_double(stmt, param, v);
    }
    case LUA_TSTRING: {
        size_t length;
        const char* s = lua_tolstring(L, index, &length);
        // SQLITE_TRANSIENT makes SQLite take its own copy. Lua may collect the string once it
        // leaves the stack, which in bind_names happens right after this call. Strings are always
        // bound as text, never as a blob.
        return sqlite3_bind_text(stmt, param, s, static_cast<int>(length), SQLITE_TRANSIENT);
    }
    default: return luaL_argerror(L, index, "incompatible type for sqlite binding");
    }
}

// --- statements ---

Statement* newStatement(lua_State* L, sqlite3* db, const char* sql, int* rc)
{
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (*rc != SQLITE_OK || !stmt)
    {
        if (stmt)
            sqlite3_finalize(stmt);
        return nullptr;
    }
    Statement* s = static_cast<Statement*>(lua_newuserdata(L, sizeof(Statement)));
    // Both fields are set before the metatable is attached, because from then on the collector may
    // call finalize on this userdata and read stmt.
    s->stmt = stmt;
    s->db = db;
    luaL_getmetatable(L, kStatementType);
    lua_setmetatable(L, -2);
    return s;
}

// Hands the raw code to the script, which compares it with the module's ROW and DONE constants.
// Errors come back as codes too; only the row iterators turn them into Lua errors.
int stmtStep(lua_State* L)
{
    lua_pushinteger(L, sqlite3_step(checkStatement(L, 1)->stmt));
    return 1;
}

// Rewinds the statement so that it can run again. Bound values stay in place, and the code
// returned repeats the failure of the last step, if there was one.
int stmtReset(lua_State* L)
{
    lua_pushinteger(L, sqlite3_reset(checkStatement(L, 1)->stmt));
    return 1;
}

// Serves both the finalize method and __gc. Clearing stmt makes a second call do nothing and
// return SQLITE_OK, so explicit finalizing followed by collection is fine.
int stmtFinalize(lua_State* L)
{
    Statement* s = static_cast<Statement*>(luaL_checkudata(L, 1, kStatementType));
    int rc = SQLITE_OK;
    if (s->stmt)
        rc = sqlite3_finalize(s->stmt);
    s->stmt = nullptr;
    lua_pushinteger(L, rc);
    return 1;
}

int stmtIsOpen(lua_State* L)
{
    lua_pushboolean(L, static_cast<Statement*>(luaL_checkudata(L, 1, kStatementType))->stmt != nullptr);
    return 1;
}

int stmtBind(lua_State* L)
{
    Statement* s = checkStatement(L, 1);
    const int param = static_cast<int>(luaL_checkinteger(L, 2));
    // Parameters count from 1, unlike columns, which count from 0. A bad index raises an argument
    // error here instead of returning SQLite's range code.
    luaL_argcheck(L, param >= 1 && param <= sqlite3_bind_parameter_count(s->stmt), 2, "index out of range");
    lua_pushinteger(L, bindValue(L, s->stmt, param, 3));
    return 1;
}

int stmtBindValues(lua_State* L)
{
    Statement* s = checkStatement(L, 1);
    // The top of the stack counts self, so stmt:bind_values(1, "a") has a top of 3 and n is 2.
    // Explicit trailing nils count as well. The number must match exactly.
    const int n = lua_gettop(L) - 1;
    if (n != sqlite3_bind_parameter_count(s->stmt))
        return luaL_error(L, "incorrect number of parameters to bind (%d given, %d to bind)", n,
                          sqlite3_bind_parameter_count(s->stmt));
    for (int i = 1; i <= n; ++i)
    {
        // Value i sits one slot higher on the stack, after self. The first failure ends the loop,
        // and the values bound before it stay bound.
        const int rc = bindValue(L, s->stmt, i, i + 1);
        if (rc != SQLITE_OK)
        {
            lua_pushinteger(L, rc);
            return 1;
        }
    }
    lua_pushinteger(L, SQLITE_OK);
    return 1;
}

// Fills every parameter from one table. A key the table lacks reads as nil and so binds NULL,
// replacing any earlier value of that parameter.
int stmtBindNames(lua_State* L)
{
    Statement* s = checkStatement(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    const int n = sqlite3_bind_parameter_count(s->stmt);
    for (int i = 1; i <= n; ++i)
    {
        const char* name = sqlite3_bind_parameter_name(s->stmt, i);
        // The prefix is part of the name SQLite reports, so :id looks up the key "id". A plain ?
        // has no name and a numbered one such as ?2 starts with another character; both are looked
        // up by position. Named lookups honor the table's metamethods, positional ones are raw.
        if (name && (name[0] == ':' || name[0] == '$' || name[0] == '@'))
            lua_getfield(L, 2, name + 1);
        else
            lua_rawgeti(L, 2, i);
        const int rc = bindValue(L, s->stmt, i, -1);
        // The value is popped before the code is tested, so the stack is level on the early return
        // as well as on the next turn.
        lua_pop(L, 1);
        if (rc != SQLITE_OK)
        {
            lua_pushinteger(L, rc);
            return 1;
        }
    }
    lua_pushinteger(L, SQLITE_OK);
    return 1;
}

int stmtBindParameterCount(lua_State* L)
{
    lua_pushinteger(L, sqlite3_bind_parameter_count(checkStatement(L, 1)->stmt));
    return 1;
}

int stmtColumns(lua_State* L)
{
    lua_pushinteger(L, sqlite3_column_count(checkStatement(L, 1)->stmt));
    return 1;
}

int stmtGetValue(lua_State* L)
{
    Statement* s = checkStatement(L, 1);
    const int col = static_cast<int>(luaL_checkinteger(L, 2));
    // Checked against the current row, not the statement's column count, so asking for a value
    // when there is no row raises an error. get_name uses the column count instead and works
    // before the first step.
    luaL_argcheck(L, col >= 0 && col < sqlite3_data_count(s->stmt), 2, "index out of range");
    pushColumn(L, s->stmt, col);
    return 1;
}

int stmtGetName(lua_State* L)
{
    Statement* s = checkStatement(L, 1);
    const int col = static_cast<int>(luaL_checkinteger(L, 2));
    luaL_argcheck(L, col >= 0 && col < sqlite3_column_count(s->stmt), 2, "index out of range");
    lua_pushstring(L, sqlite3_column_name(s->stmt, col));
    return 1;
}

int stmtGetValues(lua_State* L) { return pushRow(L, checkStatement(L, 1)->stmt, 0); }
int stmtGetNamedValues(lua_State* L) { return pushRow(L, checkStatement(L, 1)->stmt, 1); }
int stmtGetUValues(lua_State* L) { return pushRow(L, checkStatement(L, 1)->stmt, 2); }

int stmtGetNames(lua_State* L)
{
    Statement* s = checkStatement(L, 1);
    const int n = sqlite3_column_count(s->stmt);
    lua_createtable(L, n, 0);
    for (int i = 0; i < n; ++i)
    {
        lua_pushstring(L, sqlite3_column_name(s->stmt, i));
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

// Iterator over the rows of the statement at upvalue 1; the shape is upvalue 2; upvalue 3 is
// true when the iterator owns the statement and finalizes it at the end.
int rowIterator(lua_State* L)
{
    Statement* s = static_cast<Statement*>(lua_touserdata(L, lua_upvalueindex(1)));
    // After an owned statement has ended, further calls stop here, since stmt was cleared.
    if (!s || !s->stmt)
        return 0;
    const int shape = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    const bool owned = lua_toboolean(L, lua_upvalueindex(3));
    const int rc = sqlite3_step(s->stmt);
    if (rc == SQLITE_ROW)
        return pushRow(L, s->stmt, shape);
    if (owned)
    {
        sqlite3_finalize(s->stmt);
        s->stmt = nullptr;
    }
    else
        sqlite3_reset(s->stmt);
    if (rc != SQLITE_DONE)
        return luaL_error(L, "%s", sqlite3_errmsg(s->db));
    return 0;
}

// Expects the statement userdata on top of the stack. The two pushes after it complete the
// upvalues in the order rowIterator reads them: statement, shape, owned. The closure takes all
// three off the stack.
int pushIterator(lua_State* L, int shape, bool owned)
{
    lua_pushinteger(L, shape);
    lua_pushboolean(L, owned);
    lua_pushcclosure(L, rowIterator, 3);
    return 1;
}

// Does not reset the statement first, so after a manual step the iteration goes on with the
// following row.
int stmtRows(lua_State* L, int shape)
{
    checkStatement(L, 1);
    lua_pushvalue(L, 1);
    return pushIterator(L, shape, false);
}

int stmtNRows(lua_State* L) { return stmtRows(L, 1); }
int stmtIRows(lua_State* L) { return stmtRows(L, 0); }
int stmtURows(lua_State* L) { return stmtRows(L, 2); }

int stmtToString(lua_State* L)
{
    Statement* s = static_cast<Statement*>(luaL_checkudata(L, 1, kStatementType));
    lua_pushfstring(L, s->stmt ? "sqlite statement (%p)" : "sqlite statement (closed)", s);
    return 1;
}

// --- databases ---

int openDatabase(lua_State* L, const char* name)
{
    // The handle belongs to the userdata from the start, so its collector closes it on any path.
    Database* d = static_cast<Database*>(lua_newuserdata(L, sizeof(Database)));
    // Must be null before the metatable is attached, because __gc reads it and the open has not
    // yet set it.
    d->db = nullptr;
    luaL_getmetatable(L, kDatabaseType);
    lua_setmetatable(L, -2);
    const int rc = sqlite3_open(name, &d->db);
    if (rc == SQLITE_OK)
        return 1;
    lua_pushnil(L);
    lua_pushinteger(L, rc);
    // SQLite can supply a handle even when opening fails, and its message is the more detailed
    // one. lua_pushstring copies the text, so this has to come before the close that frees it.
    // Without a handle, only the generic text for the code is available.
    lua_pushstring(L, d->db ? sqlite3_errmsg(d->db) : sqlite3_errstr(rc));
    sqlite3_close(d->db);
    d->db = nullptr;
    // Returns the top three values, nil, code and message. The userdata below them is dropped, and
    // its null db leaves its collector nothing to close.
    return 3;
}

int libOpen(lua_State* L) { return openDatabase(L, luaL_checkstring(L, 1)); }
int libOpenMemory(lua_State* L) { return openDatabase(L, ":memory:"); }

int libVersion(lua_State* L)
{
    lua_pushstring(L, sqlite3_libversion());
    return 1;
}

// Tests only whether the text ends as a complete statement, without compiling it, so it needs no
// database and says nothing about whether the SQL is valid.
int libComplete(lua_State* L)
{
    lua_pushboolean(L, sqlite3_complete(luaL_checkstring(L, 1)));
    return 1;
}

int dbClose(lua_State* L)
{
    Database* d = static_cast<Database*>(luaL_checkudata(L, 1, kDatabaseType));
    int rc = SQLITE_OK;
    if (d->db)
    {
        // The v2 form accepts a connection that still has unfinalized statements and keeps it
        // alive until the last is finalized. That matters because Lua may collect a database
        // before its statements; plain sqlite3_close would refuse with a busy code, and the
        // pointer is cleared on the next line.
        rc = sqlite3_close_v2(d->db);
        d->db = nullptr;
    }
    lua_pushinteger(L, rc);
    return 1;
}

int dbIsOpen(lua_State* L)
{
    lua_pushboolean(L, static_cast<Database*>(luaL_checkudata(L, 1, kDatabaseType))->db != nullptr);
    return 1;
}

// The code and message belong to the connection's latest SQLite call, so a script should read them
// before making another.
int dbErrcode(lua_State* L)
{
    lua_pushinteger(L, sqlite3_errcode(checkDatabase(L, 1)->db));
    return 1;
}

int dbErrmsg(lua_State* L)
{
    lua_pushstring(L, sqlite3_errmsg(checkDatabase(L, 1)->db));
    return 1;
}

int dbChanges(lua_State* L)
{
    lua_pushinteger(L, sqlite3_changes(checkDatabase(L, 1)->db));
    return 1;
}

int dbTotalChanges(lua_State* L)
{
    lua_pushinteger(L, sqlite3_total_changes(checkDatabase(L, 1)->db));
    return 1;
}

int dbLastInsertRowid(lua_State* L)
{
    // Pushed as lua_Number, as integer columns are, so both follow the same precision limit.
    lua_pushnumber(L, static_cast<lua_Number>(sqlite3_last_insert_rowid(checkDatabase(L, 1)->db)));
    return 1;
}

// exec: statements run one at a time, so a Lua error in the callback unwinds with no
// SQLite call in progress; the prepared statement is finalized on every path.
struct StatementGuard
{
    sqlite3_stmt* stmt = nullptr;
    ~StatementGuard()
    {
        if (stmt)
            sqlite3_finalize(stmt);
    }
};

// Runs each statement of the text in turn and returns the first code that is not a success.
// Statements that finished before a failure or an abort are not undone by this function.
int dbExec(lua_State* L)
{
    Database* d = checkDatabase(L, 1);
    const char* sql = luaL_checkstring(L, 2);
    const bool hasCallback = !lua_isnoneornil(L, 3);
    if (hasCallback)
        luaL_checktype(L, 3, LUA_TFUNCTION);
    // Pads or cuts the stack to exactly four slots, so that index 4 is a valid nil when no udata
    // was given. The SQL string must stay at index 2, because sql and tail point into it.
    lua_settop(L, 4);
    while (sql && *sql)
    {
        StatementGuard guard;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(d->db, sql, -1, &guard.stmt, &tail);
        if (rc != SQLITE_OK)
        {
            lua_pushinteger(L, rc);
            return 1;
        }
        // For "a; b" the first turn compiles a and tail points just after its semicolon; the next
        // turn starts there. The loop ends at the terminating zero.
        sql = tail;
        if (!guard.stmt)
            continue;  // white space or a comment
        while ((rc = sqlite3_step(guard.stmt)) == SQLITE_ROW)
        {
            // Without a callback the rows are still stepped through, so the statement runs to its
            // end.
            if (!hasCallback)
                continue;
            const int n = sqlite3_column_count(guard.stmt);
            lua_pushvalue(L, 3);
            lua_pushvalue(L, 4);
            lua_pushinteger(L, n);
            lua_createtable(L, n, 0);
            lua_createtable(L, n, 0);
            for (int i = 0; i < n; ++i)
            {
                // Every value reaches the callback as text, so an integer 5 arrives as "5", and
                // NULL arrives as nil. The iterators keep numbers as numbers.
                const unsigned char* text = sqlite3_column_text(guard.stmt, i);
                if (text)
                    lua_pushstring(L, reinterpret_cast<const char*>(text));
                else
                    lua_pushnil(L);
                // With the value on top, the names table is at -2 and the values table at -3. Once
                // the value is popped and the name pushed, the names table is again at -2.
                lua_rawseti(L, -3, i + 1);
                lua_pushstring(L, sqlite3_column_name(guard.stmt, i));
                lua_rawseti(L, -2, i + 1);
            }
            lua_call(L, 4, 1);
            // lua_tonumber gives 0 for nil and for booleans, so a callback that returns nothing,
            // or even true, lets the run go on. Only a nonzero number, or a string that converts
            // to one, stops it.
            const bool abort = lua_tonumber(L, -1) != 0;
            lua_pop(L, 1);
            if (abort)
            {
                lua_pushinteger(L, SQLITE_ABORT);
                return 1;
            }
        }
        if (rc != SQLITE_DONE)
        {
            lua_pushinteger(L, rc);
            return 1;
        }
    }
    lua_pushinteger(L, SQLITE_OK);
    return 1;
}

int dbPrepare(lua_State* L)
{
    Database* d = checkDatabase(L, 1);
    int rc;
    if (!newStatement(L, d->db, luaL_checkstring(L, 2), &rc))
    {
        // Reports failure as nil and a message, where the db row iterators raise an error for the
        // same SQL.
        lua_pushnil(L);
        lua_pushstring(L, sqlite3_errmsg(d->db));
        return 2;
    }
    return 1;
}

int dbRows(lua_State* L, int shape)
{
    Database* d = checkDatabase(L, 1);
    int rc;
    if (!newStatement(L, d->db, luaL_checkstring(L, 2), &rc))
        return luaL_error(L, "%s", sqlite3_errmsg(d->db));
    // The script never sees this statement, so the iterator must own it and finalize it after the
    // last row.
    return pushIterator(L, shape, true);
}

int dbNRows(lua_State* L) { return dbRows(L, 1); }
int dbIRows(lua_State* L) { return dbRows(L, 0); }
int dbURows(lua_State* L) { return dbRows(L, 2); }

int dbToString(lua_State* L)
{
    Database* d = static_cast<Database*>(luaL_checkudata(L, 1, kDatabaseType));
    lua_pushfstring(L, d->db ? "sqlite database (%p)" : "sqlite database (closed)", d);
    return 1;
}

// Becomes the metatable and, through __index, the method table as well, so metamethods and methods
// share one list. __gc is the same function as close, which is why closing twice must be harmless.
const luaL_Reg kDatabaseMethods[] = {
    {"close", dbClose},
    {"isopen", dbIsOpen},
    {"exec", dbExec},
    {"execute", dbExec},
    {"prepare", dbPrepare},
    {"nrows", dbNRows},
    {"rows", dbIRows},
    {"urows", dbURows},
    {"errcode", dbErrcode},
    {"error_code", dbErrcode},
    {"errmsg", dbErrmsg},
    {"error_message", dbErrmsg},
    {"changes", dbChanges},
    {"total_changes", dbTotalChanges},
    {"last_insert_rowid", dbLastInsertRowid},
    {"__gc", dbClose},
    {"__tostring", dbToString},
    {nullptr, nullptr}};

const luaL_Reg kStatementMethods[] = {
    {"step", stmtStep},
    {"reset", stmtReset},
    {"finalize", stmtFinalize},
    {"isopen", stmtIsOpen},
    {"bind", stmtBind},
    {"bind_values", stmtBindValues},
    {"bind_names", stmtBindNames},
    {"bind_parameter_count", stmtBindParameterCount},
    {"columns", stmtColumns},
    {"get_value", stmtGetValue},
    {"get_values", stmtGetValues},
    {"get_named_values", stmtGetNamedValues},
    {"get_uvalues", stmtGetUValues},
    {"get_name", stmtGetName},
    {"get_names", stmtGetNames},
    {"nrows", stmtNRows},
    {"rows", stmtIRows},
    {"urows", stmtURows},
    {"__gc", stmtFinalize},
    {"__tostring", stmtToString},
    {nullptr, nullptr}};

const luaL_Reg kLibrary[] = {
    {"open", libOpen},
    {"open_memory", libOpenMemory},
    {"version", libVersion},
    {"complete", libComplete},
    {nullptr, nullptr}};

struct Constant
{
    const char* name;
    int value;
};

// The list ends at the null name, not at the value 0, which is a real entry (OK). INTEGER to NULL
// are column type codes, not results.
const Constant kConstants[] = {
    {"OK", SQLITE_OK}, {"ERROR", SQLITE_ERROR}, {"INTERNAL", SQLITE_INTERNAL},
    {"PERM", SQLITE_PERM}, {"ABORT", SQLITE_ABORT}, {"BUSY", SQLITE_BUSY},
    {"LOCKED", SQLITE_LOCKED}, {"NOMEM", SQLITE_NOMEM}, {"READONLY", SQLITE_READONLY},
    {"INTERRUPT", SQLITE_INTERRUPT}, {"IOERR", SQLITE_IOERR}, {"CORRUPT", SQLITE_CORRUPT},
    {"NOTFOUND", SQLITE_NOTFOUND}, {"FULL", SQLITE_FULL}, {"CANTOPEN", SQLITE_CANTOPEN},
    {"PROTOCOL", SQLITE_PROTOCOL}, {"EMPTY", SQLITE_EMPTY}, {"SCHEMA", SQLITE_SCHEMA},
    {"TOOBIG", SQLITE_TOOBIG}, {"CONSTRAINT", SQLITE_CONSTRAINT}, {"MISMATCH", SQLITE_MISMATCH},
    {"MISUSE", SQLITE_MISUSE}, {"NOLFS", SQLITE_NOLFS}, {"FORMAT", SQLITE_FORMAT},
    {"RANGE", SQLITE_RANGE}, {"NOTADB", SQLITE_NOTADB}, {"ROW", SQLITE_ROW},
    {"DONE", SQLITE_DONE}, {"INTEGER", SQLITE_INTEGER}, {"FLOAT", SQLITE_FLOAT},
    {"TEXT", SQLITE_TEXT}, {"BLOB", SQLITE_BLOB}, {"NULL", SQLITE_NULL},
    {nullptr, 0}};

void newMetatable(lua_State* L, const char* name, const luaL_Reg* methods)
{
    luaL_newmetatable(L, name);
    luaL_register(L, nullptr, methods);
    lua_pushvalue(L, -1);
    // The metatable serves as its own __index, so db:exec finds exec in it. The copy pushed above
    // is consumed here, and the pop below leaves the stack as it was.
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

}  // namespace

extern "C" int luaopen_lsqlite3(lua_State* L)
{
    // Both metatables must exist before a script can open anything, because openDatabase and
    // newStatement only look them up by name. The module table is then left on top as the result
    // of require.
    newMetatable(L, kDatabaseType, kDatabaseMethods);
    newMetatable(L, kStatementType, kStatementMethods);
    lua_newtable(L);
    luaL_register(L, nullptr, kLibrary);
    for (const Constant* c = kConstants; c->name; ++c)
    {
        lua_pushinteger(L, c->value);
        lua_setfield(L, -2, c->name);
    }
    return 1;
}
