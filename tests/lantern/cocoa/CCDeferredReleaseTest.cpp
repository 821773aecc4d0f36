#include <gtest/gtest.h>

#include <functional>

#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDeferredRelease.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenuItemLabel.h"
#include "support/component/CCComponent.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "tests/support/DirectorFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// A new object of a class with no create function of its own, autoreleased.
template <class T>
T* made()
{
    T* object = new T();
    object->init();
    object->autorelease();
    return object;
}

// Each of these drops its own last holder from one of its own calls and reads its members after.
class TimedNode : public CCNode
{
public:
    void tick(float) {}
    void stopTicking()
    {
        unschedule(schedule_selector(TimedNode::tick));
        ++m_stops;
    }

private:
    int m_stops = 0;
};

class TouchNode : public CCNode
{
public:
    void stopTouches()
    {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        ++m_stops;
    }

private:
    int m_stops = 0;
};

class SelfRemovingComponent : public CCComponent
{
public:
    void update(float) override
    {
        getOwner()->removeComponent(this);
        ++m_updates;
    }

private:
    int m_updates = 0;
};

// Stops the action it is given on its node: the call of a sequence stepped by hand.
class Stopper : public CCObject
{
public:
    void stop() { m_node->stopAction(m_action); }
    CCNode* m_node = nullptr;  // weak: the test's node, alive through the call
    CCAction* m_action = nullptr;  // weak: the sequence this call is part of
};

void drain()
{
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
}

class HolderReleaseTest : public DirectorFixture
{
};

// An engine call that stops, unschedules or removes what holds its own object: the object lives
// through the call and goes with the frame's pool.
TEST_F(HolderReleaseTest, AnObjectWhoseCallDropsItsLastHolderLivesUntilThePoolDrains)
{
    CCNode* owner = CCNode::create();
    owner->retain();
    Stopper stopper;
    struct Row
    {
        const char* what;
        // Makes the object and hands it to the holder; the pool keeps the maker's reference.
        std::function<CCObject*()> make;
        std::function<void(CCObject*)> call;
    };
    const Row rows[] = {
        {"a button unhighlighted stops its own zoom",
         [] {
             extension::CCControlButton* b = extension::CCControlButton::create("OK", "Arial", 12);
             b->setHighlighted(true);
             return b;
         },
         [](CCObject* o) {
             auto* b = static_cast<extension::CCControlButton*>(o);
             b->setHighlighted(false);
             b->stopAllActions();
         }},
        {"a label item unselected stops its own zoom",
         [] {
             CCMenuItemLabel* item = CCMenuItemLabel::create(CCLabelTTF::create("a", "", 12));
             item->selected();
             return item;
         },
         [](CCObject* o) {
             auto* item = static_cast<CCMenuItemLabel*>(o);
             item->unselected();
             item->stopAllActions();
         }},
        {"a node stops all its actions",
         [] {
             CCNode* n = CCNode::create();
             n->runAction(CCDelayTime::create(1));
             return n;
         },
         [](CCObject* o) { static_cast<CCNode*>(o)->stopAllActions(); }},
        {"a node stops its action by tag",
         [] {
             CCNode* n = CCNode::create();
             n->runAction(CCDelayTime::create(1))->setTag(3);
             return n;
         },
         [](CCObject* o) { static_cast<CCNode*>(o)->stopActionByTag(3); }},
        {"a sequence stepped by hand stops itself",
         [&stopper, owner] {
             CCSequence* seq = CCSequence::createWithTwoActions(
                 CCDelayTime::create(0.5f), CCCallFunc::create(&stopper, callfunc_selector(Stopper::stop)));
             // Its node is not running: the sequence is stepped only by hand, the first step at 0.
             owner->runAction(seq);
             seq->step(0);
             stopper.m_node = owner;
             stopper.m_action = seq;
             return seq;
         },
         [](CCObject* o) { static_cast<CCAction*>(o)->step(1); }},
        {"a node unschedules its update",
         [] {
             CCNode* n = CCNode::create();
             n->scheduleUpdate();
             return n;
         },
         [](CCObject* o) { static_cast<CCNode*>(o)->unscheduleUpdate(); }},
        {"a node unschedules its timer",
         [] {
             TimedNode* n = made<TimedNode>();
             n->schedule(schedule_selector(TimedNode::tick));
             return n;
         },
         [](CCObject* o) { static_cast<TimedNode*>(o)->stopTicking(); }},
        {"a layer ends its keypad delegate",
         [] {
             CCLayer* layer = CCLayer::create();
             layer->onEnter();
             layer->setKeypadEnabled(true);
             return layer;
         },
         [](CCObject* o) { static_cast<CCLayer*>(o)->setKeypadEnabled(false); }},
        {"a touch delegate removes itself",
         [] {
             TouchNode* n = made<TouchNode>();
             CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(n, 0, true);
             return n;
         },
         [](CCObject* o) { static_cast<TouchNode*>(o)->stopTouches(); }},
        {"a standard touch delegate removes itself",
         [] {
             TouchNode* n = made<TouchNode>();
             CCDirector::sharedDirector()->getTouchDispatcher()->addStandardDelegate(n, 0);
             return n;
         },
         [](CCObject* o) { static_cast<TouchNode*>(o)->stopTouches(); }},
        {"a component removes itself",
         [owner] {
             SelfRemovingComponent* com = made<SelfRemovingComponent>();
             owner->addComponent(com);
             return com;
         },
         [](CCObject* o) { static_cast<CCComponent*>(o)->update(0); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CCWeakRef<CCObject> object(row.make());
        drain();
        ASSERT_TRUE(object) << "the holder keeps it";
        row.call(object.get());
        EXPECT_TRUE(object) << "alive after its own call";
        drain();
        EXPECT_FALSE(object) << "gone with the pool";
    }
    owner->release();
}

// Lets go of another object's last reference as it ends.
class Link : public CCObject
{
public:
    explicit Link(CCObject* next) : m_next(next) {}
    ~Link() override
    {
        if (m_next)
            CCDeferredRelease::release(m_next);
    }

private:
    CCObject* m_next;  // owning
};

// A reference that is not the last goes at once; the last waits for the pool's drain.
TEST(CCDeferredReleaseTest, OnlyTheLastReferenceWaits)
{
    CCAutoreleasePool* pool = CCPoolManager::sharedPoolManager()->getCurReleasePool();
    drain();
    CCObject* object = new CCObject();
    object->retain();
    CCDeferredRelease::release(object);
    EXPECT_EQ(1u, object->retainCount());
    EXPECT_EQ(0u, pool->pendingCount());

    CCWeakRef<CCObject> weak(object);
    CCDeferredRelease::release(object);
    ASSERT_TRUE(weak);
    EXPECT_EQ(1u, pool->pendingCount());
    drain();
    EXPECT_FALSE(weak);
    EXPECT_EQ(0u, pool->pendingCount());
}

// A last reference let go of during a drain goes in that drain: a chain whose every link lets
// go of the next as it ends goes whole at the frame's end, not a link a frame.
TEST(CCDeferredReleaseTest, AChainOfLastReferencesEndsInOneDrain)
{
    CCObject* tail = new CCObject();
    CCWeakRef<CCObject> last(tail);
    CCObject* head = tail;
    for (int i = 0; i < 5; ++i)
        head = new Link(head);
    CCDeferredRelease::release(head);
    ASSERT_TRUE(last);
    drain();
    EXPECT_FALSE(last);
}

}  // namespace
