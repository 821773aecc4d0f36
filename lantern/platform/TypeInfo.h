#ifndef LANTERN_PLATFORM_TYPEINFO_H
#define LANTERN_PLATFORM_TYPEINFO_H

// The class id interface has one definition; this name is kept for the files that include it.
#include "platform/CCTypeInfo.h"

#endif
