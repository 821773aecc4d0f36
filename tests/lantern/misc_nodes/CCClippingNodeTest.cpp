/*
 * Draws clipping nodes onto a small surface and compares single pixels with the child's red or the
 * untouched background. A clipping node first marks its stencil node's shape in a bit of the GL
 * stencil buffer, then draws its children where that bit allows; nested nodes each take a further
 * bit, counted by CCStencilLevel. The other tests cover what surrounds the drawing: GL state
 * restored after a visit, the stencil entering and leaving the scene with its node, and ownership
 * rings being refused.
 */
#include <cmath>
#include <string>
#include <vector>

#include "MiscNodesFixture.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCStencilLevel.h"
#include "sprite_nodes/CCSprite.h"
#include "support/TestHelpers.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// Approximates the circle by a polygon of 32 corners, 11.25 degrees apart. Corner 8, for example,
// has the angle pi / 2 and lies straight above the centre at (x, y + radius). The edges run
// slightly inside the true circle, so pixels to be tested should keep some distance from the rim.
CCDrawNode* disc(const CCPoint& centre, float radius)
{
    std::vector<CCPoint> points;
    for (int i = 0; i < 32; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / 32;
        points.emplace_back(centre.x + radius * cosf(a), centre.y + radius * sinf(a));
    }
    CCDrawNode* node = CCDrawNode::create();
    node->drawPolygon(points.data(), static_cast<unsigned int>(points.size()), kRedF, 0, kRedF);
    return node;
}

/** A clipping node over a red child that covers the window wherever the node moves. */
CCClippingNode* clipperOverRed(CCNode* stencil)
{
    CCClippingNode* clipper = CCClippingNode::create(stencil);
    clipper->addChild(filledRect(-64, -64, 128, 128));
    return clipper;
}

/** One frame as the director draws it: colour and depth cleared, the stencil left alone. */
void frame(CCNode* root)
{
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    root->visit();
    glFinish();
}

class ClippingNodeTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // The nesting test relies on exactly eight bits, one for each level. A fatal failure in
        // SetUp also keeps the test body from running, so a surface without a stencil buffer
        // reports this line and not a list of wrong pixels.
        ASSERT_EQ(CCStencilLevel::stencilBits(), 8);
    }
};

TEST_F(ClippingNodeTest, DiscStencilShowsTheChildInsideOrOutside)
{
    struct Case
    {
        bool inverted;
        std::vector<Px> red, grey;
    };
    // The disc has radius 16 around (32, 32). Pixel (40, 36) is about 8.9 from the centre and so
    // inside, while (32, 52) is 20 away and outside. The inverted case swaps the two lists.
    const Case cases[] = {
        {false, {{32, 32}, {40, 36}}, {{2, 2}, {61, 61}, {32, 52}}},
        {true, {{2, 2}, {61, 61}, {32, 52}}, {{32, 32}, {40, 36}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverted ? "inverted" : "plain");
        clearSurface();
        CCClippingNode* clipper = clipperOverRed(disc(CCPoint(32, 32), 16));
        clipper->setInverted(c.inverted);
        clipper->visit();
        expectPixels(c.red, kRed, c.grey);
        // A layer of -1 means that no level is in use. A visit that left the counter higher would
        // take a stencil bit away from every later clipping node.
        EXPECT_EQ(CCStencilLevel::currentLayer(), -1);
    }
}

TEST_F(ClippingNodeTest, MissingOrHiddenStencilDrawsAllWhenInvertedElseNothing)
{
    for (bool hidden : {false, true}) {
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(std::string(hidden ? "hidden" : "missing") + (inverted ? ", inverted" : ""));
            clearSurface();
            CCNode* stencil = hidden ? filledRect(0, 0, 16, 16) : nullptr;
            if (stencil) stencil->setVisible(false);
            CCClippingNode* clipper = clipperOverRed(stencil);
            clipper->setInverted(inverted);
            clipper->visit();
            // With no stencil drawn the shape is empty. Its inside holds no pixel, so the plain
            // node shows nothing, and its outside is the whole window, so the inverted node shows
            // everything.
            if (inverted)
                expectPixels({{4, 4}, {40, 40}}, kRed, {});
            else
                expectPixels({}, kRed, {{4, 4}, {40, 40}});
        }
    }
}

TEST_F(ClippingNodeTest, NestedLevelsShowTheIntersection)
{
    // The outer stencil ends at x = 40 and the inner one starts at x = 24, so only 24 to 40 may be
    // red. Pixel 10 passes the outer level alone and pixel 50 the inner level alone; both must
    // stay background.
    CCClippingNode* outer = CCClippingNode::create(filledRect(0, 0, 40, 64));
    CCClippingNode* inner = clipperOverRed(filledRect(24, 0, 64, 64));
    outer->addChild(inner);
    outer->visit();
    expectPixels({{26, 32}, {38, 10}}, kRed, {{10, 32}, {50, 32}});
}

