#ifndef LANTERN_PLATFORM_TYPEINFO_H
#define LANTERN_PLATFORM_TYPEINFO_H

// The class-id interface lives in CCTypeInfo.h; this name is kept for its includers.
#include "platform/CCTypeInfo.h"

#endif
