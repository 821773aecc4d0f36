/*
 * Eases an inner action out along a circular arc, fastest at the start and slowing to the end.
 */
#include "extensions/Studio/Action/CCEaseCircleActionOut.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCEaseCircleActionOut* CCEaseCircleActionOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseCircleActionOut>(pAction);
}

CCObject* CCEaseCircleActionOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseCircleActionOut>(pZone);
}

void CCEaseCircleActionOut::update(float time)
{
    // Runs from -1 to 0, so time 0.4 gives v = -0.6 and progress 0.8.
    const float v = time - 1;
    m_pInner->update(static_cast<float>(std::sqrt(1.0 - v * v)));
}

CCActionInterval* CCEaseCircleActionOut::reverse()
{
    return CCEaseCircleActionOut::create(m_pInner->reverse());
}

NS_CC_EXT_END
