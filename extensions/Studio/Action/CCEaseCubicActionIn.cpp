/*
 * Eases an inner action in by the cube of the time.
 */
#include "extensions/Studio/Action/CCEaseCubicActionIn.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseCubicActionIn* CCEaseCubicActionIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseCubicActionIn>(pAction);
}

CCObject* CCEaseCubicActionIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseCubicActionIn>(pZone);
}

void CCEaseCubicActionIn::update(float time)
{
    // Time 0.5 yields 0.125, so half the duration covers an eighth of the way; 0 and 1 stay fixed.
    m_pInner->update(powf(time, 3));
}

CCActionInterval* CCEaseCubicActionIn::reverse()
{
    return CCEaseCubicActionIn::create(m_pInner->reverse());
}

NS_CC_EXT_END
