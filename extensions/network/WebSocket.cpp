#include "extensions/network/WebSocket.h"
#include "support/LiveObjects.h"
#include "support/ShutdownRegistry.h"

#include <libwebsockets.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <set>

#include "extensions/network/WsThreadHelper.h"
#include "external/extra/network/ProtocolText.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostSettings.h"
#include "support/ConvertUTF/ConvertUTF.h"

namespace lantern {
namespace extension {

const char* const WebSocket::kHandshakeTimeoutKey = "websocket.handshake_timeout";

namespace {

const char* const kDefaultProtocol = "default-protocol";
const unsigned int kWorkerFileLimit = 16;
// The library's header space for a connection: the request's parts, then the answer's headers
// (its default, which kMaxHandshakeText is measured against).
const unsigned short kHeaderSpace = 4096;

char* copyName(const std::string& name)
{
    char* copy = new char[name.size() + 1];
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A host as a URL writes it: an IPv6 address in brackets.
std::string bracketed(const std::string& host) { return host.find(':') == std::string::npos ? host : "[" + host + "]"; }

// The protocol names the opening handshake offers: the given ones, or the default.
std::vector<std::string> offeredNames(const std::vector<std::string>* protocols)
{
    return protocols && !protocols->empty() ? *protocols : std::vector<std::string>{kDefaultProtocol};
}

// The names as the handshake's one list.
std::string protocolList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
    {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

// The digits of a URL's port; a value beyond the port range stays out of range (65536), any other
// text is 0.
int portNumber(const std::string& text)
{
    long value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
        {
            return 0;
        }
        value = std::min(value * 10 + (c - '0'), 65536L);
    }
    return static_cast<int>(value);
}

// The handshake timer only ends the service's wait; the worker's pass checks the deadline.
void wakeAtDeadline(lws_sorted_usec_list_t*)
{
}

// Sockets disposed of while their workers finish a close (main thread only; never destroyed,
// as a socket may end during static destruction).
std::vector<WebSocket*>& disposedSockets()
{
    static std::vector<WebSocket*>* sockets = new std::vector<WebSocket*>();
    return *sockets;
}

int lwsCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len)
{
    return WebSocketCallbackWrapper::onSocketCallback(wsi, static_cast<int>(reason), user, in, len);
}

// The library's lines go to the engine's log: its errors and warnings as warnings, the rest at
// debug level.
void logLibraryLine(int level, const char* line)
{
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
    {
        --length;
    }
    const int shown = static_cast<int>(length < kMaxLogLen ? length : kMaxLogLen);
    if (level & (LLL_ERR | LLL_WARN))
    {
        CCLog("[WebSocket] %.*s", shown, line);
    }
    else
    {
        CCLogDebug("[WebSocket] %.*s", shown, line);
    }
}

}  // namespace

int WebSocketCallbackWrapper::onSocketCallback(lws* wsi, int reason, void* user, void* in, size_t len)
{
    lws_context* context = wsi ? lws_get_context(wsi) : nullptr;
    WebSocket* ws = context ? static_cast<WebSocket*>(lws_context_user(context)) : nullptr;
    if (!ws)
    {
        return 0;
    }
    // No exception may cross the library: out of memory, the connection ends.
    try
    {
        return ws->onSocketCallback(wsi, reason, user, in, static_cast<ssize_t>(len));
    }
    catch (const std::bad_alloc&)
    {
        // The worker's next pass ends the connection (a non-zero return from the receive
        // callback would leave the library reading past its buffer).
        ws->m_outOfMemory = true;
        return 0;
    }
}

WebSocket::WebSocket() = default;

WebSocket::~WebSocket()
{
    LiveObjects<WebSocket>::remove(this);
    close();
    if (m_wsHelper)
    {
        // The worker may still run after a close by the peer or a failure: end it first.
        stopWorker();
        dropHelper();
    }
    for (char* name : m_protocolNames)
    {
        delete[] name;
    }
    delete[] m_wsProtocols;
}

void WebSocket::parseUrl(const std::string& url, std::string& host, int& port, std::string& path, int& secure)
{
    secure = 0;
    size_t at = 0;
    if (startsWith(url, "ws://"))
    {
        at = 5;
    }
    else if (startsWith(url, "wss://"))
    {
        at = 6;
        secure = 1;
    }
    // The authority runs to the path, the query or the fragment; a ':' past it is theirs.
    const size_t authorityEnd = std::min(url.find_first_of("/?#", at), url.size());
    std::string authority = url.substr(at, authorityEnd - at);
    const size_t userEnd = authority.rfind('@');
    if (userEnd != std::string::npos)
    {
        authority.erase(0, userEnd + 1);
    }
    // An IPv6 literal is bracketed, its ':'s inside; the host is the address within.
    std::string portText;
    if (!authority.empty() && authority[0] == '[')
    {
        // Unclosed, it names no host (the connection fails as one to an invalid address).
        const size_t close = authority.find(']');
        host = close == std::string::npos ? std::string() : authority.substr(1, close - 1);
        if (close != std::string::npos && close + 1 < authority.size())
        {
            portText = authority.substr(authority[close + 1] == ':' ? close + 2 : close + 1);
        }
    }
    else
    {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        portText = colon == std::string::npos ? std::string() : authority.substr(colon + 1);
    }
    // None, or an empty one, is the scheme's own.
    port = portText.empty() ? (secure ? 443 : 80) : portNumber(portText);
    // The fragment is the client's own and goes into no request.
    path = url.substr(authorityEnd, url.find('#', authorityEnd) - authorityEnd);
    if (path.empty() || path[0] != '/')
    {
        path.insert(0, "/");
    }
}

const char* WebSocket::refusedHandshakeText(const std::string& url, const std::vector<std::string>* protocols)
{
    // Both go into the opening handshake's lines as they are; the names are one list there.
    if (!extra::isControlFree(url))
    {
        return "the url holds a control byte";
    }
    for (size_t i = 0; protocols && i < protocols->size(); ++i)
    {
        if (!extra::isToken((*protocols)[i]))
        {
            return "a protocol name is not a token (letters, digits and !#$%&'*+-.^_`|~)";
        }
    }
    // The library writes the Origin line (and the Host line) into a line of its own bound, and
    // keeps the parts of the request with the answer's headers in its header space: past either,
    // it sends a cut request, or fails and keeps what it copied.
    std::string host, path;
    int port = 0, secure = 0;
    parseUrl(url, host, port, path, secure);
    const std::string named = hostHeader(host, port, secure);
    if (named.size() > kMaxHostText)
    {
        static const std::string text =
            "the url's host and port take more than " + std::to_string(kMaxHostText) + " bytes";
        return text.c_str();
    }
    // Each with its closing zero: the address, the path, the Host and Origin values, the list.
    const size_t taken =
        host.size() + path.size() + 2 * named.size() + protocolList(offeredNames(protocols)).size() + 5;
    if (taken > kMaxHandshakeText)
    {
        static const std::string text = "the url and protocol names take more than " + std::to_string(kMaxHandshakeText)
                                        + " bytes of the opening handshake";
        return text.c_str();
    }
    return nullptr;
}

std::string WebSocket::hostHeader(const std::string& host, int port, int secure)
{
    const std::string name = bracketed(host);
    return port == (secure ? 443 : 80) ? name : name + ":" + std::to_string(port);
}

bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols)
{
    if (m_wsHelper)
    {
        CCLog("[WebSocket::init] already initialised");
        return false;
    }
    if (const char* refused = refusedHandshakeText(url, protocols))
    {
        CCLog("[WebSocket::init] %s", refused);
        return false;
    }
    m_delegate = &delegate;
    parseUrl(url, m_host, m_port, m_path, m_secure);
    // The query may carry credentials: it is not logged.
    std::string loggedPath = m_path.substr(0, m_path.find('?'));
    CCLogDebug("[WebSocket::init] _host: %s, _port: %d, _path: %s", m_host.c_str(), m_port, loggedPath.c_str());

    const std::vector<std::string> names = offeredNames(protocols);
    m_protocolList = protocolList(names);
    m_wsProtocols = new lws_protocols[names.size() + 1];
    std::memset(m_wsProtocols, 0, sizeof(lws_protocols) * (names.size() + 1));
    for (size_t i = 0; i < names.size(); ++i)
    {
        char* name = copyName(names[i]);
        m_protocolNames.push_back(name);
        m_wsProtocols[i].name = name;
        m_wsProtocols[i].callback = &lwsCallback;
    }

    double timeout = host::HostSettings::shared().getNumber(kHandshakeTimeoutKey, kDefaultHandshakeTimeout);
    if (!(timeout > 0) || timeout > 24 * 3600)
    {
        timeout = kDefaultHandshakeTimeout;
    }
    m_handshakeDeadline = std::chrono::steady_clock::now()
                          + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeout));
    deleteDisposed();
    m_wsHelper = new WsThreadHelper();
    LiveObjects<WebSocket>::add(this);
    ShutdownRegistry::join(ShutdownRegistry::kConnections, "WebSockets", &WebSocket::stopAllWorkers);
    if (!m_wsHelper->createThread(*this))
    {
        // As a failed connection: the next frame delivers the error and the close.
        m_readyState = kStateClosing;
        return false;
    }
    return true;
}

