/*
 * Follows a Bezier curve given in absolute points by turning it into the relative curve that the
 * base class's update runs on.
 */
#include "actions/CCBezierTo.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCBezierTo* CCBezierTo::create(float t, const ccBezierConfig& c)
{
    return ccCreateInterval<CCBezierTo>(t, c);
}

bool CCBezierTo::initWithDuration(float t, const ccBezierConfig& c)
{
    if (!CCActionInterval::initWithDuration(t))
    {
        return false;
    }
    m_sToConfig = c;
    return true;
}

CCObject* CCBezierTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCBezierTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sToConfig);
    return copy.get();
}

void CCBezierTo::startWithTarget(CCNode* pTarget)
{
    CCBezierBy::startWithTarget(pTarget);
    // The base call above must have recorded the start position first. m_sToConfig stays absolute,
    // so a restart elsewhere still ends at the same point.
    m_sConfig.controlPoint_1 = m_sToConfig.controlPoint_1 - m_startPosition;
    m_sConfig.controlPoint_2 = m_sToConfig.controlPoint_2 - m_startPosition;
    m_sConfig.endPosition = m_sToConfig.endPosition - m_startPosition;
}

NS_CC_END
