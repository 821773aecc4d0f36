#ifndef LANTERN_SCRIPTING_LUA_LUAB_LUAB_INTERNAL_H
#define LANTERN_SCRIPTING_LUA_LUAB_LUAB_INTERNAL_H

// Helpers shared by the runtime's sources; not for bindings.

#include <cstdint>

#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_fields.h"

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

/**
 * The type of the value at lo, LUA_TNONE when lo lies past the top; idx gets the absolute index.
 * A small positive index is read directly: a C function always has LUA_MINSTACK acceptable
 * slots, and an acceptable index past the top reads as none.
 */
inline int argtype(lua_State* L, int lo, int& idx)
{
    if (lo > 0 && lo <= LUA_MINSTACK)
    {
        idx = lo;
        return lua_type(L, lo);
    }
    idx = absindex(L, lo);
    return idx ? lua_type(L, idx) : LUA_TNONE;
}

/** Are the two texts equal? Inline: the texts compared on hot paths are short. */
inline bool sametext(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (*a != *b)
            return false;
        if (!*a)
            return true;
    }
}

/** luab_pushinterned for a text of static storage (a literal), which needs no comparing. */
void pushliteral(lua_State* L, const char* text);

/** Pushes registry[key] (raw). */
inline void getregistry(lua_State* L, const char* key)
{
    luab_pushinterned(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

/** Pushes registry[name][the value at idx] (raw); nil when the registry holds no table there. */
inline void getregistryentry(lua_State* L, const char* name, int idx)
{
    idx = absindex(L, idx);
    getregistry(L, name);
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, idx);
        lua_rawget(L, -2);
    }
    else
    {
        lua_pushnil(L);
    }
    lua_remove(L, -2);
}

/** The runtime's registry tables that hot paths reach through light-userdata keys. */
enum RegTable
{
    kValueRootTable,
    kUboxTable,
    kSuperTable,
    kGcTable,
    kExtraBoxTable,
    kRootedBoxTable,
    kTypeTablesTable,
    kRegTables
};

/** Pushes the runtime table (raw; nil when there is none). */
void getregtable(lua_State* L, RegTable t);

/** Pops the table on top into the registry as the runtime table. */
void setregtable(lua_State* L, RegTable t);

/** Pushes the table of registry entries that scripts read and write (luab.getregval and
 *  luab.setregval, debug.getregistry): the registry itself holds the runtime's entries only. */
void pushscriptregistry(lua_State* L);

/** Installs the debug library's functions that keep the runtime's state out of a script's
 *  reach (luab_debug.cpp). */
void opendebug(lua_State* L);

/** Counts the Lua function at the index as the runtime's: the debug library shows none of its
 *  upvalues, environment or locals. */
void ownfunction(lua_State* L, int idx);

/** Is the type name in the super set of the metatable at the absolute index? Stack unchanged. */
bool insuper(lua_State* L, int mt, const char* type);
/** The metatable field luab_objecttype sets. */
#define LUAB_OBJECT_TYPE ".engineobject"

/** Are the type's objects engine objects (boxed as CCObject pointers)? A const type is a view
 *  that keeps its own box, detached with the object it was read from. */
bool isobjecttype(lua_State* L, const char* type);

/** Pushes the registry's metatable of the type name; else pushes nil and answers false. */
bool pushtypemetatable(lua_State* L, const char* type);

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

/**
 * The head every object userdata starts with: the object's address (null once detached) and its
 * class, the address of the type metatable the engine gave the userdata (registered metatables
 * live as long as the state). A script can replace the metatable (debug.setmetatable), never
 * the class: every type check reads the class, and a box whose metatable is not its class
 * passes none.
 */
struct BoxHead
{
    void* value;
    const void* cls;
};

/** A record userdata that holds its value itself, right after this head: a mark, and whether
 *  Lua owns it. */
struct InlineRecord : BoxHead
{
    unsigned mark;
    unsigned owned;
};

const unsigned kInlineMark = 0x6c627276u;

/** The head of an inline record, given a full userdata's block and size; null for any other. */
inline InlineRecord* inlinehead(void* block, size_t size)
{
    auto* r = static_cast<InlineRecord*>(block);
    if (size <= sizeof(InlineRecord) || r->mark != kInlineMark || (r->value != r + 1 && r->value != nullptr))
        return nullptr;
    return r;
}

/** The head of the inline record userdata at idx, or null for any other value. */
inline InlineRecord* inlinerecord(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA)
        return nullptr;
    return inlinehead(lua_touserdata(L, idx), lua_objlen(L, idx));
}

