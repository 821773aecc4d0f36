/*
 * Builds circle, rectangle, polygon and point nodes, visits them directly without a scene, and
 * reads the surface back. Each table row makes its node, counts the draws of the visit, checks
 * pixels, and then draws a bare line to see whether the node left its colour or line width behind.
 * Two further tests cover the circle alone: its scale, which stays out of the node transform, and
 * the ceiling on its segment count.
 */
#include <functional>

#include "CCDirector.h"
#include "DrawFixture.h"
#include "cocoa/CCPointArray.h"
#include "draw_nodes/CCCircleShape.h"
#include "draw_nodes/CCPointShape.h"
#include "draw_nodes/CCPolygonShape.h"
#include "draw_nodes/CCRectShape.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::DrawTest;
using lantern::test::HeadlessGL;
using lantern::test::Px;
using lantern::test::Rgba;

namespace {

const ccColor4F kRedF = {1, 0, 0, 1};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

// One row: a factory for the node and what its visit must leave on the surface. The factory runs
// inside the loop, so a node is made just before it is drawn.
struct ShapeCase
{
    const char* what;
    std::function<CCShapeNode*()> make;
    unsigned int draws;
    Rgba colour;
    std::vector<Px> inside;
    std::vector<Px> outside;
    bool thin;
};

// The corners are given around (0, 0). With a content size of 64 x 64 the centre is (32, 32),
// which puts them at (12, 12), (52, 12) and (32, 52). Unfilled, the outline is expected to stay
// open: the side from the tip back to the first corner, with its middle at (22, 32), is not drawn.
CCPolygonShape* triangle(bool fill)
{
    CCPointArray* points = CCPointArray::create(3);
    points->add(CCPoint(-20, -20));
    points->add(CCPoint(20, -20));
    points->add(CCPoint(0, 20));
    CCPolygonShape* shape = CCPolygonShape::create(points);
    shape->setFill(fill);
    shape->setContentSize(CCSize(64, 64));
    shape->setLineColor(kRedF);
    return shape;
}

class ShapeNodeTest : public DrawTest
{
};

// Every shape is drawn around the centre of its content size; afterwards the primitives are back
// to opaque white and line width 1.
TEST_F(ShapeNodeTest, ShapesDrawAroundTheirCentreAndRestoreThePrimitives)
{
    // A circle without a content size has its centre at the node's origin, so the circle rows
    // place it by position. The other rows use the content size: 65 x 65 gives the centre (32.5,
    // 32.5), and 41 x 41 puts the point at (20.5, 20.5), the middle of pixel (20, 20). The first
    // row sets line width 3, so that a width left behind would show.
    const ShapeCase cases[] = {
        {"default circle: black outline at the node's origin",
         [] {
             CCCircleShape* c = CCCircleShape::create(20);
             c->setPosition(CCPoint(32.5f, 32.5f));
             c->setLineWidth(3);
             return c;
         },
         1, kBlack, {{52, 33}, {31, 52}, {12, 32}}, {{32, 32}, {45, 32}}, true},
        {"filled circle stretched by its own x scale",
         [] {
             CCCircleShape* c = CCCircleShape::create(12, true);
             c->setLineColor(kRedF);
             c->setScaleX(2);
             c->setPosition(CCPoint(32, 32));
             return c;
         },
         1, kRed, {{52, 32}, {12, 32}, {32, 42}}, {{32, 46}, {58, 32}}, false},
        {"circle without segments draws nothing",
         [] {
             CCCircleShape* c = CCCircleShape::create(20, true);
             c->setSegments(0);
             c->setPosition(CCPoint(32, 32));
             return c;
         },
         0, kBlack, {}, {{32, 32}, {45, 32}}, false},
        // Size 40 x 20 around (32.5, 32.5): corners (12.5, 42.5) and (52.5, 22.5).
        {"filled rectangle",
         [] {
             CCRectShape* r = CCRectShape::create(CCSize(40, 20));
             r->setContentSize(CCSize(65, 65));
             r->setFill(true);
             r->setLineColor(kRedF);
             return r;
         },
         1, kRed, {{32, 32}, {13, 41}, {51, 23}}, {{8, 32}, {32, 45}, {32, 20}, {56, 32}}, false},
        {"rectangle outline",
         [] {
             CCRectShape* r = CCRectShape::create(CCSize(40, 20));
             r->setContentSize(CCSize(65, 65));
             r->setLineColor(kRedF);
             return r;
         },
         4, kRed, {{32, 42}, {32, 22}, {12, 32}, {52, 32}}, {{32, 32}}, true},
        {"filled polygon", [] { return triangle(true); }, 1, kRed, {{32, 20}, {32, 40}, {15, 14}},
         {{12, 44}, {52, 44}}, false},
        {"open polygon outline", [] { return triangle(false); }, 1, kRed, {{32, 12}, {42, 32}},
         {{22, 32}, {32, 30}}, true},
        {"point at the centre",
         [] {
             CCPointShape* p = CCPointShape::create();
             p->setContentSize(CCSize(41, 41));
             p->setLineColor(kRedF);
             return p;
         },
         1, kRed, {{20, 20}}, {{23, 20}}, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearSurface();
        CCShapeNode* shape = c.make();
        // Read after the node is made, so that the visit alone is counted.
        const unsigned int before = g_uNumberOfDraws;
        shape->visit();
        EXPECT_EQ(g_uNumberOfDraws - before, c.draws);
        expectPixels(c.inside, c.colour, c.outside, c.thin);

        // Starts at 0, so a query that writes nothing can't pass for width 1.
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.0f);
        // Drawn without setting a colour: white shows that the shape's black or red is gone. Row
        // 60 lies above the shapes in the table, so the line is not mixed up with them.
        ccDrawLine(CCPoint(0, 60.5f), CCPoint(64, 60.5f));
        expectPixels({{30, 60}}, kWhite, {}, true);
    }
}

// The circle keeps its two scales for its own drawing. The getters return them, while the a and d
// entries of the transform, which would carry a node's scale, stay 1.
TEST_F(ShapeNodeTest, CircleScaleLeavesTheNodeTransformAlone)
{
    CCCircleShape* c = CCCircleShape::create(10);
    c->setScaleX(2);
    c->setScaleY(3);
    EXPECT_EQ(c->getScaleX(), 2);
    EXPECT_EQ(c->getScaleY(), 3);
    const CCAffineTransform t = c->nodeToParentTransform();
    EXPECT_EQ(t.a, 1);
    EXPECT_EQ(t.d, 1);
}

// Segment counts past the limit are held to it, in the node and in the primitive.
TEST_F(ShapeNodeTest, CircleSegmentsPastTheLimitAreHeldToIt)
{
    const unsigned int limit = kCCCircleMaxSegments;
    struct Case
    {
        // The limit itself passes silently and one more is logged. 0xFFFFFFFF is the largest
        // 32-bit value, where adding even 1 for an extra vertex would wrap to 0, so the count has
        // to be cut before any such sum.
        unsigned int ask;
        bool logged;
    } cases[] = {{limit, false}, {limit + 1, true}, {0xFFFFFFFFu, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ask);
        CCCircleShape* circle = CCCircleShape::create(20, true);
        // Opened after the circle is made, so that it catches the output of setSegments and not
        // that of creation. The text searched for spells out the number 65536 and must follow if
        // the limit changes.
        lantern::test::StdoutCapture out;
        circle->setSegments(c.ask);
        EXPECT_EQ(circle->getSegments(), limit);
        EXPECT_EQ(out.finish().find("segments are above the limit of 65536") != std::string::npos, c.logged);
    }
    const unsigned int draws = g_uNumberOfDraws;
    // The primitive is called without a node, so it has to hold the count itself and still issue
    // one draw.
    ccDrawCircle(CCPoint(32, 32), 20, 0, 0xFFFFFFFFu, false, 1, 1, true);
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
}

}  // namespace
