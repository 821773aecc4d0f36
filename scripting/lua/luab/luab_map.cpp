// Registry layout, type metatables, classes and modules, and the `luab` script table.

#include <cmath>
#include <cstdio>

#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_internal.h"

using namespace luab_detail;

namespace luab_detail {

// Fills a buffer that must hold 128 bytes: 6 for "const ", at most 120 of the name and the
// terminator make 127. A longer name is cut, so two types that agree in their first 120 bytes
// would share one const name. A null name gives the prefix alone.
void constname(char* buf, const char* name)
{
    snprintf(buf, 128, "const %.120s", name ? name : "");
}

// Swaps a script table for the userdata in its `.c_instance`, in place, so the stack height is the
// same on every path. The index must be absolute, because the key is pushed before the table is
// read. lua_gettable honours __index, so an instance reached through a metatable is found too.
void resolveinstance(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TTABLE)
        return;
    lua_pushstring(L, ".c_instance");
    lua_gettable(L, idx);
    if (lua_type(L, -1) == LUA_TUSERDATA)
        lua_replace(L, idx);
    else
        lua_pop(L, 1);
}

}  // namespace luab_detail

namespace {

/** Pushes the registry's metatable of a type name (nil when there is none). */
void getmetatableof(lua_State* L, const char* name)
{
    lua_getfield(L, LUA_REGISTRYINDEX, name);
}

// Keeps S[metatable of name] as a flat set of all base names: the base itself plus a copy of the
// base's own set. If B's set is {A}, mapping C under B gives C {B, A}. The copy is made once, so a
// base must be mapped before its derived classes. `name` must already have a metatable, as a nil
// key makes lua_rawset raise.
void mapsuper(lua_State* L, const char* name, const char* base)
{
    getregtable(L, kSuperTable);                  // S
    getmetatableof(L, name);                     // S M
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);                           // S M S[M]
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, -5);                       // S[M] = {}
    }
    lua_pushstring(L, base);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    // A base without a metatable pushes nil, and S[nil] is nil, so only the base's name is
    // recorded and nothing is copied.
    getmetatableof(L, base);                     // S M set MB
    lua_rawget(L, -4);                           // S M set S[MB]
    if (lua_istable(L, -1))
    {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0)
        {
            // The key is duplicated because lua_rawset consumes one copy and lua_next needs the
            // other to go on.
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -5);
        }
    }
    lua_pop(L, 4);
    // A class mapped under a finalized base is finalized too (finalizeclass).
    getmetatableof(L, base);
    if (lua_istable(L, -1))
    {
        // The raw read sees only a finalizer set on the base's own metatable, not one reached
        // through its parents.
        lua_pushstring(L, "__gc");
        lua_rawget(L, -2);
        getmetatableof(L, name);
        if (!lua_isnil(L, -2) && lua_istable(L, -1))
        {
            lua_pushstring(L, "__gc");
            lua_pushvalue(L, -3);
            lua_rawset(L, -3);
        }
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
}

