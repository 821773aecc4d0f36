#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LUAENGINEFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LUAENGINEFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"

namespace lantern {
namespace test {

/** The Lua engine installed, so that engine assertions inside a bound call become Lua errors;
 *  chunks run through the engine's stack. */
class LuaEngineFixture : public ::testing::Test
{
protected:
    struct Case
    {
        std::string expr;
        std::string expected;
    };

    void SetUp() override
    {
        engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        // eval's helper: the results joined by ",", or "error: " and the message without the
        // chunk position.
        run("local function pack(...) return {n = select('#', ...), ...} end\n"
            "function __eval(f)\n"
            "  local r = pack(pcall(f))\n"
            "  local n = r.n\n"
            "  if not r[1] then return 'error: ' .. (tostring(r[2]):gsub('^%[string \"\"%]:%d+: ', '')) end\n"
            "  local out = {}\n"
            "  for i = 2, n do out[#out + 1] = tostring(r[i]) end\n"
            "  return table.concat(out, ',')\n"
            "end");
    }

    void TearDown() override
    {
        EXPECT_EQ(0, lua_gettop(L));
        CCScriptEngineManager::purgeSharedManager();
        CCPoolManager::purgePoolManager();
    }

    /** Runs a chunk through the engine; it must not fail. */
    void run(const std::string& code)
    {
        lua_pushstring(L, "does not compile");
        lua_setglobal(L, "__failed");
        const std::string wrapped =
            "local ok, e = pcall(function()\n" + code + "\nend)\n__failed = (not ok) and tostring(e) or nil";
        engine->executeString(wrapped.c_str());
        lua_getglobal(L, "__failed");
        const char* failed = lua_tostring(L, -1);
        EXPECT_EQ(nullptr, failed) << code << "\n" << (failed ? failed : "");
        lua_pop(L, 1);
    }

    /** The expression's results, through tostring, joined by ","; or "error: " and the message. */
    std::string eval(const std::string& expr)
    {
        lua_pushnil(L);
        lua_setglobal(L, "__out");
        engine->executeString(("__out = __eval(function() return " + expr + "\nend)").c_str());
        lua_getglobal(L, "__out");
        const char* out = lua_tostring(L, -1);
        std::string result = out ? out : "(does not compile)";
        lua_pop(L, 1);
        return result;
    }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->expr)) << c->expr;
    }

    /** The engine object that the Lua global holds, or null. */
    template <class T>
    T* global(const char* name)
    {
        lua_getglobal(L, name);
        void* p = lua_isuserdata(L, -1) ? luab_tousertype(L, -1, nullptr) : nullptr;
        lua_pop(L, 1);
        return p ? dynamic_cast<T*>(static_cast<CCObject*>(p)) : nullptr;
    }

    /** Pushes an engine object into the Lua global under a type name. */
    void setGlobal(const char* name, CCObject* object, const char* type)
    {
        luabfix_pushusertype_ccobject(L, static_cast<int>(object->objectId), &object->scriptId, object, type);
        lua_setglobal(L, name);
    }

    /** The number of Lua functions kept under handler ids. */
    int handlerCount()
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
    lua_State* L = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
