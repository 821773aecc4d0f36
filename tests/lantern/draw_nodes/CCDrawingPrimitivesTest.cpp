/*
 * Draws with the ccDraw functions on the fixture's 64 x 64 headless surface and reads pixels back
 * to judge shape, colour and number of draw calls. Most shapes run from a table, each row on a
 * freshly cleared surface so that its pixels can't come from the row before. The other tests
 * follow state that outlives a call: the current colour, and whatever ccDrawFree drops. The
 * fixture's teardown puts that state back, so the tests don't depend on their order.
 */
#include <functional>

#include "CCDirector.h"
#include "DrawFixture.h"

using namespace lantern;
using lantern::test::DrawTest;
using lantern::test::HeadlessGL;
using lantern::test::Px;
using lantern::test::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const ccColor4F kGreenF = {0, 1, 0, 1};
const ccColor4F kBlueF = {0, 0, 1, 1};

// One row: the call to make and the pixels that must then be lit or still grey. A row with no
// inside pixels never has its colour looked at.
struct PrimitiveCase
{
    const char* what;
    std::function<void()> draw;
    unsigned int draws;
    Rgba colour;
    std::vector<Px> inside;
    std::vector<Px> outside;
    // Lets a neighbouring pixel count as lit, since a thin line may land one pixel off. Outside
    // pixels are still tested singly.
    bool thin;
};

// Corners of a square at pixel centres; the closing edge of its outline is the left side.
const CCPoint kSquare[4] = {CCPoint(10.5f, 10.5f), CCPoint(50.5f, 10.5f), CCPoint(50.5f, 50.5f),
                            CCPoint(10.5f, 50.5f)};
const CCPoint kTriangle[3] = {CCPoint(10, 10), CCPoint(54, 10), CCPoint(32, 54)};

class DrawingPrimitivesTest : public DrawTest
{
};

TEST_F(DrawingPrimitivesTest, EachPrimitiveCoversItsShapeInItsColour)
{
    // Coordinates ending in .5 are pixel centres, so the edge from (10.5, 10.5) to (50.5, 10.5)
    // lights pixel (30, 10). The open and closed polygon rows differ in pixel (10, 30), which lies
    // on the closing edge. The stretched circle reaches 12 * 2 = 24 sideways, to x = 56, so 52 is
    // lit and 58 is not.
    const PrimitiveCase cases[] = {
        {"filled circle", [] { ccDrawCircle(CCPoint(32, 32), 20, 0, 32, false, 1, 1, true); }, 1, kRed,
         {{32, 32}, {45, 32}, {32, 18}}, {{48, 48}, {5, 5}, {32, 54}}, false},
        {"outlined circle", [] { ccDrawCircle(CCPoint(32.5f, 32.5f), 20, 0, 32, false, 1, 1, false); }, 1, kRed,
         {{52, 33}, {31, 52}, {12, 32}}, {{32, 32}, {45, 32}, {32, 56}}, true},
        // Rim points (20, 0), (0, 20), (-20, 0), (0, -20) around the centre: a diamond.
        {"four-segment circle", [] { ccDrawCircle(CCPoint(32, 32), 20, 0, 4, false, 1, 1, true); }, 1, kRed,
         {{47, 32}, {32, 47}, {17, 32}, {32, 17}}, {{44, 44}, {19, 19}}, false},
        {"circle twice as wide as high", [] { ccDrawCircle(CCPoint(32, 32), 12, 0, 32, false, 2, 1, true); }, 1,
         kRed, {{52, 32}, {12, 32}, {32, 42}}, {{32, 46}, {32, 17}, {58, 32}}, false},
        {"no segments: nothing", [] { ccDrawCircle(CCPoint(32, 32), 20, 0, 0, true, 1, 1, true); }, 0, kRed,
         {}, {{32, 32}, {52, 32}}, false},
        {"solid rectangle", [] { ccDrawSolidRect(CCPoint(10, 10), CCPoint(40, 30), kBlueF); }, 1, kBlue,
         {{25, 20}, {11, 11}, {38, 28}}, {{45, 20}, {25, 35}, {5, 20}}, false},
        {"rectangle outline", [] { ccDrawRect(kSquare[0], kSquare[2]); }, 4, kRed,
         {{30, 10}, {50, 30}, {30, 50}, {10, 30}}, {{30, 30}}, true},
        {"filled polygon", [] { ccDrawSolidPoly(kTriangle, 3, kGreenF); }, 1, kGreen,
         {{32, 20}, {15, 12}, {32, 45}}, {{12, 40}, {52, 40}}, false},
        {"open polygon", [] { ccDrawPoly(kSquare, 4, false); }, 1, kRed,
         {{30, 10}, {50, 30}, {30, 50}}, {{10, 30}, {30, 30}}, true},
        {"closed polygon", [] { ccDrawPoly(kSquare, 4, true); }, 1, kRed,
         {{30, 10}, {50, 30}, {30, 50}, {10, 30}}, {{30, 30}}, true},
        {"point", [] { ccDrawPoint(CCPoint(20.5f, 20.5f)); }, 1, kRed, {{20, 20}}, {{22, 20}, {20, 22}}, false},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearSurface();
        ccDrawColor4F(1, 0, 0, 1);
        // The counter runs on from row to row, so the difference is what gets compared.
        const unsigned int before = g_uNumberOfDraws;
        c.draw();
        EXPECT_EQ(g_uNumberOfDraws - before, c.draws);
        expectPixels(c.inside, c.colour, c.outside, c.thin);
    }
}

TEST_F(DrawingPrimitivesTest, ColourStartsWhiteAndSolidShapesLeaveItAlone)
{
    ccDrawLine(CCPoint(5, 10.5f), CCPoint(60, 10.5f));
    expectPixels({{30, 10}}, kWhite, {}, true);

    ccDrawColor4F(1, 0, 0, 1);
    ccDrawSolidPoly(kTriangle, 3, kGreenF);
    ccDrawSolidRect(CCPoint(0, 56), CCPoint(8, 64), kBlueF);
    // No colour is set again before this line: red must have survived the green and blue shapes.
    // Row 60 is clear of the triangle, whose tip is at y = 54.
    ccDrawLine(CCPoint(5, 60.5f), CCPoint(60, 60.5f));
    expectPixels({{30, 60}}, kRed, {}, true);
    expectPixels({{32, 20}}, kGreen, {});
}

TEST_F(DrawingPrimitivesTest, DrawsAgainAfterBeingFreed)
{
    ccDrawColor4F(0, 0, 1, 1);
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(32, 32), kBlueF);
    ccDrawFree();
    // Drawing has to set up again what the free released. The two squares meet at the point (32,
    // 32), so the other two quarters stay grey.
    ccDrawSolidRect(CCPoint(32, 32), CCPoint(64, 64), kGreenF);
    expectPixels({{16, 16}}, kBlue, {{16, 48}});
    expectPixels({{48, 48}}, kGreen, {{48, 16}});
}

}  // namespace
