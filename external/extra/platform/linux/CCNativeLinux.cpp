/*
 * Keeps the state of the native dialogs in one lazily made object, and also opens URLs and
 * supplies a lasting device identifier. A question is created, given its buttons and shown with
 * one receiver; a click, a cancel or a removal ends it. A Lua handler passed to a show call
 * belongs to this object from then on, whereas a delegate is only borrowed. No lock guards the
 * state, so calls have to come from one thread.
 */
#include "external/extra/platform/linux/CCNativeLinux.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/rand.h>

#include <cctype>
#include <cstdio>

#include "external/extra/native/CCAlertViewDelegate.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostFiles.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "support/ShutdownRegistry.h"

extern char** environ;

namespace lantern {
namespace extra {

namespace {

CCNativeLinux* s_sharedInstance = nullptr;
const char* const kDeviceIdFile = "lantern-device-id";
const size_t kUuidLength = 36;

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

bool hasScheme(const std::string& url, const char* scheme)
{
    size_t n = std::char_traits<char>::length(scheme);
    if (url.size() <= n)
    {
        return false;
    }
    for (size_t i = 0; i < n; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
        {
            return false;
        }
    }
    return true;
}

// Checks the 8-4-4-4-12 layout, with dashes at 8, 13, 18 and 23. Hex digits of either case pass;
// the version bits are not examined.
bool isUuid(const std::string& text)
{
    if (text.size() != kUuidLength)
    {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i)
    {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
        {
            return false;
        }
    }
    return true;
}

// Returns "" when the random source fails, which getOpenUDID() passes on.
std::string randomUuid()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof(bytes)) != 1)
    {
        return "";
    }
    // Marks a version 4 UUID: the high half of byte 6 becomes 4 (0xab turns into 0x4b), and the
    // top bits of byte 8 become binary 10 (0xff turns into 0xbf).
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    char text[kUuidLength + 1];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

void removeHandler(int handler)
{
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (engine)
    {
        engine->removeScriptHandler(handler);
    }
}

}  // namespace

CCNativeLinux* CCNativeLinux::sharedInstance()
{
    if (!s_sharedInstance)
    {
        s_sharedInstance = new CCNativeLinux();
    }
    return s_sharedInstance;
}

// Pointers from sharedInstance() dangle after this. The next call there makes an object with no
// URL opener, so one has to be installed again.
void CCNativeLinux::purgeSharedInstance()
{
    delete s_sharedInstance;
    s_sharedInstance = nullptr;
}

// removeAlertView() returns early without an alert, so the listener gets a call of its own.
CCNativeLinux::~CCNativeLinux()
{
    hideActivityIndicator();
    removeAlertView();
    removeAlertViewLuaListener();
}

void CCNativeLinux::showActivityIndicator(int)
{
    if (m_activityIndicatorVisible)
    {
        CCLog("[CCNativeIOS] ERR, showActivityIndicator() activity indicator already visible");
        return;
    }
    CCLogDebug("[CCNativeIOS] showActivityIndicator()");
    m_activityIndicatorVisible = true;
}

void CCNativeLinux::hideActivityIndicator()
{
    if (!m_activityIndicatorVisible)
    {
        CCLog("[CCNativeIOS] ERR, hideActivityIndicator() activity indicator not visible");
        return;
    }
    CCLogDebug("[CCNativeIOS] hideActivityIndicator()");
    m_activityIndicatorVisible = false;
}

void CCNativeLinux::createAlertView(const char* title, const char* message, const char* cancelButtonTitle)
{
    if (m_alertView)
    {
        CCLog("[CCNativeIOS] ERR, createAlertView() alert view already exists");
        m_refusedQuestion = true;
        return;
    }
    // Drops a refusal that was never shown or cancelled, which would otherwise swallow the calls
    // meant for this new alert.
    m_refusedQuestion = false;
    CCLogDebug("[CCNativeIOS] createAlertView() title: %s, message: %s, cancelButtonTitle: %s", orEmpty(title),
          orEmpty(message), orEmpty(cancelButtonTitle));
    m_alertView.reset(new host::HostAlerts::Alert{orEmpty(title), orEmpty(message), {}});
    // The cancel button, when given, takes index 0. After a "Cancel", adding "OK" returns 1, and a
    // click on it reaches a delegate as 1 and Lua as 2.
    if (cancelButtonTitle)
    {
        m_alertView->buttons.push_back(cancelButtonTitle);
    }
}

