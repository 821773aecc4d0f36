#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCUTILMATH_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCUTILMATH_H

#include "cocoa/CCGeometry.h"

namespace lantern {
class CCSprite;
}

NS_CC_EXT_BEGIN

/** Whether point, taken into the sprite's node space, lies in (0, 0, content size), edges
 *  included. The converted point goes to outPoint, when given, whatever the result. */
bool isSpriteContainPoint(CCSprite* sprite, CCPoint point, CCPoint* outPoint = nullptr);

NS_CC_EXT_END

#endif
