#ifndef LANTERN_TESTS_SUPPORT_LOOPBACKHTTPSERVER_H
#define LANTERN_TESTS_SUPPORT_LOOPBACKHTTPSERVER_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lantern {
namespace test {

/**
 * An HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: an ephemeral port, a thread per
 * connection, keep-alive, and an optional TLS listener with a self-signed certificate made in
 * the process. It stops (closing every connection and joining every thread) when it dies.
 *
 * Standard routes, installed at construction:
 *   /status/<code>     that status, body "status <code>"
 *   /echo              the request body back
 *   /headers           the request header lines, "Name: value\n" each, in arrival order
 *   /redirect/<n>      302 to /redirect/<n-1> setting cookie hop<n>=v<n>; /redirect/0 answers
 *                      200 with the Cookie header it received
 *   /loop              302 to itself
 *   /chunked           "hello chunked world" in three chunks
 *   /zero              "ab\0cd\0ef"
 *   /empty             an empty body
 *   /bytes/<n>         n bytes of patternBytes
 *   /paced/<n>         n bytes of patternBytes in four pieces 50 ms apart
 *   /trickle           a 100,000-byte body sent 100 bytes every 20 ms
 *   /endless           a body without a length that never ends (until the peer goes)
 *   /drip              a 1,000,000-byte body sent one byte every 100 ms
 *   /gzip-zeros/<n>    a gzip-encoded body (Content-Encoding: gzip) inflating to n zero bytes
 *   /stall             reads the request and never answers (until the server stops); also an
 *                      upgrade that is never answered
 *   /close-mid-body    announces 1,000 bytes, sends 100 and closes
 */
class LoopbackHttpServer
{
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Request
    {
        std::string method;
        std::string target;  // path and query as sent
        std::string path;
        std::string query;
        Headers headers;
        std::string body;
        bool tls = false;
        /** The first header of that name (case-insensitive), or "". */
        std::string header(const std::string& name) const;
    };

    class Exchange;
    using Handler = std::function<void(Exchange&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /** Serves a path exactly. A later route for the same path replaces the earlier one. */
    void route(const std::string& path, Handler handler);
    /** Serves every path that starts with the prefix (the longest matching prefix wins). */
    void routePrefix(const std::string& prefix, Handler handler);

    /** Starts the TLS listener (once) and returns its port. */
    int enableTls();
    /** The self-signed certificate (PEM) of the TLS listener; "" before enableTls. */
    std::string certificatePem() const;

    int port() const { return m_port; }
    int tlsPort() const { return m_tlsPort; }
    std::string url(const std::string& target) const;
    std::string tlsUrl(const std::string& target) const;

    /** Every request received so far, in order of arrival. */
    std::vector<Request> requests() const;
    /** The last request for the path; an empty request when there was none. */
    Request lastRequest(const std::string& path) const;

    /** Closes the listeners and every connection and joins all threads; also done on death. */
    void stop();

    /** The bytes of /bytes/<n> from the given offset. */
    static std::string patternBytes(size_t offset, size_t n);
    /** A port on 127.0.0.1 where nothing listens (bound and released at once). */
    static int unusedPort();

private:
    struct Connection;
    struct Tls;

    int listen(int* port);
    void acceptLoop(int listenFd, bool tls);
    void serve(std::shared_ptr<Connection> connection);
    bool readRequest(Connection& c, Request& request);
    Handler handlerFor(const std::string& path) const;
    void installStandardRoutes();

    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::map<std::string, Handler> m_routes;
    std::map<std::string, Handler> m_prefixRoutes;
    std::vector<Request> m_requests;
    std::vector<std::shared_ptr<Connection>> m_connections;
    std::vector<std::thread> m_threads;
    std::unique_ptr<Tls> m_tls;
    int m_listenFd = -1;
    int m_tlsListenFd = -1;
    int m_port = 0;
    int m_tlsPort = 0;
    std::thread m_acceptThread;
    std::thread m_tlsAcceptThread;

    friend class Exchange;
};

/** One request on its connection, as a handler sees it. */
class LoopbackHttpServer::Exchange
{
public:
    const Request& request() const { return m_request; }
    /** A complete response with Content-Length; the connection stays open for the next. */
    void respond(int status, const std::string& body, const Headers& headers = {});
    /** Raw bytes on the connection; false once the peer or the server has gone. */
    bool send(const std::string& bytes);
    bool send(const char* data, size_t n);
    /** Waits; false when the server stopped meanwhile. */
    bool sleepFor(double seconds);
    /** Closes the connection once the handler returns. */
    void close() { m_close = true; }
    bool stopping() const;

private:
    friend class LoopbackHttpServer;
    Exchange(LoopbackHttpServer& server, Connection& connection, const Request& request)
        : m_server(server), m_connection(connection), m_request(request)
    {
    }
    LoopbackHttpServer& m_server;
    Connection& m_connection;
    const Request& m_request;
    bool m_close = false;
};

}  // namespace test
}  // namespace lantern

#endif
