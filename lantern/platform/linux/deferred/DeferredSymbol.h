#ifndef LANTERN_PLATFORM_LINUX_DEFERRED_DEFERREDSYMBOL_H
#define LANTERN_PLATFORM_LINUX_DEFERRED_DEFERREDSYMBOL_H

// Definitions of a library's functions that forward to the library opened on first use
// (HostSharedLibrary). The player links these instead of the library itself; the library's
// own header declares each function, so a definition whose type differs does not compile.

#include "platform/linux/HostSharedLibrary.h"

/** Defines `accessor()`, the library of that soname, opened on its first look-up. */
#define LANTERN_DEFERRED_LIBRARY(accessor, soname) \
    lantern::host::HostSharedLibrary& accessor() \
    { \
        static lantern::host::HostSharedLibrary library(soname); \
        return library; \
    }

/** The function's address in the library, looked up once. */
#define LANTERN_DEFERRED_ADDRESS(library, name) \
    static const auto real = reinterpret_cast<decltype(&(name))>((library)().require(#name))

/** Defines `ret name params` as a call of the library's own function with `args`. The name
 *  stands in parentheses so that a function-like macro of the same name does not expand. */
#define LANTERN_DEFERRED(library, ret, name, params, args) \
    ret(name) params \
    { \
        LANTERN_DEFERRED_ADDRESS(library, name); \
        return real args; \
    }

#endif
