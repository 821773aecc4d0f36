/*
 * Moves a node along a cardinal spline. startWithTarget() divides the time evenly over the
 * segments, update() picks the segment and the position within it, ccCardinalSplineAt() blends
 * four neighbouring points, and the virtual updatePosition() places the node. m_previousPosition
 * holds where the action last put the node, so a difference at the next update shows a move made
 * by someone else.
 */
#include "actions/CCCardinalSplineTo.h"

#include <algorithm>

#include "base_nodes/CCNode.h"
#include "cocoa/CCPointArray.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCPoint ccCardinalSplineAt(const CCPoint& p0, const CCPoint& p1, const CCPoint& p2, const CCPoint& p3,
                           float tension, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Scales the tangents: 0.5 at tension 0, and 0 at tension 1, where they vanish.
    const float s = (1 - tension) / 2;

    // The four weights sum to 1. At t = 0 only b2 is left and at t = 1 only b3, so the curve
    // passes through p1 and p2.
    const float b1 = s * ((-t3 + (2 * t2)) - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);

    const float x = p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4;
    const float y = p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4;
    return CCPoint(x, y);
}

CCCardinalSplineTo::CCCardinalSplineTo()
    : m_fDeltaT(0)
    , m_fTension(0)
{
}

CCCardinalSplineTo::~CCCardinalSplineTo() {}

CCCardinalSplineTo* CCCardinalSplineTo::create(float duration, CCPointArray* points, float tension)
{
    return ccCreateIfInit<CCCardinalSplineTo>([&](CCCardinalSplineTo* pAction) { return pAction->initWithDuration(duration, points, tension); });
}

bool CCCardinalSplineTo::initWithDuration(float duration, CCPointArray* points, float tension)
{
    CCAssertOrReturn(points && points->count() > 0,
                     "Invalid configuration. It must at least have one control point", false);
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    setPoints(points);
    m_fTension = tension;
    return true;
}

void CCCardinalSplineTo::setPoints(CCPointArray* points)
{
    m_pPoints.set(this, points, "CCCardinalSplineTo::setPoints");
}

CCObject* CCCardinalSplineTo::copyWithZone(CCZone* pZone)
{
    // The time step and tracked positions are not copied; the copy sets them in its own
    // startWithTarget().
    return copyAs<CCCardinalSplineTo>(pZone);
}

void CCCardinalSplineTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    const unsigned int count = m_pPoints->count();
    // One point (or none left in a shared array) has no segment to divide the time over.
    m_fDeltaT = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
    if (pTarget)
    {
        m_previousPosition = pTarget->getPosition();
    }
    // Cleared so that a rerun does not inherit moves gathered in an earlier run.
    m_accumulatedDiff = CCPointZero;
}

void CCCardinalSplineTo::update(float time)
{
    // updatePosition() uses the target without a check, so the guard has to be here.
    if (!m_pTarget)
    {
        return;
    }
    const unsigned int count = m_pPoints->count();
    CCPoint newPos;
    if (count <= 1)
    {
        newPos = m_pPoints->get(0);
    }
    else
    {
        unsigned int p;
        float lt;
        if (time == 1)
        {
            p = count - 1;
            lt = 1;
        }
        else
        {
            // Eases may pass times outside 0..1: the segment index stays within the points.
            const float segment = time / m_fDeltaT;
            p = segment > 0 ? static_cast<unsigned int>(std::min(segment, static_cast<float>(count))) : 0;
            // With 5 points m_fDeltaT is 0.25: time 0.6 gives segment 2.4, so p = 2 and lt = (0.6
            // - 0.5) / 0.25 = 0.4.
            lt = (time - m_fDeltaT * static_cast<float>(p)) / m_fDeltaT;
        }
        const CCPoint pp0 = m_pPoints->get(p == 0 ? 0 : p - 1);
        const CCPoint pp1 = m_pPoints->get(p);
        // Relies on get() accepting indices past the last point: at time 1, p + 1 equals count.
        const CCPoint pp2 = m_pPoints->get(p + 1);
        const CCPoint pp3 = m_pPoints->get(p + 2);
        newPos = ccCardinalSplineAt(pp0, pp1, pp2, pp3, m_fTension, lt);
    }

    const CCPoint diff = m_pTarget->getPosition() - m_previousPosition;
    if (diff.x != 0 || diff.y != 0)
    {
        m_accumulatedDiff = m_accumulatedDiff + diff;
        newPos = newPos + m_accumulatedDiff;
    }
    updatePosition(newPos);
}

void CCCardinalSplineTo::updatePosition(CCPoint& newPos)
{
    m_pTarget->setPosition(newPos);
    // Without this the next update would take the action's own step for a move by someone else.
    m_previousPosition = newPos;
}

CCActionInterval* CCCardinalSplineTo::reverse()
{
    return CCCardinalSplineTo::create(m_fDuration, m_pPoints->reverse(), m_fTension);
}

NS_CC_END