void WebSocket::stopAllWorkers()
{
    // Every open connection says it is going away, then all wait together for the answers.
    // A socket that has kept nothing of its connection (an earlier run of this) is skipped.
    LiveObjects<WebSocket>::forEach([](WebSocket* ws) {
        if (!ws->m_wsHelper)
        {
            return;
        }
        ws->m_wsHelper->stopDelivery();
        if (ws->m_readyState == kStateOpen)
        {
            ws->requestClose(LWS_CLOSE_STATUS_GOINGAWAY);
        }
    });
    const auto deadline = std::chrono::steady_clock::now()
                          + std::chrono::duration<double>(ShutdownRegistry::kWorkerLimit);
    LiveObjects<WebSocket>::forEach([deadline](WebSocket* ws) {
        if (!ws->m_wsHelper)
        {
            return;
        }
        if (ws->m_closeStatus != 0)
        {
            const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            ws->m_wsHelper->m_subThreadInstance.awaitEnd(left > 0 ? left : 0);
        }
        ws->m_readyState = kStateClosed;
        ws->m_closeDelivered = true;  // the end of the process tells no delegate
        ws->m_wsHelper->quitSubThread();
        ws->wakeWorker();
        // Its worker joined, a socket a script still holds keeps nothing of the connection.
        if (ws->m_wsHelper->m_subThreadInstance.joinWithin(ShutdownRegistry::kWorkerLimit))
        {
            ws->dropHelper();
        }
    });
    deleteDisposed();
}

