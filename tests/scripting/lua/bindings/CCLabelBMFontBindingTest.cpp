// The bitmap-font label as scripts see it: the creation and init chains, the source text against
// the displayed one, the colour and opacity family, and the engine's checks as Lua errors.

#include <iterator>
#include <vector>

#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelBMFont.h"
#include "platform/CCImage.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/LabelBindingFixture.h"

using namespace lantern;

namespace {

// Puts a copy of the fixture font and a generated texture into a directory of its own, so the
// tests can also name a font file that is known not to exist.
class CCLabelBMFontBindingTest : public lantern::test::LabelBindingFixture
{
protected:
    void SetUp() override
    {
        LabelBindingFixture::SetUp();
        // The font is copied so that it lies in the same directory as the texture generated below.
        dir.write("tiny.fnt", lantern::test::readFile(lantern::test::fixturePath("fonts/tiny.fnt")));
        // 64 * 64 * 4 = 16384 bytes, all 0xFF, make an opaque white page. The tests count glyph
        // sprites and never look at pixels, so the picture needs no real letters.
        std::vector<unsigned char> rgba(64 * 64 * 4, 0xFF);
        CCImage image;
        ASSERT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 64, 64, 8));
        ASSERT_TRUE(image.saveToFile(dir.file("tiny.png").c_str(), false));
        // MISSING points into the same directory, but nothing writes none.fnt, so loading it has
        // to fail.
        ASSERT_EQ("", run("FNT = '" + dir.file("tiny.fnt") + "'; MISSING = '" + dir.file("none.fnt") + "'"));
    }

    /** Visible glyph sprites of the label in a global. */
    int visibleGlyphs(const char* name)
    {
        // Counts by visibility, not by the number of children, because sprites of an earlier,
        // longer text may remain as hidden children. The global must hold a label, since the
        // pointer is used without a check.
        int n = 0;
        CCObject* child;
        CCARRAY_FOREACH(global<CCLabelBMFont>(name)->getChildren(), child)
        {
            // The cast is unchecked and relies on the label's children all being nodes.
            n += static_cast<CCNode*>(child)->isVisible() ? 1 : 0;
        }
        return n;
    }

    lantern::test::TempDir dir;
};

