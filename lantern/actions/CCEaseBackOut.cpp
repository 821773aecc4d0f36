/*
 * Warps time with a cubic that carries inner time past 1 before it returns to 1 at the end.
 */
#include "actions/CCEaseBackOut.h"

#include "actions/CCEaseBackIn.h"

NS_CC_BEGIN

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseBackOut>(pAction);
}

CCObject* CCEaseBackOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseBackOut>(pZone);
}

void CCEaseBackOut::update(float time)
{
    const float overshoot = 1.70158f;
    // Shifted to -1..0: time 0.5 gives 0.25 * (-1.35079 + 1.70158) + 1, about 1.088.
    time = time - 1;
    m_pInner->update(time * time * ((overshoot + 1) * time + overshoot) + 1);
}

CCActionInterval* CCEaseBackOut::reverse()
{
    return CCEaseBackIn::create(m_pInner->reverse());
}

NS_CC_END
