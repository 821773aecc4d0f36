/*
 * Checks how particle systems share one quad atlas inside a batch node, and what becomes of them
 * when they leave it or outlive it. A child's quads form one run that starts where the previous
 * child's run ends, so adding, reordering and removing must move both the quads and the stored
 * start indices. The fixture's tagged systems carry a mark in their texture coordinates, by which
 * expectRuns can tell whose quads lie where. Refusals are read from the assertions that the script
 * engine records.
 */
#include "particle_nodes/CCParticleBatchNode.h"

#include "ParticleFixture.h"
#include "cocoa/CCArray.h"
#include "effects/CCGridBase.h"
#include "particle_nodes/CCParticleExamples.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "textures/CCTextureAtlas.h"

using namespace lantern;
using lantern::test::HeadlessGL;

namespace {

// Logs the hooks in the order they are called and does none of the base class's drawing work. The
// target is kept as a plain pointer, for comparison.
class RecordingGrid : public CCGridBase
{
public:
    void beforeDraw() override { calls.push_back("before"); }
    void afterDraw(CCNode* target) override
    {
        calls.push_back("after");
        lastTarget = target;
    }
    std::vector<std::string> calls;
    CCNode* lastTarget = nullptr;
};

class ParticleBatchNodeTest : public lantern::test::ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        // Sixteen white texels of four bytes. The width of four is what turns a tag into the
        // coordinate tag / 4.
        unsigned char white[16 * 4];
        memset(white, 255, sizeof(white));
        tex = new CCTexture2D();
        ASSERT_TRUE(tex->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4)));
        tex->autorelease();
    }
    /** A system whose quads carry a tag: the left texture coordinate tag / 4. */
    CCParticleSystemQuad* tagged(unsigned int total, int tag)
    {
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(total);
        // A one-texel column starting at x = tag: tag 3 gives a left coordinate of 0.75. Tags must
        // stay within 0 to 3 to lie inside the texture.
        s->setTextureWithRect(tex, CCRect(static_cast<float>(tag), 0, 1, 1));
        tags[s] = tag / 4.0f;
        return s;
    }
    /** Runs are contiguous, in child order, hold their system's quads and add up to the count. */
    void expectRuns(CCParticleBatchNode* batch, const std::vector<CCParticleSystemQuad*>& order)
    {
        ASSERT_EQ(batch->getChildrenCount(), order.size());
        // Running sum of the totals so far. For systems of 30, 10 and 20 the runs start at 0, 30
        // and 40, and the atlas must hold 60 quads.
        unsigned int start = 0;
        ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
        for (size_t k = 0; k < order.size(); k++)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(batch->getChildren()->objectAtIndex(static_cast<unsigned int>(k)), order[k]);
            EXPECT_EQ(order[k]->getAtlasIndex(), start);
            for (unsigned int i = 0; i < order[k]->getTotalParticles(); i++)
            {
                // The tag shows that the quads themselves moved with their run, which the index
                // alone would not prove. The first wrong quad ends the check instead of reporting
                // the whole run.
                ASSERT_FLOAT_EQ(quads[start + i].tl.texCoords.u, tags[order[k]]) << "quad " << start + i;
            }
            start += order[k]->getTotalParticles();
        }
        EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), start);
    }
    CCTexture2D* tex = nullptr;
    std::map<CCParticleSystem*, float> tags;
};

