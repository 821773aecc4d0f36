#ifndef LANTERN_EXTERNAL_EXTRA_NETWORK_NETWORKSTATUSPROBE_H
#define LANTERN_EXTERNAL_EXTRA_NETWORK_NETWORKSTATUSPROBE_H

namespace lantern {
namespace extra {

/** Where CCNetwork's answers come from. Each probe returns a connection status constant. */
class NetworkStatusProbe
{
public:
    virtual ~NetworkStatusProbe() = default;
    virtual int localWiFiStatus() = 0;
    virtual int internetStatus() = 0;
    virtual int hostStatus(const char* hostName) = 0;
};

}  // namespace extra
}  // namespace lantern

#endif
