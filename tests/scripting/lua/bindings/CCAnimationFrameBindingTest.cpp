// The animation frame class table driven from Lua, through the frames of an animation.

#include <iterator>

#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

using CCAnimationFrameBindingTest = SpriteBindingTest;

// The frame is reached through the animation's own list, so setters called on f change the object
// the animation holds. That is what lets the delay row compare the frame with its animation.
TEST_F(CCAnimationFrameBindingTest, AccessorsOfAnAnimationsFrames)
{
    ASSERT_EQ("", run("sheet(); cache = CCSpriteFrameCache:sharedSpriteFrameCache(); "
                      "a = CCAnimation:create(); a:addSpriteFrame(cache:spriteFrameByName('red.png')); "
                      "f = a:getFrames():objectAtIndex(0)"));
    // Row order matters: the red.png identity and the delay of 1 are read before later rows
    // overwrite them. After setDelayUnits(3) the frame reports 3 while the animation's total stays
    // 1. A nil sprite frame is stored and read back as nil, but an object of another class is
    // refused.
    const Case cases[] = {
        {"kind(f), f:getSpriteFrame() == cache:spriteFrameByName('red.png'), f:getDelayUnits()", "CCAnimationFrame,true,1"},
        // The animation's total is not updated.
        {"f:setDelayUnits(3); return f:getDelayUnits(), a:getTotalDelayUnits()", "3,1"},
        {"f:setSpriteFrame(cache:spriteFrameByName('blue.png')); return f:getSpriteFrame():isRotated()", "true"},
        {"f:setSpriteFrame(nil); return f:getSpriteFrame()", "nil"},
        {"f:setDelayUnits('x')", "error: error in function 'setDelayUnits'.\n     argument #2 is 'string'; 'number' expected.\n"},
        {"f:setSpriteFrame(a)",
         "error: error in function 'setSpriteFrame'.\n     argument #2 is 'CCAnimation'; 'CCSpriteFrame' expected.\n"},
        {"CCAnimationFrame.getDelayUnits(nil)", "error: invalid 'self' in function 'getDelayUnits'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
