// Grid effects from Lua: the bases, amplitude wrappers, grid instants and vertex effects through
// their creation forms, the hand-written setPosition of the effects around a centre, and effects
// run on a node over frames with the grid they leave behind.

#include <gtest/gtest.h>

#include "actions/CCLens3D.h"
#include "actions/CCRipple3D.h"
#include "actions/CCTwirl.h"
#include "effects/CCGridBase.h"
#include "tests/scripting/lua/bindings/GridBindingFixture.h"

using namespace lantern;

namespace {

using CCGrid3DActionBindingTest = test::GridBindingTest;

using CCGrid3DActionGLBindingTest = test::GridGLBindingTest;

// Creates grid effects, amplitude wrappers and grid instants from Lua, then moves the centred
// effects and runs effects on a node. The creation tests compare text results and refusals. The
// position test writes through Lua and reads back through C++ getters, so a refused call can be
// seen to change nothing. The frame test follows the node's grid by pointer from one effect to the
// next, so its sections depend on the state left by the section before.
TEST_F(CCGrid3DActionBindingTest, VertexEffectsThroughTheirCreationForms)
{
    // Each row is a class name followed by the arguments for its create, with the duration of 1.5
    // first.
    run("effects = {\n"
        "  {'CCWaves3D', 1.5, CCSize(4, 3), 2, 5},\n"
        "  {'CCFlipX3D', 1.5},\n"
        "  {'CCFlipY3D', 1.5},\n"
        "  {'CCLens3D', 1.5, CCSize(4, 3), ccp(10, 20), 8},\n"
        "  {'CCRipple3D', 1.5, CCSize(4, 3), ccp(10, 20), 8, 2, 5},\n"
        "  {'CCShaky3D', 1.5, CCSize(4, 3), 3, true},\n"
        "  {'CCLiquid', 1.5, CCSize(4, 3), 2, 5},\n"
        "  {'CCWaves', 1.5, CCSize(4, 3), 2, 5, true, false},\n"
        "  {'CCTwirl', 1.5, CCSize(4, 3), ccp(10, 20), 2, 5},\n"
        "  {'CCPageTurn3D', 1.5, CCSize(4, 3)},\n"
        "  {'CCTiledGrid3DAction', 1.5, CCSize(4, 3)},\n"
        "}");
    // Argument 1 is the class and 2 the duration, so a grid size sits at 3. The flips take a
    // duration only, which makes a grid size surplus at 3. A number does not pass for a boolean.
    // The sequence lasts 1 because the stop after the page turn is instant and adds nothing.
    const Case cases[] = {
        {"checkAll(effects)", "all"},
        {"CCWaves3D:create(1, nil, 2, 5)", argError("create", 3, "nil", "value")},
        {"CCLens3D:create(1, CCSize(2, 2), CCSize(1, 1), 5)", argError("create", 4, "CCSize", "CCPoint")},
        {"CCTwirl:create(1, CCSize(2, 2), nil, 1, 1)", argError("create", 4, "nil", "value")},
        {"CCFlipX3D:create(1, CCSize(2, 2))", argError("create", 3, "CCSize", "[no object]")},
        {"CCShaky3D:create(1, CCSize(2, 2), 3, 1)", argError("create", 5, "number", "boolean")},
        // The engine refuses a grid that is not whole or has a side below 1.
        {"CCWaves3D:create(1, CCSize(0, 2), 2, 5), CCLiquid:create(1, CCSize(2.5, 2), 2, 5)", "nil,nil"},
        {"CCGridAction.create, CCGrid3DAction.create", "nil,nil"},
        {"CCSequence:createWithTwoActions(CCPageTurn3D:create(1, CCSize(2, 2)), CCStopGrid:create()):getDuration()",
         "1"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCGrid3DActionBindingTest, AmplitudeWrappersAndGridInstants)
{
    // wrapAll gives each wrapper a duration of 0.5 while the effect lasts 2, so the result shows
    // that a wrapper reports its own duration. A create that returns nil becomes the text 'nil' to
    // keep the joined list whole.
    run("effect = CCWaves3D:create(2, CCSize(2, 2), 1, 4)\n"
        "wrappers = {'CCAccelDeccelAmplitude', 'CCAccelAmplitude', 'CCDeccelAmplitude'}\n"
        "function wrapAll(action)\n"
        "  local out = {}\n"
        "  for _, name in ipairs(wrappers) do\n"
        "    local w = _G[name]:create(action, 0.5)\n"
        "    out[#out + 1] = w and (kind(w) .. ' ' .. w:getDuration()) or 'nil'\n"
        "  end\n"
        "  return table.concat(out, '; ')\n"
        "end");
    // There are two levels of refusal here. A nil or a CCSize fails the binding's type check and
    // raises an error, while CCShow is a CCAction, passes that check and comes back as nil from
    // the engine. A negative count for CCReuseGrid is accepted at creation.
    const Case cases[] = {
        {"wrapAll(effect)", "CCAccelDeccelAmplitude 0.5; CCAccelAmplitude 0.5; CCDeccelAmplitude 0.5"},
        // The engine takes interval actions only.
        {"wrapAll(CCShow:create())", "nil; nil; nil"},
        {"CCAccelDeccelAmplitude:create(nil, 1)", argError("create", 2, "nil", "CCAction")},
        {"CCAccelAmplitude:create(nil, 1)", argError("create", 2, "nil", "CCAction")},
        {"CCDeccelAmplitude:create(nil, 1)", argError("create", 2, "nil", "CCAction")},
        {"CCAccelAmplitude:create(effect)", argError("create", 3, "[no object]", "number")},
        {"CCDeccelAmplitude:create(CCSize(1, 1), 1)", argError("create", 2, "CCSize", "CCAction")},
        {"kind(CCStopGrid:create()), kind(CCReuseGrid:create(2)), kind(CCReuseGrid:create(-1))",
         "CCStopGrid,CCReuseGrid,CCReuseGrid"},
        {"CCStopGrid:create(1)", argError("create", 2, "number", "[no object]")},
        {"CCReuseGrid:create('x')", argError("create", 2, "string", "number")},
        {"CCReuseGrid:create()", argError("create", 2, "[no object]", "number")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCGrid3DActionBindingTest, SetPositionOfTheEffectsAroundACentre)
{
    // All three centres start at (0, 0), so every later reading differs from the starting value.
    run("lens = CCLens3D:create(1, CCSize(2, 2), ccp(0, 0), 5)\n"
        "ripple = CCRipple3D:create(1, CCSize(2, 2), ccp(0, 0), 5, 1, 1)\n"
        "twirl = CCTwirl:create(1, CCSize(2, 2), ccp(0, 0), 1, 1)");
    const struct
    {
        // The script global that holds the effect, also used to build the Lua calls.
        const char* name;
        // The type name as the binding prints it when self is of another class.
        const char* type;
        // Casts to the concrete class to read the centre, so it must match the class that the
        // global of the same row was created with.
        CCPoint (*centre)(CCObject*);
    } effects[] = {
        {"lens", "CCLens3D", [](CCObject* o) { return static_cast<CCLens3D*>(o)->getPosition(); }},
        {"ripple", "CCRipple3D", [](CCObject* o) { return static_cast<CCRipple3D*>(o)->getPosition(); }},
        {"twirl", "CCTwirl", [](CCObject* o) { return static_cast<CCTwirl*>(o)->getPosition(); }},
    };
    for (const auto& e : effects)
    {
        const std::string n = e.name;
        // Looks the global up afresh on each call and cuts the coordinates to whole numbers, which
        // is enough as the test sets only whole ones.
        auto centre = [&] {
            const CCPoint p = e.centre(global<CCObject>(e.name));
            return std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
        };
        // The empty string means that the call succeeded and returned nothing.
        EXPECT_EQ("", eval(n + ":setPosition(1, 2)")) << n;
        EXPECT_EQ("1 2", centre()) << n;
        EXPECT_EQ("", eval(n + ":setPosition(ccp(3, 4))")) << n;
        EXPECT_EQ("3 4", centre()) << n;
        // Strings that hold numbers count as numbers, as elsewhere in Lua, so this takes the
        // two-number form.
        EXPECT_EQ("", eval(n + ":setPosition('5', '6')")) << n;
        EXPECT_EQ("5 6", centre()) << n;
        // A lone number does not fit the two-number form, so the error comes from the form that
        // takes a point.
        EXPECT_EQ(argError("setPosition", 2, "number", "CCPoint"), eval(n + ":setPosition(1)")) << n;
        EXPECT_EQ(argError("setPosition", 2, "nil", "value"), eval(n + ":setPosition(nil)")) << n;
        EXPECT_EQ(argError("setPosition", 3, "number", "[no object]"), eval(n + ":setPosition(ccp(1, 1), 2)")) << n;
        // The dot call passes a different grid effect as self, which must be refused although it
        // is also a grid action.
        EXPECT_EQ(argError("setPosition", 1, "CCWaves3D", e.type),
                  eval(n + ".setPosition(CCWaves3D:create(1, CCSize(2, 2), 1, 1), 1, 2)"))
            << n;
        EXPECT_EQ("5 6", centre()) << n;  // refused calls leave the centre alone
    }
    // A nil self gets past the argument check and is stopped by the separate self check, in both
    // forms. The pcall row catches Lua's own error for a method that does not exist, and the match
    // reduces its message to a boolean.
    const Case cases[] = {
        {"CCLens3D.setPosition(nil, 1, 2)", "error: invalid 'self' in function 'setPosition'"},
        {"CCTwirl.setPosition(nil, ccp(1, 2))", "error: invalid 'self' in function 'setPosition'"},
        // Only the three effects around a centre have it.
        {"local with = {} "
         "for _, name in ipairs({'CCWaves3D', 'CCFlipX3D', 'CCFlipY3D', 'CCLens3D', 'CCRipple3D', 'CCShaky3D', "
         "'CCLiquid', 'CCWaves', 'CCTwirl', 'CCPageTurn3D', 'CCShakyTiles3D', 'CCSplitRows'}) do "
         "  if _G[name].setPosition then with[#with + 1] = name end "
         "end return table.concat(with, ' ')",
         "CCLens3D CCRipple3D CCTwirl"},
        {"CCWaves3D:create(1, CCSize(2, 2), 1, 1).setPosition", "nil"},
        {"return (select(2, pcall(function() CCWaves3D:create(1, CCSize(2, 2), 1, 1):setPosition(1, 2) end)))"
         ":match(\"attempt to call method 'setPosition'\") ~= nil",
         "true"},
    };
    expectCases(std::begin(cases), std::end(cases));

    // An effect the engine has freed answers both forms with the invalid-self error.
    run("gone = CCRipple3D:create(1, CCSize(2, 2), ccp(0, 0), 5, 1, 1)");
    // Nothing retains the effect, so draining the pool frees it while the variable gone still
    // refers to it. The three effects above are held no more firmly, so this part comes last.
    drain();
    EXPECT_EQ("error: invalid 'self' in function 'setPosition'", eval("gone:setPosition(1, 2)"));
    EXPECT_EQ("error: invalid 'self' in function 'setPosition'", eval("gone:setPosition(ccp(1, 2))"));
    run("gone = nil");
}

TEST_F(CCGrid3DActionGLBindingTest, EffectsRunOverFramesAndLeaveTheirGridOnTheNode)
{
    // An effect that ends leaves its grid on the node, active, drawn in its last shape.
    run("n:runAction(CCWaves3D:create(0.5, CCSize(4, 4), 1, 3))");
    // One frame of zero length starts the effect, which installs its grid, without moving it
    // forward in time.
    step(1, 0);
    CCGridBase* waves = node()->getGrid();
    ASSERT_NE(nullptr, waves);
    EXPECT_TRUE(waves->isActive());
    // Five frames of 0.125 make 0.625, past the effect's 0.5, so it has ended.
    step(5, 0.125f);
    EXPECT_EQ("0,true", eval("n:numberOfRunningActions(), n:getGrid() ~= nil"));
    EXPECT_EQ(waves, node()->getGrid());
    EXPECT_TRUE(waves->isActive());

    // A stop switches it off and leaves it on the node.
    run("n:runAction(CCStopGrid:create())");
    step(1, 0);
    // The same grid object is still there; only its active flag has changed.
    EXPECT_EQ(waves, node()->getGrid());
    EXPECT_FALSE(waves->isActive());

    // A wrapper ramps the effect it wraps, then the sequence stops the effect's grid.
    run("ripple = CCRipple3D:create(1, CCSize(4, 4), ccp(8, 8), 6, 2, 4)\n"
        "n:runAction(CCSequence:createWithTwoActions(CCAccelAmplitude:create(ripple, 0.5), CCStopGrid:create()))");
    step(1, 0);
    CCGridBase* rippled = node()->getGrid();
    ASSERT_NE(nullptr, rippled);
    EXPECT_TRUE(rippled->isActive());
    // Two frames make 0.25 of the wrapper's 0.5, so the amplitude rate has climbed half way, to
    // 0.5.
    step(2, 0.125f);
    EXPECT_FLOAT_EQ(0.5f, global<CCRipple3D>("ripple")->getAmplitudeRate());
    // The total is now 0.625, past the wrapper's 0.5, so the stop has run. The wrapper's duration
    // decides this, not the ripple's own duration of 1.
    step(3, 0.125f);
    EXPECT_EQ("0", eval("n:numberOfRunningActions()"));
    EXPECT_EQ(rippled, node()->getGrid());
    EXPECT_FALSE(rippled->isActive());
    run("ripple = nil");

    // A reuse lets the next effect of the same size take the grid over; without one the next
    // effect builds its own.
    run("n:runAction(CCLens3D:create(0.25, CCSize(4, 4), ccp(8, 8), 5))");
    // Four frames make 0.5, twice the effect's 0.25, which leaves room for the frame that only
    // starts it.
    step(4, 0.125f);
    CCGridBase* lens = node()->getGrid();
    ASSERT_NE(nullptr, lens);
    // The extra reference keeps this grid's address from being given to a new grid once the node
    // drops it. Without it the pointer comparisons below could match by chance.
    lens->retain();
    run("n:runAction(CCSequence:createWithTwoActions(CCReuseGrid:create(1), CCTwirl:create(0.25, CCSize(4, 4), ccp(8, 8), 1, 2)))");
    step(4, 0.125f);
    // The twirl has the lens's 4 by 4 size and follows a reuse of 1, so it runs on the very same
    // grid.
    EXPECT_EQ(lens, node()->getGrid());
    // No reuse comes before this effect, so the node ends up with another grid.
    run("n:runAction(CCFlipY3D:create(0.25))");
    step(4, 0.125f);
    EXPECT_NE(lens, node()->getGrid());
    EXPECT_EQ("0", eval("n:numberOfRunningActions()"));
    // Balances the retain above, after the last comparison with the pointer.
    lens->release();
}

}  // namespace
