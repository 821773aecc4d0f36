/*
 * Runs two finite-time actions side by side in an interval as long as the longer one. Init pads
 * the shorter child so that both span the same duration, which lets update pass one time to both
 * unchanged. Start and stop also go to both children, and longer lists are folded into nested
 * pairs of this type.
 */
#include "actions/CCSpawn.h"

#include "actions/ActionFold.h"
#include "actions/ActionHelpers.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2)
{
    return ccCreateIfInit<CCSpawn>([&](CCSpawn* pSpawn) { return pSpawn->initWithTwoActions(pAction1, pAction2); });
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* pAction1, ...)
{
    va_list params;
    va_start(params, pAction1);
    CCSpawn* pRet = CCSpawn::createWithVariableList(pAction1, params);
    va_end(params);
    return pRet;
}

CCSpawn* CCSpawn::createWithVariableList(CCFiniteTimeAction* pAction1, va_list args)
{
    return ccFoldActionList<CCSpawn>(pAction1, args);
}

CCSpawn* CCSpawn::create(CCArray* arrayOfActions) { return ccFoldActionArray<CCSpawn>(arrayOfActions, "CCSpawn"); }

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2)
{
    CCAssertOrReturn(pAction1 != nullptr, "pAction1 != __null", false);
    CCAssertOrReturn(pAction2 != nullptr, "pAction2 != __null", false);

    const float d1 = pAction1->getDuration();
    const float d2 = pAction2->getDuration();
    CCActionInterval::initWithDuration(d1 > d2 ? d1 : d2);

    // With durations of 3 and 1, the second child becomes a sequence of itself and a delay of 2.
    // Without the padding it would be stretched over all 3 seconds, since both children receive
    // the same time. Equal durations need no wrapper.
    if (d1 > d2)
    {
        pAction2 = CCSequence::createWithTwoActions(pAction2, CCDelayTime::create(d1 - d2));
    }
    else if (d1 < d2)
    {
        pAction1 = CCSequence::createWithTwoActions(pAction1, CCDelayTime::create(d2 - d1));
    }
    // A padding sequence past the nesting limit is refused (null).
    if (!pAction1 || !pAction2 || !nestOver(pAction1, pAction2))
    {
        return false;
    }
    m_pOne.setAtInit(pAction1);
    m_pTwo.setAtInit(pAction2);
    return true;
}

CCObject* CCSpawn::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCSpawn> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The stored children are copied together with any padding, so this init starts from durations
    // that already match, up to rounding.
    copy->initWithTwoActions(static_cast<CCFiniteTimeAction*>(m_pOne->copy()->autorelease()),
                             static_cast<CCFiniteTimeAction*>(m_pTwo->copy()->autorelease()));
    return copy.get();
}

void CCSpawn::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    startInner(m_pOne, pTarget);
    startInner(m_pTwo, pTarget);
}

void CCSpawn::stop()
{
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float t)
{
    if (m_pOne)
    {
        m_pOne->update(t);
    }
    if (m_pTwo)
    {
        m_pTwo->update(t);
    }
}

CCActionInterval* CCSpawn::reverse()
{
    // The children run together, so they keep their order here, unlike in a sequence.
    CCFiniteTimeAction* pOne = m_pOne->reverse();
    CCFiniteTimeAction* pTwo = m_pTwo->reverse();
    return (pOne && pTwo) ? CCSpawn::createWithTwoActions(pOne, pTwo) : nullptr;
}

NS_CC_END
