// The shared texture cache driven from Lua: loading, lookup, removal and asynchronous loads
// that report to a Lua function.

#include <gtest/gtest.h>

#include <string>

#include "TextureBindingFixture.h"
#include "cocoa/CCAutoreleasePool.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;

namespace {

// Drives the shared texture cache from Lua and checks return values, log text and the count of
// registered Lua handlers. SetUp writes two images of different widths and defines record, a
// listener that appends text such as addImageAsync:CCTexture2D:4 to calls, so a test sees both how
// often it ran and which image it got. The lifetime checks depend on reference counts: the
// autorelease pool is purged before asking what is still alive. The asynchronous tests run frames
// until a condition holds, then compare handlers() with a count taken beforehand to show that the
// listener was let go.
class CCTextureCacheBindingTest : public lantern::test::TextureBindingTest
{
protected:
    void SetUp() override
    {
        lantern::test::TextureBindingTest::SetUp();
        png("a.png", 2, 2, 255, 0, 0);
        png("b.png", 4, 2, 0, 0, 255);
        ASSERT_EQ("", run("cache = CCTextureCache:sharedTextureCache(); calls = {}; "
                          "function record(ev, t) calls[#calls + 1] = ev .. ':' .. luab.type(t) .. ':' .. "
                          "t:getPixelsWide() end"));
    }
};

TEST_F(CCTextureCacheBindingTest, TexturesAreAddedLookedUpAndRemoved)
{
    // Stays in scope to the end of the test, so it also covers the log searches in the second
    // half.
    lantern::test::ScopedLogLevel debugLog;
    // The rows build on each other: b.png is looked up before anything loads it, the snapshot then
    // counts two textures, and the last row removes both. Removing nil, by texture or by key, is
    // accepted and does nothing visible.
    expectEval({
        {"luab.type(cache), cache == CCTextureCache:sharedTextureCache()", "CCTextureCache,true"},
        {"cache:addImage('a.png'):getPixelsWide(), cache:addImage('a.png') == cache:textureForKey('a.png')", "2,true"},
        {"cache:textureForKey('b.png'), cache:addImage('missing.png')", "nil,nil"},
        {"(function() cache:addImage('b.png'); local d = cache:snapshotTextures(); "
         "return luab.type(d), d:count() end)()",
         "CCDictionary,2"},
        {"(function() cache:removeTexture(cache:textureForKey('a.png')); cache:removeTextureForKey('b.png'); "
         "cache:removeTexture(nil); cache:removeTextureForKey(nil); CCTextureCache:reloadAllTextures(); "
         "return cache:textureForKey('a.png'), cache:textureForKey('b.png') end)()",
         "nil,nil"},
    });

    // Only textures that something else holds survive removeUnusedTextures.
    ASSERT_EQ("", run("a = cache:addImage('a.png'); b = cache:addImage('b.png'); b:retain()"));
    // References still waiting in the autorelease pool would count as owners. Draining it first
    // leaves b with the script's own retain on top of the cache's reference.
    CCPoolManager::purgePoolManager();
    std::string log = logOf("cache:removeUnusedTextures()");
    EXPECT_NE(std::string::npos, log.find("Lantern: CCTextureCache: texture: " + dir.file("a.png"))) << log;
    // The Lua global a still exists, but its texture is gone; using it raises an error about self.
    EXPECT_EQ("error: invalid 'self' in function 'getPixelsWide'", run("a:getPixelsWide()"));
    EXPECT_EQ("true", eval("cache:textureForKey('b.png') == b"));
    // The dump must come first to report the one remaining texture. The release balances the
    // earlier retain, so clearing the cache can then drop b.
    log = logOf("cache:dumpCachedTextureInfo(); b:release(); cache:removeAllTextures()");
    EXPECT_NE(std::string::npos, log.find("Lantern: CCTextureCache dumpDebugInfo: 1 textures")) << log;
    EXPECT_EQ("nil", eval("cache:textureForKey('b.png')"));
}

TEST_F(CCTextureCacheBindingTest, ImagesBecomeTexturesAndTexturesWithoutAKeyAreNotLeaked)
{
    // image is a global because the later snippets use it again; the file helper and the bytes are
    // needed only here.
    ASSERT_EQ("", run("local fu = CCFileUtils:sharedFileUtils(); "
                      "local bytes = fu:getFileData(fu:fullPathForFilename('b.png')); "
                      "image = CCImage:new_local(); assert(image:initWithImageData(bytes, #bytes, kFmtPng))"));
    // The second call with the key 'ui' returns the texture already stored under it. The width of
    // 4 comes from b.png.
    expectEval({
        {"cache:addUIImage(image, 'ui'):getPixelsWide(), cache:addUIImage(image, 'ui') == cache:textureForKey('ui')",
         "4,true"},
    });
    std::string result;
    // Without a key the texture cannot be stored, which is logged, yet the caller still receives
    // it. The second argument of logOf collects the snippet's result, so one run yields both the
    // log and the error check.
    std::string log = logOf("loose = cache:addUIImage(image, nil); assert(loose:getPixelsHigh() == 2)", &result);
    EXPECT_EQ("", result);
    EXPECT_NE(std::string::npos, log.find("Lantern: Couldn't add UIImage in CCTextureCache")) << log;
    // Handed out autoreleased: it goes with the pool unless a script keeps it.
    CCPoolManager::purgePoolManager();
    EXPECT_EQ("error: invalid 'self' in function 'getPixelsHigh'", run("loose:getPixelsHigh()"));

    // A missing file gives nil and a log line here. Only a nil name makes these two loaders raise,
    // as the next test shows.
    log = logOf("assert(cache:addPVRImage('none.pvr') == nil and cache:addETCImage('none.pkm') == nil)", &result);
    EXPECT_EQ("", result);
    EXPECT_NE(std::string::npos, log.find("Lantern: Couldn't add PVRImage:none.pvr in CCTextureCache")) << log;
    EXPECT_NE(std::string::npos, log.find("Lantern: Couldn't add ETCImage:none.pkm in CCTextureCache")) << log;
}

TEST_F(CCTextureCacheBindingTest, BadArgumentsAndEngineAssertionsRaise)
{
    // nil is stopped at different depths: textureForKey refuses it while checking arguments,
    // whereas the add functions let it through and the engine's own assertion raises.
    expectEval({
        {"cache:textureForKey(nil)",
         "error: error in function 'textureForKey'.\n     argument #2 is 'nil'; 'string' expected.\n"},
        {"cache:addImage({})", "error: error in function 'addImage'.\n     argument #2 is 'table'; 'string' expected.\n"},
        {"cache:addUIImage(cache, 'k')",
         "error: error in function 'addUIImage'.\n     argument #2 is 'CCTextureCache'; 'CCImage' expected.\n"},
        {"CCTextureCache.sharedTextureCache()",
         "error: error in function 'sharedTextureCache'.\n     argument #1 is '[no object]'; 'CCTextureCache' expected.\n"},
        {"CCTextureCache.addImage(nil, 'a.png')", "error: invalid 'self' in function 'addImage'"},
        {"cache:addImage(nil)", "error: ASSERT FAILED ON LUA EXECUTE: TextureCache: fileimage MUST not be NULL"},
        {"cache:addPVRImage(nil)", "error: ASSERT FAILED ON LUA EXECUTE: TextureCache: fileimage MUST not be nil"},
        {"cache:addETCImage(nil)", "error: ASSERT FAILED ON LUA EXECUTE: TextureCache: fileimage MUST not be nil"},
        {"cache:addUIImage(nil, 'k')", "error: ASSERT FAILED ON LUA EXECUTE: TextureCache: image MUST not be nil"},
    });
}

TEST_F(CCTextureCacheBindingTest, AsyncLoadsCallTheListenerOnALaterFrameAndReleaseIt)
{
    // The count is taken before the load so that the listener shows up as exactly one extra
    // handler while the load is pending.
    ASSERT_EQ("", run("before = handlers(); cache:addImageAsync('b.png', record)"));
    EXPECT_EQ("0,true", eval("#calls, handlers() == before + 1"));
    runFramesUntil("#calls > 0");
    EXPECT_EQ("1,addImageAsync:CCTexture2D:4,true", eval("#calls, calls[1], handlers() == before"));

    // A cached texture answers before the call returns.
    EXPECT_EQ("2,addImageAsync:CCTexture2D:4,true",
              eval("(function() cache:addImageAsync('b.png', record); return #calls, calls[2], "
                   "handlers() == before end)()"));

    // A load that fails calls nothing, and its listener goes as well.
    ASSERT_EQ("", run("cache:addImageAsync('missing.png', record)"));
    // A failed load makes no call to wait for, so the handler count is the only sign that it has
    // finished.
    runFramesUntil("handlers() == before");
    EXPECT_EQ("2,true", eval("#calls, handlers() == before"));
}

TEST_F(CCTextureCacheBindingTest, AsyncLoadArgumentsAreCheckedAndRefusedListenersReleased)
{
    ASSERT_EQ("", run("before = handlers()"));
    // A nil listener is reported as a missing value and a table as not being a function, so the
    // two checks are separate. The nil file name comes with a valid listener and fails only in the
    // engine.
    expectEval({
        {"cache:addImageAsync('b.png', nil)",
         "error: error in function 'addImageAsync'.\n     argument #3 is 'nil'; 'value' expected.\n"},
        {"cache:addImageAsync('b.png', {})",
         "error: error in function 'addImageAsync'.\n     argument #3 is 'table'; '[not function]' expected.\n"},
        {"cache:addImageAsync('b.png', record, 1)",
         "error: error in function 'addImageAsync'.\n     argument #4 is 'number'; '[no object]' expected.\n"},
        {"cache:addImageAsync(nil, record)", "error: ASSERT FAILED ON LUA EXECUTE: TextureCache: fileimage MUST not be NULL"},
        {"CCTextureCache.addImageAsync(nil, 'b.png', record)", "error: invalid 'self' in function 'addImageAsync'"},
    });
    // Covers the refusals above together: a listener kept by any one of them would leave the count
    // higher than before.
    EXPECT_EQ("0,true", eval("#calls, handlers() == before"));
}

}  // namespace
