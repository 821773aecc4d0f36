/*
 * Feeds the inner action half a cosine wave, scaled to run from 0 to 1.
 */
#include "actions/CCEaseSineInOut.h"

#include <cmath>

NS_CC_BEGIN

CCEaseSineInOut* CCEaseSineInOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseSineInOut>(pAction);
}

CCObject* CCEaseSineInOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseSineInOut>(pZone);
}

void CCEaseSineInOut::update(float time)
{
    // Time 0.25 gives about 0.146 and 0.75 about 0.854; the symmetry lets reverse use this same
    // class.
    m_pInner->update(-0.5f * (cosf(static_cast<float>(M_PI) * time) - 1));
}

CCActionInterval* CCEaseSineInOut::reverse()
{
    return CCEaseSineInOut::create(m_pInner->reverse());
}

NS_CC_END
