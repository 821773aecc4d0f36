/*
 * Checks how a skin, the sprite a bone displays, turns skew data into rotation and writes its
 * quad. The fixture builds a one-bone armature showing a 4x4 frame at (20, 10) and takes the
 * bone's display node as the skin. The quad test reads positions through bottomLeft(), which has
 * the skin write its quad anew, so changes of visibility or parent show there.
 */
#include "extensions/Studio/Armature/display/CCSkin.h"

#include <cmath>

#include "../ArmatureNodeFixture.h"
#include "extensions/Studio/Armature/display/CCBatchNode.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::ArmatureNodeFixture;

namespace {

class SkinTest : public ArmatureNodeFixture
{
protected:
    void SetUp() override
    {
        ArmatureNodeFixture::SetUp();
        addFrame("a.png", solidTexture(4, 4, 0xFFFFFFFF));
        registerArmature("hero", {{"root", "", 20, 10, {"a.png"}}}, 1.0f);
        armature = CCArmature::create("hero");
        ASSERT_NE(armature, nullptr);
        skin = static_cast<CCSkin*>(armature->getBone("root")->getDisplayRenderNode());
        ASSERT_NE(skin, nullptr);
    }
    /** The bottom-left corner the skin writes into a fresh atlas. */
    ccVertex3F bottomLeft()
    {
        // Emptying the atlas first puts the skin's new quad at index 0, the one read below.
        CCTextureAtlas* atlas = skin->getTextureAtlas();
        atlas->removeAllQuads();
        skin->updateTransform();
        EXPECT_EQ(atlas->getTotalQuads(), 1u);
        return atlas->getQuads()[0].bl.vertices;
    }
    CCArmature* armature = nullptr;
    CCSkin* skin = nullptr;
};

TEST_F(SkinTest, MadeEmptyOrFromAFrameName)
{
    CCSkin* empty = CCSkin::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDisplayName(), "");
    EXPECT_EQ(skin->getDisplayName(), "a.png");
    EXPECT_EQ(CCSkin::createWithSpriteFrameName("none.png"), nullptr);
}

TEST_F(SkinTest, SkewsBecomeRotationsInDegrees)
{
    CCBaseData data;
    data.skewX = (float)M_PI_2;
    data.skewY = (float)M_PI_2;
    skin->setSkinData(data);
    // A quarter turn in radians becomes 90 degrees, and the Y angle also changes sign.
    EXPECT_NEAR(skin->getRotationX(), 90, 1e-4);
    EXPECT_NEAR(skin->getRotationY(), -90, 1e-4);
}

TEST_F(SkinTest, QuadsFollowTheBoneAndHiddenOnesSitAtTheOrigin)
{
    ccVertex3F corner = bottomLeft();
    // The quad is centred on the bone: 20 - 2 = 18 and 10 - 2 = 8.
    EXPECT_FLOAT_EQ(corner.x, 18);
    EXPECT_FLOAT_EQ(corner.y, 8);

    skin->setVisible(false);
    corner = bottomLeft();
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    skin->setVisible(true);

    // Inside a batch node the armature's own placement is part of the quad.
    CCBatchNode* batch = CCBatchNode::create();
    armature->setPosition(CCPoint(5, 0));
    batch->addChild(armature);
    skin->updateArmatureTransform();
    // 5 from the armature + 20 from the bone - 2 for half the width.
    EXPECT_FLOAT_EQ(bottomLeft().x, 23);
    batch->removeChild(armature, false);
    // The armature still stands at (5, 0), but outside the batch that offset must drop out of the
    // quad again.
    skin->updateArmatureTransform();
    EXPECT_FLOAT_EQ(bottomLeft().x, 18);
}

}  // namespace