void WebSocket::dropHelper()
{
    m_wsHelper->m_ws = nullptr;
    m_wsHelper->release();
    m_wsHelper = nullptr;
}

void WebSocket::dispose(WebSocket* ws)
{
    ws->close();
    deleteDisposed();
    if (ws->m_wsHelper && ws->m_closeStatus != 0 && !ws->m_wsHelper->m_subThreadInstance.ended())
    {
        disposedSockets().push_back(ws);
        return;
    }
    delete ws;
}

void WebSocket::deleteDisposed()
{
    std::vector<WebSocket*>& sockets = disposedSockets();
    std::vector<WebSocket*> ended;
    for (auto it = sockets.begin(); it != sockets.end();)
    {
        // A worker left running at the end of the process keeps its socket.
        if (!(*it)->m_wsHelper || (*it)->m_wsHelper->m_subThreadInstance.ended())
        {
            ended.push_back(*it);
            it = sockets.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (WebSocket* ws : ended)
    {
        delete ws;
    }
}

void WebSocket::requestClose(int status)
{
    int none = 0;
    m_closeStatus.compare_exchange_strong(none, status);
    wakeWorker();
}

void WebSocket::stopWorker()
{
    m_wsHelper->stopDelivery();
    if (m_closeStatus != 0 && m_wsHelper->m_subThreadInstance.joinable())
    {
        m_wsHelper->m_subThreadInstance.awaitEnd(ShutdownRegistry::kWorkerLimit);
    }
    m_wsHelper->quitSubThread();
    wakeWorker();
    m_wsHelper->joinSubThread();
}

void WebSocket::send(const std::string& message)
{
    if (m_readyState != kStateOpen)
    {
        return;
    }
    Data* data = new Data();
    data->bytes = new char[message.size() + 1];
    std::memcpy(data->bytes, message.c_str(), message.size() + 1);
    data->len = static_cast<ssize_t>(message.size());
    WsMessage* msg = new WsMessage();
    msg->what = WsMessage::kSendText;
    msg->obj = data;
    m_wsHelper->sendMessageToSubThread(msg);
    wakeWorker();
}

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len)
{
    CCAssertOrReturn(binaryMsg != nullptr && len > 0, "parameter invalid.");
    if (m_readyState != kStateOpen)
    {
        return;
    }
    Data* data = new Data();
    data->bytes = new char[len];
    std::memcpy(data->bytes, binaryMsg, len);
    data->len = static_cast<ssize_t>(len);
    data->isBinary = true;
    WsMessage* msg = new WsMessage();
    msg->what = WsMessage::kSendBinary;
    msg->obj = data;
    m_wsHelper->sendMessageToSubThread(msg);
    wakeWorker();
}

void WebSocket::close()
{
    if (!m_wsHelper)
    {
        return;
    }
    m_wsHelper->stopDelivery();
    int state = m_readyState;
    if (state == kStateConnecting || state == kStateOpen)
    {
        // The status before the state: a worker that reads the closed state finds the close to
        // send, not a connection to drop.
        requestClose(LWS_CLOSE_STATUS_NORMAL);
    }
    while (state == kStateConnecting || state == kStateOpen)
    {
        if (m_readyState.compare_exchange_weak(state, kStateClosed))
        {
            CCLogDebug("websocket (%p) connection closed by client", static_cast<void*>(this));
            wakeWorker();
            break;
        }
    }
    // The worker may have ended the connection already, its close still queued: the delegate
    // hears the close here all the same, once.
    m_readyState = kStateClosed;
    deliverClose();
}

void WebSocket::deliverClose()
{
    if (!m_closeDelivered)
    {
        m_closeDelivered = true;
        m_delegate->onClose(this);
    }
}

int WebSocket::getReadyState()
{
    return m_readyState;
}

size_t WebSocket::queuedEvents() const
{
    return m_wsHelper ? m_wsHelper->queuedToUI() : 0;
}

void WebSocket::wakeWorker()
{
    std::lock_guard<std::mutex> lock(m_contextMutex);
    if (m_wsContext)
    {
        lws_cancel_service(m_wsContext);
    }
}

bool WebSocket::queueToUI(unsigned int kind, Data* data)
{
    // The data is freed whatever fails, an allocation included.
    std::unique_ptr<Data, void (*)(Data*)> owned(data, &WsThreadHelper::freeData);
    std::unique_ptr<WsMessage, void (*)(WsMessage*)> msg(new WsMessage(), &WsThreadHelper::freeMessage);
    msg->what = kind;
    msg->obj = owned.release();
    if (!m_wsHelper->sendMessageToUIThread(msg.get()))
    {
        return false;
    }
    msg.release();
    return true;
}

void WebSocket::reportFailure()
{
    if (!m_errorQueued)
    {
        m_errorQueued = true;
        queueToUI(WsMessage::kError);
    }
    int state = kStateConnecting;
    if (!m_readyState.compare_exchange_strong(state, kStateClosing))
    {
        state = kStateOpen;
        m_readyState.compare_exchange_strong(state, kStateClosing);
    }
}

void WebSocket::onSubThreadStarted()
{
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof(info));
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = m_wsProtocols;
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    // One connection and the service's wake: without a limit the library sizes its tables of
    // sockets by the process's limit of open files (tens of bytes each, for up to a million).
    info.fd_limit_per_thread = kWorkerFileLimit;
    info.max_http_header_data = kHeaderSpace;
    // Only "wss://" sets up TLS, whose start (the system's certificates) takes tenths of a second.
    info.options = m_secure ? LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT : 0;
    // The library's start-up notices are lines about normal operation.
    lws_set_log_level(LLL_ERR | LLL_WARN | (CCLogGetLevel() >= kCCLogLevelDebug ? LLL_NOTICE : 0), &logLibraryLine);
    lws_context* context = lws_create_context(&info);
    if (!context)
    {
        CCLog("[WebSocket] can not create the connection context");
        reportFailure();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_contextMutex);
        m_wsContext = context;
    }
    const auto untilDeadline =
        std::chrono::duration_cast<std::chrono::microseconds>(m_handshakeDeadline - std::chrono::steady_clock::now());
    m_handshakeTimer = new lws_sorted_usec_list_t();
    lws_sul_schedule(context, 0, m_handshakeTimer, &wakeAtDeadline,
                     untilDeadline.count() > 0 ? static_cast<lws_usec_t>(untilDeadline.count()) : 1);
    int state = kStateConnecting;
    m_readyState.compare_exchange_strong(state, kStateConnecting);
    if (m_readyState != kStateConnecting)
    {
        return;  // closed meanwhile
    }
    if (m_port <= 0 || m_port > 65535 || m_host.empty())
    {
        CCLog("[WebSocket] invalid address %s:%d", bracketed(m_host).c_str(), m_port);
        reportFailure();
        return;
    }

    lws_client_connect_info ci;
    std::memset(&ci, 0, sizeof(ci));
    ci.context = context;
    ci.address = m_host.c_str();
    ci.port = m_port;
    ci.ssl_connection = m_secure ? LCCSCF_USE_SSL : 0;
    ci.path = m_path.c_str();
    const std::string host = hostHeader(m_host, m_port, m_secure);
    ci.host = host.c_str();
    ci.origin = host.c_str();
    ci.protocol = m_protocolList.c_str();
    ci.ietf_version_or_minus_one = -1;
    lws* wsi = lws_client_connect_via_info(&ci);
    if (!wsi)
    {
        reportFailure();
        return;
    }
    if (!m_errorQueued)
    {
        m_wsInstance = wsi;
    }
}

