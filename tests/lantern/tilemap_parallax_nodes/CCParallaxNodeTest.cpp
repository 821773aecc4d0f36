/*
 * Checks where CCParallaxNode puts its children. A child added with a ratio and an offset is
 * placed at once from the node's own position; a later visit that finds the node's absolute
 * position changed places it again. The tests build small node trees, move the node or its
 * ancestor between visits and compare child positions, then look at the record array that has to
 * follow adds and removals.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "support/RecordingScriptEngine.h"
#include "tilemap_parallax_nodes/CCParallaxNode.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

class ParallaxNodeTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Nodes made by create() are not released by the tests; purging the pool lets them go.
        // Freeing the matrix stacks keeps transforms of one test out of the next.
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
        kmGLFreeAll();
    }
};

struct ParallaxCase
{
    const char* what;
    CCPoint ratio;
    CCPoint offset;
    CCPoint startAt;  // the parallax node's position when the child is added
    // Moves the node or its ancestor between the first and the second visit.
    std::function<void(CCNode* ancestor, CCParallaxNode* node)> move;
    // Positions in the node's own space. With P the node's absolute position, a placing visit
    // gives P * ratio - P + offset: for P = (100, 0), ratio 0.5 and offset (10, 0), x is 50 - 100
    // + 10 = -40.
    CCPoint afterFirstVisit;
    CCPoint afterMove;
};

TEST_F(ParallaxNodeTest, ChildrenArePlacedByRatioAndOffsetWhenThePositionChanges)
{
    const ParallaxCase cases[] = {
        {"half ratio with an offset", CCPoint(0.5f, 0.5f), CCPoint(10, 0), CCPoint(0, 0),
         [](CCNode*, CCParallaxNode* n) { n->setPosition(CCPoint(100, 0)); }, CCPoint(10, 0), CCPoint(-40, 0)},
        {"moved along y only", CCPoint(0.5f, 0.5f), CCPoint(10, 0), CCPoint(0, 0),
         [](CCNode*, CCParallaxNode* n) { n->setPosition(CCPoint(0, 60)); }, CCPoint(10, 0), CCPoint(10, -30)},
        {"ratio 1 moves with the node", CCPoint(1, 1), CCPoint(0, 0), CCPoint(0, 0),
         [](CCNode*, CCParallaxNode* n) { n->setPosition(CCPoint(30, 70)); }, CCPoint(0, 0), CCPoint(0, 0)},
        {"ratio 0 stays still on screen", CCPoint(0, 0), CCPoint(5, 5), CCPoint(0, 0),
         [](CCNode*, CCParallaxNode* n) { n->setPosition(CCPoint(30, 70)); }, CCPoint(5, 5), CCPoint(-25, -65)},
        {"an ancestor moving", CCPoint(0.5f, 0.5f), CCPoint(0, 0), CCPoint(0, 0),
         [](CCNode* a, CCParallaxNode*) { a->setPosition(CCPoint(40, 20)); }, CCPoint(0, 0), CCPoint(-20, -10)},
        // The first visit changes nothing at the starting last position; the move then places.
        {"first visit at (-100, -100)", CCPoint(0.5f, 0.5f), CCPoint(10, 0), CCPoint(-100, -100),
         [](CCNode*, CCParallaxNode* n) { n->setPosition(CCPoint(-80, -100)); }, CCPoint(-40, -50),
         CCPoint(50, 50)},
    };
    for (const ParallaxCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The last position seen is kept in the node, so a fresh tree per case starts it anew.
        CCNode* root = CCNode::create();
        CCNode* ancestor = CCNode::create();
        CCParallaxNode* node = CCParallaxNode::create();
        root->addChild(ancestor);
        ancestor->addChild(node);
        // Set before addChild, because the add reads it: (-100, -100) at ratio 0.5 with offset
        // (10, 0) gives the (-40, -50) expected after the first visit.
        node->setPosition(c.startAt);
        CCNode* child = CCNode::create();
        node->addChild(child, 1u, c.ratio, c.offset);
        EXPECT_EQ(child->getParent(), node);

        root->visit();
        EXPECT_TRUE(child->getPosition().equals(c.afterFirstVisit))
            << child->getPosition().x << ", " << child->getPosition().y;
        c.move(ancestor, node);
        root->visit();
        EXPECT_TRUE(child->getPosition().equals(c.afterMove))
            << child->getPosition().x << ", " << child->getPosition().y;
    }
}

// An added child is placed from the node's own position, not from the absolute one.
TEST_F(ParallaxNodeTest, AnAddedChildIsPlacedFromTheNodesOwnPosition)
{
    CCNode* ancestor = CCNode::create();
    ancestor->setPosition(CCPoint(40, 20));
    CCParallaxNode* node = CCParallaxNode::create();
    ancestor->addChild(node);
    node->setPosition(CCPoint(10, 6));
    CCNode* child = CCNode::create();
    // (10, 6) * 0.5 + (1, 2) = (6, 5); from the absolute (50, 26) it would be (26, 15).
    node->addChild(child, 1u, CCPoint(0.5f, 0.5f), CCPoint(1, 2));
    EXPECT_TRUE(child->getPosition().equals(CCPoint(6, 5))) << child->getPosition().x << ", " << child->getPosition().y;
}

TEST_F(ParallaxNodeTest, PlainChildrenAreNotMovedAndRefusedAddsChangeNothing)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    // Records failed asserts and lets the run go on, so the refused calls below return to the
    // test.
    engine->acceptAsserts = true;
    CCParallaxNode* node = CCParallaxNode::create();
    CCNode* placed = CCNode::create();
    CCNode* plain = CCNode::create();
    node->addChild(placed, 0u, CCPoint(0, 0), CCPoint(0, 0));
    // The cast selects CCNode's addChild, which makes a child without a parallax record; the tag
    // form on CCParallaxNode itself is refused further down.
    static_cast<CCNode*>(node)->addChild(plain, 0, 7);
    plain->setPosition(CCPoint(3, 4));
    node->setPosition(CCPoint(50, 50));
    node->visit();
    EXPECT_TRUE(plain->getPosition().equals(CCPoint(3, 4)));
    EXPECT_TRUE(placed->getPosition().equals(CCPoint(-50, -50)));

    // Refused: the tag form, a null child, a child that already has a parent.
    CCNode* other = CCNode::create();
    node->addChild(other, 1u, 5);
    node->addChild(nullptr, 1u, CCPoint(1, 1), CCPoint(0, 0));
    node->addChild(plain, 1u, CCPoint(1, 1), CCPoint(0, 0));
    EXPECT_EQ(engine->asserts,
              (std::vector<std::string>{"ParallaxNode: use addChild:z:parallaxRatio:positionOffset instead",
                                        "Argument must be non-nil",
                                        "child already added. It can't be added again"}));
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(node->getParallaxArray()->num, 1u);
    EXPECT_EQ(node->getChildrenCount(), 2u);

    // plain has no record, so the array keeps its one entry; removing placed then has to drop that
    // entry with the child.
    node->removeChild(plain, true);
    EXPECT_EQ(node->getParallaxArray()->num, 1u);
    EXPECT_EQ(node->getChildrenCount(), 1u);
    node->removeChild(placed, true);
    EXPECT_EQ(node->getParallaxArray()->num, 0u);
    EXPECT_EQ(node->getChildrenCount(), 0u);

    node->addChild(placed, 0u, CCPoint(1, 1), CCPoint(0, 0));
    node->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(node->getParallaxArray()->num, 0u);
    // The move from (50, 50) matters: an unchanged position would leave the records unread and the
    // visit would prove nothing.
    node->setPosition(CCPoint(0, 0));
    node->visit();  // no record left to reach a removed child
}

}  // namespace
