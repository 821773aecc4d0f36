/*
 * Runs one HTTP transfer with libcurl on a worker thread and reports it on the main thread.
 * Setters configure the curl handle while the request is idle; start() takes a reference, launches
 * the worker and schedules update(), which passes on progress and then the outcome.
 * checkCURLState() afterwards waits for the worker and drops the reference. Two atomics tie the
 * threads together: m_state holds the outcome, and m_curlState tells whether the worker may still
 * be writing the response fields.
 */
#include "external/extra/network/CCHTTPRequest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "external/extra/helper/LuaResultState.h"
#include "external/extra/network/HTTPTransferRegistry.h"
#include "external/extra/network/ProtocolText.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostFiles.h"
#include "platform/linux/HostSettings.h"
#include "script_support/CCScriptSupport.h"
#include "support/ShutdownRegistry.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"

namespace lantern {
namespace extra {

namespace {

// Worker flag values.
const int kWorkerNotStarted = 0;
const int kWorkerRunning = 1;
// Stored as the last step of onRequest(); the getters and checkCURLState() rely on the worker
// being done with the response fields once they see it.
const int kWorkerFinished = 2;

// The requests that hold the reference start() took; main thread only.
std::vector<CCHTTPRequest*>& inFlightRequests()
{
    static std::vector<CCHTTPRequest*> requests;
    return requests;
}

// The body buffer grows to at least a whole multiple of this many bytes.
const size_t kBodyGrowth = 32768;
// Applied to the first URL and to redirects alike, so a redirect to another scheme such as file
// fails.
const char* const kAllowedProtocols = "http,https";
const long kMaxRedirects = 30;

}  // namespace

unsigned int CCHTTPRequest::s_id = 0;
const char* const CCHTTPRequest::kMaxBodyBytesKey = "http.max_body_bytes";

CCHTTPRequest::CCHTTPRequest() = default;

CCHTTPRequest* CCHTTPRequest::createWithUrl(CCHTTPRequestDelegate* delegate, const char* url, int method)
{
    // Autoreleased first: an assertion raised by init inside a script call leaves the pool the owner.
    CCHTTPRequest* request = ccCreateIfInit<CCHTTPRequest>([&](CCHTTPRequest* p) {
        // The result of init is not passed on: a request whose init returned false has no transfer
        // handle, and requireIdle() then refuses to configure or start it.
        p->initWithDelegate(delegate, url, method);
        return true;
    });
    return request;
}

CCHTTPRequest* CCHTTPRequest::createWithUrlLua(int listener, const char* url, int method)
{
    CCHTTPRequest* request = ccCreateIfInit<CCHTTPRequest>([&](CCHTTPRequest* p) {
        p->initWithListener(listener, url, method);
        return true;
    });
    return request;
}

bool CCHTTPRequest::initWithDelegate(CCHTTPRequestDelegate* delegate, const char* url, int method)
{
    m_delegate = delegate;
    return initWithUrl(url, method);
}

bool CCHTTPRequest::initWithListener(int listener, const char* url, int method)
{
    // Stored before the URL is checked, so that the destructor removes the script handler even
    // when initWithUrl() fails.
    m_listener = listener;
    return initWithUrl(url, method);
}

bool CCHTTPRequest::initWithUrl(const char* url, int method)
{
    CCAssertOrReturn(url, "CCHTTPRequest::initWithUrl() - invalid url", false);
    // libcurl's global setup has to come before the first handle is made.
    HTTPTransferRegistry::ensureGlobalInit();
    m_curl = curl_easy_init();
    if (!m_curl)
    {
        CCLog("CCHTTPRequest - cannot create a transfer handle");
        m_state.store(kCCHTTPRequestStateFailed, std::memory_order_release);
        return false;
    }
    curl_easy_setopt(m_curl, CURLOPT_URL, url);
    curl_easy_setopt(m_curl, CURLOPT_USERAGENT, "libcurl");
    // Both limits are in seconds and stay in force unless setTimeout() replaces them.
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 10L);
    // Keeps libcurl from using signals for its timeouts, which would not be sound with transfers
    // on worker threads.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    if (method == kCCHTTPRequestMethodPOST)
    {
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        // An empty body for a POST that is given no data. Without it libcurl would ask its read
        // callback, by default standard input, for the body.
        curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, "");
    }
    ++s_id;
    CCLogDebug("CCHTTPRequest[0x%04x] - create request with url: %s", s_id, loggableUrl(url).c_str());
    return true;
}

