/*
 * Checks how components join and leave a node, which owner they report, and when their enter, exit
 * and update callbacks run. Logged components append each callback to one shared log under their
 * own name, so comparing the log with a list checks both the calls and their order. The fixture
 * pushes an autorelease pool before it creates the node and pops it at the end, which keeps
 * autoreleased objects alive through a test, even after a node has let them go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "support/TestHelpers.h"
#include "support/component/CCComponent.h"
#include "support/component/CCComponentContainer.h"

using namespace lantern;

namespace {

// Shared by all Logged components. SetUp empties it, and tests empty it again before a step whose
// callbacks they want to see alone.
std::vector<std::string> g_log;

class Logged : public CCComponent
{
public:
    static Logged* make(const char* name)
    {
        Logged* c = new Logged();
        c->setName(name);
        // Hands the reference from new to the current pool, so callers need not release the
        // component.
        c->autorelease();
        return c;
    }
    void onEnter() override { g_log.push_back(std::string(getName()) + ".enter"); }
    void onExit() override { g_log.push_back(std::string(getName()) + ".exit"); }
    void update(float) override { g_log.push_back(std::string(getName()) + ".update"); }
};

// A node whose container a test reads (a container is a member of its node).
class NodeWithContainer : public CCNode
{
public:
    CCComponentContainer& components() { return m_components; }
};

class ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        // The push has to come before create, so that the node lands in this pool and TearDown's
        // pop releases it.
        CCPoolManager::sharedPoolManager()->push();
        node = CCNode::create();
    }
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
    CCNode* node = nullptr;
};

TEST_F(ComponentTest, AddGetRemoveByNameAndObject)
{
    Logged* first = Logged::make("");  // the empty name is a name like any other
    Logged* second = Logged::make("");
    // Four copies of a 61-character piece make a name of 244 characters, which must still work as
    // a key.
    Logged* other = Logged::make("a-rather-long-component-name-well-beyond-any-short-key-limit-"
                                 "a-rather-long-component-name-well-beyond-any-short-key-limit-"
                                 "a-rather-long-component-name-well-beyond-any-short-key-limit-"
                                 "a-rather-long-component-name-well-beyond-any-short-key-limit-");
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_TRUE(node->addComponent(other));
    lantern::test::StdoutCapture out;
    EXPECT_FALSE(node->addComponent(second));  // name taken
    EXPECT_FALSE(node->addComponent(first));   // already owned
    EXPECT_FALSE(node->addComponent(nullptr));
    EXPECT_EQ(node->getComponent(nullptr), nullptr);
    std::string text = out.finish();
    EXPECT_NE(text.find("Assert failed: Component already added. It can't be added again"), std::string::npos);
    EXPECT_NE(text.find("Assert failed: Argument must be non-nil"), std::string::npos);
    // A refused add must leave the component untouched, so it has no owner and, as the log shows
    // later, got no enter callback.
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_EQ(node->getComponent(""), first);
    EXPECT_EQ(node->getComponent(other->getName()), other);

    EXPECT_TRUE(node->removeComponent(""));
    EXPECT_FALSE(node->removeComponent("missing"));
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_TRUE(node->removeComponent(second));  // not held: still true, as the container answers
    EXPECT_TRUE(node->removeComponent(other));
    // The entries without a name belong to the first component. The refused adds and the removal
    // of a component that was not held have left no trace.
    EXPECT_EQ(g_log, (std::vector<std::string>{".enter", std::string(other->getName()) + ".enter", ".exit",
                                               std::string(other->getName()) + ".exit"}));

    // A removed component can go to another node.
    CCNode* elsewhere = CCNode::create();
    EXPECT_TRUE(elsewhere->addComponent(first));
    EXPECT_EQ(first->getOwner(), elsewhere);
    elsewhere->removeAllComponents();

    NodeWithContainer* empty = new NodeWithContainer();
    empty->autorelease();
    EXPECT_TRUE(empty->components().isEmpty());
    // Here the answer is false, unlike the removal of an unheld component above, where the node
    // still held another one.
    EXPECT_FALSE(empty->components().remove(first));  // never had components
}

TEST_F(ComponentTest, TheOwnerIsNotHeldAndReadsNullOnceItEnds)
{
    Logged* c = Logged::make("c");
    // Not autoreleased, so the test holds the only reference and the release below ends the node
    // at once.
    CCNode* owner = new CCNode();
    c->setOwner(owner);
    // The count stays at 1 because setting an owner does not retain it. A retain here would make a
    // cycle with a node that holds its components.
    EXPECT_EQ(owner->retainCount(), 1u);
    owner->release();
    EXPECT_EQ(c->getOwner(), nullptr);
}

TEST_F(ComponentTest, UpdatesWithTheNodeAndRemoveAllEndsTheSchedule)
{
    CCScheduler* sched = CCDirector::sharedDirector()->getScheduler();
    node->scheduleUpdate();
    node->removeAllComponents();  // never had components: the update stays
    // One reference is the pool's and one the scheduler's, so the count shows whether the node is
    // still scheduled.
    EXPECT_EQ(node->retainCount(), 2u);

    Logged* x = Logged::make("x");
    Logged* y = Logged::make("y");
    y->setEnabled(false);  // updated all the same
    node->addComponent(x);
    node->addComponent(y);
    // Drops the two enter entries logged by the adds.
    g_log.clear();
    // Called directly instead of through the scheduler, so each component is updated exactly once.
    node->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.update", "y.update"}));

    g_log.clear();
    node->removeAllComponents();
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.exit", "y.exit"}));
    EXPECT_EQ(node->retainCount(), 1u);  // the scheduler let go: update unscheduled
    // A target the scheduler no longer knows reads as not paused.
    EXPECT_FALSE(sched->isTargetPaused(node));
    EXPECT_EQ(node->getComponent("x"), nullptr);
}

TEST_F(ComponentTest, PlainComponentDefaults)
{
    CCComponent* c = CCComponent::create();
    EXPECT_STREQ(c->getName(), "");
    EXPECT_TRUE(c->isEnabled());
    // The base class accepts a null argument and reports success.
    EXPECT_TRUE(c->serialize(nullptr));
    EXPECT_EQ(c->getOwner(), nullptr);
}

}  // namespace
