/*
 * Tests that the shared manager holds one script engine at a time and destroys the one it
 * replaces, and that a listener handle gives its handler back to the installed engine when its
 * last reference goes.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "script_support/CCScriptSupport.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

TEST(ScriptEngineManagerTest, InstallReplaceAndRemove)
{
    CCScriptEngineManager* mgr = CCScriptEngineManager::sharedManager();
    mgr->removeScriptEngine();  // nothing installed: no change
    EXPECT_EQ(mgr->getScriptEngine(), nullptr);
    EXPECT_FALSE(cc_assert_script_compatible("no engine"));

    bool firstAlive = true;
    RecordingScriptEngine* first = RecordingScriptEngine::install();
    // The flag belongs to the test, so it can still be read once the engine is gone.
    first->aliveFlag = &firstAlive;
    mgr->setScriptEngine(first);  // the same engine again changes nothing
    EXPECT_TRUE(firstAlive);
    EXPECT_EQ(mgr->getScriptEngine(), first);

    // An installed engine can refuse too, so false does not by itself mean that none is installed.
    EXPECT_FALSE(cc_assert_script_compatible("refused"));
    first->acceptAsserts = true;
    EXPECT_TRUE(cc_assert_script_compatible("taken"));

    RecordingScriptEngine* second = RecordingScriptEngine::install();
    EXPECT_FALSE(firstAlive);
    EXPECT_EQ(mgr->getScriptEngine(), second);
    mgr->removeScriptEngine();
    EXPECT_EQ(mgr->getScriptEngine(), nullptr);
}

TEST(ScriptListenerHandleTest, EntryIdsCountAndHandlerIsGivenUpOnce)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCScriptListenerHandle* a = new CCScriptListenerHandle(77);
    CCScriptListenerHandle* b = new CCScriptListenerHandle(78);
    EXPECT_EQ(b->getHandle(), a->getHandle() + 1);
    EXPECT_NE(a->getHandle(), 77);
    // Saved now because b is gone by the time the id is compared.
    int bId = b->getHandle();
    // The handle's only reference is the one from new, so this release destroys it.
    a->release();
    b->release();
    // Stops the test here on a wrong count, before calls is indexed.
    ASSERT_EQ(engine->count("removeScriptHandler"), 2);
    EXPECT_EQ(engine->calls[0].handler, 77);
    EXPECT_EQ(engine->calls[1].handler, 78);
    RecordingScriptEngine::uninstall();

    // Ids keep counting after handles die; with no engine, dying does nothing more.
    CCScriptListenerHandle* c = new CCScriptListenerHandle(79);
    EXPECT_GT(c->getHandle(), bId);
    c->release();
    CCPoolManager::purgePoolManager();
}
