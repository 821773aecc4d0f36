#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LUAENGINEFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_LUAENGINEFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "tests/scripting/lua/bindings/BindingScript.h"

namespace lantern {
namespace test {

/** The Lua engine installed, so that engine assertions inside a bound call become Lua errors. */
class LuaEngineFixture : public ::testing::Test, public BindingScript
{
protected:
    struct Case
    {
        std::string expr;
        std::string expected;
    };

    void SetUp() override { install(); }

    void TearDown() override
    {
        EXPECT_EQ(0, lua_gettop(L));
        uninstall();
        CCPoolManager::purgePoolManager();
    }

    /** Runs statements through the engine; they must not fail. */
    void run(const std::string& code) { EXPECT_EQ("", statements(code)) << code; }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->expr)) << c->expr;
    }
};

}  // namespace test
}  // namespace lantern

#endif
