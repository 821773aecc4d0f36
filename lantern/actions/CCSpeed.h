#ifndef LANTERN_ACTIONS_CCSPEED_H
#define LANTERN_ACTIONS_CCSPEED_H

#include "actions/CCAction.h"

NS_CC_BEGIN

class CCActionInterval;

/** Runs an interval action with its time scaled by a factor. */
class CCSpeed : public CCAction
{
public:
    CCSpeed()
        : m_fSpeed(0.0f)
    {
    }

    static CCSpeed* create(CCActionInterval* pAction, float fSpeed);
    bool initWithAction(CCActionInterval* pAction, float fSpeed);

    float getSpeed() const { return m_fSpeed; }
    void setSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual bool isDone() override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void step(float dt) override;
    /** Null when the inner action has no reverse. */
    virtual CCSpeed* reverse();

protected:
    float m_fSpeed;
    CCOwnedPart<CCActionInterval> m_pInnerAction{this};
};

NS_CC_END

#endif
