/*
 * Checks how CCNotificationCenter registers, delivers to and drops observers, mostly through
 * script handlers. A recording script engine stands in for the real one: each post reaches it as
 * an executeNotificationEvent call and each handler id given up as a removeScriptHandler call, so
 * the tests read the engine's log rather than the center's state. Its onCall hook lets a test act
 * in the middle of a delivery. The center is a process-wide singleton, so it is purged after each
 * test while the engine is still installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "support/CCNotificationCenter.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;

class NotificationCenterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine = test::RecordingScriptEngine::install();
        center = CCNotificationCenter::sharedNotificationCenter();
        // The fixture holds one reference to each target, so a target stays valid whatever the
        // center does; TearDown gives it back.
        for (auto& t : targets) t = new CCObject();
    }
    void TearDown() override
    {
        // Observers that end with the center release their handler ids through the engine, so the
        // center goes before the engine is uninstalled.
        CCNotificationCenter::purgeNotificationCenter();
        for (auto* t : targets) t->release();
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    // Handlers the engine was asked to call, in order.
    std::vector<int> delivered() const
    {
        std::vector<int> out;
        // The engine's log grows until clear(), so this covers every post since the last one.
        for (const auto& c : engine->callsNamed("executeNotificationEvent")) out.push_back(c.handler);
        return out;
    }

    test::RecordingScriptEngine* engine = nullptr;
    CCNotificationCenter* center = nullptr;
    CCObject* targets[3] = {};
};

TEST_F(NotificationCenterTest, EachScriptObserverReachesItsOwnHandler)
{
    center->registerScriptObserver(targets[0], 11, "go");
    center->registerScriptObserver(targets[0], 99, "go");  // same target and name: first stays
    center->registerScriptObserver(targets[1], 12, "go");
    center->registerScriptObserver(targets[2], 13, "other");
    EXPECT_EQ(center->getObserverHandlerByName("go"), 11);
    // An empty, null or unknown name gives -1, which tells it apart from 0, the handler of a
    // native observer.
    EXPECT_EQ(center->getObserverHandlerByName(""), -1);
    EXPECT_EQ(center->getObserverHandlerByName(nullptr), -1);
    EXPECT_EQ(center->getObserverHandlerByName("none"), -1);

    CCObject* posted = (new CCObject())->autorelease();
    center->postNotification("go", posted);
    // 99 was refused as a duplicate and 13 listens to another name, so two calls remain, in the
    // order of registration.
    EXPECT_EQ(delivered(), (std::vector<int>{11, 12}));
    EXPECT_EQ(engine->callsNamed("executeNotificationEvent")[0].argument, posted);
    EXPECT_EQ(engine->callsNamed("executeNotificationEvent")[0].str, "go");
    // Outside a delivery the lookup names the first observer again.
    EXPECT_EQ(center->getObserverHandlerByName("go"), 11);
}

TEST_F(NotificationCenterTest, NestedPostsKeepTheirOwnHandler)
{
    center->registerScriptObserver(targets[0], 1, "outer");
    center->registerScriptObserver(targets[1], 2, "inner");
    center->registerScriptObserver(targets[2], 3, "outer");
    // Limits the inner post to one, however often handler 1 is called.
    bool nested = false;
    engine->onCall = [&](const test::RecordingScriptEngine::Call& c) {
        if (c.handler == 1 && !nested)
        {
            nested = true;
            center->postNotification("inner");
            // The inner post has just finished, and the lookup must still give the handler of the
            // outer delivery in progress.
            EXPECT_EQ(center->getObserverHandlerByName("outer"), 1);
        }
    };
    center->postNotification("outer");
    // The inner post runs to its end within handler 1, which puts 2 before 3.
    EXPECT_EQ(delivered(), (std::vector<int>{1, 2, 3}));
}

// A post works on the observers present when it began: one removed meanwhile still hears it, and
// one added meanwhile has to wait for the next.
TEST_F(NotificationCenterTest, RemovalDuringAPostTakesEffectNextPost)
{
    center->registerScriptObserver(targets[0], 1, "n");
    center->registerScriptObserver(targets[1], 2, "n");
    engine->onCall = [&](const test::RecordingScriptEngine::Call& c) {
        if (c.handler == 1)
        {
            center->unregisterScriptObserver(targets[1], "n");
            center->registerScriptObserver(targets[2], 3, "n");
        }
    };
    center->postNotification("n");
    EXPECT_EQ(delivered(), (std::vector<int>{1, 2}));  // removed later observer still heard this one
    engine->clear();
    // Without this the second post would change the registrations again.
    engine->onCall = nullptr;
    center->postNotification("n");
    EXPECT_EQ(delivered(), (std::vector<int>{1, 3}));
}

// A Lua error is a C++ exception: one unwinding out of a handler leaves the center no extra
// reference and no observer marked as being delivered to.
TEST_F(NotificationCenterTest, AnErrorUnwindingThroughAPostLeavesNothingBehind)
{
    center->registerScriptObserver(targets[0], 1, "n");
    center->registerScriptObserver(targets[1], 2, "n");
    // Taken before the post as the baseline: a reference held during delivery has to be dropped
    // even when an exception cuts it short.
    const unsigned int held = center->retainCount();
    engine->onCall = [&](const test::RecordingScriptEngine::Call& c) {
        if (c.handler == 2)
            throw std::runtime_error("a Lua error");
    };
    EXPECT_THROW(center->postNotification("n"), std::runtime_error);
    // The hook throws for handler 2 whatever the call is named, so it goes before the clean-up
    // that gives up that id.
    engine->onCall = nullptr;
    EXPECT_EQ(center->retainCount(), held);
    // The observer the error left goes; the lookup names the first one, not the one that went.
    center->removeAllObservers(targets[1]);
    // Registration leaves an autoreleased reference, so the removed observer ends only here. A
    // mark still pointing to it would then mislead the lookup below.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(center->getObserverHandlerByName("n"), 1);
}

TEST_F(NotificationCenterTest, RemovalForms)
{
    center->registerScriptObserver(targets[0], 1, "a");
    center->registerScriptObserver(targets[0], 2, "b");
    center->registerScriptObserver(targets[0], 3, "c");
    center->registerScriptObserver(targets[1], 4, "a");
    center->removeObserver(targets[1], "a");
    center->removeObserver(targets[1], "a");  // not registered: nothing
    // The three are this target's observers under "a", "b" and "c". Handler 4 was already removed
    // by name, so the post to "a" finds nobody.
    EXPECT_EQ(center->removeAllObservers(targets[0]), 3);
    EXPECT_EQ(center->removeAllObservers(targets[2]), 0);
    center->postNotification("a");
    EXPECT_TRUE(delivered().empty());
}

TEST_F(NotificationCenterTest, HandlerIdsAreReleasedWhenTheirObserverGoes)
{
    auto released = [this] {
        std::vector<int> out;
        for (const auto& c : engine->callsNamed("removeScriptHandler")) out.push_back(c.handler);
        // Sorted, so the test fixes which ids are released but not in what order.
        std::sort(out.begin(), out.end());
        return out;
    };
    center->registerScriptObserver(targets[0], 1, "a");
    center->registerScriptObserver(targets[0], 9, "a");  // refused: its id goes at once
    center->registerScriptObserver(targets[0], 1, "a");  // the kept id again: it stays
    center->registerScriptObserver(targets[0], 2, "b");
    center->registerScriptObserver(targets[1], 3, "a");
    center->registerScriptObserver(targets[1], 4, "b");
    center->registerScriptObserver(targets[2], 5, "c");
    center->registerScriptObserver(targets[2], 0, "d");  // native observer: no id to release
    EXPECT_EQ(released(), (std::vector<int>{9}));
    center->removeObserver(targets[0], "b");
    center->unregisterScriptObserver(targets[1], "a");
    // "b" was removed above, so only the observer under "a" is left to count.
    EXPECT_EQ(center->removeAllObservers(targets[0]), 1);
    CCPoolManager::sharedPoolManager()->pop();  // the registrations' autorelease ends
    // 1, 2 and 3 belong to the observers just removed; 9 was released at its refusal. Handlers 4
    // and 5 are still registered and follow with the purge.
    EXPECT_EQ(released(), (std::vector<int>{1, 2, 3, 9}));
    CCNotificationCenter::purgeNotificationCenter();
    EXPECT_EQ(released(), (std::vector<int>{1, 2, 3, 4, 5, 9}));
}

// Many targets under one name and one target under many names (a walk of every observer per
// registration would be 1.8e9 steps here): registration order holds through removals by each
// form, and a target registered again comes last.
TEST_F(NotificationCenterTest, ManyObserversKeepRegistrationOrderThroughRemovals)
{
    // This makes 60,000 registrations. A walk over 30,000 earlier observers on average for each
    // one gives the 1.8e9 steps.
    const int n = 30000;
    std::vector<CCObject*> many;
    for (int i = 0; i < n; ++i)
    {
        many.push_back((new CCObject())->autorelease());
        center->registerScriptObserver(many.back(), 1 + i, "hit");
        // The name is a temporary that ends with this statement, yet "n123" is found later, so the
        // center must keep its own copy. Ids from 100000 up cannot be confused with those of
        // "hit".
        center->registerScriptObserver(targets[0], 100000 + i, ("n" + std::to_string(i)).c_str());
    }
    center->registerScriptObserver(many[5], 9, "hit");  // refused
    // many[5] already listens with handler 6, so id 9 is given up at once, the only release so
    // far.
    EXPECT_EQ(engine->callsNamed("removeScriptHandler").size(), 1u);

    std::vector<int> expected;
    for (int i = 0; i < n; ++i) expected.push_back(1 + i);
    center->postNotification("hit");
    EXPECT_EQ(delivered(), expected);
    engine->clear();
    center->postNotification("n123");
    EXPECT_EQ(delivered(), (std::vector<int>{100123}));

    expected.clear();
    for (int i = 0; i < n; ++i)
    {
        // Two thirds go, split between the two removal calls. Those left have i % 3 == 2, so their
        // handlers are 3, 6, 9 and so on, and 3 becomes the first.
        if (i % 3 == 0) center->unregisterScriptObserver(many[i], "hit");
        else if (i % 3 == 1) center->removeObserver(many[i], "hit");
        else expected.push_back(1 + i);
    }
    EXPECT_EQ(center->removeAllObservers(targets[0]), n);
    EXPECT_EQ(center->removeAllObservers(targets[0]), 0);
    center->registerScriptObserver(many[0], 7, "hit");
    // many[0] was once first; registered again it counts as new and is called last.
    expected.push_back(7);
    EXPECT_EQ(center->getObserverHandlerByName("hit"), 3);
    EXPECT_EQ(center->getObserverHandlerByName("n123"), -1);
    engine->clear();
    center->postNotification("hit");
    center->postNotification("n123");
    // Nothing comes from "n123", whose only observer went with targets[0].
    EXPECT_EQ(delivered(), expected);
}

TEST_F(NotificationCenterTest, ObserversWithoutHandlerOrEngine)
{
    // A handler of 0 means a native observer; with no selector it is skipped, not called.
    center->registerScriptObserver(targets[0], 0, "quiet");
    center->postNotification("quiet");
    EXPECT_TRUE(delivered().empty());

    test::RecordingScriptEngine::uninstall();
    center->registerScriptObserver(targets[1], 5, "loud");
    center->postNotification("loud");  // no engine installed: nothing happens
    // TearDown uninstalls an engine and observer 5 is still registered, so one is put back, and
    // the member points to it.
    engine = test::RecordingScriptEngine::install();
}

TEST_F(NotificationCenterTest, PurgeGivesAnEmptyCenter)
{
    center->registerScriptObserver(targets[0], 1, "x");
    CCNotificationCenter::purgeNotificationCenter();
    // The old pointer ends with the purge; the shared accessor builds a new center.
    center = CCNotificationCenter::sharedNotificationCenter();
    EXPECT_EQ(center->getObserverHandlerByName("x"), -1);
}

namespace {
// Keeps the raw pointers it is sent without retaining them, so the senders must outlive the
// comparison.
class Receiver : public CCObject
{
public:
    void onEvent(CCObject* sender) { received.push_back(sender); }
    std::vector<CCObject*> received;
};
}  // namespace

TEST(NotificationObserverTest, PerformSelectorUsesSenderOrOwnObject)
{
    Receiver* r = new Receiver();
    CCObject* own = new CCObject();
    CCObject* sender = new CCObject();
    CCNotificationObserver* o =
        new CCNotificationObserver(r, callfuncO_selector(Receiver::onEvent), "n", own);
    o->performSelector(sender);
    // With no sender the observer passes the object it was built with, here own.
    o->performSelector(nullptr);
    EXPECT_EQ(r->received, (std::vector<CCObject*>{sender, own}));
    EXPECT_STREQ(o->getName(), "n");
    // An observer built with a selector reports 0, the mark of a native one.
    EXPECT_EQ(o->getHandler(), 0);

    CCNotificationObserver* empty = new CCNotificationObserver(r, nullptr, "n", nullptr);
    empty->performSelector(sender);  // no selector: nothing
    EXPECT_EQ(r->received.size(), 2u);

    // Each object came from new with one reference, so each needs one release here.
    empty->release();
    o->release();
    sender->release();
    own->release();
    r->release();
}
