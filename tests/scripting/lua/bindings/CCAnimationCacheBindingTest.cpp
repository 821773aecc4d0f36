// The animation cache class table driven from Lua: animations stored by name, loaded from a
// plist or a dictionary, and the shared instance.

#include <iterator>

#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

using CCAnimationCacheBindingTest = SpriteBindingTest;

// Covers storing, finding and removing an animation under a name, then the calls the table
// refuses. Both the lookups and the refusals run against the shared instance, and the last rows
// check what a script's old reference is worth once that instance is purged.
TEST_F(CCAnimationCacheBindingTest, AnimationsByName)
{
    // The globals cache and a outlive this chunk, so the rows below can use them. An empty string
    // from run means the chunk raised no error.
    ASSERT_EQ("", run("cache = CCAnimationCache:sharedAnimationCache(); a = CCAnimation:create(); "
                      "cache:addAnimation(a, 'walk')"));
    // The rows run in order on one Lua state. The lookup of 'walk' must come before its removal,
    // and the purge must come before the use of old, which then fails as an invalid self. Argument
    // numbers count self as 1, so the name passed to addAnimation is argument 3. A nil name is
    // accepted by removeAnimationByName but refused by animationByName and addAnimation.
    const Case cases[] = {
        {"kind(cache), cache == CCAnimationCache:sharedAnimationCache(), cache:animationByName('walk') == a",
         "CCAnimationCache,true,true"},
        {"cache:animationByName('run')", "nil"},
        {"cache:removeAnimationByName(nil); cache:removeAnimationByName('walk'); return cache:animationByName('walk')",
         "nil"},
        {"cache:animationByName(nil)", "error: error in function 'animationByName'.\n     argument #2 is 'nil'; 'string' expected.\n"},
        {"cache:addAnimation(a, nil)", "error: error in function 'addAnimation'.\n     argument #3 is 'nil'; 'string' expected.\n"},
        {"cache:addAnimation(CCSprite:create(), 'x')",
         "error: error in function 'addAnimation'.\n     argument #2 is 'CCSprite'; 'CCAnimation' expected.\n"},
        {"old = cache; CCAnimationCache:purgeSharedAnimationCache(); "
         "return CCAnimationCache:sharedAnimationCache():animationByName('walk')",
         "nil"},
        {"old:animationByName('walk')", "error: invalid 'self' in function 'animationByName'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCAnimationCacheBindingTest, AnimationsFromPlistsAndDictionaries)
{
    ASSERT_EQ("", run("cache = CCAnimationCache:sharedAnimationCache()"));
    // The green.png row relies on the plist loaded by the row before it. In the format row the
    // animations entry is present but empty, so the dictionary gets past the missing-animations
    // message and fails on its format of 3 instead.
    const Case cases[] = {
        // The sheets the plist lists are found next to it.
        {"cache:addAnimationsWithFile(DIR .. 'animations.plist'); local b = cache:animationByName('blink'); "
         "return b:getFrames():count(), b:getLoops(), b:getDuration()",
         "2,3,0.75"},
        {"kind(CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('green.png'))", "CCSpriteFrame"},
        {"cache:addAnimationsWithFile(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid texture file name"},
        {"cache:addAnimationsWithFile(DIR .. 'missing.plist')",
         "error: ASSERT FAILED ON LUA EXECUTE: CCAnimationCache: File could not be found"},
        {"local d, p = CCDictionary:create(), CCDictionary:create(); p:setObject(CCString:create('3'), 'format'); "
         "d:setObject(p, 'properties'); d:setObject(CCDictionary:create(), 'animations'); "
         "return cache:addAnimationsWithDictionary(d)",
         "error: ASSERT FAILED ON LUA EXECUTE: Invalid animation format"},
        {"cache:addAnimationsWithDictionary(nil)",
         "error: error in function 'addAnimationsWithDictionary'.\n     argument #2 is 'nil'; 'CCDictionary' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));

    // A dictionary without animations adds nothing and says so. Its sprite sheets are loaded by
    // the names written there, not relative to a plist.
    StdoutCapture capture;
    // Purging the frame cache first means that red.png, looked up below, can only come from this
    // load. The sheet name is replaced by a full path because the names in a dictionary are used
    // as written.
    EXPECT_EQ("", run("CCSpriteFrameCache:purgeSharedSpriteFrameCache(); "
                      "local d = CCDictionary:createWithContentsOfFile(DIR .. 'animations.plist'); "
                      "local names = CCArray:create(); names:addObject(CCString:create(DIR .. 'sheet.plist')); "
                      "d:objectForKey('properties'):setObject(names, 'spritesheets'); "
                      "cache:addAnimationsWithDictionary(d)"));
    // Ends the first capture before another begins; its text is not checked.
    capture.finish();
    EXPECT_EQ("true", eval("CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('red.png') ~= nil"));
    StdoutCapture empty;
    // An empty dictionary is reported on stdout but raises no Lua error, so run still returns an
    // empty string.
    EXPECT_EQ("", run("cache:addAnimationsWithDictionary(CCDictionary:create())"));
    EXPECT_NE(std::string::npos,
              empty.finish().find("Lantern: CCAnimationCache: No animations were found in provided dictionary."));
}

}  // namespace
}  // namespace test
}  // namespace lantern
