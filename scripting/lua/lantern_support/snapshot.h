#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_SNAPSHOT_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_SNAPSHOT_H

#include "lua.hpp"

/** Records the main thread and sets the global CCLuaStackSnapshot, which returns a table
 *  describing every table, userdata, function and thread reachable from the registry. */
int luaopen_snapshot(lua_State* L);

#endif
