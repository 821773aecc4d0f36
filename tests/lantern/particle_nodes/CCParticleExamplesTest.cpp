/*
 * Checks the ready-made particle presets against a table of expected settings, the default texture
 * they share, and the timing of the explosion. The positions rest on the fixture's 64 by 64
 * window. The presets are stepped by hand where time matters, so the results do not depend on a
 * running scheduler.
 */
#include "particle_nodes/CCParticleExamples.h"

#include <functional>

#include "ParticleFixture.h"

using namespace lantern;

namespace {

using ParticleExamplesTest = lantern::test::ParticleFixture;

TEST_F(ParticleExamplesTest, DefaultTextureIsASoftWhiteSpotDecodedOnce)
{
    CCTexture2D* texture = getDefaultTexture();
    ASSERT_NE(texture, nullptr);
    // The texture is cached under this key, so the second call below returns the same object
    // instead of decoding again.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("__firePngData"), texture);
    EXPECT_EQ(getDefaultTexture(), texture);
    EXPECT_EQ(texture->getPixelsWide(), 32u);
    EXPECT_EQ(texture->getPixelsHigh(), 32u);

    CCParticleSun* sun = CCParticleSun::create();
    CCParticleRain* rain = CCParticleRain::create();
    EXPECT_EQ(sun->getTexture(), texture);
    EXPECT_EQ(rain->getTexture(), texture);
}

TEST_F(ParticleExamplesTest, PresetsTakeTheirCountsRatesPlacesAndBlending)
{
    const float W = 64, H = 64;  // the window
    // One row per preset, made through a function so that creation happens under that row's trace.
    // A duration of -1 means that emission does not end by itself. The explosion's rate follows
    // from its duration: 700 particles in 0.1 seconds make 7000 a second.
    struct Case
    {
        const char* name;
        std::function<CCParticleSystem*()> make;
        unsigned int total;
        float rate;
        CCPoint position, posVar;
        bool additive;
        float duration;
    } cases[] = {
        {"fire", [] { return CCParticleFire::create(); }, 250, 250 / 3.0f, {W / 2, 60}, {40, 20}, true, -1},
        {"fire of 100", [] { return CCParticleFire::createWithTotalParticles(100); }, 100, 100 / 3.0f, {W / 2, 60},
         {40, 20}, true, -1},
        {"snow of 100", [] { return CCParticleSnow::createWithTotalParticles(100); }, 100, 10, {W / 2, H + 10},
         {W / 2, 0}, false, -1},
        {"rain", [] { return CCParticleRain::create(); }, 1000, 20, {W / 2, H}, {W / 2, 0}, false, -1},
        {"explosion", [] { return CCParticleExplosion::create(); }, 700, 7000, {W / 2, H / 2}, {0, 0}, false, 0.1f},
        {"sun", [] { return CCParticleSun::create(); }, 350, 350, {W / 2, H / 2}, {0, 0}, true, -1},
        {"fireworks", [] { return CCParticleFireworks::create(); }, 1500, 1500 / 3.5f, {W / 2, H / 2}, {0, 0}, false, -1},
        {"galaxy", [] { return CCParticleGalaxy::create(); }, 200, 50, {W / 2, H / 2}, {0, 0}, true, -1},
        {"flower", [] { return CCParticleFlower::create(); }, 250, 62.5f, {W / 2, H / 2}, {0, 0}, true, -1},
        {"meteor", [] { return CCParticleMeteor::create(); }, 150, 75, {W / 2, H / 2}, {0, 0}, true, -1},
        {"spiral", [] { return CCParticleSpiral::create(); }, 500, 500 / 12.0f, {W / 2, H / 2}, {0, 0}, false, -1},
        {"smoke", [] { return CCParticleSmoke::create(); }, 200, 50, {W / 2, 0}, {20, 0}, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCParticleSystem* s = c.make();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTotalParticles(), c.total);
        // Rates such as 250 / 3 are rounded quotients, so they are compared within float
        // precision, while the positions must match exactly.
        EXPECT_FLOAT_EQ(s->getEmissionRate(), c.rate);
        EXPECT_EQ(s->getPosition().x, c.position.x);
        EXPECT_EQ(s->getPosition().y, c.position.y);
        EXPECT_EQ(s->getPosVar().x, c.posVar.x);
        EXPECT_EQ(s->getPosVar().y, c.posVar.y);
        EXPECT_EQ(s->isBlendAdditive(), c.additive);
        EXPECT_FLOAT_EQ(s->getDuration(), c.duration);
        EXPECT_EQ(s->getEndSize(), kCCParticleStartSizeEqualToEndSize);
        EXPECT_EQ(s->getEmitterMode(), kCCParticleModeGravity);
    }
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(ParticleExamplesTest, ExplosionEmitsItsPoolInATenthOfASecondThenStops)
{
    CCParticleExplosion* e = CCParticleExplosion::create();
    // Six steps add up to about 0.1 seconds, where rounding decides whether the duration has
    // passed. The seventh reaches 0.117 and settles it.
    for (int i = 0; i < 7; i++)
    {
        e->update(1 / 60.0f);
    }
    EXPECT_FALSE(e->isActive());
    // At 7000 a second a step yields about 116 particles, so six steps come near the pool of 700.
    // The lower bound leaves room for rounding in the last step, the upper one is the pool itself.
    EXPECT_GT(e->getParticleCount(), 600u);
    EXPECT_LE(e->getParticleCount(), 700u);
}

}  // namespace