CCHTTPRequest::~CCHTTPRequest()
{
    // Joined before anything is freed, because the worker uses the curl handle, the form and the
    // buffers that cleanup() releases.
    m_worker.join();
    cleanup();
    if (m_listener)
    {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        {
            engine->removeScriptHandler(m_listener);
        }
    }
    CCLogDebug("CCHTTPRequest[0x%04x] - request removed", s_id);
}

void CCHTTPRequest::cleanup()
{
    m_state.store(kCCHTTPRequestStateCleared, std::memory_order_release);
    m_responseBufferCapacity = 0;
    m_responseDataLength = 0;
    m_postDataLen = 0;
    std::free(m_postData);
    m_postData = nullptr;
    std::free(m_responseBuffer);
    m_responseBuffer = nullptr;
    // After a run both the handle and the form are already null, since onRequest() frees them on
    // the worker. These branches serve requests whose worker did not run.
    if (m_curl)
    {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    if (m_form)
    {
        curl_mime_free(m_form);
        m_form = nullptr;
    }
}

// Guards the setters and start(). Nothing sets the state back to idle, so a request can be
// configured only before its single start, and a missing handle is refused as well.
bool CCHTTPRequest::requireIdle(const char* operation)
{
    if (m_state.load(std::memory_order_acquire) == kCCHTTPRequestStateIdle && m_curl)
    {
        return true;
    }
    std::string message = std::string("CCHTTPRequest::") + operation + "() - request not idle";
    ccAssertFailed(message.c_str());
    return false;
}

bool CCHTTPRequest::requireCompleted(const char* operation)
{
    // The acquire load pairs with the worker's release when it stores the outcome, so the response
    // fields written before that are visible to the caller.
    if (m_state.load(std::memory_order_acquire) == kCCHTTPRequestStateCompleted)
    {
        return true;
    }
    std::string message = operation ? std::string("CCHTTPRequest::") + operation + "() - request not completed"
                                     : std::string("Request not completed");
    ccAssertFailed(message.c_str());
    return false;
}

void CCHTTPRequest::setRequestUrl(const char* url)
{
    CCAssertOrReturn(url, "CCHTTPRequest::setRequestUrl() - invalid url");
    if (!requireIdle("setRequestUrl"))
    {
        return;
    }
    m_url = url;
    curl_easy_setopt(m_curl, CURLOPT_URL, url);
}

std::string CCHTTPRequest::getRequestUrl()
{
    return m_url;
}

void CCHTTPRequest::addRequestHeader(const char* header, size_t length)
{
    if (!requireIdle("addRequestHeader"))
    {
        return;
    }
    CCAssertOrReturn(header, "CCHTTPRequest::addRequestHeader() - invalid header");
    // The check covers the whole given length, including bytes after an inner zero, where the copy
    // below would stop. A length of 0 means zero-terminated text. A line break let through would
    // start another header line in the request.
    CCAssertOrReturn(isHeaderLine(header, length ? length : std::strlen(header)),
                     "CCHTTPRequest::addRequestHeader() - the header holds a control byte (a tab only in its value)");
    m_headers.push_back(header);
}

void CCHTTPRequest::addPOSTValue(const char* key, const char* value)
{
    if (!requireIdle("addPOSTValue"))
    {
        return;
    }
    CCAssertOrReturn(key, "CCHTTPRequest::addPOSTValue() - invalid key");
    // A repeated key replaces its earlier value. The fields are encoded only in onRequest(), where
    // they take the place of a raw body.
    m_postFields[key] = value ? value : "";
}

void CCHTTPRequest::setPOSTData(const char* data, size_t len)
{
    if (!requireIdle("setPOSTData"))
    {
        return;
    }
    CCAssertOrReturn(data, "CCHTTPRequest::setPOSTData() - invalid post data");
    // Of fields and a raw body the later call wins: this drops fields added so far, while fields
    // added afterwards replace the raw body in onRequest().
    m_postFields.clear();
    // A length of 0 stands for zero-terminated text, so it is measured here; text that is still
    // empty sets no raw body.
    if (len == 0)
    {
        len = std::strlen(data);
    }
    if (len == 0)
    {
        return;
    }
    char* copy = static_cast<char*>(std::calloc(len + 1, 1));
    if (!copy)
    {
        CCLog("CCHTTPRequest::setPOSTData() - out of memory");
        return;
    }
    std::memcpy(copy, data, len);
    std::free(m_postData);
    m_postData = copy;
    m_postDataLen = len;
    curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
    // CURLOPT_POSTFIELDS keeps the pointer and does not copy, so m_postData must live until the
    // transfer ends. Only cleanup() and a later call here, while still idle, free it.
    curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, m_postData);
    // With an explicit size libcurl does not measure the body by strlen, so zero bytes inside it
    // are sent.
    curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_postDataLen));
}

