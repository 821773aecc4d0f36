#ifndef LANTERN_PLATFORM_CCACCELEROMETER_H
#define LANTERN_PLATFORM_CCACCELEROMETER_H

#include "platform/CCAccelerometerDelegate.h"

NS_CC_BEGIN

/** The director's accelerometer: holds the one sample receiver and the update interval. */
class CCAccelerometer
{
public:
    CCAccelerometer() : m_pDelegate(nullptr), m_fInterval(0) {}

    /** Replaces the receiver; null stops delivery. */
    void setDelegate(CCAccelerometerDelegate* pDelegate) { m_pDelegate = pDelegate; }
    void setAccelerometerInterval(float interval) { m_fInterval = interval; }

    CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
    float getAccelerometerInterval() const { return m_fInterval; }

private:
    CCAccelerometerDelegate* m_pDelegate;
    float m_fInterval;
};

NS_CC_END

#endif
