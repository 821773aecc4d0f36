/*
 * Moves a progress timer linearly to a stored percentage. The starting percentage is sampled in
 * startWithTarget, and update interpolates from it.
 */
#include "actions/CCProgressTo.h"

#include "actions/ActionHelpers.h"
#include "misc_nodes/CCProgressTimer.h"

NS_CC_BEGIN

CCProgressTo* CCProgressTo::create(float duration, float fPercent)
{
    return ccCreateInterval<CCProgressTo>(duration, fPercent);
}

bool CCProgressTo::initWithDuration(float duration, float fPercent)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_fTo = fPercent;
    return true;
}

CCObject* CCProgressTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCProgressTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The start value is not handed over, because the copy samples its own when it is started.
    copy->initWithDuration(m_fDuration, m_fTo);
    return copy.get();
}

void CCProgressTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(pTarget))
    {
        m_fFrom = timer->getPercentage();
        // A full timer runs up again from empty.
        if (m_fFrom == 100)
        {
            m_fFrom = 0;
        }
    }
}

void CCProgressTo::update(float time)
{
    if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget.get()))
    {
        // A timer found at 100 and sent to 50 counts from 0, so a time of 0.5 sets 25.
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
    }
}

NS_CC_END
