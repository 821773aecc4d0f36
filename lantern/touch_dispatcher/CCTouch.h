#ifndef LANTERN_TOUCH_DISPATCHER_CCTOUCH_H
#define LANTERN_TOUCH_DISPATCHER_CCTOUCH_H

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** One finger: its id (the view's slot number) and its start, current and previous
 *  locations in view coordinates (design points, origin top-left). */
class CCTouch : public CCObject
{
public:
    CCTouch() : m_nId(0), m_startPointCaptured(false) {}

    /** The current location in GL coordinates. */
    CCPoint getLocation() const;
    /** The previous location in GL coordinates. */
    CCPoint getPreviousLocation() const;
    /** The start location in GL coordinates. */
    CCPoint getStartLocation() const;
    CCPoint getDelta() const;

    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

private:
    int m_nId;
    bool m_startPointCaptured;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

NS_CC_END

#endif
