/*
 * Joins two half-size back curves at the midpoint, so inner time dips below 0 early and passes 1
 * late.
 */
#include "actions/CCEaseBackInOut.h"

NS_CC_BEGIN

CCEaseBackInOut* CCEaseBackInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseBackInOut>(pAction);
}

CCObject* CCEaseBackInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseBackInOut>(pZone);
}

void CCEaseBackInOut::update(float time)
{
    const float overshoot = 1.70158f * 1.525f;
    time = time * 2;
    if (time < 1)
    {
        m_pInner->update((time * time * ((overshoot + 1) * time - overshoot)) / 2);
    }
    else
    {
        // Time now runs from -1 to 0, taking the curve from 0.5 at the join to 1 at the end.
        time = time - 2;
        m_pInner->update((time * time * ((overshoot + 1) * time + overshoot)) / 2 + 1);
    }
}

CCActionInterval* CCEaseBackInOut::reverse()
{
    return CCEaseBackInOut::create(m_pInner->reverse());
}

NS_CC_END
