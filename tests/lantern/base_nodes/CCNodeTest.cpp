#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "actions/CCMoveBy.h"
#include "CCScheduler.h"
#include "CCCamera.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "effects/CCGridBase.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCWeakRef.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionFade.h"
#include "math/gl_matrix.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "support/component/CCComponent.h"
#include "touch_dispatcher/CCTouch.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

std::vector<std::string> g_drawn;

// A node that logs its draw and its per-frame update.
class Probe : public CCNode
{
public:
    static Probe* make(const std::string& name)
    {
        Probe* p = new Probe();
        p->name = name;
        p->autorelease();
        return p;
    }
    void draw() override { g_drawn.push_back(name); }
    std::string name;
};

class NodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_drawn.clear();
        CCPoolManager::sharedPoolManager()->push();
    }
    void TearDown() override
    {
        CCPoolManager::sharedPoolManager()->pop();
        RecordingScriptEngine::uninstall();
    }
};

void expectTransform(const CCAffineTransform& t, float a, float b, float c, float d, float tx, float ty)
{
    EXPECT_NEAR(t.a, a, 1e-5f);
    EXPECT_NEAR(t.b, b, 1e-5f);
    EXPECT_NEAR(t.c, c, 1e-5f);
    EXPECT_NEAR(t.d, d, 1e-5f);
    EXPECT_NEAR(t.tx, tx, 1e-4f);
    EXPECT_NEAR(t.ty, ty, 1e-4f);
}

