/*
 * Warps time with an oscillation around 1 that fades exponentially, so the inner action runs past
 * its end and swings back.
 */
#include "actions/CCEaseElasticOut.h"

#include <cmath>

#include "actions/CCEaseElasticIn.h"

NS_CC_BEGIN

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* pAction)
{
    return create(pAction, 0.3f);
}

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* pAction, float fPeriod)
{
    return createEase<CCEaseElasticOut>(pAction, fPeriod);
}

CCObject* CCEaseElasticOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseElasticOut>(pZone, m_fPeriod);
}

void CCEaseElasticOut::update(float time)
{
    float newT = 0;
    // The formula only comes near 1 at the end, about 1.0005 with period 0.3, so the ends bypass
    // it.
    if (time == 0 || time == 1)
    {
        newT = time;
    }
    else
    {
        // The quarter-period shift makes the sine -1 at time 0, so the curve sets out from -1 + 1
        // = 0.
        const float s = m_fPeriod / 4;
        newT = powf(2, -10 * time) * sinf((time - s) * static_cast<float>(M_PI) * 2 / m_fPeriod) + 1;
    }
    m_pInner->update(newT);
}

CCActionInterval* CCEaseElasticOut::reverse()
{
    return CCEaseElasticIn::create(m_pInner->reverse(), m_fPeriod);
}

NS_CC_END
