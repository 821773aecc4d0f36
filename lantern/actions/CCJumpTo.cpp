/*
 * Turns a jump by a delta into a jump to a fixed point, by working out the delta when the action
 * starts and leaving the motion to the inherited update.
 */
#include "actions/CCJumpTo.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    return ccCreateInterval<CCJumpTo>(duration, position, height, jumps);
}

bool CCJumpTo::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    // Until the first start the delta holds the end position.
    if (!CCJumpBy::initWithDuration(duration, position, height, jumps))
    {
        return false;
    }
    // Kept apart from m_delta, which each start overwrites. Copies are built from this value too,
    // so they aim at the same point.
    m_endPosition = position;
    return true;
}

CCObject* CCJumpTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCJumpTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_endPosition, m_height, m_nJumps);
    return copy.get();
}

void CCJumpTo::startWithTarget(CCNode* pTarget)
{
    CCJumpBy::startWithTarget(pTarget);
    // Must follow the base start, which records m_startPosition: from (10, 0) to (100, 40) the
    // delta is (90, 40).
    m_delta = m_endPosition - m_startPosition;
}

NS_CC_END
