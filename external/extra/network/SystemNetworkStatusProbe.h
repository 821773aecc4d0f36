#ifndef LANTERN_EXTERNAL_EXTRA_NETWORK_SYSTEMNETWORKSTATUSPROBE_H
#define LANTERN_EXTERNAL_EXTRA_NETWORK_SYSTEMNETWORKSTATUSPROBE_H

#include <string>

#include "external/extra/network/NetworkStatusProbe.h"

namespace lantern {
namespace extra {

/**
 * Reachability from the kernel's view of the machine:
 * - Wi-Fi: a wireless interface whose link is up;
 * - internet: a default route (IPv4 or IPv6); one through a cellular modem ("wwan…") reports
 *   the cellular status, any other (wired included) reports Wi-Fi, so a desktop counts as
 *   connected;
 * - a host: its name resolves within a bounded wait, and a loopback address or a default
 *   route leads to it.
 * The file locations can be moved for tests.
 */
class SystemNetworkStatusProbe : public NetworkStatusProbe
{
public:
    SystemNetworkStatusProbe(std::string sysClassNet = "/sys/class/net", std::string procNet = "/proc/net",
                             double resolveSeconds = 2.0);

    int localWiFiStatus() override;
    int internetStatus() override;
    int hostStatus(const char* hostName) override;

private:
    std::string m_sysClassNet;
    std::string m_procNet;
    double m_resolveSeconds;
};

}  // namespace extra
}  // namespace lantern

#endif
