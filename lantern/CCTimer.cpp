/*
 * Counts the time of one callback, a target's selector or a script handler, and fires it when its
 * delay or interval has passed. An init method sets it up, then the scheduler's pass calls update;
 * a finite selector timer unschedules itself after its last call.
 */
#include "CCTimer.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

CCTimer::CCTimer()
    : m_pTarget(nullptr)
    , m_fElapsed(-1)
    , m_bRunForever(false)
    , m_bUseDelay(false)
    , m_uTimesExecuted(0)
    , m_uRepeat(0)
    , m_fDelay(0.0f)
    , m_fInterval(0.0f)
    , m_pfnSelector(nullptr)
    , m_nScriptHandler(0)
    , m_pScheduler(nullptr)
{
}

bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds,
                             unsigned int nRepeat, float fDelay)
{
    m_pTarget = pTarget;
    m_pfnSelector = pfnSelector;
    m_fElapsed = -1;
    m_fInterval = fSeconds;
    m_fDelay = fDelay;
    m_bUseDelay = fDelay > 0.0f;
    m_uRepeat = nRepeat;
    m_bRunForever = nRepeat == kCCRepeatForever;
    return true;
}

bool CCTimer::initWithScriptHandler(int nHandler, float fSeconds)
{
    m_nScriptHandler = nHandler;
    m_fElapsed = -1;
    m_fInterval = fSeconds;
    return true;
}

void CCTimer::fire()
{
    if (m_pTarget && m_pfnSelector)
    {
        (m_pTarget->*m_pfnSelector)(m_fElapsed);
    }
    if (m_nScriptHandler != 0)
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->executeSchedule(m_nScriptHandler, m_fElapsed, nullptr);
        }
    }
}

void CCTimer::update(float dt)
{
    // -1 means not started: the first update discards its dt and begins counting from 0.
    if (m_fElapsed == -1)
    {
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }

    if (m_bRunForever && !m_bUseDelay)
    {
        m_fElapsed += dt;
        if (m_fElapsed >= m_fInterval)
        {
            fire();
            // The overshoot is dropped, and one update fires at most once however large dt is.
            m_fElapsed = 0;
        }
        return;
    }

    m_fElapsed += dt;
    if (m_bUseDelay)
    {
        if (m_fElapsed >= m_fDelay)
        {
            fire();
            // Here the overshoot counts: a delay of 1.0 reached at 1.2 leaves 0.2 towards the
            // first interval.
            m_fElapsed = m_fElapsed - m_fDelay;
            m_uTimesExecuted += 1;
            m_bUseDelay = false;
        }
    }
    else if (m_fElapsed >= m_fInterval)
    {
        fire();
        m_fElapsed = 0;
        // The first call is no repeat: m_uRepeat 2 gives three calls, as the count must exceed 2.
        m_uTimesExecuted += 1;
    }

    // A script timer names no target: it runs until its entry is removed.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pTarget && m_pfnSelector)
    {
        // Remove from the scheduler that runs this timer, not always the director's.
        CCScheduler* scheduler = m_pScheduler ? m_pScheduler : CCDirector::sharedDirector()->getScheduler();
        // The running pass retains this timer when it is removed, so it outlives the call.
        scheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
    }
}

NS_CC_END
