/*
 * Checks how a sprite frame keeps its rect, offset and size in both points and pixels, and how it
 * holds or fetches its texture. The content scale is read when values are set or a frame is made,
 * so the fixture sets it to 2 before a test creates frames. Expected numbers follow from
 * multiplying or dividing by that scale.
 */
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

class SpriteFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { CCDirector::sharedDirector()->setContentScaleFactor(2.0f); }
    void TearDown() override
    {
        // The director is shared by the whole program, so the scale goes back to 1 or later tests
        // would compute with 2.
        CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
        CC_SAFE_RELEASE(texture);
        CCTextureCache::purgeSharedTextureCache();
        CCPoolManager::purgePoolManager();
    }
    // Starts with one reference owned by the fixture, which is the base for the retain counts
    // checked below.
    CCTexture2D* texture = new CCTexture2D();
};

void expectRect(const CCRect& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(x, r.origin.x);
    EXPECT_FLOAT_EQ(y, r.origin.y);
    EXPECT_FLOAT_EQ(w, r.size.width);
    EXPECT_FLOAT_EQ(h, r.size.height);
}

TEST_F(SpriteFrameTest, PointAndPixelFormsFollowTheContentScale)
{
    // The short form takes points, and a scale of 2 doubles them: (10,20,30,40) becomes
    // (20,40,60,80) in pixels.
    CCSpriteFrame* points = CCSpriteFrame::createWithTexture(texture, CCRect(10, 20, 30, 40));
    expectRect(points->getRectInPixels(), 20, 40, 60, 80);
    expectRect(points->getRect(), 10, 20, 30, 40);
    EXPECT_TRUE(points->getOriginalSizeInPixels().equals(CCSize(60, 80)));
    EXPECT_TRUE(points->getOriginalSize().equals(CCSize(30, 40)));
    EXPECT_TRUE(points->getOffsetInPixels().equals(CCPointZero));
    EXPECT_FALSE(points->isRotated());

    // The long form takes pixels instead, so here the point values are the halved ones: the offset
    // (4,-6) reads as (2,-3).
    CCSpriteFrame* pixels = CCSpriteFrame::createWithTexture(texture, CCRect(20, 40, 60, 80), true, CCPoint(4, -6),
                                                             CCSize(100, 120));
    expectRect(pixels->getRect(), 10, 20, 30, 40);
    EXPECT_TRUE(pixels->getOffset().equals(CCPoint(2, -3)));
    EXPECT_TRUE(pixels->getOriginalSize().equals(CCSize(50, 60)));
    EXPECT_TRUE(pixels->isRotated());

    pixels->setOriginalSize(CCSize(50, 50));
    // The two original sizes are stored separately. Setting the one in points leaves 100x120 in
    // pixels, and the reverse holds below; setOffset and setRectInPixels do update both forms.
    EXPECT_TRUE(pixels->getOriginalSizeInPixels().equals(CCSize(100, 120)));
    pixels->setOriginalSizeInPixels(CCSize(8, 8));
    EXPECT_TRUE(pixels->getOriginalSize().equals(CCSize(50, 50)));
    pixels->setOffset(CCPoint(1, 1));
    EXPECT_TRUE(pixels->getOffsetInPixels().equals(CCPoint(2, 2)));
    pixels->setRectInPixels(CCRect(2, 2, 4, 4));
    expectRect(pixels->getRect(), 1, 1, 2, 2);

    // Later scale changes leave stored values; a copy recomputes the point values.
    CCDirector::sharedDirector()->setContentScaleFactor(4.0f);
    expectRect(pixels->getRect(), 1, 1, 2, 2);
    CCSpriteFrame* copy = static_cast<CCSpriteFrame*>(pixels->copy());
    expectRect(copy->getRectInPixels(), 2, 2, 4, 4);
    // The copy starts from the pixel rect (2,2,4,4) and divides by the new scale of 4, giving
    // (0.5,0.5,1,1). The source keeps the (1,1,2,2) worked out at scale 2.
    expectRect(copy->getRect(), 0.5f, 0.5f, 1, 1);
    EXPECT_TRUE(copy->getOffset().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_EQ(texture, copy->getTexture());
    copy->release();
}

TEST_F(SpriteFrameTest, TextureIsHeldOrFetchedByName)
{
    EXPECT_EQ(nullptr, CCSpriteFrame::createWithTexture(nullptr, CCRect(0, 0, 1, 1))->getTexture());
    CCSpriteFrame* byName = CCSpriteFrame::create("no/such/image.png", CCRect(0, 0, 1, 1));
    EXPECT_EQ(nullptr, byName->getTexture());
    // Asked twice, because a failed load must give null again on a repeated request.
    EXPECT_EQ(nullptr, byName->getTexture());

    CCSpriteFrame* held = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 1, 1));
    // One reference is the fixture's and one the frame's. Setting the same texture again must
    // leave 2, and setting null gives the frame's reference back.
    EXPECT_EQ(2u, texture->retainCount());
    held->setTexture(texture);
    EXPECT_EQ(2u, texture->retainCount());
    held->setTexture(nullptr);
    EXPECT_EQ(1u, texture->retainCount());
    EXPECT_EQ(nullptr, held->getTexture());
}

}  // namespace
