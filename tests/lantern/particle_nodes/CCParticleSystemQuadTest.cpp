/*
 * Checks a quad particle system from single corners and colour bytes up to drawn pixels, and then
 * how it behaves when its count or texture changes. Some tests hand one made-up particle straight
 * to updateQuadWithParticle; others let a steady system emit, then read its quads or the screen.
 * Emission and quad writing happen in update, and drawing uses what the last update wrote, so the
 * order of the two calls matters throughout. Some tests make the recording script engine throw on
 * an assertion, so that control leaves the code at that point.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include <cmath>
#include <stdexcept>

#include "CCScheduler.h"
#include "ParticleFixture.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTextureAtlas.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;
using lantern::test::StdoutCapture;

namespace {

class ParticleSystemQuadTest : public lantern::test::ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        unsigned char white[16 * 4];
        memset(white, 255, sizeof(white));
        tex = new CCTexture2D();
        ASSERT_TRUE(tex->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4)));
        tex->autorelease();
    }
    /** One opaque red particle of the given size that lives for ever at the emitter. */
    CCParticleSystemQuad* steady(unsigned int total, float size)
    {
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(total);
        s->setTexture(tex);
        s->setLife(100);
        s->setStartSize(size);
        s->setEndSize(kCCParticleStartSizeEqualToEndSize);
        s->setStartColor(ccc4f(1, 0, 0, 1));
        s->setEndColor(ccc4f(1, 0, 0, 1));
        // A step of 1/60 second asks for about 16 births, so a pool of up to 16 fills in a single
        // update. The life of 100 seconds outlasts the tests.
        s->setEmissionRate(1000);
        // Source replaces destination, so overlapping particles still give pure red.
        s->setBlendFunc({GL_ONE, GL_ZERO});
        return s;
    }
    static tCCParticle particle(float size, float rotation, ccColor4F color)
    {
        // Zeroes every other field. The position is passed separately to updateQuadWithParticle.
        tCCParticle p = {};
        p.size = size;
        p.rotation = rotation;
        p.color = color;
        return p;
    }
    CCTexture2D* tex = nullptr;
};

