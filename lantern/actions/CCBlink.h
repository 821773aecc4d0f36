#ifndef LANTERN_ACTIONS_CCBLINK_H
#define LANTERN_ACTIONS_CCBLINK_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Blinks its target a number of times (each slice hidden, then shown) and restores the
 *  visibility it had at start when stopped. */
class CCBlink : public CCActionInterval
{
public:
    CCBlink() : m_nTimes(0), m_bOriginalState(false) {}

    static CCBlink* create(float duration, unsigned int uBlinks);
    bool initWithDuration(float duration, unsigned int uBlinks);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;

protected:
    unsigned int m_nTimes;
    bool m_bOriginalState;
};

NS_CC_END

#endif
