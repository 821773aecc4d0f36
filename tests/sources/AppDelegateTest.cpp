/*
 * Runs the application delegate against temporary directories and checks what start-up and
 * life-cycle calls leave behind. Most tests write a start script, launch the delegate, then read
 * Lua globals, captured log lines or the failure flag. Others cover shader programs, background
 * and foreground notifications, and the mapping of locales and device settings. Settings and
 * singletons outlive a delegate, so each test that changes the host settings directly also resets
 * them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <lua.hpp>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObject.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "sources/AppDelegate.h"
#include "support/CCNotificationCenter.h"
#include "platform/linux/view/CCEGLView.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "support/HeadlessGL.h"
#include "support/HostDirectories.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;

namespace {

class AppDelegateTest : public ::testing::Test
{
protected:
    // Runs after the test body, when delegates local to the test are already destroyed. It does
    // not reset the host settings or file utilities.
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        host::HostDefaultsStore::purgeShared();
        CCNotificationCenter::purgeNotificationCenter();
        CCPoolManager::sharedPoolManager()->purgePoolManager();
    }

    // Returns "(none)" for a global that is not a string or number, so a missing value can be told
    // apart from an empty string.
    static std::string globalString(AppDelegate& app, const char* name)
    {
        lua_State* L = app.luaStack()->getLuaState();
        lua_getglobal(L, name);
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(none)";
        lua_pop(L, 1);
        return value;
    }
};

}  // namespace

TEST_F(AppDelegateTest, StartScriptGetsItsPathSearchPathsAndLogLines)
{
    lantern::test::ScopedLogLevel debugLog;
    test::HostDirectories dirs;
    dirs.bundle().write("scripts/main.lua",
                        "seen_file = __LUA_STARTUP_FILE__\nseen_path = package.path\nprint('script ran')\n");
    AppDelegate app;
    // Declared outside the capture's scope so the lines survive it, and the checks below run with
    // normal output restored.
    std::vector<std::string> lines;
    {
        test::StdoutCapture capture;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        lines = capture.lines();
    }
    EXPECT_FALSE(app.startScriptFailed());
    const std::string path = dirs.bundle().path() + "/scripts/main.lua";
    EXPECT_EQ(path, globalString(app, "seen_file"));
    const std::string tail = dirs.bundle().path() + "/scripts/?.lua;" + dirs.bundle().path() + "/?.lua";
    std::string searched = globalString(app, "seen_path");
    // Guards the subtraction below: with a shorter path the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GE(searched.size(), tail.size());
    EXPECT_EQ(tail, searched.substr(searched.size() - tail.size()));

    const std::string rule(48, '-');
    size_t at = 0;
    // Finds the first rule of 48 dashes, since other lines may be logged before it. The file name,
    // a second rule and the script's own output must follow directly.
    while (at < lines.size() && lines[at].find(rule) == std::string::npos) {
        ++at;
    }
    // If no rule was found, at equals the line count and this fails. With the rule at index 5, at
    // least 9 lines are needed.
    ASSERT_LT(at + 3, lines.size());
    EXPECT_NE(std::string::npos, lines[at + 1].find("LOAD LUA FILE: " + path));
    EXPECT_NE(std::string::npos, lines[at + 2].find(rule));
    EXPECT_NE(std::string::npos, lines[at + 3].find("script ran"));
}

// A script that fills the memory before anything is drawn leaves the engine able to draw.
TEST_F(AppDelegateTest, DefaultProgramsAreBuiltBeforeTheStartScript)
{
    test::HeadlessGL gl;
    ASSERT_TRUE(gl.ok());
    test::HostDirectories dirs;
    dirs.bundle().write("scripts/main.lua", "ran = 'yes'");
    // The view needs its surface before launch, because the programs are built during it.
    CCEGLView::sharedOpenGLView()->setSurface(gl.surface());
    {
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ("yes", globalString(app, "ran"));
        for (const char* key :
             {kCCShader_PositionTextureColor, kCCShader_PositionTextureColorAlphaTest, kCCShader_PositionColor,
              kCCShader_PositionTexture, kCCShader_PositionTexture_uColor, kCCShader_PositionTextureA8Color,
              kCCShader_Position_uColor, kCCShader_PositionLengthTexureColor, kCCShader_PositionTextureGray,
              kCCShader_ControlSwitch})
        {
            CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(key);
            ASSERT_NE(nullptr, program) << key;
            // Being in the cache is not enough: a program may be listed while its build is still
            // pending.
            EXPECT_FALSE(program->isBuildPending()) << key;
        }
    }
    // Detaches the surface while the GL object that owns it is still alive.
    CCEGLView::sharedOpenGLView()->setSurface(nullptr);
}

TEST_F(AppDelegateTest, PathWithQuotesReachesLuaAsPlainText)
{
    test::TempDir root;
    // The quotes and the line break would end a Lua string literal early if the path were pasted
    // unescaped into source text.
    const std::string bundle = root.path() + "/game \"x\"\nend";
    mkdir(bundle.c_str(), 0700);
    root.write("game \"x\"\nend/scripts/main.lua", "seen_file = __LUA_STARTUP_FILE__\n");
    host::HostSettings::shared().set(host::HostPaths::kResourceRootKey, bundle);
    host::HostSettings::shared().set(host::HostPaths::kDataDirKey, root.path() + "/data");
    {
        AppDelegate app;
        app.applicationDidFinishLaunching();
        EXPECT_FALSE(app.startScriptFailed());
        EXPECT_EQ(bundle + "/scripts/main.lua", globalString(app, "seen_file"));
    }
    // The fixture's TearDown leaves these two alone, so the odd root path would otherwise carry
    // over to later tests.
    host::HostSettings::shared().reset();
    CCFileUtils::purgeFileUtils();
}

TEST_F(AppDelegateTest, FailedStartScriptsAreReported)
{
    // A null script means no file is written. The fourth case fails although the script's own
    // handler deals with the error; the fifth only defines a handler, which is no failure.
    const struct { const char* script; bool failed; } cases[] = {
        {nullptr, true},
        {"error('boom')", true},
        {"local = 1", true},
        {"function __G__TRACKBACK__(m) print('own: ' .. tostring(m)) end\nerror('x')", true},
        {"function __G__TRACKBACK__(m) end\nok = true", false},
    };
    for (const auto& c : cases) {
        test::HostDirectories dirs;
        if (c.script) {
            dirs.bundle().write("scripts/main.lua", c.script);
        }
        AppDelegate app;
        // Launching returns true even when the script fails, so startScriptFailed is the only sign
        // of it here.
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(c.failed, app.startScriptFailed()) << (c.script ? c.script : "(missing)");
        // TearDown runs once per test, not once per case, so the script engine is removed here
        // before the next delegate is made.
        test::RecordingScriptEngine::uninstall();
    }
    // A game's own error handler stays installed after start-up.
    test::HostDirectories dirs;
    dirs.bundle().write("scripts/main.lua", "function __G__TRACKBACK__(m) end");
    AppDelegate app;
    app.applicationDidFinishLaunching();
    lua_State* L = app.luaStack()->getLuaState();
    lua_getglobal(L, "__G__TRACKBACK__");
    // Excluding C functions shows that the handler is the one the script defined, not a native
    // one.
    EXPECT_TRUE(lua_isfunction(L, -1) && !lua_iscfunction(L, -1));
    lua_pop(L, 1);
}

TEST_F(AppDelegateTest, BackgroundAndForegroundPostOnceEachInOrderAndFlushDefaults)
{
    test::HostDirectories dirs;
    test::RecordingScriptEngine* engine = test::RecordingScriptEngine::install();
    CCObject* target = new CCObject();
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->registerScriptObserver(target, 1, "APP_ENTER_BACKGROUND_EVENT");
    center->registerScriptObserver(target, 2, "APP_ENTER_FOREGROUND_EVENT");
    // Leaves a change waiting to be saved, so that the clean flag and non-empty file below show
    // that entering the background wrote it.
    host::HostDefaultsStore::shared().setInteger("level", 3);

    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(host::HostDefaultsStore::shared().isDirty());
    EXPECT_FALSE(test::readFile(host::HostDefaultsStore::shared().path()).empty());
    app.applicationWillEnterForeground();

    auto posted = engine->callsNamed("executeNotificationEvent");
    // Exactly two calls in total, so neither event is posted twice. The assertion also protects
    // the indexing below.
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ("APP_ENTER_BACKGROUND_EVENT", posted[0].str);
    EXPECT_EQ("APP_ENTER_FOREGROUND_EVENT", posted[1].str);
    // The observers are removed before the test gives up its own reference to the target.
    center->removeAllObservers(target);
    target->release();
}

TEST_F(AppDelegateTest, LanguagesAndPlatform)
{
    // Chinese is split by script or region: zh-Hant and zh_TW both give 13, zh-Hans gives 1.
    // Hyphen and underscore are both accepted, an encoding suffix is ignored, and "sv" and the
    // empty locale give 0.
    const struct { const char* locale; int language; } cases[] = {
        {"zh-Hant", 13}, {"zh-Hans", 1}, {"zh_TW", 13}, {"pt-BR", 11}, {"sv", 0},
        {"nl", 6}, {"ja_JP.UTF-8", 9}, {"ar", 12}, {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.language, CCApplication::languageForLocale(c.locale)) << c.locale;
    }
    AppDelegate app;
    EXPECT_EQ(&app, CCApplication::sharedApplication());
    // The same delegate answers differently after each change, so the setting is read on every
    // call rather than kept from construction.
    host::HostSettings::shared().set("device.idiom", "pad");
    EXPECT_EQ(kTargetIpad, app.getTargetPlatform());
    host::HostSettings::shared().set("device.idiom", "phone");
    EXPECT_EQ(kTargetIphone, app.getTargetPlatform());
    host::HostSettings::shared().reset();
    // Backslashes become forward slashes, and slashes already present stay as they are.
    EXPECT_EQ("a/b/scripts/main.lua", AppDelegate::normalizeStartPath("a\\b\\scripts/main.lua"));
}
