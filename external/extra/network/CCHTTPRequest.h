#ifndef LANTERN_EXTERNAL_EXTRA_NETWORK_CCHTTPREQUEST_H
#define LANTERN_EXTERNAL_EXTRA_NETWORK_CCHTTPREQUEST_H

#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <lua.hpp>

#include "cocoa/ccCreateIfInit.h"
#include "cocoa/CCObject.h"
#include "support/OwnedThread.h"
#include "external/extra/network/CCHTTPRequestDelegate.h"

namespace lantern {
namespace extra {

enum
{
    kCCHTTPRequestMethodGET = 0,
    kCCHTTPRequestMethodPOST = 1,
};

enum
{
    kCCHTTPRequestAcceptEncodingIdentity = 0,
    kCCHTTPRequestAcceptEncodingGzip = 1,
    kCCHTTPRequestAcceptEncodingDeflate = 2,
};

enum
{
    kCCHTTPRequestStateIdle = 0,
    kCCHTTPRequestStateCleared = 1,
    kCCHTTPRequestStateInProgress = 2,
    kCCHTTPRequestStateCompleted = 3,
    kCCHTTPRequestStateCancelled = 4,
    kCCHTTPRequestStateFailed = 5,
};

/**
 * One HTTP or HTTPS request. It is configured and started on the main thread; the transfer
 * runs on a worker thread the request owns and polls once per frame. Progress
 * and the outcome go to a delegate or to a Lua listener (a handler id).
 *
 * Only http and https are fetched, redirects included (at most 30); the server's certificate
 * and host name are verified.
 */
class CCHTTPRequest : public CCObject
{
public:
    static CCHTTPRequest* createWithUrl(CCHTTPRequestDelegate* delegate, const char* url,
                                        int method = kCCHTTPRequestMethodGET);
    static CCHTTPRequest* createWithUrlLua(int listener, const char* url, int method = kCCHTTPRequestMethodGET);

    ~CCHTTPRequest() override;

    bool initWithDelegate(CCHTTPRequestDelegate* delegate, const char* url, int method);
    bool initWithListener(int listener, const char* url, int method);
    bool initWithUrl(const char* url, int method);

    // Settings; all but getRequestUrl and getCookieString need an idle request.
    void setRequestUrl(const char* url);
    std::string getRequestUrl();
    /** A header line holding CR, LF or a zero byte is refused (an engine assertion): it would
     *  end the line early and start another. A length (a Lua string's) lets a zero byte show;
     *  0 takes the text up to its first zero byte. */
    void addRequestHeader(const char* header, size_t length = 0);
    void addPOSTValue(const char* key, const char* value);
    void setPOSTData(const char* data, size_t len = 0);
    void addFormFile(const char* name, const char* filePath, const char* contentType = "application/octet-stream");
    void addFormContents(const char* name, const char* value);
    /** Refused as addRequestHeader refuses a header. */
    void setCookieString(const char* cookie, size_t length = 0);
    std::string getCookieString();
    void setAcceptEncoding(int acceptEncoding);
    void setTimeout(int timeout);

    /** False, with a log line, when the request is not idle or its worker cannot start; a
     *  request whose worker cannot start is failed and holds nothing. */
    bool start();
    void cancel();
    int getState();

    // Response; all but the headers and the error need a completed request.
    int getResponseStatusCode();
    std::string getResponseHeadersString();
    std::string getResponseString();
    /** Pushes the whole body (zero bytes included) onto L, or the default engine's state. */
    int getResponseDataLua(lua_State* L = nullptr);
    int getResponseDataLength();
    int saveResponseData(const char* filename);
    int getErrorCode();
    std::string getErrorMessage();

    void update(float dt) override;
    void checkCURLState(float dt);

    // Worker-thread entry points; userdata is the request.
    static void* requestCURL(void* userdata);
    static size_t writeDataCURL(void* buffer, size_t size, size_t count, void* userdata);
    static size_t writeHeaderCURL(void* buffer, size_t size, size_t count, void* userdata);
    static int progressCURL(void* userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                            curl_off_t ulnow);

    /** The URL as it may be logged: no user information, and a query shown as "?…". */
    static std::string loggableUrl(const std::string& url);

    /** The worker's stack. The system's default (8 MiB of address space, usually) would let a
     *  few hundred requests in flight fill a 4 GiB address space; a transfer (TLS, decoding, the
     *  callbacks) was measured to need under 20 KiB on top of the thread's static TLS (about
     *  127 KiB), under the sanitizers too. Names are resolved on the library's own threads. */
    static constexpr size_t kWorkerStackBytes = 512 * 1024;

    /** Setting: the longest response body kept, counted after content decoding. */
    static const char* const kMaxBodyBytesKey;
    static const size_t kDefaultMaxBodyBytes = 64u * 1024 * 1024;

private:
    CCHTTPRequest();
    friend class lantern::CCCreateAccess;

    bool requireIdle(const char* operation);
    /** Until the worker ends, the response and error fields are its own. */
    bool workerRunning() const;
    bool requireCompleted(const char* operation);
    void onRequest();
    size_t onWriteData(const void* data, size_t n);
    size_t onWriteHeader(const void* data, size_t n);
    int onProgress(double dltotal, double dlnow, double ultotal, double ulnow);
    void notifyListener(const char* name, bool withProgress);
    void cleanup();
    /** Gives back the reference start() took (once), after the worker has ended. */
    void endInFlight();
    /** At the end of the process, for the requests still in flight (the director's end
     *  unschedules the check that would give their references back): each is cancelled, and
     *  one whose worker ends in time gives back its reference. */
    static void endAllInFlight();

    std::string m_url;
    CCHTTPRequestDelegate* m_delegate = nullptr;  // weak: a native delegate, which cancels the request before it ends
    int m_listener = 0;
    std::atomic<int> m_curlState{0};
    CURL* m_curl = nullptr;
    curl_mime* m_form = nullptr;
    std::atomic<int> m_state{kCCHTTPRequestStateIdle};
    int m_errorCode = 0;
    std::string m_errorMessage;
    std::map<std::string, std::string> m_postFields;
    std::vector<std::string> m_headers;
    char* m_postData = nullptr;
    size_t m_postDataLen = 0;
    long m_responseCode = 0;
    std::vector<std::string> m_responseHeaders;
    unsigned char* m_responseBuffer = nullptr;
    size_t m_responseBufferCapacity = 0;
    size_t m_responseDataLength = 0;
    size_t m_maxBodyBytes = kDefaultMaxBodyBytes;
    bool m_bodyTooLong = false;  // worker only
    /** Set by cancel(): the state stays cancelled once the worker ends. A cancellation at
     *  process exit (the transfer registry) ends as failed. */
    std::atomic<bool> m_cancelRequested{false};
    std::string m_responseCookies;
    std::atomic<double> m_dltotal{0};
    std::atomic<double> m_dlnow{0};
    std::atomic<double> m_ultotal{0};
    std::atomic<double> m_ulnow{0};
    // At the end of the process the transfer registry's step cancels it.
    OwnedThread m_worker;
    // Main thread: start() has taken the reference endInFlight() gives back.
    bool m_inFlight = false;

    static unsigned int s_id;
};

}  // namespace extra
}  // namespace lantern

#endif
