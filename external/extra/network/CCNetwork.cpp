/*
 * Turns a probe's status codes into answers for callers, and creates and starts HTTP requests for
 * Lua. Each question goes through probe(), so an override takes effect from the next call. Only
 * its pointer is kept: the owner must keep the probe alive until another one or null replaces it.
 */
#include "external/extra/network/CCNetwork.h"

#include "external/extra/network/CCHTTPRequest.h"
#include "external/extra/network/SystemNetworkStatusProbe.h"

namespace lantern {
namespace extra {

namespace {
NetworkStatusProbe* s_override = nullptr;
}  // namespace

NetworkStatusProbe* CCNetwork::probe()
{
    static SystemNetworkStatusProbe* s_system = new SystemNetworkStatusProbe();
    return s_override ? s_override : s_system;
}

void CCNetwork::setStatusProbe(NetworkStatusProbe* probe)
{
    s_override = probe;
}

bool CCNetwork::isLocalWiFiAvailable()
{
    return probe()->localWiFiStatus() != kCCNetworkStatusNotReachable;
}

bool CCNetwork::isInternetConnectionAvailable()
{
    return probe()->internetStatus() != kCCNetworkStatusNotReachable;
}

bool CCNetwork::isHostNameReachable(const char* hostName)
{
    return probe()->hostStatus(hostName) != kCCNetworkStatusNotReachable;
}

int CCNetwork::getInternetConnectionStatus()
{
    // An unknown code counts as not reachable: a probe returning 7 gives 0 here, though
    // isInternetConnectionAvailable() would answer true.
    const int status = probe()->internetStatus();
    return status == kCCNetworkStatusReachableViaWiFi || status == kCCNetworkStatusReachableViaWWAN
               ? status
               : kCCNetworkStatusNotReachable;
}

CCHTTPRequest* CCNetwork::createHTTPRequestLua(int listener, const char* url, int method)
{
    CCHTTPRequest* request = CCHTTPRequest::createWithUrlLua(listener, url, method);
    request->start();
    return request;
}

}  // namespace extra
}  // namespace lantern