// Makes the base's metatable the metatable of the type's metatable, the chain script_getcfunction
// climbs, and settles which box table the type uses. A named base must be registered already,
// since its entry is read raw.
void mapinheritance(lua_State* L, const char* name, const char* base)
{
    getmetatableof(L, name);                     // M
    if (base && *base)
    {
        getmetatableof(L, base);
    }
    else
    {
        // Without a base, a type that already has a parent keeps it; only a parentless one goes
        // under the common class.
        if (lua_getmetatable(L, -1))
        {
            lua_pop(L, 2);
            return;
        }
        getregistry(L, LUAB_COMMONCLASS);
    }                                            // M P
    lua_pushstring(L, LUAB_UBOX);
    lua_rawget(L, -2);
    if (lua_istable(L, -1))
    {
        // Sharing the parent's box table gives a pointer one userdata for the whole class chain,
        // so pushing it as base or derived finds the same box.
        lua_pushstring(L, LUAB_UBOX);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }
    else
    {
        lua_pop(L, 1);
        lua_pushstring(L, LUAB_UBOX);
        lua_newtable(L);
        // Weak values let a box be collected once nothing else holds it; the pointer's entry then
        // disappears by itself.
        lua_newtable(L);
        lua_pushstring(L, "__mode");
        lua_pushstring(L, "v");
        lua_rawset(L, -3);
        lua_setmetatable(L, -2);
        lua_rawset(L, -4);
    }
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

// ---- the `luab` script table ---------------------------------------------------------

int script_type(lua_State* L)
{
    // The last argument is the one named, whatever comes before it.
    int top = lua_gettop(L);
    if (top == 0)
        lua_pushstring(L, "[no object]");
    else
        luab_typename(L, top);
    return 1;
}

int script_takeownership(lua_State* L)
{
    int answer = 0;
    // Only what Lua made: never a view into another value (a widget's size, a rect's origin),
    // whose collection would free the middle of its owner, nor an object the engine handed out.
    const BoxHead* b = boxhead(L, 1);
    if (b && b->value && (inlinerecord(L, 1) || (madeforscript(L, 1) && !luab_ispart(L, 1))) && lua_getmetatable(L, 1))
    {
        lua_pop(L, 1);
        // The full collection runs before luab_register_gc looks the pointer up, so what is
        // already garbage is dealt with first. The answer stays 0 when the value is already owned.
        lua_gc(L, LUA_GCCOLLECT, 0);
        answer = luab_register_gc(L, 1);
    }
    lua_pushboolean(L, answer);
    return 1;
}

int script_releaseownership(lua_State* L)
{
    int answer = 0;
    if (InlineRecord* r = inlinerecord(L, 1))
    {
        lua_gc(L, LUA_GCCOLLECT, 0);
        // An inline record carries its ownership in its own flag, not in the collection table. The
        // answer is true only if it was owned and still holds a value.
        answer = r->owned && r->value ? 1 : 0;
        r->owned = 0;
    }
    else if (isbox(L, 1))
    {
        lua_gc(L, LUA_GCCOLLECT, 0);
        void* u = boxhead(L, 1)->value;
        getregtable(L, kGcTable);
        lua_pushlightuserdata(L, u);
        lua_rawget(L, -2);
        // The collection table maps a pointer to the metatable it was registered with. Ownership
        // is given up only through a box that still has that metatable; one since re-typed answers
        // false and leaves the entry alone.
        if (lua_getmetatable(L, 1) && lua_rawequal(L, -1, -2))
        {
            lua_pushlightuserdata(L, u);
            lua_pushnil(L);
            lua_rawset(L, -5);
            answer = 1;
        }
        lua_settop(L, 1);
        if (answer)
            luab_madeforscript(L, 1);  // it was Lua's to collect: Lua may take it again
    }
    lua_pushboolean(L, answer);
    return 1;
}

// Names the run-time class of an engine object. It is shared by all Lua states, and while it is
// null a cast goes by metatables alone.
luab_RuntimeClass s_runtimeclass = nullptr;

/** Is the metatable at the absolute index the type's, or that of a class derived from it? */
bool kindof(lua_State* L, int mt, const char* type)
{
    pushtypemetatable(L, type);
    const bool same = lua_rawequal(L, -1, mt) != 0;
    lua_pop(L, 1);
    return same || insuper(L, mt, type);
}

/**
 * May the object userdata at index 1, holding `value`, be seen as the type? Only as what it is:
 * its own class or a base of it, and an engine object as its run-time class or a base of that,
 * when the class is known. Anything else (a light userdata, a box given another metatable, a
 * record read as another record, a class across or below the object's) is no such object.
 */
bool castable(lua_State* L, void* value, const char* type)
{
    if (!hasownclass(L, 1))
        return false;
    lua_getmetatable(L, 1);
    const int mt = lua_gettop(L);
    bool ok = kindof(L, mt, type);
    if (!ok && s_runtimeclass)
    {
        // The registry also maps each type metatable back to its name (luab_newmetatable), which
        // is how the box's own type name is found.
        lua_pushvalue(L, mt);
        lua_rawget(L, LUA_REGISTRYINDEX);
        const char* own = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        // The callback gets only pointers boxed under an object type; a plain value's pointer is
        // never passed to it as an object. An object boxed as CCNode whose run-time class is
        // CCSprite can thus be cast down to CCSprite, but not to a sibling class.
        const char* actual = own && isobjecttype(L, own) ? s_runtimeclass(value) : nullptr;
        if (actual && pushtypemetatable(L, actual))
            ok = kindof(L, lua_gettop(L), type);
    }
    // The type name's string stays on the stack until here, which keeps `own` valid while it is
    // used.
    lua_settop(L, mt - 1);
    return ok;
}

int script_cast(lua_State* L)
{
    // Lets a script table that extends a native object be cast as that object.
    resolveinstance(L, 1);
    // A cast re-types a box the runtime made, never makes one: a pointer a script holds (a light
    // userdata, a number) is no object.
    const BoxHead* b = boxhead(L, 1);
    void* v = b ? b->value : nullptr;
    const char* s = lua_type(L, 2) == LUA_TSTRING || lua_type(L, 2) == LUA_TNUMBER ? lua_tostring(L, 2)
                                                                                    : nullptr;
    // An inline record must not take the last branch directly: castinline either re-types the
    // record itself or makes a pointer box that keeps the record alive.
    if (!v || !s || !castable(L, v, s))
        lua_pushnil(L);
    else if (inlinerecord(L, 1))
        castinline(L, 1, s);
    else
        luab_pushusertype(L, v, s);
    return 1;
}

int script_isnull(lua_State* L)
{
    int top = lua_gettop(L);
    // Any value that is not a userdata counts as null, tables included; `.c_instance` is not
    // consulted here.
    if (top == 0 || !lua_isuserdata(L, top))
    {
        lua_pushboolean(L, 1);
        return 1;
    }
    if (lua_islightuserdata(L, top))
    {
        lua_pushboolean(L, lua_touserdata(L, top) == nullptr);
        return 1;
    }
    // luab_detach clears the pointer of a box, so a script that still holds the box sees true from
    // then on.
    const BoxHead* box = boxhead(L, top);
    lua_pushboolean(L, !box || !box->value);
    return 1;
}

int script_inherit(lua_State* L)
{
    // Works on the last two arguments, table then object, and stores the entry resolveinstance
    // reads. Without a table there it does nothing and raises nothing.
    int top = lua_gettop(L);
    if (top < 2 || !lua_istable(L, top - 1))
        return 0;
    lua_pushstring(L, ".c_instance");
    lua_pushvalue(L, top);
    lua_rawset(L, top - 1);
    return 0;
}

int script_setpeer(lua_State* L)
{
    int top = lua_gettop(L);
    if (top < 2 || !lua_isuserdata(L, top - 1) || lua_islightuserdata(L, top - 1))
        return luaL_error(L, "Invalid argument #1 to setpeer: userdata expected.");
    // The registry as environment stands for "no peer", the state each new box starts in, so nil
    // restores that state.
    if (lua_isnil(L, top))
    {
        lua_pop(L, 1);
        lua_pushvalue(L, LUA_REGISTRYINDEX);
    }
    else if (!lua_istable(L, top))
    {
        return luaL_error(L, "Invalid argument #2 to setpeer: table or nil expected.");
    }
    lua_setfenv(L, top - 1);
    markpeered(L, top - 1);
    return 0;
}

int script_getpeer(lua_State* L)
{
    int top = lua_gettop(L);
    if (top == 0 || lua_type(L, top) != LUA_TUSERDATA)
    {
        lua_pushnil(L);
        return 1;
    }
    lua_getfenv(L, top);
    // Translates the "no peer" environment to nil, which also keeps the registry itself out of the
    // script's hands.
    if (lua_rawequal(L, -1, LUA_REGISTRYINDEX))
    {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    return 1;
}

int script_getcfunction(lua_State* L)
{
    if (!lua_isstring(L, 2))
        return luaL_error(L, "Invalid argument #2 to getcfunction: string expected.");
    if (!lua_getmetatable(L, 1))
        return luaL_error(L, "Invalid argument #1 to getcfunction: class or object expected.");
    // Climbs the metatable chain from the value's class to its bases and returns the first
    // `.backup` entry under the name, so a derived class wins over its base. It returns nothing
    // when the chain ends. Each round replaces the metatable on the stack, so the depth does not
    // grow.
    for (;;)
    {
        lua_pushstring(L, ".backup");
        lua_rawget(L, -2);
        if (lua_istable(L, -1))
        {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1))
                return 1;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        if (!lua_getmetatable(L, -1))
            return 0;
        lua_remove(L, -2);
    }
}

/** Can the value at the index be a table key (neither nil nor NaN)? */
bool tablekey(lua_State* L, int key)
{
    // NaN is the only number unequal to itself. Storing under nil or NaN makes lua_rawset raise.
    return !lua_isnil(L, key) && !(lua_type(L, key) == LUA_TNUMBER && lua_tonumber(L, key) != lua_tonumber(L, key));
}

/**
 * Is the registry key at the index the runtime's or the Lua host's? Light userdata (native
 * code's keys), whole numbers from 0 (reference slots and their free list), and every key the
 * registry holds an entry under. Scripts read and write their own table instead
 * (pushscriptregistry), so none of these is handed out or replaced.
 */
bool runtimekey(lua_State* L, int key)
{
    if (lua_type(L, key) == LUA_TLIGHTUSERDATA)
        return true;
    if (lua_type(L, key) == LUA_TNUMBER)
    {
        const lua_Number n = lua_tonumber(L, key);
        // Whole numbers are refused even when the slot is empty, as luaL_ref may hand it out
        // later. So 0 and 3 are refused here, while -1 and 2.5 go on to the lookup below.
        if (n >= 0 && std::floor(n) == n)
            return true;
    }
    if (!tablekey(L, key))
        return false;
    lua_pushvalue(L, key);
    // This also catches a type's metatable used as a key, since its name is recorded under it.
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool runtime = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return runtime;
}

/** Raises the refusal of a runtime entry by the script function `fn`. */
int refuseruntimekey(lua_State* L, const char* fn)
{
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER)
        return luaL_error(L, "Invalid argument #1 to %s(): the registry entry '%s' is the runtime's own.", fn,
                          lua_tostring(L, 1));
    return luaL_error(L, "Invalid argument #1 to %s(): the registry entry under this %s is the runtime's own.", fn,
                      luaL_typename(L, 1));
}

