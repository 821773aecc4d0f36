/*
 * Sits between the accelerometer simulation and a single engine delegate. Adding a delegate
 * registers this object with the simulation, whose samples then arrive in
 * accelerometerDidAccelerate, are rotated for the status bar orientation and are passed on.
 */
#include "platform/linux/AccelerometerDispatcher.h"

#include "platform/linux/HostDevice.h"

NS_CC_BEGIN

namespace {
AccelerometerDispatcher* s_pAccelerometerDispatcher = nullptr;
}

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather()
{
    if (!s_pAccelerometerDispatcher) {
        s_pAccelerometerDispatcher = new AccelerometerDispatcher();
    }
    return s_pAccelerometerDispatcher;
}

void AccelerometerDispatcher::purge()
{
    delete s_pAccelerometerDispatcher;
    s_pAccelerometerDispatcher = nullptr;
}

AccelerometerDispatcher::~AccelerometerDispatcher()
{
    // Asking exists() first avoids creating a simulation just to detach from it, and the
    // comparison leaves another object's registration alone.
    if (AccelerometerSimulation::exists() && AccelerometerSimulation::getAccelerometer()->delegate() == this) {
        AccelerometerSimulation::getAccelerometer()->setDelegate(nullptr);
    }
}

void AccelerometerDispatcher::addDelegate(CCAccelerometerDelegate* delegate)
{
    m_delegate = delegate;
    // Replaces the previous delegate; passing null stops samples from reaching this object.
    AccelerometerSimulation::getAccelerometer()->setDelegate(delegate ? this : nullptr);
}

void AccelerometerDispatcher::setAccelerometerInterval(float interval)
{
    AccelerometerSimulation::getAccelerometer()->setUpdateInterval(interval);
}

void AccelerometerDispatcher::accelerometerDidAccelerate(AccelerometerSimulation*,
                                                         const UIAccelerationSimulation& acceleration)
{
    if (!m_delegate) {
        return;
    }
    m_acceleration.x = acceleration.x;
    m_acceleration.y = acceleration.y;
    m_acceleration.z = acceleration.z;
    m_acceleration.timestamp = acceleration.timestamp;
    // The original x is saved because each rotated case overwrites x before computing y. For x 0.5
    // and y -0.25, upside down gives (0.25, -0.5), landscape right (0.25, 0.5) and landscape left
    // (-0.25, -0.5).
    double incomingX = m_acceleration.x;
    switch (host::HostDevice::statusBarOrientation()) {
    case host::HostDevice::Orientation::PortraitUpsideDown:
        m_acceleration.x = -m_acceleration.y;
        m_acceleration.y = -incomingX;
        break;
    case host::HostDevice::Orientation::LandscapeRight:
        m_acceleration.x = -m_acceleration.y;
        m_acceleration.y = incomingX;
        break;
    case host::HostDevice::Orientation::LandscapeLeft:
        m_acceleration.x = m_acceleration.y;
        m_acceleration.y = -incomingX;
        break;
    case host::HostDevice::Orientation::Portrait:
        break;
    }
    // The delegate gets a pointer to the member that the next sample overwrites, so it must copy
    // values it wants to keep.
    m_delegate->didAccelerate(&m_acceleration);
}

NS_CC_END
