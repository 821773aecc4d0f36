/*
 * Checks the tile effects by comparing the corners of each grid tile with a quad computed in the
 * test. start() attaches an action to the fixture's node, update() deforms the node's grid, and
 * drawn() and original() read the moved and the undeformed tile. Effects that use rand() are
 * checked by seeding it, running the action, seeding it again and repeating the draws in the same
 * order, so the order of the loops matters. Tiles are numbered column by column throughout: tile
 * (x, y) of the 4 x 3 grid is x * 3 + y. One test draws real pixels, and the last ones cover
 * copies, sizes that are refused and updates without a start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "CCDirector.h"
#include "actions/CCFadeOutBLTiles.h"
#include "actions/CCFadeOutDownTiles.h"
#include "actions/CCFadeOutTRTiles.h"
#include "actions/CCFadeOutUpTiles.h"
#include "actions/CCJumpTiles3D.h"
#include "actions/CCShakyTiles3D.h"
#include "actions/CCShatteredTiles3D.h"
#include "actions/CCShuffleTiles.h"
#include "actions/CCSplitCols.h"
#include "actions/CCSplitRows.h"
#include "actions/CCTurnOffTiles.h"
#include "actions/CCWavesTiles3D.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "effects/CCTiledGrid3D.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "platform/CCGL.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::RecordingScriptEngine;
using lantern::test::Rgba;

namespace {

// A 96 x 72 window: a 4 x 3 grid has whole tiles of 24 x 24 points.
const int kW = 96;
const int kH = 72;
const CCSize kGrid(4, 3);

// Walks the quad as twelve floats starting at bl.x, which relies on the four corners lying one
// after another without gaps.
bool sameQuad(const ccQuad3& a, const ccQuad3& b)
{
    const float* p = &a.bl.x;
    const float* q = &b.bl.x;
    for (int i = 0; i < 12; ++i)
        if (std::fabs(p[i] - q[i]) > 1e-4f) return false;
    return true;
}

// A hidden tile has its four corners collapsed into the point 0, 0, 0.
bool isZero(const ccQuad3& q) { return sameQuad(q, ccQuad3()); }

// Used in failure messages; a bar follows each corner's three coordinates.
std::string str(const ccQuad3& q)
{
    std::string s;
    const float* p = &q.bl.x;
    for (int i = 0; i < 12; ++i) s += std::to_string(p[i]) + (i % 3 == 2 ? " | " : " ");
    return s;
}

/** The tile numbers after seeding rand with seed (unless 0xFFFFFFFF) and a shuffle from the back. */
std::vector<unsigned> expectedOrder(unsigned seed, unsigned n)
{
    // The value 0xFFFFFFFF means no seeding, so the order then depends on the state rand() was
    // left in.
    if (seed != 0xFFFFFFFFu) srand(seed);
    std::vector<unsigned> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // The index is signed because the loop runs down to 0 inclusive. The last round cannot swap
    // anything, but it still takes one number from rand().
    for (int i = static_cast<int>(n) - 1; i >= 0; --i)
        std::swap(order[i], order[rand() % (i + 1)]);
    return order;
}

class TiledGridActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        engine = RecordingScriptEngine::install();
        // Several tests provoke failing creates and go on to check the null result.
        engine->acceptAsserts = true;
        director = CCDirector::sharedDirector();
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director->setOpenGLView(view);
        director->setProjection(kCCDirectorProjection2D);
        node = CCNode::create();
        // The fixture uses the node across the whole test, so it holds a reference of its own,
        // released in TearDown.
        node->retain();
    }
    void TearDown() override
    {
        node->release();
        // The director is ended and given one more mainLoop() while the view still exists; the
        // view is deleted only after that.
        director->end();
        director->mainLoop();
        delete view;
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    // Gives null when the node has no grid or one of another type. drawn() and original() use the
    // result unchecked, so they may be called only after start().
    CCTiledGrid3D* grid() { return dynamic_cast<CCTiledGrid3D*>(node->getGrid()); }
    ccQuad3 drawn(float x, float y) { return grid()->tile(CCPoint(x, y)); }
    ccQuad3 original(float x, float y) { return grid()->originalTile(CCPoint(x, y)); }
    void start(CCActionInterval* a)
    {
        a->startWithTarget(node);
        ASSERT_NE(grid(), nullptr);
        ASSERT_TRUE(grid()->isActive());
    }

    HeadlessGL gl{kW, kH};
    RecordingScriptEngine* engine = nullptr;
    CCDirector* director = nullptr;
    CCEGLView* view = nullptr;
    CCNode* node = nullptr;
};

