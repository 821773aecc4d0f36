#ifndef LANTERN_SCRIPTING_LUA_LUAB_LUAB_H
#define LANTERN_SCRIPTING_LUA_LUAB_LUAB_H

// The binding runtime: the registry layout, type metatables, checks, conversions and pushes
// through which every Lua binding publishes engine classes.

#include <cstddef>

#include <lua.hpp>

/** Filled by a failing argument check and read by luab_error. */
struct luab_CheckError
{
    int argIndex;
    int isArray;
    const char* expected;
    /** When set, what is wrong with the argument ("a released object"), said in place of its type. */
    const char* problem = nullptr;
};

// Registry keys.
#define LUAB_OPENED "luab_opened"
#define LUAB_VALUE_ROOT "luab_value_root"
#define LUAB_UBOX "luab_ubox"
#define LUAB_SUPER "luab_super"
#define LUAB_GC "luab_gc"
#define LUAB_GC_EVENT "luab_gc_event"
#define LUAB_COMMONCLASS "luab_commonclass"
#define LUAB_COLLECTORS "luab_collectors"
#define LUAB_MADE "luab_made"

/**
 * Pushes registry[name] (raw), reached through the light-userdata key `key` while no script
 * has replaced a registry entry or a box table; the table must have been stored with
 * luab_setregistrytable.
 */
void luab_getregistrytable(lua_State* L, const void* key, const char* name);
/** Pops the value on top into the registry under the name and the light-userdata key. */
void luab_setregistrytable(lua_State* L, const void* key, const char* name);
/** Called when a script replaces a registry entry or a box table: names are read from then on. */
void luab_registryrewired();

/**
 * What a class does with the object of a collected box: frees it, or hands it on. It gets the
 * object once the box reads as released (a collected box outlives its collection as a weak key,
 * or stored again by another value's finalizer), so no collector frees what a box still points at.
 */
typedef void (*luab_Collector)(lua_State* L, void* object);

// Registration (luab_map.cpp).
void luab_open(lua_State* L);
void luab_usertype(lua_State* L, const char* type);
/** Marks a registered type as one of engine objects (a kind of CCObject, boxed as CCObject
 *  pointers), whether or not its class is bound: luab_pushusertype tracks what it pushes. */
void luab_objecttype(lua_State* L, const char* type);
void luab_cclass(lua_State* L, const char* lname, const char* name, const char* base, luab_Collector col);
/** Gives the registered type (and its const type) the collector: its boxes registered for
 *  collection hand their objects to it. */
void luab_setcollector(lua_State* L, const char* type, luab_Collector col);
void luab_module(lua_State* L, const char* name, int hasvar);
void luab_beginmodule(lua_State* L, const char* name);
void luab_endmodule(lua_State* L);
void luab_function(lua_State* L, const char* name, lua_CFunction func);
void luab_constant(lua_State* L, const char* name, double value);
void luab_variable(lua_State* L, const char* name, lua_CFunction get, lua_CFunction set);
int luab_dobuffer(lua_State* L, const char* B, size_t size, const char* name);
/** Answers 1 when a new metatable was made under the name. */
int luab_newmetatable(lua_State* L, const char* name);

// Metamethod events (luab_event.cpp).
void luab_classevents(lua_State* L);
void luab_moduleevents(lua_State* L);
int luab_ismodulemetatable(lua_State* L);
int luab_fast_isa(lua_State* L, int mt_indexa, int mt_indexb, int super_index);
/** The collection event; installed as a closure over the "luab_super" table. */
int class_gc_event(lua_State* L);

// Type names and errors.
const char* luab_typename(lua_State* L, int lo);
void luab_error(lua_State* L, const char* msg, luab_CheckError* err);

// Checks (luab_is.cpp): 1 passes, 0 fails and fills the record.
int luab_isnoobj(lua_State* L, int lo, luab_CheckError* err);
int luab_isvaluenil(lua_State* L, int lo, luab_CheckError* err);
int luab_isboolean(lua_State* L, int lo, int def, luab_CheckError* err);
int luab_isnumber(lua_State* L, int lo, int def, luab_CheckError* err);
int luab_isstring(lua_State* L, int lo, int def, luab_CheckError* err);
int luab_istable(lua_State* L, int lo, int def, luab_CheckError* err);
int luab_isuserdata(lua_State* L, int lo, int def, luab_CheckError* err);
int luab_isusertable(lua_State* L, int lo, const char* type, int def, luab_CheckError* err);
/**
 * Passes nil and objects of the type or a type derived from it. From index 2 on (an argument, not
 * a method's self, whose null test answers for it) an object whose engine object is gone (a
 * released or deleted object) fails with "a released object", unless self is one too.
 */
int luab_isusertype(lua_State* L, int lo, const char* type, int def, luab_CheckError* err);
/** Fails with "a released object" when the argument is an object whose engine object is gone. */
int luab_islive(lua_State* L, int lo, luab_CheckError* err);
/**
 * luab_isnumber, and the value its int conversion gives (NaN gives 0) lies within [low, high]:
 * else it fails as out of range with `name` expected.
 */
int luab_isenum(lua_State* L, int lo, int def, int low, int high, const char* name, luab_CheckError* err);
/**
 * luab_isusertype of a method's self (index 1, required) that, when it passes, also stores what
 * luab_tousertype(L, 1, nullptr) answers in *self. The type name is a text of static storage (a
 * literal).
 */
int luab_isself(lua_State* L, const char* type, void** self, luab_CheckError* err);