TEST_F(ParticleSystemQuadTest, QuadCornersFollowSizeAndRotation)
{
    // A size of 4 around (10, 20) puts the corners at 10 ± 2 and 20 ± 2. After a quarter turn the
    // bottom-left corner, offset (-2, -2), moves to (-2, 2), which is (8, 22).
    struct Case
    {
        const char* name;
        float rotation;
        CCPoint bl, br, tl, tr;
    } cases[] = {
        {"axis-aligned", 0, {8, 18}, {12, 18}, {8, 22}, {12, 22}},
        // A positive rotation turns the square clockwise (y up).
        {"quarter turn", 90, {8, 22}, {8, 18}, {12, 22}, {12, 18}},
        {"tiny turn takes the rotated path", 1e-3f, {8, 18}, {12, 18}, {8, 22}, {12, 22}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(1);
        tCCParticle p = particle(4, c.rotation, ccc4f(1, 1, 1, 1));
        s->updateQuadWithParticle(&p, CCPoint(10, 20));
        const ccV3F_C4B_T2F_Quad& q = s->getQuads()[0];
        EXPECT_NEAR(q.bl.vertices.x, c.bl.x, 1e-3);
        EXPECT_NEAR(q.bl.vertices.y, c.bl.y, 1e-3);
        EXPECT_NEAR(q.br.vertices.x, c.br.x, 1e-3);
        EXPECT_NEAR(q.br.vertices.y, c.br.y, 1e-3);
        EXPECT_NEAR(q.tl.vertices.x, c.tl.x, 1e-3);
        EXPECT_NEAR(q.tl.vertices.y, c.tl.y, 1e-3);
        EXPECT_NEAR(q.tr.vertices.x, c.tr.x, 1e-3);
        EXPECT_NEAR(q.tr.vertices.y, c.tr.y, 1e-3);
        // A turn of 0.001 degrees moves a corner by roughly 0.00003. That is inside the tolerance
        // above yet large enough for a float to tell apart, so an exact 8 would mean that the
        // rotation had been skipped.
        if (c.rotation > 0 && c.rotation < 1)
        {
            EXPECT_NE(q.bl.vertices.x, c.bl.x);  // computed through sine and cosine
        }
    }
}

TEST_F(ParticleSystemQuadTest, ColourBytesTruncateAndPremultiplyWhenAsked)
{
    // Worked values: 0.5 * 255 = 127.5 is cut to 127, and premultiplied by an alpha of 0.5 it is
    // 63.75, cut to 63. Out of range, 2 * 255 = 510 keeps its low byte 254, and -127 becomes 129.
    struct Case
    {
        bool opacityModifiesRGB;
        ccColor4F colour;
        ccColor4B bytes;
    } cases[] = {
        {false, {0.5f, 1, 0.999f, 0.5f}, {127, 255, 254, 127}},
        {true, {0.5f, 1, 0.999f, 0.5f}, {63, 127, 127, 127}},
        {false, {2, -0.5f, NAN, 1}, {254, 129, 0, 255}},  // low byte of the integer; not-a-number is 0
    };
    for (const Case& c : cases)
    {
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(1);
        s->setOpacityModifyRGB(c.opacityModifiesRGB);
        tCCParticle p = particle(2, 0, c.colour);
        s->updateQuadWithParticle(&p, CCPoint(0, 0));
        const ccColor4B got = s->getQuads()[0].tr.colors;
        EXPECT_EQ(got.r, c.bytes.r);
        EXPECT_EQ(got.g, c.bytes.g);
        EXPECT_EQ(got.b, c.bytes.b);
        EXPECT_EQ(got.a, c.bytes.a);
    }
}

TEST_F(ParticleSystemQuadTest, DrawsItsLiveParticlesAndNothingWithoutATexture)
{
    // Size 16 at the centre covers 24 to 40 on both axes, so x 32 is inside and x 45 is outside.
    CCParticleSystemQuad* s = steady(4, 16);
    s->setPosition(CCPoint(32, 32));
    s->update(1 / 60.0f);
    ASSERT_EQ(s->getParticleCount(), 4u);

    clear();
    unsigned int draws = g_uNumberOfDraws;
    s->visit();
    // The four particles go out in one draw call.
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({255, 0, 0, 255}));
    EXPECT_TRUE(HeadlessGL::pixel(45, 32).near({0, 0, 0, 255}));

    // Without a texture nothing is drawn, not even a draw call.
    s->setTexture(nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    clear();
    draws = g_uNumberOfDraws;
    // Updating must go on working without a texture; the missing texture stops the drawing, not
    // the simulation.
    s->update(1 / 60.0f);
    s->visit();
    EXPECT_EQ(g_uNumberOfDraws, draws);
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({0, 0, 0, 255}));
}

TEST_F(ParticleSystemQuadTest, MadeVisibleAfterItsUpdateDrawsWhatThatUpdateWrote)
{
    CCParticleSystemQuad* s = steady(4, 16);
    s->setPosition(CCPoint(32, 32));
    s->setVisible(false);
    s->update(1 / 60.0f);  // emits, but hands nothing to the renderer
    s->setVisible(true);
    clear();
    s->visit();
    EXPECT_TRUE(engine->asserts.empty());
    // The particles exist, but their quads were not written while the system was hidden. The
    // screen stays black until the next update.
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({0, 0, 0, 255}));
    s->update(1 / 60.0f);
    s->visit();
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near({255, 0, 0, 255}));
}

