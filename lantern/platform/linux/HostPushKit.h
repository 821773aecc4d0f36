#ifndef LANTERN_PLATFORM_LINUX_HOSTPUSHKIT_H
#define LANTERN_PLATFORM_LINUX_HOSTPUSHKIT_H

#include <functional>
#include <set>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The host's push-notification kit: keeps the last tags and alias, logs each request and
 *  answers the callback with result 0. */
class HostPushKit
{
public:
    typedef std::function<void(int result, const std::set<std::string>& tags, const std::string& alias)>
        Callback;

    static HostPushKit& shared();

    void setTagsAndAlias(const std::set<std::string>& tags, const std::string& alias, const Callback& callback);
    void setAlias(const std::string& alias, const Callback& callback);

    const std::set<std::string>& tags() const { return m_tags; }
    const std::string& alias() const { return m_alias; }
    void reset();

private:
    std::set<std::string> m_tags;
    std::string m_alias;
};

NS_CC_END

#endif