TEST_F(ClippingNodeTest, AlphaThresholdLetsFaintStencilPixelsThrough)
{
    // Left texel alpha 0.25, right texel opaque; nearest sampling over the whole window.
    const unsigned char texels[8] = {255, 255, 255, 64, 255, 255, 255, 255};
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithData(texels, kCCTexture2DPixelFormat_RGBA8888, 2, 1, CCSize(2, 1)));
    // Linear filtering would blend the alphas 0.25 and 1 across the window and blur the border
    // between the halves.
    texture->setAliasTexParameters();
    texture->autorelease();

    struct Case
    {
        float threshold;
        std::vector<Px> red, grey;
    };
    // At threshold 1 the whole sprite counts as stencil, even its faint half. At 0.5 the left
    // texel, with alpha 64 / 255 or about 0.25, is dropped, so only the right half lets the child
    // through.
    const Case cases[] = {
        {1.0f, {{8, 32}, {56, 32}}, {}},
        {0.5f, {{56, 32}}, {{8, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        clearSurface();
        CCSprite* stencil = CCSprite::createWithTexture(texture);
        stencil->setAnchorPoint(CCPointZero);
        // The sprite is 2 x 1 texels, so scaling by 32 and 64 fills 64 x 64 and each texel covers
        // a half 32 pixels wide: x = 8 falls on the left one, x = 56 on the right one.
        stencil->setScaleX(32);
        stencil->setScaleY(64);
        CCClippingNode* clipper = clipperOverRed(stencil);
        clipper->setAlphaThreshold(c.threshold);
        clipper->visit();
        expectPixels(c.red, kRed, c.grey);
    }
}

TEST_F(ClippingNodeTest, LevelBitIsClearedOverTheWholeWindowUnderAMovedParent)
{
    CCNode* parent = CCNode::create();
    CCNode* stencil = filledRect(0, 0, 16, 64);
    stencil->setPosition(40, 0);
    parent->addChild(clipperOverRed(stencil));

    frame(parent);
    expectPixels({{48, 32}}, kRed, {{24, 32}});

    // The parent moves away to the left: last frame's bits at x 40..56 must not show through.
    parent->setPosition(-32, 0);
    // The stencil now covers x 8 to 24. Since frame() does not clear the stencil buffer, the node
    // itself has to clear its bit over the whole window; clearing only around its new place would
    // leave x = 48 red.
    frame(parent);
    expectPixels({{16, 32}}, kRed, {{48, 32}, {30, 32}});
}

TEST_F(ClippingNodeTest, StencilAndDepthStateReadBackAsBefore)
{
    // Holds the state a visit may touch. A newly saved GL value needs a field here, a query in
    // read and a term in operator==, or its loss goes unnoticed.
    struct State
    {
        GLboolean test;
        GLint writeMask, func, ref, valueMask, fail, depthFail, depthPass, clearValue;
        GLboolean depthMask;
        bool operator==(const State& o) const
        {
            return test == o.test && writeMask == o.writeMask && func == o.func && ref == o.ref
                && valueMask == o.valueMask && fail == o.fail && depthFail == o.depthFail
                && depthPass == o.depthPass && clearValue == o.clearValue && depthMask == o.depthMask;
        }
    };
    auto read = [] {
        State s{};
        s.test = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &s.writeMask);
        glGetIntegerv(GL_STENCIL_FUNC, &s.func);
        glGetIntegerv(GL_STENCIL_REF, &s.ref);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &s.fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &s.depthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.depthPass);
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &s.clearValue);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
        return s;
    };
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "stencil test on" : "stencil test off");
        if (enabled) glEnable(GL_STENCIL_TEST); else glDisable(GL_STENCIL_TEST);
        // The mask, function and operations set here all differ from GL's initial values, so a
        // node that reset them to the defaults, and did not restore what it found, would fail the
        // comparison. The second round does the same for the depth mask and the clear value.
        glStencilMask(0xF0);
        glStencilFunc(GL_LEQUAL, 3, 0x0F);
        glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
        glDepthMask(enabled ? GL_FALSE : GL_TRUE);
        glClearStencil(enabled ? 0x5A : 0);
        const State before = read();

        CCClippingNode* outer = CCClippingNode::create(filledRect(0, 0, 40, 64));
        outer->setInverted(enabled);
        outer->addChild(clipperOverRed(disc(CCPoint(32, 32), 16)));
        outer->visit();
        EXPECT_TRUE(read() == before);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // GL state belongs to the context and not to the nodes, so it goes back to GL's initial values
    // before anything else draws.
    glDisable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthMask(GL_TRUE);
    glClearStencil(0);
}