int script_getregval(lua_State* L)
{
    if (lua_gettop(L) != 1)
        return luaL_error(L, "Wrong number of arguments to getregval(): 1 expected.");
    if (runtimekey(L, 1))
        return refuseruntimekey(L, "getregval");
    if (!tablekey(L, 1))
    {
        lua_pushnil(L);
        return 1;
    }
    pushscriptregistry(L);
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    return 1;
}

int script_setregval(lua_State* L)
{
    if (lua_gettop(L) != 2)
        return luaL_error(L, "Wrong number of arguments to setregval(): 2 expected.");
    if (runtimekey(L, 1))
        return refuseruntimekey(L, "setregval");
    pushscriptregistry(L);
    // Moving the table below the key and value puts the three in the order lua_rawset needs. A nil
    // value erases the entry; a nil or NaN key raises Lua's own error.
    lua_insert(L, 1);
    lua_rawset(L, 1);
    return 0;
}

/** Pushes the type metatable registered under the name (never another registry entry); else
 *  pushes nil and answers false. */
bool pushnamedmetatable(lua_State* L, const char* name)
{
    lua_getfield(L, LUA_REGISTRYINDEX, name);
    if (lua_istable(L, -1))
    {
        // A type metatable is registered both ways, name to table and table to name. The runtime's
        // other tables, such as the collection table, lack the way back and are rejected here.
        lua_pushvalue(L, -1);
        lua_rawget(L, LUA_REGISTRYINDEX);
        const bool named = lua_type(L, -1) == LUA_TSTRING;
        lua_pop(L, 1);
        if (named)
            return true;
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
}

int script_getubox(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TSTRING)
    {
        // On failure the nil that was pushed is the result.
        if (!pushnamedmetatable(L, lua_tostring(L, 1)))
            return 1;
        lua_pushstring(L, LUAB_UBOX);
        lua_rawget(L, -2);
        return 1;
    }
    getregtable(L, kUboxTable);
    return 1;
}

