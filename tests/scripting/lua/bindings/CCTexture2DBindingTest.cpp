// The texture-parameter record and the texture class, driven from Lua.

#include <gtest/gtest.h>

#include "TextureBindingFixture.h"
#include "shaders/ccGLStateCache.h"

using namespace lantern;

namespace {

// Runs Lua snippets against two textures, one 2x2 and one 3x2, that SetUp loads through the shared
// texture cache and leaves in the globals tex and npot. A test table pairs an expression with its
// results joined by commas, or with the error text it must raise. Where Lua cannot see the
// outcome, the test looks at OpenGL instead: texParameter reads a texture's parameters back and a
// pixel read shows what was drawn. Globals outlive a single run call, so a record made in one
// snippet can be changed and used in the next.
class CCTexture2DBindingTest : public lantern::test::TextureBindingTest
{
protected:
    void SetUp() override
    {
        lantern::test::TextureBindingTest::SetUp();
        png("pot.png", 2, 2, 255, 0, 0);
        // The width of 3 is not a power of two, which is what makes the engine refuse mipmaps and
        // repeat wrapping for npot while allowing both for tex.
        png("npot.png", 3, 2, 0, 255, 0);
        // An empty result means the snippet ran without an error. A fatal failure here also keeps
        // the test body from running, so no test goes on with a nil texture.
        ASSERT_EQ("", run("cache = CCTextureCache:sharedTextureCache(); tex = cache:addImage('pot.png'); "
                          "npot = cache:addImage('npot.png'); assert(tex and npot)"));
    }

