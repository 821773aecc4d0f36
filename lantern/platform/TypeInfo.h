#ifndef LANTERN_PLATFORM_TYPEINFO_H
#define LANTERN_PLATFORM_TYPEINFO_H

#include <cstdint>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** A class id: the case-insensitive hash of the class's run-time type name. */
class TypeInfo
{
public:
    virtual ~TypeInfo() {}
    virtual uint32_t getClassTypeInfo() = 0;
};

NS_CC_END

#endif