int script_setubox(lua_State* L)
{
    if (lua_gettop(L) != 2)
        return luaL_error(L, "Wrong number of arguments to setubox(): 2 expected.");
    if (!lua_istable(L, 2))
        return luaL_error(L, "Invalid argument #2 to setubox(): table expected.");
    // The default box table is replaced below only under its registry name. This call makes
    // getregtable look tables up by name from now on, instead of through the stored references,
    // which would still give the old table.
    luab_registryrewired();
    dropcaches(L);  // remembered box tables of types
    if (lua_type(L, 1) == LUA_TSTRING)
    {
        char cname[128];
        constname(cname, lua_tostring(L, 1));
        // The type and its const form share one box table (mapinheritance), so both are changed.
        // Classes already derived keep the table they were given when mapped.
        const char* names[2] = {lua_tostring(L, 1), cname};
        for (const char* n : names)
        {
            if (pushnamedmetatable(L, n))
            {
                lua_pushstring(L, LUAB_UBOX);
                lua_pushvalue(L, 2);
                lua_rawset(L, -3);
            }
            lua_pop(L, 1);
        }
        return 0;
    }
    lua_pushstring(L, LUAB_UBOX);
    lua_pushvalue(L, 2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

int script_iskindof(lua_State* L)
{
    if (lua_gettop(L) < 2)
        return luaL_error(L, "Miss arguments to iskindof.");
    if (!lua_getmetatable(L, 1))
        return luaL_error(L, "Invalid argument #1 to iskindof: class or object expected.");
    lua_pop(L, 1);
    const char* type = luaL_checkstring(L, 2);
    luab_CheckError err;
    lua_pushboolean(L, checkusertype(L, 1, type, 0, &err, false));
    return 1;
}

}  // namespace

// Answers 1 when it made the metatable and 0, changing nothing, when the name is already taken in
// the registry. The stack is left as it was either way.
int luab_newmetatable(lua_State* L, const char* name)
{
    lua_getfield(L, LUA_REGISTRYINDEX, name);
    if (!lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        return 0;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, 16);  // the events, the collector and the box table without a resize
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, name);
    // The way back from metatable to name; castable and pushnamedmetatable depend on it.
    lua_pushvalue(L, -1);
    lua_pushstring(L, name);
    lua_rawset(L, LUA_REGISTRYINDEX);
    luab_classevents(L);
    lua_pop(L, 1);
    return 1;
}

