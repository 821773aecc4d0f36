#ifndef LANTERN_PLATFORM_CCHASH_H
#define LANTERN_PLATFORM_CCHASH_H

#include <cstdint>
#include <typeinfo>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** 32-bit case-insensitive hash: the FNV-1 step from 0 over upper-cased bytes. */
uint32_t _Hash(const char* text);

/** The same hash under the name the action and audio class ids use. */
inline uint32_t getHashCodeByString(const char* text)
{
    return _Hash(text);
}

/** Class id of a run-time type: _Hash of its mangled name. */
inline uint32_t class_hash_code(const std::type_info& info)
{
    return _Hash(info.name());
}

NS_CC_END

#endif
