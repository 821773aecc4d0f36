/*
 * Rounds integers up to powers of two and converts floats to int with saturation.
 */
#include "support/ccUtils.h"

#include <climits>
#include <cmath>

NS_CC_BEGIN

unsigned long ccNextPOT(unsigned long x)
{
    // Subtracting first keeps exact powers: 8 becomes 7 and returns 8, while 5 becomes 4, fills to
    // 7 and returns 8.
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

int ccSaturatingInt(float v)
{
    if (std::isnan(v))
    {
        return 0;
    }
    if (v >= 2147483648.0f)
    {
        return INT_MAX;
    }
    if (v <= -2147483648.0f)
    {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

NS_CC_END
