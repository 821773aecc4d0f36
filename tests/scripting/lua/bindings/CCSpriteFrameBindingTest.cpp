// The sprite frame class table driven from Lua: points and pixels, the two creation chains and
// the copies its getters hand out.

#include <iterator>

#include "CCDirector.h"
#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

// Checks that sprite frames convert between points and pixels, whichever unit they are given. The
// tests run at a content scale factor of 2, so a value in pixels is twice the one in points and a
// mix-up of the two shows. The factor belongs to the shared director and would outlive the test,
// so the teardown sets it back to 1.
class CCSpriteFrameBindingTest : public SpriteBindingTest
{
protected:
    // Runs even when an assertion ends the test body early, so the factor does not leak into the
    // next test.
    void TearDown() override
    {
        CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
        SpriteBindingTest::TearDown();
    }
};

TEST_F(CCSpriteFrameBindingTest, CreationFormsTakePointsOrPixels)
{
    // The factor has to be in place before the frames are made, as they are built from values in
    // one unit and read in both.
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    ASSERT_EQ("", run("tex = CCSprite:create(DIR .. 'sheet.png'):getTexture(); "
                      "short = CCSpriteFrame:create(DIR .. 'sheet.png', CCRectMake(1, 2, 3, 4)); "
                      "long = CCSpriteFrame:create(DIR .. 'sheet.png', CCRectMake(2, 4, 6, 8), true, ccp(1, 1), "
                      "CCSizeMake(10, 12)); "
                      "wt = CCSpriteFrame:createWithTexture(tex, CCRectMake(1, 2, 3, 4)); "
                      "wtl = CCSpriteFrame:createWithTexture(tex, CCRectMake(2, 4, 6, 8), false, ccp(2, 0), CCSizeMake(6, 8))"));
    // The short forms take points, so 1,2,3,4 becomes 2,4,6,8 in pixels, and the original size
    // defaults to the rectangle's: 3 points, 6 pixels. The long forms take pixels, so an offset of
    // 1 reads as 0.5 in points. A missing file does not prevent the frame; its texture is nil.
    const Case cases[] = {
        {"rect(short:getRect())", "1,2,3,4"},
        {"rect(short:getRectInPixels())", "2,4,6,8"},
        {"short:isRotated(), short:getOffset().x, short:getOriginalSize().width, short:getOriginalSizeInPixels().width",
         "false,0,3,6"},
        {"rect(long:getRect())", "1,2,3,4"},
        {"long:isRotated(), long:getOffset().x, long:getOffsetInPixels().x, long:getOriginalSizeInPixels().height",
         "true,0.5,1,12"},
        {"rect(wt:getRectInPixels())", "2,4,6,8"},
        {"wtl:getOffset().x, rect(wtl:getRect())", "1,1,2,3,4"},
        // A frame made from a file name asks the texture cache on each call.
        {"short:getTexture() == tex, wt:getTexture() == tex", "true,true"},
        {"CCSpriteFrame:create(DIR .. 'missing.png', CCRectMake(0, 0, 1, 1)):getTexture()", "nil"},
        {"CCSpriteFrame:create(DIR .. 'sheet.png')",
         "error: error in function 'create'.\n     argument #3 is '[no object]'; 'CCRect' expected.\n"},
        {"CCSpriteFrame:createWithTexture(tex, CCRectMake(0, 0, 1, 1), false)",
         "error: error in function 'createWithTexture'.\n     argument #5 is '[no object]'; 'CCPoint' expected.\n"},
        {"CCSpriteFrame:createWithTexture(tex, nil)",
         "error: error in function 'createWithTexture'.\n     argument #3 is 'nil'; 'value' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCSpriteFrameBindingTest, SettersKeepPointsAndPixelsInStep)
{
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    // A frame without a texture is enough here, since the conversions need only the scale factor.
    ASSERT_EQ("", run("f = CCSpriteFrame:createWithTexture(nil, CCRectMake(0, 0, 1, 1))"));
    // The rows build on one another. f starts with an original width of 1 point, 2 pixels; setting
    // 5 points leaves the 2 pixels, and setting 9 pixels then leaves the 5 points. The copy case
    // expects 2 because the second row left the rectangle at x = 4 pixels, which is 2 points.
    const Case cases[] = {
        {"f:setRect(CCRectMake(1, 1, 2, 2)); return rect(f:getRectInPixels())", "2,2,4,4"},
        {"f:setRectInPixels(CCRectMake(4, 4, 2, 2)); return rect(f:getRect())", "2,2,1,1"},
        {"f:setOffset(ccp(1, -1)); local o = f:getOffsetInPixels(); return o.x, o.y", "2,-2"},
        {"f:setOffsetInPixels(ccp(4, 2)); local o = f:getOffset(); return o.x, o.y", "2,1"},
        // The untrimmed size in points and in pixels are independent.
        {"f:setOriginalSize(CCSizeMake(5, 5)); return f:getOriginalSize().width, f:getOriginalSizeInPixels().width",
         "5,2"},
        {"f:setOriginalSizeInPixels(CCSizeMake(9, 9)); return f:getOriginalSize().width, f:getOriginalSizeInPixels().width",
         "5,9"},
        {"f:setRotated(true); return f:isRotated()", "true"},
        // Getters hand out copies.
        {"local r = f:getRect(); r.origin.x = 99; return f:getRect().origin.x", "2"},
        {"f:setTexture(CCSprite:create(DIR .. 'sheet.png'):getTexture()); return kind(f:getTexture())", "CCTexture2D"},
        {"f:setRect(nil)", "error: error in function 'setRect'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"f:setOffset(CCSizeMake(1, 1))", "error: error in function 'setOffset'.\n     argument #2 is 'CCSize'; 'CCPoint' expected.\n"},
        {"CCSpriteFrame.getRect(nil)", "error: invalid 'self' in function 'getRect'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
