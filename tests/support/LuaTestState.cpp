/*
 * Runs Lua chunks in protected mode and turns their results or errors into strings, putting the
 * stack back to its former height afterwards. forwardRemovals links the state to the shared script
 * engine, a link the destructor has to cut before it closes the state.
 */
#include "support/LuaTestState.h"

#include "scripting/lua/lantern_support/luab_fix.h"
#include "support/RecordingScriptEngine.h"

namespace lantern {
namespace test {

LuaTestState::LuaTestState() : L(luaL_newstate())
{
    luaL_openlibs(L);
    luabfix_open(L);
    luab_open(L);
    // The runtime's entries for tests to read: a script's debug.getregistry answers its own table.
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setglobal(L, "REGISTRY");
}

LuaTestState::~LuaTestState()
{
    // The engine's hook holds this state's raw pointer, so the engine is removed before lua_close.
    if (m_forwarding)
        RecordingScriptEngine::uninstall();
    lua_close(L);
}

std::string LuaTestState::run(const std::string& code)
{
    int top = lua_gettop(L);
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 0, 0) != 0)
        result = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(non-string error)";
    lua_settop(L, top);
    return result;
}

std::string LuaTestState::eval(const std::string& expr)
{
    int top = lua_gettop(L);
    std::string code = "return " + expr;
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
    {
        result = std::string("error: ") + (lua_isstring(L, -1) ? lua_tostring(L, -1) : "?");
    }
    else
    {
        lua_getglobal(L, "tostring");
        int f = lua_gettop(L);
        // The results lie between top and the tostring function at f. Going through tostring also
        // covers nil and booleans, for which lua_tostring gives null: "1, nil" becomes "1,nil",
        // and no results give "".
        for (int i = top + 1; i < f; ++i)
        {
            lua_pushvalue(L, f);
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            if (i > top + 1)
                result += ",";
            result += lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return result;
}

void LuaTestState::forwardRemovals()
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    lua_State* state = L;
    // Captures the state pointer by value, not this object.
    engine->onCall = [state](const RecordingScriptEngine::Call& c) {
        if (c.name == "removeScriptObjectByCCObject" && c.object)
            luabfix_remove_ccobject_by_refid(state, c.object->scriptId);
    };
    m_forwarding = true;
}

}  // namespace test
}  // namespace lantern
