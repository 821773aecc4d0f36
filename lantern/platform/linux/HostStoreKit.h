#ifndef LANTERN_PLATFORM_LINUX_HOSTSTOREKIT_H
#define LANTERN_PLATFORM_LINUX_HOSTSTOREKIT_H

#include <functional>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** What the store account kit reports. */
class HostStoreKitDelegate
{
public:
    virtual ~HostStoreKitDelegate() = default;
    virtual void kestroDylibLoadSucceedCallBack() = 0;
    virtual void kestroLoginSuccessCallBack(const std::string& token, const std::function<void(bool)>& completion) = 0;
    virtual void kestroLogOffCallBack() = 0;
    virtual void kestroCenterDidCloseCallBack() = 0;
};

/** The host's store account kit: ready as soon as it starts, logs in with the token of the
 *  setting "store.token"; log-off and closing the user centre are driven by logOff() and
 *  closeCenter(). The application id and key come from the settings "store.app_id" and
 *  "store.app_key"; the key and the token are never logged. */
class HostStoreKit
{
public:
    static HostStoreKit& shared();

    void setUp(HostStoreKitDelegate* delegate);
    void start();
    void login();
    void logOff();
    void closeCenter();

    int applicationId() const { return m_applicationId; }
    const std::string& applicationKey() const { return m_applicationKey; }
    /** The answer of the last log-in's completion: 1 yes, 0 no, -1 none yet. */
    int lastLoginAnswer() const { return m_lastLoginAnswer; }
    void reset();

private:
    HostStoreKitDelegate* m_delegate = nullptr;
    int m_applicationId = 0;
    std::string m_applicationKey;
    int m_lastLoginAnswer = -1;
};

NS_CC_END

#endif
