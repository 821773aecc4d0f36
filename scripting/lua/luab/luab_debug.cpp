// The debug library as scripts have it: what it reads or writes of a function, a frame, a value
// or the registry stops at the runtime's own state. Native functions (whose upvalues and
// environments are the host's: lookup caches, class tables, library functions behind a bound)
// and the Lua functions the runtime counts as its own (ownfunction) show no upvalue, environment
// or local; a box shows its peer as its environment; the registry a script sees is its own table.

#include "scripting/lua/luab/luab_internal.h"

using namespace luab_detail;

namespace {

char kScriptRegistry;  // registry key: the table scripts see as the registry
char kOwnFunctions;    // registry key: the runtime's Lua functions (weak keys)

/** Pushes the registry's table under the light-userdata key, made (with the weak mode, if any)
 *  when missing. */
void pushowntable(lua_State* L, char* key, const char* mode)
{
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    if (mode)
    {
        lua_newtable(L);
        lua_pushstring(L, "__mode");
        lua_pushstring(L, mode);
        lua_rawset(L, -3);
        lua_setmetatable(L, -2);
    }
    lua_pushlightuserdata(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

/** Is the function at the absolute index a native one or one the runtime counts as its own? */
bool isownfunction(lua_State* L, int idx)
{
    if (lua_iscfunction(L, idx))
        return true;
    pushowntable(L, &kOwnFunctions, "k");
    lua_pushvalue(L, idx);
    lua_rawget(L, -2);
    const bool own = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return own;
}

/** May a script reach the environment of the value at index 1: a script's function, a thread,
 *  an object box (whose environment is its peer)? */
bool scriptenvironment(lua_State* L)
{
    switch (lua_type(L, 1))
    {
    case LUA_TFUNCTION: return !isownfunction(L, 1);
    case LUA_TTHREAD: return true;
    case LUA_TUSERDATA: return isbox(L, 1);
    default: return false;
    }
}

/** The library's function (upvalue 1), called with the arguments. */
int calllibrary(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/** The thread a frame function reads: its first argument when that is one (*arg is then 1). */
lua_State* threadarg(lua_State* L, int* arg)
{
    if (lua_type(L, 1) == LUA_TTHREAD)
    {
        *arg = 1;
        return lua_tothread(L, 1);
    }
    *arg = 0;
    return L;
}

/**
 * Fills ar with the thread's frame at the level, the argument at index `at` (raising as the
 * library does past the stack); false for a frame of one of the runtime's functions.
 */
bool scriptframe(lua_State* L, lua_State* L1, int level, int at, lua_Debug* ar)
{
    if (!lua_getstack(L1, level, ar))
        luaL_argerror(L, at, "level out of range");
    lua_getinfo(L1, "f", ar);
    lua_xmove(L1, L, 1);
    const bool own = lua_isfunction(L, -1) && isownfunction(L, lua_gettop(L));
    lua_pop(L, 1);
    return !own;
}

int debug_getregistry(lua_State* L)
{
    pushscriptregistry(L);
    return 1;
}

int debug_getlocal(lua_State* L)
{
    int arg;
    lua_State* L1 = threadarg(L, &arg);
    if (lua_isfunction(L, arg + 1))
        return calllibrary(L);  // LuaJIT: a function's parameter names, no values
    const int level = luaL_checkint(L, arg + 1);
    const int n = luaL_checkint(L, arg + 2);
    lua_Debug ar;
    const char* name = scriptframe(L, L1, level, arg + 1, &ar) ? lua_getlocal(L1, &ar, n) : nullptr;
    if (!name)
    {
        lua_pushnil(L);
        return 1;
    }
    lua_xmove(L1, L, 1);
    lua_pushstring(L, name);
    lua_insert(L, -2);
    return 2;
}

int debug_setlocal(lua_State* L)
{
    int arg;
    lua_State* L1 = threadarg(L, &arg);
    const int level = luaL_checkint(L, arg + 1);
    const int n = luaL_checkint(L, arg + 2);
    luaL_checkany(L, arg + 3);
    lua_Debug ar;
    if (!scriptframe(L, L1, level, arg + 1, &ar))
    {
        lua_pushnil(L);
        return 1;
    }
    lua_settop(L, arg + 3);
    lua_xmove(L, L1, 1);
    lua_pushstring(L, lua_setlocal(L1, &ar, n));
    return 1;
}

int debug_getupvalue(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const int n = luaL_checkint(L, 2);
    const char* name = isownfunction(L, 1) ? nullptr : lua_getupvalue(L, 1, n);
    if (!name)
        return 0;
    lua_pushstring(L, name);
    lua_insert(L, -2);
    return 2;
}

int debug_setupvalue(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const int n = luaL_checkint(L, 2);
    luaL_checkany(L, 3);
    lua_settop(L, 3);
    const char* name = isownfunction(L, 1) ? nullptr : lua_setupvalue(L, 1, n);
    if (!name)
        return 0;
    lua_pushstring(L, name);
    return 1;
}

/** debug.upvalueid and debug.upvaluejoin (LuaJIT): refused for the runtime's functions. */
int debug_upvalue(lua_State* L)
{
    for (int at = 1; at <= 3; at += 2)
    {
        if (lua_type(L, at) == LUA_TFUNCTION && isownfunction(L, at))
            return luaL_argerror(L, at, "the runtime's own function");
    }
    return calllibrary(L);
}

int debug_getfenv(lua_State* L)
{
    luaL_checkany(L, 1);
    if (scriptenvironment(L))
    {
        lua_getfenv(L, 1);
        if (!lua_rawequal(L, -1, LUA_REGISTRYINDEX))
            return 1;  // a box without a peer has the registry
        lua_pop(L, 1);
    }
    lua_pushnil(L);
    return 1;
}

int debug_setfenv(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TTABLE);
    lua_settop(L, 2);
    if (!scriptenvironment(L) || lua_setfenv(L, 1) == 0)
        return luaL_error(L, "'setfenv' cannot change environment of given object");
    if (lua_type(L, 1) == LUA_TUSERDATA)
        markpeered(L, 1);
    return 1;
}

/**
 * debug.setmetatable, the one way a script sets a userdata's metatable: as the library's, and
 * an object box given a metatable other than its class has its class marked, so that checks
 * read the box alone.
 */
int debug_setmetatable(lua_State* L)
{
    const int t = lua_type(L, 2);
    luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
    lua_settop(L, 2);
    const auto given = reinterpret_cast<uintptr_t>(t == LUA_TTABLE ? lua_topointer(L, 2) : nullptr);
    lua_pushboolean(L, lua_setmetatable(L, 1));  // pops the metatable
    if (BoxHead* b = boxhead(L, 1))
    {
        const auto own = reinterpret_cast<uintptr_t>(b->cls) & ~kForeignClass;
        b->cls = reinterpret_cast<const void*>(given == own ? own : own | kForeignClass);
    }
    return 1;
}

}  // namespace

void luab_detail::pushscriptregistry(lua_State* L)
{
    pushowntable(L, &kScriptRegistry, nullptr);
}

void luab_detail::ownfunction(lua_State* L, int idx)
{
    idx = absindex(L, idx);
    pushowntable(L, &kOwnFunctions, "k");
    lua_pushvalue(L, idx);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void luab_detail::opendebug(lua_State* L)
{
    // Each stands in for the library's function of its name, which it holds as upvalue 1; a
    // name the interpreter's library lacks stays absent.
    static const luaL_Reg fns[] = {
        {"getregistry", debug_getregistry}, {"getlocal", debug_getlocal},
        {"setlocal", debug_setlocal},       {"getupvalue", debug_getupvalue},
        {"setupvalue", debug_setupvalue},   {"upvalueid", debug_upvalue},
        {"upvaluejoin", debug_upvalue},     {"getfenv", debug_getfenv},
        {"setfenv", debug_setfenv},         {"setmetatable", debug_setmetatable},
    };
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1))
    {
        for (const luaL_Reg& f : fns)
        {
            lua_getfield(L, -1, f.name);
            if (lua_iscfunction(L, -1))
            {
                lua_pushcclosure(L, f.func, 1);
                lua_setfield(L, -2, f.name);
            }
            else
            {
                lua_pop(L, 1);
            }
        }
    }
    lua_pop(L, 1);
}
