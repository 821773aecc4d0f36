/*
 * Draws into off-screen render textures and checks three things: the pixels that come back, the GL
 * state left behind, and what creation refuses. Most tests take one path: create a texture, clear
 * it or draw between begin and end, read it back through newCCImage and compare chosen pixels.
 * SetUp fixes the 2D projection and a 64 by 64 viewport, and expectScreenBound compares against
 * that same viewport, so the two must change together.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "MiscNodesFixture.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSprite.h"
#include "support/HostDirectories.h"
#include "support/TestHelpers.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::test;

namespace {

const Rgba kBlue{0, 0, 255, 255};

// Row 0 is the first row in memory, whichever edge of the picture that is. Pixels are taken as
// four packed bytes, so pixel (40, 20) of an image 64 wide starts at byte (20 * 64 + 40) * 4 =
// 5280. Neither coordinate is checked against the size.
Rgba pixelOf(const CCImage& image, int x, int row)
{
    const unsigned char* p = const_cast<CCImage&>(image).getData() + (static_cast<size_t>(row) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

/** A sprite filling (0, 0)-(64, 32): green in its upper half, blue in its lower half. */
CCSprite* halfGreenSprite()
{
    // Texture rows run top-down in memory as the sprite shows them.
    const unsigned char texels[8] = {0, 255, 0, 255, 0, 0, 255, 255};
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_TRUE(texture->initWithData(texels, kCCTexture2DPixelFormat_RGBA8888, 1, 2, CCSize(1, 2)));
    // Without nearest sampling the two texels would blend into each other when stretched over 32
    // rows, and no clear edge between green and blue would be left.
    texture->setAliasTexParameters();
    texture->autorelease();
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    sprite->setAnchorPoint(CCPointZero);
    // The texture is 1 by 2, so these scales give 64 by 32. With the anchor at zero, blue covers y
    // 0 to 16 and green y 16 to 32.
    sprite->setScaleX(64);
    sprite->setScaleY(16);
    return sprite;
}

class RenderTextureTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        CCDirector::sharedDirector()->setProjection(kCCDirectorProjection2D);
        glViewport(0, 0, 64, 64);
    }

    /** The screen framebuffer and its viewport are bound again. */
    static void expectScreenBound()
    {
        EXPECT_EQ(HeadlessGL::integer(GL_FRAMEBUFFER_BINDING), 0);
        // Starting from -1 means that a query that writes nothing cannot pass for the expected 0,
        // 0.
        GLint viewport[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_TRUE(viewport[0] == 0 && viewport[1] == 0 && viewport[2] == 64 && viewport[3] == 64)
            << viewport[0] << " " << viewport[1] << " " << viewport[2] << " " << viewport[3];
    }

    static std::unique_ptr<CCImage> image(CCRenderTexture* rt, bool flip)
    {
        // newCCImage hands over ownership, so the pointer frees the image even when an ASSERT
        // leaves the test early.
        return std::unique_ptr<CCImage>(rt->newCCImage(flip));
    }
};

TEST_F(RenderTextureTest, ClearFillsTheTextureAndKeepsTheClearColour)
{
    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // A framebuffer stores its bottom row first, while a sprite shows the first texture row at the
    // top. The negative scale turns the picture upright again.
    EXPECT_EQ(rt->getSprite()->getScaleY(), -1);
    EXPECT_EQ(rt->getSprite()->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(rt->getSprite()->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));

    // The clear colour is global GL state. These values differ from the red passed to clear in
    // both components checked below, so a colour left behind would show.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    rt->clear(1, 0, 0, 1);
    GLfloat clearColour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_FLOAT_EQ(clearColour[0], 0.25f);
    EXPECT_FLOAT_EQ(clearColour[2], 0.75f);
    expectScreenBound();

    std::unique_ptr<CCImage> img = image(rt, true);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->getWidth(), 64);
    ASSERT_EQ(img->getHeight(), 32);
    for (int row : {0, 15, 31})
        for (int x : {0, 40, 63}) EXPECT_TRUE(pixelOf(*img, x, row).near(kRed)) << x << ", " << row;
    expectPixels({}, kRed, {{10, 10}, {50, 40}});  // the screen is untouched
}

