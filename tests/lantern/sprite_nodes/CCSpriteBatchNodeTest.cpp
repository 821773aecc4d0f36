/*
 * Exercises a batch node through both its pixels and its bookkeeping: drawing order, atlas growth,
 * removal, refusals and rewritten quads. The fixture supplies one small texture that the sprites
 * share, since a batch takes only sprites using its own texture. Most structural checks end in
 * expectConsistent, which ties the descendants array, the atlas indices and the quad count
 * together. Changes to order or position are followed by a visit before the quads or pixels are
 * examined, because that is where sorting and transform updates reach the atlas.
 */
#include "sprite_nodes/CCSpriteBatchNode.h"

#include "SpriteFixture.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelBMFont.h"
#include "sprite_nodes/CCSprite.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "textures/CCTextureAtlas.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

// Four opaque texels: red, green, blue and white. As they all differ, a wrong flip, rotation or
// texture rect shows up in the pixels.
const std::vector<unsigned int> kQuadrants = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};

class SpriteBatchNodeTest : public lantern::test::SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        tex = texture(2, 2, kQuadrants);
        // Nearest-texel sampling keeps each enlarged texel one flat colour, so pixel checks don't
        // meet blended edges inside a sprite.
        tex->setAliasTexParameters();
    }
    // At the default scale the 2x2 texture covers 2 * 8 = 16 units a side.
    CCSprite* sprite(float x, float y, float scale = 8)
    {
        CCSprite* s = CCSprite::createWithTexture(tex);
        s->setPosition(CCPoint(x, y));
        s->setScale(scale);
        return s;
    }
    /** A little scene: placed, rotated, flipped, tinted sprites and one with a child. */
    void populate(CCNode* parent)
    {
        // The z orders arrive as 0, 2, -1, 1, so insertion order differs from drawing order and
        // the parent has to sort them.
        parent->addChild(sprite(12, 12));
        CCSprite* rotated = sprite(40, 14, 6);
        rotated->setRotation(30);
        parent->addChild(rotated, 2);
        CCSprite* flipped = sprite(16, 46);
        flipped->setFlipY(true);
        flipped->setColor(ccc3(255, 128, 64));
        flipped->setOpacity(200);
        parent->addChild(flipped, -1);
        CCSprite* withChild = sprite(46, 46, 4);
        withChild->setAnchorPoint(CCPoint(0, 1));
        CCSprite* child = sprite(0, 0, 0.5f);
        child->setFlipX(true);
        withChild->addChild(child, -1);
        parent->addChild(withChild, 1);
    }
    // Lists the sprites in the order of the descendants array, which is meant to match the order
    // of quads in the atlas.
    static std::vector<CCSprite*> atlasOrder(CCSpriteBatchNode* batch)
    {
        std::vector<CCSprite*> out;
        CCObject* o = nullptr;
        CCARRAY_FOREACH(batch->getDescendants(), o)
        {
            out.push_back(static_cast<CCSprite*>(o));
        }
        return out;
    }
    // The invariant of a batch: one quad for each descendant, the sprite at position i owning quad
    // i, and each sprite pointing back to this batch. A failed ASSERT leaves only this helper; the
    // calling test carries on.
    static void expectConsistent(CCSpriteBatchNode* batch)
    {
        std::vector<CCSprite*> order = atlasOrder(batch);
        ASSERT_EQ(batch->getTextureAtlas()->getTotalQuads(), order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i]->getAtlasIndex(), i);
            EXPECT_EQ(order[i]->getBatchNode(), batch);
        }
    }
    CCTexture2D* tex = nullptr;
};

