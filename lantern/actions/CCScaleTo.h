/*
 * Declares an interval action with its per-axis scales and deltas held as protected state. The
 * constructor sets every scale to 1 and every delta to 0, so a fresh object describes no change.
 * Copy, start and update are overridden, while the rest of the interval behaviour comes from the
 * base class.
 */
#ifndef LANTERN_ACTIONS_CCSCALETO_H
#define LANTERN_ACTIONS_CCSCALETO_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Scales its target to absolute factors. */
class CCScaleTo : public CCActionInterval
{
public:
    CCScaleTo() : m_fScaleX(1), m_fScaleY(1), m_fStartScaleX(1), m_fStartScaleY(1), m_fEndScaleX(1), m_fEndScaleY(1),
                  m_fDeltaX(0), m_fDeltaY(0)
    {
    }

    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    float m_fScaleX;
    float m_fScaleY;
    float m_fStartScaleX;
    float m_fStartScaleY;
    float m_fEndScaleX;
    float m_fEndScaleY;
    float m_fDeltaX;
    float m_fDeltaY;
};

NS_CC_END

#endif
