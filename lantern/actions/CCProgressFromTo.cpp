/*
 * Moves a progress timer linearly between two percentages that are fixed at init, so nothing is
 * read from the target at start.
 */
#include "actions/CCProgressFromTo.h"

#include "actions/ActionHelpers.h"
#include "misc_nodes/CCProgressTimer.h"

NS_CC_BEGIN

CCProgressFromTo* CCProgressFromTo::create(float duration, float fFromPercentage, float fToPercentage)
{
    return ccCreateInterval<CCProgressFromTo>(duration, fFromPercentage, fToPercentage);
}

bool CCProgressFromTo::initWithDuration(float duration, float fFromPercentage, float fToPercentage)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_fTo = fToPercentage;
    m_fFrom = fFromPercentage;
    return true;
}

CCObject* CCProgressFromTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCProgressFromTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    return copy.get();
}

CCActionInterval* CCProgressFromTo::reverse()
{
    // The same duration with the two ends swapped.
    return CCProgressFromTo::create(m_fDuration, m_fTo, m_fFrom);
}

void CCProgressFromTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
}

void CCProgressFromTo::update(float time)
{
    // The cast also yields null for a null target, so one test covers both cases.
    if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget.get()))
    {
        // Running from 20 to 80, a time of 0.25 sets 35.
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
    }
}

NS_CC_END