// Covers each argument count of create and initWithString, then three kinds of failure: a call
// that fits no form, a check inside the engine that comes back as a Lua error, and a font file
// that cannot be loaded, which gives nil or false. Labels made by new are released by their own
// row, after their values have been read into locals.
TEST_F(CCLabelBMFontBindingTest, CreationAndInitForms)
{
    // With the class or label as #1, the extra 1 in the first refused create is #7. For
    // initWithString with a nil offset the message expects no sixth argument at all, so the form
    // without an offset is the one that reports. In the purgeCachedData row both names read alike
    // because a label was passed where its class table is wanted.
    const Case cases[] = {
        {"luab.type(CCLabelBMFont:create()), CCLabelBMFont:create():getString(), CCLabelBMFont:create():getFntFile()",
         "CCLabelBMFont,,"},
        {"CCLabelBMFont:create('AV', FNT):getString(), CCLabelBMFont:create('AV', FNT):getFntFile() == FNT", "AV,true"},
        {"CCLabelBMFont:create('AV', FNT, 100):getString()", "AV"},
        {"CCLabelBMFont:create('AV', FNT, 100, kCCTextAlignmentCenter):getString()", "AV"},
        {"CCLabelBMFont:create('AV', FNT, 100, kCCTextAlignmentRight, ccp(1, 2)):getString()", "AV"},
        {"CCLabelBMFont:create('AV', MISSING)", "nil"},
        {"(function() local l = CCLabelBMFont:new(); local ok = l:initWithString('VA', FNT); local s = l:getString(); "
         "l:release(); return ok, s end)()",
         "true,VA"},
        {"(function() local l = CCLabelBMFont(); return l:initWithString('A', FNT, 50, 1, ccp(0, 0)), l:getString() end)()",
         "true,A"},
        {"(function() local l = CCLabelBMFont:new_local(); return l:init(), l:getString() end)()", "true,"},
        {"CCLabelBMFont:new_local():initWithString('A', MISSING)", "false"},
        // Never initialised: no font and no glyph batch, yet text and looks are stored.
        {"(function() local l = CCLabelBMFont:new_local(); l:setString('AV'); l:setWidth(10); l:setAlignment(1); "
         "l:setLineBreakWithoutSpace(true); l:updateLabel(); l:setOpacity(3); return l:getString(), l:getOpacity() end)()",
         "AV,3"},
        // Matching no form.
        {"CCLabelBMFont:create('AV', FNT, 100, 0, ccp(0, 0), 1)",
         "error: error in function 'create'.\n     argument #7 is 'number'; '[no object]' expected.\n"},
        {"CCLabelBMFont:new_local():initWithString('A', FNT, 50, 1, nil)",
         "error: error in function 'initWithString'.\n     argument #6 is 'nil'; '[no object]' expected.\n"},
        {"CCLabelBMFont:create():purgeCachedData()",
         "error: error in function 'purgeCachedData'.\n     argument #1 is 'CCLabelBMFont'; 'CCLabelBMFont' expected.\n"},
        {"CCLabelBMFont.getString(nil)", "error: invalid 'self' in function 'getString'"},
        // The engine's own checks.
        {"CCLabelBMFont:create('AV', nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid params for CCLabelBMFont"},
        {"CCLabelBMFont:create(nil, FNT, 10)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid params for CCLabelBMFont"},
        {"CCLabelBMFont:new_local():initWithString(nil, FNT)",
         "error: ASSERT FAILED ON LUA EXECUTE: Invalid params for CCLabelBMFont"},
        {"CCLabelBMFont:create('A', FNT):initWithString('A', FNT)",
         "error: ASSERT FAILED ON LUA EXECUTE: re-init is no longer supported"},
        {"CCLabelBMFont:create('A', FNT):setFntFile(MISSING)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCLabelBMFont: Impossible to create font. Please check file"},
        // A label made by new has no glyph batch to switch to another font.
        {"CCLabelBMFont:new_local():setFntFile(FNT)", "error: label not initialised in function 'setFntFile'"},
        {"(function() local l = CCLabelBMFont:create('A', FNT); l:setFntFile(nil); l:setFntFile(FNT); "
         "return l:getFntFile() == FNT end)()",
         "true"},
        {"(function() CCLabelBMFont:purgeCachedData(); return CCLabelBMFont:create('A', FNT):getString() end)()", "A"},
    };
    // The rows with MISSING print their warnings here, before the capture below is started, so
    // they cannot satisfy its check.
    expectCases(std::begin(cases), std::end(cases));

    // A font file that cannot be read gives nil with the engine's warning, not an error.
    lantern::test::StdoutCapture capture;
    // The width picks a longer form of create than the MISSING row in the table, so this form is
    // shown to return nil as well.
    EXPECT_EQ("nil", eval("CCLabelBMFont:create('AV', MISSING, 10)"));
    // finish is called after the script has run, so it can contain the warning. Looking for a part
    // of the output lets other lines be printed around it.
    EXPECT_NE(capture.finish().find("Lantern: WARNING. CCLabelBMFont: Impossible to create font. Please check file: '" +
                                    dir.file("none.fnt") + "'"),
              std::string::npos);
}