int CCNativeLinux::addAlertButton(const char* buttonTitle)
{
    if (refusedWithItsQuestion("addAlertButton()", false))
    {
        return 0;
    }
    if (!m_alertView)
    {
        CCLog("[CCNativeIOS] ERR, addAlertButton() alert view not exists");
        return 0;
    }
    CCLogDebug("[CCNativeIOS] addAlertButton() buttonTitle: %s", orEmpty(buttonTitle));
    m_alertView->buttons.push_back(orEmpty(buttonTitle));
    return static_cast<int>(m_alertView->buttons.size()) - 1;
}

// Takes over the handler on every path, so the caller must not remove it, even after a refusal.
void CCNativeLinux::showAlertViewWithLuaListener(int listener)
{
    if (refusedWithItsQuestion("showAlertViewWithLuaListener()", true))
    {
        removeHandler(listener);  // nobody else holds it
        return;
    }
    if (!m_alertView)
    {
        CCLog("[CCNativeIOS] ERR, showAlertViewWithLuaListener() alert view not exists");
        removeHandler(listener);  // nobody else holds it
        return;
    }
    CCLogDebug("[CCNativeIOS] showAlertViewWithLuaListener()");
    // Showing again with the same handler must not release it, since it is about to be used.
    if (m_alertViewLuaListener != listener)
    {
        removeAlertViewLuaListener();
    }
    m_alertViewLuaListener = listener;
    m_alertViewDelegate = nullptr;
    show();
}

// The delegate is not owned and must stay alive until the alert ends or gets another receiver.
void CCNativeLinux::showAlertViewWithDelegate(CCAlertViewDelegate* delegate)
{
    if (refusedWithItsQuestion("showAlertViewWithDelegate()", true))
    {
        return;
    }
    if (!m_alertView)
    {
        CCLog("[CCNativeIOS] ERR, showAlertViewWithDelegate() alert view not exists");
        return;
    }
    CCLogDebug("[CCNativeIOS] showAlertViewWithDelegate()");
    m_alertViewDelegate = delegate;
    removeAlertViewLuaListener();
    show();
}

// With alert A up and B refused, adding a button to B leaves the flag set, while showing or
// cancelling B clears it; the call after that acts on A again.
bool CCNativeLinux::refusedWithItsQuestion(const char* operation, bool ends)
{
    if (!m_refusedQuestion)
    {
        return false;
    }
    CCLog("[CCNativeIOS] ERR, %s its createAlertView() was refused: the alert view that exists stays as it is", operation);
    m_refusedQuestion = !ends;
    return true;
}

void CCNativeLinux::show()
{
    // The callback holds a bare `this`, so the alert has to be dismissed before the object goes,
    // as the destructor does.
    host::HostAlerts::shared().show(*m_alertView, [this](int index) { alertViewClickedButtonAtIndex(index); });
}

void CCNativeLinux::cancelAlertView()
{
    if (refusedWithItsQuestion("cancelAlertView()", true))
    {
        return;
    }
    if (!m_alertView)
    {
        CCLog("[CCNativeIOS] ERR, cancelAlertView() alert view not exists");
        return;
    }
    CCLogDebug("[CCNativeIOS] cancelAlertView()");
    removeAlertView();
}

// Acts on the existing alert even while a refused question is pending, unlike cancelAlertView(),
// and leaves that flag alone.
void CCNativeLinux::removeAlertView()
{
    if (!m_alertView)
    {
        CCLog("[CCNativeIOS] ERR, removeAlertView() alert view not exists");
        return;
    }
    CCLogDebug("[CCNativeIOS] removeAlertView()");
    // The host alerts were given this alert by show(), so they are told to dismiss it before it is
    // destroyed.
    host::HostAlerts::shared().dismiss();
    m_alertView.reset();
    removeAlertViewLuaListener();
    m_alertViewDelegate = nullptr;
}

