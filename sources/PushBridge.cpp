/*
 * Hands the tags and alias from a script's argument to the push kit, with an empty callback for
 * the result.
 */
#include "sources/PushBridge.h"

#include "platform/linux/HostPushKit.h"
#include "platform/linux/NativeClassRegistry.h"

using namespace lantern;

void PushBridge::registerClassMethods()
{
    NativeClassRegistry& registry = NativeClassRegistry::shared();
    registry.registerMethod("PushBridge", "setTagsAndAlias:", "v", [](const NativeValue::Array& a) {
        setTagsAndAlias(a.empty() ? NativeValue() : a[0]);
        return NativeValue();
    });
    registry.registerMethod("PushBridge", "setAlias:", "v", [](const NativeValue::Array& a) {
        setAlias(a.empty() ? NativeValue() : a[0]);
        return NativeValue();
    });
}

void PushBridge::setTagsAndAlias(const NativeValue& args)
{
    std::set<std::string> tags;
    const NativeValue& tag = args["tag"];
    // A tag that is not a string leaves the set empty, and the alias is still sent with it.
    if (tag.getType() == NativeValue::kString)
        tags.insert(tag.asString());
    HostPushKit::shared().setTagsAndAlias(tags, args["alias"].asString(), tagsAliasCallback);
}

void PushBridge::setAlias(const NativeValue& args)
{
    const std::string alias = args["alias"].asString();
    HostPushKit::shared().setAlias(alias, tagsAliasCallback);
    // The same alias goes out a second time with a fixed tag, so this method sets tags as well.
    HostPushKit::shared().setTagsAndAlias({"all-driftmoor"}, alias, tagsAliasCallback);
}

void PushBridge::tagsAliasCallback(int, const std::set<std::string>&, const std::string&)
{
}