/** The head of an object userdata, given its block and size: a box or an inline record. */
inline BoxHead* boxhead(void* block, size_t size)
{
    if (size == sizeof(BoxHead))
        return static_cast<BoxHead*>(block);
    return inlinehead(block, size);
}

/** The head of the object userdata at idx, or null for any other value. */
inline BoxHead* boxhead(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA)
        return nullptr;
    return boxhead(lua_touserdata(L, idx), lua_objlen(L, idx));
}

/** Is the value at idx one of the runtime's object userdata (a box or an inline record)? */
inline bool isbox(lua_State* L, int idx) { return boxhead(L, idx) != nullptr; }

/** Is the value at idx a box of the pointer? A script's box table may hold any value. */
inline bool isboxof(lua_State* L, int idx, void* p)
{
    const BoxHead* b = boxhead(L, idx);
    return b && b->value == p;
}

/** The mark a box's class takes while a script has given it another metatable
 *  (debug.setmetatable, see opendebug): such a class matches no metatable. */
const uintptr_t kForeignClass = 1;

/** Is the metatable (lua_topointer) the class of the object userdata's head? */
inline bool ofclass(const BoxHead* b, const void* mt) { return b && b->cls == mt; }

/** Gives the object userdata at idx, whose head is given, the metatable at mt, as its class
 *  too. */
inline void setboxclass(lua_State* L, int idx, int mt, BoxHead* head)
{
    idx = absindex(L, idx);
    mt = absindex(L, mt);
    head->cls = lua_topointer(L, mt);
    lua_pushvalue(L, mt);
    lua_setmetatable(L, idx);
}

/** Gives the object userdata at idx the metatable at mt, as its class too. */
inline void setboxclass(lua_State* L, int idx, int mt) { setboxclass(L, idx, mt, boxhead(L, absindex(L, idx))); }

/** Has the object userdata at idx its class as its metatable? False for any other value. */
bool hasownclass(lua_State* L, int idx);

/**
 * Empties the object userdata at idx: a null pointer, no peer, and no box-table entry of the
 * pointer when the entry is this userdata. Every later use reads it as a released object.
 */
void emptybox(lua_State* L, int idx);

/** The collector given to the class metatable at mt (luab_setcollector), or null. */
luab_Collector collectorof(lua_State* L, int mt);

/** Is the object userdata at idx one made for the script (luab_madeforscript)? */
bool madeforscript(lua_State* L, int idx);

/** Gives the class metatable at mt, and every class deriving from it, the runtime's `__gc`
 *  (a pointer of the class is registered for collection). Stack unchanged. */
void finalizeclass(lua_State* L, int mt);

/** Pushes the box table of the metatable at the absolute index (its own, else the default). */
void pushboxtable(lua_State* L, int mt);

/**
 * luab.cast of the inline record at the absolute index idx to the type: within its own box
 * table the record itself (given the type's metatable unless it already is of the type), else
 * a pointer box of the type that keeps the record alive.
 */
void castinline(lua_State* L, int idx, const char* type);

/** Replaces a table instance at the absolute index by its ".c_instance" userdata, if any. */
void resolveinstance(lua_State* L, int idx);

/** Detaches every view recorded into the owner by luab_keepview (luab_gen.cpp). */
void dropviews(lua_State* L, void* owner);

// Lookup and type-test caches (luab_cache.cpp). Indices are absolute.

/** On LuaJIT, records the peer the object box at idx has now, for the member lookup in front of
 *  a type's own (frontindex): every change of a box's environment calls it afterwards. Nothing
 *  on PUC Lua. */
void markpeered(lua_State* L, int idx);

/** On LuaJIT, puts a Lua function in front of the `__index` of the metatable at mt, the type's
 *  own lookup moving to its ".lookup": LuaJIT compiles a Lua lookup into a loop but leaves the
 *  loop for a C one. On an object of the type it answers a string key from the object's peer
 *  (as recorded by markpeered), else one that the type's cache holds a plain value for (a
 *  method), and hands everything else to ".lookup". Nothing on PUC Lua. */
void frontindex(lua_State* L, int mt);

/** Pushes a new lookup cache for the metatable at mt (the environment of its `__index`). */
void newlookupcache(lua_State* L, int mt);

/** Voids the type tests remembered so far: a state is opening. */
void opencaches(lua_State* L);

/** Forgets every cached lookup and type test: called on each write that may change one. */
void dropcaches(lua_State* L);

