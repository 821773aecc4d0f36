/*
 * Stores a position at init and hands it to the target in update, where the time fraction plays no
 * part.
 */
#include "actions/CCPlace.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCPlace* CCPlace::create(const CCPoint& pos)
{
    return ccCreateIfInit<CCPlace>([&](CCPlace* pRet) { return pRet->initWithPosition(pos); });
}

bool CCPlace::initWithPosition(const CCPoint& pos)
{
    m_tPosition = pos;
    return true;
}

CCObject* CCPlace::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCPlace> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    // The position belongs to this class, so the copy receives it here.
    copy->initWithPosition(m_tPosition);
    return copy.get();
}

void CCPlace::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget)
    {
        m_pTarget->setPosition(m_tPosition);
    }
}

NS_CC_END
