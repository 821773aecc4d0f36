/*
 * Checks how network reachability is worked out from the files Linux exposes under /sys/class/net
 * and /proc/net, and how the static CCNetwork calls turn a probe's answer into their own results.
 * The probe tests write a small file tree through NetFixture and point a SystemNetworkStatusProbe
 * at it, so the real interfaces and routes of the machine play no part. The last test swaps in
 * FixedProbe, whose answers are plain fields. That probe setting is shared by every CCNetwork
 * call, so the test has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "external/extra/network/CCNetwork.h"
#include "external/extra/network/NetworkStatusProbe.h"
#include "external/extra/network/SystemNetworkStatusProbe.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::extra;

namespace {

// The heading line that stands above the rows of /proc/net/route. The IPv6 table has no such line,
// which is why routes() adds it to the v4 text only.
const char kRouteHeader[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

/** A fake /sys/class/net and /proc/net. */
struct NetFixture
{
    test::TempDir dir;
    std::string sys() const { return dir.file("sys"); }
    std::string proc() const { return dir.file("proc"); }
    void interface(const std::string& name, const std::string& operstate, bool wireless)
    {
        // The kernel ends operstate with a newline, so the fixture does too: the probe has to
        // recognise "up\n" as up.
        dir.write("sys/" + name + "/operstate", operstate + "\n");
        if (wireless)
        {
            // What marks an interface as wireless is the presence of its wireless directory. The
            // empty file is there only to get that directory created.
            dir.write("sys/" + name + "/wireless/.keep", "");
        }
    }
    void routes(const std::string& v4, const std::string& v6 = "")
    {
        dir.write("proc/route", kRouteHeader + v4);
        dir.write("proc/ipv6_route", v6);
    }
    SystemNetworkStatusProbe probe() const { return SystemNetworkStatusProbe(sys(), proc(), 2.0); }
};

TEST(SystemNetworkStatusProbe, WiFiNeedsAWirelessInterfaceWhoseLinkIsUp)
{
    struct Case { const char* name; bool wireless; const char* state; int status; };
    const Case cases[] = {
        {"wlan0", true, "up", kCCNetworkStatusReachableViaWiFi},
        {"wlan0", true, "down", kCCNetworkStatusNotReachable},
        {"eth0", false, "up", kCCNetworkStatusNotReachable},
    };
    for (const Case& c : cases)
    {
        NetFixture net;
        // Loopback is present in each case with the state "unknown", as Linux reports it, and must
        // not change the outcome.
        net.interface("lo", "unknown", false);
        net.interface(c.name, c.state, c.wireless);
        EXPECT_EQ(net.probe().localWiFiStatus(), c.status) << c.name << " " << c.state;
    }
    // Directories that do not exist give "not reachable" instead of an error.
    EXPECT_EQ(SystemNetworkStatusProbe("/nonexistent", "/nonexistent").localWiFiStatus(), kCCNetworkStatusNotReachable);
}

TEST(SystemNetworkStatusProbe, InternetFollowsTheDefaultRoute)
{
    // This loopback row also has an all-zero destination with prefix length 00, so it resembles a
    // default route. It differs from v6Default in its device, lo, and in its flags: 00200200 lacks
    // the "up" bit 0x1, while 00450003 has both "up" (0x1) and "gateway" (0x2).
    const std::string v6Lo = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                             "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    const std::string v6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                  "fe800000000000000000000000000001 00000400 00000001 00000000 00450003   eth1\n";
    struct Case { const char* what; std::string v4; std::string v6; int status; };
    // The v4 columns are hexadecimal, with addresses in little-endian order. Flags 0003 mean up
    // with a gateway, 0001 up without one, and 0002 a gateway on a route that is down. The subnet
    // row has a non-zero destination and the mask 00FFFFFF, a 24-bit network, so it leads only to
    // neighbours. The wired and cellular rows differ in device name and gateway alone, yet only
    // wwan0 counts as WWAN.
    const Case cases[] = {
        {"wired default route", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "",
         kCCNetworkStatusReachableViaWiFi},
        {"cellular modem", "wwan0\t00000000\t0100000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "",
         kCCNetworkStatusReachableViaWWAN},
        {"local subnet only", "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", v6Lo,
         kCCNetworkStatusNotReachable},
        {"default route that is down", "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "",
         kCCNetworkStatusNotReachable},
        {"IPv6 default route", "", v6Lo + v6Default, kCCNetworkStatusReachableViaWiFi},
    };
    for (const Case& c : cases)
    {
        NetFixture net;
        net.routes(c.v4, c.v6);
        EXPECT_EQ(net.probe().internetStatus(), c.status) << c.what;
    }
}

TEST(SystemNetworkStatusProbe, HostsResolveWithinTheWait)
{
    NetFixture net;
    net.routes("");  // no default route: only loopback addresses lead anywhere
    SystemNetworkStatusProbe probe = net.probe();
    EXPECT_EQ(probe.hostStatus("127.0.0.1"), kCCNetworkStatusReachableViaWiFi);
    EXPECT_EQ(probe.hostStatus("::1"), kCCNetworkStatusReachableViaWiFi);
    EXPECT_EQ(probe.hostStatus(""), kCCNetworkStatusNotReachable);
    EXPECT_EQ(probe.hostStatus(nullptr), kCCNetworkStatusNotReachable);
}

struct FixedProbe : NetworkStatusProbe
{
    int wifi = 0, internet = 0, host = 0;
    std::string asked;
    int localWiFiStatus() override { return wifi; }
    int internetStatus() override { return internet; }
    int hostStatus(const char* name) override
    {
        // A std::string may not be built from a null pointer, so null is recorded as an empty
        // name.
        asked = name ? name : "";
        return host;
    }
};

TEST(CCNetwork, AnswersComeFromTheProbeInUse)
{
    FixedProbe probe;
    // The pointer is kept, not a copy: the loop changes the fields afterwards and the CCNetwork
    // answers follow.
    CCNetwork::setStatusProbe(&probe);
    struct Case { int status; bool available; int reported; };
    const Case cases[] = {
        {kCCNetworkStatusNotReachable, false, 0},
        {kCCNetworkStatusReachableViaWiFi, true, 1},
        {kCCNetworkStatusReachableViaWWAN, true, 2},
        {7, true, 0},  // anything else counts as reachable, reported as not
    };
    for (const Case& c : cases)
    {
        probe.wifi = probe.internet = probe.host = c.status;
        EXPECT_EQ(CCNetwork::isLocalWiFiAvailable(), c.available);
        EXPECT_EQ(CCNetwork::isInternetConnectionAvailable(), c.available);
        EXPECT_EQ(CCNetwork::isHostNameReachable("game.example"), c.available);
        EXPECT_EQ(CCNetwork::getInternetConnectionStatus(), c.reported);
    }
    EXPECT_EQ(probe.asked, "game.example");
    // The probe is a local object, so it must be taken out of use before it goes out of scope.
    // Null selects the default probe again.
    CCNetwork::setStatusProbe(nullptr);
    EXPECT_TRUE(CCNetwork::isHostNameReachable("127.0.0.1"));
}

}  // namespace
