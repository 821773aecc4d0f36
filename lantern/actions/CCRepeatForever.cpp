/*
 * Keeps an inner interval action running by restarting it whenever it is done. Time goes straight
 * from step to the inner action, so this action's own duration stays out of the timing. isDone
 * stays false, and the end comes from outside through stop.
 */
#include "actions/CCRepeatForever.h"

#include "actions/ActionHelpers.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCRepeatForever* CCRepeatForever::create(CCActionInterval* pAction)
{
    return ccCreateIfInit<CCRepeatForever>([&](CCRepeatForever* pRet) { return pRet->initWithAction(pAction); });
}

bool CCRepeatForever::initWithAction(CCActionInterval* pAction)
{
    CCAssertOrReturn(pAction != nullptr, "pAction != __null", false);
    if (!nestOver(pAction))
    {
        return false;
    }
    m_pInnerAction.setAtInit(pAction);
    return true;
}

void CCRepeatForever::setInnerAction(CCActionInterval* pAction)
{
    // An action that nestOver turns down leaves the current inner action in place.
    if (pAction && !nestOver(pAction))
    {
        return;
    }
    m_pInnerAction.set(this, pAction, "setInnerAction");
}

CCObject* CCRepeatForever::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCRepeatForever> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The interval copy set a duration; this action keeps 0.
    copy->m_fDuration = 0;
    // The copy gets its own inner action, so the two can run independently.
    copy->initWithAction(static_cast<CCActionInterval*>(m_pInnerAction->copy()->autorelease()));
    return copy.get();
}

void CCRepeatForever::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    startInner(m_pInnerAction, pTarget);
}

void CCRepeatForever::step(float dt)
{
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone())
    {
        // Taken before the restart, while the inner action still holds the finished round's time:
        // 1.1 elapsed of 1.0 gives 0.1.
        const float diff = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        startInner(m_pInnerAction);
        // The first step only consumes the first tick; the second carries the overshoot.
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(diff);
    }
}

void CCRepeatForever::stop()
{
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

bool CCRepeatForever::isDone()
{
    return false;
}

CCRepeatForever* CCRepeatForever::reverse()
{
    CCActionInterval* pReversed = m_pInnerAction->reverse();
    return pReversed ? CCRepeatForever::create(pReversed) : nullptr;
}

NS_CC_END
