/*
 * Feeds positions and time steps to a motion streak and reads its point and colour arrays through
 * a probe subclass. Setting a position only stores it; the next update ages the existing points,
 * drops the expired ones and may append the new position. Tests therefore alternate setPosition
 * and update, and pass a step of 0 where points must not age.
 */
#include <cmath>
#include <limits>

#include "MiscNodesFixture.h"
#include "misc_nodes/CCMotionStreak.h"

using namespace lantern;
using namespace lantern::test;

namespace {

/** Reads the streak's point arrays. */
class StreakProbe : public CCMotionStreak
{
public:
    static StreakProbe* create(float fade, float minSeg, float stroke)
    {
        StreakProbe* s = new StreakProbe();
        EXPECT_TRUE(s->initWithFade(fade, minSeg, stroke, ccc3(10, 20, 30), static_cast<CCTexture2D*>(nullptr)));
        s->autorelease();
        return s;
    }
    unsigned int points() const { return m_uNuPoints; }
    unsigned int maxPoints() const { return m_uMaxPoints; }
    float minSegSquared() const { return m_fMinSeg; }
    // A vertex has four bytes, red, green, blue and alpha, and a point has two vertices. Vertices
    // 0 and 1 thus belong to the first point.
    const GLubyte* colour(unsigned int vertex) const { return m_pColorPointer + vertex * 4; }
};

class MotionStreakTest : public DrawTest
{
};

TEST_F(MotionStreakTest, InvalidFadeTimesFailTheInit)
{
    // NaN fails every ordered comparison, so a plain test for fade <= 0 would let it through.
    // 1e30f is positive and finite but must be refused too.
    for (float fade : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
        SCOPED_TRACE(fade);
        EXPECT_EQ(CCMotionStreak::create(fade, -1, 10, ccc3(255, 255, 255), static_cast<CCTexture2D*>(nullptr)),
                  nullptr);
    }
}

TEST_F(MotionStreakTest, PointsAppendPerFrameUpToTheLimit)
{
    StreakProbe* s = StreakProbe::create(0.5f, -1, 10);
    EXPECT_EQ(s->maxPoints(), 32u);
    // The stored value is a squared length: 4 means points at least 2 apart, so the step of 1
    // below is skipped and steps of 10 are kept.
    EXPECT_FLOAT_EQ(s->minSegSquared(), 4);

    s->update(1 / 60.f);  // no position yet
    EXPECT_EQ(s->points(), 0u);
    EXPECT_EQ(s->getPosition().x, 0);

    s->setPosition(CCPoint(0, 0));
    s->update(0);
    s->setPosition(CCPoint(1, 0));  // closer than the minimum segment
    s->update(0);
    EXPECT_EQ(s->points(), 1u);
    for (int i = 1; i < 100; ++i) {
        s->setPosition(CCPoint(10.0f * i, 0));
        s->update(0);
    }
    EXPECT_EQ(s->points(), 32u);
    s->draw();
    s->reset();
    EXPECT_EQ(s->points(), 0u);
    s->draw();
}

TEST_F(MotionStreakTest, AlphaFollowsRemainingLifeAndTintKeepsIt)
{
    StreakProbe* s = StreakProbe::create(1, -1, 10);
    s->setPosition(CCPoint(5, 5));
    s->update(1 / 60.f);
    ASSERT_EQ(s->points(), 1u);
    EXPECT_EQ(s->colour(0)[3], 255);
    // Thirty steps of 1/60 s use up half of the one-second fade, leaving an alpha of about 255 /
    // 2; the tolerance of 1 absorbs rounding.
    for (int i = 0; i < 30; ++i) s->update(1 / 60.f);
    EXPECT_NEAR(s->colour(0)[3], 127, 1);
    EXPECT_NEAR(s->colour(1)[3], 127, 1);

    s->tintWithColor(ccc3(200, 100, 50));
    EXPECT_EQ(s->colour(1)[0], 200);
    EXPECT_EQ(s->colour(1)[2], 50);
    EXPECT_NEAR(s->colour(1)[3], 127, 1);

    for (int i = 0; i < 31; ++i) s->update(1 / 60.f);
    EXPECT_EQ(s->points(), 1u);  // the old point died, the unchanged position came back once
    EXPECT_EQ(s->colour(0)[3], 255);
}

TEST_F(MotionStreakTest, StreakWithoutATextureDraws)
{
    StreakProbe* s = StreakProbe::create(1, -1, 10);
    // The positions 8, 24, 40 and 56 lie 16 apart, well over the minimum segment. At least two
    // points are needed for a strip with any area.
    for (int i = 0; i < 4; ++i) {
        s->setPosition(CCPoint(8.0f + 16 * i, 32));
        s->update(1 / 60.f);
    }
    ASSERT_GE(s->points(), 2u);
    s->visit();
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