/** The undeformed quad moved by rand offsets within range: x of the corners, then y, then z. */
ccQuad3 jittered(ccQuad3 q, int range, bool z)
{
    // Returns before any draw: a range of 0 would also make the modulo below divide by zero.
    if (range <= 0) return q;
    // The order of the corners decides which random number goes to which corner, so it has to
    // match the order the actions use.
    ccVertex3F* c[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    // The offsets run from -range to range - 1. A range of 1 therefore gives -1 or 0 and never +1.
    for (auto* v : c) v->x += rand() % (2 * range) - range;
    for (auto* v : c) v->y += rand() % (2 * range) - range;
    if (z)
        for (auto* v : c) v->z += rand() % (2 * range) - range;
    return q;
}

TEST_F(TiledGridActionsTest, ShakyTilesJitterAnewEachUpdateAndARangeOfZeroOrLessDrawsNothing)
{
    struct Case { int range; bool z; };
    // Covers the smallest range, a range with z, and the two ranges that must leave the tiles
    // alone.
    for (const Case& k : {Case{1, false}, Case{3, true}, Case{0, true}, Case{-2, false}})
    {
        SCOPED_TRACE(k.range);
        CCShakyTiles3D* a = CCShakyTiles3D::create(1, kGrid, k.range, k.z);
        ASSERT_NE(a, nullptr);
        start(a);
        // Two seeds in turn on one started action show that the second update jitters the original
        // tiles again instead of building on the first.
        for (unsigned seed : {11u, 12u})
        {
            srand(seed);
            a->update(0.5f);
            // The number that follows the update's own draws. After the replay below, rand() must
            // return the same one.
            const int next = rand();
            srand(seed);
            // Columns outside and rows inside, the order in which the action has to draw its
            // numbers.
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 3; ++y)
                {
                    const ccQuad3 want = jittered(original(x, y), k.range, k.z);
                    EXPECT_TRUE(sameQuad(drawn(x, y), want)) << x << "," << y << ": " << str(drawn(x, y));
                    if (k.range == 1)
                    {
                        const float d = drawn(x, y).tr.x - original(x, y).tr.x;
                        EXPECT_TRUE(d == 0 || d == -1) << d;
                    }
                }
            EXPECT_EQ(rand(), next);  // the update drew exactly as many numbers
        }
    }
}

TEST_F(TiledGridActionsTest, ShatteredTilesShatterOnceAndAStartedAgainObjectLeavesThemWhole)
{
    CCShatteredTiles3D* a = CCShatteredTiles3D::create(1, kGrid, 5, true);
    ASSERT_NE(a, nullptr);
    start(a);
    srand(3);
    a->update(0.1f);
    // Replays the draws of the first update to work out the shattered quads, which are kept for
    // the second comparison.
    srand(3);
    std::vector<ccQuad3> first;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
        {
            first.push_back(jittered(original(x, y), 5, true));
            EXPECT_TRUE(sameQuad(drawn(x, y), first.back())) << x << "," << y;
        }
    srand(99);
    const int next = rand();
    // Seeding again before the update puts rand() back; if the update drew even one number, the
    // check after it would see a different value.
    srand(99);
    a->update(0.7f);
    EXPECT_EQ(rand(), next);  // no draws after the first update
    // The later update must leave the tiles exactly as the first one shattered them.
    for (int x = 0, i = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y, ++i) EXPECT_TRUE(sameQuad(drawn(x, y), first[i]));

    start(a);  // a fresh grid; the object has shattered already
    a->update(0.2f);
    EXPECT_TRUE(sameQuad(drawn(2, 1), original(2, 1)));

    // With range 0 even the first update leaves the tiles in place.
    CCShatteredTiles3D* none = CCShatteredTiles3D::create(1, kGrid, 0, false);
    start(none);
    none->update(0.5f);
    EXPECT_TRUE(sameQuad(drawn(3, 2), original(3, 2)));
}

