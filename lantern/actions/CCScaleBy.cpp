/*
 * Scales a node by factors, reusing the fields and update of CCScaleTo and replacing the deltas at
 * start.
 */
#include "actions/CCScaleBy.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCScaleBy* CCScaleBy::create(float duration, float s)
{
    return create(duration, s, s);
}

CCScaleBy* CCScaleBy::create(float duration, float sx, float sy)
{
    return ccCreateInterval<CCScaleBy>(duration, sx, sy);
}

CCObject* CCScaleBy::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCScaleBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy.get();
}

void CCScaleBy::startWithTarget(CCNode* pTarget)
{
    // Has to come first: it records the start scales used below.
    CCScaleTo::startWithTarget(pTarget);
    // The end scales hold the factors.
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    // A start scale of 2 with factor 1.5 gives a delta of 1, ending at 3.
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

CCActionInterval* CCScaleBy::reverse()
{
    return CCScaleBy::create(m_fDuration, 1 / m_fEndScaleX, 1 / m_fEndScaleY);
}

NS_CC_END
