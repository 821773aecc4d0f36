/*
 * Feeds the inner action the shared bounce curve as it is, so it reaches its end early and
 * rebounds.
 */
#include "actions/CCEaseBounceOut.h"

#include "actions/CCEaseBounceIn.h"

NS_CC_BEGIN

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* pAction)
{
    return createEase<CCEaseBounceOut>(pAction);
}

CCObject* CCEaseBounceOut::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseBounceOut>(pZone);
}

void CCEaseBounceOut::update(float time)
{
    m_pInner->update(bounceTime(time));
}

CCActionInterval* CCEaseBounceOut::reverse()
{
    // The ease is swapped too, because bounces that ended the motion must now begin it.
    return CCEaseBounceIn::create(m_pInner->reverse());
}

NS_CC_END
