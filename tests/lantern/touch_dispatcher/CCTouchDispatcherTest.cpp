/*
 * Tests how a touch dispatcher routes touches to targeted and standard delegates, how it handles
 * delegates added or removed in the middle of a dispatch, and how it meets broken calls. Each test
 * registers probes, passes the fixture's two-touch set to the dispatcher and compares the lines
 * the probes wrote with an expected list. The probes share one log, so a comparison checks the
 * order across delegates as well as what each received. The last test leaves dispatching aside and
 * checks touch lookup by id and the points a touch remembers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "support/RecordingScriptEngine.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegate.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchHandler.h"
#include "touch_dispatcher/CCTouchTargetNode.h"

using namespace lantern;

namespace {

std::vector<std::string> g_log;

// A delegate that logs what it receives and claims touches as told.
class Probe : public CCObject, public CCTouchDelegate
{
public:
    // The constructor hands the object to the autorelease pool, so a probe must be made with new
    // and needs no release in the tests; TearDown purges the pool.
    explicit Probe(const std::string& n, bool claim = true) : name(n), claims(claim) { autorelease(); }
    // The line is logged before the hook runs, so it precedes whatever the hook does. The hook
    // runs for each touch offered, hence a hook meant to act once clears itself.
    bool ccTouchBegan(CCTouch* t, CCEvent*) override { add("began", t); if (onBegan) onBegan(); return claims; }
    void ccTouchMoved(CCTouch* t, CCEvent*) override { add("moved", t); }
    void ccTouchEnded(CCTouch* t, CCEvent*) override { add("ended", t); }
    void ccTouchCancelled(CCTouch* t, CCEvent*) override { add("cancelled", t); }
    void ccTouchesBegan(CCSet* s, CCEvent*) override { addSet("Began", s); if (onBegan) onBegan(); }
    void ccTouchesMoved(CCSet* s, CCEvent*) override { addSet("Moved", s); }
    void ccTouchesEnded(CCSet* s, CCEvent*) override { addSet("Ended", s); }
    void ccTouchesCancelled(CCSet* s, CCEvent*) override { addSet("Cancelled", s); }

    void add(const char* what, CCTouch* t) { g_log.push_back(name + ":" + what + std::to_string(t->getID())); }
    // Ids are joined without a separator in the set's own order: touches 1 and 2 give
    // "std:touchesBegan12".
    void addSet(const char* what, CCSet* s)
    {
        std::string ids;
        for (CCSetIterator it = s->begin(); it != s->end(); ++it) ids += std::to_string(static_cast<CCTouch*>(*it)->getID());
        g_log.push_back(name + ":touches" + what + ids);
        lastSet = s;
    }
    std::string name;
    bool claims;
    std::function<void()> onBegan;
    // Kept without a retain, so it serves for comparing addresses, not for reading the set later.
    CCSet* lastSet = nullptr;
};

class TouchDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        d.init();
        for (int i = 1; i <= 2; ++i) {
            CCTouch* t = new CCTouch();
            set->addObject(t);
            // The set holds its own reference, so dropping this one leaves the set as the touch's
            // owner.
            t->release();
        }
        // A set walks its touches in address order: they are numbered in that order, so that
        // touch 1 comes first wherever the allocator put them.
        int id = 0;
        for (CCSetIterator it = set->begin(); it != set->end(); ++it) {
            ++id;
            static_cast<CCTouch*>(*it)->setTouchInfo(id, 10.0f * id, 10.0f * id);
        }
    }
    void TearDown() override
    {
        // Delegates leave the dispatcher before the pool is purged, so their handlers are gone by
        // the time the probes' pooled references are dropped.
        d.removeAllDelegates();
        set->release();
        CCPoolManager::purgePoolManager();
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        // Swapping empties the shared log, so each check sees just the lines written since the
        // previous take().
        out.swap(g_log);
        return out;
    }
    CCTouchDispatcher d;
    CCSet* set = new CCSet();
};

typedef std::vector<std::string> Log;

TEST_F(TouchDispatcherTest, TargetedHandlersClaimSwallowAndTheNewestComesFirst)
{
    Probe* older = new Probe("old");
    Probe* newer = new Probe("new", false);  // claims nothing: hides nothing though it swallows
    Probe* standard = new Probe("std");
    d.addTargetedDelegate(older, 5, true);
    d.addTargetedDelegate(newer, -5, true);
    d.addStandardDelegate(standard, 0);

    d.touchesBegan(set, nullptr);
    // Each touch goes through the targeted handlers before the next touch starts. For touch 1,
    // "new" is asked and declines, then "old" claims and swallows it; touch 2 goes the same way,
    // which leaves nothing for "std".
    EXPECT_EQ(take(), (Log{"new:began1", "old:began1", "new:began2", "old:began2"}));  // all swallowed
    d.touchesMoved(set, nullptr);
    EXPECT_EQ(take(), (Log{"old:moved1", "old:moved2"}));
    d.touchesEnded(set, nullptr);
    EXPECT_EQ(take(), (Log{"old:ended1", "old:ended2"}));
    d.touchesMoved(set, nullptr);  // ended touches are no longer claimed
    EXPECT_EQ(take(), (Log{"std:touchesMoved12"}));
}

TEST_F(TouchDispatcherTest, StandardHandlersGetTheVerySetOrWhatSwallowingLeaves)
{
    Probe* standard = new Probe("std");
    d.addStandardDelegate(standard, 0);
    d.touchesBegan(set, nullptr);
    // With nothing swallowed the delegate receives the caller's own set, not a copy, so the
    // addresses match.
    EXPECT_EQ(standard->lastSet, set);

    Probe* picky = new Probe("picky");
    picky->claims = true;
    d.addTargetedDelegate(picky, 0, false);  // claims without swallowing: the set stays whole
    d.touchesBegan(set, nullptr);
    // The first entry comes from the dispatch before "picky" was added, as the log was not taken
    // in between.
    EXPECT_EQ(take(), (Log{"std:touchesBegan12", "picky:began1", "picky:began2", "std:touchesBegan12"}));

    d.setDispatchEvents(false);
    // "picky" still holds its claim on both touches here, yet gets no "ended" while dispatching is
    // off.
    d.touchesEnded(set, nullptr);
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchDispatcherTest, ChangesDuringADispatchWaitForItsEnd)
{
    Probe* a = new Probe("a", false);
    Probe* b = new Probe("b", false);
    Probe* c = new Probe("c", false);
    Probe* e = new Probe("e", false);
    d.addTargetedDelegate(a, 0, false);
    d.addTargetedDelegate(b, 0, false);
    b->onBegan = [&] {
        d.removeDelegate(a);                    // a still gets the rest of this dispatch
        d.addTargetedDelegate(c, 0, false);     // c added and removed again: never registered
        d.removeDelegate(c);
        d.removeDelegate(b);                    // b removed and added again: stays with its old handler
        d.addTargetedDelegate(b, 0, true);
        d.addStandardDelegate(e, 0);
        b->onBegan = nullptr;
    };
    d.touchesBegan(set, nullptr);
    // The hook runs inside "b:began1", and the lists stay as they were until the dispatch ends: a
    // and b still get both touches, while c and e get none. a and b share priority 0, and b, added
    // later, is asked first.
    EXPECT_EQ(take(), (Log{"b:began1", "a:began1", "b:began2", "a:began2"}));
    // Only b is left: a's removal has been applied and c's adding was cancelled by its removal.
    ASSERT_EQ(d.getTargetedHandlers()->count(), 1u);
    EXPECT_EQ(d.findHandler(d.getTargetedHandlers(), b)->getDelegate(), b);
    EXPECT_EQ(d.findHandler(d.getStandardHandlers(), e)->getDelegate(), e);
    d.touchesBegan(set, nullptr);
    EXPECT_EQ(take(), (Log{"b:began1", "b:began2", "e:touchesBegan12"}));

    // Removing all during a dispatch also removes what that dispatch added.
    b->onBegan = [&] { d.removeAllDelegates(); d.addTargetedDelegate(a, 0, false); b->onBegan = nullptr; };
    d.touchesBegan(set, nullptr);
    // a was added after the call that removes all, within the same dispatch, and is gone too.
    EXPECT_EQ(d.getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(d.getStandardHandlers()->count(), 0u);
}

TEST_F(TouchDispatcherTest, BrokenContractsChangeNothing)
{
    lantern::test::RecordingScriptEngine* engine = lantern::test::RecordingScriptEngine::install();
    engine->acceptAsserts = true;
    Probe* a = new Probe("a");
    d.addTargetedDelegate(nullptr, 0, true);
    d.addStandardDelegate(a, 0);
    d.addStandardDelegate(a, 0);
    EXPECT_EQ(d.getStandardHandlers()->count(), 1u);
    EXPECT_EQ(d.getTargetedHandlers()->count(), 0u);
    d.touches(set, nullptr, 4);
    EXPECT_TRUE(take().empty());
    // One each for the null delegate, the second adding of a, and the index 4. Removing a null
    // delegate comes after this count, so it is not part of it.
    EXPECT_EQ(engine->asserts.size(), 3u);
    d.removeDelegate(nullptr);
    lantern::test::RecordingScriptEngine::uninstall();
}

TEST_F(TouchDispatcherTest, TouchRecordsFindTheirTouchById)
{
    // SetUp numbers the touches 1 and 2, so id 7 has no match and the result is null.
    EXPECT_EQ(CCTouchTargetNode::findTouchFromTouchesSet(set, 7), nullptr);
    CCTouch* second = CCTouchTargetNode::findTouchFromTouchesSet(set, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getID(), 2);

    CCTouch t;
    t.setTouchInfo(3, 1, 2);
    // A second call with the same id moves the current point (1, 2) to the previous one and stores
    // (5, 6), while the start keeps the first call's point.
    t.setTouchInfo(3, 5, 6);
    EXPECT_TRUE(t.getStartLocationInView().equals(CCPoint(1, 2)));
    EXPECT_TRUE(t.getPreviousLocationInView().equals(CCPoint(1, 2)));
    EXPECT_TRUE(t.getLocationInView().equals(CCPoint(5, 6)));
}

}  // namespace
