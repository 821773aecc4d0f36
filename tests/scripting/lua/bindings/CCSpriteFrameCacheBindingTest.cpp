// The sprite frame cache class table driven from Lua: a sheet loaded through each form of
// addSpriteFramesWithFile, frames looked up, added and removed, and the shared instance.

#include <iterator>

#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

using CCSpriteFrameCacheBindingTest = SpriteBindingTest;

TEST_F(CCSpriteFrameCacheBindingTest, FramesOfASheet)
{
    ASSERT_EQ("", run("cache = CCSpriteFrameCache:sharedSpriteFrameCache(); "
                      "cache:addSpriteFramesWithFile(DIR .. 'sheet.plist')"));
    // green.png is a trimmed frame: its rectangle is 4 wide, but its original width is 6 and its
    // offset 1. At most one argument may follow the sheet's name, so a further one is refused as
    // #4, where the list should have ended.
    const Case cases[] = {
        {"kind(cache), cache == CCSpriteFrameCache:sharedSpriteFrameCache()", "CCSpriteFrameCache,true"},
        {"rect(cache:spriteFrameByName('green.png'):getRect())", "4,0,4,4"},
        {"cache:spriteFrameByName('green.png'):getOffset().x, cache:spriteFrameByName('green.png'):getOriginalSize().width",
         "1,6"},
        {"cache:spriteFrameByName('blue.png'):isRotated(), cache:spriteFrameByName('red.png'):isRotated()", "true,false"},
        {"kind(cache:spriteFrameByName('red.png'):getTexture())", "CCTexture2D"},
        // The cached frame itself, so the same userdata each time; an absent name is no error.
        {"cache:spriteFrameByName('red.png') == cache:spriteFrameByName('red.png')", "true"},
        {"cache:spriteFrameByName('nope')", "nil"},
        {"cache:spriteFrameByName(nil)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCSpriteFrameCache::spriteFrameByName() - invalid pszName"},
        {"cache:addSpriteFramesWithFile(nil)", "error: ASSERT FAILED ON LUA EXECUTE: plist filename should not be NULL"},
        {"cache:addSpriteFramesWithFile()",
         "error: error in function 'addSpriteFramesWithFile'.\n     argument #2 is '[no object]'; 'string' expected.\n"},
        {"cache:addSpriteFramesWithFile(DIR .. 'sheet.plist', 1, 2)",
         "error: error in function 'addSpriteFramesWithFile'.\n     argument #4 is 'number'; '[no object]' expected.\n"},
        {"CCSpriteFrameCache.spriteFrameByName(nil, 'red.png')", "error: invalid 'self' in function 'spriteFrameByName'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCSpriteFrameCacheBindingTest, TextureFormsOfAddSpriteFramesWithFile)
{
    // The cache must not hold the sheet's frames yet, or the failed load below would still find
    // red.png. tex is kept to compare texture identity.
    ASSERT_EQ("", run("cache = CCSpriteFrameCache:sharedSpriteFrameCache(); "
                      "tex = CCSprite:create(DIR .. 'sheet.png'):getTexture()"));
    // A texture file that cannot be loaded adds nothing and says so.
    StdoutCapture capture;
    // The script itself sees no error from the failed load, only an absent frame.
    EXPECT_EQ("nil", eval("cache:addSpriteFramesWithFile(DIR .. 'sheet.plist', 'missing.png'); "
                          "return cache:spriteFrameByName('red.png')"));
    // The message is searched for rather than compared, since other output may stand around it.
    EXPECT_NE(std::string::npos,
              capture.finish().find("Lantern: CCSpriteFrameCache: couldn't load texture file. File not found missing.png"));
    // The file form and the texture form must both end at the very texture in tex. The later rows
    // empty the cache first, so that the frames they read come from their own call and not from
    // the row before.
    const Case cases[] = {
        {"cache:addSpriteFramesWithFile(DIR .. 'sheet.plist', DIR .. 'sheet.png'); "
         "return cache:spriteFrameByName('red.png'):getTexture() == tex",
         "true"},
        {"cache:removeSpriteFrames(); cache:addSpriteFramesWithFile(DIR .. 'sheet.plist', tex); "
         "return cache:spriteFrameByName('green.png'):getTexture() == tex",
         "true"},
        // An explicit nil selects the texture form, which makes frames without a texture.
        {"cache:removeSpriteFrames(); cache:addSpriteFramesWithFile(DIR .. 'sheet.plist', nil); "
         "return cache:spriteFrameByName('red.png'):getTexture(), rect(cache:spriteFrameByName('red.png'):getRect())",
         "nil,0,0,4,4"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCSpriteFrameCacheBindingTest, AddingAndRemovingFrames)
{
    // mine gets a reference of its own, because rows below take it out of the cache and put it
    // back; with the cache as its only owner, removal would destroy it. It has no texture, which
    // the removal by texture relies on.
    ASSERT_EQ("", run("cache = CCSpriteFrameCache:sharedSpriteFrameCache(); sheet(); "
                      "tex = cache:spriteFrameByName('red.png'):getTexture(); "
                      "mine = CCSpriteFrame:createWithTexture(nil, CCRectMake(0, 0, 1, 1)); mine:retain(); "
                      "cache:addSpriteFrame(mine, 'mine')"));
    // The rows run in order on one cache. removeSpriteFrameByName ignores a nil name, where
    // addSpriteFrame refuses it. removeSpriteFramesFromTexture(tex) spares mine, since its texture
    // is nil and not tex. removeUnusedSpriteFrames spares it because the script's reference comes
    // on top of the cache's, while blue.png is held by the cache alone.
    const Case cases[] = {
        {"cache:spriteFrameByName('mine') == mine", "true"},
        {"cache:addSpriteFrame(mine, nil)",
         "error: error in function 'addSpriteFrame'.\n     argument #3 is 'nil'; 'string' expected.\n"},
        {"cache:removeSpriteFrameByName(nil); cache:removeSpriteFrameByName('mine'); "
         "return cache:spriteFrameByName('mine'), cache:spriteFrameByName('red.png') ~= nil",
         "nil,true"},
        {"cache:removeSpriteFramesFromFile(DIR .. 'sheet.plist'); return cache:spriteFrameByName('red.png')", "nil"},
        {"sheet(); cache:addSpriteFrame(mine, 'mine'); cache:removeSpriteFramesFromTexture(tex); "
         "return cache:spriteFrameByName('green.png'), cache:spriteFrameByName('mine') == mine",
         "nil,true"},
        // Only the frames that nothing else holds go.
        {"sheet(); cache:removeUnusedSpriteFrames(); "
         "return cache:spriteFrameByName('blue.png'), cache:spriteFrameByName('mine') == mine",
         "nil,true"},
        {"cache:removeSpriteFrames(); return cache:spriteFrameByName('mine')", "nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Gives back the reference taken by retain; by now the cache has let go of mine as well.
    EXPECT_EQ("", run("mine:release()"));
}

TEST_F(CCSpriteFrameCacheBindingTest, PurgedCacheComesBackEmpty)
{
    // The purge ends the first instance, so old, a global left by the first row, is no longer a
    // valid self. The next request for the shared cache gets an empty one.
    // purgeSharedSpriteFrameCache is called on the class, so with a dot the class table is missing
    // as #1.
    const Case cases[] = {
        {"old = CCSpriteFrameCache:sharedSpriteFrameCache(); sheet(); CCSpriteFrameCache:purgeSharedSpriteFrameCache(); "
         "return CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('red.png')",
         "nil"},
        {"old:spriteFrameByName('red.png')", "error: invalid 'self' in function 'spriteFrameByName'"},
        {"CCSpriteFrameCache.purgeSharedSpriteFrameCache()",
         "error: error in function 'purgeSharedSpriteFrameCache'.\n     argument #1 is '[no object]'; 'CCSpriteFrameCache' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