TEST_F(NodeTest, NodeToParentTransformTable)
{
    struct Case
    {
        const char* what;
        std::function<void(CCNode*)> setup;
        float a, b, c, d, tx, ty;
    };
    auto base = [](CCNode* n) {
        n->setPosition(100, 50);
        n->setContentSize(CCSize(40, 20));
        n->setAnchorPoint(ccp(0.5f, 0.5f));
    };
    const std::vector<Case> cases = {
        {"anchor centre, scale 2", [&](CCNode* n) { base(n); n->setScale(2); }, 2, 0, 0, 2, 60, 30},
        {"anchor ignored for position, scale 2",
         [&](CCNode* n) { base(n); n->setScale(2); n->ignoreAnchorPointForPosition(true); }, 2, 0, 0, 2, 80, 40},
        {"anchor ignored, scale 1: origin at the position",
         [&](CCNode* n) { base(n); n->ignoreAnchorPointForPosition(true); }, 1, 0, 0, 1, 100, 50},
        {"rotation 90 turns clockwise", [](CCNode* n) { n->setRotation(90); }, 0, -1, 1, 0, 0, 0},
        {"rotation X only turns the Y axis",
         [](CCNode* n) { n->setRotationX(30); }, 1, 0, 0.5f, std::cos(30 * 0.01745329238f), 0, 0},
        {"rotation Y only turns the X axis",
         [](CCNode* n) { n->setRotationY(30); }, std::cos(30 * 0.01745329238f), -0.5f, 0, 1, 0, 0},
        {"skew with an anchor translates the skewed transform",
         [](CCNode* n) {
             n->setContentSize(CCSize(10, 10));
             n->setAnchorPoint(ccp(0.5f, 0.5f));
             n->setSkewX(45);
         },
         1, 0, 1, 1, -10, -5},
        {"additional transform folded in last",
         [](CCNode* n) {
             n->setPosition(5, 0);
             n->setAdditionalTransform(CCAffineTransformMake(1, 0, 0, 1, 10, 20));
         },
         1, 0, 0, 1, 15, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCNode* n = CCNode::create();
        c.setup(n);
        expectTransform(n->nodeToParentTransform(), c.a, c.b, c.c, c.d, c.tx, c.ty);
        // The inverse undoes it.
        CCPoint p = __CCPointApplyAffineTransform(ccp(3, 4), n->nodeToParentTransform());
        CCPoint back = __CCPointApplyAffineTransform(p, n->parentToNodeTransform());
        EXPECT_NEAR(back.x, 3, 1e-3f);
        EXPECT_NEAR(back.y, 4, 1e-3f);
    }

    // The additional transform takes part only in the first recomputation after it is set.
    CCNode* n = CCNode::create();
    n->setAdditionalTransform(CCAffineTransformMake(1, 0, 0, 1, 10, 0));
    n->nodeToParentTransform();
    n->setPosition(5, 0);
    expectTransform(n->nodeToParentTransform(), 1, 0, 0, 1, 5, 0);
}

TEST_F(NodeTest, WorldTransformsAndConversions)
{
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    child->setPosition(10, 10);
    parent->addChild(child);
    expectTransform(child->nodeToWorldTransform(), 2, 0, 0, 2, 120, 20);
    CCPoint w = child->convertToWorldSpace(ccp(1, 1));
    EXPECT_NEAR(w.x, 122, 1e-4f);
    EXPECT_NEAR(w.y, 22, 1e-4f);
    CCPoint local = child->convertToNodeSpace(ccp(122, 22));
    EXPECT_NEAR(local.x, 1, 1e-4f);
    EXPECT_NEAR(local.y, 1, 1e-4f);
    child->setContentSize(CCSize(4, 2));
    child->setAnchorPoint(ccp(0.5f, 0.5f));  // now positioned by its centre
    CCPoint ar = child->convertToNodeSpaceAR(child->convertToWorldSpaceAR(ccp(0, 0)));
    EXPECT_NEAR(ar.x, 0, 1e-4f);
    EXPECT_NEAR(ar.y, 0, 1e-4f);
    // A touch converts from its GL location; the AR form is relative to the anchor (2, 1).
    CCTouch touch;
    touch.setTouchInfo(0, 50, 60);
    const CCPoint gl = touch.getLocation();
    const CCPoint t = child->convertTouchToNodeSpace(&touch), tar = child->convertTouchToNodeSpaceAR(&touch);
    EXPECT_NEAR(t.x, (gl.x - 100) / 2 - 8, 1e-4f);
    EXPECT_NEAR(t.y, gl.y / 2 - 9, 1e-4f);
    EXPECT_NEAR(tar.x, t.x - 2, 1e-4f);
    EXPECT_NEAR(tar.y, t.y - 1, 1e-4f);

    // boundingBox is in the parent's space; the cascade box is the world union.
    CCRect box = child->boundingBox();
    EXPECT_NEAR(box.origin.x, 8, 1e-4f);
    EXPECT_NEAR(box.size.width, 4, 1e-4f);
    CCNode* holder = CCNode::create();
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* hidden = CCNode::create();
    a->setContentSize(CCSize(10, 10));
    b->setContentSize(CCSize(10, 10));
    b->setPosition(20, 5);
    hidden->setContentSize(CCSize(100, 100));
    hidden->setVisible(false);
    holder->addChild(a);
    holder->addChild(b);
    holder->addChild(hidden);
    CCRect cbb = holder->getCascadeBoundingBox();
    EXPECT_TRUE(cbb.equals(CCRectMake(0, 0, 30, 15)));
    holder->setCascadeBoundingBox(CCRectMake(1, 2, 3, 4));
    EXPECT_TRUE(holder->getCascadeBoundingBox().equals(CCRectMake(1, 2, 3, 4)));
    holder->resetCascadeBoundingBox();
    EXPECT_TRUE(holder->getCascadeBoundingBox().equals(cbb));
}

TEST_F(NodeTest, VisitDrawsByZOrderThenArrival)
{
    Probe* root = Probe::make("root");
    Probe* z0a = Probe::make("z0a");
    Probe* zm1 = Probe::make("z-1");
    Probe* z0b = Probe::make("z0b");
    root->addChild(z0a, 0);
    root->addChild(zm1, -1);
    root->addChild(z0b, 0);
    root->visit();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"z-1", "root", "z0a", "z0b"}));

    // A late z 0 child draws after its drawn siblings; a reordered child after those too.
    g_drawn.clear();
    Probe* late = Probe::make("late");
    root->addChild(late, 0);
    root->reorderChild(zm1, 0);
    root->visit();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"root", "z0a", "z0b", "late", "z-1"}));

    // setZOrder goes through the parent.
    g_drawn.clear();
    z0b->setZOrder(-3);
    root->visit();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"z0b", "root", "z0a", "late", "z-1"}));

    // An invisible node takes a stamp but draws nothing, children included.
    g_drawn.clear();
    CCNode::g_drawOrder = 0;
    z0a->setVisible(false);
    z0a->addChild(Probe::make("under"));
    root->visit();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"z0b", "root", "late", "z-1"}));
    EXPECT_EQ(z0b->getDrawOrder(), 2);
    EXPECT_EQ(root->getDrawOrder(), 1);
    EXPECT_EQ(z0a->getDrawOrder(), 3);
    EXPECT_EQ(z0a->getOrderOfArrival(), static_cast<CCNode*>(z0a)->getOrderOfArrival());
}

// The first sort of many children with scattered z orders (a scan per child would shift each
// past half of the others: 2.5e9 moves here) and a resort after a few changes both give the
// order of z, then arrival.
TEST_F(NodeTest, SortOfManyChildrenIsByZThenArrival)
{
    CCNode* root = CCNode::create();
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        root->addChild(CCNode::create(), (i * 7919) % 1000);
    auto inOrder = [root] {
        CCArray* children = root->getChildren();
        for (unsigned int i = 1; i < children->count(); ++i)
        {
            CCNode* a = static_cast<CCNode*>(children->objectAtIndex(i - 1));
            CCNode* b = static_cast<CCNode*>(children->objectAtIndex(i));
            if (a->getZOrder() > b->getZOrder()
                || (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() >= b->getOrderOfArrival()))
                return false;
        }
        return true;
    };
    root->sortAllChildren();
    EXPECT_TRUE(inOrder());
    EXPECT_EQ(root->getChildrenCount(), unsigned(n));

    CCNode* first = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    CCNode* last = static_cast<CCNode*>(root->getChildren()->lastObject());
    root->reorderChild(first, 999);  // arrives anew: behind every other 999
    root->reorderChild(last, -5);
    root->sortAllChildren();
    EXPECT_TRUE(inOrder());
    EXPECT_EQ(root->getChildren()->objectAtIndex(0), last);
    EXPECT_EQ(root->getChildren()->lastObject(), first);
}

