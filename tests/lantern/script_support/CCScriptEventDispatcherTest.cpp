#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
    EXPECT_EQ(d.getAllScriptEventListeners()->count(), 0u);  // all removed: dropped

    d.addScriptEventListener(NODE_EVENT, 5);
    ASSERT_EQ(d.getAllScriptEventListeners()->count(), 1u);
    EXPECT_FALSE(record(d, 0)->removed);
}

// Removed records are dropped once they are half of the list, keeping the others in id order;
// a walk keeps every record in place until it ends, whatever its listeners remove.
TEST_F(ScriptEventDispatcherTest, RemovedRecordsGoOnceNoWalkIsUnderWay)
{
    CCScriptEventDispatcher d;
    const int kept = d.addScriptEventListener(NODE_EVENT, 1);
    for (int i = 0; i < 10000; ++i)
    {
        d.removeScriptEventListener((unsigned int)d.addScriptEventListener(NODE_EVENT, 2));
        ASSERT_LE(d.getAllScriptEventListeners()->count(), 2u) << i;
    }
    ASSERT_EQ(record(d, 0)->listenerId, (unsigned int)kept);

    std::vector<unsigned int> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back((unsigned int)d.addScriptEventListener(NODE_EVENT, 10 + i));
    std::vector<int> visited;
    d.forEachListener(NODE_EVENT, [&](CCScriptHandlePair* p) {
        visited.push_back(p->listener);
        if (p->listener == 14)
        {
            d.removeAllScriptEventListeners();
            d.addScriptEventListener(NODE_EVENT, 99);  // waits for the next walk
        }
        EXPECT_EQ(d.getAllScriptEventListeners()->count(), p->listener == 15 ? 7u : 8u);
    });
    EXPECT_EQ(visited, (std::vector<int>{15, 14}));
    ASSERT_EQ(d.getAllScriptEventListeners()->count(), 1u);
    EXPECT_EQ(record(d, 0)->listener, 99);
    d.removeScriptEventListener(ids[0]);  // dropped already: nothing
    std::vector<int> expected(10000, 2);
    for (int h : {1, 10, 11, 12, 13, 14, 15})
        expected.push_back(h);
    EXPECT_EQ(givenUp(), expected);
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

// Many listeners, ids not contiguous (another object takes some), removed in a scattered order
// (a walk per removal would be 5e9 steps here): each handler is given up once, in the order
// asked; another object's id, an unknown one and a second removal change nothing.
TEST_F(ScriptEventDispatcherTest, ManyListenersRemovedByIdInAnyOrder)
{
    CCScriptEventDispatcher d, other;
    const int n = 100000;
    std::vector<unsigned int> ids;
    std::vector<unsigned int> otherIds;
    for (int i = 0; i < n; ++i)
    {
        ids.push_back((unsigned int)d.addScriptEventListener(NODE_ENTER_FRAME_EVENT, 1 + i));
        if (i % 1000 == 0) otherIds.push_back((unsigned int)other.addScriptEventListener(NODE_EVENT, -1 - i));
    }
    std::vector<int> expected;
    for (int k = 0; k < n; ++k)
    {
        const int i = int((int64_t(k) * 7919) % n);  // 7919 is prime: every index once
        d.removeScriptEventListener(ids[i]);
        expected.push_back(1 + i);
        if (k % 997 == 0)
        {
            d.removeScriptEventListener(ids[i]);
            d.removeScriptEventListener(otherIds[size_t(k) % otherIds.size()]);
            d.removeScriptEventListener(ids.back() + 100000);
        }
    }
    EXPECT_EQ(givenUp(), expected);  // every id found though the list was closed up meanwhile
    EXPECT_EQ(d.getAllScriptEventListeners()->count(), 0u);
    EXPECT_FALSE(record(other, 0)->removed);
}

TEST_F(ScriptEventDispatcherTest, NoEngineInstalledIsSafe)
{
    RecordingScriptEngine::uninstall();
    CCScriptEventDispatcher d;
    d.addScriptEventListener(NODE_EVENT, 11);
    d.removeAllScriptEventListeners();
    EXPECT_EQ(d.getAllScriptEventListeners()->count(), 0u);
}

}  // namespace
