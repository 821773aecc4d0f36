/*
 * Runs HTTP requests against a server on the loopback interface and checks what comes back to C++
 * delegates, Lua listeners and whole scripts. Transfers happen on worker threads in real time,
 * while their events are delivered by director frames, so the tests pump frames and sleep briefly
 * until the wanted event or state appears. A test takes its own reference to a request before
 * starting it; once the autorelease pool and the worker have let go, a retain count of 1 shows
 * that the request is idle again. The first fixture sets up the engine by hand and keeps such
 * requests in a list, and the second drives the same class through Lua source.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "external/extra/network/CCHTTPRequest.h"
#include "external/extra/network/CCNetwork.h"
#include "external/extra/network/HTTPTransferRegistry.h"
#include "platform/linux/ManualFrameClock.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"
#include "support/FailingThreadCreation.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedSetting.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "support/ScopedLuaAllocations.h"
#include "tests/scripting/lua/bindings/ExtrasBindingFixture.h"

using namespace lantern;
using namespace lantern::extra;
using lantern::test::LoopbackHttpServer;

namespace {

// These are libcurl's CURLcode values, compared with getErrorCode(). Zero means success there, but
// a request whose worker never started also reads 0, so the code alone does not tell whether a
// request failed.
const int kCurlUnsupportedProtocol = 1;
const int kCurlCouldntConnect = 7;
const int kCurlPartialFile = 18;
const int kCurlWriteError = 23;
const int kCurlTimedOut = 28;
const int kCurlAbortedByCallback = 42;
const int kCurlTooManyRedirects = 47;
const int kCurlPeerFailedVerification = 60;

// Keeps the order and number of final calls, not the request itself. The tests put it on the stack
// and hand over its address, so it has to outlive the last frame that may still deliver to it.
struct RecordingDelegate : CCHTTPRequestDelegate
{
    void requestFinished(CCHTTPRequest* r) override { events.push_back("finished"); }
    void requestFailed(CCHTTPRequest* r) override { events.push_back("failed"); }
    std::vector<std::string> events;
};

/** Requests against the loopback server, polled by director frames on a hand-moved clock. */
class HTTPRequestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        // The script type the HTTP binding registers; events carry the request under it.
        luab_usertype(L, "CCHTTPRequest");
        luab_module(L, nullptr, 0);
        luab_beginmodule(L, nullptr);
        luab_cclass(L, "CCHTTPRequest", "CCHTTPRequest", "", nullptr);
        luab_endmodule(L);
        // Several tests compare lua_gettop() with an absolute number or read index 1, so the
        // shared stack has to be empty between steps.
        lua_settop(L, 0);
        director = CCDirector::sharedDirector();
        // The director is given the address of a fixture member, which stays valid until after
        // TearDown() has ended the director.
        director->setFrameClock(&clock);
    }

    void TearDown() override
    {
        director->end();
        director->mainLoop();
        CCScriptEngineManager::purgeSharedManager();
        CCPoolManager::purgePoolManager();
    }

    // Moves the game clock by a sixtieth of a second and runs one pass of the main loop. Game time
    // depends on the number of calls alone, however long a pass really takes.
    void frame()
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
        ++frames;
    }

    /** Runs frames until done() holds; false after the time limit. */
    bool runUntil(const std::function<bool()>& done, double seconds = 10)
    {
        // The limit is measured in real time, not on the hand-moved clock, because the server and
        // the workers run in real time. The condition is tested before the limit, so one that
        // already holds returns true without running a frame.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            frame();
            // The pause gives the worker and server threads time to move on between frames. With 2
            // ms a pass, the default ten seconds allow at most about 5000 frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /** Starts a held request and runs frames until its worker's reference is dropped. */
    void runToEnd(CCHTTPRequest* request, const std::function<bool()>& heard)
    {
        // This is the test's own reference. Requests come out of the create calls autoreleased, so
        // without it the object could be gone before its results are read.
        request->retain();
        ASSERT_TRUE(request->start());
        ASSERT_TRUE(runUntil(heard)) << "no final event";
        // Hearing the final event is not enough: the worker may still hold the request at that
        // moment. A count of 1 leaves just the reference taken above.
        ASSERT_TRUE(runUntil([&] { return request->retainCount() == 1; })) << "the worker's reference stays";
        // From here the fixture owns the reference, and the caller may read the request until
        // releaseHeld() runs. A failed assertion above leaves this helper but not the test that
        // called it.
        held.push_back(request);
    }

    // Tests that loop over cases call this after each case, and the destructor calls it for the
    // rest. Emptying the list keeps the destructor from releasing the same request twice.
    void releaseHeld()
    {
        for (CCHTTPRequest* r : held)
        {
            r->release();
        }
        held.clear();
    }

    /** A Lua listener that appends "name" (and, for progress, dlnow) to the global list `events`. */
    int listener()
    {
        // The chunk starts a new `events` list and leaves the listener on the stack, where the
        // next call turns it into a reference id. A second call therefore also wipes what an
        // earlier listener recorded, but lastDlnow and lastRequest keep their old values.
        luaL_dostring(L,
                      "events = {}\n"
                      "return function(ev)\n"
                      "  events[#events + 1] = ev.name\n"
                      "  if ev.name == 'inprogress' then lastDlnow = ev.dlnow end\n"
                      "  lastRequest = ev.request\n"
                      "end");
        const int id = luabfix_ref_function(L, -1, 0);
        lua_settop(L, 0);
        return id;
    }

    // Copies the Lua list `events` up to its first nil. If the global is not a table, the loop
    // does not run and the result is empty. The whole stack of L is cleared on the way out, so
    // values a test still needs there must be read first.
    std::vector<std::string> luaEvents()
    {
        std::vector<std::string> out;
        lua_getglobal(L, "events");
        for (int i = 1; lua_istable(L, -1); ++i)
        {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1))
            {
                lua_pop(L, 1);
                break;
            }
            out.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return out;
    }

    size_t count(const std::vector<std::string>& events, const std::string& name)
    {
        size_t n = 0;
        for (const auto& e : events)
        {
            // The comparison adds 1 for a match and 0 otherwise.
            n += e == name;
        }
        return n;
    }

    // googletest destroys the fixture after TearDown(), so requests still held here outlive the
    // director's end and the purge of the pools. The members, the server among them, are still
    // alive while this body runs.
    ~HTTPRequestTest() override { releaseHeld(); }

    LoopbackHttpServer server;
    CCLuaEngine* engine = nullptr;
    lua_State* L = nullptr;
    CCDirector* director = nullptr;
    ManualFrameClock clock{10.0};
    int frames = 0;
    std::vector<CCHTTPRequest*> held;
};

