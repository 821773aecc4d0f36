/*
 * Loads particle systems from documents built in memory and compares the resulting node's getters
 * with the values written. One test covers properties that carry a value together with its
 * variance, the other a particle count the loader refuses. Both build the bytes with
 * nodeDocument(), pass them to the fixture's read() and cast the root, so a null cast means a
 * failed read or a node of another class.
 */
#include "particle_nodes/CCParticleSystemQuad.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

typedef CcbDocumentWriter W;

class ParticleSystemQuadLoaderTest : public CcbDirectorTest
{
};

TEST_F(ParticleSystemQuadLoaderTest, PairsFeedValueAndVarianceSetters)
{
    CcbDocumentWriter doc = nodeDocument(
        "CCParticleSystemQuad", {"life", "rotatePerSecond", "startColor", "totalParticles", "emissionRate", "gravity",
                                 "emitterMode"},
        7, [](CcbDocumentWriter& w) {
            // The order matters: gravity comes before the switch to mode 1 (radius), and
            // rotatePerSecond, a radius-mode value, after it.
            w.property(W::kPoint, "gravity").f(0).f(-10)
                .property(W::kIntegerLabeled, "emitterMode").s(1)
                .property(W::kFloatVar, "life").f(2).f(0.5f)
                .property(W::kFloatVar, "rotatePerSecond").f(30).f(5)
                .property(W::kColor4FVar, "startColor").f(1).f(0.5f).f(0).f(1).f(0).f(0.25f).f(0).f(0.5f)
                .property(W::kInteger, "totalParticles").s(50)
                .property(W::kFloat, "emissionRate").f(12);
        });
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(read(doc.bytes()));
    ASSERT_NE(nullptr, pSystem);
    EXPECT_EQ(kCCParticleModeRadius, pSystem->getEmitterMode());
    EXPECT_EQ(2.0f, pSystem->getLife());
    EXPECT_EQ(0.5f, pSystem->getLifeVar());
    EXPECT_EQ(30.0f, pSystem->getRotatePerSecond());
    EXPECT_EQ(5.0f, pSystem->getRotatePerSecondVar());
    // The eight startColor floats are the base r, g, b, a (1, 0.5, 0, 1) followed by the variance
    // (0, 0.25, 0, 0.5).
    EXPECT_EQ(0.5f, pSystem->getStartColor().g);
    EXPECT_EQ(1.0f, pSystem->getStartColor().a);
    EXPECT_EQ(0.25f, pSystem->getStartColorVar().g);
    EXPECT_EQ(0.5f, pSystem->getStartColorVar().a);
    EXPECT_EQ(50u, pSystem->getTotalParticles());
    EXPECT_EQ(12.0f, pSystem->getEmissionRate());
}

TEST_F(ParticleSystemQuadLoaderTest, NegativeTotalIsRefusedAndTheDefaultKept)
{
    // Taken from a fresh system, so the test does not depend on the default's actual number.
    unsigned int defaultTotal = CCParticleSystemQuad::create()->getTotalParticles();
    CcbDocumentWriter doc = nodeDocument("CCParticleSystemQuad", {"totalParticles"}, 1, [](CcbDocumentWriter& w) {
        w.property(W::kInteger, "totalParticles").s(-1);
    });
    StdoutCapture out;
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(read(doc.bytes()));
    out.finish();
    ASSERT_NE(nullptr, pSystem);
    EXPECT_EQ(defaultTotal, pSystem->getTotalParticles());
    EXPECT_TRUE(logged(out, "totalParticles -1 is negative"));
}

}  // namespace
}  // namespace test
}  // namespace lantern
