#ifndef LANTERN_PLATFORM_LINUX_CCDIRECTORCALLER_H
#define LANTERN_PLATFORM_LINUX_CCDIRECTORCALLER_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The engine's clock: every interval refreshes of the host's 60 Hz frame timer it makes
 *  the GL view's context current and runs one pass of the director's main loop. */
class CCDirectorCaller
{
public:
    static CCDirectorCaller* sharedDirectorCaller();
    /** Stops the frame timer and destroys the shared driver. */
    static void destroy();

    /** (Re)creates the frame timer with the current interval. */
    void startMainLoop();
    /** interval := trunc(seconds x 60), at least 1; then startMainLoop. */
    void setAnimationInterval(double seconds);
    /** One firing of the timer: with a fixed delta time set on the host loop, the director's
     *  clock moves by exactly that much per frame; a changed animation interval re-times
     *  the timer; an ended GL view stops the driver. */
    void doCaller();

    int interval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }

    static int intervalForSeconds(double seconds);

private:
    CCDirectorCaller() = default;
    ~CCDirectorCaller();

    int m_interval = 1;
};

NS_CC_END

#endif