// An HTTP error status counts as completed, so 404 reaches requestFinished() with error code 0.
// The failed state is for transfers that break off or cannot be made, and there the libcurl code
// tells the cause.
TEST_F(HTTPRequestTest, OutcomesReachTheDelegateOnceWithStateStatusAndErrorCode)
{
    server.enableTls();
    struct Case
    {
        std::string url;
        int state;
        int status;
        int error;
        std::string body;
    };
    // 8 << 20 is 8388608, the byte count asked for in the /bytes/ URL below, so the expected body
    // and the served one have the same length.
    const std::string big = LoopbackHttpServer::patternBytes(0, 8 << 20);
    // For failed cases the status and body columns are fillers: the loop compares them for
    // completed requests only.
    const Case cases[] = {
        {server.url("/status/404"), kCCHTTPRequestStateCompleted, 404, 0, "status 404"},
        {server.url("/chunked"), kCCHTTPRequestStateCompleted, 200, 0, "hello chunked world"},
        {server.url("/empty"), kCCHTTPRequestStateCompleted, 200, 0, ""},
        {server.url("/bytes/8388608"), kCCHTTPRequestStateCompleted, 200, 0, big},
        {server.url("/close-mid-body"), kCCHTTPRequestStateFailed, 0, kCurlPartialFile, ""},
        {server.url("/loop"), kCCHTTPRequestStateFailed, 0, kCurlTooManyRedirects, ""},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/", kCCHTTPRequestStateFailed, 0,
         kCurlCouldntConnect, ""},
        {"file:///etc/hostname", kCCHTTPRequestStateFailed, 0, kCurlUnsupportedProtocol, ""},
        // A name to resolve (the worker runs on a small stack of its own).
        {"http://localhost:" + std::to_string(server.port()) + "/status/200", kCCHTTPRequestStateCompleted, 200, 0,
         "status 200"},
        {server.tlsUrl("/status/200"), kCCHTTPRequestStateFailed, 0, kCurlPeerFailedVerification, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        RecordingDelegate delegate;
        CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&delegate, c.url.c_str());
        runToEnd(request, [&] { return !delegate.events.empty(); });
        // One more frame after the end gives a second delivery the chance to show up, which the
        // size check below would catch.
        frame();
        ASSERT_EQ(delegate.events.size(), 1u);
        EXPECT_EQ(delegate.events[0], c.state == kCCHTTPRequestStateCompleted ? "finished" : "failed");
        EXPECT_EQ(request->getState(), c.state);
        EXPECT_EQ(request->getErrorCode(), c.error) << request->getErrorMessage();
        EXPECT_EQ(request->getErrorMessage().empty(), c.error == 0);
        if (c.state == kCCHTTPRequestStateCompleted)
        {
            EXPECT_EQ(request->getResponseStatusCode(), c.status);
            EXPECT_EQ(request->getResponseDataLength(), static_cast<int>(c.body.size()));
            // Pushes the body as one Lua string on the engine's state. Its length is taken from
            // lua_objlen() because a plain C string would stop at the first zero byte.
            request->getResponseDataLua();
            ASSERT_EQ(lua_gettop(L), 1);
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing two strings of 8 MB.
            EXPECT_TRUE(std::string(lua_tostring(L, 1), lua_objlen(L, 1)) == c.body);
            lua_settop(L, 0);
        }
        releaseHeld();
    }
    EXPECT_TRUE(server.lastRequest("/loop").path == "/loop");
    // The first hit on /loop and 30 followed redirects make 31. Six other plain cases reach the
    // server, which gives 37, so the bound of 41 leaves some room.
    EXPECT_LE(server.requests().size(), 10u + 31u);  // the loop stops after 30 redirects
}

