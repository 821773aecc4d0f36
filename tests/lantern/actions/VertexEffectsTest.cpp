/*
 * Checks the grid effects by comparing single displaced vertices with values worked out from each
 * effect's formula. An effect is started on the fixture's node, updated to a chosen moment, and
 * one vertex is then read straight from the node's grid, so a test must start an effect before it
 * reads. Later reads see whatever the last update left in that grid. The remaining tests cover
 * size checks at creation and the copying of effects.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "actions/CCFlipX3D.h"
#include "actions/CCFlipY3D.h"
#include "actions/CCLens3D.h"
#include "actions/CCLiquid.h"
#include "actions/CCPageTurn3D.h"
#include "actions/CCRipple3D.h"
#include "actions/CCShaky3D.h"
#include "actions/CCTwirl.h"
#include "actions/CCWaves.h"
#include "actions/CCWaves3D.h"
#include "effects/CCGrid3D.h"
#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// Deriving from CCGrid3D gives access to its vertex array. The member pointer has the type of the
// base class, so it applies to a plain CCGrid3D and no object is ever cast to Peek.
struct Peek : CCGrid3D
{
    static ccVertex3F* CCGrid3D::*vertices() { return &Peek::m_pVertices; }
};

// Kept as a float so that the expected values are computed in single precision.
const float kPi = static_cast<float>(M_PI);

class VertexEffectsTest : public GridEffectFixture
{
protected:
    /** Starts the effect, updates it at t and returns the drawn vertex (x, y). */
    ccVertex3F at(CCActionInterval* effect, float t, int x, int y)
    {
        // Starting comes first because drawn() reads the grid the node holds after the start.
        effect->startWithTarget(node);
        effect->update(t);
        return drawn(x, y);
    }
    ccVertex3F drawn(int x, int y)
    {
        CCGrid3D* grid = static_cast<CCGrid3D*>(node->getGrid());
        const int h = static_cast<int>(grid->getGridSize().height);
        // Vertices lie column by column, and h cells have h + 1 vertices in a column. In a 4 x 4
        // grid vertex (2, 1) is at index 2 * 5 + 1 = 11.
        return (grid->*Peek::vertices())[x * (h + 1) + y];
    }

};

// A 4 x 4 grid over 96 x 64: step (24, 16).
TEST_F(VertexEffectsTest, WaveLikeEffectsFollowTheirFormulas)
{
    struct Row
    {
        const char* name;
        std::function<CCActionInterval*()> make;
        float t;
        int x, y;
        ccVertex3F want;
    };
    const float amp = 5;
    // The phase includes the vertex position, so waves3d is displaced even at t = 0: (64 + 96) *
    // 0.01 = 1.6. Ripple fades with the square of the remaining distance: (48, 16) is 16 from the
    // centre, leaving 24 of 40, a factor of 0.36, while (0, 0) is about 57.7 away and stays put.
    // Liquid leaves the border vertex alone. With both directions on, waves takes the phase of y
    // from the x it has already shifted.
    const std::vector<Row> rows = {
        {"waves3d", [&] { return CCWaves3D::create(1, CCSize(4, 4), 2, amp); }, 0.3f, 2, 1,
         {48, 16, sinf(kPi * 0.3f * 2 * 2 + (16 + 48) * 0.01f) * amp}},
        {"waves3d t=0", [&] { return CCWaves3D::create(1, CCSize(4, 4), 2, amp); }, 0, 4, 4,
         {96, 64, sinf((64 + 96) * 0.01f) * amp}},
        {"ripple inside", [&] { return CCRipple3D::create(1, CCSize(4, 4), CCPoint(48, 32), 40, 3, amp); }, 0.5f, 2, 1,
         {48, 16, sinf(0.5f * kPi * 3 * 2 + 24 * 0.1f) * amp * powf(24 / 40.0f, 2)}},
        {"ripple outside", [&] { return CCRipple3D::create(1, CCSize(4, 4), CCPoint(48, 32), 40, 3, amp); }, 0.5f, 0, 0,
         {0, 0, 0}},
        {"liquid inner", [&] { return CCLiquid::create(1, CCSize(4, 4), 2, amp); }, 0.25f, 1, 3,
         {24 + sinf(0.25f * kPi * 2 * 2 + 24 * 0.01f) * amp, 48 + sinf(0.25f * kPi * 2 * 2 + 48 * 0.01f) * amp, 0}},
        {"liquid border", [&] { return CCLiquid::create(1, CCSize(4, 4), 2, amp); }, 0.25f, 0, 3, {0, 48, 0}},
        {"waves both", [&] { return CCWaves::create(1, CCSize(4, 4), 1, amp, true, true); }, 0.1f, 1, 2,
         {24 + sinf(0.1f * kPi * 2 + 32 * 0.01f) * amp,
          32 + sinf(0.1f * kPi * 2 + (24 + sinf(0.1f * kPi * 2 + 32 * 0.01f) * amp) * 0.01f) * amp, 0}},
    };
    for (const Row& r : rows)
    {
        const ccVertex3F v = at(r.make(), r.t, r.x, r.y);
        EXPECT_FLOAT_EQ(v.x, r.want.x) << r.name;
        EXPECT_FLOAT_EQ(v.y, r.want.y) << r.name;
        EXPECT_NEAR(v.z, r.want.z, 1e-5f) << r.name;
    }
}

