#ifndef LANTERN_EXTENSIONS_NETWORK_WEBSOCKET_H
#define LANTERN_EXTENSIONS_NETWORK_WEBSOCKET_H

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct lws;
struct lws_context;
struct lws_protocols;
struct lws_sorted_usec_list;

namespace lantern {
namespace extension {

class WsThreadHelper;
struct WsMessage;

/**
 * A WebSocket client connection. The connection lives on a worker thread of its own; the main
 * thread talks to it through two message queues. Each frame delivers, in arrival order, the
 * events that had arrived when it began, up to the frame's bound; the rest wait for the next.
 *
 * "wss://" verifies the peer's certificate and host name. Without a port, "ws://" uses 80 and
 * "wss://" 443. A message fragmented by the peer arrives joined, up to 16 MiB; a longer one
 * ends the connection with an error (close status 1009), and so does a text message that is not
 * valid UTF-8 (1007), a backlog of messages past the queue's bound (1008) and an opening
 * handshake not answered within the "websocket.handshake_timeout" setting (seconds, default 10).
 * A URL holding a control byte, a protocol name that is not a token, or a URL and names longer
 * than the opening handshake takes (kMaxHandshakeText, kMaxHostText), is refused.
 */
class WebSocket
{
public:
    enum State
    {
        kStateConnecting = 0,
        kStateOpen = 1,
        kStateClosing = 2,
        kStateClosed = 3,
    };

    enum ErrorCode
    {
        kErrorTimeout = 0,
        kErrorConnectionFailure = 1,
        kErrorUnknown = 2,
    };

    /** One message's payload. A received text message has a zero byte after its bytes. */
    struct Data
    {
        char* bytes = nullptr;
        ssize_t len = 0;
        int issued = 0;  // bytes of an outgoing message already written
        bool isBinary = false;
    };

    class Delegate
    {
    public:
        virtual ~Delegate() {}
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    /** Largest incoming message; a longer one closes the connection with an error. */
    static const size_t kMaxMessageSize = 16 * 1024 * 1024;
    /** Largest fragment written at once. */
    static const size_t kFragmentSize = 4096;
    /** The queue to the main thread holds at most so many messages, and so many bytes of them;
     *  a message past either closes the connection with an error (1008). */
    static constexpr size_t kMaxQueuedMessages = 131072;
    static constexpr size_t kMaxQueuedBytes = 64 * 1024 * 1024;
    /** One frame delivers at most so many events, and messages of so many bytes (one at least). */
    static constexpr size_t kMaxDeliveredPerFrame = 4096;
    static constexpr size_t kMaxDeliveredBytesPerFrame = 16 * 1024 * 1024;
    /** The worker's stack: the library's service and its TLS need a small part of the system's
     *  default of 8 MiB, which each socket would reserve. */
    static constexpr size_t kWorkerStackBytes = 256 * 1024;
    /** The url's parts and the protocol names the library keeps for the opening handshake (the
     *  address, the path with its query, the Host and Origin values, the list of names, each
     *  with a closing zero): at most so many bytes, the rest of its header space (4096 bytes)
     *  being the answer's. */
    static constexpr size_t kMaxHandshakeText = 2048;
    /** The longest Host value (host and port) the library writes whole on the Origin line. */
    static constexpr size_t kMaxHostText = 110;
    static const char* const kHandshakeTimeoutKey;
    static constexpr double kDefaultHandshakeTimeout = 10.0;

    WebSocket();
    virtual ~WebSocket();

    /** Splits a "ws://" or "wss://" address into host, port, path and the secure flag. The host
     *  and port come from the authority (up to the first '/', '?' or '#'; user information
     *  dropped), an IPv6 literal's host without its brackets; no port, or an empty one, is the
     *  scheme's default, one that is not digits 0 and one past the range 65536. The path keeps
     *  the query and drops the fragment ("/" at least). */
    static void parseUrl(const std::string& url, std::string& host, int& port, std::string& path, int& secure);

    /** Why a URL and its protocol names cannot go into the opening handshake ("the url holds a
     *  control byte", a protocol name that is not a token, a host and port longer than
     *  kMaxHostText, or more than kMaxHandshakeText bytes of them), or null. */
    static const char* refusedHandshakeText(const std::string& url, const std::vector<std::string>* protocols);
    /** The handshake's Host (and Origin) text: the host (an IPv6 address in brackets), with the
     *  port unless it is the scheme's default (80, or 443 for "wss://"). */
    static std::string hostHeader(const std::string& host, int port, int secure);

    /** False, with a log line, for a URL or a protocol name refusedHandshakeText names (nothing
     *  starts), or when the worker cannot start. */
    bool init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr);

    void send(const std::string& message);
    void send(const unsigned char* binaryMsg, unsigned int len);
    /** Closes with 1000 (normal closure) and, unless it has heard the close already, tells the
     *  delegate at once, whatever the worker has seen; events not yet delivered are dropped. An
     *  open connection's worker sends the close frame and ends at the answer; the socket's end
     *  gives it a bounded time for that. */
    void close();
    int getReadyState();
    /** Events that have reached the queue to the main thread and wait for delivery. */
    size_t queuedEvents() const;

