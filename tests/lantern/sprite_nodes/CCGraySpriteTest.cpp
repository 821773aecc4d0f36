/*
 * Draws a grey sprite, then reads pixels back to check its conversion to grey, its drawing after
 * another grey sprite was made, and its look inside a batch node. The frame is cleared between
 * these parts so that old pixels can't satisfy a later check, and glFinish completes the drawing
 * before each read.
 */
#include "sprite_nodes/CCGraySprite.h"

#include "SpriteFixture.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"

using namespace lantern;
using lantern::test::HeadlessGL;

namespace {

class GraySpriteTest : public lantern::test::SpriteFixture
{
};

TEST_F(GraySpriteTest, DrawsGreyWhateverItsColourAndKeepsDrawingAfterOthersRelink)
{
    // Each texel is red 200, green 100, blue 50 and opaque. The red tint and the opacity of 100
    // set below must not change the resulting grey.
    CCTexture2D* tex = texture(64, 32, std::vector<unsigned int>(64 * 32, 0xC86432FF));
    CCGraySprite* grey = CCGraySprite::createWithTexture(tex);
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(grey->getContentSize().equals(CCSize(64, 32)));
    grey->setAnchorPoint(CCPoint(0, 0));
    grey->setColor(ccc3(255, 0, 0));
    grey->setOpacity(100);
    grey->visit();
    glFinish();
    // 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2
    EXPECT_TRUE(HeadlessGL::pixel(10, 10).near({124, 124, 124, 255}, 1)) << HeadlessGL::pixel(10, 10);
    // The sprite covers rows 0 to 31, so row 40 keeps the clear colour.
    EXPECT_TRUE(HeadlessGL::pixel(10, 40).near({0, 0, 0, 255})) << HeadlessGL::pixel(10, 40);

    // Another grey sprite re-links the shared program; the first still draws where it is.
    clear();
    ASSERT_NE(CCGraySprite::createWithSpriteFrame(CCSpriteFrame::createWithTexture(tex, CCRect(0, 0, 8, 8))),
              nullptr);
    grey->visit();
    glFinish();
    EXPECT_TRUE(HeadlessGL::pixel(10, 10).near({124, 124, 124, 255}, 1)) << HeadlessGL::pixel(10, 10);

    // Inside a batch node it is drawn with the batch node's program, in colour.
    clear();
    CCGraySprite* batched = CCGraySprite::createWithTexture(tex);
    batched->setAnchorPoint(CCPoint(0, 0));
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex);
    batch->addChild(batched);
    batch->visit();
    glFinish();
    EXPECT_TRUE(HeadlessGL::pixel(10, 10).near({200, 100, 50, 255})) << HeadlessGL::pixel(10, 10);
}

}  // namespace