// The render texture keeps its own texture: a script may give its sprite another one, and the
// texture it draws into and reads back must stay.
TEST_F(RenderTextureTest, DrawsIntoItsTextureAfterItsSpriteTakesAnother)
{
    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    CCTexture2D* own = rt->getSprite()->getTexture();
    rt->getSprite()->setTexture(halfGreenSprite()->getTexture());
    ASSERT_NE(rt->getSprite()->getTexture(), own);

    rt->clear(1, 0, 0, 1);
    std::unique_ptr<CCImage> img = image(rt, true);
    ASSERT_TRUE(img);
    // The sprite's new texture is 1 by 2, so a width of 64 shows that the image was read from the
    // render texture's own one.
    ASSERT_EQ(img->getWidth(), 64);
    EXPECT_TRUE(pixelOf(*img, 40, 20).near(kRed)) << pixelOf(*img, 40, 20);
    expectScreenBound();
}

TEST_F(RenderTextureTest, ImagesReadTopDownWhenFlippedElseBottomUp)
{
    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0);
    halfGreenSprite()->visit();
    rt->end();

    struct Case
    {
        bool flip;
        Rgba firstRow, lastRow;
    };
    // Flipped, row 0 is the top of the picture and so green. Unflipped, the rows keep GL's order
    // from the bottom up, and row 0 is blue.
    for (const Case& c : {Case{true, kGreen, kBlue}, Case{false, kBlue, kGreen}}) {
        SCOPED_TRACE(c.flip ? "flipped" : "as read");
        std::unique_ptr<CCImage> img = image(rt, c.flip);
        ASSERT_TRUE(img);
        EXPECT_TRUE(pixelOf(*img, 5, 0).near(c.firstRow)) << pixelOf(*img, 5, 0);
        EXPECT_TRUE(pixelOf(*img, 60, 31).near(c.lastRow)) << pixelOf(*img, 60, 31);
    }

    // On screen the sprite shows the texture the right way up: green above blue.
    rt->setPosition(32, 32);
    // Centred on (32, 32), the 64 by 32 picture covers y 16 to 48: green from 32 up, blue below.
    // The points at y 4 and 60 lie outside it.
    rt->visit();
    expectPixels({{32, 40}}, kGreen, {{32, 4}, {32, 60}});
    expectPixels({{32, 24}}, kBlue, {});
}

TEST_F(RenderTextureTest, SavedFilesDecodeToTheSamePixels)
{
    HostDirectories dirs;
    TempDir tmp;
    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0);
    halfGreenSprite()->visit();
    rt->end();
    std::unique_ptr<CCImage> expected = image(rt, true);
    ASSERT_TRUE(expected);

    struct Case
    {
        const char* what;
        std::function<bool()> save;
        std::string path;
    };
    // The second case asks for JPEG under a .png name. Both files are decoded as PNG below, so
    // that case passes when the name wins over the format argument.
    const Case cases[] = {
        {"full path", [&] { return rt->saveToFile(tmp.file("shot.png").c_str()); }, tmp.file("shot.png")},
        {"writable directory, the name decides the type",
         [&] { return rt->saveToFile("named.png", kFmtJpg); }, dirs.dataDir() + "named.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.save());
        std::string bytes = readFile(c.path);
        ASSERT_FALSE(bytes.empty());
        CCImage decoded;
        ASSERT_TRUE(decoded.initWithImageData(&bytes[0], static_cast<int>(bytes.size()), kFmtPng));
        ASSERT_EQ(decoded.getWidth(), 64);
        ASSERT_EQ(decoded.getHeight(), 32);
        for (int row : {0, 31})
            for (int x : {3, 60}) {
                // PNG is lossless, so the colours must match exactly. Rows 0 and 31 sample the
                // green and the blue half; alpha is not compared.
                const Rgba want = pixelOf(*expected, x, row);
                const Rgba got = pixelOf(decoded, x, row);
                EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << got << " " << want;
            }
    }
    EXPECT_FALSE(rt->saveToFile((tmp.path() + "/missing/dir/shot.png").c_str()));
}

