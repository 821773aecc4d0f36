#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_DBMATH_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_DBMATH_H

#include <cmath>
#include <cstdint>
#include <limits>

namespace boneKit {

/** The largest finite float; a time scale equal to it marks a clip that plays at once. */
constexpr float Infinite = std::numeric_limits<float>::max();

/** The integer part of value + 0.5, as a float (so −1.6 gives −1). */
inline float round(float value)
{
    return std::trunc(value + 0.5f);
}

/** Truncates toward zero into the 32-bit range; NaN gives 0. */
inline int32_t truncateToInt(double value)
{
    if (!(value == value))
    {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

}  // namespace boneKit

#endif