void CCHTTPRequest::addFormFile(const char* name, const char* filePath, const char* contentType)
{
    if (!requireIdle("addFormFile"))
    {
        return;
    }
    // The content type is written into the part's header as it is.
    CCAssertOrReturn(!contentType || isControlFree(contentType, std::strlen(contentType), true),
                     "CCHTTPRequest::addFormFile() - the content type holds a control byte other than tab");
    // The worker reads the file when the request goes out: a pipe or device would hold it.
    uint64_t size = 0;
    if (!filePath || !host::HostFiles::regularFileSize(filePath, &size))
    {
        const std::string message = std::string("CCHTTPRequest::addFormFile() - cannot read ")
                                    + (filePath ? filePath : "(null)") + " ("
                                    + host::HostFiles::readFailureCause(filePath ? filePath : "", errno) + ")";
        ccAssertFailed(message.c_str());
        return;
    }
    // The first part creates the form; file parts and text parts share it, and onRequest()
    // attaches it to the transfer.
    if (!m_form)
    {
        m_form = curl_mime_init(m_curl);
    }
    curl_mimepart* part = m_form ? curl_mime_addpart(m_form) : nullptr;
    if (!part)
    {
        CCLog("CCHTTPRequest::addFormFile() - cannot add a form part");
        return;
    }
    curl_mime_name(part, name);
    if (curl_mime_filedata(part, filePath) != CURLE_OK)
    {
        CCLog("CCHTTPRequest::addFormFile() - cannot read %s", filePath ? filePath : "(null)");
    }
    // A null content type leaves the choice to libcurl.
    curl_mime_type(part, contentType);
}

void CCHTTPRequest::addFormContents(const char* name, const char* value)
{
    if (!requireIdle("addFormContents"))
    {
        return;
    }
    if (!m_form)
    {
        m_form = curl_mime_init(m_curl);
    }
    curl_mimepart* part = m_form ? curl_mime_addpart(m_form) : nullptr;
    if (!part)
    {
        CCLog("CCHTTPRequest::addFormContents() - cannot add a form part");
        return;
    }
    curl_mime_name(part, name);
    // libcurl copies the text, so value need not outlive the call; it ends at its first zero byte.
    curl_mime_data(part, value ? value : "", CURL_ZERO_TERMINATED);
}

void CCHTTPRequest::setCookieString(const char* cookie, size_t length)
{
    if (!requireIdle("setCookieString"))
    {
        return;
    }
    cookie = cookie ? cookie : "";
    // As with headers, the whole given length is checked, because the cookie text goes into a
    // request header line.
    CCAssertOrReturn(isControlFree(cookie, length ? length : std::strlen(cookie), true),
                     "CCHTTPRequest::setCookieString() - the cookie holds a control byte other than tab");
    curl_easy_setopt(m_curl, CURLOPT_COOKIE, cookie);
}

std::string CCHTTPRequest::getCookieString()
{
    if (!requireCompleted("getCookieString"))
    {
        return std::string();
    }
    // These are the cookies held by the transfer when it ended, one per line as onRequest()
    // collected them, not the text given to setCookieString().
    return m_responseCookies;
}

