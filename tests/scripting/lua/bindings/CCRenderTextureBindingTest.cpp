// The render texture table driven from Lua: drawing into it, reading it back and saving it.

#include <gtest/gtest.h>

#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "platform/CCFileUtils.h"
#include "support/HostDirectories.h"
#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

using namespace lantern;

namespace {

// Each test hands Lua source to the script state as text and compares the text that comes back.
// SetUp() leaves the globals WRITE, rows() and drawn() in that state, so a test can create a
// target, draw into it and read its pixels within one expression. Saved files are also checked
// from C++, by their first bytes, through head().
class RenderTextureBindingTest : public test::SpriteBindingTest
{
protected:
    void SetUp() override
    {
        SpriteBindingTest::SetUp();
        // begin() sizes its projection by the window; the director has one as under a GL view.
        test::useWindow(8, 8);
        // rows() reads pixels by 1-based x and y, writes each as r.g.b.a, and joins pixels with a
        // space and rows with ' / '. drawn() scales the 8 x 8 sheet by 0.25, which gives 2 x 2,
        // and centres it at (1, 1), so it covers the 2 x 2 target exactly. The drawing is closed
        // with endToLua() because end is a reserved word in Lua.
        run("WRITE = '" + dir.path() + "/'\n"
            "function rows(i, w, h)\n"
            "  local t = {}\n"
            "  for y = 1, h do\n"
            "    local r = {}\n"
            "    for x = 1, w do local c = i:getColor4B(x, y) r[#r + 1] = c.r .. '.' .. c.g .. '.' .. c.b .. '.' .. c.a end\n"
            "    t[#t + 1] = table.concat(r, ' ')\n"
            "  end\n"
            "  return table.concat(t, ' / ')\n"
            "end\n"
            "function drawn()\n"
            "  local rt = CCRenderTexture:create(2, 2)\n"
            "  local s = CCSprite:create(DIR .. 'sheet.png')\n"
            "  s:setScale(0.25) s:setPosition(1, 1)\n"
            "  rt:beginWithClear(0, 0, 0, 0) s:visit() rt:endToLua()\n"
            "  return rt\n"
            "end");
    }

    /** The first bytes of a file, or "" when it is missing. */
    std::string head(const std::string& path) { return test::readFile(path).substr(0, 4); }

