/*
 * Moves a node by a fixed delta spread evenly over the duration. startWithTarget records the
 * starting point, and update hands ccMoveStacked the share of the delta due at that time, counted
 * from the start rather than from the last frame.
 */
#include "actions/CCMoveBy.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition)
{
    return ccCreateInterval<CCMoveBy>(duration, deltaPosition);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_positionDelta = deltaPosition;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCMoveBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy.get();
}

void CCMoveBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        // Both are reset at each start, so a repeated move begins from where the node now stands.
        m_previousPosition = m_startPosition = pTarget->getPosition();
    }
}

void CCMoveBy::update(float time)
{
    if (CCNode* target = m_pTarget.get())
    {
        // The start and previous positions go in together so that movement from other actions can
        // be taken over.
        ccMoveStacked(target, m_startPosition, m_previousPosition, m_positionDelta * time);
    }
}

CCActionInterval* CCMoveBy::reverse()
{
    return CCMoveBy::create(m_fDuration, CCPoint(-m_positionDelta.x, -m_positionDelta.y));
}

NS_CC_END
