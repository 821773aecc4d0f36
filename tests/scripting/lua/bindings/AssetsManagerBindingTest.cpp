// The asset update module from Lua: an update served by the loopback server with its events,
// the manager's settings, its errors, and managers deleted or collected in mid-download.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "ExtrasBindingFixture.h"
#include "extensions/AssetsManager/AssetsManager.h"
#include "support/HostDirectories.h"
#include "support/LoopbackHttpServer.h"
#include "support/ZipArchiveBuilder.h"
#include "support/user_default/CCUserDefault.h"

namespace lantern {
namespace test {
namespace {

using extension::AssetsManager;

// Runs asset updates from Lua scripts against a local HTTP server and checks the outcome from both
// sides: the events a script collects, the files on disk and the number of registered script
// handlers. Setup routes a package, a version and a delayed package, then hands their URLs and a
// storage directory to Lua as globals that the tests build managers from. The stored version keys
// are shared state, so they are reset around each test. Teardown drops the global manager and
// expects the handler count back at its baseline.
class AssetsManagerBindingTest : public ExtrasBindingFixture
{
protected:
    void SetUp() override
    {
        ExtrasBindingFixture::SetUp();
        clearKeys();
        // The trailing slash matters: the tests append file names such as a.txt directly to this
        // string.
        storage = dirs.dirs().path() + "/storage/";
        mkdir(storage.c_str(), 0755);
        const std::string package = ZipArchiveBuilder::build({{"a.txt", "alpha"}, {"dir/b.txt", "beta"}});
        // The package is captured by value because the route handler runs after this function's
        // local string is gone.
        server.route("/pkg.zip", [package](LoopbackHttpServer::Exchange& ex) { ex.respond(200, package); });
        server.route("/version", [](LoopbackHttpServer::Exchange& ex) { ex.respond(200, "2"); });
        // Answers only when sleepFor returns true, which leaves a window for a test to drop the
        // manager before the response.
        server.route("/slow.zip", [package](LoopbackHttpServer::Exchange& ex) {
            if (ex.sleepFor(2))
                ex.respond(200, package);
        });
        run("events = {}; function listener(e) events[#events + 1] = e end; "
            "pkg, ver, storage = '" + server.url("/pkg.zip") + "', '" + server.url("/version") + "', '" + storage +
            "'");
    }

    void TearDown() override
    {
        // The collection has to come before the count, since a manager still held by mgr may keep
        // its handler registered.
        run("mgr = nil; collectgarbage()");
        EXPECT_EQ(baseline, handlerCount());
        clearKeys();
        // clearKeys goes through the shared instance, so the purge has to follow it.
        CCUserDefault::purgeSharedUserDefault();
        ExtrasBindingFixture::TearDown();
    }

    static void clearKeys()
    {
        CCUserDefault::sharedUserDefault()->setStringForKey(AssetsManager::kCurrentVersionKey, "");
        CCUserDefault::sharedUserDefault()->setStringForKey(AssetsManager::kDownloadedVersionKey, "");
    }

