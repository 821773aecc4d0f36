#ifndef LANTERN_TESTS_SCRIPTING_LUA_LUASTACKFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_LUASTACKFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {

/** A fresh Lua stack per test; every test ends with an empty Lua stack. */
class LuaStackFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_stack = CCLuaStack::create();
        m_stack->retain();
        L = m_stack->getLuaState();
    }

    void TearDown() override
    {
        EXPECT_EQ(0, lua_gettop(L));
        m_stack->release();
        CCPoolManager::purgePoolManager();
    }

    /** Runs a chunk that returns 1 when its checks pass; shows the log when it does not. */
    void expectLua(const std::string& code)
    {
        StdoutCapture capture;
        const int result = m_stack->executeString(code.c_str());
        const std::string log = capture.finish();
        EXPECT_EQ(1, result) << log;
        EXPECT_EQ(0, lua_gettop(L));
    }

    /** Runs a chunk and returns what it logged. */
    std::string logOf(const std::string& code, int* result = nullptr)
    {
        StdoutCapture capture;
        const int r = m_stack->executeString(code.c_str());
        if (result)
            *result = r;
        EXPECT_EQ(0, lua_gettop(L));
        return capture.finish();
    }

    CCLuaStack* m_stack = nullptr;
    lua_State* L = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