/** A field read without its getter (luab_recordfield). */
struct FieldRead
{
    lua_CFunction getter;  // the getter it stands for
    size_t offset;
    int kind;              // luab_FieldKind
    const char* view;      // LUAB_FIELD_RECORD: the record type of the view
};

const unsigned kFieldReads = 64;
extern FieldRead g_fieldreads[kFieldReads];

/** The described field that a lookup cache's light-userdata entry stands for, or null. */
inline const FieldRead* fieldread(const void* mark)
{
    const auto a = reinterpret_cast<uintptr_t>(mark);
    const auto first = reinterpret_cast<uintptr_t>(&g_fieldreads[0]);
    if (a < first || a >= first + sizeof g_fieldreads)
        return nullptr;
    return static_cast<const FieldRead*>(mark);
}

/**
 * The described fields of a metatable, kept by its `__index` as the second upvalue, for reads
 * that skip the lookup cache: an entry is armed while the cache holds the field's mark for its
 * name, so a read through it answers what the cache would.
 */
struct FieldTable
{
    const void* owner;     // the metatable (lua_topointer)
    const void* registry;  // the environment of a box without a peer
    unsigned count;
    struct Entry
    {
        const char* key;  // the interned name, kept alive by the records of luab_recordfield
        const FieldRead* field;
        bool armed;
    } entries[8];
};

/** Adds the field to the field table of the metatable at the absolute index mt. */
void addfieldentry(lua_State* L, int mt, const char* name, const FieldRead* field);

/**
 * Arms the entry of the string key at index key in the field table of the running `__index`
 * (whose lookup cache now holds the field's mark); false when it has no such entry.
 */
bool armfieldentry(lua_State* L, int key);

enum class Cached
{
    miss,    // nothing pushed
    value,   // the result is pushed (nil for a key that resolves to nothing)
    getter,  // the getter that serves the key is pushed
};

/**
 * What reading the string key at index key resolves to, if the cache at c knows; the cache's
 * raw entry for the key is on top (and is replaced by the result, or popped on a miss). A
 * described field resolves to its getter.
 */
Cached resolvelookup(lua_State* L, int c, int key);

/** Records in the cache at c that the string key resolves to the value at value (0: nothing). */
void cachelookup(lua_State* L, int c, int key, int value);

/**
 * Records in the cache at c that the string key is served by the getter at index getter, found
 * in the level (a metatable) at index level: as the field it reads, when it is a described one.
 */
void cachegetter(lua_State* L, int c, int key, int getter, int level);

/** Has an object of the metatable (lua_topointer) passed the test for the type name? */
bool cachedisa(lua_State* L, const void* mt, const char* type);

/** cachedisa for a type name of static storage (a literal): no other text can take its place,
 *  so its address alone is compared. */
bool cachedisaliteral(lua_State* L, const void* mt, const char* type);

/** Records that objects of the metatable pass the test for the type name. */
void cacheisa(lua_State* L, const void* mt, const char* type);

/** Is the metatable (lua_topointer) known to be registered with a name the type name accepts? */
bool cachedclassname(lua_State* L, const void* mt, const char* type);

/** Records that the class table test of the type name passes for the metatable's name. */
void cacheclassname(lua_State* L, const void* mt, const char* type);

/** Is the metatable (lua_topointer) known to be the one registered under the type name? */
bool cachedmetatable(lua_State* L, const void* mt, const char* type);

/** Records that the metatable is the one registered under the type name. */
void cachemetatable(lua_State* L, const void* mt, const char* type);

/** Pushes the metatable and the box table of the type name, when remembered. */
bool pushcachedtypetables(lua_State* L, const char* type);

/** Remembers the metatable and box table (absolute indices) a push of the type name uses. */
void cachetypetables(lua_State* L, const char* type, int mt, int box);

/** The slots of the rooted-box cache, whose registry references kRootedBoxTable records. */
const unsigned kRootedSlots = 256;

/** Pushes the box the value root holds of the pointer under the type, when remembered. */
bool pushcachedrooted(lua_State* L, void* value, const char* type);

/** Remembers the box on top as the one the value root holds of the pointer under the type. */
void cacherooted(lua_State* L, void* value, const char* type);

/** Forgets the remembered box of the pointer: its root entry or its box's metatable changes. */
void forgetrooted(lua_State* L, void* value);

/**
 * luab_isusertype; with `cache` false the result is neither read from nor kept in the caches
 * (for names whose text may be short-lived, such as a script's strings).
 */
int checkusertype(lua_State* L, int lo, const char* type, int def, luab_CheckError* err, bool cache);

}  // namespace luab_detail

#endif
