// Caches of member lookups and type tests.
//
// Member lookups: the `__index` event of each type metatable M is a closure of its own over M
// whose environment is M's lookup cache C: C[1] is M; C[2] holds the getters of cached keys;
// C[key] (string keys) is what reading the key of an object of M resolved to: the value itself,
// the absent mark, the getter mark, or the mark of a described field (luab_recordfield), which
// reads the field's value from the object without calling the getter. Every write that can change a lookup empties every cache
// that holds entries; they refill on the next reads, so a steady state reads without allocating.
//
// Type tests: a small table per thread remembers (state, metatable, type name) triples that
// passed. Its entries are voided together whenever a state opens or any cache is dropped. The
// class-table tests of class methods are remembered the same way, apart.
//
// Rooted boxes: a push of an object the value root already holds (a node's parent, the director)
// reads the box from a registry reference, one per slot of a per-thread direct-mapped cache of
// (state, pointer, type name), from the third push of the pointer on (the second only marks
// the entry); the state's table kRootedBoxTable records the reference of each slot it has
// used. A reference holds a box only while the root holds that box under the
// entry's type: every write to the pointer's root entry and every new metatable of its box
// empties it (false); the entries are voided with the type tests.

#include <cstdint>
#include <cstring>
#include <mutex>

#include "scripting/lua/luab/luab_internal.h"

namespace {

char kUsed;     // registry key: the caches that hold entries (cache to true)
char kFields;   // registry key: level (a metatable) to { field name = its FieldRead mark }
char kAbsent;   // lookup mark: the key resolves to nothing
char kGetter;   // lookup mark: the key is served by the getter in C[2]

const int kOwner = 1;
const int kGetters = 2;
const int kFieldTableSlot = 3;  // the field table whose entries this cache has armed

/** A remembered (state, key, type name): the key is a metatable or an object pointer. */
struct TypedEntry
{
    lua_State* L;
    const void* key;
    const char* type;
    unsigned epoch;
    int ref;   // rooted boxes: the registry reference that holds the box; type tables: the metatable's
    int ref2;  // type tables: the registry reference of the box table
    char name[48];
};

const unsigned kIsaSlots = 512;
thread_local TypedEntry s_isa[kIsaSlots];
thread_local unsigned s_epoch = 1;

// Class-table tests: (state, metatable, type name) where the metatable's registered name passes.
const unsigned kClassNameSlots = 128;
thread_local TypedEntry s_classnames[kClassNameSlots];

// Type tables: (state, type name) to the registry references of the metatable and the box table
// that a push of a new object of the type uses; each state records the pair of references by
// name in kTypeTablesTable. Voided with the type tests (registration and registry edits drop
// them).
const unsigned kTypeSlots = 256;
thread_local TypedEntry s_types[kTypeSlots];

const unsigned kMetatableSlots = 256;
thread_local TypedEntry s_metatables[kMetatableSlots];

uintptr_t texthash(const char* type)
{
    uintptr_t h = reinterpret_cast<uintptr_t>(type);
    h ^= h >> 11;
    return h >> 3;
}

TypedEntry& metatableslot(const char* type)
{
    return s_metatables[texthash(type) & (kMetatableSlots - 1)];
}

TypedEntry& typeslot(const char* type)
{
    return s_types[texthash(type) & (kTypeSlots - 1)];
}

thread_local TypedEntry s_rooted[luab_detail::kRootedSlots];

unsigned rootedindex(const void* value)
{
    uintptr_t h = reinterpret_cast<uintptr_t>(value);
    return static_cast<unsigned>((h ^ (h >> 9)) >> 4) & (luab_detail::kRootedSlots - 1);
}

uintptr_t pairhash(const void* mt, const char* type)
{
    uintptr_t h = reinterpret_cast<uintptr_t>(mt) ^ (reinterpret_cast<uintptr_t>(type) * 31u);
    h ^= h >> 9;
    return h >> 4;
}

TypedEntry& isaslot(const void* mt, const char* type)
{
    return s_isa[pairhash(mt, type) & (kIsaSlots - 1)];
}

TypedEntry& classnameslot(const void* mt, const char* type)
{
    return s_classnames[pairhash(mt, type) & (kClassNameSlots - 1)];
}

bool holds(const TypedEntry& e, lua_State* L, const void* key, const char* type)
{
    // Keyed by the name's address: the text is compared too, as the address may hold another
    // name by now.
    return e.epoch == s_epoch && e.L == L && e.key == key && e.type == type && luab_detail::sametext(e.name, type);
}

bool fill(TypedEntry& e, lua_State* L, const void* key, const char* type)
{
    size_t n = strlen(type);
    if (n >= sizeof(e.name))
        return false;
    e.L = L;
    e.key = key;
    e.type = type;
    e.epoch = s_epoch;
    memcpy(e.name, type, n + 1);
    return true;
}

/**
 * Replaces the key on top by the table stored under it in the table at t (an absolute or
 * pseudo index, raw access), made and stored there when there is none.
 */
void replacebytable(lua_State* L, int t)
{
    lua_pushvalue(L, -1);
    lua_rawget(L, t);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, t);
    }
    lua_remove(L, -2);
}

