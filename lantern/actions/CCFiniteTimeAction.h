#ifndef LANTERN_ACTIONS_CCFINITETIMEACTION_H
#define LANTERN_ACTIONS_CCFINITETIMEACTION_H

#include "actions/CCAction.h"

NS_CC_BEGIN

/** An action with a known duration, in seconds. */
class CCFiniteTimeAction : public CCAction
{
public:
    CCFiniteTimeAction() : m_fDuration(0) {}
    virtual ~CCFiniteTimeAction() {}

    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    /** A new autoreleased action that plays this one backwards; the base logs and returns null. */
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration;
};

NS_CC_END

#endif
