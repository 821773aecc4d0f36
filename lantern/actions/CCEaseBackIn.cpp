/*
 * Warps time with a cubic that first dips below 0 and passes the result to the inner action.
 */
#include "actions/CCEaseBackIn.h"

#include "actions/CCEaseBackOut.h"

NS_CC_BEGIN

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseBackIn>(pAction);
}

CCObject* CCEaseBackIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseBackIn>(pZone);
}

void CCEaseBackIn::update(float time)
{
    const float overshoot = 1.70158f;
    // Time 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088; 0 and 1 map to themselves.
    m_pInner->update(time * time * ((overshoot + 1) * time - overshoot));
}

CCActionInterval* CCEaseBackIn::reverse()
{
    return CCEaseBackOut::create(m_pInner->reverse());
}

NS_CC_END
