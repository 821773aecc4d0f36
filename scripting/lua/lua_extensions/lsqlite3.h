#ifndef LANTERN_SCRIPTING_LUA_EXTENSIONS_LSQLITE3_H
#define LANTERN_SCRIPTING_LUA_EXTENSIONS_LSQLITE3_H

#include "lua.hpp"

/** Opens the SQLite module: returns its table (open, open_memory, result codes, ...). */
extern "C" int luaopen_lsqlite3(lua_State* L);

#endif
