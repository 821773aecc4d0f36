/*
 * Checks how CCScale9Sprite cuts an image into nine parts and stretches them to a size. One test
 * draws a coloured image and reads pixels back; the others reach into the batch node by part tag
 * and compare sizes, scales and texture rectangles. Cap insets name the centre part, and the sizes
 * of the other eight follow from it. Changing the insets rebuilds the parts, so a part has to be
 * fetched again afterwards instead of being kept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// Part tags in the batch node.
enum { kCentre = 0, kTop, kLeft, kRight, kBottom, kTopRight, kTopLeft, kBottomRight, kBottomLeft };

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kYellow{255, 255, 0, 255}, kGrey{128, 128, 128, 255};

class Scale9SpriteTest : public ControlFixture
{
protected:
    /** 30 x 30: 10 x 10 corners red (top-left), green (top-right), blue (bottom-left), white
     *  (bottom-right); yellow edges; a grey centre. */
    CCSpriteFrame* corners()
    {
        // Row 0 is the top of the image, while the pixel probes count y upwards from the bottom.
        // Red therefore appears at the high y values.
        CCTexture2D* tex = texture(30, 30, [](int x, int y) {
            const int cx = x / 10, cy = y / 10;
            if (cx != 1 && cy != 1)
                return cy == 0 ? (cx == 0 ? kRed : kGreen) : (cx == 0 ? kBlue : kWhite);
            return (cx == 1 && cy == 1) ? kGrey : kYellow;
        });
        return CCSpriteFrame::createWithTexture(tex, CCRect(0, 0, 30, 30));
    }
    // Needs a sprite that has an image: an empty one has no batch node, and this would call
    // through null.
    CCSprite* part(CCScale9Sprite* s, int tag)
    {
        return static_cast<CCSprite*>(s->getBatchNode()->getChildByTag(tag));
    }
};

TEST_F(Scale9SpriteTest, DrawnAt90By60TheCornersKeepTheirSizeAndTheEdgesStretch)
{
    CCScale9Sprite* s = CCScale9Sprite::createWithSpriteFrame(corners());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getOriginalSize().equals(CCSize(30, 30)));
    s->setAnchorPoint(CCPoint(0, 0));
    s->setPosition(CCPoint(10, 10));
    // With the anchor at (0, 0) and the position (10, 10) the sprite covers x 10..100 and y
    // 10..70. The corners stay 10 x 10, so the centre grows from 10 x 10 to 70 x 40 and covers x
    // 20..90, y 20..60.
    s->setPreferredSize(CCSize(90, 60));
    scene->addChild(s);
    frame();

    struct Probe { int x, y; Rgba c; };
    const Probe probes[] = {
        {12, 68, kRed}, {18, 62, kRed}, {98, 68, kGreen}, {92, 62, kGreen},
        {12, 12, kBlue}, {18, 18, kBlue}, {98, 12, kWhite}, {92, 18, kWhite},
        // Stretched parts, sampled away from the seams where linear filtering blends neighbours.
        {55, 65, kYellow}, {55, 15, kYellow}, {15, 40, kYellow}, {95, 40, kYellow},
        {55, 40, kGrey}, {40, 30, kGrey}, {70, 50, kGrey},
        {5, 5, Rgba{0, 0, 0, 255}}, {101, 71, Rgba{0, 0, 0, 255}},
    };
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_TRUE(HeadlessGL::pixel(p.x, p.y).near(p.c, 3)) << HeadlessGL::pixel(p.x, p.y);
    }
}