// Adding a POST value to a request created as GET turns it into a POST. Values are kept by key, so
// a repeated key replaces the earlier value and the order of the calls does not matter, while
// headers go out in the order they were added.
TEST_F(HTTPRequestTest, PostValuesAreEncodedInKeyOrderAndHeadersKeepTheirOrder)
{
    RecordingDelegate delegate;
    CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&delegate, server.url("/echo").c_str());  // GET
    request->addPOSTValue("k", "first");
    request->addPOSTValue("a b", "1&2");
    request->addPOSTValue("k", "v");  // replaces
    request->addPOSTValue("nil", nullptr);
    request->addRequestHeader("X-Second: 2");
    request->addRequestHeader("X-First: 1");
    request->setCookieString("c=1");
    runToEnd(request, [&] { return !delegate.events.empty(); });

    const LoopbackHttpServer::Request seen = server.lastRequest("/echo");
    EXPECT_EQ(seen.method, "POST");
    // Keys sort as "a b", "k", "nil". The space becomes %20 and the ampersand in "1&2" becomes
    // %26, so it cannot be taken for a separator. Each pair ends with its own &, the last one too,
    // and a null value leaves the part after = empty.
    EXPECT_EQ(seen.body, "a%20b=1%262&k=v&nil=&");
    EXPECT_EQ(request->getResponseString(), seen.body);
    EXPECT_EQ(seen.header("User-Agent"), "libcurl");
    EXPECT_EQ(seen.header("Cookie"), "c=1");
    std::vector<std::string> custom;
    for (const auto& h : seen.headers)
    {
        // Picks out the headers set by this test. Names shorter than two characters simply compare
        // unequal.
        if (h.first.compare(0, 2, "X-") == 0)
        {
            custom.push_back(h.first);
        }
    }
    // X-Second was added first and comes first, although it would sort after X-First.
    EXPECT_EQ(custom, (std::vector<std::string>{"X-Second", "X-First"}));
}

// The raw body and the POST values share one slot, and the later call wins. An empty raw body
// leaves nothing to send, so the request goes out as the GET it was created as.
TEST_F(HTTPRequestTest, RawBodiesAndTheirCombinationWithPostValues)
{
    struct Case
    {
        const char* name;
        std::function<void(CCHTTPRequest*)> setUp;
        std::string method;
        std::string body;
    };
    // Far longer than the "k=v&" that replaces it: a length left over from the raw body would make
    // the sent body longer than four bytes.
    const std::string longBody(5000, 'x');
    // The first case passes the length 5 explicitly, which carries the zero byte and the "cd"
    // after it. The cases without a length pass ordinary C strings.
    const Case cases[] = {
        {"raw body with a zero byte", [](CCHTTPRequest* r) { r->setPOSTData("ab\0cd", 5); }, "POST",
         std::string("ab\0cd", 5)},
        {"values after a longer raw body replace it",
         [&](CCHTTPRequest* r) {
             r->setPOSTData(longBody.c_str());
             r->addPOSTValue("k", "v");
         },
         "POST", "k=v&"},
        {"a raw body discards earlier values",
         [](CCHTTPRequest* r) {
             r->addPOSTValue("k", "v");
             r->setPOSTData("raw");
         },
         "POST", "raw"},
        {"an empty raw body discards values and sets none",
         [](CCHTTPRequest* r) {
             r->addPOSTValue("k", "v");
             r->setPOSTData("");
         },
         "GET", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&delegate, server.url("/echo").c_str());
        c.setUp(request);
        runToEnd(request, [&] { return !delegate.events.empty(); });
        // Each case has run to its end before this point, so the latest request on /echo is the
        // one just made.
        const LoopbackHttpServer::Request seen = server.lastRequest("/echo");
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.body, c.body);
        releaseHeld();
    }
}

TEST_F(HTTPRequestTest, MultipartFormCarriesContentsAndFile)
{
    test::TempDir dir;
    // The length 10 counts four letters, the zero byte and five letters. Without it the string
    // would end after "FILE".
    const std::string file = dir.write("up.bin", std::string("FILE\0BYTES", 10));
    RecordingDelegate delegate;
    CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&delegate, server.url("/echo").c_str(),
                                                          kCCHTTPRequestMethodPOST);
    request->addFormContents("field", "text value");
    request->addFormFile("upload", file.c_str(), "application/x-test");
    runToEnd(request, [&] { return !delegate.events.empty(); });
    const LoopbackHttpServer::Request seen = server.lastRequest("/echo");
    // The header also carries a boundary the test does not know, so the parts are searched for
    // rather than compared as a whole.
    EXPECT_NE(seen.header("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(seen.body.find("name=\"field\"\r\n\r\ntext value"), std::string::npos);
    // Just the last part of the path is sent as the file name, not the temporary folder.
    EXPECT_NE(seen.body.find("name=\"upload\"; filename=\"up.bin\""), std::string::npos);
    EXPECT_NE(seen.body.find("Content-Type: application/x-test"), std::string::npos);
    EXPECT_NE(seen.body.find(std::string("FILE\0BYTES", 10)), std::string::npos);
}

TEST_F(HTTPRequestTest, CookiesFollowARedirectChainButNotIntoTheNextRequest)
{
    RecordingDelegate delegate;
    // Starting at 3, each hop redirects to the next lower number and sets a cookie named after
    // itself, until /redirect/0 answers with the cookies it was sent.
    CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&delegate, server.url("/redirect/3").c_str());
    runToEnd(request, [&] { return !delegate.events.empty(); });
    ASSERT_EQ(request->getState(), kCCHTTPRequestStateCompleted);
    const std::string sent = request->getResponseString();  // the Cookie header of the last hop
    for (const char* c : {"hop3=v3", "hop2=v2", "hop1=v1"})
    {
        EXPECT_NE(sent.find(c), std::string::npos) << sent;
    }
    // The cookie of the first hop is already sent back two hops later, so cookies are taken in
    // during the chain and not just collected at its end.
    EXPECT_NE(server.lastRequest("/redirect/1").header("Cookie").find("hop3=v3"), std::string::npos);
    const std::string jar = request->getCookieString();
    // The jar comes back as text lines with fields separated by tabs; name and value are the last
    // two, hence the tab before the name and the newline after the value.
    EXPECT_NE(jar.find("\thop1\tv1\n"), std::string::npos) << jar;
    EXPECT_NE(jar.find("\thop3\tv3\n"), std::string::npos) << jar;

    const std::string headers = request->getResponseHeadersString();
    // The header text holds the headers of every response in the chain, one block after the other.
    // Hops 3, 2 and 1 each give a 302 block, then comes the 200 block, and each block ends with an
    // empty line.
    size_t statusLines = 0;
    for (size_t at = headers.find("HTTP/1.1 302"); at != std::string::npos; at = headers.find("HTTP/1.1 302", at + 1))
    {
        ++statusLines;
    }
    EXPECT_EQ(statusLines, 3u);
    EXPECT_NE(headers.find("\r\n\r\nHTTP/1.1 200 OK\r\n"), std::string::npos);
    EXPECT_EQ(headers.substr(headers.size() - 4), "\r\n\r\n");

    RecordingDelegate second;
    CCHTTPRequest* next = CCHTTPRequest::createWithUrl(&second, server.url("/redirect/0").c_str());
    runToEnd(next, [&] { return !second.events.empty(); });
    // A new request that sets no cookie gets an empty echo, so the jar belongs to one request and
    // is not shared.
    EXPECT_EQ(next->getResponseString(), "");
}

