#ifndef LANTERN_SOURCES_LOCALNOTIFICATION_H
#define LANTERN_SOURCES_LOCALNOTIFICATION_H

#include "platform/linux/NativeValue.h"

/** Script-callable local notifications, keyed by the caller's key in the user info. */
class LocalNotification
{
public:
    /** Makes the class methods callable from scripts. */
    static void registerClassMethods();

    static void addNotification(const lantern::NativeValue& args);
    static void addOneDayRepeatNotification(const lantern::NativeValue& args);
    static void removeNotification(const lantern::NativeValue& args);
};

#endif