TEST_F(NodeTest, ChildrenAddRemoveAndTags)
{
    CCNode* root = CCNode::create();
    CCNode* a = CCNode::create();
    EXPECT_EQ(root->getChildren(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    lantern::test::StdoutCapture out;
    root->addChild(nullptr);
    root->addChild(a, 2, 5);
    root->addChild(a);  // already has a parent
    root->removeChildByTag(9);
    std::string text = out.finish();
    EXPECT_NE(text.find("Assert failed: Argument must be non-nil"), std::string::npos);
    EXPECT_NE(text.find("Assert failed: child already added. It can't be added again"), std::string::npos);
    EXPECT_NE(text.find("Lantern: removeChildByTag(tag = 9): child not found!"), std::string::npos);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildByTag(5), a);
    EXPECT_EQ(a->getZOrder(), 2);
    EXPECT_EQ(a->getParent(), root);

    CCNode* notChild = CCNode::create();
    root->removeChild(notChild);
    root->removeChildByTag(5);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_NE(root->getChildren(), nullptr);
}

// A tree with a loop would send every walk through it round for ever.
TEST_F(NodeTest, ANodeIsNeverUnderItself)
{
    CCNode* root = CCNode::create();
    CCNode* child = CCNode::create();
    root->addChild(child);
    root->addChild(root);
    child->addChild(root);
    child->setParent(child);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(child->getChildrenCount(), 0u);

    // A transition draws and exits the scene it was made from: it runs as the director's scene
    // only, never as a child.
    CCTransitionScene* transition = CCTransitionFade::create(1, CCScene::create());
    ASSERT_NE(transition, nullptr);
    root->addChild(transition);
    EXPECT_EQ(transition->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

// Trees are at most kMaxTreeDepth nodes deep: a chain at the bound builds, runs its enter,
// visit, exit and cleanup walks and ends; one node more is refused, and so is a chain joined
// under another when the two together are too deep.
TEST_F(NodeTest, TreesStopAtTheDepthBound)
{
    const int bound = CCNode::kMaxTreeDepth;
    lantern::test::StdoutCapture out;
    CCNode* root = new CCNode();
    CCNode* leaf = root;
    for (int i = 1; i < bound; ++i)
    {
        CCNode* child = CCNode::create();
        leaf->addChild(child);
        ASSERT_EQ(child->getParent(), leaf) << i;
        leaf = child;
    }
    CCNode* past = CCNode::create();
    leaf->addChild(past);
    EXPECT_EQ(past->getParent(), nullptr);
    EXPECT_EQ(leaf->getChildrenCount(), 0u);

    // Two chains of half the bound fit end to end; one node more below does not.
    CCNode* upper = CCNode::create();
    CCNode* upperLeaf = upper;
    CCNode* lower = CCNode::create();
    CCNode* lowerLeaf = lower;
    for (int i = 1; i < bound / 2; ++i)
    {
        upperLeaf->addChild(CCNode::create());
        upperLeaf = static_cast<CCNode*>(upperLeaf->getChildren()->lastObject());
        lowerLeaf->addChild(CCNode::create());
        lowerLeaf = static_cast<CCNode*>(lowerLeaf->getChildren()->lastObject());
    }
    lowerLeaf->addChild(CCNode::create());
    upperLeaf->addChild(lower);
    EXPECT_EQ(lower->getParent(), nullptr);
    lowerLeaf->removeAllChildren();
    upperLeaf->addChild(lower);
    EXPECT_EQ(lower->getParent(), upperLeaf);

    const std::vector<std::string> lines = out.lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("CCNode::addChild: refused, the tree would be deeper than 1000 nodes"), std::string::npos)
            << line;

    // The deepest chain allowed walks and ends without running out of stack.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_TRUE(leaf->isRunning());
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLPushMatrix();
    root->visit();
    kmGLPopMatrix();
    EXPECT_GT(leaf->getDrawOrder(), root->getDrawOrder());
    root->onExitTransitionDidStart();
    root->onExit();
    root->cleanup();
    EXPECT_FALSE(leaf->isRunning());
    root->release();
}

// addChild walks up from the parent, within the depth bound, and over what the child owns: its
// steps per call stay flat however many nodes a script has added before.
TEST_F(NodeTest, AddChildTakesStepsWithinTheBoundWhateverWasBuiltBefore)
{
    lantern::test::StdoutCapture quiet;
    // Each node added under the one before, as a script building a long chain does: past the
    // bound the node is refused and the next chain starts from it.
    auto stepsPerChainAdd = [](int adds) {
        CCNode* top = new CCNode();
        CCNode* current = top;
        const unsigned long long before = CCOwnershipWalk::steps();
        for (int i = 0; i < adds; ++i)
        {
            CCNode* child = CCNode::create();
            current->addChild(child);
            current = child;
        }
        const double steps = double(CCOwnershipWalk::steps() - before) / adds;
        top->release();
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
        return steps;
    };
    const double chainSmall = stepsPerChainAdd(3000);
    const double chainLarge = stepsPerChainAdd(30000);
    EXPECT_LE(chainLarge, CCNode::kMaxTreeDepth + 4);
    EXPECT_LT(chainLarge, chainSmall * 1.5) << chainSmall << " " << chainLarge;

    // Leaves under one parent: a handful of steps each, at a thousand children or ten thousand.
    CCNode* parent = CCNode::create();
    auto stepsPerLeafAdd = [parent](int adds) {
        const unsigned long long before = CCOwnershipWalk::steps();
        for (int i = 0; i < adds; ++i)
            parent->addChild(CCNode::create());
        return double(CCOwnershipWalk::steps() - before) / adds;
    };
    const double wideSmall = stepsPerLeafAdd(1000);
    const double wideLarge = stepsPerLeafAdd(10000);
    EXPECT_LE(wideLarge, 4.0);
    EXPECT_EQ(wideSmall, wideLarge);
}

// transform() multiplies the model-view matrix by the node transform, z from vertexZ, and
// applies the camera only while no grid is active.
TEST_F(NodeTest, TransformAppliesVertexZAndCameraUnlessGridActive)
{
    auto modelviewAfterTransform = [](CCNode* n) {
        kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
        kmGLPushMatrix();
        kmGLLoadIdentity();
        n->transform();
        kmMat4 m;
        kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &m);
        kmGLPopMatrix();
        return m;
    };
    CCNode* n = CCNode::create();
    n->setPosition(30, 40);
    n->setVertexZ(-7);
    kmMat4 plain = modelviewAfterTransform(n);
    EXPECT_FLOAT_EQ(plain.mat[12], 30);
    EXPECT_FLOAT_EQ(plain.mat[13], 40);
    EXPECT_FLOAT_EQ(plain.mat[14], -7);

    n->setContentSize(CCSize(10, 10));
    n->setAnchorPoint(ccp(0.5f, 0.5f));
    plain = modelviewAfterTransform(n);
    n->getCamera()->setEyeXYZ(0, 0, 5);
    kmMat4 withCamera = modelviewAfterTransform(n);
    EXPECT_NE(withCamera.mat[14], plain.mat[14]);

    CCGridBase* grid = new CCGridBase();
    grid->setActive(true);
    n->setGrid(grid);
    grid->release();
    kmMat4 withGrid = modelviewAfterTransform(n);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(withGrid.mat[i], plain.mat[i]);
}

class LifecycleTest : public NodeTest
{
protected:
    std::vector<std::string> events()
    {
        static const char* names[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"};
        std::vector<std::string> out;
        for (const auto& c : engine->callsNamed("executeNodeEvent"))
        {
            out.push_back(static_cast<Probe*>(reinterpret_cast<CCNode*>(c.object))->name + "." + names[c.event]);
        }
        engine->clear();
        return out;
    }
    /** Installs the engine; a retained parent "p" with the children named so, tagged from 1,
     *  each with a node listener. */
    Probe* family(std::map<std::string, Probe*>& nodes, std::initializer_list<const char*> children)
    {
        engine = RecordingScriptEngine::install();
        Probe* parent = Probe::make("p");
        parent->retain();
        int tag = 0;
        for (const char* name : children)
        {
            Probe* n = Probe::make(name);
            n->addScriptEventListener(NODE_EVENT, 1);
            parent->addChild(n, 0, ++tag);
            nodes[name] = n;
        }
        return parent;
    }
    /** The names of the parent's listed children, in order. */
    static std::vector<std::string> childNames(CCNode* parent)
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < parent->getChildrenCount(); ++i)
        {
            names.push_back(static_cast<Probe*>(parent->getChildren()->objectAtIndex(i))->name);
        }
        return names;
    }
    RecordingScriptEngine* engine = nullptr;
};

