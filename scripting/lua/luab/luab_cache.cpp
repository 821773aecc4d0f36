// Caches of member lookups and type tests.
//
// Member lookups: the `__index` event of each type metatable M is a closure of its own over M
// whose environment is M's lookup cache C: C[1] is M; C[2] holds the getters of cached keys;
// C[key] (string keys) is what reading the key of an object of M resolved to: the value itself,
// the absent mark, or the getter mark. Every write that can change a lookup empties every cache
// that holds entries; they refill on the next reads, so a steady state reads without allocating.
//
// Type tests: a small table per thread remembers (state, metatable, type name) triples that
// passed. Its entries are voided together whenever a state opens or any cache is dropped.

#include <cstdint>
#include <cstring>

#include "scripting/lua/luab/luab_internal.h"

namespace {

char kUsed;     // registry key: the caches that hold entries (cache to true)
char kAbsent;   // lookup mark: the key resolves to nothing
char kGetter;   // lookup mark: the key is served by the getter in C[2]

const int kOwner = 1;
const int kGetters = 2;

struct IsaEntry
{
    lua_State* L;
    const void* mt;
    const char* type;
    unsigned epoch;
    char name[48];
};

const unsigned kIsaSlots = 512;
thread_local IsaEntry s_isa[kIsaSlots];
thread_local unsigned s_epoch = 1;

const unsigned kMetatableSlots = 256;
thread_local IsaEntry s_metatables[kMetatableSlots];

IsaEntry& metatableslot(const char* type)
{
    uintptr_t h = reinterpret_cast<uintptr_t>(type);
    h ^= h >> 11;
    return s_metatables[(h >> 3) & (kMetatableSlots - 1)];
}

IsaEntry& isaslot(const void* mt, const char* type)
{
    uintptr_t h = reinterpret_cast<uintptr_t>(mt) ^ (reinterpret_cast<uintptr_t>(type) * 31u);
    h ^= h >> 9;
    return s_isa[(h >> 4) & (kIsaSlots - 1)];
}

bool holds(const IsaEntry& e, lua_State* L, const void* mt, const char* type)
{
    // Keyed by the name's address: the text is compared too, as the address may hold another
    // name by now.
    return e.epoch == s_epoch && e.L == L && e.mt == mt && e.type == type && luab_detail::sametext(e.name, type);
}

void fill(IsaEntry& e, lua_State* L, const void* mt, const char* type)
{
    size_t n = strlen(type);
    if (n >= sizeof(e.name))
        return;
    e.L = L;
    e.mt = mt;
    e.type = type;
    e.epoch = s_epoch;
    memcpy(e.name, type, n + 1);
}

/** Marks the cache at the absolute index c as holding entries. */
void markused(lua_State* L, int c)
{
    lua_pushlightuserdata(L, &kUsed);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, &kUsed);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushvalue(L, c);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

/** Removes every entry of the cache on top but its owner. */
void clearcache(lua_State* L)
{
    int c = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, c) != 0)
    {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == kOwner)
            continue;
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, c);
    }
    lua_pop(L, 1);
}

}  // namespace

namespace luab_detail {

void newlookupcache(lua_State* L, int mt)
{
    lua_newtable(L);
    lua_pushvalue(L, mt);
    lua_rawseti(L, -2, kOwner);
}

void opencaches(lua_State* L)
{
    (void)L;
    ++s_epoch;
}

void dropcaches(lua_State* L)
{
    ++s_epoch;
    lua_pushlightuserdata(L, &kUsed);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
    {
        int used = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, used) != 0)
        {
            lua_pop(L, 1);
            lua_pushvalue(L, -1);
            clearcache(L);
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, used);
        }
    }
    lua_pop(L, 1);
}

Cached readlookup(lua_State* L, int c, int key)
{
    lua_pushvalue(L, key);
    lua_rawget(L, c);
    int t = lua_type(L, -1);
    if (t == LUA_TNIL)
    {
        lua_pop(L, 1);
        return Cached::miss;
    }
    if (t == LUA_TLIGHTUSERDATA)
    {
        void* mark = lua_touserdata(L, -1);
        if (mark == &kAbsent)
        {
            lua_pop(L, 1);
            lua_pushnil(L);
            return Cached::value;
        }
        if (mark == &kGetter)
        {
            lua_pop(L, 1);
            lua_rawgeti(L, c, kGetters);
            if (lua_istable(L, -1))
            {
                lua_pushvalue(L, key);
                lua_rawget(L, -2);
                lua_remove(L, -2);
                if (lua_iscfunction(L, -1))
                    return Cached::getter;
                lua_pop(L, 1);
                return Cached::miss;
            }
            lua_pop(L, 1);
            return Cached::miss;
        }
    }
    return Cached::value;
}

void cachelookup(lua_State* L, int c, int key, int value)
{
    markused(L, c);
    lua_pushvalue(L, key);
    if (value)
        lua_pushvalue(L, value);
    else
        lua_pushlightuserdata(L, &kAbsent);
    lua_rawset(L, c);
}

void cachegetter(lua_State* L, int c, int key, int getter)
{
    markused(L, c);
    lua_rawgeti(L, c, kGetters);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_rawseti(L, c, kGetters);
    }
    lua_pushvalue(L, key);
    lua_pushvalue(L, getter);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_pushvalue(L, key);
    lua_pushlightuserdata(L, &kGetter);
    lua_rawset(L, c);
}

bool cachedisa(lua_State* L, const void* mt, const char* type)
{
    return holds(isaslot(mt, type), L, mt, type);
}

void cacheisa(lua_State* L, const void* mt, const char* type)
{
    fill(isaslot(mt, type), L, mt, type);
}

bool cachedmetatable(lua_State* L, const void* mt, const char* type)
{
    return holds(metatableslot(type), L, mt, type);
}

void cachemetatable(lua_State* L, const void* mt, const char* type)
{
    fill(metatableslot(type), L, mt, type);
}

}  // namespace luab_detail