int WebSocket::onSubThreadLoop()
{
    if (m_outOfMemory)
    {
        return 1;
    }
    int state = m_readyState;
    // A close of ours, asked or being sent, is serviced until it ends, however the state reads.
    const bool closing = m_closeHandshake || (m_closeStatus != 0 && m_established);
    if (((state == kStateClosing || state == kStateClosed) && !closing) || m_wsHelper->needQuit())
    {
        destroyContext();
        return 1;
    }
    if (m_closeHandshake && std::chrono::steady_clock::now() >= m_closeDeadline)
    {
        CCLog("[WebSocket] the server did not answer the close in time");
        destroyContext();
        return 1;
    }
    if (state == kStateConnecting && std::chrono::steady_clock::now() >= m_handshakeDeadline)
    {
        CCLog("[WebSocket] the server did not complete the opening handshake in time");
        reportFailure();
        return 0;  // the next pass ends the connection and reports the close
    }
    if (m_wsContext)
    {
        if (m_wsInstance && m_established && m_closeStatus != 0 && !m_closeHandshake)
        {
            lws_callback_on_writable(m_wsInstance);
        }
        else if (m_wsInstance && state == kStateOpen && m_wsHelper->hasOutput())
        {
            lws_callback_on_writable(m_wsInstance);
        }
        // Waits for the socket, a wake from the main thread or the library's timers.
        lws_service(m_wsContext, 0);
        // The library holds back a frame's payload until its buffer fills, but the header's
        // length is known at once: a message past the limit is refused before it arrives.
        if (m_wsInstance && state == kStateOpen && !m_closeHandshake
            && lws_remaining_packet_payload(m_wsInstance) > kMaxMessageSize - m_received.size())
        {
            refuseOversized(m_wsInstance);
        }
    }
    return 0;
}

