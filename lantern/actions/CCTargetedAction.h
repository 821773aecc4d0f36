#ifndef LANTERN_ACTIONS_CCTARGETEDACTION_H
#define LANTERN_ACTIONS_CCTARGETEDACTION_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Runs an action on another node (the forced target) while listed under the node it runs on. */
class CCTargetedAction : public CCActionInterval
{
public:
    CCTargetedAction() {}

    static CCTargetedAction* create(CCNode* pTarget, CCFiniteTimeAction* pAction);
    /** False (after the assertion report) for a null action. */
    bool initWithTarget(CCNode* pTarget, CCFiniteTimeAction* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    /** Stops the inner action, then this one. */
    virtual void stop() override;
    virtual void update(float time) override;

    virtual CCNode* getForcedTarget();
    virtual void setForcedTarget(CCNode* pForcedTarget);

protected:
    /** Weak: a node may keep the action that runs on it (a user object) without a cycle. */
    CCWeakRef<CCNode> m_pForcedTarget;
    CCOwnedPart<CCFiniteTimeAction> m_pAction{this};
};

NS_CC_END

#endif
