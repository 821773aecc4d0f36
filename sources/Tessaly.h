#ifndef LANTERN_SOURCES_TESSALY_H
#define LANTERN_SOURCES_TESSALY_H

#include "platform/linux/NativeValue.h"

/** Script-callable process exit and country code. */
class Tessaly
{
public:
    static void registerClassMethods();

    /** Ends the process with status 0. */
    static void exit();
    /** The locale's country code, or a null value when it has none. */
    static lantern::NativeValue getCountryCode();
};

#endif
