/*
 * Checks CCDrawNode on two levels: the vertices that its draw functions append to the buffer, and
 * the pixels that appear when the node is visited. The buffer tests read the node's members
 * through a subclass, the pixel tests sample points inside and outside a shape on the fixture's
 * surface. Tables pair a function that appends one shape with its expected result, so another
 * shape needs only another row.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "CCDirector.h"
#include "DrawFixture.h"
#include "draw_nodes/CCDrawNode.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::DrawTest;
using lantern::test::Px;
using lantern::test::Rgba;

namespace {

/** Reads the node's buffer and sizes. */
class DrawNodeProbe : public CCDrawNode
{
public:
    // The inherited create() returns the base type, so the probe needs its own factory, which runs
    // init() before any shape is appended.
    static DrawNodeProbe* create()
    {
        DrawNodeProbe* node = new DrawNodeProbe();
        EXPECT_TRUE(node->init());
        node->autorelease();
        return node;
    }
    unsigned int capacity() const { return m_uBufferCapacity; }
    int count() const { return m_nBufferCount; }
    // Tests compare this address to learn whether the buffer was kept.
    const ccColorTexVertex2F* buffer() const { return m_pBuffer; }
    const ccColorTexVertex2F& vertex(int i) const { return m_pBuffer[i]; }
};

const ccColor4F kRedF = {1, 0, 0, 1};
const ccColor4F kGreenF = {0, 1, 0, 1};
// Alpha 0 makes a border of any width count as no border in the table below.
const ccColor4F kInvisible = {0, 1, 0, 0};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

const CCPoint kSquare[4] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(10, 10), CCPoint(0, 10)};
const CCPoint kTriangle[3] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(5, 10)};

bool sameColour(const ccColor4B& a, const ccColor4B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class DrawNodeTest : public DrawTest
{
};

struct AppendCase
{
    const char* what;
    std::function<void(CCDrawNode*)> append;
    int vertices;
    int fillVertices;  // vertices in the fill colour, from the first; the rest in the border colour
};

TEST_F(DrawNodeTest, AppendsTheTrianglesOfEachShape)
{
    // Counts are three vertices per triangle. A polygon of n points gives n - 2 fill triangles and
    // two per edge: 3 * (2 + 8) = 30 for the square, 3 * (1 + 6) = 21 for the triangle, whose
    // first 3 are fill. Without a visible border the edge triangles take the fill colour, so the
    // square is red throughout.
    const AppendCase cases[] = {
        {"dot", [](CCDrawNode* n) { n->drawDot(CCPoint(5, 5), 3, kRedF); }, 6, 6},
        {"segment", [](CCDrawNode* n) { n->drawSegment(CCPoint(0, 0), CCPoint(10, 0), 2, kRedF); }, 18, 18},
        {"square without border", [](CCDrawNode* n) { n->drawPolygon(kSquare, 4, kRedF, 0, kGreenF); }, 30, 30},
        {"square with an invisible border", [](CCDrawNode* n) { n->drawPolygon(kSquare, 4, kRedF, 2, kInvisible); },
         30, 30},
        {"triangle with border", [](CCDrawNode* n) { n->drawPolygon(kTriangle, 3, kRedF, 1, kGreenF); }, 21, 3},
        {"polygon of one point", [](CCDrawNode* n) { n->drawPolygon(kSquare, 1, kRedF, 1, kGreenF); }, 0, 0},
        {"polygon of no points", [](CCDrawNode* n) { n->drawPolygon(kSquare, 0, kRedF, 1, kGreenF); }, 0, 0},
    };
    const ccColor4B red = ccc4BFromccc4F(kRedF);
    const ccColor4B green = ccc4BFromccc4F(kGreenF);
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.what);
        DrawNodeProbe* node = DrawNodeProbe::create();
        c.append(node);
        // Stops the test on a wrong count, because the loop below reads that many vertices.
        ASSERT_EQ(node->count(), c.vertices);
        for (int i = 0; i < c.vertices; ++i) {
            EXPECT_TRUE(sameColour(node->vertex(i).colors, i < c.fillVertices ? red : green)) << "vertex " << i;
            // A direction computed from a zero length would show up here as NaN or infinity.
            EXPECT_TRUE(std::isfinite(node->vertex(i).vertices.x) && std::isfinite(node->vertex(i).vertices.y));
        }
    }
}

