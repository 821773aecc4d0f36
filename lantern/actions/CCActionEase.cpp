/*
 * Wraps one interval action and passes start, stop and time on to it. The time goes through
 * unchanged here; subclasses can bend it in update.
 */
#include "actions/CCActionEase.h"

#include "platform/CCCommon.h"

NS_CC_BEGIN

CCActionEase* CCActionEase::create(CCActionInterval* pAction)
{
    return createEase<CCActionEase>(pAction);
}

bool CCActionEase::initWithAction(CCActionInterval* pAction)
{
    CCAssertOrReturn(pAction, "CCActionEase: the inner action is nil", false);
    // Both checks come before the inner action is stored, so a refusal leaves m_pInner as it was.
    if (!nestOver(pAction) || !CCActionInterval::initWithDuration(pAction->getDuration()))
    {
        return false;
    }
    m_pInner.setAtInit(pAction);
    return true;
}

CCObject* CCActionEase::copyWithZone(CCZone* pZone)
{
    return copyEase<CCActionEase>(pZone);
}

void CCActionEase::startWithTarget(CCNode* pTarget)
{
    // Must come first: startInner reads the target that this call sets.
    CCActionInterval::startWithTarget(pTarget);
    startInner(m_pInner);
}

void CCActionEase::stop()
{
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float time)
{
    m_pInner->update(time);
}

CCActionInterval* CCActionEase::reverse()
{
    return CCActionEase::create(m_pInner->reverse());
}

CCActionInterval* CCActionEase::getInnerAction()
{
    return m_pInner;
}

NS_CC_END
