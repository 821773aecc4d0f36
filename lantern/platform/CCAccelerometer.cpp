/*
 * Records the receiver and the interval for the getters and passes both on to the shared
 * dispatcher, which is where sample delivery is arranged.
 */
#include "platform/CCAccelerometer.h"

#include "platform/linux/AccelerometerDispatcher.h"

NS_CC_BEGIN

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* pDelegate)
{
    m_pDelegate = pDelegate;
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(pDelegate);
}

void CCAccelerometer::setAccelerometerInterval(float interval)
{
    m_fInterval = interval;
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

NS_CC_END
