#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LABELBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LABELBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "label_nodes/CCLabelBMFont.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/luab/luab.h"
#include "tests/lantern/sprite_nodes/SpriteFixture.h"

namespace lantern {
namespace test {

/**
 * Label bindings driven from Lua: a headless GL surface and the Lua engine installed, so that
 * engine assertions inside a script call become Lua errors. eval() gives an expression's results
 * joined by "," (through tostring), or "error: " and the message without its position.
 */
class LabelBindingFixture : public SpriteFixture
{
protected:
    struct Case
    {
        const char* expr;
        const char* expected;
    };

    void SetUp() override
    {
        SpriteFixture::SetUp();
        engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        engine->getLuaStack()->executeString(R"(
            function show(...)
                local t = {}
                for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end
                return table.concat(t, ',')
            end
            function try(f)
                local ok, r = pcall(f)
                if ok then return r end
                return 'error: ' .. string.gsub(tostring(r), '^[^\n]-:%d+: ', '')
            end)");
        lua_getglobal(L, "try");
        ASSERT_TRUE(lua_isfunction(L, -1));
        lua_pop(L, 1);
    }

    void TearDown() override
    {
        CCScriptEngineManager::purgeSharedManager();
        CCPoolManager::purgePoolManager();
        CCLabelBMFont::purgeCachedData();
        SpriteFixture::TearDown();
    }

    /** Runs statements inside a script call; "" or the error as eval() gives it. */
    std::string run(const std::string& code)
    {
        return call("(function() " + code + "\n return '' end)()");
    }

    std::string eval(const std::string& expr) { return call("show(" + expr + ")"); }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->expr)) << c->expr;
    }

    /** The engine object held by a Lua global. */
    template <typename T>
    T* object(const char* global)
    {
        lua_getglobal(L, global);
        CCObject* o = static_cast<CCObject*>(luab_tousertype(L, -1, nullptr));
        lua_pop(L, 1);
        return dynamic_cast<T*>(o);
    }

    CCLuaEngine* engine = nullptr;
    lua_State* L = nullptr;

private:
    std::string call(const std::string& expr)
    {
        const std::string code = "out_ = try(function() return " + expr + " end)";
        lua_pushnil(L);
        lua_setglobal(L, "out_");
        engine->getLuaStack()->executeString(code.c_str());
        lua_getglobal(L, "out_");
        const char* s = lua_tostring(L, -1);
        std::string out = s ? s : "(no result)";
        lua_pop(L, 1);
        return out;
    }
};

}  // namespace test
}  // namespace lantern

#endif
