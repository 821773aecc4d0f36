/*
 * Feeds the inner action 1 - cos(t * pi / 2), which starts flat.
 */
#include "actions/CCEaseSineIn.h"

#include <cmath>

#include "actions/CCEaseSineOut.h"

NS_CC_BEGIN

CCEaseSineIn* CCEaseSineIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseSineIn>(pAction);
}

CCObject* CCEaseSineIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseSineIn>(pZone);
}

void CCEaseSineIn::update(float time)
{
    // Time 0.5 gives about 0.293, so the inner action is still behind at half time.
    m_pInner->update(-1 * cosf(time * static_cast<float>(M_PI_2)) + 1);
}

CCActionInterval* CCEaseSineIn::reverse()
{
    return CCEaseSineOut::create(m_pInner->reverse());
}

NS_CC_END
