// The filters module driven from Lua: the variant each argument list reaches, filters on both
// sprite kinds, the refused calls, and a filtered sprite drawn into the window.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObjectCensus.h"
#include "extensions/filters/filters/CCMaskFilter.h"
#include "extensions/filters/filters/CCSharpenFilter.h"
#include "support/HeadlessGL.h"
#include "tests/scripting/lua/bindings/DirectorBindingFixture.h"
#include "textures/CCTexture2D.h"

namespace lantern {
namespace test {
namespace {

using extension::CCMaskFilter;
using extension::CCSharpenFilter;

// Drives the filter classes and the two filtered sprite classes from Lua and checks the answers as
// text, going to the C++ objects where the stored value matters. Each test starts from one red
// texture and two retained script globals, one and multi, which hold a single filter and an array
// of filters. Wrong argument types give the binding's own error, while calls that pass the type
// check may still stop at an engine assertion, and the tests tell the two apart. The last tests
// run frames, so there the filter goes through real drawing.
class CCFilteredSpriteBindingTest : public DirectorBindingTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because setGlobal and run below work on the script state it
        // provides.
        DirectorBindingTest::SetUp();
        // Four RGBA pixels of four bytes each, all opaque red, so a sampled texel has the same
        // colour wherever it is read.
        const unsigned char red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        // The fixture owns this reference from new, and TearDown gives it up.
        texture = new CCTexture2D();
        texture->initWithData(red, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(2, 2));
        setGlobal("tex", texture, "CCTexture2D");
        // The sprites come out of create autoreleased, so each is retained to outlive the pool
        // drains that some tests and frames cause.
        run("one = CCFilteredSpriteWithOne:createWithTexture(tex); one:retain(); "
            "multi = CCFilteredSpriteWithMulti:createWithTexture(tex); multi:retain()");
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the script must still be running to release its
        // sprites, and the base is torn down last.
        run("one:release(); multi:release()");
        texture->release();
        DirectorBindingTest::TearDown();
    }

    // Builds the text of a failed engine assertion, as opposed to argError, which is the binding's
    // refusal of an argument's type.
    static std::string asserted(const std::string& message) { return "error: ASSERT FAILED ON LUA EXECUTE: " + message; }

