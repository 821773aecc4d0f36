// The layer and scene tables driven from Lua.

#include <gtest/gtest.h>

#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

using namespace lantern;

namespace {

// Uses the shared engine fixture as it is and just names the suite.
class CCLayerBindingTest : public test::LuaEngineFixture
{
};

// Flags are set from Lua and read back both there and in C++. Switching a flag takes a boolean or
// nil, which means false, while a number such as 1 is refused instead of being taken as true.
TEST_F(CCLayerBindingTest, LayerFlagsAndTheirErrors)
{
    run("layer = CCLayer:create()");
    CCLayer* layer = global<CCLayer>("layer");
    ASSERT_NE(layer, nullptr);
    // A setter returns no value. Lua fills that with nil when another expression follows it and
    // drops it at the end, so two setters give 'nil' and a single one gives ''.
    const Case cases[] = {
        {"luab.type(layer), layer:isKeypadEnabled(), layer:isAccelerometerEnabled()", "CCLayer,false,false"},
        {"layer:setKeypadEnabled(true), layer:setAccelerometerEnabled(true)", "nil"},
        {"layer:isKeypadEnabled(), layer:isAccelerometerEnabled()", "true,true"},
        {"layer:setAccelerometerInterval(0.25)", ""},
        {"layer:setKeypadEnabled(nil), layer:isKeypadEnabled()", "nil,false"},
        {"CCLayer.create()", argError("create", 1, "[no object]", "CCLayer")},
        {"layer:create()", argError("create", 1, "CCLayer", "CCLayer")},
        {"layer:setKeypadEnabled(1)", argError("setKeypadEnabled", 2, "number", "boolean")},
        {"layer:setAccelerometerInterval()", argError("setAccelerometerInterval", 2, "[no object]", "number")},
        {"layer:isAccelerometerEnabled(false)", argError("isAccelerometerEnabled", 2, "boolean", "[no object]")},
        {"CCLayer.isKeypadEnabled(nil)", "error: invalid 'self' in function 'isKeypadEnabled'"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The calls refused in the table must not have changed anything: the accelerometer is still
    // on, and the keypad is off because of the row that passed nil.
    EXPECT_TRUE(layer->isAccelerometerEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
}

// A scene answers the layer's methods, but create checks for its own class table.
TEST_F(CCLayerBindingTest, SceneIsALayer)
{
    run("scene = CCScene:create()");
    ASSERT_NE(global<CCScene>("scene"), nullptr);
    // The last row calls the layer's function with an array: an object of an unrelated class is
    // refused by type, with both class names in the message.
    const Case cases[] = {
        {"luab.type(scene), scene:isKeypadEnabled()", "CCScene,false"},
        {"scene:setKeypadEnabled(true), scene:isKeypadEnabled()", "nil,true"},
        {"CCScene.create()", argError("create", 1, "[no object]", "CCScene")},
        {"CCScene:create(1)", argError("create", 2, "number", "[no object]")},
        {"CCLayer.isKeypadEnabled(CCArray:create())", argError("isKeypadEnabled", 1, "CCArray", "CCLayer")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