TEST_F(ClippingNodeTest, NinthLevelWarnsOnceAndDrawsUnclipped)
{
    // Eight levels use bits 0 to 7; the ninth has no bit left.
    CCClippingNode* outer = CCClippingNode::create(filledRect(0, 0, 64, 64));
    CCNode* parent = outer;
    // The outer node and the eight added here make nine nested levels. Each new node goes into the
    // previous one, so parent ends as the ninth and receives the child.
    for (int level = 1; level < 9; ++level) {
        CCClippingNode* clipper = CCClippingNode::create(filledRect(0, 0, 64, 64));
        parent->addChild(clipper);
        parent = clipper;
    }
    parent->addChild(filledRect(0, 0, 64, 64));

    test::StdoutCapture out;
    outer->visit();
    // The second visit runs into the same limit again; the warning must still be printed only
    // once.
    outer->visit();
    const std::string text = out.finish();
    const std::string warning = "Nesting more than 8 stencils is not supported. Everything will be drawn without "
                                "stencil for this node and its childs.";
    size_t count = 0;
    // Restarting one character after each hit counts every occurrence and ends the loop at npos.
    for (size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << text;
    expectPixels({{32, 32}}, kRed, {});
    EXPECT_EQ(CCStencilLevel::currentLayer(), -1);
}

/** Records enter and exit notifications. */
class Watched : public CCNode
{
public:
    // The log is borrowed: it has to be set before the node enters a scene and must outlive the
    // last enter or exit.
    static Watched* create(std::vector<std::string>* log, const char* name)
    {
        Watched* w = new Watched();
        w->init();
        w->m_log = log;
        w->m_name = name;
        w->autorelease();
        return w;
    }
    // The entry is written after the base class has entered, and in onExit before the base class
    // leaves, so both are logged while the node is running.
    void onEnter() override
    {
        CCNode::onEnter();
        m_log->push_back(m_name + ".enter");
    }
    void onExit() override
    {
        m_log->push_back(m_name + ".exit");
        CCNode::onExit();
    }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

TEST_F(ClippingNodeTest, StencilFollowsTheNodeInAndOutOfTheScene)
{
    std::vector<std::string> log;
    CCNode* stage = CCNode::create();
    stage->onEnter();

    // Without a stencil the node still enters and leaves.
    CCClippingNode* bare = CCClippingNode::create();
    stage->addChild(bare);
    stage->removeChild(bare, true);

    CCClippingNode* clipper = CCClippingNode::create(Watched::create(&log, "a"));
    stage->addChild(clipper);
    EXPECT_TRUE(clipper->getStencil()->isRunning());
    // The node is running, so the swap has to take the old stencil out before the new one comes
    // in. That gives a.exit ahead of b.enter in the log.
    clipper->setStencil(Watched::create(&log, "b"));
    EXPECT_TRUE(clipper->getStencil()->isRunning());
    stage->removeChild(clipper, true);
    EXPECT_FALSE(clipper->getStencil()->isRunning());
    // Stencil b already left with its node. Dropping it now must not send a second exit, which
    // would show as a fifth entry.
    clipper->setStencil(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.exit", "b.enter", "b.exit"}));
    stage->onExit();
}

TEST_F(ClippingNodeTest, AStencilThatWouldWalkBackToTheNodeIsWalkedOnce)
{
    lantern::test::StdoutCapture out;
    CCNode* stage = CCNode::create();
    CCNode* holder = CCNode::create();
    CCClippingNode* clipper = CCClippingNode::create();
    stage->addChild(holder);
    holder->addChild(clipper);
    // The node itself, its parent and its grandparent are each refused as stencil with one line of
    // output, hence three lines.
    for (CCNode* refused : {static_cast<CCNode*>(clipper), holder, stage})
    {
        clipper->setStencil(refused);
        EXPECT_EQ(clipper->getStencil(), nullptr);
    }
    EXPECT_EQ(out.lines().size(), 3u);

    // Two clipping nodes that would be each other's stencil, and a stencil that would become an
    // ancestor later: both close a ring of owning references and are refused; the walks end.
    lantern::test::StdoutCapture rings;
    CCClippingNode* other = CCClippingNode::create();
    // The first link, from other to clipper, is accepted. Only the second would close the ring, so
    // it alone is refused and prints a line.
    other->setStencil(clipper);
    clipper->setStencil(other);
    EXPECT_EQ(clipper->getStencil(), nullptr);
    stage->onEnter();
    EXPECT_TRUE(clipper->isRunning());
    // Being linked to a node in the scene does not bring other into it: clipper runs because stage
    // holds it, while other has no parent that entered.
    EXPECT_FALSE(other->isRunning());
    stage->visit();
    stage->onExit();
    other->setStencil(nullptr);

    CCNode* later = CCNode::create();
    clipper->setStencil(later);
    holder->removeChild(clipper, false);
    // Here the ring would close through the child link: later is already the stencil of clipper,
    // so it may not become its parent as well. The refused call leaves clipper without a parent.
    later->addChild(clipper);
    EXPECT_EQ(clipper->getParent(), nullptr);
    later->onEnter();
    later->visit();
    later->onExit();
    EXPECT_FALSE(later->isRunning());
    clipper->setStencil(nullptr);
    // One line comes from the refused setStencil and one from the refused addChild.
    EXPECT_EQ(rings.lines().size(), 2u);
}

}  // namespace
