/*
 * Forwards the script-facing device calls to the single Linux implementation object and fills in
 * defaults for null texts on the way. An alert is built in steps: create it, add buttons, then
 * show it with a listener. Text input and vibration only write a log line here, and the device
 * name comes straight from the host.
 */
#include "external/extra/native/CCNative.h"

#include <limits.h>
#include <unistd.h>

#include "external/extra/platform/linux/CCNativeLinux.h"
#include "platform/CCCommon.h"

namespace lantern {
namespace extra {

void CCNative::showActivityIndicator()
{
    CCNativeLinux::sharedInstance()->showActivityIndicator(0);
}

void CCNative::hideActivityIndicator()
{
    CCNativeLinux::sharedInstance()->hideActivityIndicator();
}

void CCNative::createAlert(const char* title, const char* message, const char* cancelButtonTitle)
{
    // The title and message become empty text when null, but the cancel title is passed on as it
    // is, null included.
    CCNativeLinux::sharedInstance()->createAlertView(title ? title : "", message ? message : "", cancelButtonTitle);
}

int CCNative::addAlertButton(const char* buttonTitle)
{
    return CCNativeLinux::sharedInstance()->addAlertButton(buttonTitle ? buttonTitle : "Button");
}

void CCNative::showAlertLua(int listener)
{
    CCNativeLinux::sharedInstance()->showAlertViewWithLuaListener(listener);
}

void CCNative::cancelAlert()
{
    CCNativeLinux::sharedInstance()->cancelAlertView();
}

void CCNative::openURL(const char* url)
{
    if (url)
    {
        CCNativeLinux::sharedInstance()->openURL(url);
    }
}

std::string CCNative::getInputText(const char*, const char*, const char*)
{
    CCLog("CCNative::getInputText() - not support this platform.");
    return "";
}

std::string CCNative::getOpenUDID()
{
    return CCNativeLinux::sharedInstance()->getOpenUDID();
}

std::string CCNative::getDeviceName()
{
    // The zeroed array is one byte larger than the size given to gethostname, so the name stays
    // terminated even when it fills the space.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
    {
        return "";
    }
    return name;
}

void CCNative::vibrate()
{
    CCLogDebug("CCNative::vibrate()");
}

}  // namespace extra
}  // namespace lantern
