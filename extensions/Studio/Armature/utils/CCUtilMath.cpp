/*
 * Hit test of a point against a sprite's content rectangle, made in the sprite's own node space so
 * that its transform counts.
 */
#include "extensions/Studio/Armature/utils/CCUtilMath.h"

#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

bool isSpriteContainPoint(CCSprite* sprite, CCPoint point, CCPoint* outPoint)
{
    point = sprite->convertToNodeSpace(point);
    if (outPoint)
    {
        *outPoint = point;
    }
    const CCSize& size = sprite->getContentSize();
    return CCRect(0, 0, size.width, size.height).containsPoint(point);
}

NS_CC_EXT_END
