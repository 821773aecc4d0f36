// The grey sprite class table driven from Lua: its creation chains, tried from the longest form
// down, and what it inherits from the sprite table.

#include <iterator>

#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

using CCGraySpriteBindingTest = SpriteBindingTest;

// Checks every creation form of CCGraySprite from Lua by the type, texture rectangle or error text
// it gives. One table of expressions runs against a sheet and a texture prepared up front, and it
// covers successful forms, nil results, engine assertions and refused argument lists.
TEST_F(CCGraySpriteBindingTest, CreationChains)
{
    // This has to come before the rows, which load sheet.png, look up the frame red.png and use
    // the global tex. The texture is taken from a plain sprite.
    ASSERT_EQ("", run("sheet(); tex = CCSprite:create(DIR .. 'sheet.png'):getTexture()"));
    // Rectangles read as x, y, width, height, so the whole sheet is 0,0,8,8 and red.png its 4 by 4
    // corner. A missing file gives nil, but a nil name is an assertion failure. In the last row
    // the colon passes an instance where the class itself is wanted, so the message shows the same
    // name twice.
    const Case cases[] = {
        {"kind(CCGraySprite:create()), rect(CCGraySprite:create():getTextureRect())", "CCGraySprite,0,0,0,0"},
        {"rect(CCGraySprite:create(DIR .. 'sheet.png'):getTextureRect())", "0,0,8,8"},
        {"rect(CCGraySprite:create(DIR .. 'sheet.png', CCRectMake(0, 4, 4, 4)):getTextureRect())", "0,4,4,4"},
        {"CCGraySprite:create(DIR .. 'missing.png'), CCGraySprite:create(DIR .. 'missing.png', CCRectMake(0, 0, 1, 1))",
         "nil,nil"},
        {"kind(CCGraySprite:createWithTexture(tex))", "CCGraySprite"},
        {"rect(CCGraySprite:createWithTexture(tex, CCRectMake(4, 4, 4, 4)):getTextureRect())", "4,4,4,4"},
        {"CCGraySprite:createWithSpriteFrame(nil)", "nil"},
        {"kind(CCGraySprite:createWithSpriteFrameName('red.png')), "
         "rect(CCGraySprite:createWithSpriteFrameName('red.png'):getTextureRect())",
         "CCGraySprite,0,0,4,4"},
        {"CCGraySprite:create():isFlipX()", "false"},
        {"CCGraySprite:createWithSpriteFrameName('nope')", "error: ASSERT FAILED ON LUA EXECUTE: Invalid spriteFrameName: nope"},
        {"CCGraySprite:create(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid filename for sprite"},
        {"CCGraySprite:createWithTexture(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid texture for sprite"},
        // The last form tried is the shortest: surplus arguments are what it reports.
        {"CCGraySprite:create(1, 2, 3)", "error: error in function 'create'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"CCGraySprite:createWithTexture(tex, 5)",
         "error: error in function 'createWithTexture'.\n     argument #3 is 'number'; '[no object]' expected.\n"},
        {"CCGraySprite.create()", "error: error in function 'create'.\n     argument #1 is '[no object]'; 'CCGraySprite' expected.\n"},
        {"CCSprite:create():createWithTexture(tex)",
         "error: error in function 'createWithTexture'.\n     argument #1 is 'CCSprite'; 'CCSprite' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