void luab_setruntimeclass(luab_RuntimeClass runtimeclass)
{
    s_runtimeclass = runtimeclass;
}

// Expects the table to fill on top of the stack and leaves it there.
void luab_open_script_table(lua_State* L)
{
    static const luaL_Reg fns[] = {
        {"type", script_type},
        {"takeownership", script_takeownership},
        {"releaseownership", script_releaseownership},
        {"cast", script_cast},
        {"isnull", script_isnull},
        {"inherit", script_inherit},
        {"setpeer", script_setpeer},
        {"getpeer", script_getpeer},
        {"getcfunction", script_getcfunction},
        {"getregval", script_getregval},
        {"setregval", script_setregval},
        {"getubox", script_getubox},
        {"setubox", script_setubox},
        {"iskindof", script_iskindof},
    };
    for (const luaL_Reg& f : fns)
    {
        lua_pushstring(L, f.name);
        lua_pushcfunction(L, f.func);
        lua_rawset(L, -3);
    }
}

namespace {

/** Pushes a new table whose keys or values (the mode) are weak. */
void newweaktable(lua_State* L, const char* mode)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "__mode");
    lua_pushstring(L, mode);
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
}

}  // namespace

void luab_open(lua_State* L)
{
    int top = lua_gettop(L);
    // The flag makes a second call on the same state a no-op, so tables already in use are not
    // replaced by empty ones.
    getregistry(L, LUAB_OPENED);
    bool opened = lua_isboolean(L, -1);
    lua_pop(L, 1);
    if (opened)
        return;

    lua_pushstring(L, LUAB_OPENED);
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);

    // The value root holds its boxes strongly, so a rooted object's userdata outlives the script's
    // last reference to it. The box table that follows is weak and only finds boxes again.
    lua_newtable(L);
    setregtable(L, kValueRootTable);

    newweaktable(L, "v");
    setregtable(L, kUboxTable);

    lua_newtable(L);
    setregtable(L, kSuperTable);
    lua_newtable(L);
    setregtable(L, kGcTable);
    lua_createtable(L, static_cast<int>(kRootedSlots), 0);
    setregtable(L, kRootedBoxTable);
    lua_newtable(L);
    setregtable(L, kTypeTablesTable);
    lua_pushstring(L, LUAB_COLLECTORS);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushstring(L, LUAB_MADE);
    // Weak keys: marking a box as made for scripts does not keep it alive.
    newweaktable(L, "k");
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushstring(L, LUAB_GC_EVENT);
    // The finalizer captures this very table, so the super table has to exist by now and be filled
    // in place, as mapsuper does.
    getregtable(L, kSuperTable);
    lua_pushcclosure(L, class_gc_event, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);

    opencaches(L);
    luab_newmetatable(L, LUAB_COMMONCLASS);

    opendebug(L);

    lua_getglobal(L, "luab");
    // An existing global `luab` table is extended, so entries other code put there survive.
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, "luab");
    }
    luab_open_script_table(L);
    lua_settop(L, top);
}

