/*
 * Wraps a finite-time action so that it runs on a stored node and not on the node the wrapper is
 * started with. The wrapper takes its duration from the inner action, starts that action on the
 * forced target and passes updates and stops on to it.
 */
#include "actions/CCTargetedAction.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCTargetedAction* CCTargetedAction::create(CCNode* pTarget, CCFiniteTimeAction* pAction)
{
    return ccCreateIfInit<CCTargetedAction>([&](CCTargetedAction* p) { return p->initWithTarget(pTarget, pAction); });
}

bool CCTargetedAction::initWithTarget(CCNode* pTarget, CCFiniteTimeAction* pAction)
{
    CCAssertOrReturn(pAction != nullptr, "pAction != __null", false);
    // Both checks come before the two assignments, so a refused action leaves the forced target
    // and m_pAction as they were.
    if (!nestOver(pAction) || !CCActionInterval::initWithDuration(pAction->getDuration()))
    {
        return false;
    }
    setForcedTarget(pTarget);
    m_pAction.setAtInit(pAction);
    return true;
}

CCObject* CCTargetedAction::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCTargetedAction> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The inner action is copied as well, so the two wrappers do not share one running state; the
    // forced target is the same node for both.
    copy->initWithTarget(m_pForcedTarget.get(), static_cast<CCFiniteTimeAction*>(m_pAction->copy()->autorelease()));
    return copy.get();
}

void CCTargetedAction::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    startInner(m_pAction, m_pForcedTarget.get());
}

void CCTargetedAction::stop()
{
    m_pAction->stop();
    CCActionInterval::stop();
}

void CCTargetedAction::update(float time)
{
    m_pAction->update(time);
}

CCNode* CCTargetedAction::getForcedTarget()
{
    return m_pForcedTarget.get();
}

void CCTargetedAction::setForcedTarget(CCNode* pForcedTarget)
{
    m_pForcedTarget = pForcedTarget;
}

NS_CC_END
