/*
 * Keeps a touch's points in view coordinates and converts them through the director on each
 * request.
 */
#include "touch_dispatcher/CCTouch.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCPoint CCTouch::getLocation() const
{
    return CCDirector::sharedDirector()->convertToGL(m_point);
}

CCPoint CCTouch::getPreviousLocation() const
{
    return CCDirector::sharedDirector()->convertToGL(m_prevPoint);
}

CCPoint CCTouch::getStartLocation() const
{
    return CCDirector::sharedDirector()->convertToGL(m_startPoint);
}

CCPoint CCTouch::getDelta() const
{
    return getLocation() - getPreviousLocation();
}

void CCTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    // Must precede the new values: saved afterwards, it would equal the current point and getDelta
    // would always be zero.
    m_prevPoint = m_point;
    m_point.x = x;
    m_point.y = y;
    if (!m_startPointCaptured)
    {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

NS_CC_END