TEST_F(Scale9SpriteTest, InsetsCutTheGridAndKeepContentSizeColourAndOpacity)
{
    CCScale9Sprite* s = CCScale9Sprite::createWithSpriteFrame(corners());
    s->setPreferredSize(CCSize(90, 60));
    s->setColor(ccc3(10, 20, 30));
    s->setOpacity(100);
    CCNode* extra = CCNode::create();
    s->addChild(extra);
    s->setInsetLeft(10);
    s->setInsetTop(10);
    s->setInsetRight(5);
    s->setInsetBottom(5);
    EXPECT_EQ(extra->getParent(), nullptr);  // a rebuild removes every child
    EXPECT_TRUE(s->getCapInsets().equals(CCRect(10, 10, 15, 15)));
    EXPECT_TRUE(s->getContentSize().equals(CCSize(90, 60)));
    // The rebuild puts the preferred size back to that of the image, while the content size set
    // before it survives.
    EXPECT_TRUE(s->getPreferredSize().equals(CCSize(30, 30)));

    struct Case { int tag; float w, h; };
    // Insets of 10 on the left and top and 5 on the right and bottom leave 30 - 10 - 5 = 15 for
    // the centre, both ways.
    const Case cases[] = {{kTopLeft, 10, 10}, {kTop, 15, 10}, {kTopRight, 5, 10}, {kLeft, 10, 15},
                          {kCentre, 15, 15}, {kBottomRight, 5, 5}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.tag);
        EXPECT_TRUE(part(s, k.tag)->getContentSize().equals(CCSize(k.w, k.h)));
    }
    // The corners take 10 + 5 of the width of 90, so 75 is left for a centre 15 wide: scale 5. In
    // height 60 - 15 = 45 gives scale 3.
    EXPECT_FLOAT_EQ(part(s, kCentre)->getScaleX(), 75.0f / 15);
    EXPECT_FLOAT_EQ(part(s, kCentre)->getScaleY(), 45.0f / 15);
    EXPECT_EQ(part(s, kCentre)->getDisplayedColor().g, 20);
    EXPECT_EQ(part(s, kCentre)->getDisplayedOpacity(), 100);

    // The content size of the image gives scale 1 everywhere.
    s->setContentSize(CCSize(30, 30));
    EXPECT_FLOAT_EQ(part(s, kCentre)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(part(s, kTop)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(part(s, kLeft)->getScaleY(), 1);

    // An empty sprite ignores new insets.
    CCScale9Sprite* empty = CCScale9Sprite::create();
    empty->setCapInsets(CCRect(1, 1, 1, 1));
    EXPECT_EQ(empty->getBatchNode(), nullptr);
}

TEST_F(Scale9SpriteTest, ACentreOfZeroWidthOrHeightScalesThatAxisByZero)
{
    CCScale9Sprite* s = CCScale9Sprite::createWithSpriteFrame(corners(), CCRect(10, 10, 0, 10));
    s->setContentSize(CCSize(90, 60));
    // The top part shares the centre's column and with it the zero width. Dividing the 70 points
    // left over by 0 would give infinity, so 0 is expected instead.
    EXPECT_EQ(part(s, kCentre)->getScaleX(), 0.0f);
    EXPECT_EQ(part(s, kTop)->getScaleX(), 0.0f);
    // The other axis is untouched by this: 60 - 10 - 10 = 40 over a height of 10.
    EXPECT_FLOAT_EQ(part(s, kCentre)->getScaleY(), 4.0f);
    s->setCapInsets(CCRect(10, 10, 10, 0));
    EXPECT_EQ(part(s, kCentre)->getScaleY(), 0.0f);
    EXPECT_EQ(part(s, kLeft)->getScaleY(), 0.0f);
    // Positions are worked out from the scaled centre, so an infinite or NaN scale would spread to
    // the corners too.
    EXPECT_TRUE(std::isfinite(part(s, kTopLeft)->getPositionY()));
}

TEST_F(Scale9SpriteTest, ARotatedFrameCutsItsPartsFromTheTurnedImage)
{
    CCTexture2D* tex = texture(64, 64, [](int, int) { return kGrey; });
    // The image is 30 x 20, stored turned at (4, 2) in the texture.
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(tex, CCRect(4, 2, 30, 20), true, CCPointZero, CCSize(30, 20));
    CCScale9Sprite* s = CCScale9Sprite::createWithSpriteFrame(frame, CCRect(10, 5, 12, 8));
    ASSERT_NE(s, nullptr);
    // (x, y, width, height) -> origin (ox + h - y - height, oy + x), size kept.
    struct Case { int tag; CCRect rect; };
    // For the bottom-right part x is 10 + 12 = 22 and y is 5 + 8 = 13, which leaves 30 - 22 = 8 by
    // 20 - 13 = 7. Its origin in the texture comes to (4, 24).
    const Case cases[] = {
        {kTopLeft, CCRect(4 + 20 - 0 - 5, 2 + 0, 10, 5)},
        {kCentre, CCRect(4 + 20 - 5 - 8, 2 + 10, 12, 8)},
        {kBottomRight, CCRect(4 + 20 - 13 - 7, 2 + 22, 8, 7)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.tag);
        EXPECT_TRUE(part(s, k.tag)->isTextureRectRotated());
        EXPECT_TRUE(part(s, k.tag)->getTextureRect().equals(k.rect))
            << part(s, k.tag)->getTextureRect().origin.x << "," << part(s, k.tag)->getTextureRect().origin.y;
    }
    // Insets follow the turn: (bottom, left, W - right - left, H - top - bottom).
    s->setInsetLeft(3);
    s->setInsetBottom(2);
    s->setInsetRight(4);
    s->setInsetTop(1);
    // Here the bottom inset 2 comes first, then the left inset 3, then 30 - 4 - 3 = 23 and 20 - 1
    // - 2 = 17. An upright frame would give (3, 1, 23, 17).
    EXPECT_TRUE(s->getCapInsets().equals(CCRect(2, 3, 23, 17)));
    CCScale9Sprite* copy = s->resizableSpriteWithCapInsets(CCRect(1, 1, 2, 2));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(part(copy, kCentre)->isTextureRectRotated());
    // The copy has pieces of its own; the receiver keeps its batch node and its nine pieces.
    EXPECT_NE(copy->getBatchNode(), s->getBatchNode());
    EXPECT_EQ(s, s->getBatchNode()->getParent());
    EXPECT_EQ(9u, s->getBatchNode()->getChildrenCount());
    EXPECT_TRUE(copy->getCapInsets().equals(CCRect(1, 1, 2, 2)));
}

}  // namespace
