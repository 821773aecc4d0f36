#include "draw_nodes/CCPointShape.h"

#include "draw_nodes/CCDrawingPrimitives.h"

NS_CC_BEGIN

CCPointShape* CCPointShape::create()
{
    CCPointShape* point = new CCPointShape();
    point->autorelease();
    return point;
}

void CCPointShape::drawProc()
{
    ccDrawPoint(getDrawPosition());
}

NS_CC_END
