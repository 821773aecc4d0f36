/*
 * Runs WebSocket against servers on the loopback interface and checks what its delegate hears,
 * what reaches the peer and which close code the peer gets. A worker thread serves the connection
 * and puts events into a queue; a frame of the director's scheduler takes them out and calls the
 * delegate. Tests run such frames through runUntil, or hold them back with waitWithoutFrames so
 * that events pile up first. Recorder is the delegate and keeps what it hears for comparison. The
 * binary also puts its own lws_create_context and array new before the library's, so that a chosen
 * call can be made to fail.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/network/WebSocket.h"
#include "support/FailingThreadCreation.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackWebSocketServer.h"
#include "support/ScopedSetting.h"
#include "support/ShutdownRegistry.h"
#include "support/TestHelpers.h"

namespace {

// So many of the next connection contexts cannot be made: this binary's lws_create_context
// stands in front of the library's.
std::atomic<int> g_failingContexts{0};
// The next array of this many bytes cannot be had: this binary's new[] stands in front of the
// library's (over malloc and free, with its delete[]).
std::atomic<size_t> g_failingArray{0};

}  // namespace

// Fails one request of exactly the armed size and disarms itself in the same atomic step, so of
// two threads asking for that size only one gets bad_alloc. Zero stands for disarmed, which is why
// requests of zero bytes skip the check.
void* operator new[](size_t size)
{
    // A copy, because a failed compare_exchange overwrites its first argument with the value it
    // found; size is still needed for malloc.
    size_t failing = size;
    if (size > 0 && g_failingArray.compare_exchange_strong(failing, 0))
    {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would be taken here for lack of memory; new[] has to return
    // a pointer even for zero bytes.
    if (void* block = std::malloc(size ? size : 1))
    {
        return block;
    }
    throw std::bad_alloc();
}

// Memory from malloc must go back through free, so both forms of delete[] are replaced together
// with new[]; the compiler may call either.
void operator delete[](void* block) noexcept { std::free(block); }

void operator delete[](void* block, size_t) noexcept { std::free(block); }

// C linkage gives this function the very symbol name of the library's, so calls to it land here
// first.
extern "C" lws_context* lws_create_context(const lws_context_creation_info* info)
{
    using Create = lws_context* (*)(const lws_context_creation_info*);
    // RTLD_NEXT finds the next definition after this binary's own, which is the library's; a plain
    // lookup by name could find this function again and recurse. The static runs the lookup once,
    // even with several workers starting.
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "lws_create_context"));
    int failing = g_failingContexts;
    // Takes one failure off the counter, but never below zero. When another thread was quicker,
    // the exchange reloads failing and the loop looks again: with 1 armed and two callers, one
    // takes it and the other reads 0 and leaves.
    while (failing > 0 && !g_failingContexts.compare_exchange_weak(failing, failing - 1))
    {
    }
    // After a successful exchange failing still holds the old, positive value, so it tells whether
    // this call took a failure.
    return failing > 0 ? nullptr : next(info);
}

using namespace lantern;
using lantern::extension::WebSocket;
using lantern::test::LoopbackWebSocketServer;

namespace {

// A delegate that writes down what it hears: events keeps the order over the kinds, the other
// lists keep details of one kind. As a member of the fixture it outlives the sockets local to a
// test, which still call it from their destructors. Assigning a fresh Recorder also removes
// openDo.
struct Recorder : WebSocket::Delegate
{
    void onOpen(WebSocket* ws) override
    {
        events.push_back("open");
        // Runs after "open" is recorded, so that a close caused by the handler stands behind it in
        // the list.
        if (openDo)
        {
            openDo(ws);
        }
    }
    void onMessage(WebSocket*, const WebSocket::Data& data) override
    {
        events.push_back("message");
        messages.emplace_back(data.bytes, static_cast<size_t>(data.len));
        binary.push_back(data.isBinary);
        // Reads one byte past the length on purpose: a text comes with a zero byte after it. For
        // binary data the && stops before that read, as no such byte is promised.
        zeroAfter.push_back(!data.isBinary && data.bytes[data.len] == '\0');
    }
    void onClose(WebSocket* ws) override
    {
        events.push_back("close");
        statesAtClose.push_back(ws->getReadyState());
    }
    void onError(WebSocket* ws, const WebSocket::ErrorCode& code) override
    {
        // The code becomes part of the name, so one comparison of the list checks order and code
        // together.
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
    std::function<void(WebSocket*)> openDo;  // what the open handler does besides recording
};

class WebSocketTest : public testing::Test
{
protected:
    // One scheduler step, in which queued events are delivered on the calling thread. It also
    // makes a director if there is none, so a test that has ended the director must not call it.
    void frame() { CCDirector::sharedDirector()->getScheduler()->update(1 / 60.0f); }

    // Asks done() first, so a condition that already holds runs no frame and delivers nothing
    // more. The short sleep gives the worker and the server time to go on.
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
        // Waits for any event, not just the open: a failed connection then ends the wait at once
        // and shows in the comparison below. The recorder must be empty beforehand, which is why
        // loops assign a fresh one before connecting.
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
        // 20 frames with 5 ms after each: at least a tenth of a second.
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
    // A port that is not wholly digits gives 0 and one too large gives 65536. Both lie outside 1
    // to 65535, so neither can pass for a real port. An empty port, as in "host:/x", takes the
    // scheme's default of 80 or 443. A fragment is dropped, while a query directly after the host
    // gets a '/' before it. A bracket that is never closed leaves the host empty.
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
        // The authority ends at the path, the query or the fragment: a ':' past it is theirs.
        {"ws://host/chat?at=10:30", "host", 80, "/chat?at=10:30", 0},
        {"ws://10.0.0.1?at=10:30", "10.0.0.1", 80, "/?at=10:30", 0},
        {"wss://host:8443?key=a:b", "host", 8443, "/?key=a:b", 1},
        {"ws://host/a:b/c:9", "host", 80, "/a:b/c:9", 0},
        {"ws://host#at:30", "host", 80, "/", 0},
        {"ws://host/a?b=c#frag", "host", 80, "/a?b=c", 0},
        {"ws://host:/x", "host", 80, "/x", 0},
        {"ws://10.0.0.1:90x/x", "10.0.0.1", 0, "/x", 0},
        {"ws://user:secret@host:81/p", "host", 81, "/p", 0},
        // An IPv6 literal, bracketed, its ':'s its own.
        {"ws://[::1]:8080/", "::1", 8080, "/", 0},
        {"wss://[2001:db8::1]/x?t=1:2", "2001:db8::1", 443, "/x?t=1:2", 1},
        {"ws://[::1]", "::1", 80, "/", 0},
        {"ws://[::1]x/", "::1", 0, "/", 0},
        {"ws://[::1/chat", "", 80, "/chat", 0},
    };
    for (const Case& c : cases)
    {
        std::string host, path;
        // Values that no case expects, so that an output left unset shows.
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
    // One text fills a fragment exactly, the other is a single byte longer: the two sides of the
    // cut.
    const std::string exact(4096, 'a');
    const std::string longer = std::string(4096, 'b') + "c";
    ws->send(exact);
    ws->send(longer);
    ASSERT_TRUE(runUntil([&] { return recorder.messages.size() == 2; }));
    EXPECT_EQ(recorder.messages[0], exact);
    EXPECT_EQ(recorder.messages[1], longer);
    EXPECT_EQ(recorder.zeroAfter, (std::vector<bool>{true, true}));

    std::vector<LoopbackWebSocketServer::Frame> frames = server.frames();
    // The echoes arrive whole either way; only the server's list of frames shows the cut. The
    // exact text must not be followed by an empty last frame, so 4096 and 4097 bytes make three
    // frames: 4096, 4096 and 1.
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
    // Zero bytes at the start and in the middle would cut the data short if it were handled as a C
    // string, and 255 occurs in no UTF-8 text.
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
    // Gives a fragment delivered on its own, or a second copy, time to appear before the list is
    // compared.
    settle();
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"onetwothree"});
    EXPECT_FALSE(recorder.binary[0]);
}

TEST_F(WebSocketTest, PeerCloseGivesOneCloseAndEndsTheWorker)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    // The text is a command to the loopback server, which closes the connection in answer. Other
    // tests steer the server in the same way.
    ws->send("close");
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(ws->getReadyState(), WebSocket::kStateClosed);
    ws->close();  // already closed: no second close
    ws.reset();   // joins the worker
    // Counted again after the destructor, which reports a close only where none was heard before.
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
        // What had arrived of the unfinished message is thrown away: the delegate gets the close
        // but no shortened text.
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
    // The last case is sound up to its final byte: the first two bytes of the three-byte form used
    // above. Only a check made when the message ends can find it.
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
        // The delegate's close does not wait for the peer, so the server may note the code a
        // little later.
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
    // The size declared in the frame's header decides, not the bytes that follow. With none sent,
    // the refusal has to come from the header alone, before anything is stored.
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
        // For the first case the command reads "declare:4611686018427387904:0".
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
    // Repeated because the rest of the frame and the close race each other, and one run may meet
    // only one order.
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(run);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        auto ws = connect(server.url());
        // 17825792 bytes in all, sent in writes of 1048576.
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
    // The first case reaches the bound on events with small messages, the second the bound on
    // bytes with few large ones.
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
        // The open was taken out in connect, so the queue counts messages only. They must all be
        // waiting before the first frame, or the number that frame delivers would depend on
        // timing.
        ASSERT_TRUE(waitWithoutFrames([&] { return ws->queuedEvents() == c.count; }, 20));
        frame();
        EXPECT_EQ(recorder.messages.size(), c.perFrame);
        // The first frame has been run already. The total must be the messages over the bound,
        // rounded up: 10 messages at 4 a frame would take (10 + 4 - 1) / 4 = 3.
        size_t frames = 1;
        // The limit on frames ends the loop if delivery stops; the count is checked afterwards.
        while (recorder.messages.size() < c.count && frames < 10 * c.count)
        {
            frame();
            ++frames;
        }
        // 25 frames for the burst: under half a second at 60 frames a second.
        EXPECT_EQ(frames, (c.count + c.perFrame - 1) / c.perFrame);
        ASSERT_EQ(recorder.messages.size(), c.count);
        EXPECT_EQ(ws->queuedEvents(), 0u);
        // Only the burst's texts carry their number: message 42 is "0000000000000042".
        if (c.perFrame == WebSocket::kMaxDeliveredPerFrame)
        {
            size_t inOrder = 0;
            char text[32];
            // The comma operator writes the expected text before the comparison reads it. The loop
            // stops at the first mismatch, so inOrder then names the place.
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
    // What is heard is what fitted, not what was sent. The second case sends 70 messages of 1 MiB
    // against a bound of 67108864 bytes, which holds 64 of them.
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
        // No frame has run since the command was sent, so the worker closes by itself; a game that
        // is stuck need not take part.
        EXPECT_EQ(server.closeCodes(), std::vector<int>{1008});
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 20));
        settle();
        EXPECT_EQ(recorder.messages.size(), c.heard);
        // Needed before the last two events are picked out: end() - 2 must lie inside the list.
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

// The URL and the protocol names go into the handshake's lines, the names as one list: a URL
// holding a control byte, a name that is not a token, or more of them than the library's lines
// and header space take, is refused, and nothing reaches the server (nor stays in the library).
TEST_F(WebSocketTest, HandshakeTextThatIsNotAUrlOrAListOfTokensIsRefused)
{
    LoopbackWebSocketServer server;
    const char* const url = "the url holds a control byte";
    const char* const name = "a protocol name is not a token (letters, digits and !#$%&'*+-.^_`|~)";
    const char* const longer = "the url and protocol names take more than 2048 bytes of the opening handshake";
    const char* const host = "the url's host and port take more than 110 bytes";
    struct Case
    {
        std::string url;
        std::vector<std::string> protocols;
        const char* refused;
    };
    // Texts holding a zero byte are built with their length, since a plain literal would end
    // there. The limits are approached from several sides: names of 1100 and 1000 characters pass
    // 2048 bytes only together. A host of 105 characters passes 110 only with ":12345", which
    // makes 111.
    const Case cases[] = {
        {server.url("/a\r\nX-Injected: yes"), {}, url},
        {server.url("/a\nb"), {}, url},
        {server.url(std::string("/a\0b", 4)), {}, url},
        {server.url("/a\x01\x1b"), {}, url},
        {server.url("/a\tb"), {}, url},
        {server.url("/a\x7f"), {}, url},
        {server.url(), {"chat", "x\r\nX-Injected: yes"}, name},
        {server.url(), {std::string("ch\0at", 5)}, name},
        {server.url(), {"game, admin"}, name},
        {server.url(), {"game admin"}, name},
        {server.url(), {"a\tb"}, name},
        {server.url(), {"x\x01"}, name},
        {server.url(), {"chat", ""}, name},
        {server.url(), {"(chat)"}, name},
        {server.url(), {"caf\xc3\xa9"}, name},
        {server.url("/" + std::string(70000, 'a')), {}, longer},
        {server.url("/?token=" + std::string(2100, 'a')), {}, longer},
        {server.url(), {std::string(1100, 'p'), std::string(1000, 'q')}, longer},
        {"ws://" + std::string(111, 'h') + "/", {}, host},
        {"ws://" + std::string(105, 'h') + ":12345/", {}, host},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refused);
        EXPECT_STREQ(WebSocket::refusedHandshakeText(c.url, &c.protocols), c.refused);
        WebSocket ws;
        test::StdoutCapture log;
        // init refuses at once and says why in the log. The state keeps its first value,
        // connecting, and the delegate hears nothing, so the caller has to look at the result.
        EXPECT_FALSE(ws.init(recorder, c.url, &c.protocols));
        EXPECT_NE(log.finish().find(std::string("[WebSocket::init] ") + c.refused), std::string::npos);
        EXPECT_EQ(ws.getReadyState(), WebSocket::kStateConnecting);
    }
    const std::vector<std::string> fine = {"chat", "v2.game", "x-y_z~!#$%&'*+^`|"};
    // Null means that nothing is refused. The space in the query is no control byte, and the last
    // name is built from the marks a token may hold.
    EXPECT_EQ(WebSocket::refusedHandshakeText(server.url("/a?b=c d"), &fine), nullptr);
    settle();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(server.endedConnections(), 0);
}

// The Host line names the port unless it is the scheme's default; the Origin follows it.
TEST_F(WebSocketTest, TheHandshakeNamesTheHostWithItsPortAndOffersTheProtocolsAsOneList)
{
    // A default port belongs to its scheme: 443 is left out for a secure URL but named for a plain
    // one, and 80 the other way round. An IPv6 address gets back the brackets that parseUrl takes
    // off, or its own ':'s would run into the port.
    const struct
    {
        const char* host;
        int port;
        int secure;
        const char* text;
    } cases[] = {
        {"127.0.0.1", 80, 0, "127.0.0.1"},          {"example.test", 443, 1, "example.test"},
        {"127.0.0.1", 443, 0, "127.0.0.1:443"},     {"example.test", 80, 1, "example.test:80"},
        {"127.0.0.1", 28766, 0, "127.0.0.1:28766"}, {"::1", 8080, 0, "[::1]:8080"},
        {"2001:db8::1", 443, 1, "[2001:db8::1]"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WebSocket::hostHeader(c.host, c.port, c.secure), c.text) << c.host << ":" << c.port;
    }
    LoopbackWebSocketServer server;
    const std::vector<std::string> protocols = {"default-protocol", "game.v2"};
    const std::string port = std::to_string(server.port());
    WebSocket ws;
    ASSERT_TRUE(ws.init(recorder, server.url("/ws"), &protocols));
    ASSERT_TRUE(runUntil([&] { return !recorder.events.empty(); }));
    ASSERT_EQ(server.handshakes().size(), 1u);
    const LoopbackWebSocketServer::Handshake seen = server.handshakes()[0];
    EXPECT_EQ(seen.host, "127.0.0.1:" + port);
    EXPECT_EQ(seen.origin, "http://127.0.0.1:" + port);
    // The names are joined by ", " into one value, which is why a name that itself holds a comma
    // is refused elsewhere.
    EXPECT_EQ(seen.protocols, "default-protocol, game.v2");
}

// The authority is the host and port: a ':' in the path or the query is theirs, and the server
// reads them whole. The parts and names that fill the handshake's budget to its last byte
// connect; one more byte is refused.
TEST_F(WebSocketTest, AUrlConnectsToItsAuthorityWithItsPathAndQueryWholeUpToTheBudget)
{
    LoopbackWebSocketServer server;
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
    // The address, the Host and Origin values and the default name, each with its zero.
    const size_t fixed = 10 + 2 * (hostAndPort.size() + 1) + 17 + 1;
    // With a port of five digits, hostAndPort has 15 characters and fixed is 10 + 2 * 16 + 17 + 1
    // = 60. The 10 taken off here is the length of "/full?key=", and the k's fill what is left to
    // the last byte.
    const std::string fills = "/full?key=" + std::string(WebSocket::kMaxHandshakeText - fixed - 10, 'k');
    for (const std::string& path : {std::string("?at=10:30"), std::string("/chat/a:b?at=10:30&t=1:2"), fills})
    {
        SCOPED_TRACE(path.substr(0, 40));
        recorder = Recorder();
        auto ws = connect("ws://" + hostAndPort + path);
        EXPECT_EQ(ws->getHost(), "127.0.0.1");
        EXPECT_EQ(ws->getPort(), server.port());
        ASSERT_FALSE(server.handshakes().empty());
        // A query that directly follows the port is sent with a '/' before it, so that the request
        // still names a path.
        EXPECT_EQ(server.handshakes().back().path, path[0] == '/' ? path : "/" + path);
        EXPECT_EQ(server.handshakes().back().host, hostAndPort);
        ws->close();
    }
    EXPECT_NE(WebSocket::refusedHandshakeText("ws://" + hostAndPort + fills + "k", nullptr), nullptr);
}

// The process's end comes after the director's: a socket's close then, by the shutdown step
// or by its own end, makes no director (a new one would be one that nothing ends).
TEST_F(WebSocketTest, ClosesAfterTheDirectorsEndMakeNoDirector)
{
    LoopbackWebSocketServer server;
    // Takes the request for "/stall" and never answers the upgrade, which keeps the second socket
    // connecting.
    test::LoopbackHttpServer silent;
    auto open = connect(server.url());
    auto connecting = std::make_unique<WebSocket>();
    ASSERT_TRUE(connecting->init(recorder, "ws://127.0.0.1:" + std::to_string(silent.port()) + "/stall"));
    // Makes sure that the second socket is really waiting for its answer when the workers are
    // stopped.
    ASSERT_TRUE(waitWithoutFrames([&] { return silent.lastRequest("/stall").header("Upgrade") == "websocket"; }, 10));
    // As the director's end leaves it: its last reference given up.
    CCDirector::sharedDirector()->release();
    // A precondition. From here on no frame may run, because asking for the shared director would
    // make a new one.
    ASSERT_EQ(CCDirector::existingDirector(), nullptr);
    WebSocket::stopAllWorkers();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    open.reset();
    connecting.reset();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    // Only the open socket talked to this server. Stopped at shutdown it sends 1001, going away,
    // where a socket's own end sends 1000.
    EXPECT_EQ(server.closeCodes(), std::vector<int>{1001});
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
    // The lower limit shows that the setting is waited out, less a little slack; the upper one
    // leaves room for a busy machine.
    EXPECT_GT(took, 2.9);
    EXPECT_LT(took, 8.0);
    settle();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error1", "close"}));
    EXPECT_EQ(recorder.statesAtClose, std::vector<int>{WebSocket::kStateClosed});
    EXPECT_EQ(ws.getReadyState(), WebSocket::kStateClosed);
    // The request did arrive, so it was the answer that timed out and not the connecting.
    EXPECT_EQ(silent.lastRequest("/stall").header("Upgrade"), "websocket");
}

TEST_F(WebSocketTest, RefusedPortGivesOneErrorThenOneClose)
{
    WebSocket ws;
    const std::vector<std::string> protocols = {"one", "two"};
    const std::string address = "ws://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::unusedPort()) + "/";
    test::StdoutCapture log;
    // init returns true although nothing listens on the port: the worker connects later, so this
    // failure comes as events and not as a result.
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
    // Port 0 passes init as well, so the caller has one path for bad ports and refused
    // connections.
    ASSERT_TRUE(ws.init(recorder, "ws://127.0.0.1:0/"));
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error1", "close"}));
    EXPECT_EQ(ws.getReadyState(), WebSocket::kStateClosed);
}

TEST_F(WebSocketTest, SecureConnectionToSelfSignedPeerIsRefused)
{
    // Its certificate is signed by no authority the client knows, so the TLS handshake must fail
    // before an open is reported.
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
    // "quiet" stops the echoes, as the final check for a lone "open" shows; "pause" stops the
    // reading until resumeReading.
    ws->send("quiet");
    ws->send("pause");
    const int count = 48;
    // 48 bodies of 256 KiB make 12 MiB. send() has to return without waiting for the peer, or the
    // loop below would hang.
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
    // The two commands count as messages too, hence the 2 here and in the index below. The number
    // before each body shows the order.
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
    // close() sets the state before it returns, with no frame in between.
    EXPECT_EQ(ws->getReadyState(), WebSocket::kStateClosed);
    settle();
    // The server may still answer "hello", but after close() no message is delivered any more.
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
    // The server must have taken "pause" before the close goes out; otherwise it might read the
    // close at once and the test would show nothing.
    ASSERT_TRUE(runUntil([&] { return server.messages().size() == 1; }, 5));
    ws->close();
    settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // About 0.4 seconds after the close the connection still stands: it was not cut before the
    // peer had read the frame.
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
    // Read without waiting: the destructor returns only after the peer has answered. No frame has
    // run either, so the delegate's close came from within the destructor.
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
    // The end waits for the worker up to the limit shared with the shutdown, with some slack on
    // both sides for the clock and the load.
    EXPECT_GE(took, ShutdownRegistry::kWorkerLimit - 0.5);
    EXPECT_LT(took, ShutdownRegistry::kWorkerLimit + 2);
    EXPECT_TRUE(server.closeCodes().empty());
}

TEST_F(WebSocketTest, BinarySendWithoutBytesIsRefused)
{
    LoopbackWebSocketServer server;
    auto ws = connect(server.url());
    test::StdoutCapture out;
    // Each call lacks one half: a length without a pointer, then a pointer without bytes.
    ws->send(nullptr, 3);
    const unsigned char byte = 1;
    ws->send(&byte, 0);
    EXPECT_NE(out.finish().find("parameter invalid."), std::string::npos);
}

// Whatever the order of the script's close and the connection's end, every socket that tried
// to connect gives one close, after the error where there was one.
TEST_F(WebSocketTest, EverySocketGivesOneCloseWhateverTheOrderOfTheEnds)
{
    LoopbackWebSocketServer server;
    const std::string refused = "ws://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::unusedPort()) + "/";
    using Steps = std::function<void(WebSocket&)>;
    // Waits until n events lie unheard in the queue. It needs no capture because waitWithoutFrames
    // is static. Its ASSERT leaves only this lambda; the case then goes on and its later checks
    // decide.
    const auto queued = [](WebSocket& ws, size_t n) {
        ASSERT_TRUE(waitWithoutFrames([&] { return ws.queuedEvents() == n; }, 5));
    };
    struct Case
    {
        const char* name;
        bool refusedPort;
        Steps steps;
        std::vector<std::string> events;
    };
    // The steps place close() at different points between an event's arrival in the queue and its
    // delivery in a frame. The lists show the rule: close() drops what still waits, so an error
    // not yet heard is lost, while the close itself is reported once.
    const Case cases[] = {
        {"close() in the open handler",
         false,
         [&](WebSocket&) {
             recorder.openDo = [](WebSocket* ws) { ws->close(); };
             ASSERT_TRUE(runUntil([&] { return recorder.count("open") == 1; }));
         },
         {"open", "close"}},
        {"close() in the open handler, the server's close already arrived",
         false,
         [&](WebSocket& ws) {
             queued(ws, 1);
             ws.send("close");
             // The worker changes the state as soon as the connection ends, before a frame tells
             // the delegate. State and events can therefore differ for a while.
             ASSERT_TRUE(waitWithoutFrames([&] { return ws.getReadyState() == WebSocket::kStateClosed; }, 5));
             queued(ws, 2);
             // Set only now; the open still waits and runs this handler in the next frame, with
             // the server's close queued right behind it. The two must give one "close" together.
             recorder.openDo = [](WebSocket* ws) { ws->close(); };
         },
         {"open", "close"}},
        {"close() once the server's close arrived, before its frame",
         false,
         [&](WebSocket& ws) {
             ASSERT_TRUE(runUntil([&] { return recorder.count("open") == 1; }));
             ws.send("close");
             ASSERT_TRUE(waitWithoutFrames([&] { return ws.getReadyState() == WebSocket::kStateClosed; }, 5));
             // One and not two: the open was heard above, so only the server's close is waiting.
             queued(ws, 1);
             ws.close();
         },
         {"open", "close"}},
        {"close() once the server's close was heard",
         false,
         [&](WebSocket& ws) {
             ASSERT_TRUE(runUntil([&] { return recorder.count("open") == 1; }));
             ws.send("close");
             ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
             ws.close();
         },
         {"open", "close"}},
        {"close() while connecting", false, [&](WebSocket& ws) { ws.close(); }, {"close"}},
        {"close() once the error arrived, before its frame",
         true,
         [&](WebSocket& ws) {
             // The refused connection has queued both its error and its close.
             queued(ws, 2);
             ws.close();
         },
         {"close"}},
        {"close() once the error was heard",
         true,
         [&](WebSocket& ws) {
             ASSERT_TRUE(runUntil([&] { return recorder.count("error1") == 1; }));
             ws.close();
         },
         {"error1", "close"}},
        {"no close() at all, the connection refused", true, [&](WebSocket&) {}, {"error1", "close"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder = Recorder();
        auto ws = std::make_unique<WebSocket>();
        ASSERT_TRUE(ws->init(recorder, c.refusedPort ? refused : server.url()));
        c.steps(*ws);
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 5));
        settle();
        EXPECT_EQ(ws->getReadyState(), WebSocket::kStateClosed);
        // The socket ends before the list is compared, so a second close from its destructor would
        // show.
        ws.reset();
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(recorder.statesAtClose, std::vector<int>{WebSocket::kStateClosed});
    }
}

// A game's reconnect loop: each close starts the next socket, the ends taking turns (a close in
// the open handler, the server's close, a close a frame after the open). Every cycle is heard.
TEST_F(WebSocketTest, AReconnectLoopOf10000CyclesHearsEveryClose)
{
    LoopbackWebSocketServer server;
    const int cycles = 10000;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<WebSocket> ws;
    int opens = 0;
    int closes = 0;
    for (int i = 0; i < cycles; ++i)
    {
        // Cleared before the old socket is destroyed by the assignment below. A late or second
        // close from that socket would land in this cycle's list and fail its comparison.
        recorder = Recorder();
        // Turn 0 closes in the open handler, turn 1 asks the server to close, and turn 2 leaves
        // the handler idle and closes after one more frame.
        const int turn = i % 3;
        recorder.openDo = [turn](WebSocket* socket) {
            if (turn == 0)
            {
                socket->close();
            }
            else if (turn == 1)
            {
                socket->send("close");
            }
        };
        ws = std::make_unique<WebSocket>();
        ASSERT_TRUE(ws->init(recorder, server.url()));
        ASSERT_TRUE(runUntil([&] { return !recorder.events.empty(); }, 5)) << "cycle " << i;
        if (turn == 2)
        {
            frame();
            ws->close();
        }
        ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 5)) << "cycle " << i;
        opens += recorder.count("open");
        closes += recorder.count("close");
        ASSERT_EQ(recorder.events, (std::vector<std::string>{"open", "close"})) << "cycle " << i;
    }
    ws.reset();
    // For the reader of the output only; no time limit is checked.
    std::printf("%d cycles took %.1f s\n", cycles,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_EQ(opens, cycles);
    EXPECT_EQ(closes, cycles);
}

// The queue's bound counts messages, whatever else waits with them (here the open): that many
// are delivered, one more closes with 1008.
TEST_F(WebSocketTest, TheQueueHoldsExactlyItsBoundOfMessages)
{
    const size_t bound = WebSocket::kMaxQueuedMessages;
    for (const size_t sent : {bound, bound + 1})
    {
        SCOPED_TRACE(sent);
        recorder = Recorder();
        LoopbackWebSocketServer server;
        WebSocket ws;
        ASSERT_TRUE(ws.init(recorder, server.url()));
        // The open stays in the queue on purpose. If it counted against the bound, the run with
        // exactly that many messages would close too.
        ASSERT_TRUE(waitWithoutFrames([&] { return ws.queuedEvents() == 1; }, 5));
        ws.send("burst:" + std::to_string(sent));
        const bool over = sent > bound;
        ASSERT_TRUE(
            waitWithoutFrames([&] { return over ? !server.closeCodes().empty() : ws.queuedEvents() == 1 + sent; }, 20));
        ASSERT_TRUE(runUntil([&] { return recorder.messages.size() >= bound; }, 20));
        settle();
        // The same number in both runs: the message too many is not delivered, but it costs none
        // of those before it.
        EXPECT_EQ(recorder.messages.size(), bound);
        EXPECT_EQ(recorder.count("error1"), over ? 1 : 0);
        EXPECT_EQ(recorder.count("close"), over ? 1 : 0);
        EXPECT_EQ(server.closeCodes(), over ? std::vector<int>{1008} : std::vector<int>{});
    }
}

// A socket whose worker or connection context cannot be had fails as a connection does: a log
// line naming the cause, the error, then the close. The next socket connects.
TEST_F(WebSocketTest, ASocketThatCannotBeMadeFailsAsAConnectionDoes)
{
    LoopbackWebSocketServer server;
    struct Case
    {
        const char* name;
        std::function<bool(WebSocket&)> init;
        const char* logged;
    };
    const Case cases[] = {
        {"no worker thread",
         [&](WebSocket& ws) {
             // Lives only until init returns, so the sockets made later get their threads.
             test::FailingThreadCreation failing;
             return ws.init(recorder, server.url());
         },
         "[WebSocket] can not start the worker thread: "},
        {"no connection context",
         [&](WebSocket& ws) {
             g_failingContexts = 1;
             return ws.init(recorder, server.url());
         },
         "[WebSocket] can not create the connection context"},
        {"no bytes for a message received",
         [&](WebSocket& ws) {
             const bool started = ws.init(recorder, server.url());
             // Setting the handler after init is in time, because the delegate is called in frames
             // and none has run yet.
             recorder.openDo = [](WebSocket* socket) {
                 // The echo's copy for the game, a zero byte after its text.
                 socket->send(std::string(77777, 'e'));
                 // 77777 characters and the zero byte. The unusual size makes it unlikely that
                 // another allocation uses up the armed failure.
                 g_failingArray = 77778;
             };
             return started;
         },
         "[WebSocket] out of memory: the connection ends (ws://127.0.0.1:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder = Recorder();
        {
            WebSocket ws;
            test::StdoutCapture log;
            // The result is left unused: whatever init returns, the failure has to reach the
            // delegate as events.
            c.init(ws);
            // The worker logs before it ends.
            ASSERT_TRUE(runUntil([&] { return ws.getReadyState() >= WebSocket::kStateClosing; }, 5));
            const std::string logged = log.finish();
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
            ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }, 5));
            settle();
            std::vector<std::string> events = {"error1", "close"};
            // Only the case that sets openDo gets as far as an open; the other two fail before a
            // connection exists.
            if (recorder.openDo)
            {
                events.insert(events.begin(), "open");
            }
            EXPECT_EQ(recorder.events, events);
            ASSERT_EQ(recorder.statesAtError.size(), 1u);
            // The worker may have finished by the time the frame delivers the error, so closing
            // and closed are both right.
            EXPECT_GE(recorder.statesAtError[0], WebSocket::kStateClosing);
            EXPECT_EQ(ws.getReadyState(), WebSocket::kStateClosed);
            ws.send("dropped");
            ws.close();
        }
        // Counted after the inner block has destroyed the socket: neither its end nor the extra
        // close() adds another.
        EXPECT_EQ(recorder.count("close"), 1);
        recorder = Recorder();
        // The socket is destroyed in the same statement. Being able to open is the proof that the
        // failure left nothing behind.
        connect(server.url());
    }
    // Both back at zero: the armed failures were really used, and none is left for a later test.
    EXPECT_EQ(g_failingContexts, 0);
    EXPECT_EQ(g_failingArray, 0u);
    // Three from the sockets connected after the cases and one from the case that runs out of
    // memory; the other two never reached the server.
    EXPECT_EQ(server.handshakes().size(), 4u);
}

// The library's own lines go through the engine's log, in its format: a refused handshake's
// warning reads as the engine's warnings do.
TEST_F(WebSocketTest, TheLibrarysLinesGoThroughTheEnginesLog)
{
    test::LoopbackHttpServer http;
    WebSocket ws;
    test::StdoutCapture log;
    // The server gives an ordinary HTTP answer where the upgrade is expected.
    ASSERT_TRUE(ws.init(recorder, "ws://127.0.0.1:" + std::to_string(http.port()) + "/status/401"));
    ASSERT_TRUE(runUntil([&] { return recorder.count("close") == 1; }));
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error1", "close"}));
    const std::string refusal = "got bad HTTP response '401'";
    bool found = false;
    for (const std::string& line : lines)
    {
        if (line.find(refusal) != std::string::npos)
        {
            found = true;
            // rfind from position 0 can match only at the start, so this checks that the line
            // begins with the engine's prefix. The library's own mark for a warning must be gone.
            EXPECT_EQ(line.rfind("Lantern: [WebSocket] ", 0), 0u) << line;
            EXPECT_EQ(line.find("W: "), std::string::npos) << line;
        }
    }
    // Without this a log that lacks the line would pass, since the loop's checks would never run.
    EXPECT_TRUE(found) << testing::PrintToString(lines);
}

}  // namespace