TEST_F(ParticleBatchNodeTest, RunsStayPrefixSumsThroughAddingReorderingAndRemoving)
{
    // The atlas starts with 16 places, so a (10) fits, b (20) makes it grow, and c (30) brings it
    // to exactly 60.
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 16);
    CCParticleSystemQuad* a = tagged(10, 0);
    CCParticleSystemQuad* b = tagged(20, 1);
    CCParticleSystemQuad* c = tagged(30, 2);
    CCParticleSystemQuad* d = tagged(5, 3);

    batch->addChild(a, 0);
    batch->addChild(b, 0);  // equal z-orders keep their order of arrival
    expectRuns(batch, {a, b});
    batch->addChild(c, -1);  // in front: the others' runs move up by 30 (the atlas grows)
    expectRuns(batch, {c, a, b});
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 60u);
    // Moving a run from the middle to the end: b now starts at 30 and a at 50.
    batch->reorderChild(a, 5);
    expectRuns(batch, {c, b, a});
    batch->reorderChild(c, -1);  // the same z-order: nothing moves
    expectRuns(batch, {c, b, a});
    batch->reorderChild(a, -2);
    expectRuns(batch, {a, c, b});
    // Removal has to close the gap, so b drops from 40 to 10 and the next system added starts at
    // 30.
    batch->removeChild(c, true);
    expectRuns(batch, {a, b});
    batch->addChild(d, 1);
    expectRuns(batch, {a, b, d});

    // A removed system draws by itself again, with the batch's texture.
    EXPECT_EQ(c->getBatchNode(), nullptr);
    // The batch held the quads of c until now, so leaving it must give c an array of its own. The
    // autorelease pool still keeps c alive here.
    ASSERT_NE(c->getQuads(), nullptr);
    EXPECT_EQ(c->getTexture(), tex);

    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_NE(a->getQuads(), nullptr);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(ParticleBatchNodeTest, QuadsOfDeadParticlesAreBlank)
{
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 8);
    CCParticleSystemQuad* first = tagged(2, 0);
    // Quads 0 and 1 belong to the first system, so this one owns 2 to 5.
    CCParticleSystemQuad* s = tagged(4, 0);
    // Longer than one step of 0.1 and shorter than two, so the particles live through the first
    // update and die in the second.
    s->setLife(0.15f);
    s->setStartSize(4);
    s->setEndSize(kCCParticleStartSizeEqualToEndSize);
    s->setEmissionRate(1000);
    s->setPosition(CCPoint(20, 20));
    batch->addChild(first);
    batch->addChild(s);
    ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();

    s->update(0.1f);
    ASSERT_EQ(s->getParticleCount(), 4u);
    for (unsigned int i = 2; i < 6; i++)
    {
        // The system's position 20 plus half the size of 4.
        EXPECT_FLOAT_EQ(quads[i].tr.vertices.x, 22) << i;  // the batch adds the system's position
    }
    s->update(0.1f);
    // Births come before deaths in an update. The pool is still full when new particles are due,
    // so none replaces the four that die.
    EXPECT_EQ(s->getParticleCount(), 0u);
    for (unsigned int i = 2; i < 6; i++)
    {
        // With its corners together at zero a quad covers no pixels, so the dead particles still
        // in the atlas do not show.
        EXPECT_EQ(quads[i].tr.vertices.x, 0) << i;
        EXPECT_EQ(quads[i].bl.vertices.y, 0) << i;
    }
}

TEST_F(ParticleBatchNodeTest, APresetDrawsTheSamePixelsAloneAndBatched)
{
    auto run = [&](bool batched) {
        // The same seed before both runs gives both fires the same random particles. Without it
        // the frames could not be compared.
        srand(3);
        CCParticleFire* fire = CCParticleFire::createWithTotalParticles(80);
        fire->setPosition(CCPoint(32, 16));
        CCNode* drawn = fire;
        if (batched)
        {
            CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(fire->getTexture());
            batch->addChild(fire);
            drawn = batch;
        }
        for (int i = 0; i < 40; i++)
        {
            // Stepped by hand in both runs, so the two fires reach the same age of two thirds of a
            // second.
            fire->update(1 / 60.0f);
        }
        clear();
        drawn->visit();
        return frame();
    };
    std::vector<unsigned char> alone = run(false);
    std::vector<unsigned char> batched = run(true);
    int lit = 0, differing = 0;
    for (size_t i = 0; i < alone.size(); i++)
    {
        if (alone[i] > 8)
            lit++;
        // Bytes are promoted to int before the subtraction, so a negative difference is kept. A
        // difference of up to 2 is allowed for rounding.
        if (std::abs(alone[i] - batched[i]) > 2)
            differing++;
    }
    // Two blank frames would also be equal, so enough lit bytes are required first.
    EXPECT_GT(lit, 500);  // the fire shows
    EXPECT_EQ(differing, 0);
}

