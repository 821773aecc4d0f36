#ifndef LANTERN_EXTERNAL_EXTRA_NATIVE_CCNATIVE_H
#define LANTERN_EXTERNAL_EXTRA_NATIVE_CCNATIVE_H

#include <string>

namespace lantern {
namespace extra {

/** Native services of the device for scripts: an activity indicator, an alert with buttons
 *  whose click reaches a Lua function, opening a URL, the device's name and identifier, and
 *  vibration. Main thread only. */
class CCNative
{
public:
    static void showActivityIndicator();
    static void hideActivityIndicator();

    static void createAlert(const char* title, const char* message, const char* cancelButtonTitle);
    static int addAlertButton(const char* buttonTitle);
    static void showAlertLua(int listener);
    static void cancelAlert();

    static void openURL(const char* url);
    static std::string getInputText(const char* title, const char* message, const char* defaultValue);
    /** A random identifier made once and kept in the writable directory. */
    static std::string getOpenUDID();
    static std::string getDeviceName();
    static void vibrate();
};

}  // namespace extra
}  // namespace lantern

#endif
