/*
 * Eases an inner action in by the square of the time.
 */
#include "extensions/Studio/Action/CCEaseQuadraticActionIn.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuadraticActionIn* CCEaseQuadraticActionIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuadraticActionIn>(pAction);
}

CCObject* CCEaseQuadraticActionIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuadraticActionIn>(pZone);
}

void CCEaseQuadraticActionIn::update(float time)
{
    m_pInner->update(powf(time, 2));
}

CCActionInterval* CCEaseQuadraticActionIn::reverse()
{
    // The reversed inner action gets the same ease-in, so the way back starts slowly too instead
    // of mirroring the timing.
    return CCEaseQuadraticActionIn::create(m_pInner->reverse());
}

NS_CC_EXT_END
