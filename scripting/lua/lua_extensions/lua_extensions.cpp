#include "scripting/lua/lua_extensions/lua_extensions.h"

#include "scripting/lua/lua_extensions/LuaSocketScripts.h"
#include "scripting/lua/lua_extensions/lpack.h"
#include "scripting/lua/lua_extensions/lsqlite3.h"

// Open functions of the packaged module archives.
extern "C" {
int luaopen_cjson_safe(lua_State* L);
int luaopen_zlib(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
int luaopen_lfs(lua_State* L);
}

// socket.sleep with a NaN never returns: the library's sleep loop retries forever. Refused here;
// every other number goes to the library's own sleep.
static int socketSleep(lua_State* L)
{
    const lua_Number seconds = luaL_checknumber(L, 1);
    if (seconds != seconds)
        return luaL_argerror(L, 1, "a number of seconds expected, got NaN");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

static int luaopen_socket_core_checked(lua_State* L)
{
    const int results = luaopen_socket_core(L);
    if (results >= 1 && lua_istable(L, -results))
    {
        lua_getfield(L, -results, "sleep");
        if (lua_isfunction(L, -1))
        {
            lua_pushcclosure(L, socketSleep, 1);
            lua_setfield(L, -results - 1, "sleep");
        }
        else
        {
            lua_pop(L, 1);
        }
    }
    return results;
}

static const luaL_Reg luax_exts[] = {
    {"cjson", luaopen_cjson_safe},
    {"zlib", luaopen_zlib},
    {"pack", luaopen_pack},
    {"socket.core", luaopen_socket_core_checked},
    {"mime.core", luaopen_mime_core},
    {"lfs", luaopen_lfs},
    {"lsqlite3", luaopen_lsqlite3},
    {nullptr, nullptr}};

void luaopen_lua_extensions(lua_State* L)
{
    const int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1))
    {
        lua_settop(L, top);
        return;
    }
    lua_getfield(L, -1, "preload");
    if (!lua_istable(L, -1))
    {
        lua_settop(L, top);
        return;
    }
    for (const luaL_Reg* lib = luax_exts; lib->func; ++lib)
    {
        lua_pushcfunction(L, lib->func);
        lua_setfield(L, -2, lib->name);
    }
    for (const lantern::LuaSocketScript* script = lantern::kLuaSocketScripts; script->name; ++script)
    {
        // The compiled chunk is the same function, loaded without parsing; the text serves
        // when there is none or this interpreter refuses its format.
        if (script->compiled && luaL_loadbuffer(L, script->compiled, script->compiledLength, script->name) == 0)
        {
            lua_setfield(L, -2, script->name);
            continue;
        }
        if (script->compiled)
            lua_pop(L, 1);
        if (luaL_loadbuffer(L, script->source, script->length, script->name) == 0)
            lua_setfield(L, -2, script->name);
        else
            lua_pop(L, 1);  // an installed module that does not compile stays unavailable
    }
    lua_settop(L, top);
}