TEST_F(VertexEffectsTest, TwirlTurnsAboutItsCentre)
{
    const CCPoint c(40, 30);
    const float t = 0.2f;
    const ccVertex3F v = at(CCTwirl::create(1, CCSize(4, 4), c, 1, 3), t, 3, 1);
    // The distance is counted in cells from the middle of the grid, not from c: vertex (3, 1) is
    // one column and one row from (2, 2). The angle comes to about -0.40 radians, and the turn
    // itself is about c, from the rest position (72, 16).
    const float r = sqrtf(1 * 1 + 1 * 1);
    const float a = r * cosf(kPi / 2 + t * kPi * 1 * 2) * (0.1f * 3);
    EXPECT_NEAR(v.x, c.x + sinf(a) * (16 - c.y) + cosf(a) * (72 - c.x), 1e-4f);
    EXPECT_NEAR(v.y, c.y + cosf(a) * (16 - c.y) - sinf(a) * (72 - c.x), 1e-4f);
}

TEST_F(VertexEffectsTest, ShakyDrawsFromRandAndARangeOfZeroMovesNothing)
{
    srand(7);
    const ccVertex3F v = at(CCShaky3D::create(1, CCSize(2, 2), 3, true), 0.5f, 0, 0);
    srand(7);
    // Repeats the draws in the order x, y, z; separate declarators are evaluated left to right. A
    // range of 3 gives offsets from -3 to 2. Vertex (0, 0) takes the first three numbers after the
    // seed, and as it rests at the origin its position equals the offsets.
    const int dx = rand() % 6 - 3, dy = rand() % 6 - 3, dz = rand() % 6 - 3;
    EXPECT_EQ(v.x, static_cast<float>(dx));
    EXPECT_EQ(v.y, static_cast<float>(dy));
    EXPECT_EQ(v.z, static_cast<float>(dz));

    for (int range : {0, -2})
    {
        srand(7);
        const ccVertex3F still = at(CCShaky3D::create(1, CCSize(2, 2), range, true), 0.5f, 1, 1);
        EXPECT_EQ(still.x, 48);
        EXPECT_EQ(still.z, 0);
        // Getting the first number of the seed again shows that the update consumed none.
        EXPECT_EQ(rand() % 6 - 3, dx) << "no number drawn with range " << range;
    }
}

TEST_F(VertexEffectsTest, LensLiftsInsideItsRadiusAndRecomputesOnlyWhenMoved)
{
    CCLens3D* lens = CCLens3D::create(1, CCSize(4, 4), CCPoint(48, 32), 30);
    const float z = at(lens, 0.5f, 2, 1).z;  // 16 from the centre
    // This is (14 / 30) to the power 0.7, times 21, or about 12.3.
    EXPECT_FLOAT_EQ(z, expf(logf((30 - 16) / 30.0f) * 0.7f) * 30 * 0.7f);
    EXPECT_EQ(drawn(2, 2).z, 0) << "the vertex at the centre keeps z";
    EXPECT_EQ(drawn(0, 0).z, 0);

    CCGrid3D* grid = static_cast<CCGrid3D*>(node->getGrid());
    // The 9 is a marker: it survives an update that skips the computation and is overwritten by
    // one that doesn't.
    grid->setVertex(CCPoint(2, 1), ccVertex3F{0, 0, 9});
    lens->setPosition(CCPoint(48, 32));
    lens->update(0.6f);
    EXPECT_EQ(drawn(2, 1).z, 9) << "same centre: no recomputation";
    lens->setPosition(CCPoint(0, 0));
    lens->update(0.7f);
    // From the new centre (0, 0) this vertex is about 50.6 away, outside the radius of 30, so it
    // falls back to z 0.
    EXPECT_EQ(drawn(2, 1).z, 0);
}

TEST_F(VertexEffectsTest, FlipXMirrorsThePictureAtTheEnd)
{
    // The grid is a single cell, so column 1 is the right edge.
    EXPECT_EQ(at(CCFlipX3D::create(1), 0, 1, 0).x, 96);
    CCFlipX3D* flip = CCFlipX3D::create(1);
    EXPECT_NEAR(at(flip, 1, 0, 0).x, 96, 1e-3f);
    EXPECT_NEAR(drawn(1, 0).x, 0, 1e-3f);
    EXPECT_EQ(drawn(0, 0).z, 1);
    EXPECT_EQ(drawn(1, 0).z, -1);

    // Created with new to call initWithSize directly with a size other than (1,1), so the test
    // owns the reference and releases it itself.
    CCFlipX3D* sized = new CCFlipX3D();
    EXPECT_FALSE(sized->initWithSize(CCSize(2, 1), 1));
    EXPECT_EQ(std::vector<std::string>{"Grid size must be (1,1)"}, engine->asserts);
    sized->release();
}