/** Marks the cache at the absolute index c as holding entries. */
void markused(lua_State* L, int c)
{
    lua_pushlightuserdata(L, &kUsed);
    replacebytable(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, c);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

/** Removes every entry of the cache on top but its owner. */
void clearcache(lua_State* L)
{
    int c = lua_gettop(L);
    lua_rawgeti(L, c, kFieldTableSlot);
    if (auto* fields = static_cast<luab_detail::FieldTable*>(lua_touserdata(L, -1)))
    {
        for (unsigned i = 0; i < fields->count; ++i)
            fields->entries[i].armed = false;
    }
    lua_pop(L, 1);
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

Cached resolvelookup(lua_State* L, int c, int key)
{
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
        if (mark == &kGetter || luab_detail::fieldread(mark))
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

FieldRead g_fieldreads[kFieldReads];

namespace {

std::mutex s_fieldsLock;
unsigned s_fieldCount = 0;

/** The store's entry equal to the field, added when there is none; null when the store is full. */
FieldRead* internfield(const FieldRead& field)
{
    std::lock_guard<std::mutex> lock(s_fieldsLock);
    for (unsigned i = 0; i < s_fieldCount; ++i)
    {
        const FieldRead& f = g_fieldreads[i];
        if (f.getter == field.getter && f.offset == field.offset && f.kind == field.kind && f.view == field.view)
            return &g_fieldreads[i];
    }
    if (s_fieldCount == kFieldReads)
        return nullptr;
    g_fieldreads[s_fieldCount] = field;
    return &g_fieldreads[s_fieldCount++];
}

/** The mark of the key's described field in the level, when the getter is still the one described. */
void* describedfield(lua_State* L, int level, int key, int getter)
{
    lua_pushlightuserdata(L, &kFields);
    lua_rawget(L, LUA_REGISTRYINDEX);
    void* mark = nullptr;
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, level);
        lua_rawget(L, -2);
        if (lua_istable(L, -1))
        {
            lua_pushvalue(L, key);
            lua_rawget(L, -2);
            const FieldRead* f = fieldread(lua_touserdata(L, -1));
            if (f && f->getter == lua_tocfunction(L, getter))
                mark = const_cast<FieldRead*>(f);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return mark;
}

}  // namespace

void cachegetter(lua_State* L, int c, int key, int getter, int level)
{
    markused(L, c);
    lua_pushinteger(L, kGetters);
    replacebytable(L, c);
    lua_pushvalue(L, key);
    lua_pushvalue(L, getter);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    void* field = describedfield(L, level, key, getter);
    lua_pushvalue(L, key);
    lua_pushlightuserdata(L, field ? field : &kGetter);
    lua_rawset(L, c);
    if (field && armfieldentry(L, key))
    {
        // Emptying this cache disarms the table's entries.
        lua_pushvalue(L, lua_upvalueindex(2));
        lua_rawseti(L, c, kFieldTableSlot);
    }
}

bool cachedisa(lua_State* L, const void* mt, const char* type)
{
    return holds(isaslot(mt, type), L, mt, type);
}

bool cachedisaliteral(lua_State* L, const void* mt, const char* type)
{
    const TypedEntry& e = isaslot(mt, type);
    return e.key == mt && e.type == type && e.L == L && e.epoch == s_epoch;
}

void cacheisa(lua_State* L, const void* mt, const char* type)
{
    fill(isaslot(mt, type), L, mt, type);
}

bool cachedclassname(lua_State* L, const void* mt, const char* type)
{
    return holds(classnameslot(mt, type), L, mt, type);
}

void cacheclassname(lua_State* L, const void* mt, const char* type)
{
    fill(classnameslot(mt, type), L, mt, type);
}

bool cachedmetatable(lua_State* L, const void* mt, const char* type)
{
    return holds(metatableslot(type), L, mt, type);
}

void cachemetatable(lua_State* L, const void* mt, const char* type)
{
    fill(metatableslot(type), L, mt, type);
}

bool pushcachedrooted(lua_State* L, void* value, const char* type)
{
    const TypedEntry& e = s_rooted[rootedindex(value)];
    if (!e.ref || !holds(e, L, value, type))
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, e.ref);
    void* box = lua_touserdata(L, -1);
    if (box && *static_cast<void**>(box) == value)
        return true;
    lua_pop(L, 1);
    return false;
}

namespace {

/** The registry reference of the slot's box, made when `make`; else 0 for a slot never used. */
int slotref(lua_State* L, unsigned i, bool make)
{
    int ref = 0;
    getregtable(L, kRootedBoxTable);
    if (lua_istable(L, -1))
    {
        lua_rawgeti(L, -1, static_cast<int>(i) + 1);
        ref = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        if (!ref && make)
        {
            lua_pushboolean(L, 0);
            ref = luaL_ref(L, LUA_REGISTRYINDEX);
            lua_pushinteger(L, ref);
            lua_rawseti(L, -2, static_cast<int>(i) + 1);
        }
    }
    lua_pop(L, 1);
    return ref;
}

}  // namespace

void cacherooted(lua_State* L, void* value, const char* type)
{
    // The first repeated push only marks the entry (reference 0): an object pushed twice in all
    // (an action given back by runAction) costs no registry write; the next push keeps the box.
    unsigned i = rootedindex(value);
    TypedEntry& e = s_rooted[i];
    if (!holds(e, L, value, type))
    {
        if (fill(e, L, value, type))
            e.ref = 0;
        return;
    }
    int ref = slotref(L, i, true);
    if (ref)
    {
        e.ref = ref;
        lua_pushvalue(L, -1);
        lua_rawseti(L, LUA_REGISTRYINDEX, ref);
    }
}

void forgetrooted(lua_State* L, void* value)
{
    // The slot, not the entry, is checked: another thread's entry may have filled it.
    int ref = slotref(L, rootedindex(value), false);
    if (!ref)
        return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    void* box = lua_touserdata(L, -1);
    lua_pop(L, 1);
    if (box && *static_cast<void**>(box) == value)
    {
        lua_pushboolean(L, 0);
        lua_rawseti(L, LUA_REGISTRYINDEX, ref);
    }
}

bool pushcachedtypetables(lua_State* L, const char* type)
{
    const TypedEntry& e = typeslot(type);
    if (!holds(e, L, type, type))
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, e.ref);
    lua_rawgeti(L, LUA_REGISTRYINDEX, e.ref2);
    if (lua_istable(L, -1) && lua_istable(L, -2))
        return true;
    lua_pop(L, 2);
    return false;
}

void cachetypetables(lua_State* L, const char* type, int mt, int box)
{
    getregtable(L, kTypeTablesTable);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    int records = lua_gettop(L);
    lua_pushstring(L, type);
    lua_rawget(L, records);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_createtable(L, 2, 0);
        for (int i = 1; i <= 2; ++i)
        {
            lua_pushboolean(L, 0);
            lua_pushinteger(L, luaL_ref(L, LUA_REGISTRYINDEX));
            lua_rawseti(L, -2, i);
        }
        lua_pushstring(L, type);
        lua_pushvalue(L, -2);
        lua_rawset(L, records);
    }
    int refs[2];
    const int values[2] = {mt, box};
    for (int i = 0; i < 2; ++i)
    {
        lua_rawgeti(L, -1, i + 1);
        refs[i] = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        if (refs[i] <= 0)
            continue;
        lua_pushvalue(L, values[i]);
        lua_rawseti(L, LUA_REGISTRYINDEX, refs[i]);
    }
    lua_settop(L, records - 1);
    TypedEntry& e = typeslot(type);
    if (refs[0] > 0 && refs[1] > 0 && fill(e, L, type, type))
    {
        e.ref = refs[0];
        e.ref2 = refs[1];
    }
}

}  // namespace luab_detail

