#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/network/WebSocket.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackWebSocketServer.h"
#include "support/ScopedSetting.h"
#include "support/ShutdownRegistry.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::extension::WebSocket;
using lantern::test::LoopbackWebSocketServer;

namespace {

struct Recorder : WebSocket::Delegate
{
    void onOpen(WebSocket*) override { events.push_back("open"); }
    void onMessage(WebSocket*, const WebSocket::Data& data) override
    {
        events.push_back("message");
        messages.emplace_back(data.bytes, static_cast<size_t>(data.len));
        binary.push_back(data.isBinary);
        zeroAfter.push_back(!data.isBinary && data.bytes[data.len] == '\0');
    }
    void onClose(WebSocket* ws) override
    {
        events.push_back("close");
        statesAtClose.push_back(ws->getReadyState());
    }
    void onError(WebSocket* ws, const WebSocket::ErrorCode& code) override
    {
        events.push_back("error" + std::to_string(code));
        statesAtError.push_back(ws->getReadyState());
    }
    int count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& e : events)
        {
            n += e == name;
        }
        return n;
    }
    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<bool> binary;
    std::vector<bool> zeroAfter;
    std::vector<int> statesAtClose;
    std::vector<int> statesAtError;
};

class WebSocketTest : public testing::Test
{
protected:
    void frame() { CCDirector::sharedDirector()->getScheduler()->update(1 / 60.0f); }

    bool runUntil(const std::function<bool()>& done, double seconds = 10)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /** A socket connected to the server, open. */
    std::unique_ptr<WebSocket> connect(const std::string& url)
    {
        auto ws = std::make_unique<WebSocket>();
        EXPECT_TRUE(ws->init(recorder, url));
        EXPECT_TRUE(runUntil([&] { return !recorder.events.empty(); }));
        EXPECT_EQ(recorder.events, std::vector<std::string>{"open"});
        EXPECT_EQ(ws->getReadyState(), WebSocket::kStateOpen);
        return ws;
    }

    /** Waits, running no frame, until done() holds; false after the time limit. */
    static bool waitWithoutFrames(const std::function<bool()>& done, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /** Frames delivered for a while longer, so that late or doubled events show. */
    void settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Recorder recorder;
};

TEST(WebSocketUrlTest, SplitsHostPortPathAndScheme)
{
    struct Case
    {
        const char* url;
        const char* host;
        int port;
        const char* path;
        int secure;
    };
    const Case cases[] = {
        {"ws://10.0.0.1:9000/chat?room=1", "10.0.0.1", 9000, "/chat?room=1", 0},
        {"ws://10.0.0.1/chat", "10.0.0.1", 80, "/chat", 0},
        {"wss://10.0.0.1", "10.0.0.1", 443, "/", 1},
        {"wss://10.0.0.1:8443/a/b", "10.0.0.1", 8443, "/a/b", 1},
        {"10.0.0.1:81/x", "10.0.0.1", 81, "/x", 0},
        {"ws://10.0.0.1:9000", "10.0.0.1", 9000, "/", 0},
        {"ws://10.0.0.1:abc/x", "10.0.0.1", 0, "/x", 0},
        {"ws://10.0.0.1:99999999999999999999/x", "10.0.0.1", 65536, "/x", 0},
        {"ws://host", "host", 80, "/", 0},
    };
    for (const Case& c : cases)
    {
        std::string host, path;
        int port = -1, secure = -1;
        WebSocket::parseUrl(c.url, host, port, path, secure);
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
        EXPECT_EQ(secure, c.secure) << c.url;
    }
}

TEST_F(WebSocketTest, TextsUpToOneFragmentGoOutAsOneFrameLongerOnesAreCut)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url("/echo"));
    const std::string exact(4096, 'a');
    const std::string longer = std::string(4096, 'b') + "c";
    ws->send(exact);
    ws->send(longer);
    ASSERT_TRUE(runUntil([&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(recorder.messages[0], exact);
    EXPECT_EQ(recorder.messages[1], longer);
    EXPECT_EQ(recorder.zeroAfter, (std::vector<bool>{true, true}));

    std::vector<LoopbackWebSocketServer::Frame> frames = server.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].length, 4096u);
    EXPECT_TRUE(frames[0].final);
    EXPECT_EQ(frames[1].length, 4096u);
    EXPECT_FALSE(frames[1].final);
    EXPECT_EQ(frames[2].length, 1u);
    EXPECT_TRUE(frames[2].final);
}

TEST_F(WebSocketTest, BinaryEchoKeepsBytesAndFlag)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    const unsigned char bytes[] = {0, 1, 2, 0, 255};
    ws->send(bytes, sizeof(bytes));
    ASSERT_TRUE(runUntil([&] { return recorder.messages.size() == 1; }));
    EXPECT_EQ(recorder.messages[0], std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes)));
    EXPECT_TRUE(recorder.binary[0]);
}

