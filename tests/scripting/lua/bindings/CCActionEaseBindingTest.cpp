// Ease actions from Lua: every class's creation form, the elastic overloads and the inner
// action's duration.

#include <gtest/gtest.h>

#include "tests/scripting/lua/bindings/ActionBindingFixture.h"

using namespace lantern;

namespace {

using CCActionEaseBindingTest = test::ActionBindingTest;

TEST_F(CCActionEaseBindingTest, EveryClassWrapsItsInnerActionWithItsDuration)
{
    // each() looks up a class by name in _G, wraps a 1.5 s delay and forwards its extra arguments
    // to create. It returns the names that came back with another class or duration, so a failure
    // says which classes are wrong; "all" means none did.
    run("one = {'CCActionEase', 'CCEaseExponentialIn', 'CCEaseExponentialOut', 'CCEaseExponentialInOut',\n"
        "  'CCEaseSineIn', 'CCEaseSineOut', 'CCEaseSineInOut', 'CCEaseBounce', 'CCEaseBounceIn',\n"
        "  'CCEaseBounceOut', 'CCEaseBounceInOut', 'CCEaseBackIn', 'CCEaseBackOut', 'CCEaseBackInOut',\n"
        "  'CCEaseElastic', 'CCEaseElasticIn', 'CCEaseElasticOut', 'CCEaseElasticInOut'}\n"
        "rated = {'CCEaseRateAction', 'CCEaseIn', 'CCEaseOut', 'CCEaseInOut'}\n"
        "function each(names, ...)\n"
        "  local out = {}\n"
        "  for _, name in ipairs(names) do\n"
        "    local a = _G[name]:create(CCDelayTime:create(1.5), ...)\n"
        "    if kind(a) ~= name or a:getDuration() ~= 1.5 then out[#out + 1] = name end\n"
        "  end\n"
        "  return #out == 0 and 'all' or table.concat(out, ' ')\n"
        "end");
    // The elastic classes are run twice, as their period may be left out or given. The rated
    // classes need their number, so CCEaseIn without one is refused.
    const Case cases[] = {
        {"each(one)", "all"},
        {"each(rated, 2)", "all"},
        {"each({'CCEaseElastic', 'CCEaseElasticIn', 'CCEaseElasticOut', 'CCEaseElasticInOut'}, 0.45)", "all"},
        {"err(CCEaseIn.create, CCEaseIn, CCDelayTime:create(1))", "error in function 'create'."},
        {"err(CCEaseElasticOut.create, CCEaseElasticOut, CCDelayTime:create(1), 'x')", "error in function 'create'."},
        {"err(CCEaseSineIn.create, CCEaseSineIn, CCNode:create())", "error in function 'create'."},
        {"asserted(CCEaseBackIn.create, CCEaseBackIn, nil)", "true"},
        {"asserted(CCEaseElastic.create, CCEaseElastic, nil, 0.3)", "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCActionEaseBindingTest, EasedActionsEndWhereTheirInnerActionEnds)
{
    // One action changes position and the other rotation, so they can run together on one node
    // without disturbing each other's result.
    run("n:runAction(CCEaseElasticOut:create(CCMoveBy:create(0.5, CCPoint(10, 0)), 0.45))\n"
        "n:runAction(CCEaseIn:create(CCRotateBy:create(0.5, 30), 3))");
    // Only the second frame advances the clock, to 0.125 of 0.5 s. Linear motion would stand at 30
    // x 0.25 = 7.5 degrees there.
    step(2, 0.125f);
    EXPECT_EQ("true", eval("n:getRotation() < 30 * 0.25"));  // slower than linear at first
    // Six frames in all put the clock at 0.625 s, past both ends, so the elastic swing has settled
    // on exactly 10.
    step(4, 0.125f);
    EXPECT_EQ("10,30,0", eval("n:getPositionX(), n:getRotation(), n:numberOfRunningActions()"));
}

}  // namespace