    CCTexture2D* texture = nullptr;
};

TEST_F(CCFilteredSpriteBindingTest, CreateChainsPickTheirVariants)
{
    // The colon call passes the class as argument 1, so the first written argument is reported as
    // 2. When no form fits, the error comes from the form without arguments, hence '[no object]'
    // expected: CCGrayFilter takes three numbers or none, so two are refused at argument 2. A
    // plain Lua string is not a CCString, so CCMaskFilter refuses it too.
    const Case cases[] = {
        {"luab.type(CCGrayFilter:create(0.3, 0.5, 0.2)), luab.type(CCGrayFilter:create())", "CCGrayFilter,CCGrayFilter"},
        {"CCGrayFilter:create(1, 2)", argError("create", 2, "number", "[no object]")},
        {"luab.type(CCHBlurFilter:create(0.5)), luab.type(CCZoomBlurFilter:create(1, 0.5, 0.5))",
         "CCHBlurFilter,CCZoomBlurFilter"},
        {"luab.type(CCMaskFilter:create(CCString:create('m.png'))), luab.type(CCMaskFilter:create())",
         "CCMaskFilter,CCMaskFilter"},
        {"CCMaskFilter:create('m.png')", argError("create", 2, "string", "[no object]")},
        {"CCMaskFilter:create(nil)", argError("create", 2, "nil", "[no object]")},
        {"luab.type(CCFilteredSpriteWithOne:create()), luab.type(CCFilteredSpriteWithMulti:createWithTexture(tex, "
         "CCRectMake(0, 0, 1, 1)))",
         "CCFilteredSpriteWithOne,CCFilteredSpriteWithMulti"},
        {"CCFilteredSpriteWithOne:create('x.png', nil)", argError("create", 2, "string", "[no object]")},
    };
    expectCases(std::begin(cases), std::end(cases));

    // Two numbers reach the integer amount, three the factors.
    run("sharpInt = CCSharpenFilter:create(1.5, 2.7); sharpInt:retain(); "
        "sharpFloat = CCSharpenFilter:create(1, 2, 3); sharpFloat:retain()");
    // The amounts and factors are read from the C++ objects, which shows which variant ran; both
    // classes of call return the same type to Lua.
    CCSharpenFilter* pInt = global<CCSharpenFilter>("sharpInt");
    CCSharpenFilter* pFloat = global<CCSharpenFilter>("sharpFloat");
    ASSERT_NE(nullptr, pInt);
    ASSERT_NE(nullptr, pFloat);
    EXPECT_EQ(1.5f, pInt->_sharpness);
    // The fraction is cut off, not rounded: 2.7 arrives as 2, and 3.9 as 3 in the setParameter
    // call below.
    EXPECT_EQ(2, pInt->_amount);
    EXPECT_EQ(2.0f, pFloat->_widthFactor);
    EXPECT_EQ(3.0f, pFloat->_heightFactor);
    // setParameter chooses by argument count just as create does.
    run("sharpInt:setParameter(2, 3.9); sharpFloat:setParameter(2, 4, 5)");
    EXPECT_EQ(3, pInt->_amount);
    EXPECT_EQ(5.0f, pFloat->_heightFactor);
    run("sharpInt:release(); sharpFloat:release()");
}

// An init that fails an engine assertion unwinds out of create as a Lua error: the half-made
// sprite is given up with it.
TEST_F(CCFilteredSpriteBindingTest, AnAssertionInsideCreateLeavesNoSprite)
{
    // Counting is switched on before the snapshot, so both sides of the comparison come from a
    // running census.
    CCObjectCensus::enable();
    const std::map<std::string, int> before = CCObjectCensus::counts();
    const Case cases[] = {
        {"CCFilteredSpriteWithOne:create(nil)", asserted("Invalid filename for sprite")},
        {"CCFilteredSpriteWithOne:create(nil, CCRectMake(0, 0, 1, 1))", asserted("Invalid filename for sprite")},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Objects waiting in the autorelease pool would still be counted, so the pool is drained
    // before the second count.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(CCObjectCensus::difference(before, CCObjectCensus::counts()), "");
}

TEST_F(CCFilteredSpriteBindingTest, FiltersOnBothSpriteKinds)
{
    // The rows share one and multi and run in order, so the unset state has to be read first. A
    // single-filter sprite ignores the index: getFilter(5) still gives its one filter. With
    // brightness and grey set on multi, index 1 is the grey one, no index means the first, and 2
    // or -1 give nil. The wrong setter for a sprite kind passes the type check and is refused by
    // an assertion.
    const Case cases[] = {
        {"one:getFilter(), multi:getFilter(), one:getFilters(), multi:getFilters()", "nil,nil,nil,nil"},
        {"(function() one:setFilter(CCHBlurFilter:create(0.1)); return luab.type(one:getFilter()), "
         "luab.type(one:getFilter(5)), one:getFilters():count() end)()",
         "CCHBlurFilter,CCHBlurFilter,1"},
        {"(function() local a = CCArray:create(); a:addObject(CCBrightnessFilter:create(0.1)); "
         "a:addObject(CCGrayFilter:create()); multi:setFilters(a); "
         "return luab.type(multi:getFilter(1)), multi:getFilter(2), multi:getFilter(-1), multi:getFilters():count(), "
         "luab.type(multi:getFilter()) end)()",
         "CCGrayFilter,nil,nil,2,CCBrightnessFilter"},
        // The sprite keeps a copy of the array it is given and hands out a copy of its own.
        {"(function() local a = CCArray:create(); a:addObject(CCGrayFilter:create()); multi:setFilters(a); "
         "a:addObject(CCNode:create()); multi:getFilters():addObject(CCNode:create()); "
         "return multi:getFilters():count(), luab.type(multi:getFilter()) end)()",
         "1,CCGrayFilter"},
        {"one:setFilters(CCArray:create())", asserted("setFilters on CCFilteredSpriteWithOne is forbidden!")},
        {"multi:setFilter(CCGrayFilter:create())", asserted("setFilter on CCFilteredSpriteWithMulti is forbidden!")},
        {"one:setFilter(nil)", argError("setFilter", 2, "nil", "CCFilter")},
        {"multi:setFilters(nil)", argError("setFilters", 2, "nil", "CCArray")},
        {"CCGrayFilter:create():initSprite(nil)", argError("initSprite", 2, "nil", "CCFilteredSprite")},
        {"(function() one:clearFilter(); return one:getFilter() end)()", "nil"},
        {"CCHBlurFilter:create().shaderName, CCMaskFilter:create().shaderName", "ccFilterShader_hblur,nil"},
        {"(function() local f = CCHBlurFilter:create(); f.shaderName = 'x'; return f.shaderName end)()", "x"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCFilteredSpriteBindingTest, ShaderNameIsReadOnlyForTheEngine)
{
    run("blur = CCHBlurFilter:create(); blur:retain(); blur.shaderName = 'changed'");
    auto* pBlur = global<extension::CCFilter>("blur");
    ASSERT_NE(nullptr, pBlur);
    // The assignment is visible to the script only; the engine keeps the name it looks its shader
    // up by.
    EXPECT_STREQ("ccFilterShader_hblur", pBlur->shaderName);
    run("blur:release()");
}

TEST_F(CCFilteredSpriteBindingTest, MaskFilterKeepsItsNameThroughAPoolDrainAndAFrame)
{
    // Only the filter is retained. The CCString is autoreleased, so after the drain below the
    // filter's own reference alone keeps the name alive.
    run("mask = CCMaskFilter:create(CCString:create('missing-mask.png')); mask:retain()");
    CCPoolManager::sharedPoolManager()->pop();
    CCMaskFilter* pMask = global<CCMaskFilter>("mask");
    ASSERT_NE(nullptr, pMask);
    ASSERT_NE(nullptr, pMask->_pMaskName);
    EXPECT_STREQ("missing-mask.png", pMask->_pMaskName->getCString());
    // The mask names an image this test never writes, so the frame has to get through with the
    // mask image absent.
    run("scene = CCScene:create(); scene:addChild(one); one:setFilter(mask); d:runWithScene(scene)");
    frame();
    run("mask:release()");
}

TEST_F(CCFilteredSpriteBindingTest, FilteredSpriteDrawsThroughItsFilter)
{
    // The 2 by 2 sprite scaled by 32 covers 64 by 64 around (32, 32), so the pixel read back lies
    // well inside it.
    run("scene = CCScene:create(); one:setScale(32); one:setPosition(ccp(32, 32)); scene:addChild(one); "
        "d:runWithScene(scene)");
    frame();
    // Without a filter the texture's red comes through unchanged, which gives the second reading
    // something to differ from.
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({255, 0, 0, 255})) << HeadlessGL::pixel(32, 32);
    // Weights of 1, 0 and 0 make the grey level equal to the red channel: 255 * 1 + 0 + 0 = 255 in
    // every channel, so red turns white.
    run("one:setFilter(CCGrayFilter:create(1, 0, 0))");
    frame();
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({255, 255, 255, 255})) << HeadlessGL::pixel(32, 32);
}

}  // namespace
}  // namespace test
}  // namespace lantern
