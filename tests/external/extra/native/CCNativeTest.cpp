/*
 * Checks the native dialogs and device helpers as Linux provides them. An alert is created, given
 * buttons and shown with a receiver, either a Lua function known by its reference id or a C++
 * delegate; a simulated click on the host side then travels back to that receiver. Lua events are
 * collected in a global table that the fixture reads back as text. The native instance, the host's
 * alerts and the script engine are shared, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "external/extra/native/CCAlertViewDelegate.h"
#include "external/extra/native/CCNative.h"
#include "external/extra/platform/linux/CCNativeLinux.h"
#include "platform/linux/HostAlerts.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "support/ScopedLuaAllocations.h"
#include "support/HostDirectories.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::extra;
using lantern::host::HostAlerts;

namespace {

// Keeps the indices just as they arrive, counted from zero, where the Lua event counts from one.
struct RecordingDelegate : CCAlertViewDelegate
{
    void onAlertButtonClicked(int index) override { clicks.push_back(index); }
    std::vector<int> clicks;
};

class CCNativeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        HostAlerts::shared().clear();
    }
    // The native instance goes first, while the script engine it reports to is still there.
    void TearDown() override
    {
        CCNativeLinux::purgeSharedInstance();
        HostAlerts::shared().clear();
        CCScriptEngineManager::purgeSharedManager();
    }

    /** A Lua listener that records "action:buttonIndex" in the global clicks. */
    int listener()
    {
        // The table is created only if it is absent, so several listeners in one test add to the
        // same record. The chunk leaves the new function on the stack for the next call to
        // reference.
        luaL_dostring(L,
                      "clicks = clicks or {}\n"
                      "return function(ev) clicks[#clicks + 1] = ev.action .. ':' .. ev.buttonIndex end");
        int id = luabfix_ref_function(L, -1, 0);
        lua_settop(L, 0);
        return id;
    }
    // Joins the events with commas in order of arrival; no events gives an empty string.
    std::string clicks()
    {
        luaL_dostring(L, "return table.concat(clicks or {}, ',')");
        std::string out = lua_tostring(L, -1);
        lua_settop(L, 0);
        return out;
    }
    // Looks the id up again: once the reference has been released, no function comes back.
    bool handlerAlive(int id)
    {
        luabfix_get_function_by_refid(L, id);
        bool alive = lua_isfunction(L, -1);
        lua_settop(L, 0);
        return alive;
    }

    CCLuaEngine* engine = nullptr;
    lua_State* L = nullptr;
};

TEST_F(CCNativeTest, ButtonIndicesReachLuaCountedFromOne)
{
    struct Case
    {
        const char* cancel;
        int click;
        const char* expected;
    };
    // With a cancel button it is index 0; the added buttons follow.
    const Case cases[] = {
        {"Cancel", 0, "clicked:1"},
        {"Cancel", 2, "clicked:3"},
        {nullptr, 0, "clicked:1"},
    };
    for (const Case& c : cases)
    {
        // Each case starts with an empty record, since the table would otherwise carry over.
        luaL_dostring(L, "clicks = {}");
        CCNative::createAlert("Title", nullptr, c.cancel);
        int first = CCNative::addAlertButton("One");
        int second = CCNative::addAlertButton(nullptr);
        // The cancel button takes index 0 when there is one, so the first added button is 1;
        // without it the added buttons start at 0.
        EXPECT_EQ(first, c.cancel ? 1 : 0);
        EXPECT_EQ(second, first + 1);
        int id = listener();
        CCNative::showAlertLua(id);
        ASSERT_EQ(HostAlerts::shared().shown().size() > 0, true);
        // A null label falls back to a default text.
        EXPECT_EQ(HostAlerts::shared().shown().back().buttons.back(), "Button");
        EXPECT_TRUE(HostAlerts::shared().clickAlertButton(c.click));
        EXPECT_EQ(clicks(), c.expected);
        // The listener is spent with its click, and so is the alert.
        EXPECT_FALSE(handlerAlive(id));
        // A second click finds nothing waiting, so one alert cannot report twice.
        EXPECT_FALSE(HostAlerts::shared().clickAlertButton(c.click));
    }
}

