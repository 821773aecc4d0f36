#ifndef LANTERN_ACTIONS_CCACTIONINTERVAL_H
#define LANTERN_ACTIONS_CCACTIONINTERVAL_H

#include "actions/CCFiniteTimeAction.h"

NS_CC_BEGIN

/** Spreads its effect over its duration: turns delta times into a fraction 0..1 for update. */
class CCActionInterval : public CCFiniteTimeAction
{
public:
    CCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}

    static CCActionInterval* create(float d);
    /** A duration of exactly 0 becomes FLT_EPSILON. */
    bool initWithDuration(float d);

    float getElapsed() const { return m_elapsed; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual bool isDone() override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void step(float dt) override;
    virtual CCActionInterval* reverse() override;
    virtual void setAmplitudeRate(float amp);

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

NS_CC_END

#endif
