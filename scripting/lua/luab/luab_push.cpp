// Pushing native values and objects, the value root and the collection registry.

#include <atomic>
#include <cstdint>

#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_internal.h"

using namespace luab_detail;

namespace {

const char* const kRegTableNames[kRegTables] = {LUAB_VALUE_ROOT, LUAB_UBOX, LUAB_SUPER, LUAB_GC,
                                                 "luab_ubox_extra", "luab_rooted_boxes", "luab_type_tables"};
char s_regkeys[kRegTables];
bool s_rewired = false;
// Until the generic root writers run, a pointer enters the value root only through
// luab_pushnewusertype_and_addtoroot.
std::atomic<bool> s_rootsbypushonly{true};

}  // namespace

namespace {

// Each runtime table is also kept at an integer reference of the registry (its array part: the
// quickest lookup there is). The references of a registry are recorded in a table of its own,
// registry[&kRefRecords] (light key to reference); a small per-thread cache remembers them per
// registry. Closing the state collects the record table's sentinel, which voids the cache.
char kRefRecords;

/** A cached registry reference: what it holds for `key` in the registry of that epoch. */
struct RefEntry
{
    const void* key;
    const void* registry;
    unsigned epoch;
    int ref;
};

/** The slot of a direct-mapped cache of N (a power of two) entries for the key. */
template <unsigned N>
RefEntry& slotfor(RefEntry (&slots)[N], const void* key)
{
    uintptr_t h = reinterpret_cast<uintptr_t>(key);
    return slots[(h ^ (h >> 7)) & (N - 1)];
}

thread_local RefEntry s_refs[32];
// Global: a state may be closed on another thread than the one that cached its references.
std::atomic<unsigned> s_refEpoch{1};

int closedstate(lua_State*)
{
    s_refEpoch.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

/** Pushes the record table of the references, made (with its sentinel) when `make`; else nil. */
bool pushrefrecords(lua_State* L, bool make)
{
    lua_pushlightuserdata(L, &kRefRecords);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1) || !make)
        return lua_istable(L, -1);
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newuserdata(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, closedstate);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushlightuserdata(L, &kRefRecords);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return true;
}

/** The registry reference recorded for the key, or 0. Stack unchanged. */
int recordedref(lua_State* L, const void* key)
{
    int ref = 0;
    if (pushrefrecords(L, false))
    {
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_rawget(L, -2);
        ref = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return ref;
}

// Texts pushed on hot paths (type names, field names) are kept interned at registry references
// too, so a push is an array read instead of hashing the text. Keyed by the text's address; the
// text is compared as well, as the address may hold another text by now.
thread_local RefEntry s_interned[128];

/** Is the value at idx a string equal to the text? */
bool sametextat(lua_State* L, int idx, const char* text)
{
    const char* held = lua_tostring(L, idx);
    return held && sametext(held, text);
}

}  // namespace

namespace {

/** Pushes the text from its slot's registry reference; a literal's text needs no comparing. */
void pushinternedtext(lua_State* L, const char* text, bool literal)
{
    const void* registry = lua_topointer(L, LUA_REGISTRYINDEX);
    const unsigned epoch = s_refEpoch.load(std::memory_order_relaxed);
    RefEntry& e = slotfor(s_interned, text);
    const bool mine = e.registry == registry && e.epoch == epoch;
    if (mine && e.key == text)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, e.ref);
        if (literal ? lua_type(L, -1) == LUA_TSTRING : sametextat(L, -1, text))
            return;
        lua_pop(L, 1);
    }
    lua_pushstring(L, text);
    lua_pushvalue(L, -1);
    if (mine)
    {
        // The slot's reference of this registry takes the new text.
        lua_rawseti(L, LUA_REGISTRYINDEX, e.ref);
        e.key = text;
        return;
    }
    e = {text, registry, epoch, luaL_ref(L, LUA_REGISTRYINDEX)};
}

}  // namespace

void luab_pushinterned(lua_State* L, const char* text)
{
    pushinternedtext(L, text, false);
}

void luab_detail::pushliteral(lua_State* L, const char* text)
{
    pushinternedtext(L, text, true);
}

