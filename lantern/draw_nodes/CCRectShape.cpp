/*
 * Draws a rectangle of m_tSize centred on the draw position, filled or outlined in the line
 * colour.
 */
#include "draw_nodes/CCRectShape.h"

#include "cocoa/ccCreateIfInit.h"
#include "draw_nodes/CCDrawingPrimitives.h"

NS_CC_BEGIN

CCRectShape::CCRectShape()
    : m_bFill(false)
{
}

CCRectShape* CCRectShape::create(const CCSize& size)
{
    return ccCreateIfInit<CCRectShape>([&](CCRectShape* rect) {
        rect->m_tSize = size;
        return true;
    });
}

void CCRectShape::drawProc()
{
    const CCPoint c = getDrawPosition();
    const float hw = m_tSize.width / 2;
    const float hh = m_tSize.height / 2;
    // Size 20 x 10 about (50, 50) gives (40, 55) and (60, 45), two opposite corners as both
    // primitives expect.
    const CCPoint topLeft(c.x - hw, c.y + hh);
    const CCPoint bottomRight(c.x + hw, c.y - hh);
    if (m_bFill)
    {
        ccDrawSolidRect(topLeft, bottomRight, m_tLineColor);
    }
    else
    {
        ccDrawColor4F(m_tLineColor.r, m_tLineColor.g, m_tLineColor.b, m_tLineColor.a);
        ccDrawRect(topLeft, bottomRight);
    }
}

NS_CC_END
