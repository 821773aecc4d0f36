#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_BINDINGSCRIPT_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_BINDINGSCRIPT_H

#include <string>

#include "cocoa/CCObject.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"

namespace lantern {
namespace test {

/**
 * Script code run by the installed Lua engine, as the engine runs a game's scripts: engine
 * assertions inside a bound call become Lua errors. Fixtures hold one, install it in SetUp and
 * uninstall it in TearDown.
 */
class BindingScript
{
public:
    void install()
    {
        engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        stack = engine->getLuaStack();
        L = stack->getLuaState();
        stack->executeString(
            "function __binding_results(ok, ...)\n"
            "  if not ok then return 'error: ' .. (string.gsub(tostring((...)), '^[^\\n]-:%d+: ', '')) end\n"
            "  local t = {}\n"
            "  for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
            "  return table.concat(t, ',')\n"
            "end");
    }

    void uninstall() { CCScriptEngineManager::purgeSharedManager(); }

    /**
     * Runs the body as a function inside a script call: its results through tostring joined by
     * ",", or "error: " and the message without its chunk position.
     */
    std::string results(const std::string& body)
    {
        lua_pushnil(L);
        lua_setglobal(L, "__binding_out");
        stack->executeString(("__binding_out = __binding_results(pcall(function()\n" + body + "\nend))").c_str());
        lua_getglobal(L, "__binding_out");
        const char* out = lua_tostring(L, -1);
        std::string result = out ? out : "(does not compile)";
        lua_pop(L, 1);
        return result;
    }

    /** Runs statements; "" or the error as results() gives it. */
    std::string statements(const std::string& code) { return results("(function()\n" + code + "\nend)()"); }

    /** The results of an expression list. */
    std::string eval(const std::string& expr) { return results("return " + expr); }

    /** The engine object that a Lua global holds (null for nil or a destroyed object). */
    template <class T>
    T* global(const char* name)
    {
        lua_getglobal(L, name);
        void* p = lua_isuserdata(L, -1) ? luab_tousertype(L, -1, nullptr) : nullptr;
        lua_pop(L, 1);
        return p ? dynamic_cast<T*>(static_cast<CCObject*>(p)) : nullptr;
    }

    /** Makes an engine object a Lua global under a type name. */
    void setGlobal(const char* name, CCObject* object, const char* type)
    {
        luabfix_pushusertype_ccobject(L, static_cast<int>(object->objectId), &object->scriptId, object, type);
        lua_setglobal(L, name);
    }

    /** The number of Lua functions kept under handler ids. */
    int handlerCount() { return handlerCount(L); }

    /** The number of Lua functions the state keeps under handler ids. */
    static int handlerCount(lua_State* L)
    {
        lua_pushstring(L, LUABFIX_REFID_FUNCTION_MAPPING);
        lua_rawget(L, LUA_REGISTRYINDEX);
        int n = 0;
        if (lua_istable(L, -1))
        {
            lua_pushnil(L);
            while (lua_next(L, -2))
            {
                ++n;
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
        return n;
    }

    /** A bound call's argument error as the binding words it. */
    static std::string argError(const std::string& fn, int index, const std::string& given,
                                const std::string& expected)
    {
        return "error: error in function '" + fn + "'.\n     argument #" + std::to_string(index) + " is '" +
               given + "'; '" + expected + "' expected.\n";
    }

    CCLuaEngine* engine = nullptr;
    CCLuaStack* stack = nullptr;
    lua_State* L = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
