/*
 * Checks how script values travel between C++ and Lua. The first test covers the value type alone:
 * copying, retain counts and its typed readers. The fixture tests then follow a value in both
 * directions: pushed trees become Lua tables that a script inspects, and results of Lua handlers
 * come back as engine objects in an array. Handlers are reached through integer ids taken from
 * functions on the Lua stack, so each id must be made before the stack is cleared and a call is
 * tried.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bindings/luab_Lantern.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCString.h"
#include "scripting/lua/lantern_support/CCLuaValue.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "tests/scripting/lua/LuaStackFixture.h"

using namespace lantern;

TEST(CCLuaValueTest, CopiesOwnTheirPayloadAndObjectsAreRetainedPerCopy)
{
    CCArray* object = CCArray::create();
    object->retain();
    // The count is read after the extra retain, so every check below is relative to it: two live
    // copies give base + 2, and the end of the scope must bring it back to base.
    const unsigned int base = object->retainCount();
    {
        CCLuaValue a = CCLuaValue::ccobjectValue(object, "CCArray");
        EXPECT_EQ(base + 1, object->retainCount());
        CCLuaValue b(a);
        EXPECT_EQ(base + 2, object->retainCount());
        EXPECT_EQ("CCArray", b.getCCObjectTypename());
        // A string assigned over an object value gives the object up.
        b = CCLuaValue::stringValue("text");
        EXPECT_EQ(base + 1, object->retainCount());
        EXPECT_EQ(CCLuaValueTypeString, b.getType());
        // Self-assignment has to keep the text; an assignment that dropped the old payload before
        // reading the new one would lose it here.
        b = b;
        EXPECT_EQ("text", b.stringValue());
    }
    EXPECT_EQ(base, object->retainCount());
    object->release();

    EXPECT_EQ("", CCLuaValue::stringValue(static_cast<const char*>(nullptr)).stringValue());
    CCLuaValue f = CCLuaValue::floatValue(1.0f);
    // The float's bit pattern comes back as an integer: 1.0f reads as 0x3f800000, not as 1.
    EXPECT_EQ(0x3f800000, f.intValue());  // readers do not convert
    CCLuaValue d;
    EXPECT_EQ(CCLuaValueTypeInt, d.getType());
    EXPECT_EQ(0, d.intValue());

    CCLuaValueArray inner{CCLuaValue::intValue(1), CCLuaValue::stringValue("x")};
    CCLuaValueDict dict;
    dict["list"] = CCLuaValue::arrayValue(inner);
    CCLuaValue tree = CCLuaValue::dictValue(dict);
    CCLuaValue copy = tree;
    // Emptying the source dictionary must not reach the copy, which still holds its two-element
    // list.
    dict.clear();
    EXPECT_EQ(2u, copy.dictValue().at("list").arrayValue().size());
}

using CCLuaStackPushTest = lantern::test::LuaStackFixture;

TEST_F(CCLuaStackPushTest, ValueTreesBecomeTables)
{
    CCLuaValueDict dict;
    dict["b"] = CCLuaValue::intValue(2);
    dict["a"] = CCLuaValue::floatValue(0.1f);
    // The explicit length keeps all five bytes in C++, yet the script sees only 'ab': a string
    // inside a tree ends at its first zero byte, while pushString with a length, used below for
    // whole, keeps five.
    dict["s"] = CCLuaValue::stringValue(std::string("ab\0cd", 5));
    dict["list"] = CCLuaValue::arrayValue({CCLuaValue::intValue(1), CCLuaValue::intValue(2), CCLuaValue::intValue(3)});
    dict["empty"] = CCLuaValue::stringValue(static_cast<const char*>(nullptr));
    m_stack->push([&dict](CCLuaPushScope& lua) { lua.pushCCLuaValueDict(dict); });
    lua_setglobal(L, "t");
    m_stack->push([](CCLuaPushScope& lua) { lua.pushString("ab\0cd", 5); });
    lua_setglobal(L, "whole");
    // 0.1f widened to a double is not 0.1 but lies within 1e-7 of it, which shows the value passed
    // through as a float. Counting with pairs proves the list has exactly three keys, and
    // t.list[3] that they start at 1.
    expectLua("local n = 0 for k in pairs(t.list) do n = n + 1 end "
              "return (t.b == 2 and t.a ~= 0.1 and math.abs(t.a - 0.1) < 1e-7 and t.s == 'ab' and #whole == 5 and "
              "n == 3 and t.list[3] == 3 and t.empty == '') and 1 or 0");
}

TEST_F(CCLuaStackPushTest, ReturnArrayTakesResultsLastFirstAndOnlyEngineObjects)
{
    // The bindings are opened only if the CCObject metatable is not registered yet; the handlers
    // below need CCSize and pushed engine objects.
    luaL_getmetatable(L, "CCObject");
    if (lua_isnil(L, -1))
        luab_Lantern_open(L);
    lua_settop(L, 0);
    ASSERT_EQ(0, luaL_dostring(L, "return function(a, b) return a + b, 320 end"));
    // The id refers to the function on top of the stack and stays usable after lua_settop removes
    // the function itself.
    const int sum = luabfix_ref_function(L, -1, 0);
    ASSERT_EQ(0, luaL_dostring(L, "return function() return 44 end"));
    const int one = luabfix_ref_function(L, -1, 0);
    ASSERT_EQ(0, luaL_dostring(L, "return function(x) local s = CCSize:new(1, 2) luab.takeownership(s) return s, x, true, 'w' end"));
    const int mixed = luabfix_ref_function(L, -1, 0);
    lua_settop(L, 0);

    CCArray* results = CCArray::create();
    // The results of a call of the handler with the arguments the function pushes.
    const auto answers = [this](int handler, int numResults, CCArray* into, std::function<void(CCLuaPushScope&)> push) {
        // The value push returns is handed on as the argument count, so the lambda must push
        // exactly what the handler is to receive.
        return m_stack->executeFunctionReturnArray(handler, m_stack->push(push), numResults, into);
    };
    // The handler returns 44, 320 and the array is filled from the top of the stack, so 320 lands
    // at index 0 and 44 at index 1.
    EXPECT_EQ(1, answers(sum, 2, results, [](CCLuaPushScope& lua) {
        lua.pushInt(40);
        lua.pushInt(4);
    }));
    ASSERT_EQ(2u, results->count());
    EXPECT_EQ(320.0, static_cast<CCDouble*>(results->objectAtIndex(0))->getValue());
    EXPECT_EQ(44.0, static_cast<CCDouble*>(results->objectAtIndex(1))->getValue());
    EXPECT_EQ(0, lua_gettop(L));

    results->removeAllObjects();
    // Two results are requested but the handler gives one; Lua pads with nil, which adds no
    // element, so the count is 1.
    EXPECT_EQ(1, answers(one, 2, results, [](CCLuaPushScope&) {}));
    EXPECT_EQ(1u, results->count());

    // A size box is a value, not an engine object: skipped like nil.
    results->removeAllObjects();
    CCArray* object = CCArray::create();
    // Four results s, x, true, 'w' are read backwards: 'w', true, then the object. The size is
    // passed over, which leaves three.
    EXPECT_EQ(1, answers(mixed, 4, results, [object](CCLuaPushScope& lua) { lua.pushCCObject(object, "CCArray"); }));
    ASSERT_EQ(3u, results->count());
    EXPECT_STREQ("w", static_cast<CCString*>(results->objectAtIndex(0))->getCString());
    EXPECT_TRUE(static_cast<CCBool*>(results->objectAtIndex(1))->getValue());
    EXPECT_EQ(object, results->objectAtIndex(2));

    // An id that names no function: 1, the stack emptied, the array unchanged.
    m_stack->removeScriptHandler(one);
    lantern::test::StdoutCapture capture;
    EXPECT_EQ(1, answers(one, 1, results, [](CCLuaPushScope& lua) { lua.pushInt(1); }));
    EXPECT_NE(std::string::npos, capture.finish().find("does not reference a Lua function"));
    EXPECT_EQ(3u, results->count());
    // A null result array yields 0, unlike the 1 returned for an unknown id.
    EXPECT_EQ(0, answers(sum, 1, nullptr, [](CCLuaPushScope&) {}));
}
