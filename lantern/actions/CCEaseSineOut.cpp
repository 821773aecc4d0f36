/*
 * Feeds the inner action sin(t * pi / 2), which flattens towards the end.
 */
#include "actions/CCEaseSineOut.h"

#include <cmath>

#include "actions/CCEaseSineIn.h"

NS_CC_BEGIN

CCEaseSineOut* CCEaseSineOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseSineOut>(pAction);
}

CCObject* CCEaseSineOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseSineOut>(pZone);
}

void CCEaseSineOut::update(float time)
{
    // Time 0.5 gives about 0.707, so the inner action is already ahead at half time.
    m_pInner->update(sinf(time * static_cast<float>(M_PI_2)));
}

CCActionInterval* CCEaseSineOut::reverse()
{
    return CCEaseSineIn::create(m_pInner->reverse());
}

NS_CC_END
