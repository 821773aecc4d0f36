#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_SPRITEBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_SPRITEBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/BindingScript.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {

/**
 * The Lua engine installed on a small GL surface, so that engine assertions inside a script call
 * become Lua errors. DIR names the sprite fixtures directory (sheet.png: an 8 x 8 image whose
 * top half is red and green, bottom half blue and white; sheet.plist: its frames red.png,
 * green.png and blue.png; animations.plist: the animation "blink").
 */
class SpriteBindingTest : public ::testing::Test, public BindingScript
{
protected:
    struct Case
    {
        std::string expr;
        std::string expected;
    };

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        install();
        const std::string helpers =
            "DIR = '" + fixturePath("scripting/sprites") + "/'\n"
            "function kind(o) return luab.type(o) end\n"
            "function rect(r) return r.origin.x, r.origin.y, r.size.width, r.size.height end\n"
            "function sheet() CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile("
            "DIR .. 'sheet.plist') end\n"
            "return 1\n";
        ASSERT_EQ(1, stack->executeString(helpers.c_str()));
        lua_settop(L, 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(0, lua_gettop(L));
        uninstall();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCPoolManager::purgePoolManager();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
    }

    /** Runs a chunk inside a script call, as results() does. */
    std::string run(const std::string& code) { return results(code); }

    /** The results of an expression, or of a chunk that has its own return statement. */
    std::string eval(const std::string& expr)
    {
        return results(expr.find("return ") == std::string::npos ? "return " + expr : expr);
    }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->expr)) << c->expr;
    }

    HeadlessGL gl{8, 8};
};

}  // namespace test
}  // namespace lantern

#endif