TEST_F(TiledGridActionsTest, ShuffleSlidesEachTileToThePlaceOfTheNumberItDrew)
{
    struct Case { unsigned seed; unsigned scriptSeed; };  // scriptSeed: what rand held before the start
    // The second case passes the no-seed value, so its order comes from the 5 seeded before the
    // start.
    for (const Case& k : {Case{7, 1}, Case{0xFFFFFFFFu, 5}})
    {
        SCOPED_TRACE(k.seed);
        srand(k.scriptSeed);
        CCShuffleTiles* a = CCShuffleTiles::create(1, kGrid, k.seed);
        ASSERT_NE(a, nullptr);
        start(a);
        // Restores the state rand() had before create and start. The expected order fits only if
        // nothing else drew a number before the shuffle.
        srand(k.scriptSeed);
        const std::vector<unsigned> order = expectedOrder(k.seed, 12);
        a->update(1);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
            {
                // A number splits into column n / 3 and row n % 3: 7 stands for the tile in column
                // 2, row 1. At the end of the run each tile covers the place of the number it
                // drew.
                const unsigned n = order[x * 3 + y];
                EXPECT_TRUE(sameQuad(drawn(x, y), original(n / 3, n % 3))) << x << "," << y << " -> " << n;
            }
        // At 0.3 the offsets are 7.2 points per tile of distance, truncated toward zero.
        a->update(0.3f);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
            {
                const unsigned n = order[x * 3 + y];
                // Signed distances in tiles; the casts keep the subtraction from wrapping when the
                // target lies to the left or below.
                const int dx = static_cast<int>(n / 3) - x, dy = static_cast<int>(n % 3) - y;
                const ccQuad3 got = drawn(x, y), from = original(x, y);
                // Two columns to the right give 14.4, kept as 14; one to the left gives -7.2, kept
                // as -7.
                EXPECT_FLOAT_EQ(got.bl.x - from.bl.x, static_cast<int>(dx * 0.3f * 24));
                EXPECT_FLOAT_EQ(got.tr.y - from.tr.y, static_cast<int>(dy * 0.3f * 24));
            }
    }
}

/** Which tiles of a 4 x 3 grid are collapsed, column by column. */
std::vector<bool> offTiles(std::function<ccQuad3(float, float)> drawn)
{
    // Filled in the same order as the hiddenAtEnd lists, so the two can be compared directly.
    std::vector<bool> off;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) off.push_back(isZero(drawn(x, y)));
    return off;
}

