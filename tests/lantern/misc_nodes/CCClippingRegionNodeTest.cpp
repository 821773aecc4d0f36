/*
 * Draws region nodes that limit their children to a rectangle through the GL scissor, and checks
 * both the pixels and the scissor state left behind. A region is given in node space, becomes a
 * window rectangle on visit, and is cut down to the enclosing region's rectangle when nested.
 * After the visit the scissor test and box must be what they were before, whether or not a scissor
 * was already active.
 */
#include <vector>

#include "CCDirector.h"
#include "MiscNodesFixture.h"
#include "misc_nodes/CCClippingRegionNode.h"
#include "platform/linux/view/CCEGLView.h"

using namespace lantern;
using namespace lantern::test;

namespace {

/** The scissor goes through the director's GL view: one over the 64 × 64 surface. */
class ClippingRegionNodeTest : public GLViewDrawTest
{
protected:
    // The box is x, y, width and height. Starting from -1 makes a query that wrote nothing show up
    // as a mismatch.
    static void expectScissor(bool enabled, const GLint (&box)[4])
    {
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), enabled ? GL_TRUE : GL_FALSE);
        GLint now[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_SCISSOR_BOX, now);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(now[i], box[i]) << i;
    }
};

TEST_F(ClippingRegionNodeTest, RegionUnderAScaledParentScissorsTheScaledArea)
{
    CCNode* parent = CCNode::create();
    parent->setScale(2);
    CCClippingRegionNode* region = CCClippingRegionNode::create(CCRect(4, 4, 8, 8));
    EXPECT_EQ(region->getContentSize().width, 8);
    // The child is far larger than the region, so the edges of the red area come from the scissor
    // alone.
    region->addChild(filledRect(-100, -100, 100, 100, kRedF));
    parent->addChild(region);
    parent->visit();
    // World (8, 8) to (24, 24).
    expectPixels({{9, 9}, {22, 22}}, kRed, {{6, 6}, {26, 12}, {12, 26}});
    expectScissor(false, {0, 0, 64, 64});
}

TEST_F(ClippingRegionNodeTest, EnclosingRegionKeepsClippingAfterANestedOne)
{
    CCClippingRegionNode* outer = CCClippingRegionNode::create(CCRect(0, 0, 32, 64));
    CCClippingRegionNode* inner = CCClippingRegionNode::create(CCRect(0, 0, 16, 64));
    inner->addChild(filledRect(0, 0, 64, 32, kRedF));
    outer->addChild(inner);
    // This child is drawn after the inner region has ended. Green at (24, 48) shows that the
    // scissor went back to the outer width of 32 and did not stay at 16 or get switched off.
    outer->addChild(filledRect(0, 32, 64, 64, kGreenF));

    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 60, 64);
    outer->visit();
    glFinish();
    expectPixels({{8, 16}}, kRed, {{24, 16}, {48, 16}, {48, 48}});
    expectPixels({{8, 48}, {24, 48}}, kGreen, {});
    expectScissor(true, {0, 0, 60, 64});
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(ClippingRegionNodeTest, NestedRegionDrawsOnlyWhereItOverlapsTheEnclosingOne)
{
    // The inner region reaches past the outer one on the right and at the top.
    CCClippingRegionNode* outer = CCClippingRegionNode::create(CCRect(0, 0, 32, 32));
    CCClippingRegionNode* inner = CCClippingRegionNode::create(CCRect(16, 16, 32, 32));
    inner->addChild(filledRect(0, 0, 64, 64, kRedF));
    outer->addChild(inner);
    outer->visit();
    expectPixels({{17, 17}, {30, 30}}, kRed, {{40, 20}, {20, 40}, {40, 40}, {8, 8}, {24, 8}, {8, 24}});
    expectScissor(false, {0, 0, 64, 64});

    // Side by side, the regions share nothing: nothing is drawn.
    CCClippingRegionNode* left = CCClippingRegionNode::create(CCRect(0, 0, 16, 64));
    CCClippingRegionNode* right = CCClippingRegionNode::create(CCRect(32, 0, 16, 64));
    right->addChild(filledRect(0, 0, 64, 64, kGreenF));
    left->addChild(right);
    left->visit();
    expectPixels({}, kGreen, {{8, 50}, {40, 50}});
}

TEST_F(ClippingRegionNodeTest, DisabledRegionDrawsLikeAPlainNodeAndLeavesTheScissorAlone)
{
    CCClippingRegionNode* region = CCClippingRegionNode::create(CCRect(0, 0, 8, 8));
    region->setClippingEnabled(false);
    region->addChild(filledRect(0, 0, 64, 64, kRedF));
    // The scissor test is off, so this odd box has no effect on drawing; it only reveals whether
    // the disabled region wrote a box of its own.
    glScissor(1, 2, 3, 4);
    region->visit();
    expectPixels({{32, 32}, {60, 60}}, kRed, {});
    expectScissor(false, {1, 2, 3, 4});
}

}  // namespace
