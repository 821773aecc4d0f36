/*
 * Tests the registry in which CCLuaBridge keeps Lua functions under integer ids: retaining counts
 * up, releasing counts down, and pushing finds the function again. The functions start as Lua
 * globals, pass through retainGlobal once, and are then known by id alone, as release and push
 * take no Lua state.
 */
#include <gtest/gtest.h>

#include "scripting/lua/LuaStackFixture.h"
#include "scripting/lua/lantern_support/CCLuaBridge.h"
#include "support/ScopedLogLevel.h"

namespace lantern {
namespace test {

class CCLuaBridgeTest : public LuaStackFixture
{
protected:
    // Retains the global of that name and returns its id; count receives the retain count after
    // the call. The pop removes the global fetched here.
    int retainGlobal(const char* name, int* count)
    {
        lua_getglobal(L, name);
        const int id = CCLuaBridge::retainLuaFunction(L, -1, count);
        lua_pop(L, 1);
        return id;
    }
};

TEST_F(CCLuaBridgeTest, ReleaseBeforeAnyRetainLogsMissingTable)
{
    StdoutCapture capture;
    EXPECT_EQ(0, CCLuaBridge::releaseLuaFunctionById(1));
    EXPECT_NE(std::string::npos,
              capture.finish().find("CCLuaBridge::releaseLuaFunctionById() - LUA_BRIDGE_REGISTRY_FUNCTION not exists"));
}

TEST_F(CCLuaBridgeTest, RetainCountsAndReleaseLines)
{
    lantern::test::ScopedLogLevel debugLog;
    m_stack->executeString("f = function() end g = function() end");
    int count = 0;
    const int id = retainGlobal("f", &count);
    EXPECT_EQ(1, count);
    EXPECT_EQ(id, retainGlobal("f", &count));
    EXPECT_EQ(2, count);
    const int other = retainGlobal("g", &count);
    EXPECT_EQ(id + 1, other);
    EXPECT_EQ(1, count);

    StdoutCapture capture;
    // The count goes from 2 to 1 to 0. The second release drops the function and the third finds
    // no such id; both answer 0, so only the log tells them apart.
    EXPECT_EQ(1, CCLuaBridge::releaseLuaFunctionById(id));
    EXPECT_EQ(0, CCLuaBridge::releaseLuaFunctionById(id));
    EXPECT_EQ(0, CCLuaBridge::releaseLuaFunctionById(id));
    const std::string log = capture.finish();
    char line[160];
    snprintf(line, sizeof line, "function id %d retain count = 1", id);
    EXPECT_NE(std::string::npos, log.find(line)) << log;
    snprintf(line, sizeof line, "function id %d released", id);
    EXPECT_NE(std::string::npos, log.find(line)) << log;
    snprintf(line, sizeof line, "function id %d not found", id);
    EXPECT_NE(std::string::npos, log.find(line)) << log;

    // A released function gets a fresh id; the other one is still there.
    EXPECT_EQ(other + 1, retainGlobal("f", &count));
    // A push that succeeds answers -1, the stack index of the function.
    EXPECT_EQ(-1, CCLuaBridge::pushLuaFunctionById(other));
    lua_getglobal(L, "g");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pop(L, 2);
}

TEST_F(CCLuaBridgeTest, PushOfUnknownIdLeavesStack)
{
    m_stack->executeString("f = function(t) result = t.x end");
    int count = 0;
    const int id = retainGlobal("f", &count);
    // This id was never handed out. The answer 0 comes with an untouched stack, so a caller has
    // nothing to pop.
    EXPECT_EQ(0, CCLuaBridge::pushLuaFunctionById(id + 100));
    EXPECT_EQ(0, lua_gettop(L));

    CCLuaValueDict dict;
    dict["x"] = CCLuaValue::stringValue("called");
    ASSERT_EQ(-1, CCLuaBridge::pushLuaFunctionById(id));
    EXPECT_EQ(1, lua_gettop(L));
    m_stack->push([&dict](CCLuaPushScope& lua) { lua.pushCCLuaValueDict(dict); });
    // The call consumes the function and its one argument, which leaves the stack empty.
    m_stack->executeFunction(1);
    EXPECT_EQ(0, lua_gettop(L));
    lua_getglobal(L, "result");
    EXPECT_STREQ("called", lua_tostring(L, -1));
    lua_pop(L, 1);
}

}  // namespace test
}  // namespace lantern
