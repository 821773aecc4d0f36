#ifndef LANTERN_PLATFORM_LINUX_FRAMECLOCK_H
#define LANTERN_PLATFORM_LINUX_FRAMECLOCK_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Where the director reads frame times from: seconds on a clock that never steps backwards
 *  with wall-clock changes. */
class FrameClock
{
public:
    virtual ~FrameClock();
    virtual double now() = 0;

    /** The process's monotonic clock (the default). */
    static FrameClock* monotonic();
};

NS_CC_END

#endif