TEST_F(WebSocketTest, FragmentedMessageArrivesJoined)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    ws->send("fragments:one|two|three");
    ASSERT_TRUE(runUntil([&] { return recorder.messages.size() == 1; }));
    settle();
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"onetwothree"});
    EXPECT_FALSE(recorder.binary[0]);
}

TEST_F(WebSocketTest, PeerCloseGivesOneCloseAndEndsTheWorker)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    ws->send("close");
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(ws->getReadyState(), WebSocket::kStateClosed);
    ws->close();  // already closed: no second close
    ws.reset();   // joins the worker
    EXPECT_EQ(recorder.count("close"), 1);
}

TEST_F(WebSocketTest, ConnectionEndingMidMessageDeliversNothingPartial)
{
    for (const char* command : {"close-mid", "drop-mid"})
    {
        SCOPED_TRACE(command);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        auto ws = connect(server.url());
        ws->send(command);
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
        settle();
        EXPECT_TRUE(recorder.messages.empty());
        EXPECT_EQ(recorder.count("close"), 1);
    }
}

TEST_F(WebSocketTest, TextMessageThatIsNotUtf8FailsTheConnectionWith1007)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"two- and three-byte forms", "h\xc3\xa9 \xe2\x82\xac", true},
        {"stray continuation byte", "ok \x80", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"cut sequence at the end", "ab\xe2\x82", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        auto ws = connect(server.url());
        ws->send("as-text:" + c.bytes);
        if (c.valid)
        {
            ASSERT_TRUE(runUntil([&] { return recorder.messages.size() == 1; }));
            EXPECT_EQ(recorder.messages[0], c.bytes);
            continue;
        }
        // Delivered on the next steps, not once the library's close handshake ends.
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 2.5));
        settle();
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "error1", "close"}));
        EXPECT_EQ(recorder.statesAtClose, std::vector<int>{WebSocket::kStateClosed});
        EXPECT_EQ(ws->getReadyState(), WebSocket::kStateClosed);
        EXPECT_TRUE(runUntil([&] { return !server.closeCodes().empty(); }, 2));
        EXPECT_EQ(server.closeCodes(), std::vector<int>{1007});
    }
}

TEST_F(WebSocketTest, FrameDeclaringMoreThanTheLargestMessageClosesWith1009)
{
    struct Case
    {
        const char* name;
        unsigned long long declared;
        size_t sent;
    };
    const Case cases[] = {
        {"2^62 bytes, the header alone", 1ull << 62, 0},
        {"one byte past the limit, the header alone", WebSocket::kMaxMessageSize + 1, 0},
        {"2^62 bytes, more than the library buffers", 1ull << 62, 5000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        auto ws = connect(server.url());
        ws->send("declare:" + std::to_string(c.declared) + ":" + std::to_string(c.sent));
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 2.5));
        settle();
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "error1", "close"}));
        EXPECT_TRUE(recorder.messages.empty());
        EXPECT_TRUE(runUntil([&] { return !server.closeCodes().empty(); }, 2));
        EXPECT_EQ(server.closeCodes(), std::vector<int>{1009});
    }
}

// Sent in large writes, the rest of a refused frame arrives while the close is under way: the
// worker drops it, and the library keeps to its receive buffer.
TEST_F(WebSocketTest, AMessagePastTheLimitSentInLargeWritesClosesWith1009)
{
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(run);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        auto ws = connect(server.url());
        ws->send("stream:" + std::to_string(17 << 20) + ":" + std::to_string(1 << 20));
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 5));
        settle();
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "error1", "close"}));
        EXPECT_TRUE(runUntil([&] { return !server.closeCodes().empty(); }, 3));
        EXPECT_EQ(server.closeCodes(), std::vector<int>{1009});
        ws.reset();
    }
}

// Every event that has arrived when a frame begins is delivered in that frame, in order, up to
// the frame's bound of events and of bytes; the rest follow in the next frames.
TEST_F(WebSocketTest, ABurstIsDeliveredInOrderUpToTheFramesBound)
{
    struct Case
    {
        const char* command;
        size_t count;
        size_t perFrame;
    };
    const size_t megabyte = 1 << 20;
    const Case cases[] = {
        {"burst:100000", 100000, WebSocket::kMaxDeliveredPerFrame},
        {"repeat:40:1048576", 40, WebSocket::kMaxDeliveredBytesPerFrame / megabyte},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        auto ws = connect(server.url());
        ws->send(c.command);
        ASSERT_TRUE(waitWithoutFrames([&] { return ws->queuedEvents() == c.count; }, 20));
        frame();
        EXPECT_EQ(recorder.messages.size(), c.perFrame);
        size_t frames = 1;
        while (recorder.messages.size() < c.count && frames < 10 * c.count)
        {
            frame();
            ++frames;
        }
        // 25 frames for the burst: under half a second at 60 frames a second.
        EXPECT_EQ(frames, (c.count + c.perFrame - 1) / c.perFrame);
        ASSERT_EQ(recorder.messages.size(), c.count);
        EXPECT_EQ(ws->queuedEvents(), 0u);
        if (c.perFrame == WebSocket::kMaxDeliveredPerFrame)
        {
            size_t inOrder = 0;
            char text[32];
            while (inOrder < c.count
                   && (std::snprintf(text, sizeof text, "%016zu", inOrder), recorder.messages[inOrder] == text))
            {
                ++inOrder;
            }
            EXPECT_EQ(inOrder, c.count);
        }
    }
}

