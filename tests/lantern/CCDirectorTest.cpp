#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"

using namespace lantern;

namespace {

std::vector<std::string> g_order;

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

    CCPoolManager::sharedPoolManager()->push();
    Early* early = new Early();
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
    node->onExit();
    node->cleanup();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    action->release();
    sched->unscheduleUpdateForTarget(early);
    early->release();
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
