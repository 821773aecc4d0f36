/*
 * Wraps an action and drives it with the mirrored time fraction. The wrapper takes its duration
 * from the held action and passes start and stop on to it.
 */
#include "actions/CCReverseTime.h"

#include "actions/ActionHelpers.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* pAction)
{
    return ccCreateIfInit<CCReverseTime>([&](CCReverseTime* pReverseTime) { return pReverseTime->initWithAction(pAction); });
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* pAction)
{
    CCAssertOrReturn(pAction != nullptr, "pAction != __null", false);
    // A new object holds nothing yet, so this matters when init is called again on an object in
    // use.
    CCAssertOrReturn(pAction != m_pOther, "pAction != m_pOther", false);
    if (!nestOver(pAction) || !CCActionInterval::initWithDuration(pAction->getDuration()))
    {
        return false;
    }
    m_pOther.setAtInit(pAction);
    return true;
}

CCObject* CCReverseTime::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCReverseTime> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The held action is copied as well, so the copy does not drive this one's action.
    copy->initWithAction(static_cast<CCFiniteTimeAction*>(m_pOther->copy()->autorelease()));
    return copy.get();
}

void CCReverseTime::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    startInner(m_pOther, pTarget);
}

void CCReverseTime::stop()
{
    m_pOther->stop();
    CCActionInterval::stop();
}

void CCReverseTime::update(float time)
{
    if (m_pOther)
    {
        // A time of 0.25 reaches the held action as 0.75, so it begins at its end state.
        m_pOther->update(1 - time);
    }
}

CCActionInterval* CCReverseTime::reverse()
{
    return static_cast<CCActionInterval*>(m_pOther->copy()->autorelease());
}

NS_CC_END