// Half way the far row has turned by 45 degrees and lifted by a quarter of the height.
TEST_F(VertexEffectsTest, FlipYTurnsThePictureAboutItsHorizontalAxis)
{
    EXPECT_EQ(at(CCFlipY3D::create(1), 0, 0, 1).y, 64);
    // About 18.75: the bottom row rises by this much and the top row sinks by as much, to about
    // 45.25.
    const float diff = 64 - 64 * cosf(kPi / 4);
    const ccVertex3F low = at(CCFlipY3D::create(1), 0.5f, 1, 0);
    EXPECT_NEAR(low.x, 96, 1e-3f);
    EXPECT_NEAR(low.y, diff, 1e-3f);
    EXPECT_EQ(low.z, 16);
    EXPECT_NEAR(drawn(1, 1).y, 64 - diff, 1e-3f);
    EXPECT_EQ(drawn(1, 1).z, -16);

    EXPECT_NEAR(at(CCFlipY3D::create(1), 1, 0, 0).y, 64, 1e-3f);
    EXPECT_NEAR(drawn(0, 1).y, 0, 1e-3f);
    EXPECT_EQ(drawn(0, 0).z, 1);
    EXPECT_EQ(drawn(0, 1).z, -1);
}

TEST_F(VertexEffectsTest, PageTurnKeepsThePageAtTheStartAndSettlesItAtTheEnd)
{
    CCPageTurn3D* turn = CCPageTurn3D::create(1, CCSize(4, 4));
    for (int x = 0; x <= 4; ++x)
    {
        // Each pass starts the same action afresh, so the grid is back at t = 0 for every column.
        const ccVertex3F v = at(turn, 0, x, 4);
        EXPECT_NEAR(v.x, x * 24.0f, 1e-3f);
        EXPECT_NEAR(v.y, 64, 1e-3f);
        EXPECT_EQ(v.z, 0.5f);
    }
    // At t = 0.2 the apex is still 100 below; compare one vertex with the formula in double.
    const ccVertex3F mid = at(turn, 0.2f, 4, 2);
    // Vertex (4, 2) rests at (96, 32), so it is 96 across and 32 + 100 = 132 up from the apex, and
    // R is about 163.2. Theta is about 49.7 degrees and beta about 0.82, which puts the vertex
    // near (91.4, 32.7).
    const double theta = M_PI / 2 - M_PI / 2 * sqrt(0.2), R = sqrt(96.0 * 96 + 132.0 * 132);
    const double beta = asin(96 / R) / sin(theta), r = R * sin(theta);
    EXPECT_NEAR(mid.x, beta > M_PI ? 0 : r * sin(beta), 0.05);
    EXPECT_NEAR(mid.y, R - 100 - r * (1 - cos(beta)) * sin(theta), 0.05);

    at(turn, 1, 0, 0);
    for (int x = 0; x <= 4; ++x)
        for (int y = 0; y <= 4; ++y)
        {
            const ccVertex3F v = drawn(x, y);
            EXPECT_EQ(v.x, 0) << x << "," << y;
            // Theta in the formula above reaches 0 at t = 1 and beta divides by its sine, hence
            // the check that y is finite.
            EXPECT_TRUE(std::isfinite(v.y) && v.z == 0.5f) << x << "," << y;
        }
    EXPECT_FLOAT_EQ(drawn(0, 3).y, 48);
}

TEST_F(VertexEffectsTest, CopiesAreEffectsOfTheSameClassAndSize)
{
    const std::vector<CCGridAction*> effects = {
        CCWaves3D::create(2, CCSize(3, 2), 1, 4), CCLens3D::create(2, CCSize(3, 2), CCPoint(1, 1), 5),
        CCRipple3D::create(2, CCSize(3, 2), CCPoint(1, 1), 5, 1, 2), CCShaky3D::create(2, CCSize(3, 2), 1, false),
        CCLiquid::create(2, CCSize(3, 2), 1, 2), CCWaves::create(2, CCSize(3, 2), 1, 2, true, false),
        CCTwirl::create(2, CCSize(3, 2), CCPoint(1, 1), 1, 2), CCPageTurn3D::create(2, CCSize(3, 2))};
    for (CCGridAction* e : effects)
    {
        ASSERT_NE(e, nullptr);
        // The copy comes with a reference of its own, which autorelease hands to the pool.
        CCGridAction* copy = static_cast<CCGridAction*>(e->copy()->autorelease());
        // Dereferencing makes typeid compare the dynamic classes rather than the static
        // CCGridAction.
        EXPECT_EQ(typeid(*copy), typeid(*e));
        EXPECT_EQ(copy->getDuration(), 2);
        EXPECT_EQ(copy->getGridSize().width, 3);
        EXPECT_EQ(copy->getGridSize().height, 2);
    }
    EXPECT_EQ(CCWaves3D::create(1, CCSize(0, 2), 1, 1), nullptr);
}

}  // namespace
