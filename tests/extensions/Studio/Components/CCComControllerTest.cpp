/*
 * Tests the controller component as a receiver of frames, touches, keys and acceleration. A
 * recording subclass and a rival touch delegate append to one global log, and joined() returns
 * that log and empties it, so a step sees just its own events. The steps share one controller and
 * must run in order, since a setting made in one step still holds in the next. Other tests cover
 * destruction, including after the director is gone, and controllers loaded from scene entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/Studio/Components/CCComController.h"
#include "extensions/Studio/Components/ComponentsFixture.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCAccelerometer.h"
#include "support/TouchInjection.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// Global rather than a fixture member, because the destructor of a controller writes here as well,
// and one test runs without the fixture.
std::vector<std::string> g_log;

// Logs the callbacks it receives. It overrides update without calling the base, so a frame leaves
// nothing but the log entry.
class RecordingController : public CCComController
{
public:
    static RecordingController* create()
    {
        RecordingController* c = new RecordingController();
        c->init();
        c->autorelease();
        return c;
    }
    ~RecordingController() override { g_log.push_back("destroyed"); }
    // Scales the delta to a whole number that can be compared as text: a frame of 1/60 s times 600
    // gives "update 10".
    void update(float delta) override { g_log.push_back("update " + std::to_string(static_cast<int>(delta * 600))); }
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override
    {
        g_log.push_back("began");
        // The base class decides whether the touch is claimed; the "ended" entry appears only if
        // it says yes.
        return CCComController::ccTouchBegan(touch, event);
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { g_log.push_back("ended"); }
    void ccTouchesBegan(CCSet*, CCEvent*) override { g_log.push_back("all began"); }
    void keyBackClicked() override { g_log.push_back("back"); }
    void keyMenuClicked() override { g_log.push_back("menu"); }
    void didAccelerate(CCAcceleration* a) override { g_log.push_back("accel " + std::to_string(static_cast<int>(a->x))); }
};

// Another targeted delegate, which claims touches without swallowing them.
class Claimer : public CCTouchDelegate
{
public:
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        g_log.push_back("other");
        return true;
    }
};

// Joins the log with commas and clears it, so a second call without new events returns an empty
// string.
std::string joined()
{
    std::string out;
    for (const std::string& s : g_log)
        out += (out.empty() ? "" : ", ") + s;
    g_log.clear();
    return out;
}

class ComControllerTest : public ComponentsFixture, public TouchFingers
{
protected:
    void SetUp() override
    {
        ComponentsFixture::SetUp();
        g_log.clear();
        // The scene needs one frame before a test starts, so that it is running when nodes are
        // added to it.
        director->runWithScene(CCScene::create());
        frame();
    }
    void TearDown() override
    {
        // The claimer is a member of the fixture, so the dispatcher must let go of it before it is
        // destroyed.
        director->getTouchDispatcher()->removeDelegate(&claimer);
        releaseFingers();
        ComponentsFixture::TearDown();
    }
    void frame()
    {
        // The clock moves only when told to, which makes the delta of the next main loop exactly
        // one sixtieth of a second.
        clock.advance(1 / 60.0);
        director->mainLoop();
    }
    void touch()
    {
        CCTouch* t = finger(5, 5);
        sendTouches(TouchBegan, {t});
        sendTouches(TouchEnded, {t});
    }
    void key(ccKeypadMSGType type) { director->getKeypadDispatcher()->dispatchKeypadMSG(type); }
    // Hands the sample straight to the installed delegate, and does nothing when there is none.
    void shake(double x)
    {
        CCAcceleration sample;
        sample.x = x;
        if (CCAccelerometerDelegate* d = director->getAccelerometer()->getDelegate())
            d->didAccelerate(&sample);
    }

    Claimer claimer;
};

TEST_F(ComControllerTest, AControllerGetsUpdatesAndInputWhileAttachedAndNothingOnceGone)
{
    CCNode* node = CCNode::create();
    director->getRunningScene()->addChild(node);
    RecordingController* c = RecordingController::create();
    EXPECT_STREQ("CCComController", c->getName());
    EXPECT_FALSE(c->isTouchEnabled() || c->isAccelerometerEnabled() || c->isKeypadEnabled());
    EXPECT_EQ(0, c->getTouchMode());
    EXPECT_EQ(0, c->getTouchPriority());
    ASSERT_TRUE(node->addComponent(c));
    // Registered without swallowing, so an "other" entry shows that a touch got past the
    // controller, and its absence that the controller swallowed it.
    director->getTouchDispatcher()->addTargetedDelegate(&claimer, 0, false);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::string log;
    };
    // Switching touch on twice must register once, so "all began" appears a single time. In mode 0
    // the claimer is served first; in mode 1 the controller takes the touch and the claimer logs
    // nothing. The last step destroys the controller, so c must not be used after it.
    const Step steps[] = {
        {"a frame", [&] { frame(); }, "update 10"},
        {"touch on, all at once, priority kept for later", [&] { c->setTouchPriority(-5); c->setTouchEnabled(true);
                                                                  c->setTouchEnabled(true); touch(); },
         "other, all began"},
        {"one by one: claimed and swallowed", [&] { c->setTouchMode(1); touch(); }, "began, ended"},
        {"a new priority registers it again, once", [&] { c->setTouchPriority(5); touch(); }, "began, ended"},
        {"touch off", [&] { c->setTouchEnabled(false); touch(); }, "other"},
        {"keys", [&] { c->setKeypadEnabled(true); key(kTypeBackClicked); key(kTypeMenuClicked); }, "back, menu"},
        {"keys off", [&] { c->setKeypadEnabled(false); key(kTypeBackClicked); }, ""},
        {"acceleration", [&] { c->setAccelerometerEnabled(true); shake(3); }, "accel 3"},
        {"removed: no more updates, and nothing holds it", [&] { node->removeComponent(c); frame(); }, "destroyed"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(s.log, joined());
    }
    // Repeated registration and removal must not have triggered an engine assertion.
    EXPECT_TRUE(engine->asserts.empty());
    // Gone with its accelerometer input on, it is no longer the accelerometer's delegate.
    EXPECT_EQ(nullptr, director->getAccelerometer()->getDelegate());
    // With no delegate left, the sample goes nowhere and the log stays empty.
    shake(4);
    EXPECT_EQ("", joined());
}

TEST_F(ComControllerTest, DestroyingAControllerTurnsItsInputsOff)
{
    // With only its accelerometer input on, nothing holds a controller.
    RecordingController* c = new RecordingController();
    c->init();
    c->setAccelerometerEnabled(true);
    EXPECT_EQ(c, dynamic_cast<RecordingController*>(director->getAccelerometer()->getDelegate()));
    // Drops the only reference. The accelerometer does not retain its delegate, so the destructor
    // runs here and has to clear the delegate pointer itself.
    c->release();
    EXPECT_EQ("destroyed", joined());
    EXPECT_EQ(nullptr, director->getAccelerometer()->getDelegate());

    // Another delegate installed since stays.
    RecordingController* first = new RecordingController();
    RecordingController* second = new RecordingController();
    first->setAccelerometerEnabled(true);
    second->setAccelerometerEnabled(true);
    // The first controller is no longer the delegate, so its destructor must leave the second one
    // in place.
    first->release();
    EXPECT_EQ(second, dynamic_cast<RecordingController*>(director->getAccelerometer()->getDelegate()));
    second->release();
    EXPECT_EQ(nullptr, director->getAccelerometer()->getDelegate());
}

// A controller a script keeps past the director's end (its accelerometer input on, which holds
// nothing) ends without making a director: the dispatchers went with the director.
TEST(ComControllerEndTest, AControllerThatOutlivesTheDirectorMakesNoDirectorAtItsEnd)
{
    // Uses plain TEST, because the fixture's TearDown works with a director and this test gives
    // the director up.
    RecordingController* c = new RecordingController();
    c->init();
    c->setAccelerometerEnabled(true);
    // As the director's end leaves it: its last reference given up.
    CCDirector::sharedDirector()->release();
    // existingDirector() looks without creating; sharedDirector() here would make a new director
    // and spoil the check.
    ASSERT_EQ(nullptr, CCDirector::existingDirector());
    g_log.clear();
    c->release();
    EXPECT_EQ(std::vector<std::string>{"destroyed"}, g_log);
    EXPECT_EQ(nullptr, CCDirector::existingDirector());
}

TEST_F(ComControllerTest, SceneEntriesAttachAPlainControllerThatSchedulesItsOwner)
{
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(form(binary));
        // The entry's name is dropped: the component is found under CCComController and not under
        // "ignored".
        CCNode* object = loadObject({sceneControllerEntry("ignored")}, binary);
        ASSERT_NE(nullptr, object);
        CCComponent* c = object->getComponent("CCComController");
        ASSERT_NE(nullptr, dynamic_cast<CCComController*>(c));
        EXPECT_EQ(object, c->getOwner());
        EXPECT_EQ(nullptr, object->getComponent("ignored"));
    }
}

}  // namespace