TEST_F(DrawNodeTest, PolygonFillIsInsetOnlyWithoutBorder)
{
    // The square's first miter offset is (1, 1); without a border the fill moves by half of it.
    DrawNodeProbe* plain = DrawNodeProbe::create();
    plain->drawPolygon(kSquare, 4, kRedF, 0, kGreenF);
    // Corner (0, 0) minus half of (1, 1) is (-0.5, -0.5), just outside the square as given.
    EXPECT_FLOAT_EQ(plain->vertex(0).vertices.x, -0.5f);
    EXPECT_FLOAT_EQ(plain->vertex(0).vertices.y, -0.5f);

    DrawNodeProbe* bordered = DrawNodeProbe::create();
    bordered->drawPolygon(kTriangle, 3, kRedF, 1, kGreenF);
    // With a border the fill uses the given points unchanged: vertex 0 is (0, 0) and vertex 2 is
    // the tip (5, 10).
    EXPECT_FLOAT_EQ(bordered->vertex(0).vertices.x, 0);
    EXPECT_FLOAT_EQ(bordered->vertex(0).vertices.y, 0);
    EXPECT_FLOAT_EQ(bordered->vertex(2).vertices.x, 5);
    EXPECT_FLOAT_EQ(bordered->vertex(2).vertices.y, 10);

    // Channels above 1 wrap in the byte conversion.
    DrawNodeProbe* bright = DrawNodeProbe::create();
    bright->drawDot(CCPoint(0, 0), 1, ccColor4F{1.5f, 0.5f, 0, 1});
    // 1.5 * 255 = 382.5 is cut to 382, and 382 - 256 = 126. In the same way 0.5 * 255 = 127.5 is
    // cut to 127.
    EXPECT_EQ(bright->vertex(0).colors.r, 126);
    EXPECT_EQ(bright->vertex(0).colors.g, 127);
}

TEST_F(DrawNodeTest, CapacityDoublesAndClearKeepsTheBuffer)
{
    DrawNodeProbe* node = DrawNodeProbe::create();
    std::vector<unsigned int> capacities{node->capacity()};
    for (int i = 0; i < 100; ++i) {
        node->drawSegment(CCPoint(0, 0), CCPoint(i, 10), 1, kRedF);
        if (node->capacity() != capacities.back()) capacities.push_back(node->capacity());
    }
    // A segment takes 18 vertices. 28 of them fill 504 of 512, so the 29th forces 1024; 56 fill
    // 1008, so the 57th forces 2048, which holds the final 1800.
    EXPECT_EQ(capacities, (std::vector<unsigned int>{512, 1024, 2048}));
    EXPECT_EQ(node->count(), 1800);

    const ccColorTexVertex2F* buffer = node->buffer();
    node->clear();
    EXPECT_EQ(node->count(), 0);
    // The same 1800 vertices fit into the kept 2048, so neither address nor capacity may change.
    for (int i = 0; i < 100; ++i) node->drawSegment(CCPoint(0, 0), CCPoint(i, 10), 1, kRedF);
    EXPECT_EQ(node->buffer(), buffer);
    EXPECT_EQ(node->capacity(), 2048u);
}

TEST_F(DrawNodeTest, GrowthThatCannotBeHadKeepsTheBufferAndSkipsTheAppend)
{
    DrawNodeProbe* node = DrawNodeProbe::create();
    node->drawDot(CCPoint(1, 1), 1, kRedF);
    const ccColorTexVertex2F* buffer = node->buffer();

    lantern::test::StdoutCapture capture;
    // A request for this many more vertices cannot be met. It has to fail before the buffer, the
    // capacity or the count is touched.
    EXPECT_FALSE(node->ensureCapacity(INT_MAX));
    const std::string log = capture.finish();
    EXPECT_NE(log.find("Lantern: CCDrawNode: not enough memory"), std::string::npos) << log;
    EXPECT_EQ(node->buffer(), buffer);
    EXPECT_EQ(node->capacity(), 512u);
    EXPECT_EQ(node->count(), 6);
    // The first dot is intact: centre 1 minus radius 1 puts its first corner at 0.
    EXPECT_FLOAT_EQ(node->vertex(0).vertices.x, 0);

    // The node stays usable after the failure, since 6 more vertices fit into the existing 512.
    node->drawDot(CCPoint(5, 5), 1, kRedF);
    EXPECT_EQ(node->count(), 12);
}

