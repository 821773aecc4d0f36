#ifndef LANTERN_ACTIONS_CCREVERSETIME_H
#define LANTERN_ACTIONS_CCREVERSETIME_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Plays an action backwards in time: its update gets 1 - t. */
class CCReverseTime : public CCActionInterval
{
public:
    CCReverseTime() {}

    static CCReverseTime* create(CCFiniteTimeAction* pAction);
    /** False (after the assertion report) for a null action or the one already held. */
    bool initWithAction(CCFiniteTimeAction* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void update(float time) override;
    /** A copy of the held action. */
    virtual CCActionInterval* reverse() override;

protected:
    CCOwnedPart<CCFiniteTimeAction> m_pOther{this};
};

NS_CC_END

#endif
