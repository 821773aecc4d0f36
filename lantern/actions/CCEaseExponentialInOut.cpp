/*
 * Eases the inner action with a power of two in each half; the halves mirror each other, so
 * reverse needs no partner class.
 */
#include "actions/CCEaseExponentialInOut.h"

#include <cmath>

NS_CC_BEGIN

CCEaseExponentialInOut* CCEaseExponentialInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseExponentialInOut>(pAction);
}

CCObject* CCEaseExponentialInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseExponentialInOut>(pZone);
}

void CCEaseExponentialInOut::update(float time)
{
    // Doubled time picks the half: 0.5 becomes 1 and gives 0.5, while 0 and 1 give about 0.0005
    // and 0.9995.
    time /= 0.5f;
    if (time < 1)
    {
        time = 0.5f * powf(2, 10 * (time - 1));
    }
    else
    {
        time = 0.5f * (-powf(2, -10 * (time - 1)) + 2);
    }
    m_pInner->update(time);
}

CCActionInterval* CCEaseExponentialInOut::reverse()
{
    return CCEaseExponentialInOut::create(m_pInner->reverse());
}

NS_CC_END
