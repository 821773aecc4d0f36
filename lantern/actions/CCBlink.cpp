/*
 * Blinks a node by switching its visibility as time passes, having saved the visibility it had at
 * start so that stop can put it back.
 */
#include "actions/CCBlink.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCBlink* CCBlink::create(float duration, unsigned int uBlinks)
{
    return ccCreateInterval<CCBlink>(duration, uBlinks);
}

bool CCBlink::initWithDuration(float duration, unsigned int uBlinks)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_nTimes = uBlinks;
    return true;
}

CCObject* CCBlink::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCBlink> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_nTimes);
    return copy.get();
}

void CCBlink::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        m_bOriginalState = pTarget->isVisible();
    }
}

void CCBlink::stop()
{
    if (m_pTarget)
    {
        // Done before the base class's stop, which ends the target.
        m_pTarget->setVisible(m_bOriginalState);
    }
    CCActionInterval::stop();
}

void CCBlink::update(float time)
{
    // The final step (already done) changes nothing: stop restores the start visibility.
    if (m_pTarget && !isDone())
    {
        // Each blink is hidden for its first half and visible for its second: with 2 blinks the
        // slice is 0.5, so time 0.6 leaves 0.1 (hidden) and 0.9 leaves 0.4 (visible).
        const float slice = 1.0f / m_nTimes;
        const float m = fmodf(time, slice);
        m_pTarget->setVisible(m > slice / 2);
    }
}

CCActionInterval* CCBlink::reverse()
{
    return CCBlink::create(m_fDuration, m_nTimes);
}

NS_CC_END
