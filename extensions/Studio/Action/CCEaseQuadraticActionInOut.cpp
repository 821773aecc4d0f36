/*
 * Eases an inner action in and out with one parabola for each half of the time.
 */
#include "extensions/Studio/Action/CCEaseQuadraticActionInOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuadraticActionInOut* CCEaseQuadraticActionInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuadraticActionInOut>(pAction);
}

CCObject* CCEaseQuadraticActionInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuadraticActionInOut>(pZone);
}

void CCEaseQuadraticActionInOut::update(float time)
{
    float u = time * 2;
    if (u < 1)
    {
        m_pInner->update(0.5f * powf(u, 2));
        return;
    }
    // Restarts the second half at 0: time 0.75 gives u = 0.5 and progress 0.875, while time 0.5
    // gives 0.5, where the first half ends.
    u -= 1;
    m_pInner->update(-0.5f * (u * (u - 2) - 1));
}

CCActionInterval* CCEaseQuadraticActionInOut::reverse()
{
    return CCEaseQuadraticActionInOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
