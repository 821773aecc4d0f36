/*
 * Eases an inner action in and out along two half-size circular arcs, one for each half of the
 * time.
 */
#include "extensions/Studio/Action/CCEaseCircleActionInOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseCircleActionInOut* CCEaseCircleActionInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseCircleActionInOut>(pAction);
}

CCObject* CCEaseCircleActionInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseCircleActionInOut>(pZone);
}

void CCEaseCircleActionInOut::update(float time)
{
    const float u = time * 2;
    if (u < 1)
    {
        m_pInner->update(static_cast<float>(0.5 * (1 - std::sqrt(1.0 - u * u))));
        return;
    }
    // Shifts the second half to -1..0: time 0.7 gives v = -0.6 and progress 0.9, mirroring 0.1 at
    // time 0.3.
    const float v = u - 2;
    m_pInner->update(static_cast<float>(0.5 * (1 + std::sqrt(1.0 - v * v))));
}

CCActionInterval* CCEaseCircleActionInOut::reverse()
{
    return CCEaseCircleActionInOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