// Out of memory, the click's event table fails that delivery, logged, never the process (and
// nothing is allocated outside a protected call); the listener is spent all the same and the
// next alert is heard.
TEST_F(CCNativeTest, AClickWhoseEventCannotBeBuiltIsLoggedAndTheNextIsHeard)
{
    luaL_dostring(L, "clicks = {}");
    // The starved round runs first, so the second one shows that the engine still delivers
    // afterwards.
    for (const bool starved : {true, false})
    {
        CCNative::createAlert("Title", nullptr, "Cancel");
        const int id = listener();
        CCNative::showAlertLua(id);
        lantern::test::StdoutCapture capture;
        {
            // The inner block ends the shortage before the checks below, which run Lua themselves.
            lantern::test::ScopedLuaAllocations memory(engine->getLuaStack());
            memory.setFailing(starved);
            EXPECT_TRUE(HostAlerts::shared().clickAlertButton(0));
        }
        const std::string log = capture.finish();
        // Compares both ways: the error must be there when memory fails and absent when it does
        // not.
        EXPECT_EQ(starved, log.find("[LUA ERROR] not enough memory") != std::string::npos) << log;
        EXPECT_FALSE(handlerAlive(id));
    }
    // Two clicks were made but only the second could be recorded.
    EXPECT_EQ(clicks(), "clicked:1");
}

