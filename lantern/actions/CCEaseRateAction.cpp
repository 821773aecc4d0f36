/*
 * Stores the rate beside the wrapped action and hands it on to copies, inverted for reversed
 * actions.
 */
#include "actions/CCEaseRateAction.h"

NS_CC_BEGIN

CCEaseRateAction* CCEaseRateAction::create(CCActionInterval* pAction, float fRate)
{
    return createEase<CCEaseRateAction>(pAction, fRate);
}

bool CCEaseRateAction::initWithAction(CCActionInterval* pAction, float fRate)
{
    // The base takes the action first; if it refuses, the rate stays as it was and the failure is
    // passed up.
    if (!CCActionEase::initWithAction(pAction))
    {
        return false;
    }
    m_fRate = fRate;
    return true;
}

CCObject* CCEaseRateAction::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseRateAction>(pZone, m_fRate);
}

CCActionInterval* CCEaseRateAction::reverse()
{
    return CCEaseRateAction::create(m_pInner->reverse(), 1 / m_fRate);
}

NS_CC_END