// A game that falls behind a server: past the queue's bound of messages or of bytes the
// connection closes with 1008, and the game hears what had been queued, the error and the close.
TEST_F(WebSocketTest, ABacklogPastTheQueuesBoundClosesWith1008)
{
    struct Case
    {
        std::string command;
        size_t heard;
    };
    const Case cases[] = {
        {"burst:" + std::to_string(WebSocket::kMaxQueuedMessages + 5000), WebSocket::kMaxQueuedMessages},
        {"repeat:70:1048576", WebSocket::kMaxQueuedBytes / (1 << 20)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        auto ws = connect(server.url());
        test::StdoutCapture log;
        ws->send(c.command);
        ASSERT_TRUE(waitWithoutFrames([&] { return !server.closeCodes().empty(); }, 20));
        EXPECT_EQ(server.closeCodes(), std::vector<int>{1008});
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 20));
        settle();
        EXPECT_EQ(recorder.messages.size(), c.heard);
        ASSERT_GE(recorder.events.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(recorder.events.end() - 2, recorder.events.end()),
                  (std::vector<std::string>{"error1", "close"}));
        EXPECT_EQ(recorder.count("error1"), 1);
        const std::string logged = log.finish();
        EXPECT_NE(logged.find("[WebSocket] more than 131072 messages or 67108864 bytes wait for the game, closing"),
                  std::string::npos)
            << logged;
    }
}

// The URL and the protocol names go into the handshake's lines: text that would end a line
// there is refused, and nothing reaches the server.
TEST_F(WebSocketTest, HandshakeTextHoldingALineBreakOrAZeroByteIsRefused)
{
    LoopbackWebSocketServer server;
    struct Case
    {
        std::string url;
        std::vector<std::string> protocols;
        const char* refused;
    };
    const Case cases[] = {
        {server.url("/a\r\nX-Injected: yes"), {}, "the url"},
        {server.url("/a\nb"), {}, "the url"},
        {server.url(std::string("/a\0b", 4)), {}, "the url"},
        {server.url(), {"chat", "x\r\nX-Injected: yes"}, "a protocol name"},
        {server.url(), {std::string("ch\0at", 5)}, "a protocol name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refused);
        EXPECT_STREQ(WebSocket::refusedHandshakeText(c.url, &c.protocols), c.refused);
        WebSocket ws;
        test::StdoutCapture log;
        EXPECT_FALSE(ws.init(recorder, c.url, &c.protocols));
        EXPECT_NE(log.finish().find(std::string("[WebSocket::init] ") + c.refused + " holds CR, LF or a zero byte"),
                  std::string::npos);
        EXPECT_EQ(ws.getReadyState(), WebSocket::kStateConnecting);
    }
    const std::vector<std::string> fine = {"chat", "v2"};
    EXPECT_EQ(WebSocket::refusedHandshakeText(server.url("/a?b=c d"), &fine), nullptr);
    settle();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(server.endedConnections(), 0);
}

TEST_F(WebSocketTest, UpgradeNeverAnsweredTimesOutWithErrorThenClose)
{
    // Long enough for the upgrade request to reach the server on a loaded machine.
    test::ScopedSetting timeout(WebSocket::kHandshakeTimeoutKey, "3");
    test::LoopbackHttpServer silent;
    WebSocket ws;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(ws.init(recorder, "ws://127.0.0.1:" + std::to_string(silent.port()) + "/stall"));
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 10));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GT(took, 2.9);
    EXPECT_LT(took, 8.0);
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error1", "close"}));
    EXPECT_EQ(recorder.statesAtClose, std::vector<int>{WebSocket::kStateClosed});
    EXPECT_EQ(ws.getReadyState(), WebSocket::kStateClosed);
    EXPECT_EQ(silent.lastRequest("/stall").header("Upgrade"), "websocket");
}

