#ifndef LANTERN_EXTERNAL_EXTRA_NETWORK_CCNETWORK_H
#define LANTERN_EXTERNAL_EXTRA_NETWORK_CCNETWORK_H

namespace lantern {
namespace extra {

class CCHTTPRequest;
class NetworkStatusProbe;

enum
{
    kCCNetworkStatusNotReachable = 0,
    kCCNetworkStatusReachableViaWiFi = 1,
    kCCNetworkStatusReachableViaWWAN = 2,
};

/** Connectivity questions, each answered by one synchronous probe. */
class CCNetwork
{
public:
    static bool isLocalWiFiAvailable();
    static bool isInternetConnectionAvailable();
    static bool isHostNameReachable(const char* hostName);
    static int getInternetConnectionStatus();

    /** Creates a request for a Lua listener and starts it. */
    static CCHTTPRequest* createHTTPRequestLua(int listener, const char* url, int method);

    /** Answers from the given probe (not owned) instead of the system's; null restores them. */
    static void setStatusProbe(NetworkStatusProbe* probe);

private:
    static NetworkStatusProbe* probe();
};

}  // namespace extra
}  // namespace lantern

#endif