// Zero stands for no listener; resetting to it lets repeated calls release a handler just once.
void CCNativeLinux::removeAlertViewLuaListener()
{
    if (m_alertViewLuaListener)
    {
        removeHandler(m_alertViewLuaListener);
        m_alertViewLuaListener = 0;
    }
}

void CCNativeLinux::alertViewClickedButtonAtIndex(int buttonIndex)
{
    // The answered alert goes before its receivers hear of it, so that they can ask the next
    // question; the Lua listener is kept for this one call.
    CCAlertViewDelegate* delegate = m_alertViewDelegate;
    const int listener = m_alertViewLuaListener;
    // Cleared before removeAlertView(), which would otherwise release the handler ahead of its
    // call.
    m_alertViewLuaListener = 0;
    m_alertViewDelegate = nullptr;
    if (m_alertView)
    {
        removeAlertView();
    }
    if (delegate)
    {
        delegate->onAlertButtonClicked(buttonIndex);
    }
    if (listener)
    {
        CCLuaValueDict event;
        event["action"] = CCLuaValue::stringValue("clicked");
        // Lua counts buttons from 1, the delegate from 0.
        event["buttonIndex"] = CCLuaValue::intValue(buttonIndex + 1);
        CCLuaEngine::defaultEngine()->getLuaStack()->callHandler(
            listener, [&event](CCLuaPushScope& lua) { lua.pushCCLuaValueDict(event); });
        // Released through the local copy: the handler may have shown another alert, whose
        // listener now sits in the member.
        removeHandler(listener);
    }
}

// Returns false as well when no opener is installed.
bool CCNativeLinux::openURL(const std::string& url)
{
    if (!hasScheme(url, "http://") && !hasScheme(url, "https://") && !hasScheme(url, "mailto:"))
    {
        CCLog("CCNative::openURL() refused: only http, https and mailto addresses are opened");
        return false;
    }
    CCLogDebug("CCNative::openURL() %s", url.c_str());
    return m_urlOpener ? m_urlOpener(url) : false;
}

// True means that the program was started, not that the URL opened; its exit status is ignored.
// The scheme is checked in openURL(), not here.
bool CCNativeLinux::spawnOpener(const std::string& url)
{
    // Mutable copies, because the argument array takes non-const pointers.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {&program[0], &argument[0], nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    {
        CCLog("CCNative::openURL() can not run xdg-open");
        return false;
    }
    // Waiting for the child keeps it from staying a zombie, and doing so on a worker spares the
    // caller the wait.
    ShutdownRegistry::startWorker("URL opener", [pid] { waitpid(pid, nullptr, 0); });
    return true;
}

// Tries the copy in memory, then the file, then makes a new identifier and stores it.
std::string CCNativeLinux::getOpenUDID()
{
    if (!m_udid.empty())
    {
        return m_udid;
    }
    const std::string path = CCFileUtils::sharedFileUtils()->getWritablePath() + kDeviceIdFile;
    // A regular file only, and never a wait on a pipe standing under the name, either way.
    const int in = host::HostFiles::openRegularFile(path, nullptr);
    if (in >= 0)
    {
        char text[kUuidLength + 2] = {};
        // Asks for one byte more than a UUID has, so that a longer file shows itself: 36
        // characters pass, but with a newline after them 37 are read and isUuid() refuses.
        const size_t n = host::HostFiles::readFully(in, text, kUuidLength + 1);
        ::close(in);
        std::string stored(text, n);
        if (isUuid(stored))
        {
            m_udid = stored;
            return m_udid;
        }
    }
    std::string made = randomUuid();
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // A failed write costs only persistence: the identifier still serves this object. A partly
    // written one fails isUuid() at the next read and is replaced.
    if (fd < 0 || write(fd, made.data(), made.size()) != static_cast<ssize_t>(made.size()))
    {
        CCLog("CCNative::getOpenUDID() can not keep the identifier in %s", path.c_str());
    }
    if (fd >= 0)
    {
        ::close(fd);
    }
    // If no identifier could be made this stays empty, and the next call starts over.
    m_udid = made;
    return m_udid;
}

}  // namespace extra
}  // namespace lantern
