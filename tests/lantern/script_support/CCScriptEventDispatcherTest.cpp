#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "script_support/CCScriptEventDispatcher.h"
#include "script_support/CCScriptHandlePair.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

class ScriptEventDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override { engine = RecordingScriptEngine::install(); }
    void TearDown() override
    {
        RecordingScriptEngine::uninstall();
        CCPoolManager::sharedPoolManager()->purgePoolManager();
    }
    std::vector<int> givenUp() const
    {
        std::vector<int> out;
        for (const auto& c : engine->callsNamed("removeScriptHandler")) out.push_back(c.handler);
        return out;
    }
    CCScriptHandlePair* record(CCScriptEventDispatcher& d, unsigned int i)
    {
        return static_cast<CCScriptHandlePair*>(d.getAllScriptEventListeners()->objectAtIndex(i));
    }
    RecordingScriptEngine* engine = nullptr;
};

TEST_F(ScriptEventDispatcherTest, IdsCountAcrossObjectsAndRecordsKeepTheirValues)
{
    CCScriptEventDispatcher a, b;
    EXPECT_EQ(a.getAllScriptEventListeners(), nullptr);
    int first = a.addScriptEventListener(NODE_EVENT, 100, 3);
    int second = b.addScriptEventListener(NODE_TOUCH_EVENT, 101);
    int third = a.addScriptEventListener(NODE_EVENT, 100);  // same handler twice: two records
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    ASSERT_EQ(a.getAllScriptEventListeners()->count(), 2u);
    CCScriptHandlePair* p = record(a, 0);
    EXPECT_EQ(p->listenerId, (unsigned int)first);
    EXPECT_EQ(p->event, NODE_EVENT);
    EXPECT_EQ(p->listener, 100);
    EXPECT_EQ(p->tag, 3);
    EXPECT_TRUE(p->enabled);
    EXPECT_FALSE(p->removed);
    EXPECT_EQ(record(b, 0)->tag, 0);
}

TEST_F(ScriptEventDispatcherTest, RemovalsMarkAndGiveUpEachHandlerOnce)
{
    CCScriptEventDispatcher d;
    d.removeAllScriptEventListeners();  // no list: nothing
    int id1 = d.addScriptEventListener(NODE_EVENT, 1, 7);
    d.addScriptEventListener(NODE_ENTER_FRAME_EVENT, 2, 7);
    d.addScriptEventListener(NODE_EVENT, 3, 8);
    d.addScriptEventListener(KEYPAD_EVENT, 4, 9);

    d.removeScriptEventListener((unsigned int)id1);
    d.removeScriptEventListener((unsigned int)id1);  // already removed: no second call
    d.removeScriptEventListener(999999);
    EXPECT_EQ(givenUp(), (std::vector<int>{1}));

    d.removeScriptEventListenersByEvent(NODE_EVENT);  // 1 is already removed
    EXPECT_EQ(givenUp(), (std::vector<int>{1, 3}));
    d.removeScriptEventListenersByTag(7);
    EXPECT_EQ(givenUp(), (std::vector<int>{1, 3, 2}));

    d.removeAllScriptEventListeners();
    EXPECT_EQ(givenUp(), (std::vector<int>{1, 3, 2, 4}));
    ASSERT_EQ(d.getAllScriptEventListeners()->count(), 4u);  // records stay, all marked
    for (unsigned int i = 0; i < 4; ++i) EXPECT_TRUE(record(d, i)->removed);

    d.addScriptEventListener(NODE_EVENT, 5);
    EXPECT_EQ(d.getAllScriptEventListeners()->count(), 5u);
    EXPECT_FALSE(record(d, 4)->removed);
}

TEST_F(ScriptEventDispatcherTest, DestructionGivesUpWhatIsLeft)
{
    {
        CCScriptEventDispatcher d;
        int id = d.addScriptEventListener(NODE_EVENT, 11);
        d.addScriptEventListener(NODE_EVENT, 12);
        d.removeScriptEventListener((unsigned int)id);
    }
    EXPECT_EQ(givenUp(), (std::vector<int>{11, 12}));
}

TEST_F(ScriptEventDispatcherTest, NoEngineInstalledIsSafe)
{
    RecordingScriptEngine::uninstall();
    CCScriptEventDispatcher d;
    d.addScriptEventListener(NODE_EVENT, 11);
    d.removeAllScriptEventListeners();
    EXPECT_TRUE(record(d, 0)->removed);
}

}  // namespace