void CCHTTPRequest::setAcceptEncoding(int acceptEncoding)
{
    if (!requireIdle("setAcceptEncoding"))
    {
        return;
    }
    // A value other than the gzip and deflate constants falls back to "identity", which asks for
    // an uncompressed answer.
    const char* encoding = acceptEncoding == kCCHTTPRequestAcceptEncodingGzip      ? "gzip"
                           : acceptEncoding == kCCHTTPRequestAcceptEncodingDeflate ? "deflate"
                                                                                   : "identity";
    curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, encoding);
}

void CCHTTPRequest::setTimeout(int timeout)
{
    if (!requireIdle("setTimeout"))
    {
        return;
    }
    // The same number of seconds limits the connection phase and the whole transfer. With 0,
    // libcurl sets no total limit and uses its default for connecting.
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout));
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, static_cast<long>(timeout));
}

// Everything the worker reads is set before the thread is created: the body cap, both state
// values, the callbacks and the reference that keeps the object alive. Returns false when the
// request is not idle or the thread cannot be created; in the second case the request ends as
// failed.
bool CCHTTPRequest::start()
{
    if (!requireIdle("start"))
    {
        return false;
    }
    // Read once here, so that the cap stays the same for the whole transfer and the worker need
    // not consult the settings.
    m_maxBodyBytes =
        static_cast<size_t>(host::HostSettings::shared().getCount(kMaxBodyBytesKey, kDefaultMaxBodyBytes));
    // Must precede the thread: the worker's final compare-exchange expects to find the in-progress
    // value.
    m_state.store(kCCHTTPRequestStateInProgress, std::memory_order_release);
    // Set here and not by the worker, so that the getters hold back from this moment on, even
    // before the thread gets to run.
    m_curlState.store(kWorkerRunning, std::memory_order_release);
    // The worker holds a bare pointer to this object, so the request owns itself until
    // endInFlight() releases this reference.
    retain();
    m_inFlight = true;
    inFlightRequests().push_back(this);
    ShutdownRegistry::join(ShutdownRegistry::kWorkers, "HTTP requests", &CCHTTPRequest::endAllInFlight);

    curl_easy_setopt(m_curl, CURLOPT_HTTP_CONTENT_DECODING, 1L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CCHTTPRequest::writeDataCURL);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &CCHTTPRequest::writeHeaderCURL);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    // libcurl calls the progress function only when this is 0, and onProgress() is also what makes
    // cancel() stop a running transfer.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CCHTTPRequest::progressCURL);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    // An empty file name reads no cookies but switches on libcurl's cookie handling, without which
    // onRequest() would find no cookie list at the end.
    curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");

    HTTPTransferRegistry::add(&m_state, kCCHTTPRequestStateInProgress, kCCHTTPRequestStateCancelled);
    try
    {
        m_worker = OwnedThread("HTTP request", kWorkerStackBytes, [this] { requestCURL(this); });
    }
    catch (const std::exception& e)  // std::system_error from the thread, or no memory
    {
        // Given up as though it had not started, but failed: a later start() is refused.
        CCLog("CCHTTPRequest - cannot start the worker: %s; the request fails", e.what());
        // The registry was given the address of m_state, so it has to let go of it before the
        // request can be destroyed.
        HTTPTransferRegistry::remove(&m_state);
        m_errorMessage = std::string("cannot start the worker: ") + e.what();
        m_curlState.store(kWorkerNotStarted, std::memory_order_release);
        m_state.store(kCCHTTPRequestStateFailed, std::memory_order_release);
        // Comes after the last member is written, since it gives up the reference taken above.
        endInFlight();
        return false;
    }

    // A worker that has already finished is not missed: the first update() finds its outcome in
    // m_state.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    return true;
}

