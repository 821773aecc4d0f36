#ifndef LANTERN_TESTS_SUPPORT_LOOPBACKWEBSOCKETSERVER_H
#define LANTERN_TESTS_SUPPORT_LOOPBACKWEBSOCKETSERVER_H

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct lws;
struct lws_context;

namespace lantern {
namespace test {

/**
 * A WebSocket server on 127.0.0.1 (an ephemeral port) for tests and benchmarks, serving one
 * connection at a time on a thread of its own; it stops when it dies.
 *
 * It echoes every message as one frame, and understands a few text commands:
 *   "fragments:a|b|c"  answers with one message sent as the fragments a, b and c
 *   "close-mid"        sends the first fragment of a message, then closes the connection
 *   "drop-mid"         sends the first fragment of a message, then drops the connection
 *   "close"            closes the connection
 *   "pause"            stops reading until resumeReading()
 *   "quiet"            stops echoing (messages are still recorded)
 *   "as-text:<bytes>"  answers with the bytes as one text frame, valid UTF-8 or not
 *   "declare:<n>:<k>"  sends a binary frame header declaring n bytes, then only k of them
 *   "stream:<n>:<k>"   sends a text frame header declaring n bytes, then all n of them in
 *                      writes of up to k bytes
 *   "burst:<n>"        sends n text messages at once, each its index in 16 decimal digits
 *   "repeat:<n>:<k>"   sends n binary messages of k bytes at once
 *
 * A greeting given at construction is sent as a text message right after each opening
 * handshake. An upgrade that is never answered is LoopbackHttpServer's /stall.
 */
class LoopbackWebSocketServer
{
public:
    struct Frame
    {
        size_t length;
        bool final;
    };

    /** Lines of an opening handshake as the server read them (empty when absent). */
    struct Handshake
    {
        std::string host;
        std::string origin;
        std::string protocols;
        std::string path;  // with "?" and the query when there is one
    };

    explicit LoopbackWebSocketServer(const std::string& greeting = "");
    ~LoopbackWebSocketServer();
    LoopbackWebSocketServer(const LoopbackWebSocketServer&) = delete;
    LoopbackWebSocketServer& operator=(const LoopbackWebSocketServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path = "/") const;

    /** The frames received so far (lengths and final bits), in order. */
    std::vector<Frame> frames() const;
    /** The messages received so far, fragments joined. */
    std::vector<std::string> messages() const;
    void resumeReading();
    /** The status codes of the close frames the clients sent, in order (0 for none given). */
    std::vector<int> closeCodes() const;
    /** How many connections have ended so far (with a close frame or without). */
    int endedConnections() const;
    /** The opening handshakes asked for so far, in order. */
    std::vector<Handshake> handshakes() const;

    int callback(lws* wsi, int reason, void* in, size_t len);

private:
    struct Out
    {
        std::string bytes;
        int mode;
        size_t times = 1;    // bytes written past the framing go out so many times over
        size_t written = 0;  // of the current time, for bytes written past the framing
    };
    void queue(const std::string& bytes, int mode, size_t times = 1);
    /** Writes the next piece of bytes queued past the framing; false when the connection ends. */
    bool writeRaw(lws* wsi, Out& out);
    void handleMessage(lws* wsi, const std::string& message, bool binary);

    lws_context* m_context = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_resume{false};
    int m_port = 0;
    const std::string m_greeting;

    mutable std::mutex m_mutex;
    std::vector<Frame> m_frames;
    std::vector<std::string> m_messages;
    std::vector<int> m_closeCodes;
    std::vector<Handshake> m_handshakes;
    int m_ended = 0;

    // Service thread only.
    lws* m_wsi = nullptr;
    std::deque<Out> m_out;
    std::string m_message;
    size_t m_frameLength = 0;
    bool m_messageBinary = false;
    bool m_quiet = false;
};

}  // namespace test
}  // namespace lantern

#endif
