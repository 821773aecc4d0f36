/*
 * Draws clipping layouts into the framebuffer and probes single pixels to see where their children
 * are cut, for both the stencil and the scissor method. Most tests build a small tree from the
 * panel, clipper and redRect helpers, add it to the scene, call frame() and then compare pixels.
 * Children are made larger than the clip, so a missing clip shows as colour where black is
 * expected. Several tests also check that the GL switches or the stencil layer counter are back at
 * rest, since leftover state would affect whatever is drawn next.
 */
#include <string>

#include "draw_nodes/CCDrawNode.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCClippingRegionNode.h"
#include "misc_nodes/CCRenderTexture.h"
#include "misc_nodes/CCStencilLevel.h"
#include "support/TestHelpers.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace lantern::ui;

namespace {

// Black is what a probe reads where nothing was drawn in a frame.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const ccColor3B kRed3 = {255, 0, 0};
const ccColor3B kGreen3 = {0, 255, 0};
const ccColor3B kBlue3 = {0, 0, 255};

/** A layout filled with one colour. */
Layout* panel(float x, float y, float w, float h, const ccColor3B& colour)
{
    // Position names the bottom left corner, so panel(50, 50, 100, 100, ...) fills 50..150 both
    // ways.
    Layout* l = Layout::create();
    l->setSize(CCSize(w, h));
    l->setPosition(CCPoint(x, y));
    l->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    l->setBackGroundColor(colour);
    return l;
}

// The layout gets no background, so only its children are visible and a probe inside an empty one
// reads what lies behind it.
Layout* clipper(float x, float y, float w, float h, LayoutClippingType type)
{
    Layout* l = Layout::create();
    l->setSize(CCSize(w, h));
    l->setPosition(CCPoint(x, y));
    l->setClippingType(type);
    l->setClippingEnabled(true);
    return l;
}

/** A plain draw node filling (x0, y0)-(x1, y1) of its space in red. */
CCDrawNode* redRect(float x0, float y0, float x1, float y1)
{
    const CCPoint corners[4] = {CCPoint(x0, y0), CCPoint(x1, y0), CCPoint(x1, y1), CCPoint(x0, y1)};
    const ccColor4F red = {1, 0, 0, 1};
    CCDrawNode* node = CCDrawNode::create();
    // A border width of 0 keeps the fill from growing past the four corners.
    node->drawPolygon(corners, 4, red, 0, red);
    return node;
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class LayoutClippingTest : public WidgetFixture
{
protected:
    struct Px
    {
        int x, y;
        Rgba colour;
    };
    // Reads the framebuffer as it stands, so frame() has to run first. A wrong pixel is reported
    // with its position and the remaining ones are still checked.
    void expectPixels(const std::vector<Px>& pixels)
    {
        for (const Px& p : pixels)
        {
            const Rgba got = HeadlessGL::pixel(p.x, p.y);
            EXPECT_TRUE(got.near(p.colour)) << "at (" << p.x << ", " << p.y << "): " << got << ", want " << p.colour;
        }
    }
};

const LayoutClippingType kBothTypes[] = {LAYOUT_CLIPPING_STENCIL, LAYOUT_CLIPPING_SCISSOR};

const char* name(LayoutClippingType type) { return type == LAYOUT_CLIPPING_STENCIL ? "stencil" : "scissor"; }

TEST_F(LayoutClippingTest, OversizedChildIsCutToTheLayout)
{
    for (LayoutClippingType type : kBothTypes)
    {
        SCOPED_TRACE(name(type));
        Layout* clip = clipper(50, 50, 100, 100, type);
        // Inside the clip at (50, 50) this panel reaches from -50 to 350, past all four edges of
        // the layout.
        clip->addChild(panel(-100, -100, 400, 400, kRed3));
        scene->addChild(clip);
        frame();
        // The clip spans 50..150; the probes stay two or three pixels away from the edges, so
        // rounding there cannot decide the result.
        expectPixels({{52, 52, kRed}, {147, 147, kRed}, {47, 100, kBlack}, {100, 153, kBlack}, {153, 100, kBlack}});
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        // Without the removal, the first pass's layout would still draw in the second and could
        // hide a failure of the other clipping type.
        scene->removeChild(clip, true);
    }
}

TEST_F(LayoutClippingTest, UnclippedOrDisabledLayouts)
{
    // Clipping off draws everything; a disabled layout draws nothing, background included.
    Layout* open = panel(50, 50, 100, 100, kBlue3);
    // This child covers 10..30 in the scene, wholly outside its parent, so it is visible only if
    // nothing clips it.
    open->addChild(panel(-40, -40, 20, 20, kRed3));
    scene->addChild(open);
    Layout* off = clipper(300, 50, 100, 100, LAYOUT_CLIPPING_SCISSOR);
    off->addChild(panel(0, 0, 100, 100, kGreen3));
    off->setEnabled(false);
    scene->addChild(off);
    frame();
    expectPixels({{20, 20, kRed}, {100, 100, {0, 0, 255, 255}}, {350, 100, kBlack}});
}

TEST_F(LayoutClippingTest, NestedScissorsIntersectAndGiveTheOuterBoxBack)
{
    // Outer (50, 50)-(250, 150); inner (150, 70)-(350, 120): the inner red shows only on
    // their intersection, and a later green sibling fills the outer rectangle only.
    Layout* outer = clipper(50, 50, 200, 100, LAYOUT_CLIPPING_SCISSOR);
    Layout* inner = clipper(100, 20, 200, 50, LAYOUT_CLIPPING_SCISSOR);
    inner->addChild(panel(-300, -300, 900, 900, kRed3));
    outer->addChild(inner, 0);
    // The higher z order draws this after inner. It covers (30, 30)-(140, 90), entirely left of
    // inner's box, so it would vanish if inner's scissor were still in force, and it would spill
    // below 50 if no scissor were.
    outer->addChild(panel(-20, -20, 110, 60, kGreen3), 1);
    scene->addChild(outer);
    frame();
    expectPixels({{152, 72, kRed},
                  {247, 117, kRed},
                  {253, 100, kBlack},
                  {200, 123, kBlack},
                  {145, 100, kBlack},
                  {52, 52, kGreen},
                  {138, 88, kGreen},
                  {45, 60, kBlack},
                  {60, 45, kBlack}});
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(LayoutClippingTest, ScissorUnderAPlainWidgetOrInARegionNodeKeepsTheOuterClip)
{
    // A scissor layout below a plain widget below a scissor layout: still within the outer
    // clip, and the outer's later child stays clipped.
    Layout* outer = clipper(0, 0, 200, 200, LAYOUT_CLIPPING_SCISSOR);
    Widget* plain = Widget::create();
    // Only 150..200 both ways lies within outer as well, hence red at 197 and black at 203.
    Layout* inner = clipper(150, 150, 100, 100, LAYOUT_CLIPPING_SCISSOR);
    inner->addChild(panel(-50, -50, 300, 300, kRed3));
    plain->addChild(inner);
    outer->addChild(plain, 0);
    // The strip is 400 wide and drawn last, so green at x 190 and black at x 210 show that outer's
    // own box is back.
    outer->addChild(panel(0, 0, 400, 20, kGreen3), 1);
    scene->addChild(outer);

    // A region node around a scissor layout keeps clipping what it draws later.
    CCClippingRegionNode* region = CCClippingRegionNode::create(CCRect(0, 0, 100, 100));
    region->setPosition(CCPoint(300, 0));
    region->addChild(clipper(10, 10, 20, 20, LAYOUT_CLIPPING_SCISSOR));
    // The strip lies at y 30..40, above the small scissor layout at 10..30, and runs to x 500. It
    // shows at 390 only if the region's box was restored, and stops at 400 only if that box still
    // clips.
    region->addChild(redRect(0, 30, 200, 40), 1);
    scene->addChild(region);
    frame();
    expectPixels({{160, 160, kRed},
                  {197, 197, kRed},
                  {203, 160, kBlack},
                  {160, 203, kBlack},
                  {190, 10, kGreen},
                  {210, 10, kBlack},
                  {390, 35, kRed},
                  {410, 35, kBlack}});
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(LayoutClippingTest, ClipFollowsAMovedParent)
{
    for (LayoutClippingType type : kBothTypes)
    {
        SCOPED_TRACE(name(type));
        Layout* parent = Layout::create();
        parent->setSize(CCSize(100, 100));
        Layout* clip = clipper(10, 10, 50, 50, type);
        clip->addChild(panel(-100, -100, 300, 300, kRed3));
        parent->addChild(clip);
        scene->addChild(parent);
        // Drawing once before the move matters: a clip box worked out in this frame and kept would
        // be wrong in the next.
        frame();
        expectPixels({{20, 20, kRed}, {65, 30, kBlack}});
        parent->setPosition(CCPoint(200, 100));
        frame();
        // The clip has moved from 10..60 to x 210..260 and y 110..160, so (258, 158) is just
        // inside and (263, 130) just outside.
        expectPixels({{220, 120, kRed}, {258, 158, kRed}, {20, 20, kBlack}, {263, 130, kBlack}});
        scene->removeChild(parent, true);
    }
}

TEST_F(LayoutClippingTest, NinthNestedStencilDrawsUnclippedAndWarnsOnce)
{
    // The nesting limit tested here follows from the number of stencil bits, so the test stops at
    // once if the context offers another number.
    ASSERT_EQ(HeadlessGL::integer(GL_STENCIL_BITS), 8);
    // Eight 100 x 100 levels take bits 0 to 7; the ninth, 50 x 50, has no bit left and does
    // not cut its child, which the eight around it still do.
    Layout* outer = clipper(0, 0, 100, 100, LAYOUT_CLIPPING_STENCIL);
    Layout* parent = outer;
    // With outer, levels 1 to 8 make nine layouts; level 8 is the ninth and the only one of 50 x
    // 50.
    for (int level = 1; level < 9; ++level)
    {
        Layout* l = clipper(0, 0, level < 8 ? 100 : 50, level < 8 ? 100 : 50, LAYOUT_CLIPPING_STENCIL);
        parent->addChild(l);
        parent = l;
    }
    parent->addChild(panel(-100, -100, 400, 400, kRed3));
    scene->addChild(outer);

    const std::string warning = "Nesting more than 8 stencils is not supported. Everything will be drawn without "
                                "stencil for this node and its childs.";
    StdoutCapture first;
    frame();
    EXPECT_EQ(occurrences(first.finish(), warning), 1u);
    // (75, 75) is outside the ninth layout but inside the other eight, so red there means the
    // ninth did not clip; black at (150, 150) means the others did.
    expectPixels({{25, 25, kRed}, {75, 75, kRed}, {150, 150, kBlack}});
    // A separate capture for the second frame shows that the warning is not repeated with each
    // draw.
    StdoutCapture second;
    frame();
    EXPECT_EQ(occurrences(second.finish(), warning), 0u);
    // -1 means no stencil layer is in use, so the levels entered were all left again, the ninth
    // included.
    EXPECT_EQ(CCStencilLevel::currentLayer(), -1);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(LayoutClippingTest, TargetWithoutStencilDrawsUnclippedAndSilently)
{
    // Clear to transparent; a 30 x 30 red child of a 20 x 20 stencil layout shows whole, and
    // nothing else is painted.
    CCRenderTexture* rt = CCRenderTexture::create(64, 64, kCCTexture2DPixelFormat_RGBA8888);
    ASSERT_NE(rt, nullptr);
    Layout* clip = clipper(0, 0, 20, 20, LAYOUT_CLIPPING_STENCIL);
    clip->addChild(panel(0, 0, 30, 30, kRed3));
    StdoutCapture out;
    rt->beginWithClear(0, 0, 0, 0);
    // The layout is not in the scene; visiting it directly draws it into the texture that is bound
    // now.
    clip->visit();
    // The pixels are read before end(), while the texture is still the render target; afterwards
    // the reads would come from the framebuffer that was bound before.
    const Rgba inside = HeadlessGL::pixel(10, 10);
    const Rgba beyondClip = HeadlessGL::pixel(25, 25);
    const Rgba outside = HeadlessGL::pixel(50, 50);
    rt->end();
    // The capture is finished before the pixel checks, and an empty result shows that no nesting
    // warning was printed.
    EXPECT_EQ(out.finish(), "");
    EXPECT_TRUE(inside.near(kRed)) << inside;
    EXPECT_TRUE(beyondClip.near(kRed)) << beyondClip;
    EXPECT_TRUE(outside.near({0, 0, 0, 0})) << outside;
}

TEST_F(LayoutClippingTest, StencilLayoutAndClippingNodeNestEitherWay)
{
    // Both clip through their own stencil bit: only the overlap (50, 50)-(100, 100) is red.
    const std::vector<Px> overlapOnly = {{75, 75, kRed}, {25, 25, kBlack}, {125, 125, kBlack}, {75, 125, kBlack}};
    {
        SCOPED_TRACE("layout inside a clipping node");
        CCClippingNode* node = CCClippingNode::create(redRect(0, 0, 100, 100));
        Layout* clip = clipper(50, 50, 100, 100, LAYOUT_CLIPPING_STENCIL);
        clip->addChild(panel(-100, -100, 400, 400, kRed3));
        node->addChild(clip);
        scene->addChild(node);
        frame();
        expectPixels(overlapOnly);
        scene->removeChild(node, true);
    }
    {
        SCOPED_TRACE("clipping node inside a layout");
        Layout* clip = clipper(0, 0, 100, 100, LAYOUT_CLIPPING_STENCIL);
        CCClippingNode* node = CCClippingNode::create(redRect(50, 50, 150, 150));
        node->addChild(redRect(-100, -100, 400, 400));
        // A clipping node is not a widget, so it enters the layout through addNode.
        clip->addNode(node);
        scene->addChild(clip);
        frame();
        expectPixels(overlapOnly);
        scene->removeChild(clip, true);
    }
    EXPECT_EQ(CCStencilLevel::currentLayer(), -1);
}

TEST_F(LayoutClippingTest, SolidAndGradientBackgrounds)
{
    Layout* solid = panel(10, 10, 100, 50, kBlue3);
    solid->setBackGroundColorOpacity(255);
    scene->addChild(solid);
    // Red at the top, blue at the bottom (the default vector points down).
    Layout* gradient = Layout::create();
    gradient->setSize(CCSize(100, 100));
    gradient->setPosition(CCPoint(200, 10));
    // The colours are set before the type here, so they have to be stored and applied when the
    // gradient layer is made.
    gradient->setBackGroundColor(kRed3, kBlue3);
    gradient->setBackGroundColorType(LAYOUT_COLOR_GRADIENT);
    scene->addChild(gradient);
    frame();
    expectPixels({{50, 30, {0, 0, 255, 255}}, {115, 30, kBlack}, {50, 65, kBlack}});
    // The gradient spans y 10..110, so y 107 is about 97 percent of the way up: red near 248 and
    // blue near 7, within the limits of 230 and 25.
    const Rgba top = HeadlessGL::pixel(250, 107);
    const Rgba bottom = HeadlessGL::pixel(250, 12);
    EXPECT_GT(top.r, 230) << top;
    EXPECT_LT(top.b, 25) << top;
    EXPECT_GT(bottom.b, 230) << bottom;
    EXPECT_LT(bottom.r, 25) << bottom;

    // Switching the type drops the old layer and a resize reaches the new one.
    gradient->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    gradient->setSize(CCSize(150, 100));
    frame();
    // The pair of gradient colours does not touch the solid colour, which is still white. The new
    // width spans x 200..350, so 345 is filled and 355 is not.
    expectPixels({{250, 107, {255, 255, 255, 255}}, {345, 50, {255, 255, 255, 255}}, {355, 50, kBlack}});
}

}  // namespace