// The body is "ab", zero, "cd", zero, "ef": eight bytes. The string reader stops at the first zero
// and gives "ab", while the length, the saved file and the Lua string keep all eight.
TEST_F(HTTPRequestTest, ZeroBytesInTheBodyReachEveryReaderButTheString)
{
    CCHTTPRequest* request = CCHTTPRequest::createWithUrlLua(listener(), server.url("/zero").c_str());
    runToEnd(request, [&] { return count(luaEvents(), "completed") == 1; });
    EXPECT_EQ(request->getResponseString(), "ab");
    EXPECT_EQ(request->getResponseDataLength(), 8);
    test::TempDir dir;
    EXPECT_EQ(request->saveResponseData(dir.file("body.bin").c_str()), 8);
    EXPECT_EQ(test::readFile(dir.file("body.bin")), std::string("ab\0cd\0ef", 8));

    // Into a Lua state of the caller's (a coroutine here), not the engine's.
    lua_State* co = lua_newthread(L);
    // The leftover value shows that the call clears the given stack before pushing: afterwards the
    // body is the one value, at index 1. The coroutine itself stays on the stack of L until the
    // last line, which keeps it from being collected.
    lua_pushstring(co, "stale");
    EXPECT_EQ(request->getResponseDataLua(co), 1);
    ASSERT_EQ(lua_gettop(co), 1);
    EXPECT_EQ(std::string(lua_tostring(co, 1), lua_objlen(co, 1)), std::string("ab\0cd\0ef", 8));
    lua_settop(L, 0);
}

TEST_F(HTTPRequestTest, LuaListenerHearsProgressEveryFrameThenOneFinalEvent)
{
    CCHTTPRequest* request = CCHTTPRequest::createWithUrlLua(listener(), server.url("/paced/300000").c_str());
    request->retain();
    request->start();
    int framesInProgress = 0;
    ASSERT_TRUE(runUntil([&] {
        if (request->getState() == kCCHTTPRequestStateInProgress)
        {
            ++framesInProgress;
        }
        return count(luaEvents(), "completed") == 1;
    }));
    // A few frames past the end would bring out a repeated final event or progress reported after
    // it.
    for (int i = 0; i < 5; ++i)
    {
        frame();
    }
    const std::vector<std::string> events = luaEvents();
    EXPECT_EQ(events.back(), "completed");
    EXPECT_EQ(count(events, "completed"), 1u);
    // All events but one are progress, and "completed" is counted once and comes last, so no other
    // event name can have been sent.
    EXPECT_EQ(count(events, "inprogress"), events.size() - 1);
    EXPECT_GE(count(events, "inprogress"), 1u);
    lua_getglobal(L, "lastRequest");
    // The event carries the same object, not a copy. The cast makes the comparison use the address
    // of the CCObject part, under which the object is handed to Lua.
    EXPECT_EQ(luab_tousertype(L, -1, nullptr), static_cast<CCObject*>(request));
    lua_getglobal(L, "lastDlnow");
    EXPECT_TRUE(lua_isnumber(L, -1));
    lua_settop(L, 0);
    held.push_back(request);
}

// Out of memory, an event table that cannot be made fails that delivery as the listener's "not
// enough memory", logged, and nothing is allocated outside a protected call; the request still
// ends, and the next one is heard to its end.
TEST_F(HTTPRequestTest, AnEventTableWithoutMemoryIsLoggedAndTheGameGoesOn)
{
    CCLuaStack* stack = engine->getLuaStack();
    // The listener and its empty list are made while memory is still available, so what fails
    // later is the delivery and not the setup.
    CCHTTPRequest* starved = CCHTTPRequest::createWithUrlLua(listener(), server.url("/paced/30000").c_str());
    std::string log;
    {
        lantern::test::ScopedLuaAllocations memory(stack);
        memory.setFailing(true);
        lantern::test::StdoutCapture capture;
        // The wait watches the C++ state, because the listener cannot record anything while
        // allocations fail.
        runToEnd(starved, [&] { return starved->getState() == kCCHTTPRequestStateCompleted; });
        log = capture.finish();
    }
    EXPECT_NE(std::string::npos, log.find("[LUA ERROR] not enough memory")) << log;
    EXPECT_EQ(std::string::npos, log.find("PANIC")) << log;
    EXPECT_TRUE(luaEvents().empty());

    CCHTTPRequest* fed = CCHTTPRequest::createWithUrlLua(listener(), server.url("/paced/30000").c_str());
    {
        lantern::test::ScopedLuaAllocations memory(stack);
        runToEnd(fed, [&] { return fed->getState() == kCCHTTPRequestStateCompleted; });
        // The wait above looked at the state rather than at the events, so a few more frames leave
        // room for the final one to be delivered.
        for (int i = 0; i < 3; ++i)
        {
            frame();
        }
    }
    const std::vector<std::string> events = luaEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ("completed", events.back());
}