int luab_recordfield(lua_State* L, const char* type, const char* name, size_t offset, int kind, const char* view)
{
    using namespace luab_detail;
    if (kind < LUAB_FIELD_FLOAT || kind > LUAB_FIELD_RECORD || (kind == LUAB_FIELD_RECORD && !view))
        return 0;
    const int top = lua_gettop(L);
    int answer = 0;
    if (pushtypemetatable(L, type))
    {
        const int mt = top + 1;
        lua_pushstring(L, ".get");
        lua_rawget(L, mt);
        lua_CFunction getter = nullptr;
        if (lua_istable(L, -1))
        {
            lua_pushstring(L, name);
            lua_rawget(L, -2);
            getter = lua_tocfunction(L, -1);
        }
        FieldRead* field = getter ? internfield(FieldRead{getter, offset, kind, view}) : nullptr;
        if (field)
        {
            lua_settop(L, mt);
            lua_pushlightuserdata(L, &kFields);
            replacebytable(L, LUA_REGISTRYINDEX);
            lua_pushvalue(L, mt);
            replacebytable(L, mt + 1);
            lua_pushstring(L, name);
            lua_pushlightuserdata(L, field);
            lua_rawset(L, -3);
            addfieldentry(L, mt, name, field);
            // Reads already cached with the getter mark take the field from now on.
            dropcaches(L);
            answer = 1;
        }
    }
    lua_settop(L, top);
    return answer;
}