// The label keeps a source text, which getString returns, apart from the text it displays.
// setString with false or nil as second argument changes just the display, and updateLabel builds
// the display from the source again. Without a second argument, or with true, both change.
TEST_F(CCLabelBMFontBindingTest, SourceTextAndDisplayedGlyphs)
{
    // The label is used from C++ between several script runs, so it is retained here and released
    // at the end of the test.
    ASSERT_EQ("", run("l = CCLabelBMFont:create('AV', FNT); l:retain()"));
    // The starting point for the rows: the source is 'AV' and both glyphs are shown.
    EXPECT_EQ(2, visibleGlyphs("l"));
    struct Row
    {
        const char* call;
        const char* source;
        int glyphs;
    };
    // The rows build on each other and their order matters. 'A' with false leaves the source 'AV'
    // and shows one glyph, updateLabel brings back two, and 'AVA' with nil shows three while the
    // source is still 'AV'. The last row stores the number 12 as text but shows nothing, as no
    // glyph becomes visible for its digits.
    const Row rows[] = {
        {"l:setString('A', false)", "AV", 1},
        {"l:updateLabel()", "AV", 2},
        {"l:setString('AVA', nil)", "AV", 3},
        {"l:setString('A', true)", "A", 1},
        {"l:setString('VAV')", "VAV", 3},
        {"l:setCString('V')", "V", 1},
        {"l:setString(nil)", "", 0},
        {"l:setCString(nil)", "", 0},
        {"l:setString(12)", "12", 0},
    };
    for (const Row& r : rows)
    {
        // A failed call ends the test, because the following rows would start from the wrong
        // state. The two checks after it merely record a mismatch and go on.
        ASSERT_EQ("", run(r.call)) << r.call;
        EXPECT_EQ(r.source, eval("l:getString()")) << r.call;
        EXPECT_EQ(r.glyphs, visibleGlyphs("l")) << r.call;
    }
    // A width of 20 may break the displayed text into lines, and setting the font again rebuilds
    // the label. Neither may leak into the source, which must still be 'AV AV' with its space.
    ASSERT_EQ("", run("l:setString('AV AV'); l:setWidth(20); l:setAlignment(kCCTextAlignmentRight); "
                      "l:setLineBreakWithoutSpace(true); l:setFntFile(FNT)"));
    EXPECT_EQ("AV AV", eval("l:getString()"));
    ASSERT_EQ("", run("l:release()"));
}

// Checks the stored and the displayed value of colour and opacity, which differ once a parent's
// value is applied. The rows share one label, so a later row can read what an earlier one set.
TEST_F(CCLabelBMFontBindingTest, ColourAndOpacityReachTheNode)
{
    ASSERT_EQ("", run("l = CCLabelBMFont:create('AV', FNT)"));
    // Opacities keep their low eight bits: 300 - 256 = 44, and -1 becomes 255. A parent opacity of
    // 128 on an own opacity of 255 displays 255 * 128 / 255 = 128. The parent colour (255, 0, 255)
    // on (10, 20, 30) displays (10, 0, 30), each channel being scaled by itself. Writing 99 to the
    // colour returned by getColor leaves the label at 10, so that value is a copy.
    const Case cases[] = {
        {"(function() l:setOpacity(300); return l:getOpacity(), l:getDisplayedOpacity() end)()", "44,44"},
        {"(function() l:setOpacity(-1); return l:getOpacity() end)()", "255"},
        {"(function() l:setOpacity(0/0); return l:getOpacity() end)()", "0"},
        {"(function() l:setOpacity(255); l:updateDisplayedOpacity(128); return l:getOpacity(), l:getDisplayedOpacity() end)()",
         "255,128"},
        {"(function() l:setCascadeOpacityEnabled(false); return l:isCascadeOpacityEnabled() end)()", "false"},
        {"(function() l:setOpacityModifyRGB(true); return l:isOpacityModifyRGB() end)()", "true"},
        {"(function() l:setColor(ccc3(10, 20, 30)); local c = l:getColor(); c.r = 99; local d = l:getColor(); "
         "return luab.type(c), d.r, d.g, d.b end)()",
         "ccColor3B,10,20,30"},
        {"(function() l:setColor(l:getColor()); return l:getColor().g end)()", "20"},
        {"(function() l:updateDisplayedColor(ccc3(255, 0, 255)); local c = l:getDisplayedColor(); "
         "return c.r, c.g, c.b end)()",
         "10,0,30"},
        {"(function() l:setCascadeColorEnabled(false); return l:isCascadeColorEnabled() end)()", "false"},
        {"l:setColor(nil)", "error: error in function 'setColor'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"l:setOpacity(nil)", "error: error in function 'setOpacity'.\n     argument #2 is 'nil'; 'number' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
