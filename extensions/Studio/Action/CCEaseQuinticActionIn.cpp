/*
 * Eases an inner action in by the fifth power of the time.
 */
#include "extensions/Studio/Action/CCEaseQuinticActionIn.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuinticActionIn* CCEaseQuinticActionIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuinticActionIn>(pAction);
}

CCObject* CCEaseQuinticActionIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuinticActionIn>(pZone);
}

void CCEaseQuinticActionIn::update(float time)
{
    // Time 0.5 yields only 0.03125, so the inner action barely moves during the first half of the
    // duration.
    m_pInner->update(powf(time, 5));
}

CCActionInterval* CCEaseQuinticActionIn::reverse()
{
    return CCEaseQuinticActionIn::create(m_pInner->reverse());
}

NS_CC_EXT_END
