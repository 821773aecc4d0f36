// The animation class table driven from Lua: the creation chain, animations built from sprite
// frames, element checks, frames added afterwards and the owned copy.

#include <iterator>

#include "sprite_nodes/CCAnimation.h"
#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

// Supplies three arrays to the tests: sprites holds two sprite frames, units the two animation
// frames built from them, and mixed one valid animation frame followed by a string.
class CCAnimationBindingTest : public SpriteBindingTest
{
protected:
    void SetUp() override
    {
        SpriteBindingTest::SetUp();
        // The animation that made units is a temporary, so the array is retained to outlive it.
        // The wrong element of mixed stands second, so a check of the first element alone would
        // let it through.
        ASSERT_EQ("", run("sheet(); local cache = CCSpriteFrameCache:sharedSpriteFrameCache(); "
                          "sprites = CCArray:create(); sprites:addObject(cache:spriteFrameByName('red.png')); "
                          "sprites:addObject(cache:spriteFrameByName('green.png')); "
                          "units = CCAnimation:createWithSpriteFrames(sprites, 0.25):getFrames(); units:retain(); "
                          "mixed = CCArray:create(); mixed:addObject(units:objectAtIndex(0)); "
                          "mixed:addObject(CCString:create('x'))"));
    }
    void TearDown() override
    {
        // The script must give back its reference while it can still run, so this comes before the
        // base fixture's teardown.
        EXPECT_EQ("", run("units:release()"));
        SpriteBindingTest::TearDown();
    }
};

TEST_F(CCAnimationBindingTest, CreationChainAndSpriteFrames)
{
    const char* const wrongElement = "error: ASSERT FAILED ON LUA EXECUTE: element type is wrong!";
    // Duration is delay units times the delay per unit: 2 x 0.25 = 0.5, or 0 when no delay is
    // given. A negative loop count becomes 0. The class counts as argument 1 in the messages, so
    // the array is 2 and the delay 3. A left-out argument reads '[no object]' and an explicit nil
    // 'nil'; the delay may be left out but not be nil.
    const Case cases[] = {
        {"local a = CCAnimation:create(); return kind(a), a:getFrames():count(), a:getDuration(), a:getLoops()",
         "CCAnimation,0,0,1"},
        {"local a = CCAnimation:create(units, 0.25); return a:getFrames():count(), a:getTotalDelayUnits(), a:getLoops()",
         "2,2,1"},
        {"local a = CCAnimation:create(units, 0.25, 3); return a:getDuration(), a:getLoops()", "0.5,3"},
        {"CCAnimation:create(units, 0.25, -3):getLoops()", "0"},
        {"local a = CCAnimation:createWithSpriteFrames(sprites); return a:getTotalDelayUnits(), a:getDuration()", "2,0"},
        {"local a = CCAnimation:createWithSpriteFrames(sprites, 0.25); return a:getDelayPerUnit(), a:getDuration()",
         "0.25,0.5"},
        {"CCAnimation:createWithSpriteFrames(nil):getFrames():count()", "0"},
        // Elements are checked before anything is built.
        {"CCAnimation:create(sprites, 0.25)", wrongElement},
        {"CCAnimation:create(mixed, 0.25, 2)", wrongElement},
        {"CCAnimation:createWithSpriteFrames(units)", wrongElement},
        {"CCAnimation:create(nil, 0.25)", "error: error in function 'create'.\n     argument #2 is 'nil'; 'CCArray' expected.\n"},
        {"CCAnimation:create(units)", "error: error in function 'create'.\n     argument #3 is '[no object]'; 'number' expected.\n"},
        {"CCAnimation:createWithSpriteFrames(sprites, nil)",
         "error: error in function 'createWithSpriteFrames'.\n     argument #3 is 'nil'; 'number' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCAnimationBindingTest, FramesAddedAndSettings)
{
    // a is shared by the rows below, which change it in turn, so their order matters.
    ASSERT_EQ("", run("a = CCAnimation:create(); tex = CCSprite:create(DIR .. 'sheet.png'):getTexture()"));
    // The frame count goes 1, 2, stays 2 for the missing file, then 3. With a delay of 0.5 those
    // three units last 1.5 s. A frame made from a file covers the whole 8 by 8 image, while one
    // made from a texture takes the given rectangle. The loop count is an integer, so 4.9 is cut
    // to 4.
    const Case cases[] = {
        {"a:addSpriteFrame(sprites:objectAtIndex(0)); return a:getTotalDelayUnits(), a:getFrames():count()", "1,1"},
        {"a:addSpriteFrameWithFileName(DIR .. 'sheet.png'); "
         "return rect(a:getFrames():lastObject():getSpriteFrame():getRect())",
         "0,0,8,8"},
        {"a:addSpriteFrameWithFileName(DIR .. 'missing.png'); return a:getFrames():count()", "2"},
        {"a:addSpriteFrameWithTexture(tex, CCRectMake(4, 4, 4, 4)); "
         "return a:getTotalDelayUnits(), rect(a:getFrames():lastObject():getSpriteFrame():getRect())",
         "3,4,4,4,4"},
        // A copy of the frames: writes to it leave the animation as it is.
        {"local f = a:getFrames(); f:removeAllObjects(); f:addObject(CCNode:create()); "
         "return a:getFrames() == f, a:getFrames():count()",
         "false,3"},
        {"a:setDelayPerUnit(0.5); return a:getDelayPerUnit(), a:getDuration()", "0.5,1.5"},
        {"a:setRestoreOriginalFrame(true); return a:getRestoreOriginalFrame()", "true"},
        {"a:setLoops(4.9); return a:getLoops()", "4"},
        {"a:addSpriteFrameWithTexture(tex)",
         "error: error in function 'addSpriteFrameWithTexture'.\n     argument #3 is '[no object]'; 'CCRect' expected.\n"},
        {"a:setLoops()", "error: error in function 'setLoops'.\n     argument #2 is '[no object]'; 'number' expected.\n"},
        {"CCAnimation.getLoops(nil)", "error: invalid 'self' in function 'getLoops'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCAnimationBindingTest, CopyIsTheScriptsOwn)
{
    // The loop count and the restore flag are set to values other than the defaults, so the copy
    // can't match them by chance.
    ASSERT_EQ("", run("a = CCAnimation:create(units, 0.25, 2); a:setRestoreOriginalFrame(true); c = a:copy()"));
    // The copy has a frame array of its own with the same two frames. A retain count of 1 means
    // that the script's reference is the only one.
    const Case cases[] = {
        {"kind(c), c ~= a, c:getFrames() ~= a:getFrames()", "CCAnimation,true,true"},
        {"c:getFrames():count(), c:getDelayPerUnit(), c:getLoops(), c:getRestoreOriginalFrame()", "2,0.25,2,true"},
        {"c:retainCount()", "1"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Not autoreleased: it outlives the pool until the script gives it up.
    CCPoolManager::sharedPoolManager()->pop();
    // Popping released what the old pool held; the push provides a new pool for objects
    // autoreleased from here on.
    CCPoolManager::sharedPoolManager()->push();
    // global() gives null for a destroyed object, so a non-null result means that the copy is
    // still alive.
    ASSERT_NE(nullptr, global<CCAnimation>("c"));
    EXPECT_EQ("", run("c:release()"));
    // The script never set c to nil. The lookup gives null because the release dropped the last
    // reference and the global no longer leads to an object.
    EXPECT_EQ(nullptr, global<CCAnimation>("c"));
}

}  // namespace
}  // namespace test
}  // namespace lantern
