#ifndef LANTERN_CCTIMER_H
#define LANTERN_CCTIMER_H

#include <climits>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCScheduler;

/** Repeat count that never ends a timer. */
static const unsigned int kCCRepeatForever = UINT_MAX - 1;

/** One timer: calls a selector of its target (or a script handler) after an interval. */
class CCTimer : public CCObject
{
public:
    CCTimer();

    /** Target is not retained. Repeat kCCRepeatForever runs until removed. */
    bool initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds = 0,
                        unsigned int nRepeat = kCCRepeatForever, float fDelay = 0.0f);
    bool initWithScriptHandler(int nHandler, float fSeconds);

    float getInterval() const { return m_fInterval; }
    void setInterval(float fInterval) { m_fInterval = fInterval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    CCObject* getTarget() const { return m_pTarget; }
    int getScriptHandler() const { return m_nScriptHandler; }
    float getElapsed() const { return m_fElapsed; }

    /** The scheduler a finished counting timer removes itself from (not retained). */
    void setScheduler(CCScheduler* pScheduler) { m_pScheduler = pScheduler; }

    virtual void update(float dt) override;

protected:
    void fire();

    CCObject* m_pTarget;  // weak: the scheduler's entry retains the target while the timer is listed
    float m_fElapsed;
    bool m_bRunForever;
    bool m_bUseDelay;
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;
    float m_fDelay;
    float m_fInterval;
    SEL_SCHEDULE m_pfnSelector;
    int m_nScriptHandler;
    CCScheduler* m_pScheduler;  // weak: the scheduler that lists the timer, read only in its own update
};

NS_CC_END

#endif