void luab_usertype(lua_State* L, const char* type)
{
    char ctype[128];
    constname(ctype, type);
    // The const metatable is tried first, and if it exists nothing more is made. Mapping the type
    // under its const form lets a plain object pass where a const one is expected, but not the
    // reverse.
    if (luab_newmetatable(L, ctype) && luab_newmetatable(L, type))
        mapsuper(L, type, ctype);
    dropcaches(L);
}

void luab_objecttype(lua_State* L, const char* type)
{
    getmetatableof(L, type);
    if (lua_istable(L, -1))
    {
        // isobjecttype reads this mark raw, so it holds for this type only; derived types are
        // recognised by their own mark or by having CCObject among their bases.
        lua_pushliteral(L, LUAB_OBJECT_TYPE);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void luab_setcollector(lua_State* L, const char* type, luab_Collector col)
{
    char ctype[128];
    constname(ctype, type);
    getregistry(L, LUAB_COLLECTORS);
    if (lua_istable(L, -1))
    {
        const char* names[2] = {type, ctype};
        for (const char* name : names)
        {
            getmetatableof(L, name);
            if (lua_istable(L, -1))
            {
                // The metatable just pushed is the key, so lua_rawset removes it; only the other
                // branch has to pop.
                lua_pushlightuserdata(L, reinterpret_cast<void*>(col));
                lua_rawset(L, -3);
            }
            else
            {
                lua_pop(L, 1);
            }
        }
    }
    lua_pop(L, 1);
}

luab_Collector luab_detail::collectorof(lua_State* L, int mt)
{
    getregistryentry(L, LUAB_COLLECTORS, mt);
    auto col = reinterpret_cast<luab_Collector>(lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr);
    lua_pop(L, 1);
    return col;
}

// Expects the enclosing module table on top of the stack, and the class and its base registered
// beforehand. With both from luab_usertype, mapping C under B leaves "const C" accepting "const
// B", and C accepting "const C", B and "const B".
void luab_cclass(lua_State* L, const char* lname, const char* name, const char* base, luab_Collector col)
{
    char cname[128];
    char cbase[128];
    constname(cname, name);
    constname(cbase, base);

    // The class comes before its const form, which takes its box table from the class and would
    // otherwise find none there to share.
    mapinheritance(L, name, base);
    mapinheritance(L, cname, name);
    mapsuper(L, cname, cbase);
    mapsuper(L, name, base);
    dropcaches(L);

    if (col)
        luab_setcollector(L, name, col);
    lua_pushstring(L, lname);
    lua_newtable(L);
    // luab_beginmodule looks for this mark to send later registrations to the class's metatable.
    lua_pushstring(L, ".isclass");
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    getmetatableof(L, name);
    lua_setmetatable(L, -2);
    lua_rawset(L, -3);
}

void luab_module(lua_State* L, const char* name, int hasvar)
{
    if (name)
    {
        lua_pushstring(L, name);
        // An existing subtable is reused, so a module can be opened in several steps without
        // losing its entries.
        lua_rawget(L, -2);
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, name);
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
    }
    else
    {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    if (hasvar && !luab_ismodulemetatable(L))
    {
        lua_newtable(L);
        luab_moduleevents(L);
        // The table's former metatable becomes the parent of the new one instead of being lost.
        if (lua_getmetatable(L, -2))
            lua_setmetatable(L, -2);
        lua_setmetatable(L, -2);
    }
    lua_pop(L, 1);
}

// Pushes the table that luab_function, luab_constant and luab_variable write to; each call needs
// one luab_endmodule to pop it. A null name means the globals.
void luab_beginmodule(lua_State* L, const char* name)
{
    if (!name)
    {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        return;
    }
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    if (lua_istable(L, -1))
    {
        lua_pushstring(L, ".isclass");
        lua_rawget(L, -2);
        bool isclass = !lua_isnil(L, -1);
        lua_pop(L, 1);
        // For a class the metatable takes the place of the class table, so methods land where its
        // instances look them up.
        if (isclass && lua_getmetatable(L, -1))
            lua_remove(L, -2);
    }
    else
    {
        // A name without an entry: register into a fresh table so the stack stays balanced.
        lua_pop(L, 1);
        lua_newtable(L);
    }
}

void luab_endmodule(lua_State* L)
{
    lua_pop(L, 1);
}

void luab_function(lua_State* L, const char* name, lua_CFunction func)
{
    // The raw store bypasses any __newindex event of the module or class.
    lua_pushstring(L, name);
    lua_pushcfunction(L, func);
    lua_rawset(L, -3);
    dropcaches(L);
}

void luab_constant(lua_State* L, const char* name, double value)
{
    lua_pushstring(L, name);
    lua_pushnumber(L, value);
    lua_rawset(L, -3);
    dropcaches(L);
}

void luab_variable(lua_State* L, const char* name, lua_CFunction get, lua_CFunction set)
{
    const char* keys[2] = {".get", ".set"};
    lua_CFunction fns[2] = {get, set};
    for (int i = 0; i < 2; ++i)
    {
        // A null accessor leaves no entry; a variable without a setter is simply absent from
        // `.set`.
        if (!fns[i])
            continue;
        lua_pushstring(L, keys[i]);
        // The raw lookup finds only this table's own accessor table, so a derived class cannot add
        // its variables to its base's.
        lua_rawget(L, -2);
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, keys[i]);
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_pushstring(L, name);
        lua_pushcfunction(L, fns[i]);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    dropcaches(L);
}

// Answers 0 on success and discards the chunk's results. On a load or run error it answers Lua's
// status and leaves the message on the stack for the caller to pop.
int luab_dobuffer(lua_State* L, const char* B, size_t size, const char* name)
{
    int status = luaL_loadbuffer(L, B, size, name);
    if (status != 0)
        return status;
    return lua_pcall(L, 0, 0, 0);
}
