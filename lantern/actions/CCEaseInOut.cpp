/*
 * Applies the rate curve to each half of the run, the second half mirroring the first.
 */
#include "actions/CCEaseInOut.h"

#include <cmath>

NS_CC_BEGIN

CCEaseInOut* CCEaseInOut::create(CCActionInterval* pAction, float fRate)
{
    return createEase<CCEaseInOut>(pAction, fRate);
}

CCObject* CCEaseInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseInOut>(pZone, m_fRate);
}

void CCEaseInOut::update(float time)
{
    // With rate 2, time 0.25 gives 0.125 and 0.75 gives 0.875; this symmetry lets reverse keep the
    // rate.
    time *= 2;
    if (time < 1)
    {
        m_pInner->update(0.5f * powf(time, m_fRate));
    }
    else
    {
        m_pInner->update(1.0f - 0.5f * powf(2 - time, m_fRate));
    }
}

CCActionInterval* CCEaseInOut::reverse()
{
    return CCEaseInOut::create(m_pInner->reverse(), m_fRate);
}

NS_CC_END
