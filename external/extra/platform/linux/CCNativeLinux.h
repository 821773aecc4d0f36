#ifndef LANTERN_EXTERNAL_EXTRA_PLATFORM_LINUX_CCNATIVELINUX_H
#define LANTERN_EXTERNAL_EXTRA_PLATFORM_LINUX_CCNATIVELINUX_H

#include <functional>
#include <memory>
#include <string>

#include "platform/linux/HostAlerts.h"

namespace lantern {
namespace extra {

class CCAlertViewDelegate;

/**
 * The state behind the native dialogs: at most one activity indicator and one alert, and the
 * one receiver of the alert's click (a native delegate or a Lua listener). Alerts are shown
 * through the host alerts; every misuse is logged and otherwise ignored.
 */
class CCNativeLinux
{
public:
    /** Opens a URL outside the engine; true when it was handed on. */
    using URLOpener = std::function<bool(const std::string& url)>;

    static CCNativeLinux* sharedInstance();
    /** Destroys the singleton (hiding the indicator and removing the alert). */
    static void purgeSharedInstance();

    void showActivityIndicator(int style);
    void hideActivityIndicator();
    bool isActivityIndicatorVisible() const { return m_activityIndicatorVisible; }

    void createAlertView(const char* title, const char* message, const char* cancelButtonTitle);
    int addAlertButton(const char* buttonTitle);
    void showAlertViewWithLuaListener(int listener);
    void showAlertViewWithDelegate(CCAlertViewDelegate* delegate);
    void cancelAlertView();
    void removeAlertView();
    void removeAlertViewLuaListener();
    void alertViewClickedButtonAtIndex(int buttonIndex);

    /** Hands http, https and mailto URLs to the opener, if one is installed (a windowed shell
     *  installs spawnOpener); other schemes are refused. */
    bool openURL(const std::string& url);
    void setURLOpener(URLOpener opener) { m_urlOpener = std::move(opener); }
    /** Runs "xdg-open <url>" directly, without a shell. */
    static bool spawnOpener(const std::string& url);

    std::string getOpenUDID();

private:
    CCNativeLinux() = default;
    ~CCNativeLinux();
    void show();
    /** After a refused createAlertView, the calls that build and show that question up to its
     *  show (or cancel, which `ends` it) belong to it: each is logged and refused, so the alert
     *  that exists keeps its buttons and its receiver. True when the call is refused. */
    bool refusedWithItsQuestion(const char* operation, bool ends);

    bool m_activityIndicatorVisible = false;
    std::unique_ptr<host::HostAlerts::Alert> m_alertView;
    CCAlertViewDelegate* m_alertViewDelegate = nullptr;  // back-pointer: cleared by the alert's end
    int m_alertViewLuaListener = 0;
    /** A createAlertView was refused and its question is not shown or cancelled yet. */
    bool m_refusedQuestion = false;
    URLOpener m_urlOpener;
    std::string m_udid;
};

}  // namespace extra
}  // namespace lantern

#endif