void CCHTTPRequest::cancel()
{
    // The delegate hears nothing after a cancel, whereas a script listener is still told
    // "cancelled" by update() when the request had been started.
    m_delegate = nullptr;
    // Set before the state changes, so that a worker whose own exchange fails because of this
    // cancel also sees the flag and leaves the state alone.
    m_cancelRequested.store(true, std::memory_order_release);
    int expected = kCCHTTPRequestStateIdle;
    // Only an idle or in-progress request becomes cancelled; a finished one keeps its outcome. A
    // failed exchange overwrites expected with the state it found, which is why it is set again
    // before the second try.
    if (!m_state.compare_exchange_strong(expected, kCCHTTPRequestStateCancelled, std::memory_order_acq_rel))
    {
        expected = kCCHTTPRequestStateInProgress;
        m_state.compare_exchange_strong(expected, kCCHTTPRequestStateCancelled, std::memory_order_acq_rel);
    }
}

int CCHTTPRequest::getState()
{
    return m_state.load(std::memory_order_acquire);
}

int CCHTTPRequest::getResponseStatusCode()
{
    if (!requireCompleted(nullptr))
    {
        return 0;
    }
    return static_cast<int>(m_responseCode);
}

std::string CCHTTPRequest::getResponseHeadersString()
{
    if (workerRunning())
    {
        return std::string();  // still being written by the worker
    }
    std::string all;
    // The lines keep their own line ends, and those of every response in a redirect chain are
    // included, in order of arrival.
    for (const std::string& line : m_responseHeaders)
    {
        all += line;
    }
    return all;
}

std::string CCHTTPRequest::getResponseString()
{
    if (!requireCompleted("getResponseString"))
    {
        return std::string();
    }
    // Stops at the first zero byte of the body; getResponseDataLua() returns all of it. The buffer
    // is null when no body arrived.
    return m_responseBuffer ? std::string(reinterpret_cast<const char*>(m_responseBuffer)) : std::string();
}

int CCHTTPRequest::getResponseDataLua(lua_State* L)
{
    if (!requireCompleted("getResponseDataLua"))
    {
        // A request that is not completed gives nil, while a completed one with an empty body
        // gives an empty string.
        return LuaResultState::pushBytes(L, nullptr, 0);
    }
    L = LuaResultState::prepare(L);
    lua_pushlstring(L, m_responseBuffer ? reinterpret_cast<const char*>(m_responseBuffer) : "",
                    m_responseDataLength);
    return 1;
}

int CCHTTPRequest::getResponseDataLength()
{
    if (!requireCompleted(nullptr))
    {
        return 0;
    }
    return static_cast<int>(m_responseDataLength);
}

int CCHTTPRequest::saveResponseData(const char* filename)
{
    if (!requireCompleted("saveResponseData"))
    {
        return 0;
    }
    CCAssertOrReturn(filename, "CCHTTPRequest::saveResponseData() - open file failure", 0);
    std::string cause;
    FILE* fp = host::HostFiles::createRegularFile(filename, cause);
    if (!fp)
    {
        const std::string message =
            std::string("CCHTTPRequest::saveResponseData() - open file failure: ") + filename + " (" + cause + ")";
        ccAssertFailed(message.c_str());
        return 0;
    }
    if (m_responseDataLength > 0)
    {
        std::fwrite(m_responseBuffer, 1, m_responseDataLength, fp);
    }
    std::fclose(fp);
    return static_cast<int>(m_responseDataLength);
}

bool CCHTTPRequest::workerRunning() const
{
    return m_curlState.load(std::memory_order_acquire) == kWorkerRunning;
}

int CCHTTPRequest::getErrorCode()
{
    // The worker writes the code and message without a lock, so they are read only while it is not
    // running.
    return workerRunning() ? 0 : m_errorCode;
}

std::string CCHTTPRequest::getErrorMessage()
{
    return workerRunning() ? std::string() : m_errorMessage;
}

