/*
 * Runs a libwebsockets context on one service thread and turns each incoming message into queued
 * output. Library events arrive at callback, which joins payload pieces into a message, records it
 * and passes it to handleMessage; the resulting Out entries leave on writable events, through
 * lws_write or straight to the socket with writeRaw. The recorded vectors and the count of ended
 * connections are read by test threads and guarded by m_mutex, while the queue and the assembly
 * state belong to the service thread and have no lock. Other threads reach that thread by setting
 * an atomic flag and then calling lws_cancel_service.
 */
#include "support/LoopbackWebSocketServer.h"

#include <libwebsockets.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace lantern {
namespace test {

namespace {

// Close, drop and bytes written past the framing are queued as pseudo write modes.
const int kCloseMode = -1;
// Negative values cannot collide with the library's own write modes and flags, so Out::mode can
// hold either kind.
const int kDropMode = -2;
const int kRawMode = -3;

// Largest piece of bytes past the framing written at once (a stream's writes are smaller).
const size_t kRawWriteLimit = 1 << 20;

/** A frame header of the opcode and payload length, unmasked, as a server sends it. */
std::string frameHeader(unsigned char opcode, unsigned long long length)
{
    // 0x80 is the final-fragment bit, so opcode 0x1 gives 0x81, a text message complete in one
    // frame.
    std::string header(1, static_cast<char>(0x80 | opcode));
    if (length < 126)
    {
        header.push_back(static_cast<char>(length));
        return header;
    }
    // A second byte of 126 announces a 2-byte length and 127 an 8-byte one, most significant byte
    // first: 300 becomes 126, 0x01, 0x2C.
    const int bytes = length < 65536 ? 2 : 8;
    header.push_back(static_cast<char>(bytes == 2 ? 126 : 127));
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
    {
        header.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    return header;
}

// Gives 0 when there is no colon, so "declare:10" sends a header for 10 bytes and no payload.
size_t numberAfter(const std::string& text, size_t colon)
{
    return colon == std::string::npos ? 0 : std::stoull(text.substr(colon + 1));
}

std::string headerText(lws* wsi, lws_token_indexes token)
{
    const int length = lws_hdr_total_length(wsi, token);
    if (length <= 0)
    {
        return std::string();
    }
    // The library also writes a terminating NUL, hence the spare byte here and the resize after
    // the copy.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = lws_hdr_copy(wsi, &text[0], length + 1, token);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

// The request's query as the client sent it: the library keeps its parameters apart.
std::string queryText(lws* wsi)
{
    std::string query;
    // A query "a=1&b=2" is held as the fragments "a=1" and "b=2"; the loop ends at the first index
    // with no text.
    for (int i = 0; lws_hdr_fragment_length(wsi, WSI_TOKEN_HTTP_URI_ARGS, i) > 0; ++i)
    {
        const int length = lws_hdr_fragment_length(wsi, WSI_TOKEN_HTTP_URI_ARGS, i);
        std::string part(static_cast<size_t>(length) + 1, '\0');
        const int copied = lws_hdr_copy_fragment(wsi, &part[0], length + 1, WSI_TOKEN_HTTP_URI_ARGS, i);
        part.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
        query += (query.empty() ? "" : "&") + part;
    }
    return query;
}

// The library takes a plain function, so the server object is recovered from the context's user
// pointer, which the constructor sets to this.
int serverCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len)
{
    lws_context* context = lws_get_context(wsi);
    LoopbackWebSocketServer* server = context ? static_cast<LoopbackWebSocketServer*>(lws_context_user(context)) : nullptr;
    return server ? server->callback(wsi, reason, in, len) : 0;
}

// The per-session size is 0 because connection state lives in the server object; the entry of
// nulls ends the list.
const lws_protocols kProtocols[] = {
    {"default-protocol", serverCallback, 0, 65536, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

}  // namespace

LoopbackWebSocketServer::LoopbackWebSocketServer(const std::string& greeting)
    : m_greeting(greeting)
{
    lws_set_log_level(LLL_ERR, nullptr);
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof(info));
    // Port 0 lets the system pick a free port, which is read back from the default vhost once the
    // context exists.
    info.port = 0;
    info.iface = "127.0.0.1";
    info.protocols = kProtocols;
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    m_context = lws_create_context(&info);
    if (!m_context)
    {
        throw std::runtime_error("loopback websocket server: cannot create the context");
    }
    m_port = lws_get_vhost_listen_port(lws_get_vhost_by_name(m_context, "default"));
    // The thread starts last, when m_context and m_port are set. m_stop is tested between
    // lws_service calls, which is why the destructor also has to wake the service.
    m_thread = std::thread([this] {
        while (!m_stop)
        {
            lws_service(m_context, 0);
        }
    });
}

// The thread must be joined before the context it uses is destroyed. Destroying the context can
// still deliver close events to callback, which is fine because the members outlive this body.
LoopbackWebSocketServer::~LoopbackWebSocketServer()
{
    m_stop = true;
    lws_cancel_service(m_context);
    m_thread.join();
    lws_context_destroy(m_context);
}

std::string LoopbackWebSocketServer::url(const std::string& path) const
{
    return "ws://127.0.0.1:" + std::to_string(m_port) + path;
}

// Returns a copy made under the lock, so a test can examine it while the service thread keeps
// appending; the other getters of recorded data do the same.
std::vector<LoopbackWebSocketServer::Frame> LoopbackWebSocketServer::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

std::vector<std::string> LoopbackWebSocketServer::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

std::vector<int> LoopbackWebSocketServer::closeCodes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closeCodes;
}

int LoopbackWebSocketServer::endedConnections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended;
}

std::vector<LoopbackWebSocketServer::Handshake> LoopbackWebSocketServer::handshakes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handshakes;
}

