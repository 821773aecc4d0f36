#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_ACTIONBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_ACTIONBINDINGFIXTURE_H

#include <string>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "support/HeadlessGL.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

namespace lantern {
namespace test {

/**
 * The Lua engine with helpers for action scripts: err(f, ...) gives the first line of the error
 * that f raises ("no error" when it returns), asserted(f, ...) whether that error is an engine
 * assertion, and the global node `n` is a fresh CCNode that the actions run on.
 */
class ActionBindingTest : public LuaEngineFixture
{
protected:
    void SetUp() override
    {
        LuaEngineFixture::SetUp();
        run("function err(f, ...)\n"
            "  local ok, m = pcall(f, ...)\n"
            "  if ok then return 'no error' end\n"
            "  return (string.match(string.gsub(tostring(m), '^[^\\n]-:%d+: ', ''), '^[^\\n]*'))\n"
            "end\n"
            "function asserted(f, ...)\n"
            "  return string.find(err(f, ...), 'ASSERT FAILED ON LUA EXECUTE: ', 1, true) == 1\n"
            "end\n"
            "function kind(o) return luab.type(o) end\n"
            "function pt(p) return p.x .. ' ' .. p.y end\n"
            "n = CCNode:create()\n"
            "n:retain()");
        global<CCNode>("n")->onEnter();  // a running node: its actions start unpaused
    }

    void TearDown() override
    {
        if (CCNode* n = global<CCNode>("n"))
            if (n->isRunning())
                n->onExit();
        run("n:stopAllActions() n:release() n = nil");
        CCDirector::sharedDirector()->getActionManager()->removeAllActions();
        drain();
        LuaEngineFixture::TearDown();
    }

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

    /** Frames of the action manager, each followed by a drained autorelease pool. */
    void step(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
        {
            CCDirector::sharedDirector()->getActionManager()->update(dt);
            drain();
        }
    }

    static void drain() { CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear(); }
};

/** The action scripts with a GL context, for nodes and grids that want textures or shaders. */
class ActionGLBindingTest : public ActionBindingTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        ActionBindingTest::SetUp();
    }

    void TearDown() override
    {
        ActionBindingTest::TearDown();
        CCConfiguration::purgeConfiguration();
    }

    HeadlessGL gl{8, 8};
};

}  // namespace test
}  // namespace lantern

#endif
