#ifndef LANTERN_SCRIPTING_LUA_LUAB_LUAB_INTERNAL_H
#define LANTERN_SCRIPTING_LUA_LUAB_LUAB_INTERNAL_H

// Helpers shared by the runtime's sources; not for bindings.

#include "scripting/lua/luab/luab.h"

namespace luab_detail {

/** The absolute index of lo, or 0 when lo lies past the top (an absent argument). */
inline int absindex(lua_State* L, int lo)
{
    int top = lua_gettop(L);
    if (lo > 0)
        return lo <= top ? lo : 0;
    if (lo < 0 && lo > LUA_REGISTRYINDEX)
        return -lo <= top ? top + 1 + lo : 0;
    return lo;  // pseudo-indices
}

/** Pushes registry[key] (raw). */
inline void getregistry(lua_State* L, const char* key)
{
    lua_pushstring(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

/** Builds "const " + name (name cut at 120 characters) into buf of 128 bytes. */
void constname(char* buf, const char* name);

/** Pushes the pointer's userdata of the box table at index ubox (raw), or nil. */
inline void rawgetptr(lua_State* L, int t, void* p)
{
    if (t < 0 && t > LUA_REGISTRYINDEX)
        t = lua_gettop(L) + 1 + t;
    lua_pushlightuserdata(L, p);
    lua_rawget(L, t);
}

/** Is the value at idx one of the runtime's object userdata (a full userdata of one pointer)? */
inline bool isbox(lua_State* L, int idx)
{
    return lua_type(L, idx) == LUA_TUSERDATA && lua_objlen(L, idx) == sizeof(void*);
}

/** Replaces a table instance at the absolute index by its ".c_instance" userdata, if any. */
void resolveinstance(lua_State* L, int idx);

/** Detaches every view recorded into the owner by luab_keepview (luab_gen.cpp). */
void dropviews(lua_State* L, void* owner);

}  // namespace luab_detail

#endif