// cancel() changes the state at once, the listener hears of it in the next frame, and the worker
// gives up some time later. Its late end sets the error code but neither changes the state nor
// sends a second event.
TEST_F(HTTPRequestTest, CancelMidBodyReportsCancelledNextFrameThenFailsWithTheAbortCode)
{
    RecordingDelegate delegate;
    CCHTTPRequest* silent = CCHTTPRequest::createWithUrl(&delegate, server.url("/trickle").c_str());
    CCHTTPRequest* request = CCHTTPRequest::createWithUrlLua(listener(), server.url("/trickle").c_str());
    silent->retain();
    request->retain();
    // Both are handed to the fixture before anything is awaited, so they are released even if an
    // assertion below ends the test.
    held = {silent, request};
    silent->start();
    request->start();
    // lastDlnow is nil until the first progress event, and lua_tonumber() reads nil as 0. A value
    // above 0 means part of the body has arrived, so the cancel below falls in the middle of it.
    ASSERT_TRUE(runUntil([&] {
        lua_getglobal(L, "lastDlnow");
        const double now = lua_tonumber(L, -1);
        lua_settop(L, 0);
        return now > 0;
    }));
    request->cancel();
    silent->cancel();
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateCancelled);
    frame();
    EXPECT_EQ(luaEvents().back(), "cancelled");
    ASSERT_TRUE(runUntil([&] { return request->retainCount() == 1 && silent->retainCount() == 1; }));
    EXPECT_EQ(count(luaEvents(), "cancelled"), 1u);
    EXPECT_EQ(count(luaEvents(), "failed"), 0u);
    // The worker's end does not turn a cancelled request into a failed one.
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateCancelled);
    EXPECT_EQ(silent->getState(), kCCHTTPRequestStateCancelled);
    EXPECT_EQ(request->getErrorCode(), kCurlAbortedByCallback);
    // The delegate has no call for cancelling, so it hears nothing at all, and in particular no
    // requestFailed().
    EXPECT_TRUE(delegate.events.empty());
}

TEST_F(HTTPRequestTest, BodiesPastTheCapFailWithALogLineCountingDecodedBytes)
{
    test::ScopedSetting cap(CCHTTPRequest::kMaxBodyBytesKey, "1048576");
    struct Case
    {
        const char* path;
        int acceptEncoding;
        int state;
        size_t length;
    };
    // The cap is inclusive: 1048576 bytes pass and one more fails. The gzip cases put zeros on the
    // wire that shrink to very little, so 67108864 bytes can fail there only if bytes are counted
    // after decoding.
    const Case cases[] = {
        {"/endless", kCCHTTPRequestAcceptEncodingIdentity, kCCHTTPRequestStateFailed, 0},
        {"/gzip-zeros/67108864", kCCHTTPRequestAcceptEncodingGzip, kCCHTTPRequestStateFailed, 0},
        {"/bytes/1048577", kCCHTTPRequestAcceptEncodingIdentity, kCCHTTPRequestStateFailed, 0},
        {"/bytes/1048576", kCCHTTPRequestAcceptEncodingIdentity, kCCHTTPRequestStateCompleted, 1048576},
        {"/gzip-zeros/1048576", kCCHTTPRequestAcceptEncodingGzip, kCCHTTPRequestStateCompleted, 1048576},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        RecordingDelegate delegate;
        CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&delegate, server.url(c.path).c_str());
        request->setAcceptEncoding(c.acceptEncoding);
        // Output is captured anew for each case, so the log line of an earlier failure cannot
        // count for a later one.
        test::StdoutCapture out;
        const auto started = std::chrono::steady_clock::now();
        runToEnd(request, [&] { return !delegate.events.empty(); });
        const std::string log = out.finish();
        // A capped transfer has to be cut off when it passes the limit; /endless would otherwise
        // run on until the wait gives up.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 5.0);
        EXPECT_EQ(request->getState(), c.state);
        const bool failed = c.state == kCCHTTPRequestStateFailed;
        EXPECT_EQ(request->getErrorCode(), failed ? kCurlWriteError : 0);
        EXPECT_EQ(log.find("longer than 1048576 bytes") != std::string::npos, failed) << log;
        if (!failed)
        {
            EXPECT_EQ(request->getResponseDataLength(), static_cast<int>(c.length));
        }
        releaseHeld();
    }
}

// The timeout is in seconds. The lower bound of 0.9 allows for rounding in the timers, and the
// wait's own ten-second limit is the upper one.
TEST_F(HTTPRequestTest, TimeoutOnAStalledServerFailsWhileFramesRun)
{
    CCHTTPRequest* request = CCHTTPRequest::createWithUrlLua(listener(), server.url("/stall").c_str());
    request->setTimeout(1);
    const auto started = std::chrono::steady_clock::now();
    runToEnd(request, [&] { return count(luaEvents(), "failed") == 1; });
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GT(took, 0.9);
    // With a pause of 2 ms a second holds some hundreds of frames, so more than ten is a loose
    // bound that still shows the main loop was not blocked.
    EXPECT_GT(count(luaEvents(), "inprogress"), 10u);  // frames went on meanwhile
    EXPECT_EQ(request->getErrorCode(), kCurlTimedOut);
}

