// The WebSocket class from Lua against the loopback server: an echo of text and binary
// messages, the close and error handlers, the handlers a socket holds, and its collection;
// a close and the collection of an open socket send a normal closure, the collection without
// waiting for the peer.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "extensions/network/WebSocket.h"
#include "support/LiveObjects.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackWebSocketServer.h"
#include "support/ScopedLuaAllocations.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/ExtrasBindingFixture.h"

namespace lantern {
namespace test {
namespace {

class LuaWebSocketTest : public ExtrasBindingFixture
{
protected:
    /** Makes the global ws for the URL with a handler of each kind that logs into the global log. */
    void open(const std::string& url)
    {
        run("log = {}; ws = WebSocket:create('" + url + "'); state0 = ws:getReadyState(); "
            "ws:registerScriptHandler(function(s) log[#log + 1] = 'open' .. s end, kWebSocketScriptHandlerOpen); "
            "ws:registerScriptHandler(function(m, n) "
            "  log[#log + 1] = n and ('binary:' .. m:gsub('%z', '<0>') .. ':' .. n) or ('text:' .. m) "
            "end, kWebSocketScriptHandlerMessage); "
            "ws:registerScriptHandler(function(s) log[#log + 1] = 'close' .. s end, kWebSocketScriptHandlerClose); "
            "ws:registerScriptHandler(function(e) log[#log + 1] = 'error:' .. e end, kWebSocketScriptHandlerError)");
    }

    /** The close codes the server has received, once it has one or after 5 s. */
    std::vector<int> closeCodes()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.closeCodes().empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server.closeCodes();
    }

    static int liveSockets()
    {
        int n = 0;
        LiveObjects<extension::WebSocket>::forEach([&n](extension::WebSocket*) { ++n; });
        return n;
    }

    std::string lastMessage()
    {
        const std::vector<std::string> all = server.messages();
        return all.empty() ? "(none)" : all.back();
    }

