#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_SPRITEBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_SPRITEBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"
#include "script_support/CCScriptSupport.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {

/**
 * The Lua engine installed on a small GL surface, so that engine assertions inside a script call
 * become Lua errors. DIR names the sprite fixtures directory (sheet.png: an 8 x 8 image whose
 * top half is red and green, bottom half blue and white; sheet.plist: its frames red.png,
 * green.png and blue.png; animations.plist: the animation "blink").
 */
class SpriteBindingTest : public ::testing::Test
{
protected:
    struct Case
    {
        const char* expr;
        const char* expected;
    };

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        const std::string dir = fixturePath("scripting/sprites");
        const std::string helpers =
            "DIR = '" + dir + "/'\n"
            "function __eval(f)\n"
            "  local function pack(...) return select('#', ...), {...} end\n"
            "  local n, r = pack(pcall(f))\n"
            "  if not r[1] then\n"
            "    return 'error: ' .. (string.gsub(tostring(r[2]), '^%[string \".-\"%]:%d+: ', ''))\n"
            "  end\n"
            "  local out = {}\n"
            "  for i = 2, n do out[#out + 1] = tostring(r[i]) end\n"
            "  return table.concat(out, ',')\n"
            "end\n"
            "function kind(o) return luab.type(o) end\n"
            "function rect(r) return r.origin.x, r.origin.y, r.size.width, r.size.height end\n"
            "function sheet() CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile("
            "DIR .. 'sheet.plist') end\n"
            "return 1\n";
        ASSERT_EQ(1, engine->getLuaStack()->executeString(helpers.c_str()));
        lua_settop(L, 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(0, lua_gettop(L));
        CCScriptEngineManager::purgeSharedManager();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCPoolManager::purgePoolManager();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
    }

    /** Runs a chunk inside a script call: its results joined by "," through tostring, or
     *  "error: " and the message without its position. */
    std::string run(const std::string& code)
    {
        const std::string chunk = "__out = __eval(function() " + code + "\nend)\nreturn 1";
        EXPECT_EQ(1, engine->getLuaStack()->executeString(chunk.c_str())) << code;
        lua_getglobal(L, "__out");
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, 0);
        return out;
    }

    /** The results of an expression, or of a chunk that has its own return statement. */
    std::string eval(const std::string& expr)
    {
        return run(expr.find("return ") == std::string::npos ? "return " + expr : expr);
    }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->expr)) << c->expr;
    }

    /** The engine object that a Lua global holds (null for nil or a destroyed object). */
    template <class T>
    T* global(const char* name)
    {
        lua_getglobal(L, name);
        CCObject* o = lua_isuserdata(L, -1) ? static_cast<CCObject*>(luab_tousertype(L, -1, nullptr)) : nullptr;
        lua_pop(L, 1);
        return dynamic_cast<T*>(o);
    }

    /** Makes an engine object a Lua global. */
    void setGlobal(const char* name, CCObject* o, const char* type)
    {
        luabfix_pushusertype_ccobject(L, static_cast<int>(o->objectId), &o->scriptId, o, type);
        lua_setglobal(L, name);
    }

    CCLuaEngine* engine = nullptr;
    lua_State* L = nullptr;
    HeadlessGL gl{8, 8};
};

}  // namespace test
}  // namespace lantern

#endif