// Makes each call at a time when it does not apply and then looks for its message. The output is
// searched as a whole, so the list need not follow the order of the calls.
TEST_F(CCNativeTest, MisuseIsLoggedAndIgnored)
{
    test::StdoutCapture out;
    CCNative::createAlert("A", "first", nullptr);
    CCNative::addAlertButton("Ok");
    int id = listener();
    CCNative::showAlertLua(id);
    CCNative::createAlert("B", "second", nullptr);
    CCNative::cancelAlert();  // the refused question's own: the first stays
    EXPECT_EQ(HostAlerts::shared().shown().back().message, "first");
    EXPECT_TRUE(HostAlerts::shared().clickAlertButton(0));
    // The click has already answered the first alert, so from here on there is none to cancel,
    // extend or show.
    CCNative::cancelAlert();
    EXPECT_EQ(CCNative::addAlertButton("late"), 0);
    int dropped = listener();
    CCNative::showAlertLua(dropped);
    // Hidden before it was ever shown, then shown twice: both are logged, and the indicator ends
    // up visible.
    CCNative::hideActivityIndicator();
    CCNative::showActivityIndicator();
    CCNative::showActivityIndicator();
    EXPECT_TRUE(CCNativeLinux::sharedInstance()->isActivityIndicatorVisible());
    std::string log = out.finish();
    for (const char* line : {
             "[CCNativeIOS] ERR, createAlertView() alert view already exists",
             "[CCNativeIOS] ERR, cancelAlertView() its createAlertView() was refused",
             "[CCNativeIOS] ERR, cancelAlertView() alert view not exists",
             "[CCNativeIOS] ERR, addAlertButton() alert view not exists",
             "[CCNativeIOS] ERR, showAlertViewWithLuaListener() alert view not exists",
             "[CCNativeIOS] ERR, hideActivityIndicator() activity indicator not visible",
             "[CCNativeIOS] ERR, showActivityIndicator() activity indicator already visible",
         })
    {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    // A listener given with no alert is released rather than kept forever.
    EXPECT_FALSE(handlerAlive(dropped));
}

// A question asked while another is up is refused whole: its buttons, its show and its cancel
// leave the first alert with its own buttons and receiver, and the next question, once the first
// is answered, is asked as usual.
TEST_F(CCNativeTest, ASecondQuestionNeverTakesOverTheFirst)
{
    enum class Show { Listener, Delegate, Cancel };
    // Ends the refused question in each of the three possible ways, as each takes its own path and
    // might disturb the first alert.
    for (Show second : {Show::Listener, Show::Delegate, Show::Cancel})
    {
        SCOPED_TRACE(static_cast<int>(second));
        luaL_dostring(L, "clicks = {}");
        HostAlerts::shared().clear();
        RecordingDelegate delegate;
        CCNativeLinux* native = CCNativeLinux::sharedInstance();
        native->createAlertView("Resume?", "", "No");
        EXPECT_EQ(1, native->addAlertButton("Yes"));
        native->showAlertViewWithLuaListener(listener());

        native->createAlertView("Overwrite?", "", "Keep");
        // The refused question's button is not added, and 0 comes back instead of the next index.
        EXPECT_EQ(0, native->addAlertButton("Overwrite"));
        const int refused = listener();
        switch (second)
        {
        case Show::Listener: native->showAlertViewWithLuaListener(refused); break;
        case Show::Delegate: native->showAlertViewWithDelegate(&delegate); break;
        case Show::Cancel: native->cancelAlertView(); break;
        }
        // Only the first way hands this listener over, so only there must it be released; in the
        // others it was never passed on.
        EXPECT_FALSE(second == Show::Listener && handlerAlive(refused));
        ASSERT_EQ(1u, HostAlerts::shared().shown().size());
        // The first alert keeps exactly its own two buttons, with neither "Keep" nor "Overwrite"
        // among them.
        EXPECT_EQ((std::vector<std::string>{"No", "Yes"}), HostAlerts::shared().shown().back().buttons);
        EXPECT_TRUE(HostAlerts::shared().hasWaitingAlert());
        // A later call is the first alert's again.
        native->showAlertViewWithLuaListener(listener());
        EXPECT_TRUE(HostAlerts::shared().clickAlertButton(1));
        // A single entry, though the first alert was given two listeners in turn: the later one
        // replaced the earlier. Index 1, "Yes", is reported as 2.
        EXPECT_EQ("clicked:2", clicks());
        EXPECT_TRUE(delegate.clicks.empty());

        native->createAlertView("Next", "", nullptr);
        EXPECT_EQ(0, native->addAlertButton("Ok"));
        native->showAlertViewWithLuaListener(listener());
        EXPECT_TRUE(HostAlerts::shared().clickAlertButton(0));
        // The record still holds the first answer, and "Ok", at index 0 without a cancel button,
        // is added as 1.
        EXPECT_EQ("clicked:2,clicked:1", clicks());
    }
}

TEST_F(CCNativeTest, DelegateOrListenerReceivesTheClickAndCancelReportsNone)
{
    RecordingDelegate delegate;
    CCNativeLinux* native = CCNativeLinux::sharedInstance();
    native->createAlertView("T", "M", "Cancel");
    native->addAlertButton("Go");
    int id = listener();
    native->showAlertViewWithLuaListener(id);
    native->showAlertViewWithDelegate(&delegate);  // the delegate replaces the listener
    // The listener is released when it is replaced, not at the click, which has not happened yet.
    EXPECT_FALSE(handlerAlive(id));
    HostAlerts::shared().clickAlertButton(1);
    // The delegate gets the index counted from zero, while a Lua listener would be told 2.
    EXPECT_EQ(delegate.clicks, std::vector<int>{1});
    EXPECT_EQ(clicks(), "");

    native->createAlertView("T", "M", "Cancel");
    int other = listener();
    native->showAlertViewWithLuaListener(other);
    native->cancelAlertView();
    // After a cancel the alert can no longer be clicked, the listener hears nothing and its
    // reference is released.
    EXPECT_FALSE(HostAlerts::shared().clickAlertButton(0));
    EXPECT_EQ(clicks(), "");
    EXPECT_FALSE(handlerAlive(other));
}

TEST_F(CCNativeTest, DeviceHelpers)
{
    test::HostDirectories dirs;
    std::string udid = CCNative::getOpenUDID();
    EXPECT_EQ(udid.size(), 36u);
    EXPECT_EQ(test::readFile(dirs.dataDir() + "lantern-device-id"), udid);
    // Dropping the instance stands in for a new run: the same identifier can then come only from
    // the file.
    CCNativeLinux::purgeSharedInstance();
    EXPECT_EQ(CCNative::getOpenUDID(), udid);  // kept across runs
    // A pipe in the file's place is neither read nor written: the call returns a fresh one.
    ASSERT_EQ(unlink((dirs.dataDir() + "lantern-device-id").c_str()), 0);
    // Opening a pipe could wait for its other end, so the helper has to see what the path is
    // before using it.
    ASSERT_EQ(mkfifo((dirs.dataDir() + "lantern-device-id").c_str(), 0600), 0);
    CCNativeLinux::purgeSharedInstance();
    {
        test::StdoutCapture out;
        EXPECT_EQ(CCNative::getOpenUDID().size(), 36u);
        EXPECT_NE(out.finish().find("can not keep the identifier"), std::string::npos);
    }
    // Removes the pipe and the instance that met it, so the rest of the test starts afresh.
    ASSERT_EQ(unlink((dirs.dataDir() + "lantern-device-id").c_str()), 0);
    CCNativeLinux::purgeSharedInstance();

    EXPECT_FALSE(CCNative::getDeviceName().empty());
    EXPECT_EQ(CCNative::getInputText("a", "b", "c"), "");

    std::vector<std::string> opened;
    // The opener refers to the local list and is held by the shared instance, so it must not be
    // called once this test body has ended.
    CCNativeLinux::sharedInstance()->setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    CCNative::openURL(nullptr);
    CCNative::openURL("file:///etc/passwd");
    CCNative::openURL("javascript:alert(1)");
    CCNative::openURL("https://127.0.0.1/page");
    CCNative::openURL("MAILTO:someone@127.0.0.1");
    // Only the web and mail addresses reach the opener, unchanged and in order. The capitals in
    // the second show that the scheme is compared without regard to case; null and the other
    // schemes are dropped before it.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://127.0.0.1/page", "MAILTO:someone@127.0.0.1"}));
}

}  // namespace
