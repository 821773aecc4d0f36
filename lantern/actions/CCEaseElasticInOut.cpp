/*
 * Warps time with a growing oscillation in the first half and a fading one in the second, each at
 * half size.
 */
#include "actions/CCEaseElasticInOut.h"

#include <cmath>

NS_CC_BEGIN

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* pAction)
{
    return create(pAction, 0.3f);
}

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* pAction, float fPeriod)
{
    return createEase<CCEaseElasticInOut>(pAction, fPeriod);
}

CCObject* CCEaseElasticInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseElasticInOut>(pZone, m_fPeriod);
}

void CCEaseElasticInOut::update(float time)
{
    float newT = 0;
    if (time == 0 || time == 1)
    {
        newT = time;
    }
    else
    {
        time = time * 2;
        // A zero period would be divided by below. The replacement is stored, so later copies and
        // the reverse get it too.
        if (!m_fPeriod)
        {
            m_fPeriod = 0.3f * 1.5f;
        }
        const float s = m_fPeriod / 4;
        // Time now runs from -1 to 1 and its sign picks the half: 0.25 became -0.5, 0.75 became
        // 0.5.
        time = time - 1;
        if (time < 0)
        {
            newT = -0.5f * powf(2, 10 * time) * sinf((time - s) * static_cast<float>(M_PI) * 2 / m_fPeriod);
        }
        else
        {
            // At the midpoint the sine is -1, giving -0.5 + 1 = 0.5, so the halves meet without a
            // jump.
            newT = powf(2, -10 * time) * sinf((time - s) * static_cast<float>(M_PI) * 2 / m_fPeriod) * 0.5f + 1;
        }
    }
    m_pInner->update(newT);
}

CCActionInterval* CCEaseElasticInOut::reverse()
{
    return CCEaseElasticInOut::create(m_pInner->reverse(), m_fPeriod);
}

NS_CC_END
