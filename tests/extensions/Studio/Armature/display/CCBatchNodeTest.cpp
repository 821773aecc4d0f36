/*
 * Counts draw calls and reads pixels to check how armatures batch their skins. Skins queue quads
 * in a texture atlas, and the queue is drawn when the texture or blend function changes, or when a
 * node that is not an armature comes next. An armature draws through its own atlases, or through
 * those of the CCBatchNode it is a child of, and must switch back when it leaves.
 */
#include "extensions/Studio/Armature/display/CCBatchNode.h"

#include "../ArmatureNodeFixture.h"
#include "CCDirector.h"
#include "extensions/Studio/Armature/display/CCSkin.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::ArmatureNodeFixture;
using lantern::test::BoneSpec;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

// Puts "a.png" and "b.png" on one texture and "other.png" on a second, so the choice of names
// decides whether two skins can share a draw.
class BatchDrawTest : public ArmatureNodeFixture
{
protected:
    void SetUp() override
    {
        ArmatureNodeFixture::SetUp();
        CCTexture2D* red = solidTexture(4, 4, 0xFF0000FF);
        addFrame("a.png", red);
        addFrame("b.png", red);
        addFrame("other.png", solidTexture(4, 4, 0x00FF00FF));
    }
    /** An armature of one bone per display name, drawn in list order. */
    CCArmature* armatureOf(const std::string& name, const std::vector<std::string>& frames)
    {
        // Bone i stands at (10 * i, 10), so the frames, 4 wide, do not overlap.
        std::vector<BoneSpec> bones;
        for (size_t i = 0; i < frames.size(); i++)
            bones.push_back({"bone" + std::to_string(i), "", 10.0f * i, 10, {frames[i]}, 0, true, (int)i});
        registerArmature(name, bones, 1.0f);
        CCArmature* armature = CCArmature::create(name.c_str());
        EXPECT_NE(armature, nullptr);
        return armature;
    }
    // Visits the node once and returns the draw calls that took. The counter is global and keeps
    // running, so only the difference counts.
    static unsigned int drawsOf(CCNode* node)
    {
        const unsigned int before = g_uNumberOfDraws;
        node->visit();
        return g_uNumberOfDraws - before;
    }
};

TEST_F(BatchDrawTest, SkinsShareOneDrawUntilTheAtlasOrTheBlendChanges)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> frames;
        int blendedBone;
        unsigned int draws;
    };
    // Order matters, not just the number of textures: a, other, b needs three draws, as the first
    // texture comes back after the second. The additive case keeps one texture, but its middle
    // bone changes the blend function twice, on the way in and on the way out. A blendedBone of -1
    // leaves all bones as they are.
    const Case cases[] = {
        {"two skins on one atlas", {"a.png", "b.png"}, -1, 1},
        {"an additive skin between them", {"a.png", "b.png", "a.png"}, 1, 3},
        {"another texture between them", {"a.png", "other.png", "b.png"}, -1, 3},
        {"five skins", {"a.png", "b.png", "a.png", "b.png", "a.png"}, -1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CCArmature* armature = armatureOf(c.label, c.frames);
        ASSERT_NE(armature, nullptr);
        if (c.blendedBone >= 0)
            armature->getBone(("bone" + std::to_string(c.blendedBone)).c_str())->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        EXPECT_EQ(drawsOf(armature), c.draws);
        // Drawn quads are removed; the atlas stays for the next frame.
        EXPECT_EQ(armature->getTextureAtlas()->getTotalQuads(), 0u);
        // The second visit must cost the same: leftover quads or a lost atlas would show up here.
        EXPECT_EQ(drawsOf(armature), c.draws);
    }
    CCArmature* five = armatureOf("five", {"a.png", "a.png", "a.png", "a.png", "a.png"});
    drawsOf(five);
    // Five quads leave the atlas with room for 8, so its capacity is not fitted to the exact
    // count.
    EXPECT_EQ(five->getTextureAtlas()->getCapacity(), 8u);
}

