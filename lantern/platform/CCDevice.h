#ifndef LANTERN_PLATFORM_CCDEVICE_H
#define LANTERN_PLATFORM_CCDEVICE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCDevice
{
public:
    /** Screen density in dots per inch, computed once from the idiom and the screen scale. */
    static int getDPI();
    /** Forgets the cached density (tests change the device settings). */
    static void resetDPICache();
};

NS_CC_END

#endif
