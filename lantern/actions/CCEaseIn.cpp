/*
 * Raises time to the inherited rate before passing it to the inner action.
 */
#include "actions/CCEaseIn.h"

#include <cmath>

NS_CC_BEGIN

CCEaseIn* CCEaseIn::create(CCActionInterval* pAction, float fRate)
{
    return createEase<CCEaseIn>(pAction, fRate);
}

CCObject* CCEaseIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseIn>(pZone, m_fRate);
}

void CCEaseIn::update(float time)
{
    // With rate 2, time 0.5 becomes 0.25; a rate of 1 changes nothing.
    m_pInner->update(powf(time, m_fRate));
}

CCActionInterval* CCEaseIn::reverse()
{
    return CCEaseIn::create(m_pInner->reverse(), 1 / m_fRate);
}

NS_CC_END