    HostDirectories dirs;
    LoopbackHttpServer server;
    std::string storage;
};

TEST_F(AssetsManagerBindingTest, AnUpdateIsAppliedWithItsEvents)
{
    run("mgr = AssetsManager:new(pkg, ver, storage); mgr:registerScriptHandler(listener); mgr:update()");
    // Waits for a last event that is not all digits, so an error text ends the wait as well as
    // success. The nil test keeps match from being called on an empty list.
    ASSERT_TRUE(runUntil("events[#events] ~= nil and not events[#events]:match('^%d+$')"));
    // The cases build on each other: getVersion must be read before deleteVersion resets it. In
    // the progress check, last starts at -1 so that a first value of 0 passes; 0, 50, 100 gives
    // 100, while 0, 50, 50 gives 'bad 50'.
    const Case cases[] = {
        {"events[#events], mgr:getVersion()", "success,2"},
        // Progress comes as decimal text, rising to 100.
        {"(function() local last = -1 for i = 1, #events - 1 do local p = tonumber(events[i]) "
         "if not p or p <= last then return 'bad ' .. events[i] end last = p end return last end)()",
         "100"},
        {"mgr:checkUpdate()", "false"},
        {"(function() mgr:deleteVersion() return mgr:getVersion() end)()", ""},
        {"mgr:getPackageUrl() == pkg, mgr:getVersionFileUrl() == ver, mgr:getStoragePath() == storage",
         "true,true,true"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ("alpha", readFile(storage + "a.txt"));
    EXPECT_EQ("beta", readFile(storage + "dir/b.txt"));
    EXPECT_EQ(baseline + 1, handlerCount());
    run("mgr:delete()");
    EXPECT_EQ(baseline, handlerCount());
    // The Lua variable outlives the deleted object, and a call through it must raise an error.
    EXPECT_EQ("error: invalid 'self' in function 'checkUpdate'", eval("mgr:checkUpdate()"));
}

TEST_F(AssetsManagerBindingTest, SettingsHandlersAndErrors)
{
    run("mgr = AssetsManager:new_local()");
    // The timeout is a whole unsigned number: 2.9 is cut to 2, and -1 wraps to 4294967295, which
    // is 2^32 - 1. Argument positions count self as 1, so the fourth value passed to new is
    // reported as 5. The nil getters must run before setPackageUrl.
    const Case cases[] = {
        {"luab.type(mgr), luab.type(AssetsManager(nil, ver)), AssetsManager(nil, ver):getVersionFileUrl() == ver",
         "AssetsManager,AssetsManager,true"},
        {"(function() mgr:setConnectionTimeout(2.9) return mgr:getConnectionTimeout() end)()", "2"},
        {"(function() mgr:setConnectionTimeout(-1) return mgr:getConnectionTimeout() end)()", "4294967295"},
        {"mgr:getPackageUrl(), mgr:getVersionFileUrl(), mgr:getStoragePath()", "nil,nil,nil"},
        {"(function() mgr:setPackageUrl(12) return mgr:getPackageUrl() end)()", "12"},
        {"AssetsManager.update(getmetatable(AssetsManager))",
         BindingScript::argError("update", 1, "class AssetsManager", "AssetsManager")},
        {"AssetsManager:checkUpdate()", BindingScript::argError("checkUpdate", 1, "class AssetsManager", "AssetsManager")},
        {"mgr:registerScriptHandler(nil)", BindingScript::argError("registerScriptHandler", 2, "nil", "value")},
        {"mgr:registerScriptHandler()", BindingScript::argError("registerScriptHandler", 2, "[no object]", "value")},
        {"mgr:registerScriptHandler({})", BindingScript::argError("registerScriptHandler", 2, "table", "[not function]")},
        {"AssetsManager.registerScriptHandler(nil, listener)",
         "error: invalid 'self' in function 'registerScriptHandler'"},
        {"AssetsManager.delete(nil)", "error: invalid 'self' in function 'delete'"},
        {"AssetsManager:new(1, 2, 3, 4)", BindingScript::argError("new", 5, "number", "[no object]")},
        {"mgr:setConnectionTimeout('x')", BindingScript::argError("setConnectionTimeout", 2, "string", "number")},
    };
    expectCases(std::begin(cases), std::end(cases));
    // A replaced handler and an unregistered one give their ids back.
    run("mgr:registerScriptHandler(listener); mgr:registerScriptHandler(function() end)");
    EXPECT_EQ(baseline + 1, handlerCount());
    run("mgr:unregisterScriptHandler()");
    EXPECT_EQ(baseline, handlerCount());
    // Leaves a handler registered on purpose, so that teardown checks that collecting the manager
    // gives it back.
    run("mgr:registerScriptHandler(listener)");
}

TEST_F(AssetsManagerBindingTest, DeletedOrCollectedManagersStopTheirDownload)
{
    run("mgr = AssetsManager:new('" + server.url("/slow.zip") + "', ver, storage); "
        "mgr:registerScriptHandler(listener); mgr:update()");
    frame();
    run("mgr:delete()");
    // No variable holds this manager, so it can be collected once update returns, unlike the one
    // above, which is deleted explicitly.
    run("AssetsManager('" + server.url("/slow.zip") + "', ver, storage):update(); collectgarbage(); collectgarbage()");
    // Gives late download callbacks time to arrive before the checks that nothing was reported.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ("0", eval("#events"));
    EXPECT_EQ("", CCUserDefault::sharedUserDefault()->getStringForKey(AssetsManager::kCurrentVersionKey));
}

}  // namespace
}  // namespace test
}  // namespace lantern