TEST_F(WebSocketTest, RefusedPortGivesOneErrorThenOneClose)
{
    WebSocket ws;
    const std::vector<std::string> protocols = {"one", "two"};
    const std::string address = "ws://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::unusedPort()) + "/";
    test::StdoutCapture log;
    ASSERT_TRUE(ws.init(recorder, address + "?token=secret", &protocols));
    ASSERT_TRUE(runUntil([&] { return recorder.count("error1") == 1; }));
    // The log line names the address, without its query.
    const std::string logged = log.finish();
    EXPECT_NE(logged.find("[WebSocket] connection error: "), std::string::npos) << logged;
    EXPECT_NE(logged.find(" (" + address + ")\n"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
    // The close may come in the error's frame.
    EXPECT_EQ(recorder.statesAtError, std::vector<int>{WebSocket::kStateClosing});
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error1", "close"}));
    EXPECT_EQ(recorder.statesAtClose, std::vector<int>{WebSocket::kStateClosed});
    EXPECT_EQ(ws.getReadyState(), WebSocket::kStateClosed);
}

TEST_F(WebSocketTest, PortOutOfRangeFailsLikeARefusedConnection)
{
    WebSocket ws;
    ASSERT_TRUE(ws.init(recorder, "ws://127.0.0.1:0/"));
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error1", "close"}));
    EXPECT_EQ(ws.getReadyState(), WebSocket::kStateClosed);
}

TEST_F(WebSocketTest, SecureConnectionToSelfSignedPeerIsRefused)
{
    test::LoopbackHttpServer https;
    int port = https.enableTls();
    WebSocket ws;
    ASSERT_TRUE(ws.init(recorder, "wss://127.0.0.1:" + std::to_string(port) + "/"));
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error1", "close"}));
    EXPECT_EQ(ws.getReadyState(), WebSocket::kStateClosed);
}

TEST_F(WebSocketTest, SendsQueueWhilePeerStopsReadingAndArriveInOrder)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    ws->send("quiet");
    ws->send("pause");
    const int count = 48;
    const std::string body(256 * 1024, 'x');
    for (int i = 0; i < count; ++i)
    {
        ws->send(std::to_string(i) + ":" + body);
        frame();
    }
    // The peer reads nothing meanwhile; frames go on.
    for (int i = 0; i < 10; ++i)
    {
        frame();
    }
    server.resumeReading();
    ASSERT_TRUE(runUntil([&] { return server.messages().size() == count + 2u; }, 30));
    std::vector<std::string> got = server.messages();
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(got[i + 2], std::to_string(i) + ":" + body) << i;
    }
    EXPECT_EQ(recorder.events, std::vector<std::string>{"open"});
}

TEST_F(WebSocketTest, CloseByClientCallsCloseOnceAndStopsDelivery)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    ws->send("hello");
    ws->close();
    EXPECT_EQ(ws->getReadyState(), WebSocket::kStateClosed);
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
    ws->send("dropped");
    EXPECT_TRUE(runUntil([&] { return server.endedConnections() == 1; }, 5));
    EXPECT_EQ(server.closeCodes(), std::vector<int>{1000});
}

// The library keeps the connection after writing the close frame until the peer answers: a
// peer that reads again only well after the close still gets the frame, whole.
TEST_F(WebSocketTest, ACloseReachesAPeerThatReadsLate)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    ws->send("pause");
    ASSERT_TRUE(runUntil([&] { return server.messages().size() == 1; }, 5));
    ws->close();
    settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0, server.endedConnections());
    server.resumeReading();
    EXPECT_TRUE(runUntil([&] { return server.endedConnections() == 1; }, 5));
    EXPECT_EQ(server.closeCodes(), std::vector<int>{1000});
}

// The end of an open socket sends a normal closure and waits for the answer.
TEST_F(WebSocketTest, DestroyingAnOpenSocketClosesNormally)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    ws.reset();
    EXPECT_EQ(server.closeCodes(), std::vector<int>{1000});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
}

// A peer that reads nothing more never answers the close: the socket's end waits out the bound.
TEST_F(WebSocketTest, AnUnansweredCloseHoldsTheEndForTheBoundOnly)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    ws->send("pause");
    ASSERT_TRUE(runUntil([&] { return server.messages().size() == 1; }, 5));
    const auto start = std::chrono::steady_clock::now();
    ws.reset();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, ShutdownRegistry::kWorkerLimit - 0.5);
    EXPECT_LT(took, ShutdownRegistry::kWorkerLimit + 2);
    EXPECT_TRUE(server.closeCodes().empty());
}

TEST_F(WebSocketTest, BinarySendWithoutBytesIsRefused)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    test::StdoutCapture out;
    ws->send(nullptr, 3);
    const unsigned char byte = 1;
    ws->send(&byte, 0);
    EXPECT_NE(out.finish().find("parameter invalid."), std::string::npos);
}

}  // namespace
