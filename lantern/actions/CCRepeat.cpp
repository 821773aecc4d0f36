#include "actions/CCRepeat.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "actions/CCActionInstant.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCRepeat::~CCRepeat()
{
    CC_SAFE_RELEASE(m_pInnerAction);
}

CCRepeat* CCRepeat::create(CCFiniteTimeAction* pAction, unsigned int times)
{
    return ccCreateIfInit<CCRepeat>([&](CCRepeat* pRepeat) { return pRepeat->initWithAction(pAction, times); });
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* pAction, unsigned int times)
{
    CCAssertOrReturn(pAction != nullptr, "pAction != __null", false);
    if (!CCActionInterval::initWithDuration(pAction->getDuration() * times))
    {
        return false;
    }
    m_uTimes = times;
    setInnerAction(pAction);
    m_bActionInstant = dynamic_cast<CCActionInstant*>(pAction) != nullptr;
    m_uTotal = 0;
    return true;
}

void CCRepeat::setInnerAction(CCFiniteTimeAction* pAction)
{
    ccRetainInto(m_pInnerAction, pAction);
}

CCObject* CCRepeat::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCRepeat> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithAction(static_cast<CCFiniteTimeAction*>(m_pInnerAction->copy()->autorelease()), m_uTimes);
    return copy.get();
}

void CCRepeat::startWithTarget(CCNode* pTarget)
{
    m_uTotal = 0;
    m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
    CCActionInterval::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeat::stop()
{
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeat::update(float dt)
{
    const float share = m_pInnerAction->getDuration() / m_fDuration;
    if (dt >= m_fNextDt)
    {
        while (dt > m_fNextDt && m_uTotal < m_uTimes)
        {
            m_pInnerAction->update(1.0f);
            m_uTotal++;
            m_pInnerAction->stop();
            m_pInnerAction->startWithTarget(m_pTarget);
            m_fNextDt += share;
        }

        // The last repetition ends exactly at 1, even when the sum of the shares falls short.
        if (dt >= 1.0f && m_uTotal < m_uTimes)
        {
            m_uTotal++;
        }

        // An instant action has nothing to set back or finish.
        if (!m_bActionInstant)
        {
            if (m_uTotal == m_uTimes)
            {
                m_pInnerAction->update(1);
                m_pInnerAction->stop();
            }
            else
            {
                m_pInnerAction->update(dt - (m_fNextDt - share));
            }
        }
    }
    else
    {
        m_pInnerAction->update(fmodf(dt * m_uTimes, 1.0f));
    }
}

bool CCRepeat::isDone()
{
    return m_uTotal == m_uTimes;
}

CCRepeat* CCRepeat::reverse()
{
    CCFiniteTimeAction* pReversed = m_pInnerAction->reverse();
    return pReversed ? CCRepeat::create(pReversed, m_uTimes) : nullptr;
}

NS_CC_END
