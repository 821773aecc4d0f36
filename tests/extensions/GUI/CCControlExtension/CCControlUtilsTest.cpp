/*
 * Checks the colour conversions and the rectangle union with tables of inputs and exact results,
 * and the sprite helper against a real frame cache. The arithmetic tests need no window and are
 * plain TESTs; the sprite test creates a texture and therefore runs on the control fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extensions/GUI/CCControlExtension/CCControlUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ControlUtilsTest, HSVfromRGBCoversBlackGreyAndEveryBranch)
{
    struct Case { RGBA in; double h, s, v; };
    // The last row, worked through: the maximum is 0.8 and the spread 0.6, so the saturation is
    // 0.6 / 0.8 = 0.75 and the hue 240 + 60 * (0.2 - 0.4) / 0.6 = 220.
    const Case cases[] = {
        {{0, 0, 0, 1}, -1, 0, 0},
        {{0.5, 0.5, 0.5, 1}, kNaN, 0, 0.5},
        {{1, 1, 0, 0}, 60, 1, 1},      // r equals the maximum: the red branch
        {{1, 0, 0.5, 1}, 330, 1, 1},   // -30 + 360
        {{0, 1, 0, 1}, 120, 1, 1},
        {{0, 0, 0.8, 1}, 240, 1, 0.8},
        {{0.2, 0.4, 0.8, 1}, 220, 0.75, 0.8},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.in.r << "," << k.in.g << "," << k.in.b);
        const HSV out = CCControlUtils::HSVfromRGB(k.in);
        // NaN compares unequal even to itself, so EXPECT_NEAR could not pass for the grey row.
        if (std::isnan(k.h))
            EXPECT_TRUE(std::isnan(out.h));
        else
            EXPECT_NEAR(out.h, k.h, 1e-9);
        EXPECT_NEAR(out.s, k.s, 1e-9);
        EXPECT_NEAR(out.v, k.v, 1e-9);
    }
}

TEST(ControlUtilsTest, RGBfromHSVGivesGreyForNoSaturationAndReadsANaNHueAsZero)
{
    struct Case { HSV in; double r, g, b; };
    // Hue 180 is sector 3 with no remainder: at saturation 1 and value 0.5 red falls to 0 while
    // green and blue stay at 0.5.
    const Case cases[] = {
        {{-1, 0, 0}, 0, 0, 0},
        {{kNaN, 0, 0.5}, 0.5, 0.5, 0.5},
        {{120, 0, 0.8}, 0.8, 0.8, 0.8},  // saturation 0 with a numeric hue: grey, not black
        {{360, 1, 1}, 1, 0, 0},          // as hue 0: pure red
        {{0, 1, 1}, 1, 0, 0},
        {{kNaN, 1, 1}, 1, 0, 0},         // a NaN hue with saturation reads as 0
        {{60, 1, 1}, 1, 1, 0},
        {{180, 1, 0.5}, 0, 0.5, 0.5},
        {{300, 0.5, 1}, 1, 0.5, 1},
        {{-120, 1, 1}, 1, 0, 1},         // a negative sector takes the last branch (v, p, q)
        {{1e300, 1, 1}, 1, 0, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.in.h << "," << k.in.s << "," << k.in.v);
        const RGBA out = CCControlUtils::RGBfromHSV(k.in);
        EXPECT_NEAR(out.r, k.r, 1e-9);
        EXPECT_NEAR(out.g, k.g, 1e-9);
        EXPECT_NEAR(out.b, k.b, 1e-9);
        EXPECT_EQ(out.a, 1);
    }
}

TEST(ControlUtilsTest, RectUnionSpansBoth)
{
    // The union runs over x 0..15 and y -5..10, hence 15 x 15 from (0, -5).
    const CCRect u = CCControlUtils::CCRectUnion(CCRect(0, 0, 10, 10), CCRect(5, -5, 10, 10));
    EXPECT_TRUE(u.equals(CCRect(0, -5, 15, 15)));
    const CCRect inner = CCControlUtils::CCRectUnion(CCRect(0, 0, 100, 20), CCRect(10, 5, 5, 5));
    EXPECT_TRUE(inner.equals(CCRect(0, 0, 100, 20)));
}

class ControlUtilsSpriteTest : public lantern::test::ControlFixture
{
};

TEST_F(ControlUtilsSpriteTest, ACachedFrameIsPlacedOnTheTargetAndAnUnknownOneAddsNothing)
{
    CCNode* target = CCNode::create();
    // The frame below covers the left half of this texture, so a sprite width of 4 rather than 8
    // shows that the frame was used, not the whole texture.
    CCTexture2D* tex = texture(8, 8, [](int, int) { return lantern::test::Rgba{255, 0, 0, 255}; });
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(tex, CCRect(0, 0, 4, 8)), "half.png");
    CCSprite* sprite = CCControlUtils::addSpriteToTargetWithPosAndAnchor("half.png", target, CCPoint(3, 4),
                                                                        CCPoint(1, 0.5f));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), target);
    EXPECT_EQ(sprite->getZOrder(), 0);
    EXPECT_TRUE(sprite->getPosition().equals(CCPoint(3, 4)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(1, 0.5f)));
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 4);
    // Emptied here so that the count of 0 at the end speaks for the unknown name alone.
    target->removeAllChildren();

    EXPECT_EQ(CCControlUtils::addSpriteToTargetWithPosAndAnchor("no-such-frame.png", target, CCPoint(1, 2),
                                                                CCPoint(0, 0)),
              nullptr);
    EXPECT_EQ(target->getChildrenCount(), 0u);
}

}  // namespace
