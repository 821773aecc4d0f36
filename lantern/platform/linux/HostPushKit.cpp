/*
 * Records the latest tags and alias in one shared object. Values are stored before the callback
 * runs, and it runs before the request returns, so it already sees the new state.
 */
#include "platform/linux/HostPushKit.h"

#include "platform/CCCommon.h"

NS_CC_BEGIN

HostPushKit& HostPushKit::shared()
{
    static HostPushKit kit;
    return kit;
}

void HostPushKit::setTagsAndAlias(const std::set<std::string>& tags, const std::string& alias,
                                  const Callback& callback)
{
    m_tags = tags;
    m_alias = alias;
    std::string joined;
    for (const std::string& tag : tags)
        joined += (joined.empty() ? "" : ",") + tag;
    CCLogDebug("Push kit: tags [%s], alias \"%s\"", joined.c_str(), alias.c_str());
    if (callback)
        callback(0, m_tags, m_alias);
}

void HostPushKit::setAlias(const std::string& alias, const Callback& callback)
{
    m_alias = alias;
    CCLogDebug("Push kit: alias \"%s\"", alias.c_str());
    // Passes along the tags kept from an earlier request, which this call leaves unchanged.
    if (callback)
        callback(0, m_tags, m_alias);
}

void HostPushKit::reset()
{
    m_tags.clear();
    m_alias.clear();
}

NS_CC_END
