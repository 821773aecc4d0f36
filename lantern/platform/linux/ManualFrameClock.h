#ifndef LANTERN_PLATFORM_LINUX_MANUALFRAMECLOCK_H
#define LANTERN_PLATFORM_LINUX_MANUALFRAMECLOCK_H

#include "platform/linux/FrameClock.h"

NS_CC_BEGIN

/** A clock that moves only when told: tests, and the headless player's fixed time step
 *  (advance by the step before each frame). */
class ManualFrameClock : public FrameClock
{
public:
    explicit ManualFrameClock(double start = 0.0) : m_now(start) {}

    double now() override { return m_now; }
    void set(double seconds) { m_now = seconds; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now;
};

NS_CC_END

#endif