TEST_F(TiledGridActionsTest, TurnOffHidesTheFirstTilesOfTheShuffledOrderAndRepeatsItsOrder)
{
    CCTurnOffTiles* a = CCTurnOffTiles::create(1, kGrid, 9);
    ASSERT_NE(a, nullptr);
    start(a);
    const std::vector<unsigned> order = expectedOrder(9, 12);
    for (float t : {0.0f, 0.5f, 0.99f, 1.0f})
    {
        SCOPED_TRACE(t);
        a->update(t);
        // The count is cut off, not rounded: 0.99 * 12 = 11.88 hides 11 tiles, and the twelfth
        // goes only at 1.
        const unsigned l = static_cast<unsigned>(t * 12);
        for (unsigned i = 0; i < 12; ++i)
        {
            // Both operations are done on integers before the conversion, so x and y are whole
            // tile positions.
            const float x = order[i] / 3, y = order[i] % 3;
            if (i < l)
                EXPECT_TRUE(isZero(drawn(x, y))) << i;
            else
                EXPECT_TRUE(sameQuad(drawn(x, y), original(x, y))) << i;
        }
    }

    // Without a seed every start reseeds with 0: the same order whatever was drawn before.
    auto drawnFn = [this](float x, float y) { return drawn(x, y); };
    std::vector<bool> seen;
    for (int run = 0; run < 3; ++run)
    {
        // Each round leaves rand() in a different state before the start, so equal patterns cannot
        // come from the numbers drawn earlier.
        srand(100 + run);
        for (int i = 0; i < run * 7; ++i) rand();
        CCTurnOffTiles* b = CCTurnOffTiles::create(1, kGrid);
        ASSERT_NE(b, nullptr);
        start(b);
        b->update(0.5f);
        const std::vector<bool> off = offTiles(drawnFn);
        // Half of the run hides 6 of the 12 tiles.
        EXPECT_EQ(std::count(off.begin(), off.end(), true), 6);
        if (run == 0) seen = off; else EXPECT_EQ(off, seen);
    }
}

// One fade direction with its expected shape. distance gives the factor for a tile at a time: 0
// hides it, values between 0 and 1 shrink it, and 1 or more leaves it whole.
struct FadeCase
{
    const char* name;
    std::function<CCFadeOutTRTiles*()> create;
    std::function<float(float x, float y, float t)> distance;  // the front's distance, 1 when undefined
    bool upDown;                                                // shrinks in y only
    std::vector<bool> hiddenAtEnd;                              // column by column
};

TEST_F(TiledGridActionsTest, FadesShrinkTheTilesBehindTheirFrontAndHideThoseItPassed)
{
    const float W = 4, H = 3;
    // The sixth power keeps the shrinking close to the front: a ratio of 0.9 still gives 0.53,
    // while 0.5 gives about 0.016.
    auto p6 = [](float v) { return powf(v, 6); };
    // The lists go column by column with three rows each, so row 0 is at positions 0, 3, 6 and 9.
    const std::vector<bool> onlyOrigin = {true, false, false, false, false, false, false, false, false, false, false, false};
    const std::vector<bool> allButOrigin = {false, true, true, true, true, true, true, true, true, true, true, true};
    const std::vector<bool> row0 = {true, false, false, true, false, false, true, false, false, true, false, false};
    const std::vector<bool> notRow0 = {false, true, true, false, true, true, false, true, true, false, true, true};
    // The guards for a zero divisor decide what remains at the end. For TR, tile (0, 0) has ratio
    // 0 and is hidden; for BL the same tile would divide by zero, counts as 1 and is the one that
    // stays.
    const FadeCase cases[] = {
        {"TR", [] { return CCFadeOutTRTiles::create(1, kGrid); },
         [&](float x, float y, float t) { return (W + H) * t == 0 ? 1 : p6((x + y) / (W * t + H * t)); }, false, onlyOrigin},
        {"BL", [] { return CCFadeOutBLTiles::create(1, kGrid); },
         [&](float x, float y, float t) { return x + y == 0 ? 1 : p6((W * (1 - t) + H * (1 - t)) / (x + y)); }, false,
         allButOrigin},
        {"Up", [] { return CCFadeOutUpTiles::create(1, kGrid); },
         [&](float x, float y, float t) { return H * t == 0 ? 1 : p6(y / (H * t)); }, true, row0},
        {"Down", [] { return CCFadeOutDownTiles::create(1, kGrid); },
         [&](float x, float y, float t) { return y == 0 ? 1 : p6(H * (1 - t) / y); }, true, notRow0},
    };
    auto drawnFn = [this](float x, float y) { return drawn(x, y); };
    for (const FadeCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        CCFadeOutTRTiles* a = k.create();
        ASSERT_NE(a, nullptr);
        start(a);
        // At 0 no tile may have changed in any direction: the ratios are undefined or at least 1.
        for (float t : {0.0f, 0.4f, 0.75f, 1.0f})
        {
            SCOPED_TRACE(t);
            a->update(t);
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 3; ++y)
                {
                    const float d = k.distance(x, y, t);
                    ccQuad3 want = original(x, y);
                    if (d == 0)
                        want = ccQuad3();
                    else if (d < 1)
                    {
                        // 12 is half a tile, so both sides meet in the middle as the distance
                        // nears 0. For Down at 0.75, row 1 has ratio 3 * 0.25 / 1 = 0.75 and
                        // distance 0.178; each edge moves by 12 * 0.822 = 9.86, leaving about 4.3
                        // of 24 points.
                        const float a2 = k.upDown ? 0 : 12 * (1 - d), b2 = 12 * (1 - d);
                        want.bl.x += a2, want.bl.y += b2, want.br.x -= a2, want.br.y += b2;
                        want.tl.x += a2, want.tl.y -= b2, want.tr.x -= a2, want.tr.y -= b2;
                    }
                    EXPECT_TRUE(sameQuad(drawn(x, y), want)) << x << "," << y << ": " << str(drawn(x, y));
                }
        }
        // The last update was at 1, so this looks at the finished fade.
        EXPECT_EQ(offTiles(drawnFn), k.hiddenAtEnd);
    }
}

