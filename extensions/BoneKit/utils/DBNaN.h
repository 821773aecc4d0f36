#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_DBNAN_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_DBNAN_H

namespace boneKit {

/** Marks an absent value: a NaN with all 32 bits set. */
constexpr float NaN = -__builtin_nanf("0x7fffff");

/** True when the value is NaN (neither greater than 0 nor less than or equal to 0). */
inline bool isNaN(float value)
{
    return !(value > 0) && !(value <= 0);
}

}  // namespace boneKit

#endif
