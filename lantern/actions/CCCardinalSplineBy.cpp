/*
 * Runs the cardinal spline relative to where the target stands at start. The base computes each
 * curve point from the offsets and hands it to updatePosition(), which shifts it by
 * m_startPosition before placing the node.
 */
#include "actions/CCCardinalSplineBy.h"

#include "base_nodes/CCNode.h"
#include "cocoa/CCPointArray.h"

NS_CC_BEGIN

CCCardinalSplineBy* CCCardinalSplineBy::create(float duration, CCPointArray* points, float tension)
{
    return ccCreateIfInit<CCCardinalSplineBy>([&](CCCardinalSplineBy* pAction) { return pAction->initWithDuration(duration, points, tension); });
}

CCObject* CCCardinalSplineBy::copyWithZone(CCZone* pZone)
{
    return copyAs<CCCardinalSplineBy>(pZone);
}

void CCCardinalSplineBy::startWithTarget(CCNode* pTarget)
{
    CCCardinalSplineTo::startWithTarget(pTarget);
    if (pTarget)
    {
        m_startPosition = pTarget->getPosition();
    }
}

void CCCardinalSplineBy::updatePosition(CCPoint& newPos)
{
    const CCPoint p = newPos + m_startPosition;
    m_pTarget->setPosition(p);
    // Must be the shifted position, because the base compares it with the node's real position to
    // detect moves by others.
    m_previousPosition = p;
}

CCActionInterval* CCCardinalSplineBy::reverse()
{
    // Works on a copy, since the steps overwrite the points and the array may be shared with other
    // actions.
    CCPointArray* copyConfig = static_cast<CCPointArray*>(m_pPoints->copy());
    const unsigned int count = copyConfig->count();

    // Absolute offsets into steps between neighbours.
    CCPoint p = copyConfig->get(0);
    for (unsigned int i = 1; i < count; ++i)
    {
        const CCPoint current = copyConfig->get(i);
        copyConfig->replace(current - p, i);
        p = current;
    }

    CCPointArray* reversed = copyConfig->reverse();
    copyConfig->release();

    // The last step becomes the (negated) start, then the steps are summed back, negated.
    if (count > 0)
    {
        p = reversed->get(count - 1);
        reversed->remove(count - 1);
        p = -p;
        reversed->insert(p, 0);
    }
    // Offsets 0, 10, 30 became steps 0, 10, 20 and then 0, 20, 10 here; summing them negated gives
    // 0, -20, -30.
    for (unsigned int i = 1; i < count; ++i)
    {
        const CCPoint abs = -reversed->get(i) + p;
        reversed->replace(abs, i);
        p = abs;
    }
    return CCCardinalSplineBy::create(m_fDuration, reversed, m_fTension);
}

NS_CC_END