void WebSocket::onSubThreadEnded()
{
}

void WebSocket::endOutOfMemory()
{
    CCLog("[WebSocket] out of memory: the connection ends (%s://%s:%d)", m_secure ? "wss" : "ws",
          bracketed(m_host).c_str(), m_port);
    // What cannot be queued now the main thread makes up for once the worker has ended; the
    // context goes in any case (destroyContext queues the close after it).
    try
    {
        reportFailure();
    }
    catch (const std::bad_alloc&)
    {
        if (m_readyState != kStateClosed)
        {
            m_readyState = kStateClosing;
        }
    }
    try
    {
        destroyContext();
    }
    catch (const std::bad_alloc&)
    {
    }
}

void WebSocket::onWorkerEnded()
{
    m_wsHelper->stopDelivery();
    if (m_closeDelivered)
    {
        return;
    }
    if (!m_errorDelivered)
    {
        m_errorDelivered = true;
        m_readyState = kStateClosing;
        const ErrorCode code = kErrorConnectionFailure;
        m_delegate->onError(this, code);
    }
    m_readyState = kStateClosed;
    deliverClose();
}

void WebSocket::destroyContext()
{
    {
        std::lock_guard<std::mutex> lock(m_contextMutex);
        if (m_wsContext)
        {
            lws_sul_cancel(m_handshakeTimer);
            lws_context_destroy(m_wsContext);
            m_wsContext = nullptr;
        }
        delete m_handshakeTimer;
        m_handshakeTimer = nullptr;
    }
    m_wsInstance = nullptr;
    if (m_readyState == kStateClosing && !m_closeQueued)
    {
        m_closeQueued = true;
        queueToUI(WsMessage::kClose);
    }
}