TEST_F(TiledGridActionsTest, WavesAndJumpsMoveFlatTilesInZWithTheAmplitudeRate)
{
    const float pi = 3.14159274f;
    CCWavesTiles3D* waves = CCWavesTiles3D::create(1, kGrid, 2, 10);
    ASSERT_NE(waves, nullptr);
    start(waves);
    // Set after the start and before the update; it halves the amplitude from 10 to 5.
    waves->setAmplitudeRate(0.5f);
    waves->update(0.3f);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
        {
            const ccQuad3 o = original(x, y), q = drawn(x, y);
            // The phase is time * pi * waves * 2 plus a hundredth of the tile's x + y, taken from
            // its undeformed lower left corner.
            const float z = sinf(0.3f * pi * 2 * 2 + (o.bl.y + o.bl.x) * 0.01f) * 10 * 0.5f;
            // The four corners share one height, so the tile stays flat, and the checks below show
            // that it does not move sideways.
            for (const ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) EXPECT_FLOAT_EQ(v->z, z);
            EXPECT_EQ(q.tr.x, o.tr.x);
            EXPECT_EQ(q.tr.y, o.tr.y);
        }
    EXPECT_FLOAT_EQ(drawn(1, 0).bl.z, drawn(0, 1).bl.z);  // one diagonal moves together

    CCJumpTiles3D* jump = CCJumpTiles3D::create(1, kGrid, 1, 8);
    ASSERT_NE(jump, nullptr);
    start(jump);
    jump->update(0.125f);
    // The tiles form a chessboard whose two halves swing half a period apart. At 0.125 the angles
    // are pi / 4 and 5 pi / 4, giving about +5.66 and -5.66.
    const float s1 = sinf(pi * 0.125f * 1 * 2) * 8, s2 = sinf(pi * (0.125f * 1 * 2 + 1)) * 8;
    // Makes sure the chosen time gives clearly different heights; near a zero crossing the test
    // could not tell the two halves apart.
    EXPECT_GT(s1, 5);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
        {
            const ccQuad3 q = drawn(x, y);
            EXPECT_FLOAT_EQ(q.tl.z, (x + y) % 2 == 0 ? s1 : s2) << x << "," << y;
            EXPECT_EQ(q.tl.x, original(x, y).tl.x);
        }
    // With rate 0 the same update must put the tiles back at height 0.
    jump->setAmplitudeRate(0);
    jump->update(0.125f);
    EXPECT_EQ(drawn(0, 0).br.z, 0);
}

