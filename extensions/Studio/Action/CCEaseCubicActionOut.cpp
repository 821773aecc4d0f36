/*
 * Eases an inner action out by a cubic curve that slows towards the end.
 */
#include "extensions/Studio/Action/CCEaseCubicActionOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseCubicActionOut* CCEaseCubicActionOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseCubicActionOut>(pAction);
}

CCObject* CCEaseCubicActionOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseCubicActionOut>(pZone);
}

void CCEaseCubicActionOut::update(float time)
{
    // The cube keeps the minus sign of time - 1, hence the plus: time 0.5 gives 1 - 0.125 = 0.875.
    m_pInner->update(1 + powf(time - 1, 3));
}

CCActionInterval* CCEaseCubicActionOut::reverse()
{
    return CCEaseCubicActionOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
