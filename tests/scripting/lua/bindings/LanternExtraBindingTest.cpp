// The extra module from Lua: crypto round trips and their lengths, the native alert and its
// handler, and the network status answers.

#include <gtest/gtest.h>

#include <string>

#include "ExtrasBindingFixture.h"
#include "external/extra/native/CCNative.h"
#include "external/extra/network/CCNetwork.h"
#include "external/extra/network/NetworkStatusProbe.h"
#include "external/extra/platform/linux/CCNativeLinux.h"
#include "platform/linux/HostAlerts.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {
namespace {

using host::HostAlerts;

// Drives the crypto, native alert and network status bindings through small Lua expressions,
// comparing their printed results or argument errors with expected text. Most tests hand a table
// of expression and answer pairs to the fixture's expectCases; the alert test also steps through
// Lua chunks, checking the simulated host and the count of live handlers between them. HostAlerts
// and the shared native object are process-wide, so set-up and teardown reset them around the base
// fixture's own steps. The network test swaps in a fixed probe and must take it out again before
// returning.
class LanternExtraBindingTest : public ExtrasBindingFixture
{
protected:
    void SetUp() override
    {
        ExtrasBindingFixture::SetUp();
        HostAlerts::shared().clear();
    }
    void TearDown() override
    {
        // Purged while the base fixture is still up, since its own TearDown runs last.
        extra::CCNativeLinux::purgeSharedInstance();
        HostAlerts::shared().clear();
        ExtrasBindingFixture::TearDown();
    }