void CCHTTPRequest::update(float dt)
{
    // Read once, so that one call acts on a single state even if the worker finishes or a cancel
    // arrives in the middle.
    const int state = m_state.load(std::memory_order_acquire);
    if (state == kCCHTTPRequestStateInProgress)
    {
        if (m_listener)
        {
            notifyListener("inprogress", true);
        }
        return;
    }

    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    // Ends the per-frame calls before anyone is told, so that the outcome is reported once.
    scheduler->unscheduleAllForTarget(this);
    if (m_curlState.load(std::memory_order_acquire) != kWorkerNotStarted)
    {
        // A cancelled request can get here while its worker is still inside the transfer. The
        // reference is therefore dropped not now but by checkCURLState(), which looks again each
        // frame until the worker is done.
        scheduler->scheduleSelector(schedule_selector(CCHTTPRequest::checkCURLState), this, 0, false);
    }
    if (m_delegate)
    {
        if (state == kCCHTTPRequestStateCompleted)
        {
            m_delegate->requestFinished(this);
        }
        else
        {
            m_delegate->requestFailed(this);
        }
    }
    if (m_listener)
    {
        const char* name = state == kCCHTTPRequestStateCompleted   ? "completed"
                           : state == kCCHTTPRequestStateCancelled ? "cancelled"
                           : state == kCCHTTPRequestStateFailed    ? "failed"
                                                                   : "unknown";
        notifyListener(name, false);
    }
}

void CCHTTPRequest::checkCURLState(float dt)
{
    if (m_curlState.load(std::memory_order_acquire) == kWorkerRunning)
    {
        return;
    }
    // Unscheduled first, because endInFlight() may release the last reference and destroy this
    // object.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
    endInFlight();
}

void CCHTTPRequest::endInFlight()
{
    // Both checkCURLState() and the shutdown path can get here; the flag makes sure the reference
    // is released once.
    if (!m_inFlight)
    {
        return;
    }
    m_inFlight = false;
    std::vector<CCHTTPRequest*>& requests = inFlightRequests();
    // The search finds an entry because start() sets m_inFlight and adds to the list together, and
    // only this method undoes either.
    requests.erase(std::find(requests.begin(), requests.end(), this));
    // May destroy the object, so no member may be touched after it.
    release();
}

void CCHTTPRequest::endAllInFlight()
{
    // A copy: each request that ends leaves the list.
    const std::vector<CCHTTPRequest*> requests = inFlightRequests();
    for (CCHTTPRequest* request : requests)
    {
        // The cancel makes the next onProgress() call abort the transfer, which lets the join
        // succeed. A request whose worker does not end within the limit keeps its reference, since
        // that worker still uses the object.
        request->cancel();
        // A worker let go by an earlier shutdown counts only once its body has returned.
        if (request->m_worker.joinWithin(ShutdownRegistry::kWorkerLimit) && request->m_worker.ended())
        {
            request->endInFlight();
        }
    }
}

void CCHTTPRequest::notifyListener(const char* name, bool withProgress)
{
    // The listener may release the request; the update that called it goes on after it.
    CCObjectHold hold(this);
    CCLuaValueDict event;
    event["name"] = CCLuaValue::stringValue(name);
    if (withProgress)
    {
        // A float holds whole numbers exactly up to 16777216, so larger byte counts may reach the
        // script rounded.
        event["dltotal"] = CCLuaValue::floatValue(static_cast<float>(m_dltotal.load(std::memory_order_acquire)));
        event["dlnow"] = CCLuaValue::floatValue(static_cast<float>(m_dlnow.load(std::memory_order_acquire)));
        event["ultotal"] = CCLuaValue::floatValue(static_cast<float>(m_ultotal.load(std::memory_order_acquire)));
        event["ulnow"] = CCLuaValue::floatValue(static_cast<float>(m_ulnow.load(std::memory_order_acquire)));
    }
    event["request"] = CCLuaValue::ccobjectValue(this, "CCHTTPRequest");
    CCLuaEngine::defaultEngine()->getLuaStack()->callHandler(
        m_listener, [&event](CCLuaPushScope& lua) { lua.pushCCLuaValueDict(event); });
}

// Worker thread.

void* CCHTTPRequest::requestCURL(void* userdata)
{
    static_cast<CCHTTPRequest*>(userdata)->onRequest();
    return nullptr;
}

size_t CCHTTPRequest::writeDataCURL(void* buffer, size_t size, size_t count, void* userdata)
{
    // libcurl ends the transfer when the returned count differs from the size * count bytes it
    // delivered; onWriteData() uses this to stop an oversized body.
    return static_cast<CCHTTPRequest*>(userdata)->onWriteData(buffer, size * count);
}

size_t CCHTTPRequest::writeHeaderCURL(void* buffer, size_t size, size_t count, void* userdata)
{
    return static_cast<CCHTTPRequest*>(userdata)->onWriteHeader(buffer, size * count);
}

