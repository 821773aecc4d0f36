/*
 * Draws one point at the centre of the content size, in the colour set by beforeDraw.
 */
#include "draw_nodes/CCPointShape.h"

#include "cocoa/ccCreateIfInit.h"
#include "draw_nodes/CCDrawingPrimitives.h"

NS_CC_BEGIN

CCPointShape* CCPointShape::create()
{
    return ccCreateIfInit<CCPointShape>([](CCPointShape*) { return true; });
}

void CCPointShape::drawProc()
{
    ccDrawPoint(getDrawPosition());
}

NS_CC_END