int WebSocket::onSocketCallback(lws* wsi, int reason, void*, void* in, ssize_t len)
{
    if (m_wsContext && wsi && lws_get_context(wsi) != m_wsContext)
    {
        CCLog("Invalid context.");
        return 0;
    }
    switch (reason)
    {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
    case LWS_CALLBACK_CLIENT_RECEIVE:
    case LWS_CALLBACK_CLIENT_WRITEABLE:
    case LWS_CALLBACK_CLOSED:
    case LWS_CALLBACK_CLIENT_CLOSED:
        if (m_wsInstance && wsi != m_wsInstance)
        {
            CCLog("Invaild websocket instance.");
            return 0;
        }
        break;
    default:
        break;
    }

    switch (reason)
    {
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        {
            // The address without its query, which may carry credentials.
            const std::string path = m_path.substr(0, m_path.find('?'));
            const int textLength = in ? static_cast<int>(len) : 0;
            CCLog("[WebSocket] connection error: %.*s (%s://%s:%d%s)", textLength,
                  in ? static_cast<const char*>(in) : "", m_secure ? "wss" : "ws", bracketed(m_host).c_str(), m_port,
                  path.c_str());
        }
        reportFailure();
        m_wsInstance = nullptr;
        break;
    case LWS_CALLBACK_PROTOCOL_DESTROY:
        if (m_readyState == kStateConnecting)
        {
            reportFailure();
        }
        if (m_readyState == kStateClosing && !m_closeQueued)
        {
            m_closeQueued = true;
            queueToUI(WsMessage::kClose);
        }
        break;
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
    {
        // Closed by the client meanwhile: the close asked is sent all the same.
        m_established = true;
        lws_sul_cancel(m_handshakeTimer);
        int state = kStateConnecting;
        if (m_readyState.compare_exchange_strong(state, kStateOpen))
        {
            queueToUI(WsMessage::kOpen);
        }
        lws_callback_on_writable(wsi);
        break;
    }
    case LWS_CALLBACK_CLOSED:
    case LWS_CALLBACK_CLIENT_CLOSED:
        CCLogDebug("connection closing..");
        m_established = false;
        m_wsHelper->quitSubThread();
        if (m_readyState.exchange(kStateClosed) != kStateClosed && !m_closeQueued)
        {
            m_closeQueued = true;
            queueToUI(WsMessage::kClose);
        }
        m_wsInstance = nullptr;
        break;
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
        // The answer to a close frame of ours ends the connection; any other close the library
        // answers.
        return m_closeHandshake ? -1 : 0;
    case LWS_CALLBACK_CLIENT_RECEIVE:
        // Always 0: after a non-zero return with a close reason set, the library keeps the
        // connection to send the close, and the rest of the frame then runs past the end of
        // its receive buffer. A refused connection drops what still comes.
        if (in && !m_closeHandshake && (len > 0 || !m_received.empty()))
        {
            receive(wsi, static_cast<const char*>(in), static_cast<size_t>(len));
        }
        break;
    case LWS_CALLBACK_CLIENT_WRITEABLE:
        if (m_closeStatus != 0 && !m_closeHandshake)
        {
            return sendClose(wsi, m_closeStatus);
        }
        if (m_failStatus != 0)
        {
            lws_close_reason(wsi, static_cast<lws_close_status>(m_failStatus), nullptr, 0);
            m_failStatus = 0;
            return -1;
        }
        if (m_closeHandshake)
        {
            break;  // nothing follows a close frame
        }
        writeNext(wsi);
        break;
    default:
        break;
    }
    return 0;
}

