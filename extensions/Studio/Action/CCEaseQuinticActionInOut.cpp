/*
 * Eases an inner action in and out with one fifth-power curve for each half of the time.
 */
#include "extensions/Studio/Action/CCEaseQuinticActionInOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuinticActionInOut* CCEaseQuinticActionInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuinticActionInOut>(pAction);
}

CCObject* CCEaseQuinticActionInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuinticActionInOut>(pZone);
}

void CCEaseQuinticActionInOut::update(float time)
{
    // The odd power keeps u - 2 negative, so the second half adds: time 0.75 gives 1 - 0.015625 =
    // 0.984375.
    const float u = time * 2;
    if (u < 1)
        m_pInner->update(0.5f * powf(u, 5));
    else
        m_pInner->update(1 + 0.5f * powf(u - 2, 5));
}

CCActionInterval* CCEaseQuinticActionInOut::reverse()
{
    return CCEaseQuinticActionInOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