TEST_F(SpriteBatchNodeTest, BatchedAndUnbatchedDrawTheSamePixelsInOneCall)
{
    CCNode* plain = CCNode::create();
    populate(plain);
    plain->visit();
    glFinish();
    const std::vector<unsigned char> unbatched = frame();

    clear();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex);
    populate(batch);
    // The draw counter is global and already includes the unbatched pass, so only its increase
    // counts.
    const unsigned int draws = g_uNumberOfDraws;
    batch->visit();
    glFinish();
    EXPECT_EQ(g_uNumberOfDraws - draws, 1u);
    const std::vector<unsigned char> batched = frame();
    expectConsistent(batch);
    // Four direct children plus one grandchild make 5 quads; a child sprite takes a quad of its
    // own in the same atlas.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);

    int differing = 0;
    // Compares the two frames byte by byte. A byte may be off by 2, so small rounding differences
    // pass, while a misplaced or wrongly tinted sprite does not.
    for (size_t i = 0; i < batched.size(); ++i) {
        if (std::abs(int(batched[i]) - int(unbatched[i])) > 2) {
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // Something was drawn at all.
    EXPECT_FALSE(HeadlessGL::pixel(12, 12).near({0, 0, 0, 255}));
}

TEST_F(SpriteBatchNodeTest, AtlasFollowsDrawingOrderAfterReorders)
{
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex);
    CCSprite* s = sprite(32, 32);
    batch->addChild(s, 0);
    CCSprite* c2 = sprite(0, 0);
    CCSprite* cm1 = sprite(0, 0);
    CCSprite* c0 = sprite(0, 0);
    s->addChild(c2, 2);
    s->addChild(cm1, -1);
    s->addChild(c0, 0);
    batch->visit();
    // Children with a negative z come before their parent and the others after it, by z. Added as
    // 2, -1, 0, they end up as -1, parent, 0, 2.
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{cm1, s, c0, c2}));
    expectConsistent(batch);

    // Two overlapping sprites: the later one is on top until the first is raised.
    CCSpriteBatchNode* pair = CCSpriteBatchNode::createWithTexture(tex);
    CCSprite* red = sprite(32, 32, 16);
    // Each rect picks a single texel: (0,0) is red and (1,1) is white. Scaled by 16, both sprites
    // cover the same square around (32,32), so the pixel there tells which was drawn last.
    red->setTextureRect(CCRect(0, 0, 1, 1));
    CCSprite* white = sprite(32, 32, 16);
    white->setTextureRect(CCRect(1, 1, 1, 1));
    pair->addChild(red);
    pair->addChild(white);
    clear();
    pair->visit();
    glFinish();
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({255, 255, 255, 255})) << HeadlessGL::pixel(32, 32);

    pair->reorderChild(red, 1);
    pair->reorderChild(white, 0);  // the same z order: nothing changes
    clear();
    pair->visit();
    glFinish();
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({255, 0, 0, 255})) << HeadlessGL::pixel(32, 32);
    // Red now has z 1 against white's 0, so its quad comes last and paints over white.
    EXPECT_EQ(atlasOrder(pair), (std::vector<CCSprite*>{white, red}));
    EXPECT_EQ(red->getOrderOfArrival(), 0u);
    expectConsistent(pair);
}

TEST_F(SpriteBatchNodeTest, GrowsByAThirdAndRemovesWithReindexing)
{
    lantern::test::ScopedLogLevel debugLog;
    lantern::test::StdoutCapture out;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex, 0);
    // A requested capacity of 0 still gives a usable atlas, of 29 quads.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    std::vector<CCSprite*> sprites;
    for (int i = 0; i < 41; ++i) {
        sprites.push_back(sprite(i, i));
        batch->addChild(sprites.back());
        // This is the 30th sprite, the first that doesn't fit in 29. The new capacity fits (29 +
        // 1) * 4 / 3 = 40.
        if (i == 29) {
            EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
        }
    }
    // The 41st sprite overflows 40, and (40 + 1) * 4 / 3 is 54 in whole numbers.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 54u);
    const std::string log = out.finish();
    EXPECT_NE(log.find("resizing TextureAtlas capacity from [29] to [40]."), std::string::npos) << log;

    // Removal drops the batch's reference; this extra one keeps the sprite valid while its state
    // is read below.
    sprites[3]->retain();
    batch->removeChild(sprites[3], true);
    // All bits set is the index of a sprite that owns no quad.
    EXPECT_EQ(sprites[3]->getAtlasIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(sprites[3]->getBatchNode(), nullptr);
    // Removing quad 3 moves the later ones down by one: the sprite at 4 is now at 3, and 41 - 1 =
    // 40 quads remain.
    EXPECT_EQ(sprites[4]->getAtlasIndex(), 3u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 40u);
    expectConsistent(batch);
    sprites[3]->release();

    // A sprite with two sprite children takes three quads with it.
    CCSprite* parent = sprite(1, 1);
    parent->addChild(sprite(0, 0));
    parent->addChild(sprite(0, 0));
    batch->addChild(parent);
    // 40 quads plus the parent and its two children make 43; removing the parent must give back
    // all three.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 43u);
    batch->removeChild(parent, true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 40u);
    expectConsistent(batch);

    // Removing null has to be accepted quietly, so it is enough that this call returns.
    batch->removeChild(nullptr, true);
}