    // Made before SetUp() runs, so its path is ready for WRITE. The path has no closing slash,
    // hence the '/' added there and in the tests.
    test::TempDir dir;
};

TEST_F(RenderTextureBindingTest, CreateAndClearValues)
{
    // Argument numbers in the errors count the table or object before the colon as 1, so
    // create(100) lacks argument 3 and beginWithClear(1, 2, 3) lacks argument 5. In the long case
    // the stencil value 3.7 is cut to 3, 0x4100 reads back as 16640, and changing c.r leaves the
    // stored red at 0.25, because getClearColor() returns a copy.
    const Case cases[] = {
        {"kind(CCRenderTexture:create(100, 50)), CCRenderTexture:create(100, 50):getSprite():getTexture():getPixelFormat()",
         "CCRenderTexture,0"},
        {"CCRenderTexture:create(100, 50, kCCTexture2DPixelFormat_RGB565):getSprite():getTexture():getPixelFormat()",
         "2"},
        {"kind(CCRenderTexture:create(100, 50, 0, 0x88F0))", "CCRenderTexture"},
        {"CCRenderTexture:create(100)", argError("create", 3, "[no object]", "number")},
        {"CCRenderTexture:create(8, 8, kCCTexture2DPixelFormat_A8)",
         "error: ASSERT FAILED ON LUA EXECUTE: only RGB and RGBA formats are valid for a render texture"},
        // No depth-stencil format: refused with everything made so far given back.
        {"CCRenderTexture:create(8, 8, 0, 1)",
         "error: ASSERT FAILED ON LUA EXECUTE: Could not attach texture to framebuffer"},
        {"return (function() local r = CCRenderTexture:create(8, 8); r:setClearStencil(3.7); r:setClearDepth(0.5);"
         " r:setClearFlags(0x4100); r:setAutoDraw(true); r:setClearColor(ccc4f(0.25, 0.5, 0.75, 1));"
         " local c = r:getClearColor(); c.r = 1;"
         " return r:getClearStencil(), r:getClearDepth(), r:getClearFlags(), r:isAutoDraw(), r:getClearColor().r end)()",
         "3,0.5,16640,true,0.25"},
        {"CCRenderTexture:create(8, 8):setClearColor(nil)", argError("setClearColor", 2, "nil", "value")},
        {"CCRenderTexture:create(8, 8):beginWithClear(1, 2, 3)", argError("beginWithClear", 5, "[no object]", "number")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(RenderTextureBindingTest, ClearedAndReadBack)
{
    // r is a global, so the cases below share this one target; each begin needs its endToLua()
    // before the pixels are read.
    run("r = CCRenderTexture:create(8, 4); r:beginWithClear(1, 0, 0, 1); r:endToLua()");
    // The width and height are copied into locals before release(), since the image must not be
    // used once its reference is given back. The last case shows that an RGB565 target can be
    // created but not turned into an image.
    const Case cases[] = {
        {"return (function() local i = r:newCCImage(); local w, h = i:getWidth(), i:getHeight(); i:release();"
         " return w, h end)()",
         "8,4"},
        {"return (function() r:beginWithClear(0, 0, 1, 0, 1, 0); r:endToLua(); local i = r:newCCImage(false);"
         " local w = i:getWidth(); i:release(); return w end)()",
         "8"},
        {"CCRenderTexture:create(8, 8, kCCTexture2DPixelFormat_RGB565):newCCImage()",
         "error: ASSERT FAILED ON LUA EXECUTE: only RGBA8888 can be saved as image"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(RenderTextureBindingTest, DrawnIntoAndReadBackTopDownByDefault)
{
    // The sheet shrunk to 2 x 2: red, green above blue, white. Read flipped, the image's first
    // row is the top of the texture; unflipped it is GL's bottom row.
    const std::string topDown = "255.0.0.255 0.255.0.255 / 0.0.255.255 255.255.255.255";
    // The same two rows as topDown in the opposite order; the order of pixels within a row does
    // not change.
    const std::string bottomUp = "0.0.255.255 255.255.255.255 / 255.0.0.255 0.255.0.255";
    // Leaving the argument out and passing nil are different: without an argument the image is
    // flipped, as with true, while an explicit nil counts as false and gives the bottom row first.
    // In the clear case alpha 0.5 becomes 0.5 * 255 = 127.5, stored as 128.
    const Case cases[] = {
        {"return (function() local i = drawn():newCCImage(); local r = rows(i, 2, 2); i:release(); return r end)()",
         topDown},
        {"return (function() local i = drawn():newCCImage(true); local r = rows(i, 2, 2); i:release(); return r end)()",
         topDown},
        {"return (function() local i = drawn():newCCImage(false); local r = rows(i, 2, 2); i:release(); return r end)()",
         bottomUp},
        {"return (function() local i = drawn():newCCImage(nil); local r = rows(i, 2, 2); i:release(); return r end)()",
         bottomUp},
        // The clear colour fills the whole texture, alpha included.
        {"return (function() local rt = CCRenderTexture:create(2, 1); rt:clear(0, 1, 0, 0.5);"
         " local i = rt:newCCImage(); local r = rows(i, 2, 1); i:release(); return r end)()",
         "0.255.0.128 0.255.0.128"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(RenderTextureBindingTest, SavedFilesHoldTheDrawnPixels)
{
    // Must be alive before the writable path is asked for, and until the last file is read, as
    // that path is the data directory it provides.
    test::HostDirectories host;
    const std::string below = CCFileUtils::sharedFileUtils()->getWritablePath();
    // An assertion that ends the test here, before anything is written, if the writable path is
    // some other directory.
    ASSERT_EQ(host.dataDir(), below);
    // load() returns the pixels as text, or 'unreadable' if the file cannot be decoded. The and/or
    // form works because rows() returns a string, which is true in Lua even when empty. The pixels
    // are taken before delete() destroys the image.
    run("r = drawn()\n"
        "function load(path) local i = CCImage:new() local ok = i:initWithImageFile(path)"
        " local px = ok and rows(i, 2, 2) or 'unreadable' i:delete() return px end");
    const std::string png = "\x89PNG", jpeg = "\xFF\xD8\xFF";
    const std::string topDown = "255.0.0.255 0.255.0.255 / 0.0.255.255 255.255.255.255";
    // With a path alone the file goes exactly where the path says; with a format the name is taken
    // below the writable path. The writable path ends in a slash, so the checks append the name
    // directly.
    EXPECT_EQ("true,true", eval("r:saveToFile(WRITE .. 'exact.png'), r:saveToFile('below.png', kFmtPng)"));
    EXPECT_EQ(png, head(dir.path() + "/exact.png"));
    EXPECT_EQ(png, head(below + "below.png"));
    EXPECT_EQ(topDown, eval("load(WRITE .. 'exact.png')"));
    // Below the writable path the file is written without alpha; every pixel here is opaque.
    EXPECT_EQ(topDown, eval("load('" + below + "below.png')"));
}

TEST_F(RenderTextureBindingTest, SaveToFile)
{
    test::HostDirectories host;
    // clear() needs no begin and end around it, and leaves an opaque red target for all the saves
    // that follow.
    run("r = CCRenderTexture:create(8, 8); r:clear(1, 0, 0, 1)");
    const std::string png = "\x89PNG", jpeg = "\xFF\xD8\xFF";
    EXPECT_EQ("true", eval("r:saveToFile(WRITE .. 'exact.png')"));
    EXPECT_EQ(png, head(dir.path() + "/exact.png"));
    const std::string below = CCFileUtils::sharedFileUtils()->getWritablePath();
    EXPECT_EQ("true", eval("r:saveToFile('rt-binding-below.png', kFmtPng)"));
    EXPECT_EQ(png, head(below + "rt-binding-below.png"));
    // The name, not the format, decides the encoding.
    EXPECT_EQ("true", eval("r:saveToFile('rt-binding-named.jpg', kFmtPng)"));
    // head() returns four bytes but the JPEG signature compared here has three, so the fourth is
    // cut off.
    EXPECT_EQ(jpeg, head(below + "rt-binding-named.jpg").substr(0, 3));
    // Here the format is checked as well as the name: 'x.png' with kFmtWebp is refused in spite of
    // its ending. A nil name is reported as argument 2 in both the one-argument and the
    // two-argument form.
    const Case cases[] = {
        {"r:saveToFile('x.png', kFmtWebp)",
         "error: ASSERT FAILED ON LUA EXECUTE: the image can only be saved as JPG or PNG format"},
        {"r:saveToFile(nil)", argError("saveToFile", 2, "nil", "string")},
        {"r:saveToFile(nil, kFmtPng)", argError("saveToFile", 2, "nil", "string")},
        {"r:saveToFile()", argError("saveToFile", 2, "[no object]", "string")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