TEST_F(TiledGridActionsTest, SplitsMoveOddAndEvenLinesApartByTheWindowInPixels)
{
    CCSplitRows* rows = CCSplitRows::create(1, 3);
    ASSERT_NE(rows, nullptr);
    start(rows);
    // A split into rows is a grid one tile wide, so each tile is a whole row.
    EXPECT_TRUE(grid()->getGridSize().equals(CCSize(1, 3)));
    rows->update(0.5f);
    // Half of the 96 wide window: rows 0 and 2 go left and row 1 goes right.
    const float dx[] = {-48, 48, -48};
    for (int y = 0; y < 3; ++y)
    {
        EXPECT_FLOAT_EQ(drawn(0, y).br.x - original(0, y).br.x, dx[y]);
        EXPECT_FLOAT_EQ(drawn(0, y).br.y, original(0, y).br.y);
    }
    // At the end the shift is the full window width, which takes a row right out of view.
    rows->update(1);
    EXPECT_FLOAT_EQ(drawn(0, 1).bl.x, original(0, 1).bl.x + kW);

    CCSplitCols* cols = CCSplitCols::create(1, 3);
    ASSERT_NE(cols, nullptr);
    start(cols);
    EXPECT_TRUE(grid()->getGridSize().equals(CCSize(3, 1)));
    cols->update(0.5f);
    // Columns move by the height instead: 72 * 0.5 = 36, with the even ones going down and the odd
    // one up.
    const float dy[] = {-36, 36, -36};
    for (int x = 0; x < 3; ++x)
    {
        EXPECT_FLOAT_EQ(drawn(x, 0).tl.y - original(x, 0).tl.y, dy[x]);
        EXPECT_FLOAT_EQ(drawn(x, 0).tl.x, original(x, 0).tl.x);
    }
}

TEST_F(TiledGridActionsTest, SplitColumnsAtHalfTimeDrawTheColumnsHalfAWindowApart)
{
    // Red lower half, blue upper half; three columns of 32 pixels.
    CCNode* picture = CCNode::create();
    CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), kW, kH / 2);
    CCLayerColor* blue = CCLayerColor::create(ccc4(0, 0, 255, 255), kW, kH / 2);
    blue->setPosition(CCPoint(0, kH / 2));
    picture->addChild(red);
    picture->addChild(blue);
    CCSplitCols* split = CCSplitCols::create(1, 3);
    ASSERT_NE(split, nullptr);

    // Clears to opaque black first, so places the columns have left show up as black.
    auto draw = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        picture->visit();
    };
    const Rgba R{255, 0, 0, 255}, B{0, 0, 255, 255}, K{0, 0, 0, 255};
    struct Probe { int x, y; Rgba flat, half; };
    // The probes sit in the middle of each column and of each half. At half time the outer columns
    // have moved down by 36, so blue stands where red was with black above it; the middle column
    // has moved up, leaving black below and red above.
    const Probe probes[] = {
        {16, 18, R, B}, {16, 54, B, K}, {48, 18, R, K}, {48, 54, B, R}, {80, 18, R, B}, {80, 54, B, K},
    };
    // A first picture without any grid confirms the layout before the effect is involved.
    draw();
    for (const Probe& p : probes) EXPECT_TRUE(HeadlessGL::pixel(p.x, p.y).near(p.flat)) << p.x << "," << p.y;

    split->startWithTarget(picture);
    // At time 0 the picture goes through the grid undeformed, so a difference here would come from
    // the grid and not from the split.
    split->update(0);
    draw();  // still flat through the grid
    for (const Probe& p : probes)
        EXPECT_TRUE(HeadlessGL::pixel(p.x, p.y).near(p.flat)) << "grid " << p.x << "," << p.y << ": "
                                                              << HeadlessGL::pixel(p.x, p.y);
    split->update(0.5f);
    draw();
    for (const Probe& p : probes)
        EXPECT_TRUE(HeadlessGL::pixel(p.x, p.y).near(p.half)) << "half " << p.x << "," << p.y << ": "
                                                              << HeadlessGL::pixel(p.x, p.y);
}

