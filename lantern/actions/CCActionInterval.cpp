/*
 * Turns the manager's delta times into progress. Starting resets the clock, each step advances it
 * and hands update a clamped fraction, and isDone compares the clock with the duration.
 */
#include "actions/CCActionInterval.h"

#include <algorithm>
#include <cfloat>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCActionInterval* CCActionInterval::create(float d)
{
    return ccCreateInterval<CCActionInterval>(d);
}

bool CCActionInterval::initWithDuration(float d)
{
    m_fDuration = d;
    if (m_fDuration == 0)
    {
        m_fDuration = FLT_EPSILON;
    }
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = nullptr;
    CCActionInterval* pCopy = nullptr;
    if (pZone && pZone->m_pCopyObject)
    {
        pCopy = (CCActionInterval*)(pZone->m_pCopyObject);
    }
    else
    {
        pCopy = new CCActionInterval();
        // The base must receive a zone carrying this copy, or it would create an object of its own
        // and the tag would be lost.
        pZone = pNewZone = new CCZone(pCopy);
    }
    CCFiniteTimeAction::copyWithZone(pZone);
    CC_SAFE_DELETE(pNewZone);
    // Also resets the copy's clock, so a copy of a half-played action begins at the start.
    pCopy->initWithDuration(m_fDuration);
    return pCopy;
}

bool CCActionInterval::isDone()
{
    return m_elapsed >= m_fDuration;
}

void CCActionInterval::startWithTarget(CCNode* pTarget)
{
    CCFiniteTimeAction::startWithTarget(pTarget);
    m_elapsed = 0.0f;
    m_bFirstTick = true;
}

void CCActionInterval::step(float dt)
{
    if (m_bFirstTick)
    {
        // The first step ignores dt, so update sees 0 before time moves: duration 2 with steps of
        // 0.5 gives 0, 0.25, 0.5.
        m_bFirstTick = false;
        m_elapsed = 0;
    }
    else
    {
        m_elapsed += dt;
    }
    // initWithDuration replaces only an exact 0, so negative and tinier durations are raised here
    // before the division.
    float d = m_fDuration >= FLT_EPSILON ? m_fDuration : FLT_EPSILON;
    update(std::max(0.0f, std::min(1.0f, m_elapsed / d)));
}

CCActionInterval* CCActionInterval::reverse()
{
    CCAssert(false, "CCIntervalAction: reverse not implemented.");
    return nullptr;
}

void CCActionInterval::setAmplitudeRate(float amp)
{
    CC_UNUSED_PARAM(amp);
    CCAssert(0, "CCActionInterval::setAmplitudeRate: this action has no amplitude; nothing is set");
}

NS_CC_END
