/*
 * Reads the system's wall clock and monotonic clock, and computes the milliseconds between two
 * wall-clock values.
 */
#include "platform/CCTime.h"

#include <chrono>
#include <sys/time.h>

NS_CC_BEGIN

int CCTime::gettimeofdayLantern(struct cc_timeval* tp, void* /*tzp*/)
{
    if (tp)
    {
        struct timeval tv;
        gettimeofday(&tv, nullptr);
        tp->tv_sec = static_cast<int64_t>(tv.tv_sec);
        tp->tv_usec = static_cast<int32_t>(tv.tv_usec);
    }
    return 0;
}

double CCTime::timersubLantern(struct cc_timeval* start, struct cc_timeval* end)
{
    if (!start || !end)
    {
        return 0;
    }
    // Each value becomes milliseconds before subtracting, so no microsecond borrow is needed: from
    // 1 s 900000 us to 3 s 100000 us is 3100 - 1900 = 1200.
    return (static_cast<double>(end->tv_sec) * 1000.0 + end->tv_usec / 1000.0) -
           (static_cast<double>(start->tv_sec) * 1000.0 + start->tv_usec / 1000.0);
}

double CCTime::monotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

NS_CC_END
