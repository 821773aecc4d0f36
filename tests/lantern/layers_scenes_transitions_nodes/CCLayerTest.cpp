/*
 * Checks what a plain layer takes from its surroundings: the window's size, and the single
 * delegate slot of the director's accelerometer. A layer with the accelerometer enabled claims
 * that slot when it enters, so the latest one to enter replaces the one before. Samples go through
 * the delegate to the script engine, provided a listener is registered.
 */
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCAccelerometer.h"
#include "support/RecordingScriptEngine.h"
#include "WindowSize.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

class LayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lantern::test::useWindow(80, 40);
        engine = RecordingScriptEngine::install();
    }
    void TearDown() override
    {
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    RecordingScriptEngine* engine = nullptr;
};

TEST_F(LayerTest, CoversTheWindow)
{
    CCLayer* layer = CCLayer::create();
    // The position is set far outside the window to show that the bounding box ignores it.
    layer->setPosition(CCPoint(300, 300));
    EXPECT_TRUE(layer->getContentSize().equals(CCSize(80, 40)));
    EXPECT_TRUE(layer->getCascadeBoundingBox().equals(CCRect(0, 0, 80, 40)));
    EXPECT_EQ(layer->getTouchMode(), kCCTouchesOneByOne);
    EXPECT_FALSE(layer->isTouchEnabled());
}

TEST_F(LayerTest, TheLayerThatEnteredLastGetsTheSamplesUntilEitherLeaves)
{
    CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
    ASSERT_NE(accelerometer, nullptr);
    CCScene* scene = CCScene::create();
    CCLayer* first = CCLayer::create();
    CCLayer* second = CCLayer::create();
    first->setAccelerometerEnabled(true);
    second->setAccelerometerEnabled(true);
    first->setAccelerometerInterval(0.5);  // not running: ignored
    scene->addChild(first);
    scene->onEnter();
    EXPECT_EQ(accelerometer->getDelegate(), first);
    EXPECT_EQ(accelerometer->getAccelerometerInterval(), 0.0f);
    first->setAccelerometerInterval(0.25);
    EXPECT_FLOAT_EQ(accelerometer->getAccelerometerInterval(), 0.25f);

    scene->addChild(second);
    EXPECT_EQ(accelerometer->getDelegate(), second);

    CCAcceleration sample;
    sample.x = 0.5;
    accelerometer->getDelegate()->didAccelerate(&sample);
    EXPECT_EQ(engine->count("executeAccelerometerEvent"), 0);  // no listener: the engine is not called
    second->addScriptEventListener(ACCELERATE_EVENT, 1);
    accelerometer->getDelegate()->didAccelerate(&sample);
    EXPECT_EQ(engine->count("executeAccelerometerEvent"), 1);

    // The first layer is not the delegate at this point, yet its leaving empties the slot, and the
    // second layer does not get it back.
    first->removeFromParentAndCleanup(true);
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
    // The scene was entered by hand and not through the director, so it has to be taken down by
    // hand too.
    scene->onExit();
    scene->cleanup();
}

}  // namespace
