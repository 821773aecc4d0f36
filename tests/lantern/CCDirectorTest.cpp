/*
 * Checks CCDirector's set-up and its frames: the scheduler and action manager it owns,
 * projections, statistics labels, and the settings it takes from CCConfiguration. The tests with a
 * view draw into a 64 by 64 headless surface, and time moves only when a test advances the manual
 * clock before calling mainLoop(). The director, configuration, texture cache and default pixel
 * format are shared by the whole process, so tests put back what they change or end the director.
 * Ending it takes two steps: end() asks for it and the next mainLoop() carries it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "CCConfiguration.h"
#include "CCStatsLabelFactory.h"
#include "cocoa/CCString.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"

#include <map>
#include <cstdio>

using namespace lantern;

namespace {

// Both recorders below write to this one list, so its order is the order in which the scheduler
// called them.
std::vector<std::string> g_order;

// An action that is never done, so it stays on its node until cleanup() removes it.
class Stepper : public CCAction
{
public:
    bool isDone() override { return false; }
    void step(float) override { g_order.push_back("action"); }
};

class Early : public CCObject
{
public:
    void update(float) override { g_order.push_back("update"); }
};

TEST(DirectorTest, OwnsSchedulerAndActionManagerThatRunsFirst)
{
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_EQ(director, CCDirector::sharedDirector());
    CCScheduler* sched = director->getScheduler();
    ASSERT_NE(sched, nullptr);
    ASSERT_NE(director->getActionManager(), nullptr);
    EXPECT_NE(director->getClassTypeInfo(), 0u);

    // A pool of the test's own: the node from create() is let go at the matching pop() and not at
    // some later time.
    CCPoolManager::sharedPoolManager()->push();
    Early* early = new Early();
    // This is the earliest priority offered to non-system targets. The action manager still has to
    // run before it, so that updates see nodes already moved by their actions.
    sched->scheduleUpdateForTarget(early, kCCPriorityNonSystemMin, false);
    CCNode* node = CCNode::create();
    EXPECT_EQ(node->getScheduler(), sched);
    EXPECT_EQ(node->getActionManager(), director->getActionManager());
    Stepper* action = new Stepper();
    node->runAction(action);  // not running: paused until onEnter
    sched->update(0.1f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"update"}));
    node->onEnter();
    g_order.clear();
    sched->update(0.1f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"action", "update"}));
    // onExit() is the counterpart of onEnter() and leaves the action in place; cleanup() is what
    // takes it off the node.
    node->onExit();
    node->cleanup();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    action->release();
    // The scheduler outlives this test, so the target is unscheduled before its last reference is
    // given up.
    sched->unscheduleUpdateForTarget(early);
    early->release();
    CCPoolManager::sharedPoolManager()->pop();
}

/** Labels that are plain nodes; the texts set on them are kept for the test. */
class RecordingLabels : public CCStatsLabelFactory
{
public:
    CCNode* createLabel(const char* text, CCTexture2D* digits) override
    {
        textures.push_back(digits);
        // The node is returned with the reference from new and is not autoreleased, so releasing
        // it is up to the caller. The containers here hold bare pointers only.
        CCNode* node = new CCNode();
        node->init();
        texts[node] = text;
        order.push_back(node);
        return node;
    }
    void setLabelString(CCNode* label, const char* text) override { texts[label] = text; }

    std::vector<CCTexture2D*> textures;
    std::map<CCNode*, std::string> texts;
    std::vector<CCNode*> order;
};

/** A director with a GL view over a headless surface. */
class ViewedDirectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        view = new CCEGLView();
        view->setSurface(gl.surface());
    }
    void TearDown() override
    {
        // The director must be gone before the view it draws to is deleted. The surface and the
        // clock are members, destroyed after TearDown(), so both still exist while the last
        // mainLoop() runs.
        director->end();
        director->mainLoop();
        delete view;
        CCPoolManager::purgePoolManager();
    }

    lantern::test::HeadlessGL gl{64, 64};
    CCDirector* director = nullptr;
    CCEGLView* view = nullptr;
    ManualFrameClock clock{10.0};
};

