/*
 * Exercises accelerometer input that arrives as UDP text: parsing one datagram, carrying samples
 * over loopback to a delegate, and turning the axes by device orientation. Receiver records each
 * sample with the thread that delivered it, so order and thread can be checked afterwards. Nothing
 * turns the main loop in the background, so the loopback test turns it itself while it waits for
 * samples. The dispatcher, simulation, loop and settings are shared by the whole process, which is
 * why TearDown resets them after each test.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/CCAccelerometer.h"
#include "platform/linux/AccelerometerDispatcher.h"
#include "platform/linux/AccelerometerSimulation.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSettings.h"

using namespace lantern;

namespace {

struct Receiver : CCAccelerometerDelegate
{
    std::vector<CCAcceleration> samples;
    std::vector<std::thread::id> threads;
    void didAccelerate(CCAcceleration* a) override
    {
        // Copies the sample instead of keeping the pointer, so the record does not depend on how
        // long the caller's object lives.
        samples.push_back(*a);
        threads.push_back(std::this_thread::get_id());
    }
};

void sendDatagram(const std::string& text, int port)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    close(fd);
}

class AccelerometerSimulationTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        AccelerometerDispatcher::purge();
        AccelerometerSimulation::purge();
        host::HostMainLoop::shared().reset();
        // Settings such as the port or the orientation would otherwise carry over into the next
        // test.
        host::HostSettings::shared().reset();
    }
    static void pumpUntil(const Receiver& r, size_t count)
    {
        // Gives up after 200 turns of about 10 ms, roughly two seconds, so a lost datagram shows
        // up as a failed count in the caller and not as a hang.
        for (int i = 0; i < 200 && r.samples.size() < count; ++i) {
            host::HostMainLoop::shared().turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

}  // namespace

TEST_F(AccelerometerSimulationTest, ParsesFiveFieldsAndDropsShortOrBrokenText)
{
    // The first field is ignored, even when blank, and fields after the fifth are too. Plain
    // letters read as 0, but bytes that are not valid UTF-8, nan, infinity and values too large
    // for a double (1e400) reject the whole sample, while 1e300 still fits. The explicit length 14
    // keeps the NUL and the ",9" behind it in the string; a bare literal would end at 11
    // characters.
    const struct { std::string text; bool ok; double t, x, y, z; } cases[] = {
        {"acc,12.5,0.1,-0.98,0.05", true, 12.5, 0.1, -0.98, 0.05},
        {",1,2,3,4", true, 1, 2, 3, 4},
        {"a,b,c,d,e", true, 0, 0, 0, 0},
        {"acc,1,2,3,4,5,6", true, 1, 2, 3, 4},
        {"acc,1,2,3", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"acc,1,2,\xff\xfe,4", false, 0, 0, 0, 0},
        {std::string("acc,1,2,3,4\0,9", 14), true, 1, 2, 3, 4},
        {"acc,1,nan,0,0", false, 0, 0, 0, 0},
        {"acc,1,0,-inf,0", false, 0, 0, 0, 0},
        {"acc,1,0,0,1e400", false, 0, 0, 0, 0},
        {"acc,infinity,0,0,0", false, 0, 0, 0, 0},
        {"acc,1,0,0,1e300", true, 1, 0, 0, 1e300},
    };
    for (const auto& c : cases) {
        UIAccelerationSimulation s;
        ASSERT_EQ(c.ok, AccelerometerSimulation::parseSample(c.text, s)) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(c.t, s.timestamp);
            EXPECT_DOUBLE_EQ(c.x, s.x);
            EXPECT_DOUBLE_EQ(c.y, s.y);
            EXPECT_DOUBLE_EQ(c.z, s.z);
        }
    }
    // Text past the first 1023 bytes is cut before splitting.
    UIAccelerationSimulation s;
    // The commas start at byte 1100, so the cut leaves a single field. Uncut, the same text would
    // have five fields and parse.
    EXPECT_FALSE(AccelerometerSimulation::parseSample(std::string(1100, 'x') + ",1,2,3,4", s));
}

TEST_F(AccelerometerSimulationTest, LoopbackSamplesReachTheDelegateOnTheMainThreadInOrder)
{
    // Any free port: another process may hold the usual one.
    host::HostSettings::shared().set("accelerometer.port", "0");
    Receiver receiver;
    CCAccelerometer accelerometer;
    // The port setting has to be in place by now, because the simulation is expected to be
    // listening as soon as the delegate is set.
    accelerometer.setDelegate(&receiver);
    ASSERT_TRUE(AccelerometerSimulation::getAccelerometer()->isListening());
    // Port 0 lets the system choose, so the datagrams must go to the port reported here and not to
    // the configured one.
    const int port = AccelerometerSimulation::getAccelerometer()->port();
    ASSERT_GT(port, 0);
    EXPECT_NE(port, AccelerometerSimulation::kPort);
    sendDatagram("acc,1,0.1,-0.98,0.05", port);
    sendDatagram("short,1", port);  // dropped
    sendDatagram("acc,2,0.2,0,0", port);
    sendDatagram("acc,3,0.3,0,0", port);
    pumpUntil(receiver, 3);
    ASSERT_EQ(3u, receiver.samples.size());
    EXPECT_DOUBLE_EQ(1, receiver.samples[0].timestamp);
    EXPECT_DOUBLE_EQ(0.1, receiver.samples[0].x);
    EXPECT_DOUBLE_EQ(-0.98, receiver.samples[0].y);
    EXPECT_DOUBLE_EQ(2, receiver.samples[1].timestamp);
    EXPECT_DOUBLE_EQ(3, receiver.samples[2].timestamp);
    for (std::thread::id id : receiver.threads) {
        EXPECT_EQ(std::this_thread::get_id(), id);
    }

    // Without a receiver, samples still arrive and are dropped.
    accelerometer.setDelegate(nullptr);
    sendDatagram("acc,4,0,0,0", port);
    // There is no count to wait for, so this turns the loop for a fixed 100 ms or so and then
    // checks that the total is still 3.
    for (int i = 0; i < 20; ++i) {
        host::HostMainLoop::shared().turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(3u, receiver.samples.size());
}

TEST_F(AccelerometerSimulationTest, DispatcherTurnsAxesByOrientation)
{
    // All rows feed the same sample, x 0.1 and y -0.98. Upside down gives (-y, -x) = (0.98, -0.1),
    // landscape right (-y, x) = (0.98, 0.1) and landscape left (y, -x) = (-0.98, -0.1); z stays as
    // it is.
    const struct { const char* orientation; double x, y; } cases[] = {
        {"portrait", 0.1, -0.98},
        {"portrait_upside_down", 0.98, -0.1},
        {"landscape_right", 0.98, 0.1},
        {"landscape_left", -0.98, -0.1},
    };
    Receiver receiver;
    AccelerometerDispatcher* dispatcher = AccelerometerDispatcher::sharedAccelerometerDispather();
    dispatcher->addDelegate(&receiver);
    for (const auto& c : cases) {
        host::HostSettings::shared().set("device.orientation", c.orientation);
        UIAccelerationSimulation sample;
        sample.initWithTimestamp(12.5, 0.1, -0.98, 0.05);
        // Calls the dispatcher directly, without socket or loop, so the delegate has its sample by
        // the time this returns.
        dispatcher->accelerometerDidAccelerate(nullptr, sample);
        ASSERT_FALSE(receiver.samples.empty());
        EXPECT_DOUBLE_EQ(c.x, receiver.samples.back().x) << c.orientation;
        EXPECT_DOUBLE_EQ(c.y, receiver.samples.back().y) << c.orientation;
        EXPECT_DOUBLE_EQ(0.05, receiver.samples.back().z);
    }
}
