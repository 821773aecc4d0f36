#ifndef LANTERN_PLATFORM_CCVERSION_H
#define LANTERN_PLATFORM_CCVERSION_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The engine's version text. */
const char* lanternVersion();

NS_CC_END

#endif
