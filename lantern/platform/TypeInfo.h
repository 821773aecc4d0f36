#ifndef LANTERN_PLATFORM_TYPEINFO_H
#define LANTERN_PLATFORM_TYPEINFO_H

#include "platform/CCTypeInfo.h"

#endif