void luab_getregistrytable(lua_State* L, const void* key, const char* name)
{
    if (s_rewired)
    {
        lua_pushstring(L, name);
        lua_rawget(L, LUA_REGISTRYINDEX);
        return;
    }
    const void* registry = lua_topointer(L, LUA_REGISTRYINDEX);
    const unsigned epoch = s_refEpoch.load(std::memory_order_relaxed);
    RefEntry& e = slotfor(s_refs, key);
    if (e.key == key && e.registry == registry && e.epoch == epoch)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, e.ref);
        return;
    }
    if (int ref = recordedref(L, key))
    {
        e = {key, registry, epoch, ref};
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        return;
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void luab_setregistrytable(lua_State* L, const void* key, const char* name)
{
    int table = lua_gettop(L);
    if (int ref = recordedref(L, key))
    {
        lua_pushvalue(L, table);
        lua_rawseti(L, LUA_REGISTRYINDEX, ref);
    }
    else
    {
        pushrefrecords(L, true);
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_pushvalue(L, table);
        lua_pushinteger(L, luaL_ref(L, LUA_REGISTRYINDEX));
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, table);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void luab_registryrewired()
{
    s_rewired = true;
}

void luab_detail::getregtable(lua_State* L, RegTable t)
{
    luab_getregistrytable(L, &s_regkeys[t], kRegTableNames[t]);
}

void luab_detail::setregtable(lua_State* L, RegTable t)
{
    luab_setregistrytable(L, &s_regkeys[t], kRegTableNames[t]);
}

/** Pushes the box table of the metatable at the absolute index (its own, else the default). */
void luab_detail::pushboxtable(lua_State* L, int mt)
{
    pushliteral(L, LUAB_UBOX);
    lua_rawget(L, mt);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        getregtable(L, kUboxTable);
    }
}

namespace {

/**
 * A live rooted object that gets a userdata in a second box table (a cast to an unrelated
 * type) has that table recorded, so its death detaches every userdata of the pointer.
 */
void recordextrabox(lua_State* L, void* value, int boxtable)
{
    getregtable(L, kValueRootTable);
    rawgetptr(L, -1, value);
    bool rooted = lua_type(L, -1) == LUA_TUSERDATA;
    lua_pop(L, 2);
    if (!rooted)
        return;
    getregtable(L, kExtraBoxTable);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        setregtable(L, kExtraBoxTable);
    }
    rawgetptr(L, -1, value);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, value);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_pushvalue(L, boxtable);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

/** What the caller already knows of the value root. */
struct PushState
{
    /** The value root was looked at: `rooted` tells whether it holds any userdata of the value. */
    bool rootchecked = false;
    bool rooted = false;
};

void pushusertype_internal(lua_State* L, void* value, const char* type, bool addtoroot, PushState known = {})
{
    if (!value)
    {
        lua_pushnil(L);
        return;
    }
    if (addtoroot && !known.rootchecked)
    {
        int answer = luab_pushrooted(L, value, type);
        if (answer > 0)
            return;
        known.rootchecked = true;
        known.rooted = answer < 0;
    }
    int mt = lua_gettop(L) + 1;
    int box = mt + 1;
    if (!pushcachedtypetables(L, type))
    {
        if (!pushtypemetatable(L, type))
            return;
        pushboxtable(L, mt);
        cachetypetables(L, type, mt, box);
    }
    rawgetptr(L, box, value);
    if (!lua_isnil(L, -1) && !isboxof(L, -1, value))
    {
        lua_pop(L, 1);
        lua_pushnil(L);  // another value under the pointer: a new box replaces it
    }
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        auto* head = static_cast<BoxHead*>(lua_newuserdata(L, sizeof(BoxHead)));
        head->value = value;
        lua_pushlightuserdata(L, value);
        lua_pushvalue(L, -2);
        lua_rawset(L, box);
        setboxclass(L, -1, mt, head);
        lua_pushvalue(L, LUA_REGISTRYINDEX);
        lua_setfenv(L, -2);
        // A value the root holds nothing of has no other box to record.
        if (!known.rootchecked || known.rooted)
            recordextrabox(L, value, box);
    }
    else if (lua_getmetatable(L, -1))
    {
        bool keep = lua_rawequal(L, -1, mt) || insuper(L, lua_gettop(L), type);
        lua_pop(L, 1);
        if (!keep)
        {
            forgetrooted(L, value);
            setboxclass(L, -1, mt);
        }
    }
    if (addtoroot)
    {
        if (!known.rootchecked || known.rooted)
            forgetrooted(L, value);
        getregtable(L, kValueRootTable);
        lua_pushlightuserdata(L, value);
        lua_pushvalue(L, -3);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    lua_replace(L, mt);
    lua_settop(L, mt);
}

}  // namespace

void luab_pushboolean(lua_State* L, int value)
{
    lua_pushboolean(L, value);
}

void luab_pushnumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
}

