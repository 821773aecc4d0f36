// The element check of array arguments.

#include <string>

#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "scripting/lua/lantern_support/luab_array.h"
#include "support/LuaTestState.h"

using namespace lantern;

TEST(LuabArrayTest, PassesOnlyArraysOfTheElementClass)
{
    lantern::test::LuaTestState lua;
    lua_State* L = lua.L;
    luab_usertype(L, "CCArray");
    CCArray* ints = CCArray::create(CCInteger::create(1), CCInteger::create(2), nullptr);
    CCArray* mixed = CCArray::create(CCInteger::create(1), CCString::create("2"), nullptr);
    CCArray* empty = CCArray::create();
    struct Case
    {
        CCArray* array;
        int passes;
    };
    const Case cases[] = {{ints, 1}, {mixed, 0}, {empty, 1}, {nullptr, 1}};
    for (const Case& c : cases)
    {
        if (c.array)
            luab_pushusertype(L, static_cast<CCObject*>(c.array), "CCArray");
        else
            lua_pushnil(L);
        luab_CheckError err{0, 0, nullptr};
        EXPECT_EQ(c.passes, luab_isarrayof<CCInteger>(L, 1, "CCArray of CCInteger", &err));
        EXPECT_EQ(c.passes ? 0 : 1, err.argIndex);
        EXPECT_EQ(std::string(c.passes ? "" : "CCArray of CCInteger"), err.expected ? err.expected : "");
        lua_settop(L, 0);
    }
    CCPoolManager::purgePoolManager();
}
