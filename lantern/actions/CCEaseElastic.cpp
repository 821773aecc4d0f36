/*
 * Adds a period to the plain ease and carries it through creation and copying, for derived eases
 * to use in their curves.
 */
#include "actions/CCEaseElastic.h"

#include "platform/CCCommon.h"

NS_CC_BEGIN

CCEaseElastic* CCEaseElastic::create(CCActionInterval* pAction)
{
    return create(pAction, 0.3f);
}

CCEaseElastic* CCEaseElastic::create(CCActionInterval* pAction, float fPeriod)
{
    return createEase<CCEaseElastic>(pAction, fPeriod);
}

bool CCEaseElastic::initWithAction(CCActionInterval* pAction, float fPeriod)
{
    if (!CCActionEase::initWithAction(pAction))
    {
        return false;
    }
    m_fPeriod = fPeriod;
    return true;
}

CCObject* CCEaseElastic::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseElastic>(pZone, m_fPeriod);
}

CCActionInterval* CCEaseElastic::reverse()
{
    // Reached on a plain CCEaseElastic or from a derived class without its own reverse(); the
    // caller has to cope with null.
    CCAssert(0, "Override me");
    return nullptr;
}

NS_CC_END