// A refused call logs "Assert failed" and returns: getters give an empty string or 0, start()
// gives false, and the request keeps what it had. Nothing stops the program, so one test can walk
// through many refusals.
TEST_F(HTTPRequestTest, IdleAndCompletedPreconditionsRefuseAndLeaveTheRequestAlone)
{
    lantern::test::ScopedLogLevel debugLog;
    test::StdoutCapture capture;
    CCHTTPRequest* idle = CCHTTPRequest::createWithUrl(nullptr, server.url("/status/200").c_str());
    EXPECT_EQ(idle->getRequestUrl(), "");
    EXPECT_EQ(idle->getResponseStatusCode(), 0);
    EXPECT_EQ(idle->getResponseString(), "");
    idle->cancel();
    EXPECT_EQ(idle->getState(), kCCHTTPRequestStateCancelled);
    EXPECT_FALSE(idle->start());
    // The request is cancelled and so no longer idle, yet the log has to name the invalid URL,
    // which means the URL is checked whatever the state.
    idle->setRequestUrl(nullptr);
    CCHTTPRequest* noUrl = CCHTTPRequest::createWithUrl(nullptr, nullptr);
    EXPECT_FALSE(noUrl->start());
    noUrl->addPOSTValue("k", "v");
    for (int i = 0; i < 3; ++i)
    {
        frame();  // the pool drain destroys the unretained requests
    }

    RecordingDelegate delegate;
    CCHTTPRequest* started = CCHTTPRequest::createWithUrl(&delegate, server.url("/trickle").c_str());
    started->retain();
    held.push_back(started);
    started->start();
    // From here on the request is running, so each of these setters has to be refused. The
    // server's list at the end shows that the new URL had no effect.
    started->setRequestUrl(server.url("/other").c_str());
    started->addFormContents("f", "v");
    started->addFormFile("f", "/dev/null");
    started->addRequestHeader("X-Late: 1");
    started->setTimeout(1);
    EXPECT_EQ(started->getRequestUrl(), "");
    started->cancel();
    ASSERT_TRUE(runUntil([&] { return started->retainCount() == 1; }));
    const std::string log = capture.finish();
    // Each text has to appear at least once somewhere in the captured log; order and number are
    // not checked.
    for (const char* message :
         {"Assert failed: CCHTTPRequest::start() - request not idle", "Assert failed: Request not completed",
          "Assert failed: CCHTTPRequest::initWithUrl() - invalid url",
          "Assert failed: CCHTTPRequest::setRequestUrl() - invalid url",
          "Assert failed: CCHTTPRequest::getResponseString() - request not completed",
          "Assert failed: CCHTTPRequest::setRequestUrl() - request not idle",
          "Assert failed: CCHTTPRequest::addFormContents() - request not idle",
          "Assert failed: CCHTTPRequest::addFormFile() - request not idle",
          "Assert failed: CCHTTPRequest::addRequestHeader() - request not idle",
          "Assert failed: CCHTTPRequest::setTimeout() - request not idle", "- request removed"})
    {
        EXPECT_NE(log.find(message), std::string::npos) << message;
    }
    for (const auto& r : server.requests())
    {
        EXPECT_EQ(r.path, "/trickle");  // the idle request never went out, the late URL was not taken
    }
}

// As under an address-space cap: the request fails at once, and neither the worker's
// reference nor a place among the transfers is left behind.
TEST_F(HTTPRequestTest, AWorkerThatCannotStartFailsTheRequestAndHoldsNothing)
{
    RecordingDelegate delegate;
    CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&delegate, server.url("/status/200").c_str());
    request->retain();
    held.push_back(request);
    // The count before start() is the measure: a start that fails has to give back the reference
    // it took for the worker.
    const unsigned int references = request->retainCount();
    test::StdoutCapture log;
    {
        // Thread creation fails within this block only, so the frames below run under normal
        // conditions.
        test::FailingThreadCreation failing;
        EXPECT_FALSE(request->start());
    }
    const std::string logged = log.finish();
    EXPECT_NE(logged.find("CCHTTPRequest - cannot start the worker: "), std::string::npos) << logged;
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateFailed);
    EXPECT_EQ(request->retainCount(), references);
    EXPECT_EQ(HTTPTransferRegistry::liveCount(), 0u);
    EXPECT_NE(request->getErrorMessage().find("cannot start the worker: "), std::string::npos);
    // No transfer took place, so there is no libcurl code and the message alone gives the cause.
    EXPECT_EQ(request->getErrorCode(), 0);
    for (int i = 0; i < 5; ++i)
    {
        frame();
    }
    // The false result of start() is the only notice the caller gets; no requestFailed() follows
    // in later frames.
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(request->start());  // failed, so not idle
}

// Form part names go through the library's quoting; a content type, written as it is, may not
// end its line.
TEST_F(HTTPRequestTest, FormPartTextCannotStartALineOfItsOwn)
{
    test::TempDir dir;
    const std::string file = dir.write("up.bin", "bytes");
    RecordingDelegate delegate;
    CCHTTPRequest* request =
        CCHTTPRequest::createWithUrl(&delegate, server.url("/echo").c_str(), kCCHTTPRequestMethodPOST);
    test::StdoutCapture log;
    request->addFormContents("a\r\nX-Part: 1", "v");
    // The bad content type makes the whole part be refused, name and file included, so no part
    // called b appears in the body. The parts before and after it still go out.
    request->addFormFile("b\r\nX-File: 1", file.c_str(), "text/plain\r\nX-Type: 1");
    request->addFormFile("c", file.c_str(), "text/plain");
    const std::string logged = log.finish();
    runToEnd(request, [&] { return !delegate.events.empty(); });
    const std::string body = server.lastRequest("/echo").body;
    EXPECT_EQ(body.find("\r\nX-Part"), std::string::npos) << body;
    EXPECT_EQ(body.find("\r\nX-File"), std::string::npos) << body;
    EXPECT_EQ(body.find("X-Type"), std::string::npos) << body;
    EXPECT_EQ(body.find("name=\"b"), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"c\""), std::string::npos) << body;
    EXPECT_NE(logged.find(
                  "Assert failed: CCHTTPRequest::addFormFile() - the content type holds a control byte other than tab"),
              std::string::npos)
        << logged;
}

