/*
 * Raises time to the inverse of the inherited rate for the inner action.
 */
#include "actions/CCEaseOut.h"

#include <cmath>

NS_CC_BEGIN

CCEaseOut* CCEaseOut::create(CCActionInterval* pAction, float fRate)
{
    return createEase<CCEaseOut>(pAction, fRate);
}

CCObject* CCEaseOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseOut>(pZone, m_fRate);
}

void CCEaseOut::update(float time)
{
    // With rate 2, time 0.25 becomes 0.5, so the inner action runs ahead early.
    m_pInner->update(powf(time, 1 / m_fRate));
}

CCActionInterval* CCEaseOut::reverse()
{
    return CCEaseOut::create(m_pInner->reverse(), 1 / m_fRate);
}

NS_CC_END
