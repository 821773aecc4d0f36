#ifndef LANTERN_SCRIPTING_LUA_EXTENSIONS_LUA_EXTENSIONS_H
#define LANTERN_SCRIPTING_LUA_EXTENSIONS_LUA_EXTENSIONS_H

#include "lua.hpp"

/** Puts the extension libraries into package.preload; each opens on its first require. */
void luaopen_lua_extensions(lua_State* L);

#endif
