/*
 * Eases an inner action out by a fifth-power curve that slows towards the end.
 */
#include "extensions/Studio/Action/CCEaseQuinticActionOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuinticActionOut* CCEaseQuinticActionOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuinticActionOut>(pAction);
}

CCObject* CCEaseQuinticActionOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuinticActionOut>(pZone);
}

void CCEaseQuinticActionOut::update(float time)
{
    // The power of the negative time - 1 is negative too: time 0.5 gives 1 - 0.03125 = 0.96875.
    m_pInner->update(1 + powf(time - 1, 5));
}

CCActionInterval* CCEaseQuinticActionOut::reverse()
{
    return CCEaseQuinticActionOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
