#ifndef LANTERN_PLATFORM_LINUX_ACCELEROMETERDISPATCHER_H
#define LANTERN_PLATFORM_LINUX_ACCELEROMETERDISPATCHER_H

#include "platform/CCAccelerometerDelegate.h"
#include "platform/linux/AccelerometerSimulation.h"

NS_CC_BEGIN

/** Hands the host accelerometer's samples to the one engine receiver, turned to match the
 *  status bar's orientation. */
class AccelerometerDispatcher : public AccelerometerSimulationDelegate
{
public:
    static AccelerometerDispatcher* sharedAccelerometerDispather();
    /** Destroys the shared dispatcher (detaching it from the simulation). */
    static void purge();

    void addDelegate(CCAccelerometerDelegate* delegate);
    void setAccelerometerInterval(float interval);
    void accelerometerDidAccelerate(AccelerometerSimulation* accelerometer,
                                    const UIAccelerationSimulation& acceleration) override;

    CCAccelerometerDelegate* delegate_() const { return m_delegate; }
    const CCAcceleration& acceleration_() const { return m_acceleration; }

private:
    AccelerometerDispatcher() = default;
    ~AccelerometerDispatcher() override;

    CCAccelerometerDelegate* m_delegate = nullptr;  // back-pointer: cleared by CCLayer::onExit
    CCAcceleration m_acceleration;
};

NS_CC_END

#endif
