/*
 * Moves a node along a straight line with a chain of equal parabolic arcs added to its y.
 * startWithTarget records where the node stands, and update computes the whole offset from that
 * point for the given time, so skipped frames do not change the path.
 */
#include "actions/CCJumpBy.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    return ccCreateInterval<CCJumpBy>(duration, position, height, jumps);
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCJumpBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy.get();
}

void CCJumpBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        // Both positions begin equal, so the first update finds no outside movement to take over.
        m_previousPos = m_startPosition = pTarget->getPosition();
    }
}

void CCJumpBy::update(float t)
{
    if (m_pTarget)
    {
        const float frac = fmodf(t * m_nJumps, 1.0f);
        // The factor 4 scales the peak of frac * (1 - frac), which is 0.25, up to the full height.
        // With height 50 and 2 jumps, t = 0.25 gives frac 0.5 and y = 50; t = 0.5 gives frac 0,
        // back on the line.
        float y = m_height * 4 * frac * (1 - frac);
        y += m_delta.y * t;
        const float x = m_delta.x * t;
        ccMoveStacked(m_pTarget.get(), m_startPosition, m_previousPos, CCPoint(x, y));
    }
}

CCActionInterval* CCJumpBy::reverse()
{
    return CCJumpBy::create(m_fDuration, CCPoint(-m_delta.x, -m_delta.y), m_height, m_nJumps);
}

NS_CC_END