int WebSocket::sendClose(lws* wsi, int status)
{
    // The library writes the close frame when the callback returns non-zero and ends the
    // connection at the peer's answer; the deadline bounds that wait.
    static const char kGoingAway[] = "going away";
    unsigned char text[sizeof kGoingAway];
    std::memcpy(text, kGoingAway, sizeof kGoingAway - 1);
    const bool goingAway = status == LWS_CLOSE_STATUS_GOINGAWAY;
    lws_close_reason(wsi, static_cast<lws_close_status>(status), goingAway ? text : nullptr,
                     goingAway ? sizeof kGoingAway - 1 : 0);
    awaitCloseAnswer();
    return -1;
}

void WebSocket::awaitCloseAnswer()
{
    m_closeHandshake = true;
    m_closeDeadline = std::chrono::steady_clock::now()
                      + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(ShutdownRegistry::kWorkerLimit));
    lws_sul_schedule(m_wsContext, 0, m_handshakeTimer, &wakeAtDeadline,
                     static_cast<lws_usec_t>(ShutdownRegistry::kWorkerLimit * 1e6));
}

void WebSocket::failConnection(lws* wsi, int status)
{
    // The writeable callback sends the close frame and the library waits for its answer; the
    // script has the error and the close at once.
    m_failStatus = status;
    awaitCloseAnswer();
    reportFailure();
    m_closeQueued = true;
    queueToUI(WsMessage::kClose);
    lws_callback_on_writable(wsi);
}

void WebSocket::refuseOversized(lws* wsi)
{
    CCLog("[WebSocket] incoming message longer than %zu bytes, closing", kMaxMessageSize);
    std::vector<char>().swap(m_received);
    failConnection(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE);
}

