#ifndef LANTERN_PLATFORM_CCCOMMON_H
#define LANTERN_PLATFORM_CCCOMMON_H

#include <type_traits>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Longest message CCLog writes, in characters; longer ones are cut.
static const unsigned int kMaxLogLen = 16 * 1024;

/** Which lines the log writes: warnings and errors always; the engine's lines about its normal
 *  operation only at kCCLogLevelDebug. The default is kCCLogLevelWarning. */
enum ccLogLevel
{
    kCCLogLevelWarning,
    kCCLogLevelDebug,
};

void CCLogSetLevel(ccLogLevel level);
ccLogLevel CCLogGetLevel();

/** Writes "Lantern: ", the formatted message (at most 16,383 characters) and a line end at once
 *  and flushes them; a message that begins with "lantern: " has that part folded into the
 *  prefix. A message of up to 1,023 characters needs no memory. */
void CCLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

/** CCLog for a line about normal operation: written only at kCCLogLevelDebug. */
void CCLogDebug(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

/** Writes "Lantern: " and the text at once and flushes them; texts over 64 KiB are cut to their
 *  first 16 KiB. */
void CCLuaLog(const char* pszText);

/** Shows a native alert with one "OK" button; returns at once. */
void CCMessageBox(const char* pszMsg, const char* pszTitle);

/** Reports a broken engine contract: offered to the script engine first,
 *  then logged as "Assert failed: %s" when the engine does not take it. */
void ccAssertFailed(const char* msg);

/** An assertion's text as given; an empty literal does not compile: a refusal names what it
 *  refuses. */
template <typename Text> constexpr const char* ccAssertText(const Text& text)
{
    if constexpr (std::is_array<Text>::value)
    {
        static_assert(std::extent<Text>::value > 1, "an assertion's text names what it refuses");
    }
    return text;
}

NS_CC_END

// Reports a broken contract; the caller decides what the operation leaves behind.
#define CCAssert(cond, msg)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
        {                                                                                                              \
            ::lantern::ccAssertFailed(::lantern::ccAssertText(msg));                                                   \
        }                                                                                                              \
    } while (0)

// Reports a broken contract and leaves the function (with the given value, if any).
#define CCAssertOrReturn(cond, msg, ...)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
        {                                                                                                              \
            ::lantern::ccAssertFailed(::lantern::ccAssertText(msg));                                                   \
            return __VA_ARGS__;                                                                                        \
        }                                                                                                              \
    } while (0)

#define CCLOG(...) ::lantern::CCLog(__VA_ARGS__)
#define CCLOGINFO(...) ::lantern::CCLogDebug(__VA_ARGS__)
#define CCLOGWARN(...) ::lantern::CCLog(__VA_ARGS__)
#define CCLOGERROR(...) ::lantern::CCLog(__VA_ARGS__)

#endif
