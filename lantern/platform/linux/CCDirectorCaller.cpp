/*
 * Drives the director from the host main loop's frame timer. Each tick makes the GL context
 * current, advances a fixed clock if the loop supplies a step, runs one director frame and flushes
 * defaults when due. It then either shuts down, if the view has ended, or adjusts the timer to the
 * director's current interval.
 */
#include "platform/linux/CCDirectorCaller.h"

#include "CCDirector.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/EAGLView.h"

NS_CC_BEGIN

namespace {
CCDirectorCaller* s_sharedDirectorCaller = nullptr;
// Lives for the process: the director may keep using it after the driver is gone.
ManualFrameClock s_fixedClock;
}

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller()
{
    if (!s_sharedDirectorCaller) {
        s_sharedDirectorCaller = new CCDirectorCaller();
    }
    return s_sharedDirectorCaller;
}

void CCDirectorCaller::destroy()
{
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
}

CCDirectorCaller::~CCDirectorCaller()
{
    // A timer left running would keep creating directors after a purge.
    host::HostMainLoop::shared().stopFrameTimer();
}

int CCDirectorCaller::intervalForSeconds(double seconds)
{
    // The fraction is dropped: at 60 refreshes a second, 0.04 s is 2.4 refreshes and becomes 2.
    double refreshes = seconds * host::HostMainLoop::kRefreshRate;
    // Intervals shorter than one refresh still draw once per refresh.
    if (!(refreshes >= 1.0)) {
        return 1;
    }
    // The cap keeps the cast below within int range.
    if (refreshes > 1e6) {
        return 1000000;
    }
    return static_cast<int>(refreshes);
}

void CCDirectorCaller::startMainLoop()
{
    // The callback captures this, so the timer must not outlive the object; the destructor stops
    // it.
    host::HostMainLoop::shared().setFrameTimer([this] { doCaller(); }, m_interval);
}

void CCDirectorCaller::setAnimationInterval(double seconds)
{
    m_interval = intervalForSeconds(seconds);
    startMainLoop();
}

void CCDirectorCaller::doCaller()
{
    if (EAGLView* view = EAGLView::sharedEGLView()) {
        view->makeContextCurrent();
    }
    host::HostMainLoop& loop = host::HostMainLoop::shared();
    CCDirector* director = CCDirector::sharedDirector();
    const double step = loop.frameDeltaTime(director->getAnimationInterval());
    if (step > 0) {
        // The clock is installed only when a positive step arrives, and stays installed
        // afterwards.
        if (director->getFrameClock() != &s_fixedClock) {
            director->setFrameClock(&s_fixedClock);
        }
        s_fixedClock.advance(step);
    }
    director->mainLoop();
    host::HostDefaultsStore::flushIfDue();
    if (CCEGLView::sharedOpenGLView()->hasEnded()) {
        // This deletes the running object, so only the local loop reference is used before
        // returning.
        destroy();  // nothing may touch this object after it
        loop.requestQuit();
        return;
    }
    // The director is fetched again because the frame may have changed its interval or replaced
    // it. The timer is set again only when the refresh count differs.
    int wanted = intervalForSeconds(CCDirector::sharedDirector()->getAnimationInterval());
    if (wanted != m_interval) {
        setAnimationInterval(CCDirector::sharedDirector()->getAnimationInterval());
    }
}

NS_CC_END