void luab_pushstring(lua_State* L, const char* value)
{
    if (value)
        lua_pushstring(L, value);
    else
        lua_pushnil(L);
}

void luab_pushuserdata(lua_State* L, void* value)
{
    if (value)
        lua_pushlightuserdata(L, value);
    else
        lua_pushnil(L);
}

int luab_pushrooted(lua_State* L, void* value, const char* type)
{
    if (!value)
        return 0;
    if (s_rewired)
        return -1;
    if (pushcachedrooted(L, value, type))
        return 1;
    int top = lua_gettop(L);
    getregtable(L, kValueRootTable);
    rawgetptr(L, -1, value);
    if (lua_type(L, -1) != LUA_TUSERDATA)
    {
        lua_settop(L, top);
        return 0;
    }
    if (isboxof(L, -1, value) && lua_getmetatable(L, -1))
    {
        // The pointer's rooted userdata of this very type is its one box: nothing to change.
        const void* mt = lua_topointer(L, -1);
        bool same = cachedmetatable(L, mt, type);
        if (!same)
        {
            lua_getfield(L, LUA_REGISTRYINDEX, type);
            same = lua_rawequal(L, -1, -2) != 0;
            if (same)
                cachemetatable(L, mt, type);
            lua_pop(L, 1);
        }
        if (same)
        {
            lua_pop(L, 1);
            lua_replace(L, top + 1);
            cacherooted(L, value, type);
            return 1;
        }
    }
    lua_settop(L, top);
    return -1;
}

void luab_pushnewusertype_and_addtoroot(lua_State* L, void* value, const char* type, int rooted)
{
    PushState known;
    known.rootchecked = true;
    known.rooted = rooted != 0;
    pushusertype_internal(L, value, type, true, known);
}

namespace {

luab_ObjectTrack s_objecttrack = nullptr;

}  // namespace

bool luab_detail::isobjecttype(lua_State* L, const char* type)
{
    if (sametext(type, "CCObject"))
        return true;
    if (!pushtypemetatable(L, type))
    {
        lua_pop(L, 1);
        return false;
    }
    const int mt = lua_gettop(L);
    lua_pushliteral(L, LUAB_OBJECT_TYPE);
    lua_rawget(L, mt);
    const bool object = lua_toboolean(L, -1) || insuper(L, mt, "CCObject");
    lua_pop(L, 2);
    return object;
}

void luab_setobjecttrack(luab_ObjectTrack track) { s_objecttrack = track; }

void luab_pushusertype(lua_State* L, void* value, const char* type)
{
    if (value && s_objecttrack && isobjecttype(L, type))
        s_objecttrack(L, value);
    pushusertype_internal(L, value, type, false);
}

void luab_pushusertype_and_addtoroot(lua_State* L, void* value, const char* type)
{
    s_rootsbypushonly.store(false, std::memory_order_relaxed);
    pushusertype_internal(L, value, type, true);
}

bool luab_rootsbypushonly()
{
    return s_rootsbypushonly.load(std::memory_order_relaxed);
}

