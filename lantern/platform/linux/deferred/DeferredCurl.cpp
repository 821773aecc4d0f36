// The HTTP client library, opened on the first request.
#include <cstdarg>

#include <curl/curl.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Passes libcurl calls on to the library named by curlLibrary. Functions with fixed parameters
// take one macro entry each, but curl_easy_setopt and curl_easy_getinfo are variadic, and a
// va_list cannot be handed to a variadic function. Those two are written out, and each takes its
// single argument off the list before calling on.
LANTERN_DEFERRED_LIBRARY(curlLibrary, LANTERN_SONAME_CURL)

}  // namespace

extern "C" {

// curl_slist_append returns null on failure and leaves the old list allocated, so a caller must
// keep the old pointer until it has checked the result.
LANTERN_DEFERRED(curlLibrary, void, curl_easy_cleanup, (CURL * handle), (handle))
LANTERN_DEFERRED(curlLibrary, char*, curl_easy_escape, (CURL * handle, const char* string, int length),
                 (handle, string, length))
LANTERN_DEFERRED(curlLibrary, CURL*, curl_easy_init, (void), ())
LANTERN_DEFERRED(curlLibrary, CURLcode, curl_easy_perform, (CURL * handle), (handle))
LANTERN_DEFERRED(curlLibrary, const char*, curl_easy_strerror, (CURLcode code), (code))
LANTERN_DEFERRED(curlLibrary, void, curl_free, (void* p), (p))
LANTERN_DEFERRED(curlLibrary, void, curl_global_cleanup, (void), ())
LANTERN_DEFERRED(curlLibrary, CURLcode, curl_global_init, (long flags), (flags))
LANTERN_DEFERRED(curlLibrary, curl_mimepart*, curl_mime_addpart, (curl_mime * mime), (mime))
LANTERN_DEFERRED(curlLibrary, CURLcode, curl_mime_data, (curl_mimepart * part, const char* data, size_t size),
                 (part, data, size))
LANTERN_DEFERRED(curlLibrary, CURLcode, curl_mime_filedata, (curl_mimepart * part, const char* file), (part, file))
LANTERN_DEFERRED(curlLibrary, void, curl_mime_free, (curl_mime * mime), (mime))
LANTERN_DEFERRED(curlLibrary, curl_mime*, curl_mime_init, (CURL * handle), (handle))
LANTERN_DEFERRED(curlLibrary, CURLcode, curl_mime_name, (curl_mimepart * part, const char* name), (part, name))
LANTERN_DEFERRED(curlLibrary, CURLcode, curl_mime_type, (curl_mimepart * part, const char* type), (part, type))
LANTERN_DEFERRED(curlLibrary, curl_slist*, curl_slist_append, (curl_slist * list, const char* data), (list, data))
LANTERN_DEFERRED(curlLibrary, void, curl_slist_free_all, (curl_slist * list), (list))

// The option's number says the type of its one argument.
CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...)
{
    // Brings real into scope, so it must precede the calls below.
    LANTERN_DEFERRED_ADDRESS(curlLibrary, curl_easy_setopt);
    va_list args;
    va_start(args, option);
    CURLcode result;
    // The type bases rise in steps of 10000, so testing them in ascending order needs only the
    // upper bound: CURLOPT_TIMEOUT is 13 and takes the long branch.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        // The caller must pass a true long, such as 30L; reading an int as a long is undefined.
        result = real(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        // CURLOPT_URL, 10002, lands here.
        result = real(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = real(handle, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        // curl_off_t is 64 bits even where long is 32.
        result = real(handle, option, va_arg(args, curl_off_t));
    } else {
        result = real(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

// Every item takes a pointer to where its value goes.
CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...)
{
    LANTERN_DEFERRED_ADDRESS(curlLibrary, curl_easy_getinfo);
    va_list args;
    va_start(args, info);
    // The pointer type varies by item, long* for CURLINFO_RESPONSE_CODE but char** for
    // CURLINFO_EFFECTIVE_URL; libcurl picks the type from info.
    void* out = va_arg(args, void*);
    va_end(args);
    return real(handle, info, out);
}

}  // extern "C"
