#ifndef LANTERN_TESTS_SUPPORT_SCOPEDDECODELIMITS_H
#define LANTERN_TESTS_SUPPORT_SCOPEDDECODELIMITS_H

#include "support/ccDecodeLimits.h"

namespace lantern {
namespace test {

/** Replaces the decode limits while alive; the defaults come back afterwards. */
class ScopedDecodeLimits
{
public:
    explicit ScopedDecodeLimits(const ccDecodeLimits& limits) : m_saved(ccGetDecodeLimits())
    {
        ccSetDecodeLimits(limits);
    }
    ~ScopedDecodeLimits() { ccSetDecodeLimits(m_saved); }

private:
    ccDecodeLimits m_saved;
};

}  // namespace test
}  // namespace lantern

#endif
