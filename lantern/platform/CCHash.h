#ifndef LANTERN_PLATFORM_CCHASH_H
#define LANTERN_PLATFORM_CCHASH_H

#include <cstdint>
#include <typeinfo>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** 32-bit case-insensitive hash: the FNV-1 step from 0 over upper-cased bytes. */
uint32_t _Hash(const char* text);

/** Class id of a run-time type: _Hash of its mangled name. */
inline uint32_t class_hash_code(const std::type_info& info)
{
    return _Hash(info.name());
}

NS_CC_END

#endif
