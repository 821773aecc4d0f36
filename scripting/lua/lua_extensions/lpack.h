#ifndef LANTERN_SCRIPTING_LUA_EXTENSIONS_LPACK_H
#define LANTERN_SCRIPTING_LUA_EXTENSIONS_LPACK_H

#include "lua.hpp"

/** Adds string.pack and string.unpack. */
extern "C" int luaopen_pack(lua_State* L);

#endif
