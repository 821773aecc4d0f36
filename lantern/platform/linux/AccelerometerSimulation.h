#ifndef LANTERN_PLATFORM_LINUX_ACCELEROMETERSIMULATION_H
#define LANTERN_PLATFORM_LINUX_ACCELEROMETERSIMULATION_H

#include <atomic>
#include <string>
#include <thread>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** One simulated sample, refilled for every datagram. */
struct UIAccelerationSimulation
{
    double timestamp = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    void initWithTimestamp(double t, double ax, double ay, double az)
    {
        timestamp = t;
        x = ax;
        y = ay;
        z = az;
    }
};

class AccelerometerSimulation;

class AccelerometerSimulationDelegate
{
public:
    virtual ~AccelerometerSimulationDelegate() {}
    virtual void accelerometerDidAccelerate(AccelerometerSimulation* accelerometer,
                                            const UIAccelerationSimulation& acceleration) = 0;
};

/** The host's accelerometer: listens for text samples on UDP port 10552 and delivers them
 *  on the main loop's thread, in arrival order. The address bound is the
 *  "accelerometer.bind_address" setting, 127.0.0.1 by default; the "accelerometer.port"
 *  setting picks another port, 0 for any free one. */
class AccelerometerSimulation
{
public:
    static constexpr int kPort = 10552;
    static constexpr size_t kMaxText = 1023;

    static AccelerometerSimulation* getAccelerometer();
    static bool exists();
    /** Stops the receiver and destroys the shared simulation. */
    static void purge();

    void setDelegate(AccelerometerSimulationDelegate* delegate) { m_delegate = delegate; }
    AccelerometerSimulationDelegate* delegate() const { return m_delegate; }
    /** Ignored: samples arrive as they are sent. */
    void setUpdateInterval(double) {}
    bool isListening() const { return m_socket >= 0; }
    /** The port listened on, or 0 when not listening. */
    int port() const { return m_port; }

    /** Reads "name,timestamp,x,y,z[,...]" (at most kMaxText bytes of it); false for a text
     *  with fewer than five fields or that is not UTF-8. */
    static bool parseSample(const std::string& text, UIAccelerationSimulation& out);
    /** Main-thread delivery of one received text. */
    void processNotification(const std::string& text);

private:
    AccelerometerSimulation();
    ~AccelerometerSimulation();
    void threadLoop();

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    AccelerometerSimulationDelegate* m_delegate = nullptr;
    UIAccelerationSimulation m_accObject;
};

NS_CC_END

#endif
