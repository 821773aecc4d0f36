#ifndef LANTERN_ACTIONS_CCPROGRESSFROMTO_H
#define LANTERN_ACTIONS_CCPROGRESSFROMTO_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Runs a progress timer from one percentage to another, whatever it stands at. On a target
 *  that is not a progress timer it does nothing. */
class CCProgressFromTo : public CCActionInterval
{
public:
    CCProgressFromTo() : m_fTo(0), m_fFrom(0) {}

    static CCProgressFromTo* create(float duration, float fFromPercentage, float fToPercentage);
    bool initWithDuration(float duration, float fFromPercentage, float fToPercentage);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual CCActionInterval* reverse() override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    float m_fTo;
    float m_fFrom;
};

NS_CC_END

#endif
