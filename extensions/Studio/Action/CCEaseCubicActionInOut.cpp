/*
 * Eases an inner action in and out with one cubic curve for each half of the time.
 */
#include "extensions/Studio/Action/CCEaseCubicActionInOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseCubicActionInOut* CCEaseCubicActionInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseCubicActionInOut>(pAction);
}

CCObject* CCEaseCubicActionInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseCubicActionInOut>(pZone);
}

void CCEaseCubicActionInOut::update(float time)
{
    // Doubled time splits at 1: time 0.25 gives 0.0625 and time 0.75 gives 0.9375, with both
    // branches meeting at 0.5.
    const float u = time * 2;
    if (u < 1)
        m_pInner->update(0.5f * powf(u, 3));
    else
        m_pInner->update(1 + 0.5f * powf(u - 2, 3));
}

CCActionInterval* CCEaseCubicActionInOut::reverse()
{
    return CCEaseCubicActionInOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
