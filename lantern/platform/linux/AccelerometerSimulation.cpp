/*
 * Receives text samples over UDP and turns them into acceleration values for one delegate. The
 * constructor binds the socket and starts a worker thread, which only receives and posts each text
 * to the main loop. Parsing and delivery happen in that posted task, so the delegate and the
 * sample object are not touched by the worker. If setup fails, the object still exists but does
 * not listen.
 */
#include "platform/linux/AccelerometerSimulation.h"

#include <cmath>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSettings.h"
#include "support/ConvertUTF/ConvertUTF.h"
#include "support/ShutdownRegistry.h"

NS_CC_BEGIN

namespace {
AccelerometerSimulation* s_sharedAccelerometer = nullptr;

// Text that does not start with a number yields 0 rather than an error, so "abc" counts as 0.
double fieldValue(const std::string& field)
{
    return std::strtod(field.c_str(), nullptr);
}
}  // namespace

AccelerometerSimulation* AccelerometerSimulation::getAccelerometer()
{
    if (!s_sharedAccelerometer) {
        s_sharedAccelerometer = new AccelerometerSimulation();
    }
    return s_sharedAccelerometer;
}

bool AccelerometerSimulation::exists()
{
    return s_sharedAccelerometer != nullptr;
}

void AccelerometerSimulation::purge()
{
    delete s_sharedAccelerometer;
    s_sharedAccelerometer = nullptr;
}

AccelerometerSimulation::AccelerometerSimulation()
{
    host::HostSettings& settings = host::HostSettings::shared();
    std::string address = settings.getString("accelerometer.bind_address", "127.0.0.1");
    const double wanted = settings.getNumber("accelerometer.port", kPort);
    // Written as a negated range test so that NaN is rejected too, before the cast to int.
    if (!(wanted >= 0 && wanted <= 65535)) {
        CCLog("accelerometer: bad port %g", wanted);
        return;
    }
    const int requested = static_cast<int>(wanted);
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        CCLog("accelerometer: cannot create a socket");
        return;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(requested));
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        CCLog("accelerometer: bad bind address \"%s\"", address.c_str());
        close(fd);
        return;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        CCLog("accelerometer: cannot listen on %s:%d", address.c_str(), requested);
        close(fd);
        return;
    }
    socklen_t length = sizeof addr;
    // With port 0 the system picks a free port, and getsockname reveals which one.
    m_port = getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0 ? ntohs(addr.sin_port) : requested;
    // The socket must be stored before the thread starts, because threadLoop polls it.
    m_socket = fd;
    m_thread = std::thread([this] { threadLoop(); });
    ShutdownRegistry::join(ShutdownRegistry::kWorkers, "accelerometer simulation", &AccelerometerSimulation::purge);
}

AccelerometerSimulation::~AccelerometerSimulation()
{
    // The order matters: raise the flag, wait for the worker, then close the socket, so the worker
    // never polls a closed descriptor.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_socket >= 0) {
        close(m_socket);
    }
}

void AccelerometerSimulation::threadLoop()
{
    std::vector<char> buffer(kMaxText + 1);
    while (!m_stop) {
        pollfd p{m_socket, POLLIN, 0};
        // The 50 ms timeout bounds how long an idle worker takes to notice m_stop, and so how long
        // the destructor's join waits.
        if (poll(&p, 1, 50) <= 0) {
            continue;
        }
        // Longer datagrams are cut to kMaxText bytes.
        ssize_t n = recv(m_socket, buffer.data(), kMaxText, 0);
        if (n <= 0) {
            continue;
        }
        std::string text(buffer.data(), static_cast<size_t>(n));
        // The task owns a copy of the text and does not capture this, since it may run after
        // purge. The exists() test then drops the sample instead of creating a new simulation.
        host::HostMainLoop::shared().post([text] {
            if (AccelerometerSimulation::exists()) {
                AccelerometerSimulation::getAccelerometer()->processNotification(text);
            }
        });
    }
}

bool AccelerometerSimulation::parseSample(const std::string& received, UIAccelerationSimulation& out)
{
    std::string text = received.substr(0, std::min(received.size(), kMaxText));
    // Anything from the first NUL byte onwards is ignored; without one, the whole text is kept.
    text = text.substr(0, text.find('\0'));
    const UTF8* begin = reinterpret_cast<const UTF8*>(text.data());
    if (!isLegalUTF8String(&begin, begin + text.size())) {
        CCLog("accelerometer: dropped a sample that is not UTF-8");
        return false;
    }
    std::vector<std::string> fields;
    size_t start = 0;
    // Stops at five fields, so "a,1,2,3,4,9" gives a, 1, 2, 3, 4 and the rest is ignored.
    while (fields.size() < 5) {
        size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (fields.size() < 5) {
        CCLog("accelerometer: dropped a sample with %d fields", static_cast<int>(fields.size()));
        return false;
    }
    double values[4];
    for (int i = 0; i < 4; ++i) {
        // Field 0, the name, is skipped: "a,12.5,0.1,-0.9,0.2" gives timestamp 12.5, x 0.1, y -0.9
        // and z 0.2.
        values[i] = fieldValue(fields[i + 1]);
        // Needed because strtod accepts "inf" and "nan" and returns infinity on overflow.
        if (!std::isfinite(values[i])) {
            CCLog("accelerometer: dropped a sample with a value that is not a finite number");
            return false;
        }
    }
    // Written only after every check has passed, so a rejected text leaves the previous sample
    // intact.
    out.initWithTimestamp(values[0], values[1], values[2], values[3]);
    return true;
}

void AccelerometerSimulation::processNotification(const std::string& text)
{
    if (!m_delegate) {
        return;
    }
    if (!parseSample(text, m_accObject)) {
        return;
    }
    m_delegate->accelerometerDidAccelerate(this, m_accObject);
}

NS_CC_END
