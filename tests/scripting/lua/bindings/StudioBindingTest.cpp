// The Studio module on a new Lua state: its classes with their Lua bases, the classes the
// hand-written additions extend, its global constants and the armature's blend-protocol view.

#include <gtest/gtest.h>

#include "LuaEngineFixture.h"

namespace lantern {
namespace test {
namespace {

class StudioBindingTest : public LuaEngineFixture
{
};

TEST_F(StudioBindingTest, ClassesExistWithTheirLuaBases)
{
    // The classes the hand-written Studio additions extend must be there when they run.
    const char* const extended[] = {"Widget", "CheckBox", "Slider", "TextField", "PageView", "ListView",
                                    "LayoutParameter", "CCArmatureAnimation", "CCArmatureDataManager"};
    for (const char* name : extended)
    {
        EXPECT_EQ("table", eval("type(" + std::string(name) + ")")) << name;
        luaL_getmetatable(L, name);
        EXPECT_TRUE(lua_istable(L, -1)) << name;
        lua_pop(L, 1);
    }
    const Case cases[] = {
        // Inherited through the Lua base: CCNode's functions on a widget and an armature.
        {"type(Widget.setPosition), type(CCArmature.getChildren)", "function,function"},
        // The animation's and the tween's base has no class table: nothing of CCObject's.
        {"CCArmatureAnimation.retain, CCTween.release", "nil,nil"},
        {"type(UIHelper), UIHelper.retain", "table,nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
