/*
 * Checks CCSprite from the outside, by the texture, rectangle, colours and quad it reports and by
 * the pixels it leaves on a 64 x 64 headless surface. The pixel tests share one path: quadrants()
 * builds a sprite with a different colour in each corner, the test alters it, visit() draws it and
 * the surface is read back, so a flip or a turn shows as a reordering of four colours. Sprites and
 * textures sit in the autorelease pool, which the fixture empties after each test. Refused input
 * is checked by the null result and by the assertion text captured from stdout.
 */
#include "sprite_nodes/CCSprite.h"

#include "SpriteFixture.h"
#include "cocoa/CCAutoreleasePool.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

// A 2 x 2 texture: red, green on top; blue, white below.
const std::vector<unsigned int> kQuadrants = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};
// kBlack equals what clear() leaves behind, alpha 255 included, so it stands for pixels nothing
// was drawn on.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

class SpriteTest : public lantern::test::SpriteFixture
{
protected:
    /** A 32 x 32 sprite showing the quadrant texture, centred at (32, 32). */
    CCSprite* quadrants()
    {
        // Nearest-texel sampling keeps each quadrant one flat colour; linear filtering would blend
        // neighbouring texels at this magnification and the corner colours would no longer be
        // exact.
        CCTexture2D* tex = texture(2, 2, kQuadrants);
        tex->setAliasTexParameters();
        CCSprite* sprite = CCSprite::createWithTexture(tex);
        // The content size is 2 x 2 points, so a scale of 16 gives 32 x 32. With the default
        // centre anchor at (32, 32) the square covers 16 to 48 on both axes.
        sprite->setScale(16);
        sprite->setPosition(CCPoint(32, 32));
        return sprite;
    }
    /** Colours near the four corners of the 32 x 32 square round (32, 32): TL, TR, BL, BR. */
    static std::vector<Rgba> corners()
    {
        // y counts upwards from the bottom row, so 44 is the upper pair. Each point lies 4 pixels
        // inside the 16 to 48 square, clear of its edges.
        return {HeadlessGL::pixel(20, 44), HeadlessGL::pixel(44, 44), HeadlessGL::pixel(20, 20),
                HeadlessGL::pixel(44, 20)};
    }
    static void expectCorners(const std::vector<Rgba>& want)
    {
        const std::vector<Rgba> got = corners();
        // The index runs over want but also reads got, so want may hold at most four colours, in
        // the order TL, TR, BL, BR.
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_TRUE(got[i].near(want[i])) << "corner " << i << ": " << got[i];
        }
    }
};

TEST_F(SpriteTest, CreateWithoutTextureShowsNothingUntilGivenOne)
{
    CCSprite* sprite = CCSprite::create();
    ASSERT_NE(sprite, nullptr);
    CCTexture2D* white = sprite->getTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white, CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image"));
    // The placeholder texture is 2 x 2, yet the rectangle and size stay zero, so the sprite covers
    // no area.
    EXPECT_TRUE(sprite->getTextureRect().equals(CCRectZero));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSizeZero));

    // The cached white texture is shared.
    EXPECT_EQ(CCSprite::create()->getTexture(), white);

    // The first real texture in place of the placeholder sets the rectangle to the whole texture,
    // here 64 x 32.
    sprite->setTexture(texture(64, 32, std::vector<unsigned int>(64 * 32, 0xFFFFFFFF)));
    EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 64, 32)));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(64, 32)));

    // A second texture keeps the rectangle; null goes back to the white texture.
    sprite->setTexture(texture(8, 8, std::vector<unsigned int>(64, 0)));
    EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 64, 32)));
    sprite->setTexture(nullptr);
    EXPECT_EQ(sprite->getTexture(), white);
}

