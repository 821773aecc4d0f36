/*
 * Warps the inner action's time with the shared bounce curve, flipped in both time and value.
 */
#include "actions/CCEaseBounceIn.h"

#include "actions/CCEaseBounceOut.h"

NS_CC_BEGIN

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseBounceIn>(pAction);
}

CCObject* CCEaseBounceIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseBounceIn>(pZone);
}

void CCEaseBounceIn::update(float time)
{
    // Time 0 gives 1 - bounceTime(1) = 0, and time 1 gives 1 - bounceTime(0) = 1.
    m_pInner->update(1 - bounceTime(1 - time));
}

CCActionInterval* CCEaseBounceIn::reverse()
{
    return CCEaseBounceOut::create(m_pInner->reverse());
}

NS_CC_END
