#ifndef LANTERN_PLATFORM_CCTIME_H
#define LANTERN_PLATFORM_CCTIME_H

#include <cstdint>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Wall-clock time: seconds since 1970 and microseconds within the second. */
struct cc_timeval
{
    int64_t tv_sec;
    int32_t tv_usec;
};

class CCTime
{
public:
    /** Fills the value from the system clock when it is not null; always returns 0. */
    static int gettimeofdayLantern(struct cc_timeval* tp, void* tzp);
    /** Milliseconds from the first value to the second; 0 when either is null. */
    static double timersubLantern(struct cc_timeval* start, struct cc_timeval* end);
    /** Seconds on a monotonic clock (frame timing; unaffected by clock changes). */
    static double monotonicSeconds();
};

NS_CC_END

#endif