void WebSocket::receive(lws* wsi, const char* in, size_t len)
{
    if (m_received.empty())
    {
        m_receivedBinary = lws_frame_is_binary(wsi) != 0;
    }
    // The frame header declares what is still to come: a message past the limit is refused
    // at its first bytes, not once they have all arrived.
    const size_t pending = lws_remaining_packet_payload(wsi);
    const size_t room = kMaxMessageSize - m_received.size();
    if (len > room || pending > room - len)
    {
        refuseOversized(wsi);
        return;
    }
    m_received.insert(m_received.end(), in, in + len);
    m_pendingFrameDataLen = pending;
    if (m_pendingFrameDataLen > 0 || !lws_is_final_fragment(wsi))
    {
        return;
    }
    if (!m_receivedBinary)
    {
        const UTF8* at = reinterpret_cast<const UTF8*>(m_received.data());
        if (!isLegalUTF8String(&at, at + m_received.size()))
        {
            CCLog("[WebSocket] a text message is not valid UTF-8, closing");
            std::vector<char>().swap(m_received);
            failConnection(wsi, LWS_CLOSE_STATUS_INVALID_PAYLOAD);
            return;
        }
    }
    std::unique_ptr<Data, void (*)(Data*)> data(new Data(), &WsThreadHelper::freeData);
    data->isBinary = m_receivedBinary;
    data->len = static_cast<ssize_t>(m_received.size());
    data->bytes = new char[m_received.size() + (m_receivedBinary ? 0 : 1)];
    if (!m_received.empty())
    {
        std::memcpy(data->bytes, m_received.data(), m_received.size());
    }
    if (!m_receivedBinary)
    {
        data->bytes[m_received.size()] = '\0';
    }
    m_received.clear();
    if (!queueToUI(WsMessage::kMessage, data.release()))
    {
        CCLog("[WebSocket] more than %zu messages or %zu bytes wait for the game, closing", kMaxQueuedMessages,
              kMaxQueuedBytes);
        failConnection(wsi, LWS_CLOSE_STATUS_POLICY_VIOLATION);
    }
}

void WebSocket::writeNext(lws* wsi)
{
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(m_wsHelper->subThreadMutex());
        std::list<WsMessage*>& queue = m_wsHelper->subThreadQueue();
        if (queue.empty())
        {
            return;
        }
        WsMessage* msg = queue.front();
        Data* data = static_cast<Data*>(msg->obj);
        size_t remaining = static_cast<size_t>(data->len - data->issued);
        size_t n = remaining < kFragmentSize ? remaining : kFragmentSize;
        std::vector<unsigned char> buf(LWS_PRE + n);
        if (n > 0)
        {
            std::memcpy(buf.data() + LWS_PRE, data->bytes + data->issued, n);
        }
        bool last = static_cast<size_t>(data->issued) + n >= static_cast<size_t>(data->len);
        int mode;
        if (data->issued == 0)
        {
            mode = msg->what == WsMessage::kSendText ? LWS_WRITE_TEXT : LWS_WRITE_BINARY;
        }
        else
        {
            mode = LWS_WRITE_CONTINUATION;
        }
        if (!last)
        {
            mode |= LWS_WRITE_NO_FIN;
        }
        int written = lws_write(wsi, buf.data() + LWS_PRE, n, static_cast<lws_write_protocol>(mode));
        if (written >= 0)
        {
            if (last)
            {
                queue.pop_front();
                WsThreadHelper::freeMessage(msg);
            }
            else
            {
                data->issued += static_cast<int>(n);
            }
        }
        more = !queue.empty();
    }
    // One write per writable callback: the rest waits for the next.
    if (more)
    {
        lws_callback_on_writable(wsi);
    }
}

void WebSocket::onUIThreadReceiveMessage(WsMessage* msg)
{
    switch (msg->what)
    {
    case WsMessage::kOpen:
        m_delegate->onOpen(this);
        break;
    case WsMessage::kMessage:
        m_delegate->onMessage(this, *static_cast<Data*>(msg->obj));
        break;
    case WsMessage::kError:
    {
        m_errorDelivered = true;
        ErrorCode code = kErrorConnectionFailure;
        m_delegate->onError(this, code);
        break;
    }
    case WsMessage::kClose:
        m_readyState = kStateClosed;
        deliverClose();
        break;
    default:
        break;
    }
}

}  // namespace extension
}  // namespace lantern