TEST_F(ViewedDirectorTest, HeadlessFrameClearsToTheDefaultColourAndSwaps)
{
    // The surface is painted red first, so black pixels later prove that the frame itself cleared
    // it.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(lantern::test::HeadlessGL::pixel(5, 5).near({255, 0, 0, 255}));

    director->setOpenGLView(view);
    EXPECT_EQ(director->getWinSize().width, 64);
    EXPECT_EQ(director->getOpenGLView(), view);
    // The scene only becomes the running one at the next mainLoop(), so a single pass both enters
    // and draws it.
    director->runWithScene(CCScene::create());
    clock.advance(1 / 60.0);
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_TRUE(lantern::test::HeadlessGL::pixel(5, 5).near({0, 0, 0, 255}));
    // The far corner shows that the clear reached the entire surface.
    EXPECT_TRUE(lantern::test::HeadlessGL::pixel(63, 63).near({0, 0, 0, 255}));
}

TEST_F(ViewedDirectorTest, ProjectionsAndConversions)
{
    view->setFrameSize(960, 640);
    director->setOpenGLView(view);
    // The eye distance follows the window height: 640 / 1.1566 is about 553.3.
    EXPECT_NEAR(director->getZEye(), 640 / 1.1566f, 1e-3);

    director->setProjection(kCCDirectorProjection2D);
    // UI coordinates count y from the top and GL coordinates from the bottom, so y = 40 becomes
    // 640 - 40 = 600, and convertToUI() takes it back to 40.
    CCPoint gl2 = director->convertToGL(CCPoint(100, 40));
    EXPECT_NEAR(gl2.x, 100, 1e-3);
    EXPECT_NEAR(gl2.y, 600, 1e-3);
    CCPoint ui = director->convertToUI(CCPoint(100, 600));
    EXPECT_NEAR(ui.x, 100, 1e-3);
    EXPECT_NEAR(ui.y, 40, 1e-3);

    // The 3-D projection looks at the window's middle.
    director->setProjection(kCCDirectorProjection3D);
    ui = director->convertToUI(CCPoint(480, 320));
    EXPECT_NEAR(ui.x, 480, 1e-2);
    EXPECT_NEAR(ui.y, 320, 1e-2);

    kmMat4 before, after;
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &before);
    lantern::test::StdoutCapture capture;
    // An unknown projection is logged and leaves the projection matrix untouched byte for byte,
    // yet the value is still stored and reported.
    director->setProjection((ccDirectorProjection)7);
    EXPECT_NE(capture.finish().find("CCDirector: unrecognized projection"), std::string::npos);
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &after);
    EXPECT_EQ(0, memcmp(&before, &after, sizeof(before)));
    EXPECT_EQ(director->getProjection(), 7);
}

