#ifndef LANTERN_TESTS_SUPPORT_TOUCHINJECTION_H
#define LANTERN_TESTS_SUPPORT_TOUCHINJECTION_H

#include <vector>

#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace test {

/** The phases in the order of the touch dispatcher's four entry points. */
enum TouchPhase { TouchBegan, TouchMoved, TouchEnded, TouchCancelled };

/** Hands one set of the touches to the director's touch dispatcher for that phase. */
void sendTouches(TouchPhase phase, const std::vector<CCTouch*>& touches);

/** Touches of a test in a window 320 points high, placed in GL coordinates; a fixture derives
 *  from it and releases them in its tear-down (or they go with the object). */
class TouchFingers
{
public:
    ~TouchFingers() { releaseFingers(); }

    /** A new finger at (x, y); the fingers are numbered from 1. */
    CCTouch* finger(float x, float y)
    {
        CCTouch* t = new CCTouch();
        t->setTouchInfo(static_cast<int>(m_fingers.size()) + 1, x, 320 - y);
        m_fingers.push_back(t);
        return t;
    }

    void move(CCTouch* t, float x, float y) { t->setTouchInfo(t->getID(), x, 320 - y); }

    void releaseFingers()
    {
        for (CCTouch* t : m_fingers)
            t->release();
        m_fingers.clear();
    }

private:
    std::vector<CCTouch*> m_fingers;
};

}  // namespace test
}  // namespace lantern

#endif
