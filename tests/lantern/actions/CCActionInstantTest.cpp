/*
 * Tests the actions that take no time: showing, hiding, toggling, placing, flipping, removing a
 * node and calling back. An action is added with run() and takes effect only when tick() drives
 * the manager, so the tests look at the node before and after a tick. Callbacks, probes and the
 * fake script engine write to one shared log, which makes their order visible. Several tests pop
 * and push the autorelease pool midway to force objects to be destroyed at a known point. They
 * retain beforehand whatever they still need, and they push again because TearDown pops once more.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "CCConfiguration.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCFlipX.h"
#include "actions/CCFlipY.h"
#include "actions/CCHide.h"
#include "actions/CCMoveBy.h"
#include "actions/CCPlace.h"
#include "actions/CCRemoveSelf.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "actions/CCToggleVisibility.h"
#include "platform/CCHash.h"
#include "sprite_nodes/CCSprite.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "tests/lantern/actions/ActionFixture.h"
#include "textures/CCTextureCache.h"

using namespace lantern;
using namespace lantern::test;

namespace {

using Log = std::vector<std::string>;

// Adds the removal of the script engine to the action fixture, so a test may install one and leave
// it in place, even when an assertion ends it early.
class InstantActionTest : public ActionFixture
{
protected:
    void TearDown() override
    {
        // The base goes first: it drops the remaining actions and empties the pool, and a
        // call-function action that is destroyed there asks the engine to remove its handler. The
        // engine must still be installed for that.
        ActionFixture::TearDown();
        RecordingScriptEngine::uninstall();
    }
};

TEST_F(InstantActionTest, RunsOnTheFirstTickAndLeavesInTheSameTick)
{
    node->setVisible(false);
    run(CCShow::create());
    // Adding the action changes nothing yet, since the node is only touched when the manager
    // updates.
    EXPECT_FALSE(node->isVisible());
    tick(1 / 60.0f);
    EXPECT_TRUE(node->isVisible());
    // The action is already gone after the tick that ran it, without a second step.
    EXPECT_EQ(0u, running());

    run(CCHide::create());
    run(CCPlace::create(CCPoint(7, 8)));
    tick(1 / 60.0f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_FLOAT_EQ(7, node->getPositionX());
    EXPECT_FLOAT_EQ(8, node->getPositionY());

    // Two toggles cancel out, so the hidden node ends hidden again. The sequence gets two ticks
    // because its last zero-length child runs on the second step.
    run(CCSequence::create(CCToggleVisibility::create(), CCToggleVisibility::create(), nullptr));
    tick(1 / 60.0f, 2);
    EXPECT_FALSE(node->isVisible());
    run(CCToggleVisibility::create());
    tick(1 / 60.0f);
    EXPECT_TRUE(node->isVisible());
}

// Compares classes by typeid name first, then runs a reverse and a copy to see that their
// parameters came along.
TEST_F(InstantActionTest, CopiesAndReversesKeepClassAndParameters)
{
    struct Case
    {
        CCFiniteTimeAction* action;
        const char* reverseClass;
    };
    // Only show and hide turn into each other. The rest reverse to their own class.
    const Case cases[] = {
        {CCShow::create(), typeid(CCHide).name()},
        {CCHide::create(), typeid(CCShow).name()},
        {CCToggleVisibility::create(), typeid(CCToggleVisibility).name()},
        {CCRemoveSelf::create(false), typeid(CCRemoveSelf).name()},
        {CCFlipX::create(true), typeid(CCFlipX).name()},
        {CCFlipY::create(true), typeid(CCFlipY).name()},
        {CCPlace::create(CCPoint(3, 4)), typeid(CCPlace).name()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(typeid(*c.action).name());
        c.action->setTag(3);
        CCObject* copy = c.action->copy();
        EXPECT_STREQ(typeid(*c.action).name(), typeid(*copy).name());
        EXPECT_EQ(3, static_cast<CCAction*>(copy)->getTag());
        // copy() gave the test its own reference, and no pool holds it, so it is released here.
        copy->release();
        CCFiniteTimeAction* back = c.action->reverse();
        ASSERT_TRUE(back);
        EXPECT_STREQ(c.reverseClass, typeid(*back).name());
        EXPECT_EQ(0, back->getDuration());
    }

    // Parameters travel with copies and reverses.
    CCNode* parent = CCNode::create();
    parent->addChild(node);
    // The node keeps existing without its parent because the fixture's pool still holds it, so the
    // place action below can run on it.
    run(static_cast<CCAction*>(CCRemoveSelf::create(false)->reverse()));
    tick(0.1f);
    EXPECT_EQ(nullptr, node->getParent());
    // The original place action is never run. The node can only reach (3, 4) if the copy carries
    // the point.
    CCPlace* place = static_cast<CCPlace*>(CCPlace::create(CCPoint(3, 4))->copy()->autorelease());
    run(place);
    tick(0.1f);
    EXPECT_FLOAT_EQ(3, node->getPositionX());
    EXPECT_FLOAT_EQ(4, node->getPositionY());
}

TEST_F(InstantActionTest, RemoveSelfWithCleanupStopsTheNodesActions)
{
    CCNode* parent = CCNode::create();
    // The pool is popped below, and without this reference the parent would be destroyed with it.
    parent->retain();
    parent->addChild(node);
    Probe* probe = Probe::make("p", 5);
    run(probe);
    run(CCRemoveSelf::create(true));
    // This probe is added after the remover, so it is still waiting for its first update when the
    // node's actions are cleared.
    run(Probe::make("behind", 5));
    // Only the parent holds the node now (and the manager, for its actions).
    CCPoolManager::sharedPoolManager()->pop();
    // A new pool takes the place of the popped one, so that the pop in TearDown finds its match.
    CCPoolManager::sharedPoolManager()->push();
    tick(0.1f);
    EXPECT_EQ(0u, parent->getChildrenCount());
    // Both probes log a start because adding an action starts it. Only the first is updated before
    // the removal, and neither logs a stop, because cleanup drops the actions without calling
    // stop().
    EXPECT_EQ((Log{"p.start", "behind.start", "p.update(0)"}), actionLog());
    parent->release();
}

// The sprite half needs a GL context and the plain node half does not, so the first sits in a
// block that ends the context.
TEST_F(InstantActionTest, FlipsChangeSpritesAndReportOtherNodes)
{
    {
        HeadlessGL gl;
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        // A pool inside the block lets the sprite be released while the context is still current.
        CCPoolManager::sharedPoolManager()->push();
        CCSprite* sprite = CCSprite::create();
        run(CCFlipX::create(true), sprite);
        run(CCFlipY::create(true), sprite);
        tick(0.1f);
        EXPECT_TRUE(sprite->isFlipX());
        EXPECT_TRUE(sprite->isFlipY());
        // Reversing a flip to true gives a flip to false on the same axis, so Y must stay flipped.
        run(CCFlipX::create(true)->reverse(), sprite);
        tick(0.1f);
        EXPECT_FALSE(sprite->isFlipX());
        EXPECT_TRUE(sprite->isFlipY());
        CCPoolManager::sharedPoolManager()->pop();
        // These shared objects were filled under the context that ends with this block, so they
        // are dropped before it goes.
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
    }

    // The fixture's node is a plain CCNode, so each flip should print one line whatever its flag
    // says, and in the order in which they were added.
    StdoutCapture out;
    run(CCFlipX::create(true));
    run(CCFlipY::create(false));
    tick(0.1f);
    EXPECT_EQ((std::vector<std::string>{"Lantern: CCFlipX: the target is not a sprite",
                                        "Lantern: CCFlipY: the target is not a sprite"}),
              out.lines());
}

TEST_F(InstantActionTest, SelectorThenScriptHandlerEachWithTheNode)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    // The script's calls go to the same log as the selector's, which is what lets the test compare
    // their order.
    engine->onCall = [](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeCallFuncActionEvent")
            actionLog().push_back("script");
    };
    Callee* callee = Callee::make("selector");
    CCCallFunc* plain = CCCallFunc::create(callee, callfunc_selector(Callee::call));
    CCCallFuncN* withNode = CCCallFuncN::create(callee, callfuncN_selector(Callee::callWithNode));
    CCCallFuncN* scripted = CCCallFuncN::create(7);
    EXPECT_EQ(7, scripted->getScriptHandler());
    EXPECT_EQ(0, withNode->getScriptHandler());
    // The nested sequence of zero-length actions reaches its last child on the second step.
    run(CCSequence::create(plain, withNode, scripted, nullptr));
    tick(0.1f, 2);
    EXPECT_EQ((Log{"selector", "selector", "script"}), actionLog());
    EXPECT_EQ(node, callee->lastNode);
    const auto events = engine->callsNamed("executeCallFuncActionEvent");
    ASSERT_EQ(1u, events.size());
    // The expected pointer is built with the same cast through CCCallFunc, since the check is
    // about the address that the engine was given and not about an upcast.
    EXPECT_EQ(reinterpret_cast<CCObject*>(static_cast<CCCallFunc*>(scripted)), events[0].object);
    EXPECT_EQ(node, events[0].argument);

    // The plain form hands no node to the script.
    engine->clear();
    run(CCCallFunc::create(8));
    tick(0.1f);
    ASSERT_EQ(1u, engine->count("executeCallFuncActionEvent"));
    EXPECT_EQ(nullptr, engine->callsNamed("executeCallFuncActionEvent")[0].argument);
}

// Covers who owns a handler id. Copying asks the engine for a new id, and each object removes only
// the id that it holds itself when it is destroyed.
TEST_F(InstantActionTest, EachCopyOwnsAndReleasesItsOwnHandler)
{
    struct Case
    {
        const char* what;
        bool engine;
        int reallocated;  // what the engine answers for the copy
        int copyHandler;
        std::vector<std::string> removals;  // copy destroyed first, then the original
    };
    // An answer of -1 leaves the copy with handler 0, which means none, so only the original's 7
    // is removed. Without an engine the copy also ends with 0.
    const Case cases[] = {
        {"a new id for the copy", true, 12, 12, {"removeScriptHandler(12)", "removeScriptHandler(7)"}},
        {"an unknown handler gives the copy none", true, -1, 0, {"removeScriptHandler(7)"}},
        {"no engine: nothing is called or removed", false, 0, 0, {}},
    };
    // The loop pops the pool that holds the node, so the test keeps its own reference until the
    // end.
    node->retain();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingScriptEngine* engine = nullptr;
        if (c.engine)
        {
            engine = RecordingScriptEngine::install();
            engine->results["reallocateScriptHandler"] = c.reallocated;
        }
        for (bool withNode : {false, true})
        {
            CCCallFunc* original = withNode ? CCCallFuncN::create(7) : CCCallFunc::create(7);
            original->retain();
            CCCallFunc* copy = static_cast<CCCallFunc*>(original->copy());
            EXPECT_STREQ(typeid(*original).name(), typeid(*copy).name());
            EXPECT_EQ(c.copyHandler, copy->getScriptHandler());
            run(copy);
            tick(0.1f);
            if (engine)
            {
                EXPECT_EQ(c.copyHandler ? 1 : 0, engine->count("executeCallFuncActionEvent"));
                engine->clear();
            }
            // The manager dropped the copy after the tick, so this release destroys it. The
            // original lives on until the pool is popped, which gives the removal order in the
            // table.
            copy->release();
            original->release();
            CCPoolManager::sharedPoolManager()->pop();
            CCPoolManager::sharedPoolManager()->push();
            if (engine)
            {
                std::vector<std::string> removals;
                for (const auto& call : engine->callsNamed("removeScriptHandler"))
                    removals.push_back(call.text);
                EXPECT_EQ(c.removals, removals);
                engine->clear();
            }
        }
        RecordingScriptEngine::uninstall();
    }
    node->release();
}

TEST_F(InstantActionTest, ACallbackThatRemovesItsNodeMidSequence)
{
    CCNode* parent = CCNode::create();
    parent->retain();
    parent->addChild(node);
    Callee* callee = Callee::make("after");
    // The call count is read after the sequence and the old pool are gone, so the callee must
    // outlive both.
    callee->retain();
    struct Remover : CCObject
    {
        void remove(CCNode* n) { n->removeFromParentAndCleanup(true); }
    };
    Remover* remover = new Remover();
    remover->autorelease();
    run(CCSequence::create(CCMoveBy::create(0.1f, CCPoint(10, 0)),
                           CCCallFuncN::create(remover, callfuncN_selector(Remover::remove)),
                           CCCallFuncN::create(callee, callfuncN_selector(Callee::callWithNode)),
                           CCMoveBy::create(0.1f, CCPoint(10, 0)), nullptr));
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    // Three ticks are enough for the start and both moves of 0.1. From the pop on, the test no
    // longer keeps the node alive and looks only at the parent and the callee.
    tick(0.1f, 3);
    EXPECT_EQ(0u, parent->getChildrenCount());
    // The callback after the removal still ran in the same step, on the removed node.
    EXPECT_EQ(1, callee->calls);
    callee->release();
    parent->release();
}

TEST(CallFuncTypeInfoTest, CaseInsensitiveHashNamesTheBaseClass)
{
    EXPECT_EQ(getHashCodeByString("abc"), getHashCodeByString("ABC"));
    EXPECT_EQ(0u, getHashCodeByString(""));
    // Pins one concrete result, so a change of the hash is noticed even if it still ignores case.
    EXPECT_EQ(1090545169u, getHashCodeByString("ab"));
    // The action sits on the stack because this test has no fixture and therefore no pool of its
    // own.
    CCCallFuncN action;
    // A CCCallFuncN answers with the hash of its base class name, so type info alone cannot tell
    // the two apart.
    EXPECT_EQ(getHashCodeByString(typeid(CCCallFunc).name()), action.getClassTypeInfo());
}

}  // namespace
