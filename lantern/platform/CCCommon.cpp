#include "platform/CCCommon.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/linux/HostAlerts.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

namespace {
const size_t kLogBufferSize = kMaxLogLen + 1;
const size_t kLuaLogWhole = 64 * 1024;
// The engine's own messages that carry the log's prefix in their text.
const char kOwnPrefix[] = "lantern: ";

std::atomic<int> s_logLevel{kCCLogLevelWarning};

void writeLine(const char* pszFormat, va_list ap)
{
    // A buffer per call: worker threads log too.
    std::vector<char> buffer(kLogBufferSize, '\0');
    vsnprintf(buffer.data(), kMaxLogLen, pszFormat, ap);
    const char* text = buffer.data();
    if (strncmp(text, kOwnPrefix, sizeof kOwnPrefix - 1) == 0)
    {
        text += sizeof kOwnPrefix - 1;
    }
    fputs("Lantern: ", stdout);
    fputs(text, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}
}

void CCLogSetLevel(ccLogLevel level)
{
    s_logLevel.store(level, std::memory_order_relaxed);
}

ccLogLevel CCLogGetLevel()
{
    return static_cast<ccLogLevel>(s_logLevel.load(std::memory_order_relaxed));
}

void CCLog(const char* pszFormat, ...)
{
    va_list ap;
    va_start(ap, pszFormat);
    writeLine(pszFormat, ap);
    va_end(ap);
}

void CCLogDebug(const char* pszFormat, ...)
{
    if (CCLogGetLevel() < kCCLogLevelDebug)
    {
        return;
    }
    va_list ap;
    va_start(ap, pszFormat);
    writeLine(pszFormat, ap);
    va_end(ap);
}

void CCLuaLog(const char* pszText)
{
    if (!pszText)
    {
        pszText = "";
    }
    fputs("Lantern: ", stdout);
    size_t len = strlen(pszText);
    if (len > kLuaLogWhole)
    {
        printf("Lantern: [WARNING] log too long, max size is %0.2fKB, actual size is %0.2fKB\n",
               16.0, len / 1024.0);
        std::vector<char> buffer(kLogBufferSize, '\0');
        memcpy(buffer.data(), pszText, kMaxLogLen);
        fputs(buffer.data(), stdout);
        fputc('\n', stdout);
    }
    else
    {
        fputs(pszText, stdout);
        fputc('\n', stdout);
    }
}

void CCMessageBox(const char* pszMsg, const char* pszTitle)
{
    host::HostAlerts::shared().show(pszTitle ? pszTitle : "", pszMsg ? pszMsg : "");
}

void ccAssertFailed(const char* msg)
{
    if (!msg)
    {
        msg = "";
    }
    if (!cc_assert_script_compatible(msg) && msg[0] != '\0')
    {
        CCLog("Assert failed: %s", msg);
    }
}

NS_CC_END
