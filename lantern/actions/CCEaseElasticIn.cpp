/*
 * Warps time with a sine whose swing grows exponentially towards the end, then hands the result to
 * the inner action.
 */
#include "actions/CCEaseElasticIn.h"

#include <cmath>

#include "actions/CCEaseElasticOut.h"

NS_CC_BEGIN

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* pAction)
{
    return create(pAction, 0.3f);
}

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* pAction, float fPeriod)
{
    return createEase<CCEaseElasticIn>(pAction, fPeriod);
}

CCObject* CCEaseElasticIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseElasticIn>(pZone, m_fPeriod);
}

void CCEaseElasticIn::update(float time)
{
    float newT = 0;
    // The ends are passed through exactly: with period 0.3 the formula gives about -0.0005 at time
    // 0.
    if (time == 0 || time == 1)
    {
        newT = time;
    }
    else
    {
        // The quarter-period shift puts the sine at -1 when time is 1, which the leading minus
        // turns into an end value of 1.
        const float s = m_fPeriod / 4;
        time = time - 1;
        newT = -powf(2, 10 * time) * sinf((time - s) * static_cast<float>(M_PI) * 2 / m_fPeriod);
    }
    m_pInner->update(newT);
}

CCActionInterval* CCEaseElasticIn::reverse()
{
    return CCEaseElasticOut::create(m_pInner->reverse(), m_fPeriod);
}

NS_CC_END
