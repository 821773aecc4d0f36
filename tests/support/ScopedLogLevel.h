#ifndef LANTERN_TESTS_SUPPORT_SCOPEDLOGLEVEL_H
#define LANTERN_TESTS_SUPPORT_SCOPEDLOGLEVEL_H

#include "platform/CCCommon.h"

namespace lantern {
namespace test {

/** Sets the log level while alive (debug by default, for tests that read the engine's lines
 *  about its normal operation); the earlier level comes back afterwards. */
class ScopedLogLevel
{
public:
    explicit ScopedLogLevel(ccLogLevel level = kCCLogLevelDebug) : m_saved(CCLogGetLevel()) { CCLogSetLevel(level); }
    ~ScopedLogLevel() { CCLogSetLevel(m_saved); }
    ScopedLogLevel(const ScopedLogLevel&) = delete;
    ScopedLogLevel& operator=(const ScopedLogLevel&) = delete;

private:
    ccLogLevel m_saved;
};

}  // namespace test
}  // namespace lantern

#endif
