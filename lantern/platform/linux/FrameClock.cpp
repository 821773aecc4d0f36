/*
 * Supplies the default frame clock: one process-wide object, built on the first call, that reads
 * CCTime's monotonic seconds.
 */
#include "platform/linux/FrameClock.h"

#include "platform/CCTime.h"

NS_CC_BEGIN

FrameClock::~FrameClock() {}

namespace {

class MonotonicFrameClock : public FrameClock
{
public:
    double now() override { return CCTime::monotonicSeconds(); }
};

}  // namespace

FrameClock* FrameClock::monotonic()
{
    static MonotonicFrameClock s_clock;
    return &s_clock;
}

NS_CC_END