TEST_F(HTTPRequestTest, LogsShowNoQueryOrCredentials)
{
    lantern::test::ScopedLogLevel debugLog;
    // A query is replaced by an ellipsis, which shows that one was there; a fragment alone is
    // dropped without a trace, and user and password go together with their @. An @ in the path is
    // not a mark of credentials, so /a@b stays whole.
    const struct { const char* url; const char* logged; } cases[] = {
        {"http://127.0.0.1:1/p?session=secret", "http://127.0.0.1:1/p?\u2026"},
        {"https://user:pw@127.0.0.1/a/b?x#frag", "https://127.0.0.1/a/b?\u2026"},
        {"http://127.0.0.1/path#frag", "http://127.0.0.1/path"},
        {"http://127.0.0.1/plain", "http://127.0.0.1/plain"},
        {"http://127.0.0.1/a@b", "http://127.0.0.1/a@b"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CCHTTPRequest::loggableUrl(c.url), c.logged) << c.url;
    }
    test::StdoutCapture capture;
    // Creating the request is enough to write the log line, so it is not started and nothing is
    // sent.
    CCHTTPRequest::createWithUrl(nullptr, "http://127.0.0.1:1/login?token=abc");
    const std::string log = capture.finish();
    EXPECT_NE(log.find("- create request with url: http://127.0.0.1:1/login?\u2026"), std::string::npos) << log;
    EXPECT_EQ(log.find("abc"), std::string::npos);
}

// Cancelling through the registry aborts the transfer without going through the request's own
// cancel(), so the listener hears "failed" and not "cancelled".
TEST_F(HTTPRequestTest, ShutdownCancelsRunningTransfersAndWaitsForTheirWorkers)
{
    CCHTTPRequest* request = CCNetwork::createHTTPRequestLua(listener(), server.url("/trickle").c_str(),
                                                             kCCHTTPRequestMethodGET);
    request->retain();
    held.push_back(request);
    // No start() is called here: this way of creating a request starts it as well.
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateInProgress);
    // The state says in progress at once, but the wait goes on until one transfer is registered,
    // so that the cancel below has something to act on.
    ASSERT_TRUE(runUntil([] { return HTTPTransferRegistry::liveCount() == 1; }));
    EXPECT_TRUE(HTTPTransferRegistry::cancelAllAndWait(5.0));
    EXPECT_EQ(HTTPTransferRegistry::liveCount(), 0u);
    // The worker leaves the registry just before it marks itself finished; the error code
    // reads as set once it has.
    EXPECT_TRUE(runUntil([&] { return request->getErrorCode() == kCurlAbortedByCallback; }));
    ASSERT_TRUE(runUntil([&] { return request->retainCount() == 1; }));
    EXPECT_EQ(luaEvents().back(), "failed");
}

}  // namespace

