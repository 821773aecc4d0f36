/*
 * Holds the parameters of one circle and passes them to ccDrawCircle each time drawProc runs.
 * Setters only store values, so a change shows at the next draw and no geometry is kept between
 * frames.
 */
#include "draw_nodes/CCCircleShape.h"

#include "cocoa/ccCreateIfInit.h"
#include "draw_nodes/CCDrawingPrimitives.h"

NS_CC_BEGIN

CCCircleShape::CCCircleShape()
    : m_fRadius(0)
    , m_fAngle(0)
    , m_uSegments(32)
    , m_bDrawLineToCenter(false)
    , m_fCircleScaleX(1.0f)
    , m_fCircleScaleY(1.0f)
    , m_bFill(false)
{
}

CCCircleShape* CCCircleShape::create(float radius)
{
    return ccCreateIfInit<CCCircleShape>([&](CCCircleShape* circle) {
        circle->m_fRadius = radius;
        return true;
    });
}

CCCircleShape* CCCircleShape::create(float radius, bool fill)
{
    CCCircleShape* circle = create(radius);
    if (circle)
        circle->setFill(fill);
    return circle;
}

void CCCircleShape::setSegments(unsigned int segments)
{
    // Clamping here as well as in ccDrawCircle makes getSegments report the number really drawn,
    // and logs once per call instead of once per frame.
    if (segments > kCCCircleMaxSegments)
    {
        CCLog("lantern: CCCircleShape: %u segments are above the limit of %u; drawing %u", segments,
              kCCCircleMaxSegments, kCCCircleMaxSegments);
        segments = kCCCircleMaxSegments;
    }
    m_uSegments = segments;
}

void CCCircleShape::drawProc()
{
    ccDrawCircle(getDrawPosition(), m_fRadius, m_fAngle, m_uSegments, m_bDrawLineToCenter, m_fCircleScaleX,
                 m_fCircleScaleY, m_bFill);
}

NS_CC_END