TEST_F(RenderTextureTest, PackedDepthStencilFramebufferIsComplete)
{
    CCRenderTexture* rt = CCRenderTexture::create(64, 32, kCCTexture2DPixelFormat_RGBA8888, GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(rt, nullptr);
    rt->begin();
    // The query concerns whichever framebuffer is bound, so it has to come between begin and end.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(HeadlessGL::integer(GL_STENCIL_BITS), 8);
    EXPECT_GE(HeadlessGL::integer(GL_DEPTH_BITS), 24);
    rt->clearStencil(3);
    // Clearing to 3 must put back GL's stencil clear value, which is 0 by default.
    EXPECT_EQ(HeadlessGL::integer(GL_STENCIL_CLEAR_VALUE), 0);
    rt->end();
    expectScreenBound();
}

TEST_F(RenderTextureTest, FreedBetweenBeginAndEndItsBeginsEndFirst)
{
    // Made with new and not with create, so no autorelease pool holds a reference and the release
    // below frees it two begins deep. Closing just one of them would leave the screen unbound.
    CCRenderTexture* rt = new CCRenderTexture();
    ASSERT_TRUE(rt->initWithWidthAndHeight(16, 16, kCCTexture2DPixelFormat_RGBA8888));
    rt->begin();
    rt->begin();
    rt->release();
    expectScreenBound();
}

TEST_F(RenderTextureTest, RefusedSizesAndIncompleteFramebuffersGiveNull)
{
    struct Case
    {
        const char* what;
        int w, h;
        GLuint depthStencil;
    };
    const Case cases[] = {
        {"zero width", 0, 32, 0},
        {"negative height", 64, -5, 0},
        {"larger than a texture can be", 1 << 20, 8, 0},
        {"colour format as depth attachment", 64, 32, GL_RGBA4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CCRenderTexture::create(c.w, c.h, kCCTexture2DPixelFormat_RGBA8888, c.depthStencil), nullptr);
        // A refused creation must also undo its bindings, or later drawing would go to a
        // half-built target.
        EXPECT_EQ(HeadlessGL::integer(GL_FRAMEBUFFER_BINDING), 0);
        EXPECT_EQ(HeadlessGL::integer(GL_RENDERBUFFER_BINDING), 0);
    }
    EXPECT_EQ(CCRenderTexture::create(8, 8, kCCTexture2DPixelFormat_A8), nullptr);
    // GL may hold several error flags and returns one per call, so the loop empties them before
    // the next test.
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(RenderTextureTest, NestedBeginsEndBackOnTheirOwnTargets)
{
    struct Case
    {
        const char* what;
        // Runs while the outer texture is open, so whatever it binds must give way to the outer
        // target again, not to the screen.
        std::function<void(CCRenderTexture* outer, CCRenderTexture* inner)> between;
    };
    const Case cases[] = {
        {"nested begin and end",
         [](CCRenderTexture*, CCRenderTexture* inner) {
             inner->begin();
             inner->end();
         }},
        {"image read inside", [](CCRenderTexture*, CCRenderTexture* inner) { delete inner->newCCImage(true); }},
        {"clear inside", [](CCRenderTexture*, CCRenderTexture* inner) { inner->clear(0, 0, 1, 1); }},
        {"own image read inside", [](CCRenderTexture* outer, CCRenderTexture*) { delete outer->newCCImage(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSurface();
        CCRenderTexture* outer = CCRenderTexture::create(64, 32);
        CCRenderTexture* inner = CCRenderTexture::create(16, 16);
        ASSERT_TRUE(outer && inner);
        // Cleared to black, so red in the image below can come from nothing but the rectangle
        // drawn after the nested step.
        outer->beginWithClear(0, 0, 0, 1);
        c.between(outer, inner);
        filledRect(0, 0, 64, 32)->visit();  // must land in the outer texture
        outer->end();
        expectScreenBound();
        expectPixels({}, kRed, {{10, 10}, {50, 50}});
        std::unique_ptr<CCImage> img = image(outer, true);
        ASSERT_TRUE(img);
        EXPECT_TRUE(pixelOf(*img, 32, 16).near(kRed)) << pixelOf(*img, 32, 16);
    }
    CCRenderTexture::create(8, 8)->end();  // an end without begin changes nothing
    expectScreenBound();
}

TEST_F(RenderTextureTest, AutoDrawShowsTheLastFrameThenRedrawsTheChildren)
{
    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // The float is cut to an integer, not rounded: 2.9 becomes 2.
    rt->setClearStencil(2.9f);
    EXPECT_EQ(rt->getClearStencil(), 2);
    rt->setAutoDraw(true);
    rt->setClearFlags(GL_COLOR_BUFFER_BIT);
    rt->setClearColor(ccc4f(0, 0, 1, 1));
    // The child is placed in the texture's space, where it fills the left half. The right half
    // keeps the blue clear colour.
    rt->addChild(filledRect(0, 0, 32, 32));
    rt->setPosition(32, 32);

    rt->visit();  // the sprite shows the empty texture, then the child goes into it
    expectPixels({}, kRed, {{16, 32}, {48, 32}});
    clearSurface();
    // The sprite is drawn before the children are rendered, so this visit shows what the first one
    // put into the texture: red at x 16, blue at x 48.
    rt->visit();
    expectPixels({{16, 32}}, kRed, {{32, 60}});
    expectPixels({{48, 32}}, kBlue, {});
}

}  // namespace
