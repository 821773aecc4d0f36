/*
 * Plays an inner action m_uTimes times within one interval. The repeat's time fraction is split
 * into equal shares; update finishes the repetitions whose share has ended, then passes the rest
 * to the current one as a local fraction. m_uTotal counts finished repetitions and decides isDone,
 * while m_fNextDt holds the fraction at which the current one ends.
 */
#include "actions/CCRepeat.h"

#include <algorithm>

#include "actions/ActionHelpers.h"
#include "actions/CCActionInstant.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCRepeat* CCRepeat::create(CCFiniteTimeAction* pAction, unsigned int times)
{
    return ccCreateIfInit<CCRepeat>([&](CCRepeat* pRepeat) { return pRepeat->initWithAction(pAction, times); });
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* pAction, unsigned int times)
{
    CCAssertOrReturn(pAction != nullptr, "pAction != __null", false);
    // An inner action of 2 seconds repeated 3 times gives a duration of 6.
    if (!nestOver(pAction) || !CCActionInterval::initWithDuration(pAction->getDuration() * times))
    {
        return false;
    }
    m_uTimes = times;
    m_pInnerAction.setAtInit(pAction);
    m_bActionInstant = dynamic_cast<CCActionInstant*>(pAction) != nullptr;
    m_uTotal = 0;
    return true;
}

void CCRepeat::setInnerAction(CCFiniteTimeAction* pAction)
{
    // Null skips the nesting check and goes straight to the setter.
    if (pAction && !nestOver(pAction))
    {
        return;
    }
    m_pInnerAction.set(this, pAction, "setInnerAction");
}

CCObject* CCRepeat::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCRepeat> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The inner action is copied too, so the two repeats do not drive the same object.
    copy->initWithAction(static_cast<CCFiniteTimeAction*>(m_pInnerAction->copy()->autorelease()), m_uTimes);
    return copy.get();
}

void CCRepeat::startWithTarget(CCNode* pTarget)
{
    m_uTotal = 0;
    m_fNextDt = endOfRepetition(0);
    CCActionInterval::startWithTarget(pTarget);
    startInner(m_pInnerAction, pTarget);
}

void CCRepeat::stop()
{
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

float CCRepeat::endOfRepetition(unsigned int n) const
{
    // From the count, not from a running sum of shares: the last repetition ends at exactly 1.
    return m_uTimes == 0 ? 0.0f : static_cast<float>(n + 1) / static_cast<float>(m_uTimes);
}

void CCRepeat::update(float dt)
{
    if (m_bActionInstant)
    {
        // Every step after the first runs all the repetitions left.
        if (dt > 0)
        {
            while (m_uTotal < m_uTimes)
            {
                finishRepetition();
            }
        }
        return;
    }
    if (m_uTimes == 0)
    {
        // A count of 0 puts the inner action at its start fraction and goes no further.
        m_pInnerAction->update(0);
        return;
    }
    // One long step can end several repetitions. With 4 repetitions, a first dt of 0.6 passes 0.25
    // and 0.5, leaving m_uTotal at 2.
    while (m_uTotal < m_uTimes && dt >= m_fNextDt)
    {
        finishRepetition();
    }
    if (m_uTotal < m_uTimes)
    {
        // Continuing that example, local is 0.6 * 4 - 2 = 0.4. The clamp keeps rounding from
        // pushing it outside 0 to 1.
        const float local = dt * static_cast<float>(m_uTimes) - static_cast<float>(m_uTotal);
        m_pInnerAction->update(std::min(1.0f, std::max(0.0f, local)));
    }
}

void CCRepeat::finishRepetition()
{
    // The inner action reaches its exact end state before it is stopped, even if no step landed
    // there.
    m_pInnerAction->update(1.0f);
    m_pInnerAction->stop();
    m_uTotal++;
    // The inner action is started again only for a repetition still to come.
    if (m_uTotal < m_uTimes)
    {
        startInner(m_pInnerAction);
        m_fNextDt = endOfRepetition(m_uTotal);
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
