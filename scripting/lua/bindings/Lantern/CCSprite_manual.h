#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCSPRITE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCSPRITE_MANUAL_H

#include "lua.hpp"

/** Raises the engine assertion `message` as the Lua error a failed engine check gives inside a
 *  script call (a Lua error does not return). */
void luab_Lantern_refuse(lua_State* L, const char* message);

/**
 * `p` itself, or the Lua error of the engine assertion `message` when it is null. The creation
 * functions check this before the engine builds anything: an assertion raised inside them would
 * unwind past the half-made object and leak it.
 */
template <class T>
T* luab_Lantern_required(lua_State* L, T* p, const char* message)
{
    if (!p)
        luab_Lantern_refuse(L, message);
    return p;
}

#endif
