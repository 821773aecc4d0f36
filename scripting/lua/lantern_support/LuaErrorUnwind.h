#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAERRORUNWIND_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAERRORUNWIND_H

namespace lantern {

/** True while an error unwinds this thread's native frames: a C++ exception, or a Lua error.
 *  PUC Lua's C++ build raises its errors as C++ exceptions, which the C++ runtime counts.
 *  LuaJIT raises them through the system unwinder as exceptions of its own, which it does not:
 *  on LuaJIT the link routes LuaJIT's raise and its catch through hooks that keep the count. */
bool luaErrorUnwinding();

/** True while a LuaJIT error unwinds this thread, before a protected call catches it. LuaJIT
 *  keeps one exception object per thread, which a second raise would overwrite in flight: no
 *  Lua may run then. Always false on PUC Lua, whose errors nest as C++ exceptions do. */
bool luaErrorInFlight();

}  // namespace lantern

#endif