TEST_F(TiledGridActionsTest, CopiesAreTheSameEffectWithTheSameParameters)
{
    struct Case { const char* name; std::function<CCActionInterval*()> create; };
    const Case cases[] = {
        {"shaky", [] { return CCShakyTiles3D::create(2, kGrid, 4, true); }},
        {"shattered", [] { return CCShatteredTiles3D::create(2, kGrid, 4, false); }},
        {"shuffle", [] { return CCShuffleTiles::create(2, kGrid, 21); }},
        {"turn off", [] { return CCTurnOffTiles::create(2, kGrid, 4); }},
        {"fade TR", [] { return CCFadeOutTRTiles::create(2, kGrid); }},
        {"fade BL", [] { return CCFadeOutBLTiles::create(2, kGrid); }},
        {"fade up", [] { return CCFadeOutUpTiles::create(2, kGrid); }},
        {"fade down", [] { return CCFadeOutDownTiles::create(2, kGrid); }},
        {"waves", [] { return CCWavesTiles3D::create(2, kGrid, 3, 7); }},
        {"jump", [] { return CCJumpTiles3D::create(2, kGrid, 2, 5); }},
        {"rows", [] { return CCSplitRows::create(2, 3); }},
        {"cols", [] { return CCSplitCols::create(2, 3); }},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CCActionInterval* a = k.create();
        ASSERT_NE(a, nullptr);
        CCActionInterval* c = static_cast<CCActionInterval*>(a->copy());
        c->autorelease();
        EXPECT_EQ(typeid(*c), typeid(*a));
        EXPECT_EQ(c->getDuration(), 2);
        // Corner quads of the original in tiles[0] and of the copy in tiles[1].
        std::vector<ccQuad3> tiles[2];
        for (int i = 0; i < 2; ++i)
        {
            // Seeded before each start, because some effects draw their numbers at the start and
            // others during the update.
            srand(5);
            start(i ? c : a);
            (i ? c : a)->update(0.4f);
            // Read from the grid because the sizes differ: 4 x 3 for most effects, 1 x 3 for rows
            // and 3 x 1 for columns.
            const CCSize size = grid()->getGridSize();
            for (int x = 0; x < size.width; ++x)
                for (int y = 0; y < size.height; ++y) tiles[i].push_back(drawn(x, y));
        }
        ASSERT_EQ(tiles[0].size(), tiles[1].size());
        for (size_t i = 0; i < tiles[0].size(); ++i) EXPECT_TRUE(sameQuad(tiles[0][i], tiles[1][i])) << i;
    }
}

TEST_F(TiledGridActionsTest, GridSizesNoTiledGridCanHoldFailTheCreate)
{
    // An empty side, a fractional one, a negative one, and a grid of 20,000 tiles, which has
    // 80,000 corners. Each must make create() return null instead of a half-built action.
    for (const CCSize& size : {CCSize(0, 3), CCSize(2.5f, 2), CCSize(-1, 4), CCSize(200, 100)})
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        EXPECT_EQ(CCShakyTiles3D::create(1, size, 2, false), nullptr);
        EXPECT_EQ(CCShuffleTiles::create(1, size, 3), nullptr);
        EXPECT_EQ(CCTurnOffTiles::create(1, size), nullptr);
        EXPECT_EQ(CCFadeOutDownTiles::create(1, size), nullptr);
    }
    // The split actions take a count, not a size, and refuse 0 in the same way.
    EXPECT_EQ(CCSplitRows::create(1, 0), nullptr);
    EXPECT_EQ(CCSplitCols::create(1, 0), nullptr);
}

TEST_F(TiledGridActionsTest, UpdatesWithoutAStartTouchNothing)
{
    CCShuffleTiles* shuffle = CCShuffleTiles::create(1, kGrid, 1);
    CCTurnOffTiles* off = CCTurnOffTiles::create(1, kGrid, 1);
    CCFadeOutUpTiles* fade = CCFadeOutUpTiles::create(1, kGrid);
    // None of these actions has a target or a grid yet, so each update has to return without
    // reaching for a tile.
    shuffle->update(0.5f);
    off->update(0.5f);
    fade->update(0.5f);
    EXPECT_EQ(node->getGrid(), nullptr);
}

}  // namespace
