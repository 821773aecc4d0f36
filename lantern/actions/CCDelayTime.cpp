/*
 * Lets time pass and does nothing else: update() has no effect, so the duration kept by the base
 * is all that copies and the reverse need to carry over.
 */
#include "actions/CCDelayTime.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCDelayTime* CCDelayTime::create(float d)
{
    return ccCreateIfInit<CCDelayTime>([&](CCDelayTime* pAction) { return pAction->initWithDuration(d); });
}

CCObject* CCDelayTime::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCDelayTime> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

void CCDelayTime::update(float time)
{
    CC_UNUSED_PARAM(time);
}

CCDelayTime* CCDelayTime::reverse()
{
    return CCDelayTime::create(m_fDuration);
}

NS_CC_END
