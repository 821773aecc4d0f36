// The multiplex layer table driven from Lua.

#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerMultiplex.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

using namespace lantern;

namespace {

// Drives a three-layer multiplex from Lua and checks it from both sides: the script makes layers
// and switches between them, while C++ reads the same objects through global() pointers. shown()
// takes the multiplex's single child as the visible layer and gives null for a different child
// count. The first test is one sequence, where a switch starts from the index the previous one
// left. The second checks that a bad array is refused before its layers are touched.
class CCLayerMultiplexBindingTest : public test::LuaEngineFixture
{
protected:
    /** The layer the multiplex shows: its one child. */
    CCObject* shown(CCLayerMultiplex* m) { return m->getChildrenCount() == 1 ? m->getChildren()->objectAtIndex(0) : nullptr; }
};

TEST_F(CCLayerMultiplexBindingTest, CreateFormsAndSwitching)
{
    run("layers = {CCLayer:create(), CCLayer:create(), CCLayer:create()}\n"
        "a = CCArray:create()\n"
        "for _, l in ipairs(layers) do a:addObject(l) end\n"
        "m = CCLayerMultiplex:createWithArray(a)\n"
        "one = CCLayerMultiplex:createWithLayer(CCLayer:create())\n"
        "first, third = layers[1], layers[3]");
    CCLayerMultiplex* m = global<CCLayerMultiplex>("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ("CCLayerMultiplex,CCLayerMultiplex", eval("luab.type(m), luab.type(one)"));
    EXPECT_EQ(shown(m), global<CCLayer>("first"));
    EXPECT_EQ(global<CCLayerMultiplex>("one")->getLayers()->count(), 1u);

    // Indexes count from zero, so 2 picks the layer that Lua knows as layers[3].
    run("m:switchTo(2)");
    EXPECT_EQ(shown(m), global<CCLayer>("third"));
    // With three layers, 3 is the first index out of range, and 2^40 must fail like it instead of
    // wrapping round to a valid one. The rows run while index 2 is enabled, which the check after
    // them relies on.
    const Case cases[] = {
        {"m:switchTo(3)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid index in MultiplexLayer switchTo message"},
        {"m:switchToAndReleaseMe(3)",
         "error: ASSERT FAILED ON LUA EXECUTE: Invalid index in MultiplexLayer switchTo message"},
        {"m:switchTo(2^40)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid index in MultiplexLayer switchTo message"},
        {"m:switchTo()", argError("switchTo", 2, "[no object]", "number")},
        {"CCLayerMultiplex:createWithLayer(nil)", "nil"},
        {"CCLayerMultiplex:create():addLayer(CCLayer:create())",
         "error: ASSERT FAILED ON LUA EXECUTE: CCLayerMultiplex::addLayer: the multiplex was made without layers; "
         "nothing is added"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ(m->getEnabledLayer(), 2u);  // the failed calls changed nothing

    // Negative and NaN indexes become 0.
    run("m:switchTo(-1)");
    EXPECT_EQ(m->getEnabledLayer(), 0u);
    // Index 2 is set again so that the 0 read after the NaN call shows a change and is not left
    // over from the -1 call.
    run("m:switchTo(2)");
    run("m:switchTo(0/0)");
    EXPECT_EQ(m->getEnabledLayer(), 0u);

    // The shown layer leaves the list; its place cannot be shown again.
    run("m:switchToAndReleaseMe(1)");
    EXPECT_EQ(m->getEnabledLayer(), 1u);
    // The released place no longer gives a CCLayer, so the cast yields null. The list keeps its
    // length: three places plus the layer added below make the 4 counted there.
    EXPECT_EQ(dynamic_cast<CCLayer*>(m->getLayers()->objectAtIndex(0)), nullptr);
    EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: Invalid index in MultiplexLayer switchTo message",
              eval("m:switchTo(0)"));

    run("m:addLayer(CCLayer:create())");
    EXPECT_EQ(m->getLayers()->count(), 4u);
    // Index 3 was refused earlier; the fourth layer makes it valid.
    run("m:switchTo(3)");
    EXPECT_EQ(m->getEnabledLayer(), 3u);
}

TEST_F(CCLayerMultiplexBindingTest, ArrayIsCheckedBeforeTheEngineTakesIt)
{
    // A global, so that a later row can still ask for its parent once the mixed array has been
    // refused.
    run("kept = CCLayer:create()");
    const Case cases[] = {
        {"CCLayerMultiplex:createWithArray(nil)", argError("createWithArray", 2, "nil", "CCArray")},
        {"CCLayerMultiplex:createWithArray(CCArray:create())",
         "error: ASSERT FAILED ON LUA EXECUTE: index out of range in objectAtIndex()"},
        {"CCLayerMultiplex:createWithArray(CCArray:createWithObject(CCString:create('x')))",
         argError("createWithArray", 2, "CCArray", "CCArray of CCLayer")},
        // The layer before the stranger is left alone.
        {"(function() local a = CCArray:createWithObject(kept); a:addObject(CCString:create('n'));"
         " return CCLayerMultiplex:createWithArray(a) end)()",
         argError("createWithArray", 2, "CCArray", "CCArray of CCLayer")},
        {"kept:getParent()", "nil"},
        {"CCLayerMultiplex:createWithArray(CCLayer:create())", argError("createWithArray", 2, "CCLayer", "CCArray")},
        {"CCLayerMultiplex.create()", argError("create", 1, "[no object]", "CCLayerMultiplex")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
