// A beginning touch against many touchable nodes in nested groups: sort, eligibility walk,
// cascade bounding boxes and the capture walk, then the end of the touch.
#include <benchmark/benchmark.h>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "touch_dispatcher/CCTouch.h"

using namespace lantern;

static void BM_SceneTouchBegan(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CCScene* scene = CCScene::create();
    scene->retain();
    scene->onEnter();
    CCNode* group = nullptr;
    for (int i = 0; i < n; ++i)
    {
        if (i % 10 == 0)
        {
            group = CCNode::create();
            CCNode* outer = CCNode::create();
            outer->addChild(group);
            scene->addChild(outer);
        }
        CCNode* node = CCNode::create();
        node->setContentSize(CCSize(10, 10));
        // Only the first node (drawn first, so tried last) lies under the touch.
        node->setPosition(i == 0 ? CCPoint(0, 0) : CCPoint(100.0f + i, 100));
        group->addChild(node);
        node->setTouchEnabled(true);
    }
    scene->visit();

    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(1, 5, 5);
    CCSet* touches = new CCSet();
    touches->addObject(touch);
    for (auto _ : state)
    {
        scene->ccTouchesBegan(touches, nullptr);
        scene->ccTouchesEnded(touches, nullptr);
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::sharedPoolManager()->push();
    }
    touches->release();
    touch->release();
    scene->onExit();
    scene->cleanup();
    scene->release();
}
BENCHMARK(BM_SceneTouchBegan)->Arg(100)->Arg(1000);
