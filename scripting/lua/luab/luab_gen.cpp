// Helpers of generated binding functions that are not inline.

#include "scripting/lua/luab/luab_gen.h"

#include "scripting/lua/luab/luab_internal.h"

namespace {

const char* const kViewOwners = "luab_view_owner";

}  // namespace

void luab_keepowner(lua_State* L, int view, int owner)
{
    int v = luab_detail::absindex(L, view);
    int o = luab_detail::absindex(L, owner);
    if (!v || !o || lua_type(L, v) != LUA_TUSERDATA)
        return;
    luab_detail::getregistry(L, kViewOwners);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushstring(L, "__mode");
        lua_pushstring(L, "k");
        lua_rawset(L, -3);
        lua_setmetatable(L, -2);
        lua_pushstring(L, kViewOwners);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushvalue(L, v);
    lua_pushvalue(L, o);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}
