/*
 * Stands in for an account service by answering each request with a direct call to the delegate.
 * setUp() has to come first: it stores the delegate, which is not owned, and reads the
 * application's settings once. Without a delegate the requests call nobody.
 */
#include "platform/linux/HostStoreKit.h"

#include "platform/CCCommon.h"
#include "platform/linux/HostSettings.h"

NS_CC_BEGIN

HostStoreKit& HostStoreKit::shared()
{
    static HostStoreKit kit;
    return kit;
}

void HostStoreKit::setUp(HostStoreKitDelegate* delegate)
{
    m_delegate = delegate;
    const host::HostSettings& settings = host::HostSettings::shared();
    m_applicationId = static_cast<int>(settings.getNumber("store.app_id", 0));
    m_applicationKey = settings.getString("store.app_key", "00000000000000000000000000000000");
}

void HostStoreKit::start()
{
    CCLogDebug("Store kit: started (application id %d)", m_applicationId);
    if (m_delegate)
        m_delegate->kestroDylibLoadSucceedCallBack();
}

void HostStoreKit::login()
{
    if (!m_delegate)
        return;
    const std::string token = host::HostSettings::shared().getString("store.token", "local-session");
    CCLogDebug("Store kit: logged in");
    // The lambda keeps this, which lives as long as the static in shared(). The answer keeps its
    // earlier value until the delegate calls the completion.
    m_delegate->kestroLoginSuccessCallBack(token, [this](bool answer) { m_lastLoginAnswer = answer ? 1 : 0; });
}

void HostStoreKit::logOff()
{
    if (m_delegate)
        m_delegate->kestroLogOffCallBack();
}

void HostStoreKit::closeCenter()
{
    if (m_delegate)
        m_delegate->kestroCenterDidCloseCallBack();
}

void HostStoreKit::reset()
{
    m_delegate = nullptr;
    m_applicationId = 0;
    m_applicationKey.clear();
    m_lastLoginAnswer = -1;
}

NS_CC_END
