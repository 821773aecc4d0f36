// Helpers of generated binding functions that are not inline.

#include "scripting/lua/luab/luab_gen.h"

#include "scripting/lua/luab/luab_internal.h"

namespace {

// The registry keys of the views' tables: a light-userdata key is read without allocating, as a
// dying owner's detach must (it may run outside a protected call).
const char kViewOwners = 0;
// Only the addresses of these two chars serve as keys, so their equal values don't matter. The
// table under kViewOwners maps a view to its owner; this one maps an owner's pointer to the set of
// its views.
const char kOwnerViews = 0;
const char* const kScriptRefs = "luab_script_refs";

/** Pushes the table of script-owned references, made first when there is none. */
void pushscriptrefs(lua_State* L)
{
    luab_detail::getregistry(L, kScriptRefs);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, kScriptRefs);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

/** Pushes a new table, with weak keys when asked. */
void newtable(lua_State* L, bool weakkeys)
{
    lua_newtable(L);
    if (!weakkeys)
        return;
    lua_newtable(L);
    lua_pushstring(L, "__mode");
    lua_pushstring(L, "k");
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
}

/** Pushes registry[key] (raw). */
void pushkeyed(lua_State* L, const char* key)
{
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

/** Pushes the table under the key of the table at index t, made first when there is none. */
void pushsubtable(lua_State* L, int t, bool weakkeys)
{
    // Takes the key on top of the stack and leaves the table in its place. Since values are pushed
    // before `t` is used, `t` must be an absolute or pseudo index, not one relative to the top.
    lua_pushvalue(L, -1);
    lua_rawget(L, t);
    if (lua_istable(L, -1))
    {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    newtable(L, weakkeys);
    // Key, table becomes table, key, so that the store below uses up the key and a copy and leaves
    // the table itself on top.
    lua_insert(L, -2);
    lua_pushvalue(L, -2);
    lua_rawset(L, t);
}

}  // namespace

void luab_keepowner(lua_State* L, int view, int owner)
{
    int v = luab_detail::absindex(L, view);
    int o = luab_detail::absindex(L, owner);
    if (!v || !o || lua_type(L, v) != LUA_TUSERDATA)
        return;
    lua_pushlightuserdata(L, const_cast<char*>(&kViewOwners));
    // The weak key lets the view be collected and its entry go with it; until then the strong
    // value keeps the owner reachable.
    pushsubtable(L, LUA_REGISTRYINDEX, true);
    lua_pushvalue(L, v);
    lua_pushvalue(L, o);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void luab_keepview(lua_State* L, int view, void* owner)
{
    int v = luab_detail::absindex(L, view);
    if (!v || !owner || lua_type(L, v) != LUA_TUSERDATA)
        return;
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnerViews));
    // Weak keys would do nothing here, because light userdata is never collected; an owner's entry
    // stays until dropviews clears it. The inner set is weak, so being recorded doesn't keep a
    // view alive.
    pushsubtable(L, LUA_REGISTRYINDEX, false);
    int owners = lua_gettop(L);
    lua_pushlightuserdata(L, owner);
    pushsubtable(L, owners, true);
    lua_pushvalue(L, v);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

int luab_ispart(lua_State* L, int lo)
{
    int idx = luab_detail::absindex(L, lo);
    if (!idx || lua_type(L, idx) != LUA_TUSERDATA)
        return 0;
    // Read without making the table: if no view was ever given an owner, the answer is simply 0.
    pushkeyed(L, &kViewOwners);
    int part = 0;
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, idx);
        lua_rawget(L, -2);
        part = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return part;
}

void luab_detail::dropviews(lua_State* L, void* owner)
{
    int top = lua_gettop(L);
    pushkeyed(L, &kOwnerViews);
    if (lua_istable(L, -1))
    {
        int owners = lua_gettop(L);
        rawgetptr(L, owners, owner);
        if (lua_istable(L, -1))
        {
            int views = lua_gettop(L);
            // The entry goes before the walk, so a later object at the same address doesn't
            // inherit these views. The set stays reachable from its stack slot meanwhile.
            lua_pushlightuserdata(L, owner);
            lua_pushnil(L);
            lua_rawset(L, owners);
            lua_pushnil(L);
            while (lua_next(L, views) != 0)
            {
                // Dropping the value leaves the view on top, both as the argument to detach and as
                // the key lua_next continues from.
                lua_pop(L, 1);
                luab_detach(L, -1);
            }
        }
    }
    lua_settop(L, top);
}

void luab_addscriptref(lua_State* L, unsigned int id)
{
    pushscriptrefs(L);
    lua_pushnumber(L, id);
    lua_rawget(L, -2);
    // An id without an entry reads as nil, which converts to 0, so the first reference stores 1.
    const lua_Number n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    lua_pushnumber(L, id);
    lua_pushnumber(L, n + 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void luab_dropscriptref(lua_State* L, unsigned int id, const char* fname)
{
    pushscriptrefs(L);
    lua_pushnumber(L, id);
    lua_rawget(L, -2);
    const lua_Number n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    if (n < 1)
    {
        lua_pop(L, 1);
        // Level 1 is the caller of the running C function, so the message starts with the script's
        // position.
        luaL_where(L, 1);
        lua_pushfstring(L, "error in function '%s': the script holds no reference to this object", fname);
        lua_concat(L, 2);
        lua_error(L);
        return;
    }
    lua_pushnumber(L, id);
    // A count of 2 becomes 1, while a count of 1 becomes nil, which removes the entry rather than
    // storing a zero.
    if (n > 1)
        lua_pushnumber(L, n - 1);
    else
        lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

bool luab_hasscriptref(lua_State* L, unsigned int id)
{
    pushscriptrefs(L);
    lua_pushnumber(L, id);
    lua_rawget(L, -2);
    const bool owned = lua_tonumber(L, -1) >= 1;
    lua_pop(L, 2);
    return owned;
}

std::vector<std::pair<unsigned int, int>> luab_takescriptrefs(lua_State* L)
{
    std::vector<std::pair<unsigned int, int>> refs;
    pushscriptrefs(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        refs.emplace_back(static_cast<unsigned int>(lua_tonumber(L, -2)), static_cast<int>(lua_tonumber(L, -1)));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // A fresh table replaces the old one, so every count is gone at once and later additions start
    // from 0.
    lua_pushstring(L, kScriptRefs);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return refs;
}

// Drops the whole count, whatever it is, where luab_dropscriptref spends one; an id with no entry
// is no error.
void luab_forgetscriptrefs(lua_State* L, unsigned int id)
{
    pushscriptrefs(L);
    lua_pushnumber(L, id);
    luab_rawclear(L, -2);
    lua_pop(L, 1);
}
