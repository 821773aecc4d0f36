/*
 * Rotates a node to given angles on two axes. On start, shortestTurn reduces each current angle to
 * less than one full turn and works out the signed difference to the destination; update then
 * interpolates from that reduced start.
 */
#include "actions/CCRotateTo.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

namespace {

/** The node's angle brought into (-360, 360) and the shortest turn from it to the destination. */
void shortestTurn(float current, float destination, float& start, float& diff)
{
    // fmodf keeps the sign of the dividend: 450 becomes 90 and -450 becomes -90.
    start = current > 0 ? fmodf(current, 360.0f) : fmodf(current, -360.0f);
    diff = destination - start;
    // From 350 to 10 the difference is -340, which the next test turns into 20. From 10 to 350 it
    // is 340, which becomes -20 here. Exactly 180 either way is left as it is.
    if (diff > 180)
    {
        diff -= 360;
    }
    if (diff < -180)
    {
        diff += 360;
    }
}

}  // namespace

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngle)
{
    return ccCreateInterval<CCRotateTo>(fDuration, fDeltaAngle);
}

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    return ccCreateInterval<CCRotateTo>(fDuration, fDeltaAngleX, fDeltaAngleY);
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngle)
{
    return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    if (!CCActionInterval::initWithDuration(fDuration))
    {
        return false;
    }
    m_fDstAngleX = fDeltaAngleX;
    m_fDstAngleY = fDeltaAngleY;
    return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCRotateTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy.get();
}

void CCRotateTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget)
    {
        return;
    }
    shortestTurn(pTarget->getRotationX(), m_fDstAngleX, m_fStartAngleX, m_fDiffAngleX);
    shortestTurn(pTarget->getRotationY(), m_fDstAngleY, m_fStartAngleY, m_fDiffAngleY);
}

void CCRotateTo::update(float time)
{
    if (m_pTarget)
    {
        // The final value can differ from the destination by a full turn: 350 plus 20 ends at 370
        // for a destination of 10.
        m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * time);
        m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * time);
    }
}

NS_CC_END