// The expected values are the rectangle's edges divided by the texture size. Unrotated, its 30
// points of width run along u and its 40 of height along v. Rotated, the width runs along v and
// the height along u, as for a frame stored turned in a sheet.
TEST_F(SpriteTest, TextureCoordinatesFollowRectangleRotationAndFlips)
{
    CCSprite* sprite = CCSprite::createWithTexture(texture(256, 256, std::vector<unsigned int>(65536, 0)));
    struct Case
    {
        bool rotated, flipX;
        float bl[2], br[2], tl[2], tr[2];
    };
    // For the rectangle (10, 20, 30, 40): a is left, b is top, c is right (10 + 30) and d is
    // bottom (20 + 40). When rotated both far edges are at 50, u from 10 + 40 and v from 20 + 30,
    // so e serves for both.
    const float a = 10 / 256.f, b = 20 / 256.f, c = 40 / 256.f, d = 60 / 256.f, e = 50 / 256.f;
    const Case cases[] = {
        {false, false, {a, d}, {c, d}, {a, b}, {c, b}},
        {false, true, {c, d}, {a, d}, {c, b}, {a, b}},
        {true, false, {a, b}, {a, e}, {e, b}, {e, e}},
        {true, true, {a, e}, {a, b}, {e, e}, {e, b}},
    };
    for (const Case& k : cases) {
        // One sprite serves all cases, so the flip left by the previous case has to be set afresh
        // each time.
        sprite->setFlipX(k.flipX);
        sprite->setTextureRect(CCRect(10, 20, 30, 40), k.rotated, CCSize(30, 40));
        const ccV3F_C4B_T2F_Quad q = sprite->getQuad();
        SCOPED_TRACE(testing::Message() << "rotated " << k.rotated << " flipX " << k.flipX);
        EXPECT_FLOAT_EQ(q.bl.texCoords.u, k.bl[0]);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, k.bl[1]);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, k.br[0]);
        EXPECT_FLOAT_EQ(q.br.texCoords.v, k.br[1]);
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, k.tl[0]);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, k.tl[1]);
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, k.tr[0]);
        EXPECT_FLOAT_EQ(q.tr.texCoords.v, k.tr[1]);
    }

    // Rectangles are in points: at scale factor 2 they address twice the pixels.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    sprite->setFlipX(false);
    sprite->setTextureRect(CCRect(10, 20, 30, 40));
    const ccV3F_C4B_T2F_Quad q = sprite->getQuad();
    // The director is shared by the whole process, so the factor goes back to 1 once the quad has
    // been copied; otherwise later tests would run at factor 2.
    CCDirector::sharedDirector()->setContentScaleFactor(1);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 20 / 256.f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 40 / 256.f);
    // The far corner doubles as well: (10 + 30) * 2 = 80 and (20 + 40) * 2 = 120.
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 80 / 256.f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 120 / 256.f);
}

TEST_F(SpriteTest, ColourAndBlendFollowPremultiplication)
{
    CCSprite* sprite = CCSprite::createWithTexture(texture(2, 2, kQuadrants));
    // Raw pixel data carries no premultiplied alpha.
    EXPECT_EQ(sprite->getBlendFunc().src, (GLenum)GL_SRC_ALPHA);
    EXPECT_EQ(sprite->getBlendFunc().dst, (GLenum)GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());

    sprite->setColor(ccc3(200, 100, 50));
    sprite->setOpacity(128);
    ccColor4B c = sprite->getQuad().tr.colors;
    EXPECT_EQ((int)c.r, 200);
    EXPECT_EQ((int)c.g, 100);
    EXPECT_EQ((int)c.b, 50);
    EXPECT_EQ((int)c.a, 128);

    // With this flag on, the vertex colour is multiplied by the opacity: 200 * 128 / 255 is 100.4,
    // stored as 100, and likewise 100 gives 50 and 50 gives 25. Alpha itself stays 128.
    sprite->setOpacityModifyRGB(true);
    c = sprite->getQuad().bl.colors;
    EXPECT_EQ((int)c.r, 100);
    EXPECT_EQ((int)c.g, 50);
    EXPECT_EQ((int)c.b, 25);
    EXPECT_EQ((int)c.a, 128);
}

TEST_F(SpriteTest, DrawsPlacedRotatedScaledAndFlipped)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; a
        // capturing one would not convert.
        void (*apply)(CCSprite*);
        std::vector<Rgba> corners;  // TL, TR, BL, BR
    };
    // For the 90 degree turn each corner takes the colour of the one before it clockwise: the top
    // left shows the former bottom left, blue, and the top right the former top left, red. A
    // negative x scale must look the same as flip x.
    const Case cases[] = {
        {"plain", [](CCSprite*) {}, {kRed, kGreen, kBlue, kWhite}},
        {"flip x", [](CCSprite* s) { s->setFlipX(true); }, {kGreen, kRed, kWhite, kBlue}},
        {"flip y", [](CCSprite* s) { s->setFlipY(true); }, {kBlue, kWhite, kRed, kGreen}},
        // Positive rotation turns clockwise on screen.
        {"rotated 90", [](CCSprite* s) { s->setRotation(90); }, {kBlue, kRed, kWhite, kGreen}},
        {"scale x -1", [](CCSprite* s) { s->setScaleX(-16); }, {kGreen, kRed, kWhite, kBlue}},
        // Anchor at the lower-left corner: the square moves up and right by half its size.
        {"anchor 0,0",
         [](CCSprite* s) {
             // Moving the position from (32, 32) to (16, 16) cancels that shift, so the square
             // covers 16 to 48 again and the plain colours are expected.
             s->setAnchorPoint(CCPoint(0, 0));
             s->setPosition(CCPoint(16, 16));
         },
         {kRed, kGreen, kBlue, kWhite}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All cases draw on the same surface, so pixels of the previous case must go first.
        clear();
        CCSprite* sprite = quadrants();
        k.apply(sprite);
        // The draw counter is global and keeps running, so only its difference across visit()
        // tells how many draws this sprite took.
        const unsigned int draws = g_uNumberOfDraws;
        sprite->visit();
        glFinish();
        EXPECT_EQ(g_uNumberOfDraws - draws, 1u);
        expectCorners(k.corners);
        // (5, 5) lies outside the 16 to 48 square and must keep the clear colour.
        EXPECT_TRUE(HeadlessGL::pixel(5, 5).near(kBlack)) << HeadlessGL::pixel(5, 5);
    }
}

