/*
 * Moves the target's opacity in a straight line to a fixed end value, from a start value read when
 * the action begins.
 */
#include "actions/CCFadeTo.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCFadeTo* CCFadeTo::create(float duration, uint8_t opacity)
{
    return ccCreateInterval<CCFadeTo>(duration, opacity);
}

bool CCFadeTo::initWithDuration(float duration, uint8_t opacity)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFadeTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The start opacity is not carried over, because startWithTarget reads it afresh.
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy.get();
}

void CCFadeTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        m_fromOpacity = pTarget->getOpacity();
    }
}

void CCFadeTo::update(float time)
{
    if (m_pTarget)
    {
        // From 200 to 100, time 0.25 gives 175; the byte difference is computed as int, so fading
        // down works too.
        m_pTarget->setOpacity(ccTruncateToByte(m_fromOpacity + (m_toOpacity - m_fromOpacity) * time));
    }
}

NS_CC_END