TEST_F(ParticleSystemQuadTest, TextureCoordinatesCoverTheWholeTextureOrTheGivenRect)
{
    CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(3);
    s->setTexture(tex);
    for (unsigned int i = 0; i < 3; i++)
    {
        const ccV3F_C4B_T2F_Quad& q = s->getQuads()[i];
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, 1);
        EXPECT_FLOAT_EQ(q.br.texCoords.v, 1);
    }
    // In a 4 by 4 texture this rect spans u 0.25 to 0.75 and v 0.5 to 0.75. The v coordinate grows
    // downwards, so the bottom corners have the larger one.
    s->setTextureWithRect(tex, CCRect(1, 2, 2, 1));
    const ccV3F_C4B_T2F_Quad& q = s->getQuads()[2];
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0.75f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, 0.5f);
}

TEST_F(ParticleSystemQuadTest, SpriteFramesMapTheirWholeTextureAndMustHaveNoOffset)
{
    CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(2);
    // The frame's rect covers only part of the texture, yet the coordinates below must still run
    // from 0 to 1.
    s->setDisplayFrame(CCSpriteFrame::createWithTexture(tex, CCRect(1, 1, 2, 2)));
    EXPECT_EQ(s->getTexture(), tex);
    EXPECT_FLOAT_EQ(s->getQuads()[1].tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(s->getQuads()[1].br.texCoords.u, 1);
    EXPECT_TRUE(engine->asserts.empty());

    // An offset of one point is enough to raise the assertion.
    s->setDisplayFrame(
        CCSpriteFrame::createWithTexture(tex, CCRect(0, 0, 2, 2), false, CCPoint(1, 0), CCSize(4, 4)));
    EXPECT_TRUE(asserted("QuadParticle only supports SpriteFrames with no offsets"));
}

TEST_F(ParticleSystemQuadTest, ResizingKillsTheLiveParticlesAndRefusesWhatDoesNotFit)
{
    CCParticleSystemQuad* s = steady(8, 4);
    s->update(1 / 60.0f);
    ASSERT_EQ(s->getParticleCount(), 8u);

    // The count asked for, then the count and the pool size expected after it. Shrinking to 4
    // keeps the pool of 8, growing to 20 enlarges it, and a refused count leaves the values of the
    // row before, so the order of the rows matters.
    struct Case
    {
        unsigned int ask;
        unsigned int total;
        unsigned int pool;
        const char* log;
    } cases[] = {
        {4, 4, 8, nullptr},
        {20, 20, 20, nullptr},
        {kCCParticleMaxTotal + 1, 20, 20, "exceed the limit of 16384"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ask);
        StdoutCapture capture;
        s->setTotalParticles(c.ask);
        std::string log = capture.finish();
        EXPECT_EQ(s->getTotalParticles(), c.total);
        EXPECT_EQ(s->getAllocatedParticles(), c.pool);
        if (c.log)
        {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
    }
    // The grown pool starts over: the eight old records die while twelve are born into the
    // free slots, drawn with the whole texture mapped.
    s->update(1 / 60.0f);
    // The step asks for about 16 births, but the eight old records still hold their places, which
    // leaves 20 - 8 = 12.
    EXPECT_EQ(s->getParticleCount(), 12u);
    EXPECT_FLOAT_EQ(s->getQuads()[19].br.texCoords.u, 1);
}

// A count past the limit is refused before anything changes: a running system keeps its pool,
// its quads and its particles, and goes on; a batch node past its atlas limit is not made.
TEST_F(ParticleSystemQuadTest, ARefusedCountLeavesARunningSystemAsItWas)
{
    CCParticleSystemQuad* s = steady(8, 4);
    s->update(1 / 60.0f);
    ASSERT_EQ(s->getParticleCount(), 8u);
    // One past the limit, and the largest unsigned value, for which a size in bytes computed in 32
    // bits would wrap round to a small number.
    for (unsigned int ask : {kCCParticleMaxTotal + 1, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(ask);
        StdoutCapture capture;
        EXPECT_FALSE(s->initWithTotalParticles(ask));
        EXPECT_NE(capture.finish().find("exceed the limit of 16384"), std::string::npos);
        EXPECT_EQ(s->getTotalParticles(), 8u);
        EXPECT_EQ(s->getAllocatedParticles(), 8u);
        EXPECT_EQ(s->getParticleCount(), 8u);
        s->update(1 / 60.0f);
        s->draw();
        // The index has passed over all eight live particles, so the update really ran through the
        // old pool.
        EXPECT_EQ(s->getParticleIndex(), 8u);
    }
    EXPECT_EQ(CCParticleBatchNode::createWithTexture(tex, CCTextureAtlas::kMaxCapacity + 1), nullptr);
}

// A running system initialised again with a count it takes starts over with that many, bigger or
// smaller, with no assertion (a script's would unwind past the new pool and count, its quads left
// at the old size): its quads hold the count, and its one update goes on running it.
TEST_F(ParticleSystemQuadTest, ARunningSystemInitialisedAgainStartsOverWithTheNewCount)
{
    CCParticleSystemQuad* s = steady(2, 4);
    // Entering registers the system with the scheduler, which drives it from here on in place of
    // direct update calls.
    s->onEnter();
    CCScheduler* scheduler = director->getScheduler();
    scheduler->update(1 / 60.0f);
    ASSERT_EQ(s->getParticleCount(), 2u);
    // Throws where an assertion is raised, as a script's error would, so an assertion halfway
    // through initialisation would be caught below as an exception.
    engine->onCall = [](const lantern::test::RecordingScriptEngine::Call& c) {
        if (c.name == "handleAssert")
            throw std::runtime_error(c.str);
    };
    // Growing, shrinking and growing again, so that a pool or quad array left at an earlier size
    // would show.
    for (unsigned int ask : {12u, 1u, 12u})
    {
        SCOPED_TRACE(ask);
        EXPECT_NO_THROW(EXPECT_TRUE(s->initWithTotalParticles(ask)));
        EXPECT_EQ(s->getTotalParticles(), ask);
        EXPECT_EQ(s->getParticleCount(), 0u);
        s->initTexCoordsWithRect(CCRect(0, 0, 2, 2));
        // Two of four texels give 0.5. Reading the last quad shows that the array reaches the new
        // count.
        EXPECT_FLOAT_EQ(s->getQuads()[ask - 1].br.texCoords.u, 0.5f);
        scheduler->update(1 / 60.0f);
        // A full count after one scheduler step shows that the system is still registered. Twelve
        // stays below the 16 births that a step allows.
        EXPECT_EQ(s->getParticleCount(), ask);
        s->draw();
    }
    engine->onCall = nullptr;
    s->onExit();
}

// A file that is not a particle file fails with the assertion a script sees as its error; the
// half-made system leaves no update behind in the scheduler.
TEST_F(ParticleSystemQuadTest, AFileThatIsNotAParticleFileLeavesNothingScheduled)
{
    // A valid property list with none of the particle settings, so loading gets past the parsing
    // and fails later.
    const std::string path = dir.write("sheet.plist", plist({{"frames", "none"}}));
    engine->onCall = [](const lantern::test::RecordingScriptEngine::Call& c) {
        if (c.name == "handleAssert")
            throw std::runtime_error(c.str);
    };
    EXPECT_THROW(CCParticleSystemQuad::create(path.c_str()), std::runtime_error);
    engine->onCall = nullptr;
    EXPECT_TRUE(asserted("CCParticleSystem: error loading the texture"));
    // Goes through whatever is still scheduled, so an entry left by the destroyed system would be
    // met here.
    director->getScheduler()->unscheduleAll();
}

TEST_F(ParticleSystemQuadTest, BatchedSystemCannotBeResized)
{
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(tex, 10);
    CCParticleSystemQuad* s = steady(10, 4);
    batch->addChild(s);
    StdoutCapture capture;
    // Both a larger and a smaller count are refused: either would change the length of the run and
    // put the start indices of the systems behind it out of step.
    s->setTotalParticles(30);
    s->setTotalParticles(5);
    EXPECT_NE(capture.finish().find("cannot resize a system inside a batch node"), std::string::npos);
    EXPECT_EQ(s->getTotalParticles(), 10u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 10u);
}

}  // namespace