TEST_F(BatchDrawTest, ARedFrameLandsWhereItsBoneStands)
{
    registerArmature("hero", {{"root", "", 100, 10, {"a.png"}}}, 1.0f);
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    // Gives a known background, against which the two pixels outside the frame are compared.
    clear();
    armature->visit();
    // Lets the drawing finish before pixels are read back.
    glFinish();
    // The 4 by 4 frame is centred on its bone, so it covers x from 98 to 102 and y from 8 to 12:
    // (99, 9) is inside and (104, 10) outside.
    EXPECT_TRUE(HeadlessGL::pixel(100, 10).near({255, 0, 0, 255})) << HeadlessGL::pixel(100, 10);
    EXPECT_TRUE(HeadlessGL::pixel(99, 9).near({255, 0, 0, 255})) << HeadlessGL::pixel(99, 9);
    EXPECT_TRUE(HeadlessGL::pixel(104, 10).near({0, 0, 0, 255})) << HeadlessGL::pixel(104, 10);
    EXPECT_TRUE(HeadlessGL::pixel(20, 40).near({0, 0, 0, 255}));
}

TEST_F(BatchDrawTest, ArmaturesUnderOneBatchNodeShareItsAtlases)
{
    CCBatchNode* batch = CCBatchNode::create();
    CCArmature* first = armatureOf("first", {"a.png", "b.png"});
    CCArmature* second = armatureOf("second", {"b.png"});
    batch->addChild(first);
    batch->addChild(second);
    EXPECT_EQ(first->getBatchNode(), batch);
    CCSkin* skin = static_cast<CCSkin*>(second->getBone("bone0")->getDisplayRenderNode());
    // The skin must point at the very atlas the batch node keeps for that texture, or the two
    // armatures could not share a draw.
    EXPECT_EQ(skin->getTextureAtlas(), batch->getTexureAtlasWithTexture(skin->getTexture()));
    // From the second frame on, when each armature has drawn into the shared atlas once.
    drawsOf(batch);
    EXPECT_EQ(drawsOf(batch), 1u);

    // A plain node between them is drawn after the quads that come before it.
    batch->addChild(CCNode::create(), 0);
    // Moves the second armature behind the plain node. The order is now first, node, second: the
    // first one's quads are drawn at the node and the second's after it, which makes 2.
    batch->reorderChild(second, 1);
    EXPECT_EQ(drawsOf(batch), 2u);

    // Leaving the batch node, the armature draws through its own atlases again.
    first->retain();
    batch->removeChild(first, true);
    EXPECT_EQ(first->getBatchNode(), nullptr);
    CCSkin* own = static_cast<CCSkin*>(first->getBone("bone0")->getDisplayRenderNode());
    EXPECT_NE(own->getTextureAtlas(), batch->getTexureAtlasWithTexture(own->getTexture()));
    // Its two skins share one texture, so its own atlas again needs a single draw.
    EXPECT_EQ(drawsOf(first), 1u);
    first->release();
}

TEST_F(BatchDrawTest, AnArmatureOutlivesTheBatchNodeItLeft)
{
    // Made with new, not create(), so that the release below frees it at once and not at the next
    // pool drain.
    CCBatchNode* batch = new CCBatchNode();
    batch->init();
    CCArmature* armature = armatureOf("hero", {"a.png"});
    armature->retain();
    batch->addChild(armature);
    // Draws once inside the batch node, so the armature has really used the shared atlases before
    // it leaves.
    drawsOf(batch);
    // The armature must leave before the batch node is freed, as leaving is what takes its skins
    // off the shared atlases.
    batch->removeChild(armature, true);
    batch->release();
    // Nothing of the freed batch node's atlases is reached.
    EXPECT_EQ(drawsOf(armature), 1u);
    armature->release();
}

}  // namespace