TEST_F(SpriteTest, DrawsWithColourAndOpacity)
{
    CCSprite* sprite = quadrants();
    sprite->setColor(ccc3(255, 128, 0));
    sprite->setOpacity(128);
    sprite->visit();
    glFinish();
    // White texel tinted orange, half over opaque black (alpha blends too: 0.5 * 0.5 + 0.5).
    const Rgba br = HeadlessGL::pixel(44, 20);
    // With opacity 128 the weight is about 0.5: red 255 gives 128, green 128 gives 64, and alpha
    // is 64 from the sprite plus 127 from the background, 191. The tolerance of 3 absorbs
    // rounding.
    EXPECT_TRUE(br.near({128, 64, 0, 191}, 3)) << br;
    // Red texel tinted: red halved, nothing else.
    const Rgba tl = HeadlessGL::pixel(20, 44);
    EXPECT_TRUE(tl.near({128, 0, 0, 191}, 3)) << tl;
}

// The batch node and its atlas are the sprite's weak references: a sprite kept after its batch
// node ends reads neither, and its texture, colour and drawing touch neither.
TEST_F(SpriteTest, ASpriteOutlivesItsBatchNode)
{
    CCSprite* sprite = quadrants();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(sprite->getTexture());
    batch->addChild(sprite);
    ASSERT_EQ(sprite->getBatchNode(), batch);
    ASSERT_NE(sprite->getTextureAtlas(), nullptr);
    // The pop below drops the pool's reference to the sprite, and the ending batch node drops the
    // one it holds on its child. This extra reference keeps the sprite alive for the checks and is
    // given back by the last line.
    sprite->retain();
    CCPoolManager::sharedPoolManager()->pop();  // the batch node's last reference
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    EXPECT_EQ(sprite->getTextureAtlas(), nullptr);
    EXPECT_NE(sprite->getTexture(), nullptr);
    sprite->setColor(ccc3(10, 20, 30));
    sprite->setPosition(CCPoint(30, 30));
    sprite->visit();
    sprite->release();
}

TEST_F(SpriteTest, RefusalsGoThroughTheAssertionPath)
{
    lantern::test::StdoutCapture out;
    EXPECT_EQ(CCSprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(CCSprite::create(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(CCSprite::create("no/such/image.png"), nullptr);
    // The capture ends before the checks, so their own failure messages reach the real output.
    const std::string log = out.finish();
    EXPECT_NE(log.find("Assert failed: Invalid texture for sprite"), std::string::npos) << log;
    EXPECT_NE(log.find("Assert failed: Invalid filename for sprite"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST_F(SpriteTest, TrimmedFramesAreShownAtTheirUntrimmedSize)
{
    CCTexture2D* tex = texture(256, 256, std::vector<unsigned int>(65536, 0));
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(tex, CCRect(0, 0, 50, 40), false, CCPoint(10, -5), CCSize(100, 100));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(100, 100)));
    // The offset position is the frame offset plus half the trimmed margin: x is 10 + (100 - 50) /
    // 2 = 35 and y is -5 + (100 - 40) / 2 = 25.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(35, 25))) << sprite->getOffsetPosition().x;
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->setFlipX(true);
    // A flip negates the x offset before the margin is added: -10 + 25 = 15.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(15, 25))) << sprite->getOffsetPosition().x;

    CCSpriteFrame* shown = sprite->displayFrame();
    EXPECT_TRUE(shown->getRect().equals(frame->getRect()));
    // The sprite is still flipped here, yet the frame it hands back carries the original offset,
    // not the mirrored one.
    EXPECT_TRUE(shown->getOffset().equals(CCPoint(10, -5)));
    EXPECT_EQ(CCSprite::createWithSpriteFrame(nullptr), nullptr);
}

}  // namespace

#include "sprite_nodes/CCGraySprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

TEST_F(SpriteTest, FramesByNameFromTheFrameCache)
{
    CCTexture2D* tex = texture(2, 2, kQuadrants);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(tex, CCRect(1, 0, 1, 1)), "green.png");
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(sprite, nullptr);
    // The rectangle (1, 0, 1, 1) picks the right texel of the top row, the green one.
    EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(1, 0, 1, 1)));

    lantern::test::StdoutCapture out;
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("absent.png"), nullptr);
    EXPECT_EQ(CCGraySprite::createWithSpriteFrameName("absent.png"), nullptr);
    sprite->setDisplayFrameWithAnimationName("no animation", 0);
    const std::string log = out.finish();
    EXPECT_NE(log.find("Assert failed: Invalid spriteFrameName: absent.png"), std::string::npos) << log;
    EXPECT_NE(log.find("Assert failed: CCSprite#setDisplayFrameWithAnimationName: Frame not found"),
              std::string::npos)
        << log;
    // The fixture's TearDown does not purge the frame cache, so without this call "green.png" and
    // its texture would stay for later tests.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}

}  // namespace