int CCHTTPRequest::progressCURL(void* userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                curl_off_t ulnow)
{
    return static_cast<CCHTTPRequest*>(userdata)->onProgress(static_cast<double>(dltotal), static_cast<double>(dlnow),
                                                             static_cast<double>(ultotal), static_cast<double>(ulnow));
}

// The worker's whole run: encode the fields, build the header list, perform the transfer, collect
// status and cookies, free the curl objects, then publish the outcome. The response fields are
// plain members, so they must all be written before m_state and m_curlState are stored at the end.
void CCHTTPRequest::onRequest()
{
    if (!m_postFields.empty())
    {
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        std::string body;
        for (const auto& field : m_postFields)
        {
            char* key = curl_easy_escape(m_curl, field.first.c_str(), 0);
            char* value = curl_easy_escape(m_curl, field.second.c_str(), 0);
            if (key && value)
            {
                // Each pair ends in "&", the last one too: a field q with the value "a b" gives
                // "q=a%20b&".
                body.append(key).append("=").append(value).append("&");
            }
            curl_free(key);
            curl_free(value);
        }
        // The encoded values replace a raw body set before them; its size must not apply.
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        // The copying option is needed because body is destroyed at the end of this block, before
        // the transfer runs.
        curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    curl_slist* headers = nullptr;
    for (const std::string& header : m_headers)
    {
        // On failure the append returns null and leaves the list as it was, so only that one
        // header is lost.
        curl_slist* grown = curl_slist_append(headers, header.c_str());
        if (grown)
        {
            headers = grown;
        }
    }
    if (m_form)
    {
        curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, m_form);
    }
    // The handle only points to the list, which therefore lives until after the handle is cleaned
    // up below.
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(m_curl);

    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &m_responseCode);
    if (m_bodyTooLong)
    {
        char* effective = nullptr;
        curl_easy_getinfo(m_curl, CURLINFO_EFFECTIVE_URL, &effective);
        CCLog("CCHTTPRequest - the response body of %s is longer than %zu bytes; the request fails",
              loggableUrl(effective ? effective : "").c_str(), m_maxBodyBytes);
        // The part received before the cap was hit is dropped, so a failed request does not hold
        // on to a truncated body.
        std::free(m_responseBuffer);
        m_responseBuffer = nullptr;
        m_responseBufferCapacity = 0;
        m_responseDataLength = 0;
    }
    curl_slist* cookies = nullptr;
    // The cookie list belongs to the handle and must be read before the cleanup below; each entry
    // is one cookie in the Netscape cookie-file format.
    if (curl_easy_getinfo(m_curl, CURLINFO_COOKIELIST, &cookies) == CURLE_OK && cookies)
    {
        for (curl_slist* c = cookies; c; c = c->next)
        {
            m_responseCookies.append(c->data).append("\n");
        }
        curl_slist_free_all(cookies);
    }
    curl_easy_cleanup(m_curl);
    m_curl = nullptr;
    if (m_form)
    {
        // Freed after the handle, which refers to the form as its body.
        curl_mime_free(m_form);
        m_form = nullptr;
    }
    curl_slist_free_all(headers);

    m_errorCode = code;
    m_errorMessage = code == CURLE_OK ? std::string() : std::string(curl_easy_strerror(code));
    // A request cancelled by its caller stays cancelled.
    int seen = kCCHTTPRequestStateInProgress;
    const int outcome = code == CURLE_OK ? kCCHTTPRequestStateCompleted : kCCHTTPRequestStateFailed;
    // The exchange fails when the state is no longer in progress. If cancel() caused that, the
    // cancelled state stays; if it was changed without cancel(), the real outcome is stored over
    // it.
    if (!m_state.compare_exchange_strong(seen, outcome, std::memory_order_acq_rel)
        && !m_cancelRequested.load(std::memory_order_acquire))
    {
        m_state.store(outcome, std::memory_order_release);
    }
    // Done before the finished flag is stored, because after that flag the main thread may drop
    // the reference, and the registry must not keep the address of m_state.
    HTTPTransferRegistry::remove(&m_state);
    m_curlState.store(kWorkerFinished, std::memory_order_release);
}

