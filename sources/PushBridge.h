#ifndef LANTERN_SOURCES_PUSHBRIDGE_H
#define LANTERN_SOURCES_PUSHBRIDGE_H

#include <set>
#include <string>

#include "platform/linux/NativeValue.h"

/** Script-callable push-notification tags and alias. */
class PushBridge
{
public:
    static void registerClassMethods();

    static void setTagsAndAlias(const lantern::NativeValue& args);
    static void setAlias(const lantern::NativeValue& args);
    /** The push kit's result; ignored. */
    static void tagsAliasCallback(int result, const std::set<std::string>& tags, const std::string& alias);
};

#endif