TEST_F(SpriteBatchNodeTest, RefusesForeignSubtreesWhole)
{
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex);
    CCTexture2D* other = texture(2, 2, kQuadrants);

    // The top sprite and its child are both acceptable; only the node below them is not. A check
    // of the direct child or its immediate children alone would miss it.
    CCSprite* withNode = sprite(0, 0);
    CCSprite* inner = sprite(0, 0);
    withNode->addChild(inner);
    inner->addChild(CCNode::create());  // a plain node two levels down

    CCSprite* withForeign = sprite(0, 0);
    withForeign->addChild(CCSprite::createWithTexture(other));

    // All cases run against the same batch, so each refusal must leave it empty for the zero
    // counts of the next one to hold.
    struct Case
    {
        CCNode* child;
        const char* message;
    } cases[] = {
        {CCNode::create(), "CCSpriteBatchNode only supports CCSprites as children"},
        {CCSprite::createWithTexture(other), "CCSprite is not using the same texture id"},
        {withNode, "CCSprite only supports CCSprites as children when using CCSpriteBatchNode"},
        {withForeign, "CCSprite is not using the same texture id"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        lantern::test::StdoutCapture out;
        batch->addChild(k.child);
        const std::string log = out.finish();
        EXPECT_NE(log.find(std::string("Assert failed: ") + k.message), std::string::npos) << log;
        EXPECT_EQ(batch->getChildrenCount(), 0u);
        EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
        EXPECT_EQ(k.child->getParent(), nullptr);
    }
    // This sprite is valid by itself. A batch node set here would mean that part of the subtree
    // was taken in before the bad node was found.
    EXPECT_EQ(inner->getBatchNode(), nullptr);

    // A batched sprite refuses a plain node child too.
    CCSprite* batched = sprite(0, 0);
    batch->addChild(batched);
    lantern::test::StdoutCapture out;
    batched->addChild(CCNode::create());
    EXPECT_NE(out.finish().find("CCSprite only supports CCSprites as children when using CCSpriteBatchNode"),
              std::string::npos);
    EXPECT_EQ(batched->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 1u);
}

// An atlas that cannot grow past a number of quads: once it holds that many it reports a
// capacity too large to increase.
class CappedAtlas : public CCTextureAtlas
{
public:
    explicit CappedAtlas(unsigned int limit) : limit(limit) {}
    // While full, both getters give the same huge number. The atlas then seems to have no room
    // left, and growing it from that size fails, which imitates running out of memory without
    // using any.
    unsigned int getTotalQuads() override { return full() ? kFull : CCTextureAtlas::getTotalQuads(); }
    unsigned int getCapacity() override { return full() ? kFull : CCTextureAtlas::getCapacity(); }

    // Public so that a test can raise it later and get the real counts back.
    unsigned int limit;

private:
    static const unsigned int kFull = 300000000u;
    // The qualified call matters: a plain getTotalQuads() would reach the override above, which
    // calls full() again without end.
    bool full() { return CCTextureAtlas::getTotalQuads() >= limit; }
};

TEST_F(SpriteBatchNodeTest, ASpriteTheAtlasCannotTakeIsNotAdded)
{
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex);
    CappedAtlas* atlas = new CappedAtlas(3);
    ASSERT_TRUE(atlas->initWithTexture(tex, 8));
    batch->setTextureAtlas(atlas);
    // This gives up the reference from new. The batch holds its own, which keeps the raw pointer
    // valid for the rest of the test.
    atlas->release();
    CCSprite* first = sprite(0, 0);
    // With a limit of 3, these two sprites use 2 quads. The parent below takes the third, so its
    // first child is the one that fails.
    batch->addChild(first, 2);
    batch->addChild(sprite(4, 4), 1);

    // The parent's quad fits, its two children's do not: the whole subtree is undone.
    CCSprite* parent = sprite(8, 8);
    parent->addChild(sprite(0, 0));
    parent->addChild(sprite(1, 1));
    lantern::test::StdoutCapture out;
    // Undoing the parent returned the count to 2, so the sprite added next still fits as the third
    // quad. After it the atlas is full, and the child given to the first sprite is refused.
    batch->addChild(parent, 0);
    // A batched sprite's new child is refused the same way once the atlas is full.
    batch->addChild(sprite(2, 2), 3);
    CCSprite* refused = sprite(3, 3);
    first->addChild(refused);
    EXPECT_NE(out.finish().find("Not enough memory to resize the atlas"), std::string::npos);

    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(parent->getBatchNode(), nullptr);
    EXPECT_EQ(refused->getParent(), nullptr);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    // With 3 quads against a limit of 3 the getter would report 300000000, so the cap is lifted
    // before the count is compared with the descendants.
    atlas->limit = 100;
    expectConsistent(batch);
    batch->visit();  // the sort places only sprites that have quads
    expectConsistent(batch);
}

