/*
 * Eases an inner action in by the fourth power of the time.
 */
#include "extensions/Studio/Action/CCEaseQuarticActionIn.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuarticActionIn* CCEaseQuarticActionIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuarticActionIn>(pAction);
}

CCObject* CCEaseQuarticActionIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuarticActionIn>(pZone);
}

void CCEaseQuarticActionIn::update(float time)
{
    // Time 0.5 yields only 0.0625, so most of the movement falls in the second half of the
    // duration.
    m_pInner->update(powf(time, 4));
}

CCActionInterval* CCEaseQuarticActionIn::reverse()
{
    return CCEaseQuarticActionIn::create(m_pInner->reverse());
}

NS_CC_EXT_END
