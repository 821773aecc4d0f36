// The sprite class table driven from Lua: creation chains, texture rectangles, display frames
// and the argument errors of each overload family.

#include <iterator>

#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

using CCSpriteBindingTest = SpriteBindingTest;

// The expected rectangles show which engine form a call reached: without a rectangle argument a
// file or texture gives the whole 8 x 8 sheet, with one it gives just that part.
TEST_F(CCSpriteBindingTest, CreationChainsReachEachEngineForm)
{
    // sheet() has to run first, as createWithSpriteFrameName finds green.png among the frames in
    // the cache.
    ASSERT_EQ("", run("sheet(); tex = CCSprite:create(DIR .. 'sheet.png'):getTexture()"));
    // A missing file gives nil, while a nil name is an assertion. In create(1, 2, 3) the number 1
    // passes as a file name, since Lua turns numbers into strings, so the complaint is about #3.
    // Calling with a dot leaves out the class table, which makes #1 missing. Calling create on a
    // sprite passes an object where the class itself is wanted; both go by the name CCSprite,
    // hence the error that names the same type twice.
    const Case cases[] = {
        {"kind(CCSprite:create()), rect(CCSprite:create():getTextureRect())", "CCSprite,0,0,0,0"},
        {"rect(CCSprite:create(DIR .. 'sheet.png'):getTextureRect())", "0,0,8,8"},
        {"rect(CCSprite:create(DIR .. 'sheet.png', CCRectMake(4, 0, 4, 4)):getTextureRect())", "4,0,4,4"},
        {"CCSprite:create(DIR .. 'missing.png'), CCSprite:create(DIR .. 'missing.png', CCRectMake(0, 0, 1, 1))",
         "nil,nil"},
        {"kind(tex), rect(CCSprite:createWithTexture(tex):getTextureRect())", "CCTexture2D,0,0,8,8"},
        {"rect(CCSprite:createWithTexture(tex, CCRectMake(0, 4, 4, 4)):getTextureRect())", "0,4,4,4"},
        {"CCSprite:createWithSpriteFrame(nil)", "nil"},
        {"rect(CCSprite:createWithSpriteFrame(CCSpriteFrame:createWithTexture(tex, CCRectMake(1, 2, 3, 4)))"
         ":getTextureRect())",
         "1,2,3,4"},
        {"rect(CCSprite:createWithSpriteFrameName('green.png'):getTextureRect())", "4,0,4,4"},
        // Nil files and textures are refused with the engine's own assertion texts.
        {"CCSprite:create(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid filename for sprite"},
        {"CCSprite:create(nil, CCRectMake(0, 0, 1, 1))", "error: ASSERT FAILED ON LUA EXECUTE: Invalid filename for sprite"},
        {"CCSprite:createWithTexture(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid texture for sprite"},
        {"CCSprite:createWithSpriteFrameName('nope')", "error: ASSERT FAILED ON LUA EXECUTE: Invalid spriteFrameName: nope"},
        // A failed chain reports its last form.
        {"CCSprite.create()", "error: error in function 'create'.\n     argument #1 is '[no object]'; 'CCSprite' expected.\n"},
        {"CCSprite:create(1, 2, 3)", "error: error in function 'create'.\n     argument #3 is 'number'; 'CCRect' expected.\n"},
        {"CCSprite:create():create()", "error: error in function 'create'.\n     argument #1 is 'CCSprite'; 'CCSprite' expected.\n"},
        {"CCSprite:createWithTexture(tex, nil)",
         "error: error in function 'createWithTexture'.\n     argument #3 is 'nil'; 'value' expected.\n"},
        {"CCSprite:createWithSpriteFrame(tex)",
         "error: error in function 'createWithSpriteFrame'.\n     argument #2 is 'CCTexture2D'; 'CCSpriteFrame' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCSpriteBindingTest, TextureRectFormsAndFlags)
{
    ASSERT_EQ("", run("s = CCSprite:create(DIR .. 'sheet.png')"));
    // The rows share s, so what one sets stays for the next. With an untrimmed size of 4 x 5
    // around a 2 x 3 rectangle, the offset is (4 - 2) / 2 = 1 and (5 - 3) / 2 = 1. Two arguments
    // fit neither form of setTextureRect, so the error is about the missing size of the longer
    // one. A nil flag counts as false. 768 is GL_SRC_COLOR, 0x0300, and 4294967295 is -1 as an
    // unsigned 32-bit number, the index of a sprite outside a batch. Setting a nil texture still
    // leaves a CCTexture2D.
    const Case cases[] = {
        // The one-rectangle form uses the rectangle's own size, so the quad sits in the middle.
        {"s:setTextureRect(CCRectMake(1, 1, 2, 3)); return rect(s:getTextureRect())", "1,1,2,3"},
        {"s:setTextureRect(CCRectMake(1, 1, 2, 3)); local o = s:getOffsetPosition(); return o.x, o.y", "0,0"},
        {"s:setTextureRect(CCRectMake(1, 1, 2, 3), true, CCSizeMake(4, 5)); local o = s:getOffsetPosition(); "
         "return o.x, o.y, s:isTextureRectRotated()",
         "1,1,true"},
        {"s:setVertexRect(CCRectMake(0, 0, 1, 1)); return rect(s:getTextureRect())", "0,0,1,1"},
        {"s:setFlipX(true); s:setFlipY(nil); return s:isFlipX(), s:isFlipY()", "true,false"},
        {"s:setDirty(true); return s:isDirty()", "true"},
        {"local b = ccBlendFunc(); b.src = GL_ZERO; b.dst = GL_SRC_COLOR; s:setBlendFunc(b); "
         "return s:getBlendFunc().src, s:getBlendFunc().dst",
         "0,768"},
        {"s:getAtlasIndex()", "4294967295"},
        {"s:setTexture(nil); return kind(s:getTexture())", "CCTexture2D"},
        {"s:setTextureRect(CCRectMake(0, 0, 1, 1), true)",
         "error: error in function 'setTextureRect'.\n     argument #4 is '[no object]'; 'CCSize' expected.\n"},
        {"s:setTextureRect(nil)", "error: error in function 'setTextureRect'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"s:setBlendFunc(ccp(1, 2))",
         "error: error in function 'setBlendFunc'.\n     argument #2 is 'CCPoint'; 'ccBlendFunc' expected.\n"},
        {"CCSprite.isFlipX(nil)", "error: invalid 'self' in function 'isFlipX'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCSpriteBindingTest, DisplayFramesAndTheRename)
{
    ASSERT_EQ("", run("sheet(); s = CCSprite:create(); cache = CCSpriteFrameCache:sharedSpriteFrameCache(); "
                      "green = cache:spriteFrameByName('green.png')"));
    // The offset 1,0 is that of green.png, kept by the sprite and handed back in the newly built
    // frame. A nil frame reaches the engine in setDisplayFrame and fails an assertion there, but
    // isFrameDisplayed refuses it as an argument.
    const Case cases[] = {
        {"s:setDisplayFrame(green); return s:isFrameDisplayed(green), rect(s:getTextureRect())", "true,4,0,4,4"},
        {"s:setDisplayFrame(green); return s:isFrameDisplayed(cache:spriteFrameByName('red.png'))", "false"},
        // Each call builds a new frame; both describe the sprite alike.
        {"s:setDisplayFrame(green); local a, b = s:displayFrame(), s:getDisplayFrame(); "
         "return a == b, kind(b), rect(a:getRect())",
         "false,CCSpriteFrame,4,0,4,4"},
        {"s:setDisplayFrame(green); local o = s:getDisplayFrame():getOffset(); return o.x, o.y", "1,0"},
        {"s:setDisplayFrame(nil)", "error: ASSERT FAILED ON LUA EXECUTE: CCSprite::setDisplayFrame() - Invalid frame"},
        {"s:isFrameDisplayed(nil)",
         "error: error in function 'isFrameDisplayed'.\n     argument #2 is 'nil'; 'CCSpriteFrame' expected.\n"},
        // The rename reports the Lua name for its arguments and the engine name for a nil self.
        {"s:getDisplayFrame(1)", "error: error in function 'getDisplayFrame'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"CCSprite.getDisplayFrame(nil)", "error: invalid 'self' in function 'displayFrame'"},
        {"CCSprite.displayFrame(nil)", "error: invalid 'self' in function 'displayFrame'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCSpriteBindingTest, FrameOfANamedAnimation)
{
    // The animation holds red.png at index 0 and blue.png at index 1, which the frame numbers
    // below refer to. frames can be a local, because only the animation needs the list afterwards.
    ASSERT_EQ("", run("sheet(); s = CCSprite:create(); cache = CCSpriteFrameCache:sharedSpriteFrameCache(); "
                      "local frames = CCArray:create(); frames:addObject(cache:spriteFrameByName('red.png')); "
                      "frames:addObject(cache:spriteFrameByName('blue.png')); "
                      "CCAnimationCache:sharedAnimationCache():addAnimation(CCAnimation:createWithSpriteFrames(frames), 'ab')"));
    // Index 1 shows blue.png, which is stored rotated, so the sprite's rotated flag comes along
    // with the frame. Valid indexes are 0 and 1: 2 fails with an assertion of its own, different
    // from that for an unknown animation name. The string '0' is converted to a number, and a nil
    // name passes the argument check to be refused by the engine.
    const Case cases[] = {
        {"s:setDisplayFrameWithAnimationName('ab', 1); return s:isFrameDisplayed(cache:spriteFrameByName('blue.png')), "
         "s:isTextureRectRotated()",
         "true,true"},
        {"s:setDisplayFrameWithAnimationName('ab', '0'); return s:isFrameDisplayed(cache:spriteFrameByName('red.png'))",
         "true"},
        {"s:setDisplayFrameWithAnimationName('none', 0)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCSprite#setDisplayFrameWithAnimationName: Frame not found"},
        {"s:setDisplayFrameWithAnimationName('ab', 2)", "error: ASSERT FAILED ON LUA EXECUTE: CCSprite#setDisplayFrame. Invalid frame"},
        {"s:setDisplayFrameWithAnimationName(nil, 0)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCSprite#setDisplayFrameWithAnimationName. animationName must not be NULL"},
        {"s:setDisplayFrameWithAnimationName('ab')",
         "error: error in function 'setDisplayFrameWithAnimationName'.\n     argument #3 is '[no object]'; 'number' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
