/*
 * Checks how the display bridge carries skeleton values over to an engine node: position, scale,
 * skew, colour and place among its siblings. Each test gives a bridge a wrapped node, calls the
 * bridge, and reads the result from the node itself.
 */
#include <gtest/gtest.h>

#include "BoneKitRendererFixture.h"
#include "base_nodes/CCNode.h"
#include "extensions/BoneKit/renderer/CCDBDisplayBridge.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"
#include "extensions/BoneKit/utils/DBNaN.h"

using namespace boneKit;
using lantern::CCNode;

namespace {

class CCDBDisplayBridgeTest : public test::BoneKitRendererFixture
{
protected:
    // Members are destroyed in reverse order, so the bridge goes before the two wrappers it may
    // point to.
    CCDBNode parent{CCNode::create()};
    CCDBNode shown{CCNode::create()};
    CCDBDisplayBridge bridge;
};

// Position comes from the matrix, scale and skew from the transform. Only y changes sign, and the
// skews turn from radians into degrees: 1 becomes 57.29578 and -0.5 becomes -28.64789.
TEST_F(CCDBDisplayBridgeTest, PlacesTheNodeWithTheSkeletonsYAxisFlipped)
{
    bridge.setDisplay(&shown);
    Matrix matrix;
    matrix.tx = 10;
    matrix.ty = 20;
    DBTransform transform;
    transform.scaleX = 2;
    transform.scaleY = 0.5f;
    transform.skewX = 1;
    transform.skewY = -0.5f;
    bridge.updateTransform(matrix, transform);
    CCNode* node = shown.getNode();
    EXPECT_FLOAT_EQ(10, node->getPositionX());
    EXPECT_FLOAT_EQ(-20, node->getPositionY());
    EXPECT_FLOAT_EQ(2, node->getScaleX());
    EXPECT_FLOAT_EQ(0.5f, node->getScaleY());
    EXPECT_FLOAT_EQ(57.29578f, node->getRotationX());
    EXPECT_FLOAT_EQ(-28.64789f, node->getRotationY());
}

TEST_F(CCDBDisplayBridgeTest, ColourMultipliersClampToBytes)
{
    bridge.setDisplay(&shown);
    // Products are cut, not rounded: 0.5 * 255 = 127.5 gives 127, and 0.999 * 255 = 254.745 gives
    // 254. NaN and negative values end at 0, large ones at 255.
    struct Case
    {
        float a, r, g, b;
        int opacity, red, green, blue;
    } cases[] = {
        {0.5f, 1, 1, 1, 127, 255, 255, 255},
        {1, 1.2f, 0.5f, 0, 255, 255, 127, 0},
        {NaN, -1, 2, 0.999f, 0, 0, 255, 254},
        {1e30f, -1e30f, 1, 1, 255, 0, 255, 255},
    };
    for (const Case& c : cases)
    {
        // The four offsets of 9 must leave no trace in the result.
        bridge.updateColor(9, 9, 9, 9, c.a, c.r, c.g, c.b);
        CCNode* node = shown.getNode();
        EXPECT_EQ(c.opacity, node->getOpacity()) << c.a;
        EXPECT_EQ(c.red, node->getColor().r) << c.r;
        EXPECT_EQ(c.green, node->getColor().g) << c.g;
        EXPECT_EQ(c.blue, node->getColor().b) << c.b;
    }
}

TEST_F(CCDBDisplayBridgeTest, ANewDisplayTakesTheOldOnesPlace)
{
    bridge.setDisplay(&shown);
    bridge.addDisplay(&parent, 7);
    ASSERT_EQ(parent.getNode(), shown.getNode()->getParent());
    CCDBNode next(CCNode::create());
    bridge.setDisplay(&next);
    EXPECT_EQ(nullptr, shown.getNode()->getParent());
    EXPECT_EQ(parent.getNode(), next.getNode()->getParent());
    // The z order of 7 passes from the old node to its replacement.
    EXPECT_EQ(7, next.getNode()->getZOrder());
    EXPECT_EQ(&next, bridge.getDisplay());

    // Stacking by call order: each -1 gets a lower z order than the one before.
    CCDBDisplayBridge other;
    CCDBNode third(CCNode::create());
    other.setDisplay(&third);
    bridge.addDisplay(&parent, -1);
    other.addDisplay(&parent, -1);
    EXPECT_EQ(next.getNode()->getZOrder() - 1, third.getNode()->getZOrder());

    bridge.setDisplay(nullptr);
    EXPECT_EQ(nullptr, next.getNode()->getParent());
    bridge.addDisplay(&parent, 0);
    bridge.removeDisplay();
    // With no display set, adding and removing do nothing, so the third node is the one child
    // left.
    EXPECT_EQ(1u, parent.getNode()->getChildrenCount());
}

}  // namespace
