/*
 * Checks that a keypad dispatcher passes back and menu messages to its delegates in the order they
 * were added, and that changes made from inside a delegate wait until the running dispatch ends.
 * Probe delegates write "name:key" entries to one shared log, which a test drains after a
 * dispatch, so a single comparison covers both the order and the number of calls. The last test
 * goes through layers and the director's shared dispatcher instead, and watches the calls that
 * reach a recording script engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

std::vector<std::string> g_log;

// The constructor autoreleases the probe, so tests create it with new and never release it. Each
// key is logged before onKey runs, so the entry is there whatever onKey then does to the
// dispatcher.
class Probe : public CCObject, public CCKeypadDelegate
{
public:
    explicit Probe(const std::string& n) : name(n) { autorelease(); }
    void keyBackClicked() override { g_log.push_back(name + ":back"); if (onKey) onKey(); }
    void keyMenuClicked() override { g_log.push_back(name + ":menu"); if (onKey) onKey(); }
    std::string name;
    std::function<void()> onKey;
};

typedef std::vector<std::string> Log;

class KeypadTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override
    {
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    // The swap leaves the log empty, so the next comparison sees only messages sent after this
    // call.
    Log take() { Log out; out.swap(g_log); return out; }
};

TEST_F(KeypadTest, MessagesReachEveryDelegateInOrderOfAddition)
{
    CCKeypadDispatcher d;
    EXPECT_TRUE(d.dispatchKeypadMSG(kTypeBackClicked));  // nobody registered
    Probe* a = new Probe("a");
    Probe* b = new Probe("b");
    d.addDelegate(a);
    d.addDelegate(b);
    d.addDelegate(a);  // twice: called twice
    d.addDelegate(nullptr);
    d.dispatchKeypadMSG(kTypeBackClicked);
    d.dispatchKeypadMSG(kTypeMenuClicked);
    EXPECT_EQ(take(), (Log{"a:back", "b:back", "a:back", "a:menu", "b:menu", "a:menu"}));
    d.removeDelegate(a);  // one removal takes one handler
    EXPECT_TRUE(d.dispatchKeypadMSG(static_cast<ccKeypadMSGType>(3)));
    EXPECT_TRUE(take().empty());
    d.dispatchKeypadMSG(kTypeBackClicked);
    // The handlers were a, b, a; getting b before a shows that the removal took the earlier of the
    // two.
    EXPECT_EQ(take(), (Log{"b:back", "a:back"}));
}

TEST_F(KeypadTest, ChangesDuringADispatchApplyAfterItRemovalsFirst)
{
    CCKeypadDispatcher d;
    Probe* a = new Probe("a");
    Probe* added = new Probe("added");
    Probe* addedThenRemoved = new Probe("addedThenRemoved");
    d.addDelegate(a);
    // After the dispatch the removals run first: a goes, and addedThenRemoved is not registered
    // yet, so its removal finds nothing. Then the three additions follow in call order, giving
    // added, addedThenRemoved, a. Clearing onKey comes last because it destroys the closure that
    // is running.
    a->onKey = [&] {
        d.addDelegate(added);
        d.addDelegate(addedThenRemoved);
        d.removeDelegate(addedThenRemoved);
        d.removeDelegate(a);  // removed and added again: one new handler at the end
        d.addDelegate(a);
        a->onKey = nullptr;
    };
    d.dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(take(), (Log{"a:back"}));
    d.dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(take(), (Log{"added:back", "addedThenRemoved:back", "a:back"}));

    // A message from inside a delegate is refused; a removal after it still waits for the end.
    added->onKey = [&] {
        EXPECT_FALSE(d.dispatchKeypadMSG(kTypeMenuClicked));
        d.removeDelegate(addedThenRemoved);
        added->onKey = nullptr;
    };
    // addedThenRemoved is removed while added handles the key, yet still gets this message; only
    // the next dispatch leaves it out.
    d.dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(take(), (Log{"added:back", "addedThenRemoved:back", "a:back"}));
    d.dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(take(), (Log{"added:back", "a:back"}));
}

TEST_F(KeypadTest, KeypadEnabledLayersOnStageForwardBackAndMenuToTheirListeners)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCKeypadDispatcher* d = CCDirector::sharedDirector()->getKeypadDispatcher();
    CCScene* scene = CCScene::create();
    CCLayer* withListener = CCLayer::create();
    CCLayer* silent = CCLayer::create();
    withListener->addScriptEventListener(KEYPAD_EVENT, 1);
    scene->addChild(withListener);
    scene->addChild(silent);
    withListener->setKeypadEnabled(true);  // off stage: takes effect at onEnter
    withListener->setKeypadEnabled(true);
    silent->setKeypadEnabled(true);
    EXPECT_EQ(d->getDelegates()->count(), 0u);

    scene->onEnter();
    EXPECT_EQ(d->getDelegates()->count(), 2u);
    d->dispatchKeypadMSG(kTypeBackClicked);
    d->dispatchKeypadMSG(kTypeMenuClicked);
    // Two delegates and two messages give only two engine calls, because the layer without a
    // listener makes none. The assertion stops the test before the indexing below could run past
    // the recorded calls.
    ASSERT_EQ(engine->count("executeLayerKeypadEvent"), 2);
    EXPECT_EQ(engine->callsNamed("executeLayerKeypadEvent")[0].object, withListener);
    EXPECT_EQ(engine->callsNamed("executeLayerKeypadEvent")[0].event, 1);
    EXPECT_EQ(engine->callsNamed("executeLayerKeypadEvent")[1].event, 2);

    withListener->setKeypadEnabled(false);  // on stage: removed at once
    EXPECT_EQ(d->getDelegates()->count(), 1u);
    scene->onExit();
    EXPECT_EQ(d->getDelegates()->count(), 0u);
    scene->cleanup();
}

}  // namespace
