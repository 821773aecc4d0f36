// The HTTP module from Lua against the loopback server: bodies with zero bytes both ways, the
// event tables, results read before and after completion, and the handler ids given back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "ExtrasBindingFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {
namespace {

// Runs HTTP requests from Lua against a server inside the test process and checks both ends: what
// the script reads and what the server received. A script listener records each event, and the
// tests run frames until the event they wait for turns up. Every listener takes up a script
// handler id, so the handler count against the baseline shows whether requests have died, and
// tear-down checks it after each test.
class CCHTTPRequestBindingTest : public ExtrasBindingFixture
{
protected:
    void SetUp() override
    {
        ExtrasBindingFixture::SetUp();
        // The listener stores event names in order, so events[#events] is the latest one. A
        // progress event also gets the types of its four counters joined on, without a separator.
        // Keeping e.request in lastRequest holds on to the request, so tests and tear-down must
        // clear that global too.
        run("events = {}; function listener(e) "
            "  local row = e.name "
            "  if e.name == 'inprogress' then row = row .. ':' .. type(e.dltotal) .. type(e.dlnow) .. "
            "    type(e.ultotal) .. type(e.ulnow) end "
            "  events[#events + 1] = row; lastRequest = e.request "
            "end");
    }

    void TearDown() override
    {
        // Every request dies and gives its handler id back.
        run("req = nil; lastRequest = nil");
        // The globals are cleared first, since a request still held there would keep its handler
        // id and the count would not come down.
        EXPECT_TRUE(framesUntilBaseline());
        ExtrasBindingFixture::TearDown();
    }