    LoopbackWebSocketServer server;
};

TEST_F(LuaWebSocketTest, EchoesTextAndBinaryMessages)
{
    open(server.url());
    // The worker sets the state: on the loopback it may have connected before the first read.
    EXPECT_EQ("true,0,1,3",
              eval("state0 == kStateConnecting or state0 == kStateOpen, kStateConnecting, kStateOpen, kStateClosed"));
    EXPECT_EQ(baseline, handlerCount());  // the socket keeps its handlers, not the registry
    ASSERT_TRUE(runUntil("log[1] == 'open'"));
    EXPECT_EQ("1", eval("ws:getReadyState()"));

    run("ws:sendTextMsg('hello')");
    ASSERT_TRUE(runUntil("log[#log] == 'text:hello'"));
    run("ws:sendBinaryStringMsg('a\\0b\\0c')");
    ASSERT_TRUE(runUntil("log[#log] ~= 'text:hello'"));
    EXPECT_EQ("binary:a<0>b<0>c:5", eval("log[#log]"));

    // Table bytes are cut to 8 bits; entries past the table are 0.
    run("ws:sendBinaryMsg({65, 256, 321}, 3)");
    ASSERT_TRUE(runUntil("#log == 4"));
    EXPECT_EQ(std::string("A\0A", 3), lastMessage());
    run("ws:sendBinaryMsg({66}, 4)");
    ASSERT_TRUE(runUntil("#log == 5"));
    EXPECT_EQ(std::string("B\0\0\0", 4), lastMessage());

    // Nothing to send: no message leaves.
    const size_t sent = server.messages().size();
    run("ws:sendTextMsg(''); ws:sendBinaryStringMsg(''); ws:sendBinaryMsg({1, 2}, 0)");
    EXPECT_EQ("error: WebSocket:sendBinaryMsg() - length 2147483647 above the limit of 16777216 bytes",
              eval("ws:sendBinaryMsg({}, 1e12)"));
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(sent, server.messages().size());

    // The close handler runs inside close, once; the server gets a normal closure.
    run("ws:close()");
    EXPECT_EQ("close,3", eval("log[#log], ws:getReadyState()"));
    EXPECT_EQ(std::vector<int>{1000}, closeCodes());
    run("ws:close()");
    EXPECT_EQ("6", eval("#log"));
    run("ws = nil; collectgarbage(); collectgarbage()");
    EXPECT_EQ(baseline, handlerCount());
}

// Out of memory, a message that cannot be handed to the script fails that delivery, logged,
// never the process (nothing is allocated outside a protected call); the next one is heard.
TEST_F(LuaWebSocketTest, AMessageThatCannotBeBuiltIsLoggedAndTheNextIsHeard)
{
    open(server.url());
    ASSERT_TRUE(runUntil("log[1] == 'open'"));
    run("ws:sendTextMsg('first')");
    StdoutCapture capture;
    {
        ScopedLuaAllocations memory(stack);
        memory.setFailing(true);
        const unsigned long errors = CCLuaStack::reportedErrorCount();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (CCLuaStack::reportedErrorCount() == errors && std::chrono::steady_clock::now() < end)
        {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    const std::string log = capture.finish();
    EXPECT_NE(std::string::npos, log.find("[LUA ERROR] not enough memory")) << log;
    run("ws:sendTextMsg('second')");
    ASSERT_TRUE(runUntil("log[#log] == 'text:second'"));
    EXPECT_EQ("open,text:second", eval("table.concat(log, ',')"));
    run("ws:close()");
}

TEST_F(LuaWebSocketTest, ConnectionFailuresReachTheErrorHandler)
{
    open("ws://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/");
    ASSERT_TRUE(runUntil("#log > 0"));
    EXPECT_EQ("error:connection", eval("log[1]"));
}

TEST_F(LuaWebSocketTest, CollectedSocketsCloseWithoutCallingTheirHandlers)
{
    open(server.url());
    ASSERT_TRUE(runUntil("log[1] == 'open'"));
    run("ws = nil; collectgarbage(); collectgarbage()");
    EXPECT_EQ(baseline, handlerCount());
    EXPECT_EQ(std::vector<int>{1000}, closeCodes());
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ("1", eval("#log"));
}

// The collection hands each close to the socket's worker: three peers that read nothing until
// the collection has returned still get their closes, and the main thread never waits for them.
TEST_F(LuaWebSocketTest, CollectingOpenSocketsWaitsForNoPeer)
{
    LoopbackWebSocketServer peers[3];
    run("socks, opened = {}, 0");
    for (LoopbackWebSocketServer& peer : peers)
    {
        run("local s = WebSocket:create('" + peer.url() + "'); socks[#socks + 1] = s; "
            "s:registerScriptHandler(function() opened = opened + 1 end, kWebSocketScriptHandlerOpen)");
    }
    ASSERT_TRUE(runUntil("opened == 3"));
    run("for _, s in ipairs(socks) do s:sendTextMsg('pause') end");
    for (LoopbackWebSocketServer& peer : peers)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (peer.messages().empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(std::vector<std::string>{"pause"}, peer.messages());
    }
    const auto start = std::chrono::steady_clock::now();
    run("socks = nil; collectgarbage(); collectgarbage()");
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("collecting three open sockets took %.3f ms\n", took);
    // Their workers still wait for the answers, each with its socket.
    EXPECT_EQ(3, liveSockets());
    for (LoopbackWebSocketServer& peer : peers)
    {
        EXPECT_TRUE(peer.closeCodes().empty());
        peer.resumeReading();
    }
    for (LoopbackWebSocketServer& peer : peers)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (peer.endedConnections() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(std::vector<int>{1000}, peer.closeCodes());
    }
    EXPECT_EQ(baseline, handlerCount());
    // The end of the process deletes the sockets whose workers have ended.
    extension::WebSocket::stopAllWorkers();
    EXPECT_EQ(0, liveSockets());
}

// Handlers that capture their socket: kept while the script holds the socket, through
// collections, and collected with it once the script lets go.
TEST_F(LuaWebSocketTest, HandlersThatCaptureTheirSocketLetItBeCollected)
{
    run("log = {}; gone = setmetatable({}, {__mode = 'v'}); "
        "local s = WebSocket:create('" + server.url() + "'); gone[1], held = s, s; "
        "s:registerScriptHandler(function() log[#log + 1] = 'open:' .. s:getReadyState() end, "
        "  kWebSocketScriptHandlerOpen); "
        "s:registerScriptHandler(function(m) log[#log + 1] = m; s:close() end, kWebSocketScriptHandlerMessage)");
    run("collectgarbage(); collectgarbage()");
    ASSERT_TRUE(runUntil("#log == 1"));
    EXPECT_EQ("open:1", eval("log[1]"));
    run("held:sendTextMsg('hi')");
    ASSERT_TRUE(runUntil("#log == 2"));
    EXPECT_EQ("hi", eval("log[2]"));
    EXPECT_EQ(std::vector<int>{1000}, closeCodes());
    run("held = nil; collectgarbage(); collectgarbage()");
    EXPECT_EQ("nil", eval("gone[1]"));
}

TEST_F(LuaWebSocketTest, HandlersAreReplacedAndReleasedByKind)
{
    run("gone = setmetatable({}, {__mode = 'v'}); "
        "ws = WebSocket:createByAProtocol('" + server.url() + "', 'chat'); "
        "gone[1], gone[2] = function() end, function() end; "
        "ws:registerScriptHandler(gone[1], kWebSocketScriptHandlerMessage); "
        "ws:registerScriptHandler(gone[2], kWebSocketScriptHandlerMessage); collectgarbage()");
    EXPECT_EQ("nil,true", eval("gone[1], gone[2] ~= nil"));
    run("ws:unregisterScriptHandler(kWebSocketScriptHandlerMessage); ws:unregisterScriptHandler(7); collectgarbage()");
    EXPECT_EQ("nil", eval("gone[2]"));
    EXPECT_EQ(baseline, handlerCount());
    const Case cases[] = {
        {"luab.type(ws), luab.type(WebSocket:createByProtocolArray('ws://127.0.0.1:1/', CCArray:create()))",
         "WebSocket,WebSocket"},
        {"WebSocket.getReadyState(nil)", "-1"},
        {"WebSocket.create('ws://127.0.0.1:1/')", BindingScript::argError("create", 1, "string", "WebSocket")},
        {"WebSocket:createByAProtocol('ws://127.0.0.1:1/')",
         BindingScript::argError("createByAProtocol", 3, "[no object]", "string")},
        {"ws:registerScriptHandler(nil, 1)", BindingScript::argError("registerScriptHandler", 2, "nil", "value")},
        {"ws:registerScriptHandler({}, 1)",
         BindingScript::argError("registerScriptHandler", 2, "table", "[not function]")},
        {"ws:sendBinaryMsg('ab', 2)", BindingScript::argError("sendBinaryMsg", 2, "string", "table")},
        {"WebSocket.sendTextMsg(nil, 'x')", "error: invalid 'self' in function 'sendTextMsg'"},
        {"WebSocket.registerScriptHandler(nil, print, 1)", "error: invalid 'self' in function 'registerScriptHandler'"},
        {"kWebSocketScriptHandlerOpen, kWebSocketScriptHandlerMessage, kWebSocketScriptHandlerClose, "
         "kWebSocketScriptHandlerError, kStateClosing",
         "0,1,2,3,2"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ(baseline, handlerCount());
    run("ws = nil; collectgarbage()");
}

// A text message holds zero bytes both ways, as a binary one does.
TEST_F(LuaWebSocketTest, TextMessagesKeepTheirZeroBytes)
{
    open(server.url());
    ASSERT_TRUE(runUntil("log[1] == 'open'"));
    run("ws:sendTextMsg('a\\0b\\0')");
    ASSERT_TRUE(runUntil("#log == 2"));
    EXPECT_EQ(std::string("a\0b\0", 4), lastMessage());
    EXPECT_EQ("true", eval("log[2] == 'text:a\\0b\\0'"));
    run("ws:close(); ws = nil; collectgarbage()");
}

// The URL and the protocol names go into the opening handshake's lines, the names as one list: a
// URL holding a control byte, a name that is not a token, or more of them than the handshake
// takes, raises, naming the call (and the limit), and no connection is made.
TEST_F(LuaWebSocketTest, HandshakeTextThatIsNotAUrlOrAListOfTokensRaises)
{
    const std::string url = server.url();
    const int live = liveSockets();
    const std::string token = " - a protocol name is not a token (letters, digits and !#$%&'*+-.^_`|~)";
    const Case cases[] = {
        {"WebSocket:create('" + url + "a\\r\\nX-Injected: yes')",
         "error: WebSocket:create() - the url holds a control byte"},
        {"WebSocket:create('" + url + "a\\0b')", "error: WebSocket:create() - the url holds a control byte"},
        {"WebSocket:create('" + url + "a\\27b')", "error: WebSocket:create() - the url holds a control byte"},
        {"WebSocket:createByAProtocol('" + url + "', 'chat\\nX: 1')", "error: WebSocket:createByAProtocol()" + token},
        {"WebSocket:createByAProtocol('" + url + "', 'game, admin')", "error: WebSocket:createByAProtocol()" + token},
        {"WebSocket:createByAProtocol('" + url + "', '')", "error: WebSocket:createByAProtocol()" + token},
        {"WebSocket:createByProtocolArray('" + url + "', CCArray:createWithObject(CCString:create('a\\rb')))",
         "error: WebSocket:createByProtocolArray()" + token},
        {"WebSocket:create('" + url + "' .. string.rep('a', 70000))",
         "error: WebSocket:create() - the url and protocol names take more than 2048 bytes of the opening handshake"},
        {"WebSocket:createByAProtocol('" + url + "', string.rep('p', 2100))",
         "error: WebSocket:createByAProtocol() - the url and protocol names take more than 2048 bytes of the opening "
         "handshake"},
        {"WebSocket:create('ws://' .. string.rep('h', 200) .. '/')",
         "error: WebSocket:create() - the url's host and port take more than 110 bytes"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ(live, liveSockets());
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(0, server.endedConnections());
}

// A reconnect loop as a game writes it: the open handler closes, the close handler opens the
// next socket. Each cycle hears its close inside close().
TEST_F(LuaWebSocketTest, AReconnectLoopHearsEveryClose)
{
    run("cycles, closes = 0, 0; "
        "function connect() "
        "  local s = WebSocket:create('"
        + server.url()
        + "'); ws = s; cycles = cycles + 1; "
          "  s:registerScriptHandler(function() s:close() end, kWebSocketScriptHandlerOpen); "
          "  s:registerScriptHandler(function() closes = closes + 1; if cycles < 20 then connect() end end, "
          "    kWebSocketScriptHandlerClose) "
          "end; connect()");
    ASSERT_TRUE(runUntil("closes == 20"));
    EXPECT_EQ("20,3", eval("cycles, ws:getReadyState()"));
    run("ws = nil; connect = nil; collectgarbage(); collectgarbage()");
}

}  // namespace
}  // namespace test
}  // namespace lantern
