#ifndef LANTERN_SUPPORT_CCUTILS_H
#define LANTERN_SUPPORT_CCUTILS_H

#include <climits>
#include <cmath>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The smallest power of two that is at least x, for x from 1 to 2^32; 0 gives 0. */
unsigned long ccNextPOT(unsigned long x);

/** v truncated to an int: NaN gives 0, values beyond the int range saturate. */
inline int ccSaturatingInt(double v)
{
    if (std::isnan(v))
    {
        return 0;
    }
    if (v >= 2147483647.0)
    {
        return INT_MAX;
    }
    if (v <= -2147483648.0)
    {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

NS_CC_END

#endif