TEST_F(ViewedDirectorTest, StatisticsLabelsAreBuiltOnceAndRefreshTwiceASecond)
{
    RecordingLabels labels;
    director->setStatsLabelFactory(&labels);
    EXPECT_TRUE(labels.order.empty());  // no view yet

    director->setOpenGLView(view);
    ASSERT_EQ(labels.order.size(), 3u);
    // The three labels share one digits texture, which is found in the texture cache under this
    // key.
    CCTexture2D* digits = CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getPixelsWide(), 256u);
    EXPECT_EQ(digits->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    // The digits are RGBA4444 while the default for other images is still RGBA8888, so building
    // them must leave that global default as it was.
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);  // restored
    EXPECT_EQ(labels.textures, (std::vector<CCTexture2D*>{digits, digits, digits}));
    CCNode* fps = labels.order[0];
    CCNode* spf = labels.order[1];
    CCNode* draws = labels.order[2];
    EXPECT_EQ(labels.texts[fps], "00.0");
    EXPECT_EQ(labels.texts[spf], "0.000");
    EXPECT_EQ(labels.texts[draws], "000");
    // The labels are stacked 17 apart from the bottom: frame rate at 0, seconds per frame at 17,
    // draw calls at 34.
    EXPECT_EQ(draws->getPosition().y, 34);
    EXPECT_EQ(spf->getPosition().y, 17);
    EXPECT_EQ(fps->getPosition().y, 0);

    director->setOpenGLView(view);  // same view: nothing rebuilt
    director->setContentScaleFactor(1.0f);
    EXPECT_EQ(labels.order.size(), 3u);

    director->setDisplayStats(true);
    director->runWithScene(CCScene::create());
    // 29 frames of 1/60 s make about 0.483 s, just under the refresh period of half a second.
    for (int i = 0; i < 29; ++i)
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
    }
    EXPECT_EQ(labels.texts[fps], "00.0");  // 0.5 s not passed yet
    // Two more frames bring the total to 31/60, about 0.517 s. A single one would land on 0.5 s,
    // where rounding of the summed steps decides whether the period has passed.
    for (int i = 0; i < 2; ++i)
    {
        // Set again before each pass because the director puts the counter back to 0 every frame.
        g_uNumberOfDraws = 7;
        clock.advance(1 / 60.0);
        director->mainLoop();
    }
    char expected[32];
    // The number after the frame rate is the count of living objects, which may have changed since
    // the label was written. Only the text up to the space and the total length are compared.
    std::snprintf(expected, sizeof(expected), "60.0 %05d", CCObject::s_livingCount.load());
    EXPECT_EQ(labels.texts[fps].substr(0, 5), "60.0 ");
    EXPECT_EQ(labels.texts[fps].size(), strlen(expected));
    EXPECT_EQ(labels.texts[draws], "   7");
    // The manual clock stands still during mainLoop(), so the time measured inside a frame is
    // zero.
    EXPECT_EQ(labels.texts[spf], "0.000");
    EXPECT_EQ(g_uNumberOfDraws, 0u);

    director->setContentScaleFactor(2.0f);
    // A new scale factor builds a second set of three labels, and these use the texture now cached
    // under the same key.
    EXPECT_EQ(labels.order.size(), 6u);
    EXPECT_EQ(labels.textures.back(), CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images"));
    director->setContentScaleFactor(1.0f);
    // The factory is a local object, so the director must stop using it before the test returns,
    // ahead of the frame that TearDown() runs.
    director->setStatsLabelFactory(nullptr);
}

TEST(DirectorSettingsTest, ConfigurationValuesReachTheDirectorAndTextures)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    CCDirector* director = CCDirector::sharedDirector();
    const Case cases[] = {
        {"lantern.x.gl.projection", "2d"},
        {"lantern.x.texture.pixel_format_for_png", "rgba4444"},
        {"lantern.x.display_fps", "true"},
    };
    for (const Case& c : cases)
    {
        conf->setObject(c.key, CCString::create(c.value));
    }
    // Storing a key has no effect on the director by itself; the values are applied when
    // setDefaultValues() reads them.
    director->setDefaultValues();
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection2D);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    EXPECT_TRUE(director->isDisplayStats());

    conf->setObject("lantern.x.texture.pixel_format_for_png", CCString::create("rgb565"));  // unknown: kept
    conf->setObject("lantern.x.gl.projection", CCString::create("3d"));
    director->setDefaultValues();
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection3D);

    // With the keys gone, setDefaultValues() falls back to the built-in settings. This also undoes
    // the changes to shared state for the tests that follow.
    CCConfiguration::purgeConfiguration();
    director->setDefaultValues();
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

TEST_F(ViewedDirectorTest, DefaultStatisticsAreCharacterAtlasLabelsThatDraw)
{
    director->setOpenGLView(view);
    director->setDisplayStats(true);
    director->runWithScene(CCScene::create());
    bool inked = false;
    // Up to 40 frames cover about 0.67 s, enough for one refresh of the labels. The search stops
    // at the first pixel that is more than slightly off black.
    for (int i = 0; i < 40 && !inked; ++i)
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
        // The labels stand in the lower left corner over a black clear colour.
        for (int y = 0; y < 48 && !inked; ++y)
            for (int x = 0; x < 64 && !inked; ++x)
                inked = !lantern::test::HeadlessGL::pixel(x, y).near({0, 0, 0, 255}, 8);
    }
    EXPECT_TRUE(inked);
}