    // The key must already be in the cache, because the lookup result is used without a null
    // check.
    GLint texParameter(const char* key, GLenum name)
    {
        // glGetTexParameteriv answers for the bound texture, so the bind has to come first. It
        // goes through the engine's state cache to keep the cached binding in step with the real
        // one.
        ccGLBindTexture2D(CCTextureCache::sharedTextureCache()->textureForKey(key)->getName());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
};

TEST_F(CCTexture2DBindingTest, TexParamsRecordsStartAtZeroAndStoreUnsignedNumbers)
{
    // 2^40 is above 4294967295, the largest 32-bit unsigned value, and is clamped to it; -1
    // becomes 0 and does not wrap to that same maximum. Reading a field after delete raises an
    // error about self. Calling new with a dot leaves out the class table, so argument #1 is the
    // one missing.
    expectEval({
        {"luab.type(ccTexParams()), ccTexParams().minFilter, ccTexParams().magFilter, ccTexParams().wrapS, "
         "ccTexParams().wrapT",
         "ccTexParams,0,0,0,0"},
        {"luab.type(ccTexParams:new_local()), ccTexParams:new_local().wrapT", "ccTexParams,0"},
        {"(function() local p = ccTexParams:new(); p.magFilter = 9729; local v = p.magFilter; p:delete(); "
         "return v end)()",
         "9729"},
        // Negative and NaN give 0, numeric strings convert, the top saturates.
        {"(function() local p = ccTexParams(); p.wrapS = -1; p.wrapT = '33071'; p.minFilter = 0/0; "
         "p.magFilter = 2^40; return p.wrapS, p.wrapT, p.minFilter, p.magFilter end)()",
         "0,33071,0,4294967295"},
        {"(function() local p = ccTexParams(); p.minFilter = 'x' end)()",
         "error: invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"},
        {"(function() local p = ccTexParams:new(); p:delete(); return p.minFilter end)()",
         "error: invalid 'self' in accessing variable 'minFilter'"},
        {"ccTexParams.new()", "error: error in function 'new'.\n     argument #1 is '[no object]'; 'ccTexParams' expected.\n"},
    });
}

TEST_F(CCTexture2DBindingTest, QueriesReachTheTexture)
{
    // Without an argument, bitsPerPixelForFormat uses the texture's own format: 32 bits for
    // RGBA8888. The row expecting no mipmaps must stay above the one that generates them, as both
    // use tex.
    expectEval({
        {"luab.type(tex), tex:getPixelsWide(), tex:getPixelsHigh(), tex:getPixelFormat(), tex:stringForFormat()",
         "CCTexture2D,2,2,0,RGBA8888"},
        {"npot:getContentSize().width, npot:getContentSizeInPixels().height, tex:getMaxS(), tex:getMaxT()", "3,2,1,1"},
        {"tex:getName() > 0, tex:hasMipmaps(), luab.type(tex:getShaderProgram())", "true,false,CCGLProgram"},
        {"tex:bitsPerPixelForFormat(), tex:bitsPerPixelForFormat(kCCTexture2DPixelFormat_RGBA4444), "
         "tex:bitsPerPixelForFormat('3'), tex:bitsPerPixelForFormat(kCCTexture2DPixelFormat_PVRTC2)",
         "32,16,8,2"},
        {"(function() CCTexture2D:setDefaultAlphaPixelFormat(kTexture2DPixelFormat_RGBA4444); "
         "return CCTexture2D:defaultAlphaPixelFormat() end)()",
         "6"},
        {"(function() CCTexture2D:PVRImagesHavePremultipliedAlpha(false); tex:setAntiAliasTexParameters(); "
         "tex:setAliasTexParameters(); tex:generateMipmap(); return tex:hasMipmaps() end)()",
         "true"},
        // A copy: changing it leaves the texture alone.
        {"(function() local s = tex:getContentSize(); s.width = 9; return tex:getContentSize().width end)()", "2"},
    });
}

TEST_F(CCTexture2DBindingTest, ParametersAreReadFromTheRecordInPlace)
{
    // These are the OpenGL values for nearest (9728), repeat (10497) and clamp to edge (33071).
    // The two wrap fields differ so that a swap of S and T would show.
    ASSERT_EQ("", run("p = ccTexParams(); p.minFilter = 9728; p.magFilter = 9728; p.wrapS = 10497; p.wrapT = 33071; "
                      "tex:setTexParameters(p)"));
    EXPECT_EQ(GL_NEAREST, texParameter("pot.png", GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_REPEAT, texParameter("pot.png", GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_CLAMP_TO_EDGE, texParameter("pot.png", GL_TEXTURE_WRAP_T));
    // The same record is used again with one field changed. wrapS has to leave repeat first, since
    // the engine asserts on repeat for a 3x2 texture.
    ASSERT_EQ("", run("p.wrapS = 33071; npot:setTexParameters(p)"));
    EXPECT_EQ(GL_CLAMP_TO_EDGE, texParameter("npot.png", GL_TEXTURE_WRAP_S));

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // One and zero make the source replace what is there, so the pixel read below gets the
    // texture's red unblended over the cleared background.
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    ASSERT_EQ("", run("tex:drawInRect(CCRectMake(-1, -1, 2, 2)); tex:drawAtPoint(ccp(-1, -1))"));
    EXPECT_TRUE(lantern::test::HeadlessGL::pixel(8, 8).near({255, 0, 0, 255})) << lantern::test::HeadlessGL::pixel(8, 8);
}

TEST_F(CCTexture2DBindingTest, BadArgumentsAndEngineAssertionsRaise)
{
    // Argument numbers count self as #1, so the first value in the parentheses is #2. NaN converts
    // to 0, a valid format, and gives 32, while 10, -1 and 2^53 are refused. The default format
    // still reads 0 after the refused 42, so a failed call changes nothing.
    expectEval({
        {"tex:setTexParameters(nil)",
         "error: error in function 'setTexParameters'.\n     argument #2 is 'nil'; 'ccTexParams' expected.\n"},
        {"tex:setTexParameters(ccc3(1, 2, 3))",
         "error: error in function 'setTexParameters'.\n     argument #2 is 'ccColor3B'; 'ccTexParams' expected.\n"},
        {"tex:drawAtPoint(nil)", "error: error in function 'drawAtPoint'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"tex:bitsPerPixelForFormat(1, 2)",
         "error: error in function 'bitsPerPixelForFormat'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"CCTexture2D.getPixelsWide(nil)", "error: invalid 'self' in function 'getPixelsWide'"},
        {"CCTexture2D.defaultAlphaPixelFormat()",
         "error: error in function 'defaultAlphaPixelFormat'.\n     argument #1 is '[no object]'; 'CCTexture2D' expected.\n"},
        {"tex:setDefaultAlphaPixelFormat(0)",
         "error: error in function 'setDefaultAlphaPixelFormat'.\n     argument #1 is 'CCTexture2D'; 'CCTexture2D' "
         "expected.\n"},
        // Numbers that name no pixel format never reach the enumeration.
        {"tex:bitsPerPixelForFormat(10)", "error: ASSERT FAILED ON LUA EXECUTE: unrecognized pixel format"},
        {"tex:bitsPerPixelForFormat(-1)", "error: ASSERT FAILED ON LUA EXECUTE: unrecognized pixel format"},
        {"tex:bitsPerPixelForFormat(2^53)", "error: ASSERT FAILED ON LUA EXECUTE: unrecognized pixel format"},
        {"tex:bitsPerPixelForFormat(0/0)", "32"},
        {"CCTexture2D:setDefaultAlphaPixelFormat(42)", "error: ASSERT FAILED ON LUA EXECUTE: unrecognized pixel format"},
        {"CCTexture2D:defaultAlphaPixelFormat()", "0"},
        {"npot:generateMipmap()", "error: ASSERT FAILED ON LUA EXECUTE: Mipmap texture only works in POT textures"},
        {"(function() local p = ccTexParams(); p.minFilter = 9729; p.magFilter = 9729; p.wrapS = 10497; "
         "p.wrapT = 33071; npot:setTexParameters(p) end)()",
         "error: ASSERT FAILED ON LUA EXECUTE: GL_CLAMP_TO_EDGE should be used in NPOT dimensions"},
    });
}

}  // namespace