    TempDir dir;
};

// 'f' is 0x66, whose bits split into 25 and 32 after padding, giving 'Z' and 'g' and then two '='.
// Bytes 255, 254, 0 give 63, 63, 56, 0, which reaches '/' and so tells the standard alphabet from
// the URL-safe one. The number 12 is taken as the string '12', hence 'MTI='.
TEST_F(LanternExtraBindingTest, Base64FollowsTheStandardAlphabetBothWays)
{
    const Case cases[] = {
        {"CCCrypto:encodeBase64('f', 1), CCCrypto:encodeBase64('fo', 2), CCCrypto:encodeBase64('foo', 3)",
         "Zg==,Zm8=,Zm9v"},
        {"CCCrypto:encodeBase64('foob', 4), CCCrypto:encodeBase64('fooba', 5), CCCrypto:encodeBase64('foobar', 6)",
         "Zm9vYg==,Zm9vYmE=,Zm9vYmFy"},
        {"CCCrypto:encodeBase64('\\255\\254\\0', 3), CCCrypto:decodeBase64('//4A') == '\\255\\254\\0'", "//4A,true"},
        {"CCCrypto:decodeBase64('Zm9vYmFy'), CCCrypto:decodeBase64('Zg==')", "foobar,f"},
        // Empty results are nil, not "".
        {"CCCrypto:encodeBase64('', 0), CCCrypto:decodeBase64('')", "nil,nil"},
        // The length is held to the string: too long reads only the string, negative reads nothing.
        {"CCCrypto:encodeBase64('foo', 1000), CCCrypto:encodeBase64('foo', 2), CCCrypto:encodeBase64('foo', -4)",
         "Zm9v,Zm8=,nil"},
        {"CCCrypto:encodeBase64(12, 2)", "MTI="},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(LanternExtraBindingTest, DigestsAreHexOrRawAndStopAtAZeroByte)
{
    // The explicit 7 keeps the zero byte and 'def' in the file; built from the literal alone, the
    // string would end after 'abc' and the file digest would equal that of 'abc'.
    const std::string path = dir.write("digest.bin", std::string("abc\0def", 7));
    // The path is pasted into a single-quoted Lua literal, so it must hold no quote or backslash.
    // It stays a global for the cases below.
    run("path = '" + path + "'");
    // Raw output is 16 bytes, written here as decimal escapes (\144 is 0x90), and hex doubles that
    // to 32. A nil flag counts as false, while leaving it out is an error. The colon call passes
    // CCCrypto as argument 1, so the missing flag is number 3. A path with an embedded zero must
    // give nil: cut at the zero, it would name the existing file.
    const Case cases[] = {
        {"CCCrypto:MD5('abc', false)", "900150983cd24fb0d6963f7d28e17f72"},
        {"#CCCrypto:MD5('abc', true), CCCrypto:MD5('abc', true) == "
         "'\\144\\001\\080\\152\\060\\210\\079\\176\\214\\150\\063\\125\\040\\225\\127\\114'",
         "16,true"},
        {"CCCrypto:MD5('abc\\0def', false) == CCCrypto:MD5('abc', false)", "true"},
        {"CCCrypto:MD5('abc', nil) == CCCrypto:MD5('abc', false)", "true"},
        {"CCCrypto:MD5('', false)", "d41d8cd98f00b204e9800998ecf8427e"},
        // The file's digest covers all of its bytes.
        {"CCCrypto:MD5File(path) ~= CCCrypto:MD5('abc', false), #CCCrypto:MD5File(path)", "true,32"},
        {"CCCrypto:MD5File(path .. '.missing'), CCCrypto:MD5File(path .. '\\0.png')", "nil,nil"},
        {"CCCrypto:MD5('abc')", BindingScript::argError("MD5", 3, "[no object]", "boolean")},
        {"CCCrypto.MD5('abc', false)", BindingScript::argError("MD5", 1, "string", "CCCrypto")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(LanternExtraBindingTest, CiphersRoundTripWithLengthsHeldToTheStrings)
{
    // Ciphertext may hold zero bytes, so the round trips pass #c as the length. Eleven bytes of
    // AES input pad up to one 16-byte block; eleven bytes given to decryption are not a whole
    // block and yield nil.
    const Case cases[] = {
        {"CCCrypto:getAES256KeyLength()", "32"},
        {"(function() local c = CCCrypto:encryptXXTEA('hello\\0world', 11, 'key', 3) "
         "return CCCrypto:decryptXXTEA(c, #c, 'key', 3) == 'hello\\0world', c == 'hello\\0world' end)()",
         "true,false"},
        {"(function() local c = CCCrypto:encryptAES256('secret data', 11, 'k', 1) "
         "return CCCrypto:decryptAES256(c, #c, 'k', 1), #c end)()",
         "secret data,16"},
        // An over-long length gives the bytes of the true length, for the data and for the key.
        {"CCCrypto:encryptXXTEA('hello', 5000, 'key', 3000) == CCCrypto:encryptXXTEA('hello', 5, 'key', 3)", "true"},
        {"CCCrypto:encryptAES256('hello', 5000, 'key', 3000) == CCCrypto:encryptAES256('hello', 5, 'key', 3)",
         "true"},
        {"CCCrypto:encryptXXTEA('hello', 2, 'key', 3) == CCCrypto:encryptXXTEA('he', 2, 'key', 3)", "true"},
        {"CCCrypto:encryptXXTEA('hello', -1, 'key', 3) == CCCrypto:encryptXXTEA('', 0, 'key', 3)", "true"},
        {"CCCrypto:decryptXXTEA('', 0, 'key', 3), CCCrypto:decryptXXTEA('abc', -3, 'key', 3)", "nil,nil"},
        {"CCCrypto:decryptAES256('not a block', 11, 'k', 1)", "nil"},
        {"CCCrypto:encryptXXTEA('hello', 5, 'key')",
         BindingScript::argError("encryptXXTEA", 5, "[no object]", "number")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(LanternExtraBindingTest, SelfPushingResultsLandOnTheCallingCoroutine)
{
    // A coroutine has its own Lua stack, so a result pushed on the main state's stack would be
    // missing from these returns. The leading values 1, 2 and 7 show that the caller's own values
    // stay in place, and select('#') that exactly one result arrives.
    const Case cases[] = {
        {"coroutine.wrap(function(a, b) local e = CCCrypto:encodeBase64('foo', 3) return a, b, e end)(1, 2)",
         "1,2,Zm9v"},
        {"coroutine.wrap(function(s) local d = CCCrypto:MD5(s, false) "
         "return d, select('#', CCCrypto:decodeBase64('Zm9v')) end)('abc')",
         "900150983cd24fb0d6963f7d28e17f72,1"},
        {"coroutine.wrap(function() local c = CCCrypto:encryptXXTEA('x', 1, 'k', 1) "
         "coroutine.yield(CCCrypto:decryptXXTEA(c, #c, 'k', 1)) end)()",
         "x"},
        {"coroutine.wrap(function() return 7, CCCrypto:decodeBase64('') end)()", "7,nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(LanternExtraBindingTest, AlertHandlersAreCalledOnceAndReleased)
{
    // Cancel takes index 0, so addAlertButton returns 1 for 'OK'.
    run("clicks = {}; CCNative:createAlert('Title', 'Message', 'Cancel'); "
        "second = CCNative:addAlertButton('OK'); "
        "CCNative:showAlert(function(e) clicks[#clicks + 1] = e.action .. ':' .. e.buttonIndex end)");
    EXPECT_EQ("1", eval("second"));
    // One handler above the baseline is held while the alert waits for its click.
    EXPECT_EQ(baseline + 1, handlerCount());
    // Fatal on failure, because back() on an empty list is undefined.
    ASSERT_FALSE(HostAlerts::shared().shown().empty());
    EXPECT_EQ("Title", HostAlerts::shared().shown().back().title);
    EXPECT_TRUE(HostAlerts::shared().clickAlertButton(1));
    // The host counts buttons from 0 and the script event from 1, so clicking 1 reports 2.
    EXPECT_EQ("clicked:2", eval("table.concat(clicks, ' ')"));
    EXPECT_EQ(baseline, handlerCount());

    // Cancelled before a click, and shown with no alert made: released, never called.
    run("CCNative:createAlert('T', 'M', 'C'); CCNative:showAlert(function() clicks[#clicks + 1] = 'late' end); "
        "CCNative:cancelAlert()");
    EXPECT_EQ(baseline, handlerCount());
    // The cancel above left no alert, so this handler has nothing to wait for and must be dropped
    // at once.
    run("CCNative:showAlert(function() clicks[#clicks + 1] = 'none' end)");
    EXPECT_EQ(baseline, handlerCount());
    // With no alert pending the click finds no target, and the list must still hold only the first
    // click, without 'late' or 'none'.
    EXPECT_FALSE(HostAlerts::shared().clickAlertButton(0));
    EXPECT_EQ("clicked:2", eval("table.concat(clicks, ' ')"));

    const Case cases[] = {
        {"CCNative:showAlert(nil)", BindingScript::argError("showAlert", 2, "nil", "value")},
        {"CCNative:showAlert({})", BindingScript::argError("showAlert", 2, "table", "[not function]")},
        {"CCNative:createAlert('T', 'M')", BindingScript::argError("createAlert", 4, "[no object]", "string")},
        {"select('#', CCNative:openURL('http://127.0.0.1/'))", "0"},
        {"CCNative:openURL()", BindingScript::argError("openURL", 2, "[no object]", "string")},
        {"CCNative:getInputText('t', 'm', 'default')", ""},
        {"type(CCNative:getDeviceName()), #CCNative:getOpenUDID() > 0, CCNative:getOpenUDID() == CCNative:getOpenUDID()",
         "string,true,true"},
        {"select('#', CCNative:showActivityIndicator()), select('#', CCNative:vibrate())", "0,0"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The refused showAlert calls above must not leave a handler registered either.
    EXPECT_EQ(baseline, handlerCount());
}

// Gives Wi-Fi and internet queries different answers, so a binding that asked the wrong method
// would show up: the internet status must be 2, not 1.
struct FixedProbe : extra::NetworkStatusProbe
{
    int localWiFiStatus() override { return extra::kCCNetworkStatusReachableViaWiFi; }
    int internetStatus() override { return extra::kCCNetworkStatusReachableViaWWAN; }
    int hostStatus(const char* hostName) override
    {
        // Converting to std::string compares the characters; a bare == would compare pointers.
        return std::string(hostName) == "near" ? extra::kCCNetworkStatusReachableViaWiFi
                                               : extra::kCCNetworkStatusNotReachable;
    }
};

TEST_F(LanternExtraBindingTest, NetworkStatusAnswersFromTheProbe)
{
    FixedProbe probe;
    extra::CCNetwork::setStatusProbe(&probe);
    const Case cases[] = {
        {"kCCNetworkStatusNotReachable, kCCNetworkStatusReachableViaWiFi, kCCNetworkStatusReachableViaWWAN", "0,1,2"},
        {"CCNetwork:getInternetConnectionStatus() == kCCNetworkStatusReachableViaWWAN", "true"},
        {"CCNetwork:isLocalWiFiAvailable(), CCNetwork:isInternetConnectionAvailable()", "true,true"},
        {"CCNetwork:isHostNameReachable('near'), CCNetwork:isHostNameReachable('far')", "true,false"},
        {"CCNetwork.getInternetConnectionStatus()",
         BindingScript::argError("getInternetConnectionStatus", 1, "[no object]", "CCNetwork")},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The probe lives on this function's stack, so leaving it installed would give later queries a
    // dangling pointer.
    extra::CCNetwork::setStatusProbe(nullptr);
}

}  // namespace
}  // namespace test
}  // namespace lantern
