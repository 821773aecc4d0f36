#include "scripting/lua/lantern_support/LuaNativeDepth.h"

#ifdef LUAJIT_VERSION

namespace {

// PUC Lua's limit of nested C calls.
const int kMaxNativeDepth = 200;
thread_local int t_depth = 0;

struct Depth
{
    Depth() { ++t_depth; }
    ~Depth() { --t_depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
};

/** The library function in upvalue 1, called with the arguments, one level deeper. */
int bounded(lua_State* L)
{
    if (t_depth >= kMaxNativeDepth)
        return luaL_error(L, "C stack overflow");
    Depth depth;  // unwound with a Lua error as well
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/** coroutine.wrap, whose function resumes the coroutine from C: bounded too. */
int boundedWrap(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    lua_pushcclosure(L, bounded, 1);
    return 1;
}

void replace(lua_State* L, const char* library, const char* name, lua_CFunction with)
{
    lua_getglobal(L, library);
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, name);
        if (lua_isfunction(L, -1))
        {
            lua_pushcclosure(L, with, 1);
            lua_setfield(L, -2, name);
        }
        else
        {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

void lantern::boundNativeRecursion(lua_State* L)
{
    replace(L, "string", "gsub", bounded);
    replace(L, "coroutine", "resume", bounded);
    replace(L, "coroutine", "wrap", boundedWrap);
    replace(L, "_G", "tostring", bounded);
}

#else

void lantern::boundNativeRecursion(lua_State*)
{
}

#endif
