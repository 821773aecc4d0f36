/*
 * Wraps one interval action and feeds it scaled frame time. Starting and stopping are passed on to
 * the inner action, which alone decides when the whole is done; without one, the action counts as
 * done at once.
 */
#include "actions/CCSpeed.h"

#include "actions/ActionHelpers.h"
#include "actions/CCActionInterval.h"

NS_CC_BEGIN

CCSpeed* CCSpeed::create(CCActionInterval* pAction, float fSpeed)
{
    return ccCreateIfInit<CCSpeed>([&](CCSpeed* pRet) { return pRet->initWithAction(pAction, fSpeed); });
}

bool CCSpeed::initWithAction(CCActionInterval* pAction, float fSpeed)
{
    CCAssertOrReturn(pAction != nullptr, "pAction != __null", false);
    if (!nestOver(pAction))
    {
        return false;
    }
    m_pInnerAction.setAtInit(pAction);
    m_fSpeed = fSpeed;
    return true;
}

CCObject* CCSpeed::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = nullptr;
    CCSpeed* pRet = nullptr;
    // An object already in the zone is filled in here, as when a derived class has made it.
    // Otherwise this method makes the copy and a temporary zone, which it deletes at the end.
    if (pZone && pZone->m_pCopyObject)
    {
        pRet = (CCSpeed*)(pZone->m_pCopyObject);
    }
    else
    {
        pRet = new CCSpeed();
        pZone = pNewZone = new CCZone(pRet);
    }
    CCAction::copyWithZone(pZone);
    if (m_pInnerAction)
    {
        pRet->initWithAction((CCActionInterval*)(m_pInnerAction->copy()->autorelease()), m_fSpeed);
    }
    CC_SAFE_DELETE(pNewZone);
    return pRet;
}

void CCSpeed::startWithTarget(CCNode* pTarget)
{
    CCAction::startWithTarget(pTarget);
    if (m_pInnerAction)
    {
        startInner(m_pInnerAction, pTarget);
    }
}

void CCSpeed::stop()
{
    if (m_pInnerAction)
    {
        m_pInnerAction->stop();
    }
    CCAction::stop();
}

void CCSpeed::step(float dt)
{
    if (m_pInnerAction)
    {
        // A speed of 2 turns a frame of 0.1 seconds into 0.2 for the inner action. The factor is
        // read at each step, so setSpeed() also affects a running action.
        m_pInnerAction->step(dt * m_fSpeed);
    }
}

bool CCSpeed::isDone()
{
    return m_pInnerAction ? m_pInnerAction->isDone() : true;
}

CCSpeed* CCSpeed::reverse()
{
    // An inner action without a reverse gives no speed action (not one around null).
    CCActionInterval* pReversed = m_pInnerAction ? m_pInnerAction->reverse() : nullptr;
    return pReversed ? CCSpeed::create(pReversed, m_fSpeed) : nullptr;
}

NS_CC_END
