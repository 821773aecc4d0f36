/*
 * Moves a node along a cubic Bezier curve whose points are offsets from where the node stood at
 * start. Each update evaluates the curve per axis and passes the offset to ccMoveStacked, together
 * with the start and previous positions recorded by startWithTarget.
 */
#include "actions/CCBezierBy.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

namespace {

float bezierat(float a, float b, float c, float d, float t)
{
    // The four weights add up to 1. At t 0.5 they are 0.125, 0.375, 0.375 and 0.125, so 0, 10, 20,
    // 30 give 15.
    return powf(1 - t, 3) * a + 3 * t * powf(1 - t, 2) * b + 3 * powf(t, 2) * (1 - t) * c + powf(t, 3) * d;
}

}  // namespace

CCBezierBy* CCBezierBy::create(float t, const ccBezierConfig& c)
{
    return ccCreateInterval<CCBezierBy>(t, c);
}

bool CCBezierBy::initWithDuration(float t, const ccBezierConfig& c)
{
    if (!CCActionInterval::initWithDuration(t))
    {
        return false;
    }
    m_sConfig = c;
    return true;
}

CCObject* CCBezierBy::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCBezierBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sConfig);
    return copy.get();
}

void CCBezierBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        m_previousPosition = m_startPosition = pTarget->getPosition();
    }
}

void CCBezierBy::update(float time)
{
    if (m_pTarget)
    {
        const float x = bezierat(0, m_sConfig.controlPoint_1.x, m_sConfig.controlPoint_2.x, m_sConfig.endPosition.x, time);
        const float y = bezierat(0, m_sConfig.controlPoint_1.y, m_sConfig.controlPoint_2.y, m_sConfig.endPosition.y, time);
        ccMoveStacked(m_pTarget.get(), m_startPosition, m_previousPosition, CCPoint(x, y));
    }
}

CCActionInterval* CCBezierBy::reverse()
{
    ccBezierConfig r;
    r.endPosition = -m_sConfig.endPosition;
    // The control points swap and are measured from the old end: with x values of 20, 70 and end
    // 100, the reverse has -30, -80 and end -100.
    r.controlPoint_1 = m_sConfig.controlPoint_2 - m_sConfig.endPosition;
    r.controlPoint_2 = m_sConfig.controlPoint_1 - m_sConfig.endPosition;
    return CCBezierBy::create(m_fDuration, r);
}

NS_CC_END
