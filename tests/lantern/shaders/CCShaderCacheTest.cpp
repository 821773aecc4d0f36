/*
 * Checks the shared shader cache from lookup to drawn pixels: built-in keys give linked programs
 * with fixed attribute slots, a stored program replaces the one under its key, and a purge leads
 * to new objects. The cache is a singleton, so tests that depend on a program's first request
 * purge it beforehand. Other tests hold an extra reference to a program, so that it can still be
 * examined after the cache has let it go. The last test draws one quad per case and compares two
 * pixels with worked-out colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::RecordingScriptEngine;
using lantern::test::Rgba;

namespace {

// Ten keys, walked by the link test and again after a purge. A built-in that is not listed here is
// covered by neither loop.
const char* const kKeys[] = {
    "ShaderPositionTextureColor", "ShaderPositionTextureGray", "ShaderPositionTextureColorAlphaTest",
    "ShaderPositionColor", "ShaderPositionTexture", "ShaderPositionTexture_uColor",
    "ShaderPositionTextureA8Color", "ShaderPosition_uColor", "ShaderPositionLengthTextureColor",
    "Shader_ControlSwitch",
};

class ShaderCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        kmGLFreeAll();
    }
    // Textures are deleted through the state cache so that it forgets their bindings. With a raw
    // delete it could keep an old name, and a later bind of that name, once GL hands it out again,
    // would be skipped.
    void TearDown() override
    {
        for (GLuint t : textures) ccGLDeleteTexture(t);
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    // Makes a 1 by 1 texture and leaves it bound on unit 0, which is selected first because a
    // caller may have left another unit active. Channels are narrowed to bytes, so they must lie
    // between 0 and 255.
    GLuint texture(Rgba texel)
    {
        const unsigned char px[4] = {static_cast<unsigned char>(texel.r), static_cast<unsigned char>(texel.g),
                                     static_cast<unsigned char>(texel.b), static_cast<unsigned char>(texel.a)};
        GLuint t = 0;
        glGenTextures(1, &t);
        textures.push_back(t);
        ccGLActiveTexture(0);
        ccGLBindTexture2D(t);
        // The default minifying filter needs mipmaps. With only level 0 uploaded the texture would
        // be incomplete and would not sample as its texel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return t;
    }
    HeadlessGL gl{16, 16};
    std::vector<GLuint> textures;
};

TEST_F(ShaderCacheTest, EveryBuiltinProgramCompilesAndLinksWithItsAttributes)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(CCShaderCache::sharedShaderCache(), cache);
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        CCGLProgram* p = cache->programForKey(key);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getProgram(), 0u);
        GLint linked = 0;
        glGetProgramiv(p->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_EQ(glGetAttribLocation(p->getProgram(), "a_position"), 0);
        const GLint color = glGetAttribLocation(p->getProgram(), "a_color");
        const GLint tex = glGetAttribLocation(p->getProgram(), "a_texCoord");
        // A location of -1 means that the program has no such active attribute. Otherwise the slot
        // must be 1 for colour and 2 for texture coordinates, because vertex arrays are set by
        // slot number and not by name.
        EXPECT_TRUE(color == -1 || color == 1);
        EXPECT_TRUE(tex == -1 || tex == 2);
    }
    // The loop above also accepts -1, so this program, which uses both attributes, pins the slots
    // down exactly.
    CCGLProgram* ptc = cache->programForKey("ShaderPositionTextureColor");
    EXPECT_EQ(glGetAttribLocation(ptc->getProgram(), "a_color"), 1);
    EXPECT_EQ(glGetAttribLocation(ptc->getProgram(), "a_texCoord"), 2);
    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderCacheTest, AddProgramReplacesAndPurgeRebuilds)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* old = cache->programForKey("ShaderPositionColor");
    // One reference is the cache's and one is the test's, which makes 2. The test's own keeps the
    // object alive once it is replaced, so the drop to 1 can be read.
    old->retain();
    EXPECT_EQ(old->retainCount(), 2u);

    auto* mine = new CCGLProgram();
    cache->addProgram(mine, "ShaderPositionColor");
    // The cache holds its own reference from here on, so mine stays valid until the purge.
    mine->release();
    EXPECT_EQ(cache->programForKey("ShaderPositionColor"), mine);
    EXPECT_EQ(old->retainCount(), 1u);

    CCGLProgram* oldTexture = cache->programForKey("ShaderPositionTexture");
    // Keeps the old object's memory occupied. Without this a new program could be given the same
    // address, and the pointer comparison after the purge would mean nothing.
    oldTexture->retain();
    CCShaderCache::purgeSharedShaderCache();
    CCShaderCache* fresh = CCShaderCache::sharedShaderCache();
    for (const char* key : kKeys) EXPECT_NE(fresh->programForKey(key), nullptr) << key;
    EXPECT_NE(fresh->programForKey("ShaderPositionTexture"), oldTexture);
    EXPECT_NE(fresh->programForKey("ShaderPositionColor"), mine);
    old->release();
    oldTexture->release();

    auto* unknown = new CCGLProgram();
    lantern::test::StdoutCapture out;
    // Index 10 equals the number of keys listed above and matches no built-in. The call is
    // expected to log a message and leave the program without a GL name.
    fresh->loadDefaultShader(unknown, 10);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(out.finish().rfind("Lantern: loadDefaultShader:", 0), 0u);
    EXPECT_EQ(unknown->getProgram(), 0u);
    unknown->release();
}

TEST_F(ShaderCacheTest, AFirstRequestThatCompilesLeavesTheCallersProgramInUse)
{
    // Drops programs built by earlier tests, so that the requests below are first requests.
    CCShaderCache::purgeSharedShaderCache();
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* colour = cache->programForKey("ShaderPositionColor");
    ASSERT_NE(colour, nullptr);
    colour->use();

    CCGLProgram* texture = cache->programForKey("ShaderPositionTexture");
    ASSERT_NE(texture, nullptr);
    GLint linked = 0;
    // A deferred build runs at getProgram() at the latest, so the current program is read only
    // after this call.
    glGetProgramiv(texture->getProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), colour->getProgram());
    // The state cache knows which program is in use.
    texture->use();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), texture->getProgram());
    EXPECT_EQ(cache->programForKey("ShaderPositionTexture"), texture);
}

TEST_F(ShaderCacheTest, AProgramStoredUnderABuiltinKeyBeforeItsFirstRequestStaysUntilTheBuiltinsAreLoaded)
{
    CCShaderCache::purgeSharedShaderCache();
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    // Never initialised: only its address and its reference count matter here.
    auto* mine = new CCGLProgram();
    cache->addProgram(mine, "ShaderPositionTextureGray");
    mine->release();
    EXPECT_EQ(cache->programForKey("ShaderPositionTextureGray"), mine);

    // loadDefaultShaders() makes the cache drop its reference. This one keeps the object alive,
    // and the later count of 1 shows that only the test still holds it.
    mine->retain();
    cache->loadDefaultShaders();
    CCGLProgram* builtin = cache->programForKey("ShaderPositionTextureGray");
    ASSERT_NE(builtin, nullptr);
    EXPECT_NE(builtin, mine);
    EXPECT_NE(builtin->getProgram(), 0u);
    EXPECT_EQ(mine->retainCount(), 1u);
    mine->release();
}

// One full-viewport quad per case, drawn with blending off and read back in the middle
// and in a corner.
struct DrawCase
{
    const char* key;
    // Colour of the 1 by 1 texture, so the whole quad samples a single value.
    Rgba texel;
    // Given to all four vertices, so it does not vary across the quad.
    Rgba vertexColor;
    Rgba expectCentre;
    // Differs from the centre only for the program that cuts out a circle.
    Rgba expectCorner;
};

TEST_F(ShaderCacheTest, BuiltinProgramsDrawTheExpectedPixels)
{
    // No program is expected to output this colour, so finding it after a draw means that the
    // fragments were discarded.
    const Rgba clear{10, 20, 30, 40};
    // Products are per channel: texel 128 times vertex 255 gives 128. The alpha test cases sit on
    // both sides of the 0.5 threshold: 128/255 is about 0.502 and is drawn, while 127/255 is about
    // 0.498 and leaves the clear colour. In the control switch case the alpha of 64 comes from the
    // mask texture. A u_color red of 0.5 gives 127.5, which is compared as 128.
    const DrawCase cases[] = {
        {"ShaderPositionColor", {0, 0, 0, 0}, {255, 128, 0, 255}, {255, 128, 0, 255}, {255, 128, 0, 255}},
        {"ShaderPositionTexture", {200, 100, 50, 255}, {0, 0, 0, 0}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"ShaderPositionTextureColor", {255, 255, 128, 255}, {255, 0, 255, 128}, {255, 0, 128, 128}, {255, 0, 128, 128}},
        // Grey ignores the vertex colour: 200*0.299 + 100*0.587 + 50*0.114 = 124.2.
        {"ShaderPositionTextureGray", {200, 100, 50, 255}, {255, 0, 0, 64}, {124, 124, 124, 255}, {124, 124, 124, 255}},
        {"ShaderPositionTextureColorAlphaTest", {255, 255, 255, 128}, {0, 255, 0, 255}, {0, 255, 0, 128}, {0, 255, 0, 128}},
        {"ShaderPositionTextureColorAlphaTest", {255, 255, 255, 127}, {0, 255, 0, 255}, clear, clear},
        {"ShaderPositionTextureA8Color", {0, 0, 0, 128}, {0, 255, 0, 255}, {0, 255, 0, 128}, {0, 255, 0, 128}},
        {"ShaderPositionTexture_uColor", {255, 255, 255, 255}, {0, 0, 0, 0}, {128, 255, 0, 255}, {128, 255, 0, 255}},
        {"ShaderPosition_uColor", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 255, 255}, {0, 0, 255, 255}},
        // Premultiplied colour inside the unit circle of texture coordinates, nothing outside.
        {"ShaderPositionLengthTextureColor", {0, 0, 0, 0}, {255, 0, 0, 128}, {128, 0, 0, 128}, {0, 0, 0, 0}},
        {"Shader_ControlSwitch", {200, 100, 50, 255}, {255, 255, 255, 255}, {200, 100, 50, 64}, {200, 100, 50, 64}},
    };
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    const GLuint mask = texture({0, 0, 0, 64});

    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.key);
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        CCGLProgram* p = cache->programForKey(c.key);
        ASSERT_NE(p, nullptr);
        // Must come before the uniform setters, since glUniform calls act on the program in use.
        p->use();
        p->setUniformsForBuiltins();
        const std::string key = c.key;
        if (key == "ShaderPositionTextureColorAlphaTest")
            p->setUniformLocationWith1f(p->getUniformLocationForName("CC_alpha_value"), 0.5f);
        if (key == "ShaderPositionTexture_uColor")
            p->setUniformLocationWith4f(p->getUniformLocationForName("u_color"), 0.5f, 1, 0, 1);
        if (key == "ShaderPosition_uColor") {
            p->setUniformLocationWith4f(p->getUniformLocationForName("u_color"), 0, 0, 1, 1);
            p->setUniformLocationWith1f(p->getUniformLocationForName("u_pointSize"), 1);
        }
        // Points the mask sampler at unit 1 and binds the mask there. That leaves unit 1 active,
        // which is why texture() selects unit 0 before it binds.
        if (key == "Shader_ControlSwitch") {
            p->setUniformLocationWith1i(p->getUniformLocationForName("u_mask"), 1);
            ccGLBindTexture2DN(1, mask);
        }
        // This pair turns blending off, so the pixel read back is exactly what the shader wrote,
        // alpha included.
        ccGLBlendFunc(GL_ONE, GL_ZERO);
        ccGLBindTexture2D(texture(c.texel));

        // Corners in strip order, covering all of clip space. SetUp reset the matrix stacks, so
        // the positions pass through unchanged.
        const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const bool lengthMask = key == "ShaderPositionLengthTextureColor";
        const GLfloat unitCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        // Across 16 pixels, pixel 8 gets -1.5 + 3 * 8.5 / 16, about 0.09 on each axis, well inside
        // the unit circle. Pixel 0 gets about -1.41 on each axis, a length near 2, and so falls
        // outside.
        const GLfloat circleCoords[] = {-1.5f, -1.5f, 1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f};
        const GLubyte colors[] = {
            static_cast<GLubyte>(c.vertexColor.r), static_cast<GLubyte>(c.vertexColor.g),
            static_cast<GLubyte>(c.vertexColor.b), static_cast<GLubyte>(c.vertexColor.a)};
        // Four vertices of four bytes each: the index modulo 4 repeats the same colour for every
        // vertex.
        GLubyte colorArray[16];
        for (int i = 0; i < 16; ++i) colorArray[i] = colors[i % 4];

        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        // The pointers refer to local arrays that GL reads only at glDrawArrays, so the arrays
        // must stay in scope until then. The colour bytes are normalised, so 255 reaches the
        // shader as 1.0.
        glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colorArray);
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0,
                              lengthMask ? circleCoords : unitCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        const Rgba centre = HeadlessGL::pixel(8, 8);
        const Rgba corner = HeadlessGL::pixel(0, 0);
        EXPECT_TRUE(centre.near(c.expectCentre)) << centre;
        EXPECT_TRUE(corner.near(c.expectCorner)) << corner;
    }
}

}  // namespace