TEST_F(LifecycleTest, NodeEventsInTreeOrder)
{
    engine = RecordingScriptEngine::install();
    Probe* parent = Probe::make("p");
    Probe* child = Probe::make("c");
    Probe* silent = Probe::make("s");  // no listeners: never reaches the engine
    parent->addChild(child);
    parent->addChild(silent);
    parent->addScriptEventListener(NODE_EVENT, 1);
    child->addScriptEventListener(NODE_EVENT, 2);

    parent->onEnter();
    EXPECT_EQ(events(), (std::vector<std::string>{"p.enter", "c.enter"}));
    EXPECT_TRUE(child->isRunning());
    parent->onEnterTransitionDidFinish();
    EXPECT_EQ(events(), (std::vector<std::string>{"c.enterTransitionFinish", "p.enterTransitionFinish"}));

    // Adding to a running parent enters the child; removing with cleanup takes it out.
    Probe* late = Probe::make("l");
    late->addScriptEventListener(NODE_EVENT, 3);
    parent->addChild(late);
    EXPECT_EQ(events(), (std::vector<std::string>{"l.enter", "l.enterTransitionFinish"}));
    late->retain();
    parent->removeChild(late, true);
    EXPECT_EQ(events(), (std::vector<std::string>{"l.exitTransitionStart", "l.exit", "l.cleanup"}));
    EXPECT_FALSE(late->isRunning());
    late->release();

    // A running child is not entered again.
    child->removeAllScriptEventListeners();  // the list exists: events still go out
    engine->clear();
    parent->onEnter();
    EXPECT_EQ(events(), (std::vector<std::string>{"p.enter"}));

    parent->onExitTransitionDidStart();
    EXPECT_EQ(events(), (std::vector<std::string>{"p.exitTransitionStart", "c.exitTransitionStart"}));
    parent->onExit();
    EXPECT_EQ(events(), (std::vector<std::string>{"c.exit", "p.exit"}));
    parent->cleanup();
    EXPECT_EQ(events(), (std::vector<std::string>{"c.cleanup", "p.cleanup"}));

    // Without cleanup: exit events but no cleanup; the array stays, empty.
    parent->onEnter();
    engine->clear();
    parent->removeAllChildrenWithCleanup(false);
    EXPECT_EQ(events(), (std::vector<std::string>{"c.exitTransitionStart", "c.exit"}));
    EXPECT_NE(parent->getChildren(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->onExit();
}

// A node whose getChildren lists only some of its children (a widget leaves out its renderers)
// still takes all of them through its events, and its running state reaches their actions.
TEST_F(LifecycleTest, EventsReachChildrenThatGetChildrenLeavesOut)
{
    struct Unlisting : Probe
    {
        CCArray* getChildren() override { return nullptr; }
        unsigned int getChildrenCount() const override { return 0; }
    };
    engine = RecordingScriptEngine::install();
    Unlisting* parent = new Unlisting();
    parent->autorelease();
    Probe* child = Probe::make("c");
    child->addScriptEventListener(NODE_EVENT, 1);
    parent->addChild(child);
    CCActionManager* actions = new CCActionManager();
    child->setActionManager(actions);
    child->runAction(CCMoveBy::create(1, CCPoint(10, 0)));
    actions->update(0.25f);
    EXPECT_EQ(child->getPositionX(), 0);  // not running: paused

    parent->onEnter();
    parent->onEnterTransitionDidFinish();
    EXPECT_EQ(events(), (std::vector<std::string>{"c.enter", "c.enterTransitionFinish"}));
    EXPECT_TRUE(child->isRunning());
    actions->update(0.25f);  // the first step starts the move
    actions->update(0.25f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 2.5f);
    parent->onExitTransitionDidStart();
    parent->onExit();
    EXPECT_EQ(events(), (std::vector<std::string>{"c.exitTransitionStart", "c.exit"}));
    actions->update(0.25f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 2.5f);
    parent->cleanup();
    EXPECT_EQ(events(), (std::vector<std::string>{"c.cleanup"}));
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    child->setActionManager(CCDirector::sharedDirector()->getActionManager());
    actions->release();
}

// Handlers that remove nodes while the tree enters or leaves: the node a handler runs for stays
// alive until its own work is done, the loops go on over the children they started with, and a
// removal of a node whose removal is under way joins that one.
TEST_F(LifecycleTest, HandlersThatRemoveNodesTable)
{
    using V = std::vector<std::string>;
    struct Case
    {
        const char* what;
        const char* node;   // whose handler acts
        int event;          // on which event (0 enter, 1 exit, 3 exitTransitionStart)
        const char* removed;  // the node it removes, with cleanup
        std::function<void(Probe* parent)> run;
        V events;
        V left;  // the parent's children after
    };
    const std::vector<Case> cases = {
        {"b leaves in its own enter: c is still entered", "b", 0, "b", [](Probe* p) { p->onEnter(); },
         V{"p.enter", "a.enter", "b.enter", "b.exitTransitionStart", "b.exit", "b.cleanup", "c.enter"}, V{"a", "c"}},
        {"a removes its sibling b in its exit: b leaves once, c still leaves", "a", 1, "b",
         [](Probe* p) { p->onEnter(); p->onExit(); },
         V{"a.exit", "b.exitTransitionStart", "b.exit", "b.cleanup", "c.exit", "p.exit"}, V{"a", "c"}},
        {"b removes itself again in its exit: it leaves once, with the cleanup asked for", "b", 1, "b",
         [](Probe* p) { p->onEnter(); p->removeChild(p->getChildByTag(2), false); },
         V{"b.exitTransitionStart", "b.exit", "b.cleanup"}, V{"a", "c"}},
        {"b removes itself as the parent removes all: each leaves once", "b", 3, "b",
         [](Probe* p) { p->onEnter(); p->removeAllChildrenWithCleanup(false); },
         V{"a.exitTransitionStart", "a.exit", "b.exitTransitionStart", "b.exit", "b.cleanup", "c.exitTransitionStart",
           "c.exit"},
         V{}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::map<std::string, Probe*> nodes;
        Probe* parent = family(nodes, {"a", "b", "c"});
        parent->addScriptEventListener(NODE_EVENT, 1);
        bool acted = false;
        engine->onCall = [&](const RecordingScriptEngine::Call& call) {
            if (!acted && call.name == "executeNodeEvent" && call.object == nodes[c.node] && call.event == c.event)
            {
                acted = true;
                nodes[c.removed]->removeFromParentAndCleanup(true);
            }
        };
        c.run(parent);
        V got = events();
        if (c.event != 0)
        {
            got.erase(got.begin(), got.begin() + 4);  // the enter events
        }
        EXPECT_EQ(got, c.events);
        EXPECT_EQ(childNames(parent), c.left);
        EXPECT_FALSE(nodes[c.removed]->isRunning());
        engine->onCall = nullptr;
        parent->release();
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::sharedPoolManager()->push();
    }
}

// Handlers that change the children while the parent removes all of them (without cleanup):
// every child of the start leaves once, a removal of one already detached joins the one under
// way, and a child added meanwhile stays, listed once.
TEST_F(LifecycleTest, HandlersDuringARemovalOfAllChildren)
{
    using V = std::vector<std::string>;
    using Nodes = std::map<std::string, Probe*>;
    struct Case
    {
        const char* what;
        const char* node;  // whose exit handler acts
        std::function<void(Probe* parent, Nodes& nodes)> act;
        V events;
        V left;
    };
    const std::vector<Case> cases = {
        {"b removes a, already detached, with cleanup: a is cleaned up once, after the pass", "b",
         [](Probe* p, Nodes& n) { p->removeChild(n["a"], true); },
         V{"a.exitTransitionStart", "a.exit", "b.exitTransitionStart", "b.exit", "c.exitTransitionStart", "c.exit",
           "a.cleanup"},
         V{}},
        {"a adds a new node: it enters and stays", "a", [](Probe* p, Nodes& n) { p->addChild(n["d"]); },
         V{"a.exitTransitionStart", "a.exit", "d.enter", "d.enterTransitionFinish", "b.exitTransitionStart", "b.exit",
           "c.exitTransitionStart", "c.exit"},
         V{"d"}},
        {"b adds a back: a enters again and is listed once", "b", [](Probe* p, Nodes& n) { p->addChild(n["a"]); },
         V{"a.exitTransitionStart", "a.exit", "b.exitTransitionStart", "b.exit", "a.enter", "a.enterTransitionFinish",
           "c.exitTransitionStart", "c.exit"},
         V{"a"}},
        {"b adds a back and removes it again: a leaves", "b",
         [](Probe* p, Nodes& n) {
             p->addChild(n["a"]);
             p->removeChild(n["a"], false);
         },
         V{"a.exitTransitionStart", "a.exit", "b.exitTransitionStart", "b.exit", "a.enter", "a.enterTransitionFinish",
           "a.exitTransitionStart", "a.exit", "c.exitTransitionStart", "c.exit"},
         V{}},
        {"a removes all children again, with cleanup: each leaves once and is cleaned up", "a",
         [](Probe* p, Nodes&) { p->removeAllChildrenWithCleanup(true); },
         V{"a.exitTransitionStart", "a.exit", "b.exitTransitionStart", "b.exit", "b.cleanup", "c.exitTransitionStart",
           "c.exit", "c.cleanup", "a.cleanup"},
         V{}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Nodes nodes;
        Probe* parent = family(nodes, {"a", "b", "c"});
        nodes["d"] = Probe::make("d");
        nodes["d"]->addScriptEventListener(NODE_EVENT, 1);
        parent->onEnter();
        events();
        bool acted = false;
        engine->onCall = [&](const RecordingScriptEngine::Call& call) {
            if (!acted && call.name == "executeNodeEvent" && call.object == nodes[c.node] && call.event == 1)
            {
                acted = true;
                c.act(parent, nodes);
            }
        };
        parent->removeAllChildrenWithCleanup(false);
        engine->onCall = nullptr;
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(childNames(parent), c.left);
        for (auto& named : nodes)
        {
            EXPECT_EQ(named.second->isRunning(), named.second->getParent() == parent) << named.first;
        }
        parent->onExit();
        parent->release();
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::sharedPoolManager()->push();
    }
}

// A handler that adds a node with the same handler: the added node gets its events from addChild
// only, so each walk reaches each node once and the chain ends.
TEST_F(LifecycleTest, ANodeAddedDuringAWalkGetsItsEventFromAddChildOnly)
{
    for (int event : {0, 2})  // enter, enterTransitionFinish
    {
        SCOPED_TRACE(event);
        engine = RecordingScriptEngine::install();
        Probe* parent = Probe::make("p");
        parent->retain();
        Probe* first = Probe::make("a");
        first->addScriptEventListener(NODE_EVENT, 1);
        parent->addChild(first);
        int added = 0;
        engine->onCall = [&](const RecordingScriptEngine::Call& call) {
            if (call.name == "executeNodeEvent" && call.event == event && added < 3)
            {
                Probe* n = Probe::make(std::string(1, static_cast<char>('b' + added++)));
                n->addScriptEventListener(NODE_EVENT, 1);
                parent->addChild(n);
            }
        };
        parent->onEnter();
        parent->onEnterTransitionDidFinish();
        engine->onCall = nullptr;
        std::map<std::string, int> count;
        for (const std::string& e : events())
        {
            ++count[e];
        }
        const char* name = event == 0 ? ".enter" : ".enterTransitionFinish";
        for (const char* n : {"a", "b", "c", "d"})
        {
            EXPECT_EQ(count[std::string(n) + name], 1) << n;
        }
        EXPECT_EQ(parent->getChildrenCount(), 4u);
        parent->onExit();
        parent->release();
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::sharedPoolManager()->push();
    }
}

TEST_F(LifecycleTest, CleanupKeepsTheNodeItMayFreeForTheCall)
{
    // The scheduler's entry is the node's only holder; its cleanup handler runs after the
    // unscheduling dropped it.
    engine = RecordingScriptEngine::install();
    CCNode* node = new CCNode();
    node->addScriptEventListener(NODE_EVENT, 1);
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(node, 0, false);
    CCWeakRef<CCNode> watch(node);
    node->release();
    ASSERT_TRUE(watch);
    node->cleanup();
    EXPECT_EQ(engine->callsNamed("executeNodeEvent").size(), 1u);  // its cleanup event
    CCPoolManager::sharedPoolManager()->pop();  // the call's hold goes with the frame's pool
    CCPoolManager::sharedPoolManager()->push();
    EXPECT_FALSE(watch);
}

TEST_F(NodeTest, AUserObjectThatWouldOwnItsNodeIsRefused)
{
    lantern::test::StdoutCapture out;
    CCNode* top = CCNode::create();
    CCNode* mid = CCNode::create();
    CCNode* leaf = CCNode::create();
    top->addChild(mid);
    mid->addChild(leaf);
    CCNode* other = CCNode::create();
    other->setUserObject(leaf);
    const std::vector<std::pair<const char*, CCObject*>> refused = {
        {"itself", leaf}, {"its parent", mid}, {"a node above", top}, {"a node it is the user object of", other}};
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.first);
        leaf->setUserObject(c.second);
        EXPECT_EQ(leaf->getUserObject(), nullptr);
    }
    // Below it, beside it, or any other object: kept.
    CCNode* child = CCNode::create();
    leaf->addChild(child);
    for (CCObject* kept : std::vector<CCObject*>{child, CCNode::create(), CCArray::create()})
    {
        leaf->setUserObject(kept);
        EXPECT_EQ(leaf->getUserObject(), kept);
    }
    leaf->setUserObject(nullptr);
    EXPECT_EQ(out.lines().size(), refused.size());
}

TEST_F(LifecycleTest, NoEngineInstalledIsSafe)
{
    Probe* parent = Probe::make("p");
    parent->addScriptEventListener(NODE_EVENT, 1);
    parent->addChild(Probe::make("c"));
    parent->onEnter();
    parent->update(0.1f);
    EXPECT_TRUE(parent->ccTouchBegan(nullptr, nullptr));
    parent->onExit();
    parent->cleanup();
}

TEST_F(LifecycleTest, SchedulingFollowsTheRunningState)
{
    engine = RecordingScriptEngine::install();
    CCScheduler* sched = new CCScheduler();
    Probe* n = Probe::make("n");
    n->setScheduler(sched);
    n->addScriptEventListener(NODE_ENTER_FRAME_EVENT, 4);
    n->scheduleUpdate();  // not running: paused
    EXPECT_TRUE(sched->isTargetPaused(n));
    sched->update(0.1f);
    EXPECT_EQ(engine->count("executeNodeEnterFrameEvent"), 0);
    n->onEnter();
    engine->clear();
    sched->update(0.25f);
    auto frames = engine->callsNamed("executeNodeEnterFrameEvent");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(frames[0].dt, 0.25f);
    n->onExit();
    EXPECT_TRUE(sched->isTargetPaused(n));
    n->cleanup();
    n->setScheduler(CCDirector::sharedDirector()->getScheduler());
    sched->release();

    lantern::test::StdoutCapture out;
    n->schedule(nullptr);
    n->schedule(schedule_selector(CCNode::update), -1.0f);
    std::string text = out.finish();
    EXPECT_NE(text.find("Assert failed: Argument must be non-nil"), std::string::npos);
    EXPECT_NE(text.find("Assert failed: Argument must be positive"), std::string::npos);
}

// Destroying a node whose scheduler it alone holds: components go first, while the
// scheduler is still there to unschedule the node's update.
TEST_F(LifecycleTest, DestructionRemovesComponentsBeforeReleasingServices)
{
    class Watcher : public CCComponent
    {
    public:
        void onExit() override { ++exits; }
        int exits = 0;
    };
    Watcher* w = new Watcher();
    w->setName("w");
    {
        CCNode* n = new CCNode();
        CCScheduler* own = new CCScheduler();
        n->setScheduler(own);
        own->release();  // the node holds the only reference now
        EXPECT_TRUE(n->addComponent(w));
        n->release();
    }
    EXPECT_EQ(w->exits, 1);
    EXPECT_EQ(w->getOwner(), nullptr);
    w->release();
}

TEST_F(NodeTest, ColourAndOpacityCascade)
{
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    CCNode* grandchild = CCNode::create();
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setCascadeOpacityEnabled(true);
    child->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 * 128 / 255 = 64.25
    EXPECT_EQ(child->getOpacity(), 128);
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    child->setCascadeColorEnabled(true);
    parent->setColor(ccc3(128, 128, 128));
    child->setColor(ccc3(255, 128, 0));
    EXPECT_EQ(child->getDisplayedColor().r, 128);
    EXPECT_EQ(child->getDisplayedColor().g, 64);
    EXPECT_EQ(child->getDisplayedColor().b, 0);
    EXPECT_EQ(child->getColor().g, 128);

    // Cascade off at the parent: the child uses 255 as the parent opacity; set on a parent
    // without cascade leaves the children alone.
    parent->setCascadeOpacityEnabled(false);
    parent->setOpacity(10);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);

    parent->setOpacityModifyRGB(true);
    EXPECT_TRUE(grandchild->isOpacityModifyRGB());
}

TEST_F(NodeTest, TouchRegistrationFollowsTheScene)
{
    CCScene* scene = CCScene::create();
    CCNode* layer = CCNode::create();
    CCNode* button = CCNode::create();
    scene->addChild(layer);
    layer->addChild(button);
    EXPECT_EQ(button->getScene(), nullptr);  // not running

    button->setTouchEnabled(true);  // not running: nothing registered
    EXPECT_EQ(scene->getTouchableNodes()->count(), 0u);
    scene->onEnter();
    EXPECT_EQ(button->getScene(), scene);
    EXPECT_EQ(scene->getTouchableNodes()->count(), 1u);
    EXPECT_TRUE(scene->isTouchDispatchingEnabled());

    button->setTouchMode(kCCTouchesAllAtOnce);  // registered again under the new mode
    EXPECT_EQ(scene->getTouchableNodes()->count(), 1u);

    button->retain();
    layer->removeChild(button, true);  // exit unregisters; a null parent switches touch off
    EXPECT_EQ(scene->getTouchableNodes()->count(), 0u);
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_FALSE(scene->isTouchDispatchingEnabled());
    button->release();
    scene->onExit();
}

TEST_F(NodeTest, TouchHandlersReachTheEngineOnlyWithListeners)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCNode* n = CCNode::create();
    EXPECT_TRUE(n->ccTouchCaptureBegan(nullptr, n));
    n->ccTouchMoved(nullptr, nullptr);
    EXPECT_TRUE(engine->calls.empty());

    n->addScriptEventListener(NODE_TOUCH_EVENT, 5);
    engine->results["executeNodeTouchEvent"] = 0;
    EXPECT_FALSE(n->ccTouchCaptureBegan(nullptr, n));
    EXPECT_TRUE(n->ccTouchBegan(nullptr, nullptr));  // the target phase always claims
    n->ccTouchesAdded(nullptr, nullptr);
    auto touches = engine->callsNamed("executeNodeTouchEvent");
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, 0);
    EXPECT_EQ(touches[1].phase, 1);
    auto sets = engine->callsNamed("executeNodeTouchesEvent");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].event, 4);
}

}  // namespace
