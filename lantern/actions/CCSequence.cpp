/*
 * Plays two finite-time actions back to back as one interval whose duration is their sum. Starting
 * works out which fraction of the total belongs to the first child; each update then picks a child
 * from the time, closes the one left behind, starts the new one if needed and passes it a time
 * rescaled to its own share. Lists and arrays are folded into nested pairs of this same type.
 */
#include "actions/CCSequence.h"

#include "actions/ActionFold.h"
#include "actions/ActionHelpers.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo)
{
    return ccCreateIfInit<CCSequence>([&](CCSequence* pSequence) { return pSequence->initWithTwoActions(pActionOne, pActionTwo); });
}

CCSequence* CCSequence::create(CCFiniteTimeAction* pAction1, ...)
{
    va_list params;
    va_start(params, pAction1);
    CCSequence* pRet = CCSequence::createWithVariableList(pAction1, params);
    va_end(params);
    return pRet;
}

CCSequence* CCSequence::createWithVariableList(CCFiniteTimeAction* pAction1, va_list args)
{
    return ccFoldActionList<CCSequence>(pAction1, args);
}

CCSequence* CCSequence::create(CCArray* arrayOfActions)
{
    return ccFoldActionArray<CCSequence>(arrayOfActions, "CCSequence");
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo)
{
    CCAssertOrReturn(pActionOne != nullptr, "pActionOne != __null", false);
    CCAssertOrReturn(pActionTwo != nullptr, "pActionTwo != __null", false);
    if (!nestOver(pActionOne, pActionTwo))
    {
        return false;
    }

    CCActionInterval::initWithDuration(pActionOne->getDuration() + pActionTwo->getDuration());
    m_pActions[0].setAtInit(pActionOne);
    m_pActions[1].setAtInit(pActionTwo);
    return true;
}

CCObject* CCSequence::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCSequence> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithTwoActions(static_cast<CCFiniteTimeAction*>(m_pActions[0]->copy()->autorelease()),
                             static_cast<CCFiniteTimeAction*>(m_pActions[1]->copy()->autorelease()));
    return copy.get();
}

void CCSequence::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    // Children of 1 and 3 seconds give a split of 0.25.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    // -1 means that no child has run since this start.
    m_last = -1;
}

void CCSequence::stop()
{
    // Only the child updated last can still be running: update() has already stopped the other or
    // never started it.
    if (m_last != -1)
    {
        m_pActions[m_last]->stop();
    }
    CCActionInterval::stop();
}

void CCSequence::update(float t)
{
    int found = 0;
    float newT = 0.0f;
    // With a split of 0.25, t = 0.125 gives the first child 0.5, and t = 0.625 gives the second
    // (0.625 - 0.25) / 0.75 = 0.5. A split of 1 would make that divisor zero, so the second child
    // goes straight to 1.
    if (t < m_split)
    {
        found = 0;
        newT = m_split != 0 ? t / m_split : 1.0f;
    }
    else
    {
        found = 1;
        newT = m_split == 1 ? 1.0f : (t - m_split) / (1 - m_split);
    }

    if (found == 1)
    {
        // Every child passed over ends with update(1) and a stop, even when a long frame skips it.
        if (m_last == -1)
        {
            // The first child was jumped over entirely, so it needs a start before its final
            // update.
            startInner(m_pActions[0]);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
        else if (m_last == 0)
        {
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    }
    else if (m_last == 1)
    {
        // Time went backwards (a reversed sequence).
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }

    // A finished instant child does not run again.
    if (found == m_last && m_pActions[found]->isDone())
    {
        return;
    }
    if (found != m_last)
    {
        startChild(found);
    }
    m_pActions[found]->update(newT);
    m_last = found;
}

__attribute__((noinline)) void CCSequence::startChild(int index) { startInner(m_pActions[index]); }

CCActionInterval* CCSequence::reverse()
{
    CCFiniteTimeAction* pTwo = m_pActions[1]->reverse();
    CCFiniteTimeAction* pOne = m_pActions[0]->reverse();
    // The children swap places: A then B becomes B reversed, then A reversed.
    return (pOne && pTwo) ? CCSequence::createWithTwoActions(pTwo, pOne) : nullptr;
}

NS_CC_END
