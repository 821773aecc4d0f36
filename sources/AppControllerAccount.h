#ifndef LANTERN_SOURCES_APPCONTROLLERACCOUNT_H
#define LANTERN_SOURCES_APPCONTROLLERACCOUNT_H

#include <functional>
#include <string>

#include "platform/linux/HostStoreKit.h"
#include "platform/linux/NativeValue.h"

/** The application controller's script-facing side: the class "AppController" for scripts
 *  (the account listener) and the store kit's delegate, which hands each account event to
 *  that listener as a table. */
class AppControllerAccount : public lantern::HostStoreKitDelegate
{
public:
    static void registerClassMethods();

    static void registerScriptHandler(const lantern::NativeValue& args);
    static void login();
    static int scriptHandlerId() { return scriptHandlerId_; }

    void kestroDylibLoadSucceedCallBack() override;
    void kestroLoginSuccessCallBack(const std::string& token, const std::function<void(bool)>& completion) override;
    void kestroLogOffCallBack() override;
    void kestroCenterDidCloseCallBack() override;

private:
    static void callListener(const std::string& type, const std::string& sid = std::string());

    static int scriptHandlerId_;
};

#endif