    /** Ends the worker of every socket still alive, calling no delegate; those sockets read
     *  closed and, their workers joined, keep nothing of their connections. An open connection
     *  first sends its close frame (1001, "going away"), and it and a close already under way
     *  have a bounded time for the answer. For the end of the process: the shutdown registry's
     *  step for sockets, joined by the first socket that starts. */
    static void stopAllWorkers();

    /** Closes as close() does and deletes the socket without waiting for its worker: a close
     *  under way goes on there, and the socket is deleted once the worker has ended (checked
     *  when a socket starts or is disposed of), at the latest by stopAllWorkers(). For owners
     *  that must not wait, such as a collector. */
    static void dispose(WebSocket* ws);

    const std::string& getHost() const { return m_host; }
    int getPort() const { return m_port; }
    const std::string& getPath() const { return m_path; }
    int getSecure() const { return m_secure; }

    virtual void onSubThreadStarted();
    /** One pass of the worker; true ends its loop. */
    virtual int onSubThreadLoop();
    virtual void onSubThreadEnded();
    virtual void onUIThreadReceiveMessage(WsMessage* msg);

    int onSocketCallback(lws* wsi, int reason, void* user, void* in, ssize_t len);

private:
    friend class WsThreadHelper;
    friend struct WebSocketCallbackWrapper;

    /** False when a message would take the queue past its bounds (the message is freed). */
    bool queueToUI(unsigned int kind, Data* data = nullptr);
    void reportFailure();
    /** Ends the worker's wait in the library's service. */
    void wakeWorker();
    /** Has the worker send a close frame of the status at its next write turn (the first
     *  status asked stays). */
    void requestClose(int status);
    /** Stops the delivery, gives a close frame asked for a bounded time for its answer, then
     *  ends the worker and waits for it. */
    void stopWorker();
    void destroyContext();
    /** Lets go of the helper, its worker joined. */
    void dropHelper();
    /** Deletes the disposed sockets whose workers have been joined or have ended. */
    static void deleteDisposed();
    void receive(lws* wsi, const char* in, size_t len);
    /** Has the library write the close frame of the status and wait, within a bound, for the
     *  answer; the writeable callback's return value. */
    int sendClose(lws* wsi, int status);
    /** From here on the worker awaits the answer to a close of ours, up to a bounded time. */
    void awaitCloseAnswer();
    /** Closes with the status at the next writeable callback, reporting an error and then the
     *  close to the delegate at once. What the peer sends meanwhile is dropped. */
    void failConnection(lws* wsi, int status);
    /** Drops what arrived of a message past the largest taken and closes with 1009. */
    void refuseOversized(lws* wsi);
    void writeNext(lws* wsi);
    /** The delegate's onClose, the first time only (main thread). */
    void deliverClose();
    /** The worker's end when an allocation failed: a log line, the error, the context's end. */
    void endOutOfMemory();
    /** The worker has ended and nothing waits for delivery (main thread): a socket whose worker
     *  could not start or ran out of memory before it queued its close gives the error, unless
     *  given, and the close. */
    void onWorkerEnded();

    std::atomic<int> m_readyState{kStateConnecting};
    std::string m_host;
    int m_port = 80;
    std::string m_path;
    size_t m_pendingFrameDataLen = 0;
    std::vector<char> m_received;
    bool m_receivedBinary = false;
    WsThreadHelper* m_wsHelper = nullptr;  // owning
    lws* m_wsInstance = nullptr;
    lws_context* m_wsContext = nullptr;
    Delegate* m_delegate = nullptr;
    int m_secure = 0;
    lws_protocols* m_wsProtocols = nullptr;
    std::vector<char*> m_protocolNames;
    /** The names as the handshake offers them, one list. */
    std::string m_protocolList;

    // Worker-side bookkeeping: one error and one close reach the delegate at most.
    bool m_errorQueued = false;
    bool m_closeQueued = false;
    /** A close of ours is out, or the library is sending one, and its answer is awaited. */
    bool m_closeHandshake = false;
    /** The opening handshake completed and the connection has not ended. */
    bool m_established = false;
    /** The status of the close frame the worker is to send, 0 for none: 1000 for a close by
     *  the client or its end, 1001 (going away) at the end of the process. */
    std::atomic<int> m_closeStatus{0};
    /** The status of the close frame a refusal (failConnection) has the next writeable
     *  callback send, 0 for none. */
    int m_failStatus = 0;
    std::chrono::steady_clock::time_point m_handshakeDeadline;
    /** When a close frame of sendClose, unanswered, ends the connection. */
    std::chrono::steady_clock::time_point m_closeDeadline = std::chrono::steady_clock::time_point::max();
    /** Wakes the library's service at the handshake deadline (worker only). */
    lws_sorted_usec_list* m_handshakeTimer = nullptr;
    // Guards the context pointer against a wake from the main thread while it is destroyed.
    std::mutex m_contextMutex;
    /** The delegate has heard the close (main thread only): every socket that tried to connect
     *  gives one close. */
    bool m_closeDelivered = false;
    bool m_errorDelivered = false;
    /** An allocation on the worker failed: it ends the connection (worker only). */
    bool m_outOfMemory = false;
};

/** The library's callback: forwards to the socket kept as the context's user pointer. */
struct WebSocketCallbackWrapper
{
    static int onSocketCallback(lws* wsi, int reason, void* user, void* in, size_t len);
};

}  // namespace extension
}  // namespace lantern

#endif