size_t CCHTTPRequest::onWriteData(const void* data, size_t n)
{
    // The bytes arrive decoded, so the cap bounds what an inflating answer grows to.
    if (n > m_maxBodyBytes - m_responseDataLength || n > SIZE_MAX - m_responseDataLength - 1)
    {
        m_bodyTooLong = true;
        return 0;  // the transfer fails with a write error
    }
    const size_t needed = m_responseDataLength + n + 1;
    if (needed > m_responseBufferCapacity)
    {
        // Geometric growth: fixed steps would copy the body over and over on large downloads.
        const size_t steps = (needed + kBodyGrowth - 1) / kBodyGrowth;
        // A first write of 1000 bytes needs 1001 and gets 32768. If the body then reaches 100000
        // bytes, 100001 rounds up to 131072, more than the doubled 65536, so 131072 is taken.
        const size_t minimum = steps * kBodyGrowth;
        const size_t doubled = m_responseBufferCapacity <= SIZE_MAX / 2 ? m_responseBufferCapacity * 2 : minimum;
        size_t capacity = doubled > minimum ? doubled : minimum;
        void* grown = std::realloc(m_responseBuffer, capacity);
        // When memory for the doubled size is lacking, the smallest sufficient size is tried. A
        // failed realloc leaves the old block valid, and m_responseBuffer still owns it.
        if (!grown && capacity > minimum)
        {
            capacity = minimum;
            grown = std::realloc(m_responseBuffer, capacity);
        }
        if (!grown)
        {
            return 0;  // the transfer fails with a write error
        }
        m_responseBuffer = static_cast<unsigned char*>(grown);
        m_responseBufferCapacity = capacity;
    }
    std::memcpy(m_responseBuffer + m_responseDataLength, data, n);
    m_responseDataLength += n;
    // The zero is not counted in the length; getResponseString() depends on it to find the end.
    m_responseBuffer[m_responseDataLength] = 0;
    return n;
}

size_t CCHTTPRequest::onWriteHeader(const void* data, size_t n)
{
    // libcurl delivers one whole header line per call, without a terminating zero, so the length
    // has to be passed.
    m_responseHeaders.emplace_back(static_cast<const char*>(data), n);
    return n;
}

int CCHTTPRequest::onProgress(double dltotal, double dlnow, double ultotal, double ulnow)
{
    m_dltotal.store(dltotal, std::memory_order_release);
    m_dlnow.store(dlnow, std::memory_order_release);
    m_ultotal.store(ultotal, std::memory_order_release);
    m_ulnow.store(ulnow, std::memory_order_release);
    // A nonzero result makes libcurl abort the transfer, so a cancel takes effect at the next
    // progress call.
    return m_state.load(std::memory_order_acquire) == kCCHTTPRequestStateCancelled ? 1 : 0;
}

// Shortens a URL for the log by removing the query, the fragment and the login part. For example,
// "u:p@h/a?k=1" is cut at index 7, the authority ends at 5, the "@" is at 3, and "h/a?…" remains.
std::string CCHTTPRequest::loggableUrl(const std::string& url)
{
    std::string out = url;
    const size_t query = out.find('?');
    const size_t fragment = out.find('#');
    // A missing character yields npos, the largest value, so the comparison picks whichever of the
    // two comes first. Cutting before the login search keeps an "@" or "/" in the query out of it.
    const size_t cut = query < fragment ? query : fragment;
    if (cut != std::string::npos)
    {
        out = out.substr(0, cut) + (cut == query ? "?\u2026" : "");
    }
    // user:password@ before the host
    const size_t scheme = out.find("://");
    const size_t authorityStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t authorityEnd = out.find('/', authorityStart);
    // Takes the last "@" up to the first slash after the scheme; one that appears later, in the
    // path, is left alone.
    const size_t at = out.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
    if (at != std::string::npos && at >= authorityStart && (authorityEnd == std::string::npos || at < authorityEnd))
    {
        out.erase(authorityStart, at + 1 - authorityStart);
    }
    return out;
}

}  // namespace extra
}  // namespace lantern
