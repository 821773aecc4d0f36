#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <zlib.h>

namespace lantern {
namespace test {

namespace {

// A status without an entry still gets a phrase, so /status/ can answer with an arbitrary code.
const char* reasonPhrase(int status)
{
    switch (status)
    {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// A gzip stream that inflates to n zero bytes.
std::string gzipOfZeros(size_t n)
{
    z_stream z = {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 16, '\0');
    std::string out;
    char buf[1 << 16];
    // The same block of zeros is fed again and again, so memory use does not grow with n. For n =
    // 100000 the chunks are 65536 and 34464, the second with Z_FINISH; for n = 0 one empty chunk
    // finishes the stream at once.
    for (size_t left = n;;)
    {
        const size_t chunk = left < zeros.size() ? left : zeros.size();
        left -= chunk;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(chunk);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do
        {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
        // A full output buffer may mean that deflate holds more, so the loop above runs until it
        // leaves room. Only then is the input consumed and, after Z_FINISH, the trailer written.
        if (left == 0)
        {
            break;
        }
    }
    deflateEnd(&z);
    return out;
}

// Longest request head and body the server reads.
const size_t kMaxHead = 64 * 1024;
const size_t kMaxBody = 64 * 1024 * 1024;

}  // namespace

struct LoopbackHttpServer::Tls
{
    SSL_CTX* context = nullptr;
    std::string certificatePem;
    ~Tls()
    {
        if (context)
        {
            SSL_CTX_free(context);
        }
    }
};

struct LoopbackHttpServer::Connection
{
    int fd = -1;
    SSL* ssl = nullptr;
    std::string pending;  // read but not yet consumed
    std::mutex writeMutex;

    ~Connection()
    {
        if (ssl)
        {
            // SSL_free does not close a descriptor given through SSL_set_fd, so fd is closed
            // separately below.
            SSL_free(ssl);
        }
        if (fd >= 0)
        {
            ::close(fd);
        }
    }

    // Reads more bytes into pending; false at the end of the stream or on an error.
    bool fill()
    {
        char buf[16384];
        const int n = ssl ? SSL_read(ssl, buf, sizeof buf) : static_cast<int>(::recv(fd, buf, sizeof buf, 0));
        if (n <= 0)
        {
            return false;
        }
        pending.append(buf, static_cast<size_t>(n));
        return true;
    }

    // Sends all n bytes or returns false, after which part of them may already be out. The lock is
    // held for the whole loop, so two writers cannot mix their bytes.
    bool write(const char* data, size_t n)
    {
        std::lock_guard<std::mutex> lock(writeMutex);
        while (n > 0)
        {
            // SSL_write takes an int length, so large buffers go out in pieces of at most 1 MiB.
            const int chunk = static_cast<int>(n > (1u << 20) ? (1u << 20) : n);
            // SSL_write has no counterpart to MSG_NOSIGNAL and depends on the constructor ignoring
            // SIGPIPE.
            const int w = ssl ? SSL_write(ssl, data, chunk) : static_cast<int>(::send(fd, data, chunk, MSG_NOSIGNAL));
            if (w <= 0)
            {
                return false;
            }
            data += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }
};

// Names compare without regard to case and the first match wins. A missing header gives the same
// empty text as a header without a value.
std::string LoopbackHttpServer::Request::header(const std::string& name) const
{
    for (const auto& h : headers)
    {
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0)
        {
            return h.second;
        }
    }
    return std::string();
}

LoopbackHttpServer::LoopbackHttpServer()
{
    ::signal(SIGPIPE, SIG_IGN);  // a peer closing mid-write must not end the process
    // The routes are in place before the accept thread starts, so even the first request finds
    // them.
    installStandardRoutes();
    m_listenFd = listen(&m_port);
    m_acceptThread = std::thread(&LoopbackHttpServer::acceptLoop, this, m_listenFd, false);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

// Returns a listening socket that the caller must close, and stores its port. Binding to port 0
// lets the kernel choose a free one, which getsockname then reports, so servers running side by
// side do not collide.
int LoopbackHttpServer::listen(int* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        throw std::runtime_error("loopback server: no socket");
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    {
        ::close(fd);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// Takes a port the kernel considers free and closes the socket without listening on it, so a
// connection attempt there is refused unless something else has bound it since.
int LoopbackHttpServer::unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Makes a key and a self-signed certificate in memory, then starts a second listener and accept
// thread. A repeated call returns the port already in use.
int LoopbackHttpServer::enableTls()
{
    if (m_tls)
    {
        return m_tlsPort;
    }
    auto tls = std::make_unique<Tls>();
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    if (!key || !cert)
    {
        throw std::runtime_error("loopback server: cannot make a key");
    }
    // The field counts from zero, so 2 means X.509 version 3, which extensions such as the one
    // below require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Validity runs from one hour ago to 24 hours ahead, which leaves room for small clock
    // differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, so a client can verify the certificate by taking its
    // PEM text as the trusted root.
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Clients check an IP address in a URL against this extension, and tlsUrl() uses exactly this
    // address.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1");
    if (san)
    {
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
    }
    X509_sign(cert, key, EVP_sha256());

    BIO* pem = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(pem, cert);
    char* text = nullptr;
    const long n = BIO_get_mem_data(pem, &text);
    // The text points into the BIO's own memory, so it is copied before the BIO is freed.
    tls->certificatePem.assign(text, static_cast<size_t>(n));
    BIO_free(pem);

    tls->context = SSL_CTX_new(TLS_server_method());
    const bool ok = tls->context && SSL_CTX_use_certificate(tls->context, cert) == 1
                    && SSL_CTX_use_PrivateKey(tls->context, key) == 1;
    // The context holds its own references to both, so these can go whether or not the setup
    // succeeded.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok)
    {
        throw std::runtime_error("loopback server: cannot set up TLS");
    }
    // m_tls is set before the thread starts because acceptLoop takes the context from it for each
    // new TLS connection.
    m_tls = std::move(tls);
    m_tlsListenFd = listen(&m_tlsPort);
    m_tlsAcceptThread = std::thread(&LoopbackHttpServer::acceptLoop, this, m_tlsListenFd, true);
    return m_tlsPort;
}

std::string LoopbackHttpServer::certificatePem() const
{
    return m_tls ? m_tls->certificatePem : std::string();
}

std::string LoopbackHttpServer::url(const std::string& target) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + target;
}

// Call enableTls() first, since that is what sets the port used here.
std::string LoopbackHttpServer::tlsUrl(const std::string& target) const
{
    return "https://127.0.0.1:" + std::to_string(m_tlsPort) + target;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Searches from the newest request back. The path is compared without its query, and an unknown
// path gives a default Request.
LoopbackHttpServer::Request LoopbackHttpServer::lastRequest(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
    {
        if (it->path == path)
        {
            return *it;
        }
    }
    return Request();
}

// A second handler for the same path replaces the first, so a test can override a standard route.
void LoopbackHttpServer::route(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(handler);
}

void LoopbackHttpServer::routePrefix(const std::string& prefix, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prefixRoutes[prefix] = std::move(handler);
}

// An exact path beats a prefix, and a longer prefix beats a shorter one: with "/a/" and "/a/b/"
// registered, "/a/b/c" goes to "/a/b/". The handler is returned as a copy, so it can run after the
// lock is released; an empty one makes serve() answer 404.
LoopbackHttpServer::Handler LoopbackHttpServer::handlerFor(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto exact = m_routes.find(path);
    if (exact != m_routes.end())
    {
        return exact->second;
    }
    const Handler* best = nullptr;
    size_t bestLength = 0;
    for (const auto& r : m_prefixRoutes)
    {
        if (path.compare(0, r.first.size(), r.first) == 0 && r.first.size() >= bestLength)
        {
            best = &r.second;
            bestLength = r.first.size();
        }
    }
    return best ? *best : Handler();
}

// Later calls return at once, so a test may stop the server itself before the destructor does.
void LoopbackHttpServer::stop()
{
    if (m_stopping.exchange(true))
    {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is already set, and notifying under the mutex means a handler in sleepFor()
        // either sees the flag or is woken. The shutdown below wakes threads blocked in a read or
        // write, while the descriptors stay open until their Connection is destroyed.
        m_stopped.notify_all();
        for (const auto& c : m_connections)
        {
            ::shutdown(c->fd, SHUT_RDWR);
        }
    }
    // The accept loops end first; after that no connection or thread can be added, and nothing
    // polls the listening sockets closed next.
    for (std::thread* t : {&m_acceptThread, &m_tlsAcceptThread})
    {
        if (t->joinable())
        {
            t->join();
        }
    }
    for (int fd : {m_listenFd, m_tlsListenFd})
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The threads are moved out and joined without the lock, because a serving thread may
        // still need m_mutex to finish.
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    m_connections.clear();
}

void LoopbackHttpServer::acceptLoop(int listenFd, bool tls)
{
    while (!m_stopping)
    {
        pollfd p = {listenFd, POLLIN, 0};
        // The 50 ms timeout bounds how long the loop takes to notice m_stopping when no client
        // connects.
        if (::poll(&p, 1, 50) <= 0)
        {
            continue;
        }
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
        {
            continue;
        }
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        if (tls)
        {
            c->ssl = SSL_new(m_tls->context);
            SSL_set_fd(c->ssl, fd);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Checked again under the lock: stop() may already have gone through m_connections, and a
        // connection added now would miss its shutdown. Returning destroys it, which closes the
        // socket.
        if (m_stopping)
        {
            return;
        }
        m_connections.push_back(c);
        m_threads.emplace_back(&LoopbackHttpServer::serve, this, c);
    }
}

// Reads one request, and returns false when the stream ends early, the request line is malformed
// or a limit is passed. Bytes beyond the request stay in pending for the next call, so a client
// may send several requests at once.
bool LoopbackHttpServer::readRequest(Connection& c, Request& request)
{
    size_t headEnd;
    while ((headEnd = c.pending.find("\r\n\r\n")) == std::string::npos)
    {
        // The limit is tested before each read, so pending can exceed it by up to one buffer of
        // 16384 bytes.
        if (c.pending.size() > kMaxHead || !c.fill())
        {
            return false;
        }
    }
    const std::string head = c.pending.substr(0, headEnd);
    c.pending.erase(0, headEnd + 4);

    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t sp1 = requestLine.find(' ');
    // Without a first space, sp1 + 1 wraps to 0, which is harmless because the test below rejects
    // the line. "GET /a?x=1 HTTP/1.1" has spaces at 3 and 10, giving the target "/a?x=1", the path
    // "/a" and the query "x=1".
    const size_t sp2 = requestLine.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
    {
        return false;
    }
    request.method = requestLine.substr(0, sp1);
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t q = request.target.find('?');
    request.path = request.target.substr(0, q);
    request.query = q == std::string::npos ? std::string() : request.target.substr(q + 1);
    while (lineEnd != std::string::npos)
    {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // The last header line has no line break, since head stops before the blank line; npos
        // then means the rest of the text.
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
        {
            continue;
        }
        size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ')
        {
            ++v;
        }
        request.headers.emplace_back(line.substr(0, colon), line.substr(v));
    }

    // A client that sends this header may hold its body back until it gets the interim reply, so
    // the reply goes out before the body is read.
    if (strcasecmp(request.header("Expect").c_str(), "100-continue") == 0)
    {
        const char* cont = "HTTP/1.1 100 Continue\r\n\r\n";
        c.write(cont, std::strlen(cont));
    }
    if (strcasecmp(request.header("Transfer-Encoding").c_str(), "chunked") == 0)
    {
        for (;;)
        {
            size_t e;
            while ((e = c.pending.find("\r\n")) == std::string::npos)
            {
                if (!c.fill())
                {
                    return false;
                }
            }
            // The size is hexadecimal, and parsing stops at the first other character, so a chunk
            // extension after ";" is ignored.
            const size_t size = std::strtoul(c.pending.substr(0, e).c_str(), nullptr, 16);
            c.pending.erase(0, e + 2);
            if (size > kMaxBody)
            {
                return false;
            }
            // The 2 is the line break after the data. For "5\r\nhello\r\n" the size line is
            // erased, 7 bytes are awaited, 5 are kept and 7 erased. The closing chunk of size 0
            // waits for its final line break in the same way.
            while (c.pending.size() < size + 2)
            {
                if (!c.fill())
                {
                    return false;
                }
            }
            request.body.append(c.pending, 0, size);
            c.pending.erase(0, size + 2);
            if (size == 0)
            {
                return true;  // no trailers are sent by the clients under test
            }
        }
    }
    // Without a Content-Length header this is 0, and the body is empty.
    const size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
    if (length > kMaxBody)
    {
        return false;
    }
    while (c.pending.size() < length)
    {
        if (!c.fill())
        {
            return false;
        }
    }
    request.body = c.pending.substr(0, length);
    c.pending.erase(0, length);
    return true;
}

void LoopbackHttpServer::serve(std::shared_ptr<Connection> connection)
{
    Connection& c = *connection;
    if (c.ssl && SSL_accept(c.ssl) != 1)
    {
        ::shutdown(c.fd, SHUT_RDWR);
        return;  // e.g. the client refused the certificate
    }
    while (!m_stopping)
    {
        Request request;
        request.tls = c.ssl != nullptr;
        if (!readRequest(c, request))
        {
            break;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the handler runs, so a test that has received its answer finds the
            // request in requests().
            m_requests.push_back(request);
        }
        Exchange exchange(*this, c, request);
        // No lock is held while the handler runs; sleepFor() takes m_mutex itself and would
        // deadlock otherwise.
        Handler handler = handlerFor(request.path);
        if (handler)
        {
            handler(exchange);
        }
        else
        {
            exchange.respond(404, "no route");
        }
        // Otherwise the connection is kept for the next request. A failed send also sets m_close.
        if (exchange.m_close || strcasecmp(request.header("Connection").c_str(), "close") == 0)
        {
            break;
        }
    }
    if (c.ssl)
    {
        // The TLS closing alert has to go out before the socket is shut down, so that the client
        // can tell an orderly end from a cut. The descriptor itself is closed later, with the
        // Connection.
        SSL_shutdown(c.ssl);
    }
    ::shutdown(c.fd, SHUT_RDWR);
}

void LoopbackHttpServer::Exchange::respond(int status, const std::string& body, const Headers& headers)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    for (const auto& h : headers)
    {
        head += h.first + ": " + h.second + "\r\n";
    }
    // The length is added here, so callers must not pass their own Content-Length; routes that
    // need a different framing use send() directly.
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    send(head + body);
}

bool LoopbackHttpServer::Exchange::send(const std::string& bytes)
{
    return send(bytes.data(), bytes.size());
}

bool LoopbackHttpServer::Exchange::send(const char* data, size_t n)
{
    // A stopping server counts as a failed send, which ends handlers that loop until send()
    // returns false.
    if (m_server.m_stopping || !m_connection.write(data, n))
    {
        m_close = true;
        return false;
    }
    return true;
}

// Returns true after the full time and false as soon as the server stops. The wait releases
// m_mutex, so other connections go on meanwhile.
bool LoopbackHttpServer::Exchange::sleepFor(double seconds)
{
    std::unique_lock<std::mutex> lock(m_server.m_mutex);
    return !m_server.m_stopped.wait_for(lock, std::chrono::duration<double>(seconds),
                                        [this] { return m_server.m_stopping.load(); });
}

bool LoopbackHttpServer::Exchange::stopping() const
{
    return m_server.m_stopping;
}

// The byte at position p of the body is p % 251, so offset 250 with n = 3 gives 250, 0, 1. Since
// 251 does not divide 65536, a lost or repeated 64 KiB block shifts the pattern and shows up in a
// comparison.
std::string LoopbackHttpServer::patternBytes(size_t offset, size_t n)
{
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i)
    {
        out[i] = static_cast<char>((offset + i) % 251);
    }
    return out;
}

void LoopbackHttpServer::installStandardRoutes()
{
    routePrefix("/status/", [](Exchange& e) {
        const int code = std::atoi(e.request().path.c_str() + std::strlen("/status/"));
        e.respond(code, "status " + std::to_string(code));
    });
    route("/echo", [](Exchange& e) { e.respond(200, e.request().body); });
    route("/headers", [](Exchange& e) {
        std::string lines;
        for (const auto& h : e.request().headers)
        {
            lines += h.first + ": " + h.second + "\n";
        }
        e.respond(200, lines);
    });
    // "/redirect/2" leads to "/redirect/1" and then "/redirect/0", setting the cookies hop2=v2 and
    // hop1=v1 on the way. The last answer returns the Cookie header it received, which shows what
    // the client kept.
    routePrefix("/redirect/", [](Exchange& e) {
        const int n = std::atoi(e.request().path.c_str() + std::strlen("/redirect/"));
        if (n <= 0)
        {
            e.respond(200, e.request().header("Cookie"));
            return;
        }
        const std::string hop = std::to_string(n);
        e.respond(302, "", {{"Location", "/redirect/" + std::to_string(n - 1)},
                            {"Set-Cookie", "hop" + hop + "=v" + hop + "; Path=/"}});
    });
    route("/loop", [](Exchange& e) { e.respond(302, "", {{"Location", "/loop"}}); });
    route("/chunked", [](Exchange& e) {
        // Sent raw because respond() would add a length. The chunks of 6, 8 and 5 bytes join to
        // the 19 bytes "hello chunked world".
        e.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
               "6\r\nhello \r\n8\r\nchunked \r\n5\r\nworld\r\n0\r\n\r\n");
    });
    // The explicit length 8 keeps the embedded zero bytes; without it the text would end after
    // "ab".
    route("/zero", [](Exchange& e) { e.respond(200, std::string("ab\0cd\0ef", 8)); });
    route("/empty", [](Exchange& e) { e.respond(200, ""); });
    routePrefix("/bytes/", [](Exchange& e) {
        const size_t n = std::strtoull(e.request().path.c_str() + std::strlen("/bytes/"), nullptr, 10);
        if (!e.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(n) + "\r\n\r\n"))
        {
            return;
        }
        const size_t block = 1 << 16;
        // The 251 extra bytes let a block start at any phase of the pattern without being rebuilt.
        // The second block starts at 65536 % 251 = 25, and the largest start, 250, still leaves
        // 65536 bytes to send.
        const std::string pattern = patternBytes(0, block + 251);
        for (size_t sent = 0; sent < n;)
        {
            const size_t chunk = n - sent < block ? n - sent : block;
            if (!e.send(pattern.data() + sent % 251, chunk))
            {
                return;
            }
            sent += chunk;
        }
    });
    routePrefix("/paced/", [](Exchange& e) {
        // N bytes in four pieces 50 ms apart: the transfer spans many frames however fast the
        // loopback is.
        const size_t n = std::strtoull(e.request().path.c_str() + std::strlen("/paced/"), nullptr, 10);
        if (!e.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(n) + "\r\n\r\n"))
        {
            return;
        }
        for (size_t piece = 0, sent = 0; piece < 4; ++piece)
        {
            // Computing each end from n spreads the remainder: n = 10 gives the ends 2, 5, 7 and
            // 10, and the last is always n.
            const size_t end = n * (piece + 1) / 4;
            if (!e.send(patternBytes(sent, end - sent)) || (piece < 3 && !e.sleepFor(0.05)))
            {
                e.close();
                return;
            }
            sent = end;
        }
    });
    route("/trickle", [](Exchange& e) {
        const size_t total = 100000;
        if (!e.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n"))
        {
            return;
        }
        // 1000 pieces of 100 bytes with 20 ms after each make the transfer last at least 20
        // seconds.
        for (size_t sent = 0; sent < total; sent += 100)
        {
            if (!e.send(patternBytes(sent, 100)) || !e.sleepFor(0.02))
            {
                e.close();
                return;
            }
        }
    });
    route("/endless", [](Exchange& e) {
        // No length: the body runs until the peer goes.
        if (!e.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"))
        {
            return;
        }
        const std::string block = patternBytes(0, 1 << 16);
        while (e.send(block))
        {
        }
        e.close();
    });
    route("/drip", [](Exchange& e) {
        const size_t total = 1000000;
        if (!e.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n"))
        {
            return;
        }
        // One byte every 0.1 s would take more than a day, so in practice the client leaving or
        // the server stopping ends it.
        for (size_t sent = 0; sent < total; ++sent)
        {
            if (!e.send(patternBytes(sent, 1)) || !e.sleepFor(0.1))
            {
                break;
            }
        }
        e.close();
    });
    routePrefix("/gzip-zeros/", [](Exchange& e) {
        const size_t n = std::strtoull(e.request().path.c_str() + std::strlen("/gzip-zeros/"), nullptr, 10);
        // The Content-Length that respond() adds is the compressed size, so a client learns the
        // size n only by inflating.
        e.respond(200, gzipOfZeros(n), {{"Content-Encoding", "gzip"}});
    });
    route("/stall", [](Exchange& e) {
        // Nothing is sent for 30 seconds, which leaves a client to its own timeout; stop() cuts
        // the wait short.
        e.sleepFor(30.0);
        e.close();
    });
    route("/close-mid-body", [](Exchange& e) {
        // The head promises 1000 bytes but 100 follow, so the client sees the body end 900 bytes
        // early.
        e.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + patternBytes(0, 100));
        e.close();
    });
}

}  // namespace test
}  // namespace lantern