struct PixelCase
{
    const char* what;
    std::function<void(CCDrawNode*)> append;
    Rgba colour;
    std::vector<Px> inside;
    std::vector<Px> outside;
};

TEST_F(DrawNodeTest, DotsAreDiscsAndSegmentsHaveRoundEnds)
{
    // The border of radius 2 lies on both sides of the edge. Pixel 15, centre 15.5, is outside x =
    // 16 and still green, while pixel 12, centre 12.5, is 3.5 away and stays empty.
    const CCPoint square[4] = {CCPoint(16, 16), CCPoint(48, 16), CCPoint(48, 48), CCPoint(16, 48)};
    // For the dot, pixel (37, 37) is 5.5 off in both axes, about 7.8 from the centre and inside
    // radius 10; (39, 39) is 7.5 off, about 10.6, and outside. The segment ends at x = 44 with
    // radius 6, so pixel 47 at 3.5 beyond the end is covered and pixel 50 at 6.5 is not.
    const PixelCase cases[] = {
        // Pixel centres are at +0.5; the outside ones lie in the drawn square but beyond the radius.
        {"dot", [](CCDrawNode* n) { n->drawDot(CCPoint(32, 32), 10, kRedF); }, kRed,
         {{32, 32}, {40, 32}, {37, 37}, {24, 32}}, {{39, 39}, {24, 24}, {32, 43}, {5, 5}}},
        {"segment", [](CCDrawNode* n) { n->drawSegment(CCPoint(20, 32), CCPoint(44, 32), 6, kRedF); }, kRed,
         {{32, 32}, {32, 36}, {47, 32}, {16, 32}}, {{49, 37}, {50, 32}, {14, 37}, {32, 39}, {13, 32}}},
        {"segment from a point to itself", [](CCDrawNode* n) { n->drawSegment(CCPoint(32, 32), CCPoint(32, 32), 8, kRedF); },
         kRed, {{32, 32}, {39, 32}, {32, 24}}, {{38, 38}, {41, 32}, {25, 25}}},
        {"polygon fill", [&square](CCDrawNode* n) { n->drawPolygon(square, 4, kRedF, 2, kGreenF); }, kRed,
         {{32, 32}, {20, 20}, {44, 44}}, {{32, 12}, {12, 32}, {52, 52}}},
        {"polygon border", [&square](CCDrawNode* n) { n->drawPolygon(square, 4, kRedF, 2, kGreenF); }, kGreen,
         {{32, 16}, {48, 32}, {32, 47}, {15, 32}}, {{32, 12}, {53, 32}}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one surface, so pixels of the previous shape would spoil the outside
        // checks.
        clearSurface();
        CCDrawNode* node = CCDrawNode::create();
        c.append(node);
        // The draw counter is global and keeps running, so only its difference across the visit
        // means anything.
        const unsigned int before = g_uNumberOfDraws;
        node->visit();
        EXPECT_EQ(g_uNumberOfDraws - before, 1u);
        expectPixels(c.inside, c.colour, c.outside);
    }
}

TEST_F(DrawNodeTest, AllShapesDrawInOneCallUntilCleared)
{
    CCDrawNode* node = CCDrawNode::create();
    node->drawDot(CCPoint(16, 16), 6, kRedF);
    node->drawSegment(CCPoint(40, 48), CCPoint(56, 48), 4, kGreenF);
    // Moves the drawn result by 2 after the shapes were appended: the dot centred at 16 is sampled
    // at 18, the segment's middle at 50 instead of 48.
    node->setPosition(CCPoint(2, 0));
    const unsigned int before = g_uNumberOfDraws;
    node->visit();
    EXPECT_EQ(g_uNumberOfDraws - before, 1u);
    expectPixels({{18, 16}}, kRed, {{32, 32}});
    expectPixels({{50, 48}}, kGreen, {});

    // Unchanged geometry is drawn again from the uploaded buffer; a cleared node draws nothing.
    clearSurface();
    node->visit();
    expectPixels({{18, 16}}, kRed, {});
    clearSurface();
    node->clear();
    node->visit();
    // With no inside points the colour plays no part; both former shape positions must be blank.
    expectPixels({}, kRed, {{18, 16}, {50, 48}});
}

}  // namespace