/**
 * The object a variable accessor's self (index 1) holds when it is of the type (a literal) or a
 * type derived from it; else null (nil, a released object, another value, or an object given another
 * metatable).
 */
void* luab_toself(lua_State* L, const char* type);

// Conversions (luab_to.cpp): the default is returned for an index past the top.
double luab_tonumber(lua_State* L, int narg, double def);
const char* luab_tostring(lua_State* L, int narg, const char* def);
const char* luab_tocppstring(lua_State* L, int narg, const char* def);
int luab_toboolean(lua_State* L, int narg, int def);
void* luab_touserdata(lua_State* L, int narg, void* def);
void* luab_tousertype(lua_State* L, int narg, void* def);
double luab_tofieldnumber(lua_State* L, int lo, int index, double def);

// Pushing (luab_push.cpp).
void luab_pushboolean(lua_State* L, int value);
void luab_pushnumber(lua_State* L, double value);
void luab_pushstring(lua_State* L, const char* value);
/** Pushes the text (not null) as lua_pushstring does, from a per-state store of texts pushed often. */
void luab_pushinterned(lua_State* L, const char* text);
void luab_pushuserdata(lua_State* L, void* value);
/**
 * Pushes the pointer's userdata of the type (made when it has none). An engine object is
 * tracked first (luab_setobjecttrack): a pointer a getter hands out, a cast or a field reads
 * as gone once its object ends, whoever owned it.
 */
void luab_pushusertype(lua_State* L, void* value, const char* type);
void luab_pushusertype_and_addtoroot(lua_State* L, void* value, const char* type);
/**
 * Pushes the pointer's userdata when the value root already holds it under the type's own
 * metatable (what luab_pushusertype_and_addtoroot would push, changing nothing) and answers 1;
 * else pushes nothing and answers -1 when the root may hold a userdata of the pointer (of
 * another type), 0 when it holds none.
 */
int luab_pushrooted(lua_State* L, void* value, const char* type);
/** luab_pushusertype_and_addtoroot after luab_pushrooted answered `rooted` (0 or -1). */
void luab_pushnewusertype_and_addtoroot(lua_State* L, void* value, const char* type, int rooted);
/**
 * True while every value-root entry of the process was written by
 * luab_pushnewusertype_and_addtoroot; false once luab_pushusertype_and_addtoroot or
 * luab_add_value_to_root ran.
 */
bool luab_rootsbypushonly();
void luab_add_value_to_root(lua_State* L, void* ptr);
void luab_remove_value_from_root(lua_State* L, void* ptr);
/**
 * Pops a key and clears it from the table at index t (raw), only when the table holds it:
 * storing nil under an absent key inserts the key, which allocates. The removals the engine
 * makes outside a protected call (a dying object's detach) clear through this, so they never
 * allocate.
 */
void luab_rawclear(lua_State* L, int t);
/** luab_rawclear of the pointer's light-userdata key. */
void luab_rawclearptr(lua_State* L, int t, void* p);
/**
 * Registers the pointer of the object userdata at the index for collection: its class's
 * collector gets it when Lua collects the userdata. Answers 1 when it was not registered yet.
 */
int luab_register_gc(lua_State* L, int lo);
/**
 * Gives the type's class, and every class deriving from it, the runtime's `__gc` now, before any
 * pointer of it is registered: each box of it is emptied when Lua collects it. For a type whose
 * objects' end finds their boxes by pointer in the box tables: those are weak, and a collected
 * box leaves them, so one that another value's finalizer stores again would keep a pointer that
 * no end clears.
 */
void luab_finalizetype(lua_State* L, const char* type);
/**
 * Records the object userdata at the index as made for the script (a binding's `new`), which
 * luab.takeownership may then register. A box registered for collection counts as one too;
 * the engine's own objects and views into another value (luab_keepowner, luab_keepview) never do.
 */
void luab_madeforscript(lua_State* L, int lo);

/**
 * Pushes a new userdata of the type that holds a value record of `size` bytes (alignment at
 * most 8) itself: Lua's collection frees it with the userdata, so it needs no box or collection
 * entry, and it starts owned by Lua. Answers the storage the caller constructs the value in,
 * or null after pushing nil when the type has no metatable.
 */
void* luab_pushinlinerecord(lua_State* L, size_t size, const char* type);

/** Is the value at the index a record userdata that holds its value itself? */
int luab_isinlinerecord(lua_State* L, int lo);

/**
 * Detaches the object userdata at the index from its pointer: the pointer becomes null, the
 * peer is dropped, and the box, collection and value-root entries of the pointer go. Used by
 * `delete` and by the removal of dying engine objects.
 */
void luab_detach(lua_State* L, int lo);

/**
 * Answers the Lua type name of the run-time class of an engine object (one boxed under a kind of
 * CCObject), or null when that class is not known.
 */
typedef const char* (*luab_RuntimeClass)(void* object);
/** Lets luab.cast take an engine object down to its run-time class or a base of that class. */
void luab_setruntimeclass(luab_RuntimeClass runtimeclass);

/**
 * Gives an engine object (boxed under a kind of CCObject) its one tracked userdata, made and
 * recorded when it has none, so that the object's end detaches every userdata of it.
 */
typedef void (*luab_ObjectTrack)(lua_State* L, void* object);
/** Makes luab_pushusertype track every engine object it pushes before it boxes it. */
void luab_setobjecttrack(luab_ObjectTrack track);

/** Opens the `luab` script table in the table on top of the stack (luab_map.cpp). */
void luab_open_script_table(lua_State* L);

#endif