namespace lantern {
namespace test {
namespace {

/** Requests made by scripts, through the installed engine. */
class HTTPRequestScriptTest : public ExtrasBindingFixture
{
protected:
    // Dropping the script's last reference and running frames lets the requests go together with
    // their Lua handlers. About a second is allowed (500 passes of 2 ms) for the handler count to
    // return to its baseline. The base class is torn down last, because these frames still need
    // its engine.
    void TearDown() override
    {
        run("req = nil");
        for (int i = 0; i < 500 && handlerCount() != baseline; ++i)
        {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(handlerCount(), baseline);
        ExtrasBindingFixture::TearDown();
    }

    // Creates the request without starting it, so a test can still change it. `events` and `req`
    // are globals replaced by each call, so events of an earlier request do not show in the new
    // list. The path lands inside a quoted Lua string and must hold no quote.
    void makeRequest(const std::string& path)
    {
        run("events = {}; req = CCHTTPRequest:createWithUrl(function(e) events[#events + 1] = e.name end, '"
            + server.url(path) + "')");
    }

    LoopbackHttpServer server;
};

// A CR or LF would end the header line early and start another (a zero byte would cut it), and
// no other control byte may stand in a header, save a tab in its value: such a header or cookie
// raises, naming the call, and what the request sends is unchanged.
TEST_F(HTTPRequestScriptTest, HeaderAndCookieTextHoldingControlBytesRaises)
{
    makeRequest("/echo");
    const std::string header = "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::addRequestHeader() - the header "
                               "holds a control byte (a tab only in its value)";
    const std::string cookie = "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::setCookieString() - the cookie "
                               "holds a control byte other than tab";
    // The doubled backslashes leave the escapes to Lua, where numbers are decimal: \27 is byte 27
    // and \127 is byte 127. A tab is refused in a header's name, as in the sixth case, though it
    // is allowed in a value.
    const Case cases[] = {
        {"req:addRequestHeader('X-Name: ann\\r\\nX-Injected: yes')", header},
        {"req:addRequestHeader('X-Name: ann\\nX-Injected: yes')", header},
        {"req:addRequestHeader('X-Name: ann\\rX-Injected: yes')", header},
        {"req:addRequestHeader('X-Injected: yes\\0')", header},
        {"req:addRequestHeader('X-A\\1\\27: a')", header},
        {"req:addRequestHeader('X-A\\t: a')", header},
        {"req:addRequestHeader('X-A: a\\1b')", header},
        {"req:addRequestHeader('X-A: b\\11c\\12d')", header},
        {"req:addRequestHeader('X-A: e\\31f')", header},
        {"req:addRequestHeader('X-A: f\\127')", header},
        {"req:setCookieString('s=1\\r\\n\\r\\nGET /other HTTP/1.1')", cookie},
        {"req:setCookieString('s=1\\0; t=2')", cookie},
        {"req:setCookieString('c=a\\8b')", cookie},
        {"req:setCookieString('c=b\\27c')", cookie},
        {"req:setCookieString('c=\\127')", cookie},
    };
    expectCases(std::begin(cases), std::end(cases));
    // A tab is a value's own byte; bytes past ASCII are not control bytes.
    run("req:addRequestHeader('X-Name: ann'); req:addRequestHeader('X-Tab: a\\tb\\200'); req:setCookieString('s=2')");
    // The same request starts after fifteen refusals, so a raised error leaves it usable.
    EXPECT_EQ("true", eval("req:start()"));
    ASSERT_TRUE(runUntil("events[#events] == 'completed'"));
    ASSERT_EQ(server.requests().size(), 1u);
    const LoopbackHttpServer::Request seen = server.lastRequest("/echo");
    EXPECT_EQ(seen.header("X-Name"), "ann");
    // Lua's \200 is decimal and equals C++'s \xc8. Both this byte and the tab arrive unchanged.
    EXPECT_EQ(seen.header("X-Tab"), "a\tb\xc8");
    // A header that was not sent reads as an empty string.
    EXPECT_EQ(seen.header("X-Injected"), "");
    EXPECT_EQ(seen.header("Cookie"), "s=2");
}

// A pipe, a link to an endless device or a folder is refused at once, naming the path and why:
// neither the call nor the worker waits on it, and the request goes out without it.
TEST_F(HTTPRequestScriptTest, FilesThatAreNotFilesAreRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    // Opening a pipe for reading blocks until a writer appears, and none does here, so a call that
    // simply opened the path would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.file("zero");
    // A link looks harmless by its own type; what counts is the device it leads to, whose data has
    // no end.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string upload = dir.write("up.txt", "uploaded");
    const struct
    {
        std::string path;
        const char* cause;
    } cases[] = {{fifo, "not a regular file"}, {zero, "not a regular file"}, {dir.path(), "a directory"}};
    const std::string raised = "error: ASSERT FAILED ON LUA EXECUTE: CCHTTPRequest::";
    run("events = {}; req = CCHTTPRequest:createWithUrl(function(e) events[#events + 1] = e.name end, '"
        + server.url("/echo") + "', kCCHTTPRequestMethodPOST)");
    // Has to be running before the first call that names the pipe. Its stop() at the end answers
    // whether a call was left waiting there.
    PipeUnblocker unblocker(fifo, 2.0);
    for (const auto& c : cases)
    {
        EXPECT_EQ(raised + "addFormFile() - cannot read " + c.path + " (" + c.cause + ")",
                  eval("req:addFormFile('refused', '" + c.path + "', 'text/plain')"));
    }
    // A missing file gets a cause of its own. The content type is left out here, so it is
    // optional.
    EXPECT_EQ(raised + "addFormFile() - cannot read " + dir.file("missing") + " (no such file)",
              eval("req:addFormFile('refused', '" + dir.file("missing") + "')"));
    run("req:addFormFile('kept', '" + upload + "', 'text/plain')");
    EXPECT_EQ("true", eval("req:start()"));
    EXPECT_TRUE(runUntil("events[#events] == 'completed'"));
    const std::string body = server.lastRequest("/echo").body;
    // Each refused part used the name "refused", so finding it nowhere means none of them was
    // added, while the valid part added after them went out.
    EXPECT_EQ(body.find("refused"), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"kept\"; filename=\"up.txt\""), std::string::npos) << body;
    EXPECT_NE(body.find("uploaded"), std::string::npos) << body;

    makeRequest("/zero");
    run("req:start()");
    ASSERT_TRUE(runUntil("events[#events] == 'completed'"));
    for (const auto& c : cases)
    {
        // Saving goes through the same kinds of path in the other direction: opening a pipe for
        // writing would wait for a reader, and a device would swallow the data.
        EXPECT_EQ(raised + "saveResponseData() - open file failure: " + c.path + " (" + c.cause + ")",
                  eval("req:saveResponseData('" + c.path + "')"));
    }
    EXPECT_EQ("8", eval("req:saveResponseData('" + dir.file("body.bin") + "')"));
    EXPECT_EQ(readFile(dir.file("body.bin")), std::string("ab\0cd\0ef", 8));
    EXPECT_FALSE(unblocker.stop()) << "a call waited on the pipe";
}

// For a script, a worker that cannot be created is an ordinary result and not a raised error:
// start() returns false, and state and message can be read afterwards.
TEST_F(HTTPRequestScriptTest, AStartWhoseWorkerCannotStartAnswersFalse)
{
    makeRequest("/status/200");
    {
        test::FailingThreadCreation failing;
        EXPECT_EQ("false", eval("req:start()"));
    }
    EXPECT_EQ("true,true", eval("req:getState() == kCCHTTPRequestStateFailed, req:getErrorMessage() ~= ''"));
    for (int i = 0; i < 5; ++i)
    {
        frame();
    }
    // The listener hears nothing about the failed start, so a script has to look at the result of
    // start() itself.
    EXPECT_EQ("0", eval("#events"));
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace test
}  // namespace lantern
