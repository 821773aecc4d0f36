#include "CCDisplayLinkDirector.h"

NS_CC_BEGIN

void CCDisplayLinkDirector::mainLoop()
{
    if (m_bPurgeRequested)
    {
        m_bPurgeRequested = false;
        purgeDirector();
    }
}

void CCDisplayLinkDirector::setAnimationInterval(double dValue)
{
    m_dAnimationInterval = dValue;
    if (!m_bAnimationStopped)
    {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::startAnimation()
{
    m_bAnimationStopped = false;
}

void CCDisplayLinkDirector::stopAnimation()
{
    m_bAnimationStopped = true;
}

NS_CC_END
