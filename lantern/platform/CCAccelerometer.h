#ifndef LANTERN_PLATFORM_CCACCELEROMETER_H
#define LANTERN_PLATFORM_CCACCELEROMETER_H

#include "platform/CCAccelerometerDelegate.h"

NS_CC_BEGIN

/** The director's accelerometer: the one sample receiver gets the host accelerometer's
 *  samples on the main thread. */
class CCAccelerometer
{
public:
    CCAccelerometer() : m_pDelegate(nullptr), m_fInterval(0) {}

    /** Replaces the receiver; null stops delivery. */
    void setDelegate(CCAccelerometerDelegate* pDelegate);
    void setAccelerometerInterval(float interval);

    CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
    float getAccelerometerInterval() const { return m_fInterval; }

private:
    CCAccelerometerDelegate* m_pDelegate;  // back-pointer: cleared by CCLayer::onExit
    float m_fInterval;
};

NS_CC_END

#endif