TEST_F(ParticleBatchNodeTest, RefusedChildrenLeaveTheBatchAsItWas)
{
    CCTexture2D* other = new CCTexture2D();
    unsigned char white[4] = {255, 255, 255, 255};
    ASSERT_TRUE(other->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1)));
    other->autorelease();

    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 8);
    // One accepted child of four quads goes in first, so a refusal that changed the batch would
    // show in the counts below.
    batch->addChild(tagged(4, 0));
    CCParticleSystemQuad* additive = tagged(4, 0);
    additive->setBlendAdditive(true);
    CCParticleSystemQuad* foreign = CCParticleSystemQuad::createWithTotalParticles(4);
    foreign->setTexture(other);
    CCParticleSystemQuad* parented = tagged(4, 0);
    CCNode::create()->addChild(parented);

    struct Case
    {
        CCNode* child;
        const char* message;
    } cases[] = {
        {foreign, "CCParticleSystem is not using the same texture id"},
        {additive, "Can't add a PaticleSystem that uses a different blending function"},
        {CCNode::create(), "CCParticleBatchNode only supports CCQuadParticleSystems as children"},
        {parented, "child already added. It can't be added again"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Emptied for each case, or a message recorded earlier could satisfy this one.
        engine->asserts.clear();
        batch->addChild(c.child);
        EXPECT_TRUE(asserted(c.message));
        EXPECT_EQ(batch->getChildrenCount(), 1u);
        EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 4u);
    }
}

TEST_F(ParticleBatchNodeTest, AtlasOwnershipAndInitialisation)
{
    EXPECT_EQ(CCParticleBatchNode::createWithTexture(nullptr, 8), nullptr);

    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 8);
    CCTextureAtlas* replacement = CCTextureAtlas::createWithTexture(tex, 4);
    // The counts below are compared with this one, so the test does not depend on how many
    // references a new atlas starts with.
    unsigned int before = replacement->retainCount();
    batch->setTextureAtlas(replacement);
    EXPECT_EQ(replacement->retainCount(), before + 1);
    batch->setTextureAtlas(replacement);  // the same atlas again changes nothing
    EXPECT_EQ(replacement->retainCount(), before + 1);
    // Taking another atlas must drop the reference to the old one, which brings its count back to
    // where it began.
    batch->setTextureAtlas(CCTextureAtlas::createWithTexture(tex, 2));
    EXPECT_EQ(replacement->retainCount(), before);
}

TEST_F(ParticleBatchNodeTest, VisitRunsTheGridHooksAndNeverVisitsChildren)
{
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 8);
    CCParticleSystemQuad* child = tagged(4, 0);
    batch->addChild(child);
    RecordingGrid* grid = new RecordingGrid();
    grid->setActive(true);
    batch->setGrid(grid);
    // The batch keeps its own reference, so giving up this one leaves the grid alive while it is
    // set there.
    grid->release();

    // The counter is shared by all nodes. From zero, the batch gets 1, and a child still at 0 was
    // not visited.
    CCNode::g_drawOrder = 0;
    batch->visit();
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(grid->lastTarget, batch);
    EXPECT_EQ(batch->getDrawOrder(), 1);
    EXPECT_EQ(child->getDrawOrder(), 0);

    // With no quads, nothing is drawn.
    batch->setGrid(nullptr);
    batch->removeAllChildrenWithCleanup(true);
    unsigned int draws = g_uNumberOfDraws;
    batch->visit();
    EXPECT_EQ(g_uNumberOfDraws, draws);
}

TEST_F(ParticleBatchNodeTest, ASystemOutlivingItsBatchDrawsAlone)
{
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 8);
    // The extra references outlast the pool, so that the release below is the last one and ends
    // the batch at a known point.
    batch->retain();
    CCParticleSystemQuad* s = tagged(4, 0);
    s->retain();
    s->setLife(10);
    s->setEmissionRate(1000);
    batch->addChild(s);
    drainPool();
    batch->release();  // the system is still held here
    // A pointer left set here would refer to a destroyed batch on the next update.
    EXPECT_EQ(s->getBatchNode(), nullptr);
    s->update(0.1f);
    EXPECT_EQ(s->getParticleCount(), 4u);
    EXPECT_NE(s->getQuads(), nullptr);
    s->release();
}

TEST_F(ParticleBatchNodeTest, ASystemGivenABatchItIsNotAChildOfIsLeftAloneWhenTheBatchEnds)
{
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 8);
    batch->retain();
    CCParticleSystemQuad* s = tagged(4, 0);
    s->retain();
    s->setBatchNode(batch);  // as a script may: the batch does not list it
    drainPool();
    batch->release();
    EXPECT_EQ(s->getBatchNode(), nullptr);
    // Updated and visited after the batch has gone and before the system gets its own quads back,
    // so both calls must cope with that state.
    s->update(0.1f);
    s->visit();
    s->setBatchNode(nullptr);  // its own quads again
    EXPECT_NE(s->getQuads(), nullptr);
    s->release();
}

}  // namespace
