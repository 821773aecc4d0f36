/*
 * Drives the wrapped action fast at first, along 1 - 2^(-10t).
 */
#include "actions/CCEaseExponentialOut.h"

#include <cmath>

#include "actions/CCEaseExponentialIn.h"

NS_CC_BEGIN

CCEaseExponentialOut* CCEaseExponentialOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseExponentialOut>(pAction);
}

CCObject* CCEaseExponentialOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseExponentialOut>(pZone);
}

void CCEaseExponentialOut::update(float time)
{
    // The formula alone would end at 1 - 2^-10, about 0.999, so time 1 is passed on exactly.
    m_pInner->update(time == 1 ? 1 : (-powf(2, -10 * time / 1) + 1));
}

CCActionInterval* CCEaseExponentialOut::reverse()
{
    return CCEaseExponentialIn::create(m_pInner->reverse());
}

NS_CC_END
