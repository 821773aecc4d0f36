/*
 * Checks the hit test of a sprite against its content rectangle, turned and unturned, with world
 * points whose node coordinates are known. The reported node point has to be right for hits and
 * misses alike.
 */
#include <gtest/gtest.h>

#include "extensions/Studio/Armature/utils/CCUtilMath.h"
#include "sprite_nodes/CCSprite.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

TEST(CCUtilMathTest, SpriteContainsPointsOfItsContentRectangleEdgesIncluded)
{
    // A 20 x 10 sprite at (100, 50), anchored at its origin; turned a quarter clockwise, its
    // node point (x, y) lies at (100 + y, 50 - x).
    struct Case
    {
        const char* what;
        float rotation;
        CCPoint world;
        bool inside;
        CCPoint node;
    };
    // For the first case (100 + 5, 50 - 10) = (105, 40), so the node point is (10, 5). The
    // unturned cases just subtract (100, 50), and 20 and 10 still count as inside while 20.01
    // doesn't.
    const Case cases[] = {
        {"inside, turned", 90, CCPoint(105, 40), true, CCPoint(10, 5)},
        {"left of the rectangle, turned", 90, CCPoint(105, 55), false, CCPoint(-5, 5)},
        {"above the rectangle, turned", 90, CCPoint(112, 40), false, CCPoint(10, 12)},
        {"on the right edge", 0, CCPoint(120, 55), true, CCPoint(20, 5)},
        {"on the top edge", 0, CCPoint(110, 60), true, CCPoint(10, 10)},
        {"on the top right corner", 0, CCPoint(120, 60), true, CCPoint(20, 10)},
        {"just past the right edge", 0, CCPoint(120.01f, 55), false, CCPoint(20.01f, 5)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CCSprite* sprite = new CCSprite();
        sprite->setContentSize(CCSize(20, 10));
        sprite->setAnchorPoint(CCPoint(0, 0));
        sprite->setPosition(CCPoint(100, 50));
        sprite->setRotation(k.rotation);

        // Starts at a value no case expects, so an output left unwritten on a miss would fail.
        CCPoint out(-1, -1);
        EXPECT_EQ(isSpriteContainPoint(sprite, k.world, &out), k.inside);
        EXPECT_NEAR(out.x, k.node.x, 1e-4);
        EXPECT_NEAR(out.y, k.node.y, 1e-4);
        // The node point is optional, and leaving it out must not change the answer.
        EXPECT_EQ(isSpriteContainPoint(sprite, k.world), k.inside);
        sprite->release();
    }
}

}  // namespace