// Made without an init (as a script's new makes them), a batch node, a bitmap-font label and a
// tile layer have no atlas: visited in a scene they draw nothing.
TEST_F(SpriteBatchNodeTest, UninitialisedBatchNodesDrawNothing)
{
    // These are made with new and never autoreleased, so the loop releases each one itself.
    CCSpriteBatchNode* nodes[] = {new CCSpriteBatchNode(), new CCLabelBMFont(), new CCTMXLayer()};
    for (CCSpriteBatchNode* node : nodes)
    {
        const unsigned int draws = g_uNumberOfDraws;
        node->visit();
        EXPECT_EQ(draws, g_uNumberOfDraws);
        node->release();
    }
}

// A capacity the atlas refuses fails the init; a living batch node keeps its atlas and sprites.
TEST_F(SpriteBatchNodeTest, ACapacityPastTheAtlasLimitFailsAndChangesNothing)
{
    lantern::test::StdoutCapture out;
    // One past the limit is enough to fail, and a failed init makes create return null.
    EXPECT_EQ(CCSpriteBatchNode::createWithTexture(tex, CCTextureAtlas::kMaxCapacity + 1), nullptr);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex, 4);
    batch->addChild(sprite(0, 0));
    CCTextureAtlas* atlas = batch->getTextureAtlas();
    // A second init on a node in use must check the capacity before touching its state. The value
    // is 4294967295 in decimal, as the message shows.
    EXPECT_FALSE(batch->initWithTexture(tex, 0xFFFFFFFFu));
    EXPECT_NE(out.finish().find("no texture atlas of capacity 4294967295"), std::string::npos);
    EXPECT_EQ(batch->getTextureAtlas(), atlas);
    EXPECT_EQ(atlas->getTotalQuads(), 1u);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    expectConsistent(batch);
}

TEST_F(SpriteBatchNodeTest, MovingAParentRewritesItsChildrensQuads)
{
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex);
    CCSprite* parent = sprite(10, 10, 1);
    CCSprite* child = sprite(0, 0, 1);
    parent->addChild(child);
    batch->addChild(parent);
    batch->visit();
    // Copied by value, because the next visit rewrites the same array in place.
    const ccV3F_C4B_T2F_Quad before = batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    EXPECT_FALSE(child->isDirty());

    parent->setPosition(CCPoint(30, 20));
    EXPECT_TRUE(parent->isDirty());
    // Moving the parent marks the child dirty as well, since quads hold positions that include the
    // parent's transform. The quad itself changes only at the visit.
    EXPECT_TRUE(child->isDirty());
    batch->visit();
    const ccV3F_C4B_T2F_Quad after = batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    // The parent goes from (10,10) to (30,20), so the child's corner moves by 20 and 10 although
    // its own position stays the same.
    EXPECT_FLOAT_EQ(after.bl.vertices.x - before.bl.vertices.x, 20);
    EXPECT_FLOAT_EQ(after.bl.vertices.y - before.bl.vertices.y, 10);
    EXPECT_FALSE(child->isDirty());

    // A hidden parent hides the child's quad.
    parent->setVisible(false);
    batch->visit();
    const ccV3F_C4B_T2F_Quad hidden = batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    // The child is still visible in its own right and keeps its place in the atlas; the hidden
    // parent causes its quad to be collapsed to zero.
    EXPECT_EQ(hidden.tr.vertices.x, 0);
    EXPECT_EQ(hidden.tr.vertices.y, 0);

    // Colour of an indexed sprite goes to the atlas at once.
    parent->setColor(ccc3(10, 20, 30));
    // No visit comes between setColor and this read, so the colour must have been written
    // directly.
    EXPECT_EQ(batch->getTextureAtlas()->getQuads()[parent->getAtlasIndex()].tl.colors.g, 20);
}

}  // namespace
