/*
 * Eases an inner action in and out with one fourth-power curve for each half of the time.
 */
#include "extensions/Studio/Action/CCEaseQuarticActionInOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuarticActionInOut* CCEaseQuarticActionInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuarticActionInOut>(pAction);
}

CCObject* CCEaseQuarticActionInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuarticActionInOut>(pZone);
}

void CCEaseQuarticActionInOut::update(float time)
{
    // The even power drops the sign of u - 2, so the second half subtracts: time 0.75 gives 1 -
    // 0.03125 = 0.96875.
    const float u = time * 2;
    if (u < 1)
        m_pInner->update(0.5f * powf(u, 4));
    else
        m_pInner->update(1 - 0.5f * powf(u - 2, 4));
}

CCActionInterval* CCEaseQuarticActionInOut::reverse()
{
    return CCEaseQuarticActionInOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