// Flow control has to be changed on the service thread, so this leaves a request in m_resume and
// wakes that thread, which acts on it in LWS_CALLBACK_EVENT_WAIT_CANCELLED.
void LoopbackWebSocketServer::resumeReading()
{
    m_resume = true;
    lws_cancel_service(m_context);
}

// Called on the service thread, since m_out and m_wsi have no lock. Entries go out in the order
// queued.
void LoopbackWebSocketServer::queue(const std::string& bytes, int mode, size_t times)
{
    // An entry with zero repeats must not get in, because writeRaw decrements the unsigned count
    // before comparing it with 0. "stream:3:10" gets here with 3 / 10 = 0.
    if (times == 0)
    {
        return;
    }
    Out out;
    out.bytes = bytes;
    out.mode = mode;
    out.times = times;
    m_out.push_back(out);
    if (m_wsi)
    {
        lws_callback_on_writable(m_wsi);
    }
}

// Commands are recognised in text messages only; a binary message with the same bytes is echoed.
// "quiet" silences just the final echo branch, so later commands still get their answers.
void LoopbackWebSocketServer::handleMessage(lws* wsi, const std::string& message, bool binary)
{
    if (!binary && message.compare(0, 10, "fragments:") == 0)
    {
        std::vector<std::string> parts;
        size_t start = 10;
        for (size_t bar; (bar = message.find('|', start)) != std::string::npos; start = bar + 1)
        {
            parts.push_back(message.substr(start, bar - start));
        }
        parts.push_back(message.substr(start));
        for (size_t i = 0; i < parts.size(); ++i)
        {
            // For "fragments:a|b|c", a goes out as text and b as a continuation, both without the
            // final bit, and c as a continuation that ends the message. Without a bar there is one
            // ordinary text frame.
            int mode = i == 0 ? LWS_WRITE_TEXT : LWS_WRITE_CONTINUATION;
            if (i + 1 < parts.size())
            {
                mode |= LWS_WRITE_NO_FIN;
            }
            queue(parts[i], mode);
        }
    }
    else if (!binary && (message == "close-mid" || message == "drop-mid"))
    {
        // The missing final bit leaves the message open, so the peer sees the connection end in
        // the middle of it.
        queue("partial", LWS_WRITE_TEXT | LWS_WRITE_NO_FIN);
        queue("", message == "close-mid" ? kCloseMode : kDropMode);
    }
    else if (!binary && message.compare(0, 8, "as-text:") == 0)
    {
        queue(message.substr(8), LWS_WRITE_TEXT);
    }
    else if (!binary && message.compare(0, 8, "declare:") == 0)
    {
        // A binary frame header with a 64-bit length, then the given number of payload bytes.
        size_t colon = message.find(':', 8);
        // Without a second colon, npos - 8 is still a huge count, so substr takes the rest of the
        // message.
        const unsigned long long declared = std::stoull(message.substr(8, colon - 8));
        // 0x82 is a final binary frame and 0x7f selects the 8-byte length, used here even for
        // values that frameHeader would write in a shorter form.
        std::string header = "\x82\x7f";
        for (int shift = 56; shift >= 0; shift -= 8)
        {
            header.push_back(static_cast<char>((declared >> shift) & 0xFF));
        }
        queue(header + std::string(numberAfter(message, colon), '\0'), kRawMode);
    }
    else if (!binary && message.compare(0, 7, "stream:") == 0)
    {
        const size_t colon = message.find(':', 7);
        const size_t declared = std::stoull(message.substr(7, colon - 7));
        // The lower bound of 1 keeps the division below valid when k is absent or 0.
        const size_t piece = std::max<size_t>(1, std::min(numberAfter(message, colon), kRawWriteLimit));
        queue(frameHeader(0x1, declared), kRawMode);
        // One piece is stored and repeated, with the remainder sent separately: "stream:10:4"
        // writes the header, "yyyy" twice, then "yy".
        queue(std::string(piece, 'y'), kRawMode, declared / piece);
        if (declared % piece)
        {
            queue(std::string(declared % piece, 'y'), kRawMode);
        }
    }
    else if (!binary && message.compare(0, 6, "burst:") == 0)
    {
        const size_t count = std::stoull(message.substr(6));
        std::string frames;
        // Each frame takes 18 bytes: 2 of header and 16 digits.
        frames.reserve(count * 18);
        char text[32];
        for (size_t i = 0; i < count; ++i)
        {
            std::snprintf(text, sizeof text, "%016zu", i);
            frames += frameHeader(0x1, 16) + text;
        }
        queue(frames, kRawMode);
    }
    else if (!binary && message.compare(0, 7, "repeat:") == 0)
    {
        const size_t colon = message.find(':', 7);
        const size_t count = std::stoull(message.substr(7, colon - 7));
        const size_t length = numberAfter(message, colon);
        // A single frame is kept in memory and sent count times: "repeat:3:5" stores 7 bytes and
        // writes them three times.
        queue(frameHeader(0x2, length) + std::string(length, 'r'), kRawMode, count);
    }
    else if (!binary && message == "close")
    {
        // Closing goes through the queue so that output queued earlier leaves first.
        queue("", kCloseMode);
    }
    else if (!binary && message == "pause")
    {
        lws_rx_flow_control(wsi, 0);
    }
    else if (!binary && message == "quiet")
    {
        m_quiet = true;
    }
    else if (!m_quiet)
    {
        queue(message, binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
    }
}

// Returning 0 lets the connection go on, or accepts the upgrade; -1 makes the library close it.
int LoopbackWebSocketServer::callback(lws* wsi, int reason, void* in, size_t len)
{
    switch (reason)
    {
    case LWS_CALLBACK_HTTP_CONFIRM_UPGRADE:
    {
        const std::string query = queryText(wsi);
        Handshake handshake{headerText(wsi, WSI_TOKEN_HOST), headerText(wsi, WSI_TOKEN_ORIGIN),
                            headerText(wsi, WSI_TOKEN_PROTOCOL),
                            headerText(wsi, WSI_TOKEN_GET_URI) + (query.empty() ? "" : "?" + query)};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handshakes.push_back(handshake);
        break;
    }
    case LWS_CALLBACK_ESTABLISHED:
        // The newest connection takes over, and whatever an earlier one left in the queue or in a
        // half-received message is discarded. The greeting must be queued after this reset.
        m_wsi = wsi;
        m_out.clear();
        m_message.clear();
        m_frameLength = 0;
        m_quiet = false;
        if (!m_greeting.empty())
        {
            queue(m_greeting, LWS_WRITE_TEXT);
        }
        break;
    case LWS_CALLBACK_CLOSED:
        // An older connection may close after a newer one took its place; it is counted as ended
        // but must not clear the newer one's queue.
        if (wsi == m_wsi)
        {
            m_wsi = nullptr;
            m_out.clear();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_ended;
        }
        break;
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
    {
        const unsigned char* payload = static_cast<const unsigned char*>(in);
        std::lock_guard<std::mutex> lock(m_mutex);
        // The status is the first two payload bytes, high byte first: 0x03 0xE8 gives 1000.
        m_closeCodes.push_back(payload && len >= 2 ? (payload[0] << 8) | payload[1] : 0);
        break;
    }
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
        // The exchange consumes the request, so later wake-ups do not repeat it. Without a
        // connection the request is dropped.
        if (m_resume.exchange(false) && m_wsi)
        {
            lws_rx_flow_control(m_wsi, 1);
        }
        break;
    case LWS_CALLBACK_RECEIVE:
    {
        // The kind is read at the start of a message and kept for its later fragments.
        if (m_message.empty() && m_frameLength == 0)
        {
            m_messageBinary = lws_frame_is_binary(wsi) != 0;
        }
        m_message.append(static_cast<const char*>(in), len);
        m_frameLength += len;
        // One frame can arrive over several callbacks; it is recorded only when its payload is
        // complete.
        if (lws_remaining_packet_payload(wsi) > 0)
        {
            break;
        }
        bool final = lws_is_final_fragment(wsi) != 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recording comes before handleMessage, so a client that has seen the reply finds its
            // message already listed. Fragments "ab" and "cde" give frames of 2 and 3 bytes and
            // one message "abcde".
            m_frames.push_back({m_frameLength, final});
            if (final)
            {
                m_messages.push_back(m_message);
            }
        }
        m_frameLength = 0;
        if (final)
        {
            std::string message;
            message.swap(m_message);
            handleMessage(wsi, message, m_messageBinary);
        }
        break;
    }
    case LWS_CALLBACK_SERVER_WRITEABLE:
    {
        if (m_out.empty())
        {
            break;
        }
        // A raw entry stays at the front across callbacks until writeRaw has sent all its repeats.
        if (m_out.front().mode == kRawMode)
        {
            return writeRaw(wsi, m_out.front()) ? 0 : -1;
        }
        Out out = m_out.front();
        m_out.pop_front();
        if (out.mode == kCloseMode)
        {
            lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
            return -1;
        }
        if (out.mode == kDropMode)
        {
            // Shutting the socket down first ends the connection without a close frame.
            shutdown(lws_get_socket_fd(wsi), SHUT_RDWR);
            return -1;
        }
        // lws_write puts the frame header into the LWS_PRE bytes in front of the payload, so they
        // must be part of the buffer.
        std::vector<unsigned char> buf(LWS_PRE + out.bytes.size());
        std::memcpy(buf.data() + LWS_PRE, out.bytes.data(), out.bytes.size());
        if (lws_write(wsi, buf.data() + LWS_PRE, out.bytes.size(), static_cast<lws_write_protocol>(out.mode)) < 0)
        {
            return -1;
        }
        if (!m_out.empty())
        {
            lws_callback_on_writable(wsi);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

bool LoopbackWebSocketServer::writeRaw(lws* wsi, Out& out)
{
    // One write per writable callback: what the socket did not take goes in the next one.
    const size_t left = std::min(out.bytes.size() - out.written, kRawWriteLimit);
    // Writing to the socket directly lets a frame carry fewer bytes than it declares. MSG_NOSIGNAL
    // turns a vanished peer into an error return instead of a SIGPIPE.
    const ssize_t n = left ? send(lws_get_socket_fd(wsi), out.bytes.data() + out.written, left, MSG_NOSIGNAL) : 0;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
    {
        return false;
    }
    out.written += n > 0 ? static_cast<size_t>(n) : 0;
    if (out.written == out.bytes.size())
    {
        out.written = 0;
        // The pop destroys the entry that out refers to, so out must not be used after it.
        if (--out.times == 0)
        {
            m_out.pop_front();
        }
    }
    if (!m_out.empty())
    {
        lws_callback_on_writable(wsi);
    }
    return true;
}

}  // namespace test
}  // namespace lantern
