/*
 * Eases an inner action out along a parabola that flattens towards the end.
 */
#include "extensions/Studio/Action/CCEaseQuadraticActionOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseQuadraticActionOut* CCEaseQuadraticActionOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseQuadraticActionOut>(pAction);
}

CCObject* CCEaseQuadraticActionOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseQuadraticActionOut>(pZone);
}

void CCEaseQuadraticActionOut::update(float time)
{
    // Equals 1 - (1 - time) squared: time 0.5 gives 0.75, and 0 and 1 map to themselves.
    m_pInner->update(-time * (time - 2));
}

CCActionInterval* CCEaseQuadraticActionOut::reverse()
{
    return CCEaseQuadraticActionOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
