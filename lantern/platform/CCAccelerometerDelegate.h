/*
 * Declares the sample record and the callback that receives it; the default callback ignores the
 * sample, so a receiver has to override it to see data.
 */
#ifndef LANTERN_PLATFORM_CCACCELEROMETERDELEGATE_H
#define LANTERN_PLATFORM_CCACCELEROMETERDELEGATE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** One acceleration sample. */
class CCAcceleration
{
public:
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

/** The one receiver of accelerometer samples. */
class CCAccelerometerDelegate
{
public:
    virtual void didAccelerate(CCAcceleration* pAccelerationValue) { CC_UNUSED_PARAM(pAccelerationValue); }

    virtual ~CCAccelerometerDelegate() {}
};

NS_CC_END

#endif
