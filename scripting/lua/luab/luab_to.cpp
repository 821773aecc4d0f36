// Conversions of Lua values to native values.

#include "scripting/lua/luab/luab_internal.h"

using namespace luab_detail;

double luab_tonumber(lua_State* L, int narg, double def)
{
    // Indices 1 to LUA_MINSTACK can be handed to Lua without a bounds check. With two arguments on
    // the stack, index 3 reads as 0 with type none and gives def, while a nil at index 2 gives 0.
    if (narg > 0 && narg <= LUA_MINSTACK)
    {
        // An acceptable index past the top reads as none, and as 0: only a 0 asks again.
        const double v = lua_tonumber(L, narg);
        return v != 0 || lua_type(L, narg) != LUA_TNONE ? v : def;
    }
    int idx = absindex(L, narg);
    return idx ? lua_tonumber(L, idx) : def;
}

const char* luab_tostring(lua_State* L, int narg, const char* def)
{
    int idx = absindex(L, narg);
    // The default covers an absent argument alone: a nil or a table that is present gives null. A
    // number is turned into a string in its stack slot.
    return idx ? lua_tostring(L, idx) : def;
}

const char* luab_tocppstring(lua_State* L, int narg, const char* def)
{
    int idx = absindex(L, narg);
    const char* s = idx ? lua_tostring(L, idx) : def;
    return s ? s : "";
}

int luab_toboolean(lua_State* L, int narg, int def)
{
    int idx = absindex(L, narg);
    return idx ? lua_toboolean(L, idx) : def;
}

void* luab_touserdata(lua_State* L, int narg, void* def)
{
    int idx = absindex(L, narg);
    if (!idx)
        return def;
    if (lua_islightuserdata(L, idx))
        return lua_touserdata(L, idx);
    return luab_tousertype(L, idx, def);
}

void* luab_tousertype(lua_State* L, int narg, void* def)
{
    if (narg > 0 && narg <= LUA_MINSTACK)
    {
        // The common cases, an object box or an inline record, read directly.
        void* u = lua_touserdata(L, narg);
        if (u)
        {
            // A block that is not recognised as a box falls through to the slower path.
            if (const BoxHead* b = boxhead(u, lua_objlen(L, narg)))
                return b->value;
        }
    }
    int idx;
    int t = argtype(L, narg, idx);
    if (t == LUA_TNONE)
        return def;
    if (t == LUA_TTABLE)
    {
        resolveinstance(L, idx);
        // The type is read again because resolving can put a userdata where the table was.
        t = lua_type(L, idx);
    }
    const BoxHead* b = t == LUA_TUSERDATA ? boxhead(L, idx) : nullptr;
    return b ? b->value : nullptr;
}

double luab_tofieldnumber(lua_State* L, int lo, int index, double def)
{
    // The index is fixed before the push, since a relative -1 would then mean the pushed key.
    int idx = absindex(L, lo);
    if (!idx)
        return def;
    lua_pushnumber(L, index);
    lua_gettable(L, idx);
    double v = lua_isnil(L, -1) ? def : lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
}
