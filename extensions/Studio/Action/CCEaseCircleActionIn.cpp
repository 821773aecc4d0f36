/*
 * Eases an inner action in along a circular arc, slow at first and fastest at the end.
 */
#include "extensions/Studio/Action/CCEaseCircleActionIn.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseCircleActionIn* CCEaseCircleActionIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseCircleActionIn>(pAction);
}

CCObject* CCEaseCircleActionIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseCircleActionIn>(pZone);
}

void CCEaseCircleActionIn::update(float time)
{
    // Time 0.6 gives 1 - 0.8 = 0.2; beyond 1 the root would be NaN.
    m_pInner->update(static_cast<float>(1 - std::sqrt(1.0 - time * time)));
}

CCActionInterval* CCEaseCircleActionIn::reverse()
{
    return CCEaseCircleActionIn::create(m_pInner->reverse());
}

NS_CC_EXT_END
