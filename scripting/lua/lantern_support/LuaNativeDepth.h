#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUANATIVEDEPTH_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUANATIVEDEPTH_H

#include "lua.hpp"

namespace lantern {

/** Bounds the native recursion of the library functions that call back into Lua from C
 *  (string.gsub, tostring, coroutine.resume and the functions coroutine.wrap makes): nested
 *  more than 200 deep, the next call raises "C stack overflow", as PUC Lua's own limit does.
 *  LuaJIT has no such limit and runs off the end of the C stack instead; on PUC Lua this does
 *  nothing. */
void boundNativeRecursion(lua_State* L);

}  // namespace lantern

#endif
