/*
 * Moves a node to a fixed point by turning it into a delta at start and leaving the motion to the
 * inherited update.
 */
#include "actions/CCMoveTo.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position)
{
    return ccCreateInterval<CCMoveTo>(duration, position);
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCMoveTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy.get();
}

void CCMoveTo::startWithTarget(CCNode* pTarget)
{
    CCMoveBy::startWithTarget(pTarget);
    if (pTarget)
    {
        // Measured from where the node stands now, so a rerun begun at the end point has a delta
        // of zero.
        m_positionDelta = m_endPosition - pTarget->getPosition();
    }
}

NS_CC_END