void luab_add_value_to_root(lua_State* L, void* ptr)
{
    s_rootsbypushonly.store(false, std::memory_order_relaxed);
    forgetrooted(L, ptr);
    getregtable(L, kValueRootTable);
    lua_pushlightuserdata(L, ptr);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

void luab_remove_value_from_root(lua_State* L, void* ptr)
{
    forgetrooted(L, ptr);
    getregtable(L, kValueRootTable);
    luab_rawclearptr(L, -1, ptr);
    lua_pop(L, 1);
}

void luab_rawclear(lua_State* L, int t)
{
    if (t < 0 && t > LUA_REGISTRYINDEX)
        t = lua_gettop(L) + 1 + t;
    bool present = false;
    if (lua_istable(L, t))
    {
        lua_pushvalue(L, -1);
        lua_rawget(L, t);
        present = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    if (!present)
    {
        lua_pop(L, 1);
        return;
    }
    lua_pushnil(L);
    lua_rawset(L, t);
}

void luab_rawclearptr(lua_State* L, int t, void* p)
{
    if (t < 0 && t > LUA_REGISTRYINDEX)
        t = lua_gettop(L) + 1 + t;
    lua_pushlightuserdata(L, p);
    luab_rawclear(L, t);
}

void* luab_pushinlinerecord(lua_State* L, size_t size, const char* type)
{
    if (!pushtypemetatable(L, type))
        return nullptr;
    auto* r = static_cast<InlineRecord*>(lua_newuserdata(L, sizeof(InlineRecord) + size));
    r->value = r + 1;
    r->mark = kInlineMark;
    r->owned = 1;
    setboxclass(L, -1, -2, r);
    lua_remove(L, -2);
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setfenv(L, -2);
    return r->value;
}

int luab_isinlinerecord(lua_State* L, int lo)
{
    int idx = absindex(L, lo);
    return idx && inlinerecord(L, idx) ? 1 : 0;
}

void luab_detail::castinline(lua_State* L, int idx, const char* type)
{
    if (!pushtypemetatable(L, type))
        return;
    int mt = lua_gettop(L);
    lua_getmetatable(L, idx);
    int own = mt + 1;
    pushboxtable(L, mt);
    pushboxtable(L, own);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_settop(L, own);
    if (!same)
    {
        // Another box table: a pointer box that keeps the record alive.
        lua_settop(L, mt - 1);
        luab_pushusertype(L, inlinerecord(L, idx)->value, type);
        luab_keepowner(L, -1, idx);
        return;
    }
    // The record is the pointer's one userdata of its box table, as a box entry would be.
    bool keep = lua_rawequal(L, own, mt) || insuper(L, own, type);
    if (!keep)
    {
        forgetrooted(L, inlinerecord(L, idx)->value);
        setboxclass(L, idx, mt);
    }
    lua_settop(L, mt - 1);
    lua_pushvalue(L, idx);
}

int luab_register_gc(lua_State* L, int lo)
{
    int idx = absindex(L, lo);
    if (!idx || !isbox(L, idx))
        return 0;
    if (InlineRecord* r = inlinerecord(L, idx))
    {
        if (r->owned)
            return 0;
        r->owned = 1;
        return 1;
    }
    void* u = boxhead(L, idx)->value;
    getregtable(L, kGcTable);
    rawgetptr(L, -1, u);
    int answer = 0;
    if (lua_isnil(L, -1) && lua_getmetatable(L, idx))
    {
        finalizeclass(L, -1);
        lua_pushlightuserdata(L, u);
        lua_insert(L, -2);
        lua_rawset(L, -4);
        answer = 1;
    }
    lua_pop(L, 2);
    return answer;
}

void luab_madeforscript(lua_State* L, int lo)
{
    int idx = absindex(L, lo);
    if (!idx || !isbox(L, idx))
        return;
    getregistry(L, LUAB_MADE);
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, idx);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

bool luab_detail::madeforscript(lua_State* L, int idx)
{
    getregistryentry(L, LUAB_MADE, idx);
    const bool made = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return made;
}

namespace {

/** Clears a userdata: null pointer, no peer. */
void clearbox(lua_State* L, int idx)
{
    boxhead(L, idx)->value = nullptr;
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setfenv(L, idx);
    markpeered(L, idx);
}

}  // namespace

void luab_detail::emptybox(lua_State* L, int idx)
{
    idx = absindex(L, idx);
    void* p = boxhead(L, idx)->value;
    if (!p)
        return;
    int top = lua_gettop(L);
    if (lua_getmetatable(L, idx))
    {
        pushboxtable(L, top + 1);
        rawgetptr(L, -1, p);
        if (lua_rawequal(L, -1, idx))
        {
            lua_pushlightuserdata(L, p);
            lua_pushnil(L);
            lua_rawset(L, -4);
        }
        lua_settop(L, top);
    }
    clearbox(L, idx);
}

void luab_detach(lua_State* L, int lo)
{
    int idx = absindex(L, lo);
    if (!idx || !isbox(L, idx))
        return;
    void* p = boxhead(L, idx)->value;
    if (!p)
        return;
    if (InlineRecord* r = inlinerecord(L, idx))
        r->owned = 0;
    int top = lua_gettop(L);
    getregtable(L, kExtraBoxTable);
    if (lua_istable(L, -1))
    {
        int extras = lua_gettop(L);
        rawgetptr(L, extras, p);
        if (lua_istable(L, -1))
        {
            lua_pushnil(L);
            while (lua_next(L, -2) != 0)
            {
                lua_pop(L, 1);                       // key: a box table
                rawgetptr(L, -1, p);
                if (isboxof(L, -1, p) && !lua_rawequal(L, -1, idx))
                    clearbox(L, lua_gettop(L));
                lua_pop(L, 1);
                luab_rawclearptr(L, -1, p);
            }
            luab_rawclearptr(L, extras, p);
        }
    }
    lua_settop(L, top);
    dropviews(L, p);
    luab_remove_value_from_root(L, p);
    getregtable(L, kGcTable);
    luab_rawclearptr(L, -1, p);
    lua_pop(L, 1);
    emptybox(L, idx);
}