    // Runs frames until the handler count is back at the baseline or 500 rounds have passed. A
    // request may need several frames to finish and be freed, and the 2 ms pause gives the
    // transfer time to move, so giving up takes at least a second. The count is compared once more
    // at the end to give the answer.
    bool framesUntilBaseline()
    {
        for (int i = 0; i < 500 && handlerCount() != baseline; ++i)
        {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return handlerCount() == baseline;
    }

    std::string url(const std::string& path) { return server.url(path); }

    /** Starts the request in the global req and waits for its final event. */
    void startAndFinish()
    {
        EXPECT_EQ("true", eval("req:start()"));
        // Waiting for 'failed' as well lets a broken request end the wait at once. A failed ASSERT
        // here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(runUntil("events[#events] == 'completed' or events[#events] == 'failed'"));
    }

    // As a member, the server outlives TearDown, so requests still finishing there have something
    // to talk to.
    LoopbackHttpServer server;
    TempDir dir;
};

// The script calls getResponseData, but the message carries the name of the C++ method behind it.
const char* const kNotCompleted = "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::getResponseDataLua() - request not completed";

TEST_F(CCHTTPRequestBindingTest, GetReadsABodyWithZeroBytesWhole)
{
    run("req = CCHTTPRequest:createWithUrl(listener, '" + url("/zero") + "')");
    EXPECT_EQ("0,0", eval("req:getState(), kCCHTTPRequestStateIdle"));
    // Reading before the start is refused with an error, not answered with an empty body.
    EXPECT_EQ(kNotCompleted, eval("req:getResponseData()"));
    startAndFinish();
    // The body is 2 + 1 + 2 + 1 + 2 = 8 bytes, counting both zero bytes. The doubled backslash
    // leaves the escape for Lua to turn into a zero byte. The coroutine row checks that the data
    // is returned on the calling coroutine's stack, next to its own value 5. Saving to a path that
    // holds a zero byte is refused and reports 0 bytes.
    const Case cases[] = {
        {"events[#events], rawequal(lastRequest, req), req:getState() == kCCHTTPRequestStateCompleted",
         "completed,true,true"},
        {"req:getResponseData() == 'ab\\0cd\\0ef', #req:getResponseData(), req:getResponseDataLength()", "true,8,8"},
        {"select('#', req:getResponseData()), req:getResponseStatusCode()", "1,200"},
        {"coroutine.wrap(function(x) local d = req:getResponseData() return x, #d end)(5)", "5,8"},
        {"req:saveResponseData('" + dir.file("body.bin") + "')", "8"},
        {"req:saveResponseData('" + dir.file("cut.bin") + "\\0.txt')", "0"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The length is given because a string built from the bare literal would end at the first zero
    // byte.
    EXPECT_EQ(std::string("ab\0cd\0ef", 8), readFile(dir.file("body.bin")));
    // A C string would end at the zero byte and name cut.bin, so that file must not exist.
    EXPECT_NE(0, access(dir.file("cut.bin").c_str(), F_OK));
    // Progress tables carry the four counters.
    EXPECT_EQ("inprogress:numbernumbernumbernumber", eval("events[1]"));
}

TEST_F(CCHTTPRequestBindingTest, PostSendsEveryByteOfItsBody)
{
    // The body is six bytes with a single and a double zero inside, so any handling that stops at
    // a zero would shorten it.
    run("req = CCHTTPRequest:createWithUrl(listener, '" + url("/echo") + "', kCCHTTPRequestMethodPOST); "
        "req:setPOSTData('a\\0b\\0\\0c'); req:addRequestHeader('X-Test: 1')");
    startAndFinish();
    // The server's copy proves the sending side; the echoed answer below proves the way back.
    EXPECT_EQ(std::string("a\0b\0\0c", 6), server.lastRequest("/echo").body);
    EXPECT_EQ("POST", server.lastRequest("/echo").method);
    EXPECT_EQ("1", server.lastRequest("/echo").header("X-Test"));
    EXPECT_EQ("true,6", eval("req:getResponseData() == 'a\\0b\\0\\0c', req:getResponseDataLength()"));
}

TEST_F(CCHTTPRequestBindingTest, FormFilesTakeTheDefaultContentType)
{
    const std::string path = dir.write("part.txt", "part body");
    // A path holding a zero byte would name another file once cut: that part is refused.
    run("req = CCHTTPRequest:createWithUrl(listener, '" + url("/echo") + "', kCCHTTPRequestMethodPOST); "
        "req:addFormFile('upload', '" + path + "'); req:addFormFile('cut', '" + path + "\\0.png')");
    startAndFinish();
    const std::string body = server.lastRequest("/echo").body;
    // addFormFile was called without a content type, so this is the one filled in by default.
    EXPECT_NE(std::string::npos, body.find("Content-Type: application/octet-stream")) << body;
    EXPECT_NE(std::string::npos, body.find("part body")) << body;
    EXPECT_EQ(std::string::npos, body.find("name=\"cut\"")) << body;
}

TEST_F(CCHTTPRequestBindingTest, CreateHTTPRequestStartsAndJoinsTheNetworkClass)
{
    // The request is already in progress when it is returned, without a call to start.
    run("req = CCNetwork:createHTTPRequest(listener, '" + url("/status/404") + "')");
    EXPECT_EQ("true", eval("req:getState() == kCCHTTPRequestStateInProgress"));
    // A 404 is still a completed exchange: the status is for the script to read and does not turn
    // the event into 'failed'.
    ASSERT_TRUE(runUntil("events[#events] == 'completed'"));
    EXPECT_EQ("404,status 404", eval("req:getResponseStatusCode(), req:getResponseString()"));
    // The extra module's four functions stay beside the HTTP module's one.
    EXPECT_EQ("createHTTPRequest,getInternetConnectionStatus,isHostNameReachable,isInternetConnectionAvailable,"
              "isLocalWiFiAvailable",
              eval("(function() local names = {} "
                   "for k, v in pairs(getmetatable(CCNetwork)) do "
                   "  if type(k) == 'string' and k:match('^%a') and type(v) == 'function' then names[#names + 1] = k end "
                   "end table.sort(names) return table.concat(names, ',') end)()"));
}

TEST_F(CCHTTPRequestBindingTest, MisuseRaisesTheBindingsErrors)
{
    // This request is never started, so the rows that read its response hit the not-completed
    // assertion.
    run("req = CCHTTPRequest:createWithUrl(listener, '" + url("/zero") + "')");
    // The class is argument 1, the listener 2 and the address 3. An explicit nil self reaches the
    // self check, while a missing self is already an argument error. In the same way nil post data
    // or a nil address passes the string check and is refused by an engine assertion, whereas a
    // missing one never gets that far.
    const Case cases[] = {
        {"CCHTTPRequest:createWithUrl(nil, 'http://127.0.0.1/')",
         BindingScript::argError("createWithUrl", 2, "nil", "value")},
        {"CCHTTPRequest:createWithUrl('f', 'http://127.0.0.1/')",
         BindingScript::argError("createWithUrl", 2, "string", "[not function]")},
        {"CCHTTPRequest.createWithUrl(listener, 'http://127.0.0.1/')",
         BindingScript::argError("createWithUrl", 1, "function", "CCHTTPRequest")},
        {"CCNetwork:createHTTPRequest(listener)", BindingScript::argError("createHTTPRequest", 3, "[no object]", "string")},
        {"CCHTTPRequest.getResponseData(nil)", "error: invalid 'self' in function 'getResponseDataLua'"},
        {"req.getResponseData()", BindingScript::argError("getResponseData", 1, "[no object]", "CCHTTPRequest")},
        {"CCHTTPRequest.setPOSTData(nil, 'x')", "error: invalid 'self' in function 'setPOSTData'"},
        {"req:setPOSTData()", BindingScript::argError("setPOSTData", 2, "[no object]", "string")},
        {"req:setPOSTData('a', 'b')", BindingScript::argError("setPOSTData", 3, "string", "[no object]")},
        {"req:setPOSTData(nil)", "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::setPOSTData() - invalid post data"},
        {"req:getResponseString()",
         "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::getResponseString() - request not completed"},
        // The refused request still dies with its handler id (checked at tear-down).
        {"CCHTTPRequest:createWithUrl(listener, nil)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::initWithUrl() - invalid url"},
        {"CCNetwork:createHTTPRequest(listener, nil)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::initWithUrl() - invalid url"},
        {"kCCHTTPRequestAcceptEncodingGzip, kCCHTTPRequestStateFailed, kCCHTTPRequestMethodPOST", "1,5,1"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCHTTPRequestBindingTest, RequestsGiveTheirHandlerIdsBack)
{
    // Each turn of the loop makes a new function and so takes an id of its own, three in all. No
    // variable keeps the requests.
    run("for i = 1, 3 do CCHTTPRequest:createWithUrl(function() end, '" + url("/zero") + "') end");
    EXPECT_EQ(baseline + 3, handlerCount());
    // One frame is enough to free requests that were never started.
    frame();
    EXPECT_EQ(baseline, handlerCount());
    run("req = CCHTTPRequest:createWithUrl(listener, '" + url("/stall") + "'); req:start()");
    EXPECT_EQ(baseline + 1, handlerCount());
    run("req:cancel()");
    // The cancel is reported by a later event, and either name counts as the end of the request.
    ASSERT_TRUE(runUntil("events[#events] == 'cancelled' or events[#events] == 'failed'"));
    // Both globals may hold the request, so both are cleared before the count can fall.
    run("req = nil; lastRequest = nil");
    EXPECT_TRUE(framesUntilBaseline());
}

}  // namespace
}  // namespace test
}  // namespace lantern
