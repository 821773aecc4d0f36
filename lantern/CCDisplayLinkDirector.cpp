/*
 * Each mainLoop call draws one frame and then drains the autorelease pool, unless the animation is
 * stopped. A requested purge takes the place of that call's frame, even while stopped.
 */
#include "CCDisplayLinkDirector.h"

#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/FrameClock.h"

NS_CC_BEGIN

void CCDisplayLinkDirector::mainLoop()
{
    if (m_bPurgeRequested)
    {
        m_bPurgeRequested = false;
        purgeDirector();
    }
    else if (!m_bAnimationStopped)
    {
        drawScene();
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void CCDisplayLinkDirector::setAnimationInterval(double dValue)
{
    m_dAnimationInterval = dValue;
    if (!m_bAnimationStopped)
    {
        // Restarted only when running, so a new interval never wakes a stopped director.
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::startAnimation()
{
    m_dLastUpdate = m_pFrameClock->now();
    m_bAnimationStopped = false;
    // The frame driver reads getAnimationInterval() to time the following frames.
}

void CCDisplayLinkDirector::stopAnimation()
{
    m_bAnimationStopped = true;
}

NS_CC_END
