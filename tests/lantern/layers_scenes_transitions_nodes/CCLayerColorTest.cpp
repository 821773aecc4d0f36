/*
 * Checks colour and gradient layers twice over: by reading their four corner vertices and colours,
 * and by drawing them into an offscreen surface of 64 by 64 and reading pixels back. The multiplex
 * test works on parent links instead, since the layer being shown has the multiplex as its parent.
 * Layers made by create() are not retained here, so they rest on the autorelease pool, which
 * TearDown empties. Refused calls are counted through the recording script engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "layers_scenes_transitions_nodes/CCLayerMultiplex.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "WindowSize.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::RecordingScriptEngine;
using lantern::test::Rgba;

namespace {

class LayerColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        // The matrix stacks are global and outlive a test, so they are dropped before and after
        // it; a transform left behind would shift the pixels read back.
        kmGLFreeAll();
        lantern::test::useWindow(64, 64);
    }
    void TearDown() override
    {
        RecordingScriptEngine::uninstall();
        // The pool is emptied while gl still exists: members are destroyed after TearDown, so
        // objects freed here still have their context.
        CCPoolManager::purgePoolManager();
        kmGLFreeAll();
    }
    HeadlessGL gl{64, 64};
};

// The tolerance of 0.001 is below one step of an 8-bit channel (1/255, about 0.0039), so a colour
// that is one step off fails.
void expectColor(const ccColor4F& c, float r, float g, float b, float a)
{
    EXPECT_NEAR(c.r, r, 1e-3f);
    EXPECT_NEAR(c.g, g, 1e-3f);
    EXPECT_NEAR(c.b, b, 1e-3f);
    EXPECT_NEAR(c.a, a, 1e-3f);
}

TEST_F(LayerColorTest, ColourLayerCoversItsContentRectangle)
{
    CCLayerColor* plain = CCLayerColor::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->getContentSize().equals(CCSize(64, 64)));
    expectColor(plain->getSquareColors()[3], 0, 0, 0, 0);
    EXPECT_EQ(plain->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(plain->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    plain->setOpacityModifyRGB(true);
    EXPECT_FALSE(plain->isOpacityModifyRGB());

    CCLayerColor* layer = CCLayerColor::create(ccc4(255, 0, 0, 255), 30, 20);
    // Corners run bottom left, bottom right, top left, top right: the new width shows in x of
    // corners 1 and 3, and the untouched height in y of corners 2 and 3. Opacity 51 then gives an
    // alpha of 51/255 = 0.2.
    layer->changeWidth(40);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 20);
    const ccVertex2F* v = layer->getSquareVertices();
    EXPECT_FLOAT_EQ(v[1].x, 40);
    EXPECT_FLOAT_EQ(v[2].y, 20);
    EXPECT_FLOAT_EQ(v[3].x, 40);
    EXPECT_FLOAT_EQ(v[3].y, 20);
    layer->setOpacity(51);
    expectColor(layer->getSquareColors()[0], 1, 0, 0, 0.2f);
}

struct GradientCase
{
    const char* what;
    CCPoint vector;
    bool compressed;
    GLubyte opacity;
    // Red share of the bottom-left and top-left corners (blue gets the rest), and the alpha.
    float bottomRed, topRed, alpha;
};

TEST_F(LayerColorTest, GradientCornersFollowTheVector)
{
    // Without compression the corners fall short of the end colours: 0.14645 is (sqrt(2) - 1) / (2
    // * sqrt(2)), and 0.85355 is what remains to 1. With compression the corners reach the ends,
    // hence 0 and 1.
    const GradientCase cases[] = {
        {"top to bottom, compressed", CCPoint(0, -1), true, 255, 0, 1, 1},
        {"top to bottom, not compressed", CCPoint(0, -1), false, 255, 0.14645f, 0.85355f, 1},
        {"no direction: the layer's own colour", CCPoint(0, 0), true, 255, 1, 1, 1},
        {"the layer's opacity scales both ends", CCPoint(0, -1), true, 128, 0, 1, 128 / 255.0f},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.what);
        CCLayerGradient* g = CCLayerGradient::create(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 255), c.vector);
        ASSERT_NE(g, nullptr);
        // Both settings change after create(), so the setters have to work out the corner colours
        // again; the array is read after them.
        g->setCompressedInterpolation(c.compressed);
        g->setOpacity(c.opacity);
        const ccColor4F* colours = g->getSquareColors();
        const bool plain = c.vector.x == 0 && c.vector.y == 0;
        for (int corner : {0, 1}) expectColor(colours[corner], c.bottomRed, 0, plain ? 0 : 1 - c.bottomRed, c.alpha);
        for (int corner : {2, 3}) expectColor(colours[corner], c.topRed, 0, plain ? 0 : 1 - c.topRed, c.alpha);
    }
}

TEST_F(LayerColorTest, ColourAndGradientLayersDrawIntoTheSurface)
{
    CCScene* scene = CCScene::create();
    CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), 32, 32);
    CCLayerGradient* gradient = CCLayerGradient::create(ccc4(0, 255, 0, 255), ccc4(0, 0, 255, 255));
    gradient->setContentSize(CCSize(32, 64));
    gradient->setPosition(CCPoint(32, 0));
    scene->addChild(red);
    scene->addChild(gradient);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The counter is global and keeps running, so its growth is compared: one draw per layer, two
    // together.
    const unsigned int draws = g_uNumberOfDraws;
    scene->visit();
    glFinish();
    EXPECT_EQ(g_uNumberOfDraws - draws, 2u);

    EXPECT_TRUE(HeadlessGL::pixel(10, 10).near({255, 0, 0, 255})) << HeadlessGL::pixel(10, 10);
    EXPECT_TRUE(HeadlessGL::pixel(10, 50).near({0, 0, 0, 255})) << HeadlessGL::pixel(10, 50);
    // The gradient runs from green at the top to blue at the bottom.
    const Rgba top = HeadlessGL::pixel(48, 62);
    const Rgba middle = HeadlessGL::pixel(48, 32);
    const Rgba bottom = HeadlessGL::pixel(48, 1);
    EXPECT_TRUE(top.near({0, 253, 2, 255}, 6)) << top;
    EXPECT_TRUE(middle.near({0, 128, 128, 255}, 6)) << middle;
    EXPECT_TRUE(bottom.near({0, 2, 253, 255}, 6)) << bottom;
}

TEST_F(LayerColorTest, MultiplexShowsOneLayerAndRefusesPlacesItCannotShow)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    // Lets a refused call be recorded in asserts, so the test can go on and look at the state it
    // left.
    engine->acceptAsserts = true;
    CCLayer* l0 = CCLayer::create();
    CCLayer* l1 = CCLayer::create();
    CCLayerMultiplex* m = CCLayerMultiplex::create(l0, l1, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(l0->getParent(), m);

    m->switchTo(1);
    EXPECT_EQ(l0->getParent(), nullptr);
    EXPECT_EQ(l1->getParent(), m);
    m->switchTo(1);  // the shown one again: removed and added back
    EXPECT_EQ(l1->getParent(), m);

    m->switchToAndReleaseMe(1);  // would drop the layer it is asked to show
    m->switchTo(2);
    EXPECT_EQ(l1->getParent(), m);
    EXPECT_EQ(engine->asserts.size(), 2u);

    m->switchToAndReleaseMe(0);
    EXPECT_EQ(l0->getParent(), m);
    m->switchTo(1);  // place 1 was emptied
    EXPECT_EQ(l0->getParent(), m);
    // Dropping a layer empties its place without closing the gap, so the count stays 2.
    EXPECT_EQ(m->getLayers()->count(), 2u);

    EXPECT_EQ(CCLayerMultiplex::createWithArray(CCArray::create()), nullptr);
    CCLayerMultiplex::create()->addLayer(l1);  // no list: reported
    EXPECT_EQ(engine->asserts.size(), 4u);
}

}  // namespace
