/*
 * Answers reachability questions afresh at each call from kernel files, with no result kept in
 * between. Wi-Fi is judged from the folder of interfaces, the internet from the routing tables,
 * and a host from a name lookup followed, unless it is loopback, by the same route test. No
 * connection to the host is tried, so a reachable status tells of a name and a route, not of a
 * server that answers. The lookup runs on a worker and hands its answer over in a shared,
 * mutex-guarded record. Files that cannot be read count as no connection.
 */
#include "external/extra/network/SystemNetworkStatusProbe.h"

#include <dirent.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "external/extra/network/CCNetwork.h"
#include "support/ShutdownRegistry.h"

namespace lantern {
namespace extra {

namespace {

// Bits of the route flags, which both tables print in hexadecimal: "0003" has the up bit and not
// the reject bit, so such a route is usable.
const unsigned long kRouteUp = 0x0001;
const unsigned long kRouteReject = 0x0200;

bool isDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An unreadable file gives "", which equals no link state, so its interface counts as down.
std::string firstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The interface of the first usable default route, or "" when there is none.
std::string defaultRouteInterface(const std::string& procNet)
{
    std::ifstream v4(procNet + "/route");
    std::string line;
    std::getline(v4, line);  // column titles
    while (std::getline(v4, line))
    {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCnt, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCnt >> use >> metric >> mask))
        {
            continue;
        }
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // A zero destination alone is not enough: a route to the lower half of the address space
        // also starts at zero, and only the zero mask marks the default one.
        if (destination == "00000000" && mask == "00000000" && (f & kRouteUp) && !(f & kRouteReject) && iface != "lo")
        {
            return iface;
        }
    }
    // Consulted only when IPv4 gave nothing. This table has no title line to skip, and its
    // interface is the tenth field instead of the first.
    std::ifstream v6(procNet + "/ipv6_route");
    while (std::getline(v6, line))
    {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, next, metric, refCnt, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> next >> metric >> refCnt >> use >> flags
              >> iface))
        {
            continue;
        }
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == std::string(32, '0') && prefix == "00" && (f & kRouteUp) && !(f & kRouteReject)
            && iface != "lo")
        {
            return iface;
        }
    }
    return std::string();
}

// Resolves on a helper thread so that a slow resolver cannot hold the caller longer than the
// wait; a late answer is dropped.
struct Resolution
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool resolved = false;
    bool loopback = false;
};

void resolve(std::shared_ptr<Resolution> r, std::string host)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const bool ok = ::getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0 && list;
    bool loopback = false;
    for (addrinfo* a = ok ? list : nullptr; a; a = a->ai_next)
    {
        if (a->ai_family == AF_INET)
        {
            const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            loopback = loopback || (ntohl(in->sin_addr.s_addr) >> 24) == 127;
        }
        else if (a->ai_family == AF_INET6)
        {
            const sockaddr_in6* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            loopback = loopback || IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
        }
    }
    if (list)
    {
        ::freeaddrinfo(list);
    }
    // Locked only now, after the slow lookup: a caller whose wait times out must take this mutex
    // again before it can return.
    std::lock_guard<std::mutex> lock(r->mutex);
    r->finished = true;
    r->resolved = ok;
    r->loopback = loopback;
    r->done.notify_all();
}

}  // namespace

SystemNetworkStatusProbe::SystemNetworkStatusProbe(std::string sysClassNet, std::string procNet, double resolveSeconds)
    : m_sysClassNet(std::move(sysClassNet)), m_procNet(std::move(procNet)), m_resolveSeconds(resolveSeconds)
{
}

int SystemNetworkStatusProbe::localWiFiStatus()
{
    DIR* dir = ::opendir(m_sysClassNet.c_str());
    if (!dir)
    {
        return kCCNetworkStatusNotReachable;
    }
    int status = kCCNetworkStatusNotReachable;
    while (dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "lo")
        {
            continue;
        }
        const std::string base = m_sysClassNet + "/" + name;
        // The link state is read only for interfaces with a "wireless" folder, so a wired one that
        // is up does not count here.
        if (isDirectory(base + "/wireless") && firstLine(base + "/operstate") == "up")
        {
            status = kCCNetworkStatusReachableViaWiFi;
            break;
        }
    }
    ::closedir(dir);
    return status;
}

int SystemNetworkStatusProbe::internetStatus()
{
    const std::string iface = defaultRouteInterface(m_procNet);
    if (iface.empty())
    {
        return kCCNetworkStatusNotReachable;
    }
    // Only the first four characters matter: "wwan0" is cellular, "eth0" is not.
    return iface.compare(0, 4, "wwan") == 0 ? kCCNetworkStatusReachableViaWWAN : kCCNetworkStatusReachableViaWiFi;
}

int SystemNetworkStatusProbe::hostStatus(const char* hostName)
{
    if (!hostName || !*hostName)
    {
        return kCCNetworkStatusNotReachable;
    }
    auto r = std::make_shared<Resolution>();
    // The worker may outlast this call, so it holds its own share of the record and its own copy
    // of the name.
    ShutdownRegistry::startWorker("network status probe", [r, host = std::string(hostName)] { resolve(r, host); });
    std::unique_lock<std::mutex> lock(r->mutex);
    // The flag covers an answer that came before the wait began as well as spurious wakeups. A
    // timeout and a failed lookup end alike.
    if (!r->done.wait_for(lock, std::chrono::duration<double>(m_resolveSeconds), [&] { return r->finished; })
        || !r->resolved)
    {
        return kCCNetworkStatusNotReachable;
    }
    if (r->loopback)
    {
        return kCCNetworkStatusReachableViaWiFi;
    }
    lock.unlock();
    return internetStatus();
}

}  // namespace extra
}  // namespace lantern
