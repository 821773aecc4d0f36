#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LANTERNLUALOADER_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LANTERNLUALOADER_H

#include "lua.hpp"

/** package.loaders entry: finds a module's file along package.path through the file
 *  utilities; returns the compiled chunk, its load error message, or nothing. */
int lantern_lua_loader(lua_State* L);

#endif
