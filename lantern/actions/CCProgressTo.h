#ifndef LANTERN_ACTIONS_CCPROGRESSTO_H
#define LANTERN_ACTIONS_CCPROGRESSTO_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Runs a progress timer from its percentage at start (0 when it stands at 100) to a
 *  percentage. On a target that is not a progress timer it does nothing. */
class CCProgressTo : public CCActionInterval
{
public:
    CCProgressTo() : m_fTo(0), m_fFrom(0) {}

    static CCProgressTo* create(float duration, float fPercent);
    bool initWithDuration(float duration, float fPercent);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    float m_fTo;
    float m_fFrom;
};

NS_CC_END

#endif
