/*
 * Moves a target's two skew angles in a straight line from their values at start to given absolute
 * angles. Starting derives a start and a delta for each axis, and update sets start + delta * time
 * without reading the node's skew again.
 */
#include "actions/CCSkewTo.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

namespace {

/** The start angle reduced by the period (keeping its sign) and the change to the end, wrapped
 *  into [-180, 180]. */
void skewFrom(float current, float period, float end, float& start, float& delta)
{
    // fmodf takes the sign of its first argument, so with a period of 180 an angle of 200 becomes
    // 20 and -200 becomes -20.
    start = current > 0 ? fmodf(current, period) : fmodf(current, -period);
    delta = end - start;
    // A start of 350 and an end of 10 differ by -340; adding a full turn makes that 20, the short
    // way round.
    if (delta > 180)
    {
        delta -= 360;
    }
    if (delta < -180)
    {
        delta += 360;
    }
}

}  // namespace

CCSkewTo* CCSkewTo::create(float t, float sx, float sy)
{
    return ccCreateIfInit<CCSkewTo>([&](CCSkewTo* pSkewTo) { return pSkewTo->initWithDuration(t, sx, sy); });
}

bool CCSkewTo::initWithDuration(float t, float sx, float sy)
{
    if (!CCActionInterval::initWithDuration(t))
    {
        return false;
    }
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

CCObject* CCSkewTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCSkewTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return copy.get();
}

void CCSkewTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    // Without a target the start angles and deltas keep their earlier values.
    if (!pTarget)
    {
        return;
    }
    // X is reduced by 180, Y by 360.
    skewFrom(pTarget->getSkewX(), 180.0f, m_fEndSkewX, m_fStartSkewX, m_fDeltaX);
    skewFrom(pTarget->getSkewY(), 360.0f, m_fEndSkewY, m_fStartSkewY, m_fDeltaY);
}

void CCSkewTo::update(float time)
{
    if (m_pTarget)
    {
        m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * time);
        m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * time);
    }
}

NS_CC_END
