#ifndef LANTERN_PLATFORM_CCTYPEINFO_H
#define LANTERN_PLATFORM_CCTYPEINFO_H

#include <cstdint>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Class identity: a 32-bit id, the case-insensitive hash of the run-time type name. */
class TypeInfo
{
public:
    virtual ~TypeInfo() {}
    virtual uint32_t getClassTypeInfo() = 0;
};

NS_CC_END

#endif
