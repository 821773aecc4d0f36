/*
 * Derives the screen density from the device idiom and scale and keeps it in a static, where -1
 * means not computed yet.
 */
#include "platform/CCDevice.h"

#include "platform/linux/HostDevice.h"

NS_CC_BEGIN

static int s_dpi = -1;

int CCDevice::getDPI()
{
    if (s_dpi != -1)
    {
        return s_dpi;
    }
    float scale = host::HostDevice::screenScale();
    float base = 160;
    switch (host::HostDevice::idiom())
    {
    case host::HostDevice::Idiom::Pad: base = 132; break;
    case host::HostDevice::Idiom::Phone: base = 163; break;
    default: base = 160; break;
    }
    // A Phone at scale 2 gives 163 * 2 = 326; the cast drops a fraction.
    s_dpi = static_cast<int>(base * scale);
    return s_dpi;
}

void CCDevice::resetDPICache()
{
    s_dpi = -1;
}

NS_CC_END
