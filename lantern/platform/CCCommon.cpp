#include "platform/CCCommon.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/linux/HostAlerts.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

namespace {
const size_t kLuaLogWhole = 64 * 1024;
// Room for most lines without allocating: a memory error still reaches the log.
const size_t kShortLine = 1024;
// The engine's own messages that carry the log's prefix in their text.
const char kOwnPrefix[] = "lantern: ";
const char kLinePrefix[] = "Lantern: ";

std::atomic<int> s_logLevel{kCCLogLevelWarning};

// One line, whole and at once: the stream is flushed, so that a redirected log has every line
// written so far, in the order of the writes to either stream.
void writeText(const char* text, size_t length)
{
    flockfile(stdout);
    fwrite_unlocked(kLinePrefix, 1, sizeof kLinePrefix - 1, stdout);
    fwrite_unlocked(text, 1, length, stdout);
    fputc_unlocked('\n', stdout);
    fflush_unlocked(stdout);
    funlockfile(stdout);
}

void writeLine(const char* pszFormat, va_list ap)
{
    va_list again;
    va_copy(again, ap);
    char shortLine[kShortLine];
    const int needed = vsnprintf(shortLine, sizeof shortLine, pszFormat, ap);
    const char* text = shortLine;
    std::unique_ptr<char[]> longLine;
    if (needed >= static_cast<int>(sizeof shortLine))
    {
        // At most kMaxLogLen - 1 characters; cut at the short buffer when there is no memory.
        const size_t size = std::min(static_cast<size_t>(needed) + 1, static_cast<size_t>(kMaxLogLen));
        longLine.reset(new (std::nothrow) char[size]);
        if (longLine)
        {
            vsnprintf(longLine.get(), size, pszFormat, again);
            text = longLine.get();
        }
    }
    va_end(again);
    if (needed < 0)
    {
        shortLine[0] = '\0';
    }
    if (strncmp(text, kOwnPrefix, sizeof kOwnPrefix - 1) == 0)
    {
        text += sizeof kOwnPrefix - 1;
    }
    writeText(text, strlen(text));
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
    const size_t len = strlen(pszText);
    if (len > kLuaLogWhole)
    {
        // The warning follows the first prefix on its line; then the text's first kMaxLogLen bytes.
        flockfile(stdout);
        fwrite_unlocked(kLinePrefix, 1, sizeof kLinePrefix - 1, stdout);
        fprintf(stdout, "Lantern: [WARNING] log too long, max size is %0.2fKB, actual size is %0.2fKB\n", 16.0,
                len / 1024.0);
        fwrite_unlocked(pszText, 1, kMaxLogLen, stdout);
        fputc_unlocked('\n', stdout);
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    else
    {
        writeText(pszText, len);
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
