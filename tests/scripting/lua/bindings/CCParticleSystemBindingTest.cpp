// Particle system settings driven from Lua: the emitter modes and their assertions, the copies
// the record getters return, number conversions and the initialisation forms.

#include <gtest/gtest.h>

#include "TextureBindingFixture.h"

namespace {

// Drives one quad particle system through Lua snippets and compares what they return, joined as
// text, with the expected text. SetUp writes a small image and leaves a retained system in the Lua
// global s; the tests work on that object and TearDown releases it. A raised Lua error comes back
// as text beginning with "error: ", so refusals are compared just like values. Settings made on s
// last for the rest of a test, whereas the initialisation forms build systems of their own.
class CCParticleSystemBindingTest : public lantern::test::TextureBindingTest
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the image and script calls of this class
        // run while the base fixture is in place.
        lantern::test::TextureBindingTest::SetUp();
        png("p.png", 8, 8, 255, 255, 255);
        // The retain keeps the system alive between separate chunks. ASSERT stops the test body
        // from running when s could not be made.
        ASSERT_EQ("", run("s = CCParticleSystemQuad:create(); s:retain()"));
    }
    void TearDown() override
    {
        // Balances the retain from SetUp, and has to run before the base tear-down takes the
        // script environment away.
        EXPECT_EQ("", run("s:release()"));
        lantern::test::TextureBindingTest::TearDown();
    }
};

TEST_F(CCParticleSystemBindingTest, ModeAccessorsOfTheOtherModeRaiseAndChangeNothing)
{
    // The order matters: gravity and speed are written while the system is in gravity mode, then
    // the mode changes, and only then is the start radius accepted.
    ASSERT_EQ("", run("s:setGravity(ccp(3, 4)); s:setSpeed(7); s:setEmitterMode(kCCParticleModeRadius); "
                      "s:setStartRadius(9)"));
    const Case cases[] = {
        {"s:getGravity()", "error: ASSERT FAILED ON LUA EXECUTE: Particle Mode should be Gravity"},
        {"s:setGravity(ccp(1, 1))", "error: ASSERT FAILED ON LUA EXECUTE: Particle Mode should be Gravity"},
        {"s:getSpeed()", "error: ASSERT FAILED ON LUA EXECUTE: Particle Mode should be Gravity"},
        {"s:setRotationIsDir(true)", "error: ASSERT FAILED ON LUA EXECUTE: Particle Mode should be Gravity"},
        {"s:getStartRadius()", "9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(c.code)) << c.code;
    ASSERT_EQ("", run("s:setEmitterMode(kCCParticleModeGravity)"));
    // Back in gravity mode the first values are intact: 3,4 rather than the refused 1,1, and false
    // rather than the refused true. The mode assertion therefore fires before anything is written.
    EXPECT_EQ("3,4,7,false", eval("s:getGravity().x, s:getGravity().y, s:getSpeed(), s:getRotationIsDir()"));
    EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: Particle Mode should be Radius", eval("s:setEndRadius(1)"));
    EXPECT_EQ("0", eval("s:getEmitterMode()"));
}

TEST_F(CCParticleSystemBindingTest, RecordGettersReturnCopies)
{
    // In the first case p.x = 50 leaves q at 1,2, because p is detached from the system; r shows
    // 50,60 only after p is written back whole. The blend case writes 0 into its copy and then
    // checks that the stored source is still not 0.
    expectEval({
        {"(function() s:setSourcePosition(ccp(1, 2)); local p = s:getSourcePosition(); p.x = 50 "
         "local q = s:getSourcePosition(); p.y = 60; s:setSourcePosition(p); local r = s:getSourcePosition() "
         "return q.x, q.y, r.x, r.y end)()",
         "1,2,50,60"},
        {"(function() s:setStartColor(ccc4f(0.5, 0.25, 1, 1)); local c = s:getStartColor(); c.r = 0 "
         "return s:getStartColor().r end)()",
         "0.5"},
        {"(function() local b = s:getBlendFunc(); b.src = 0; return s:getBlendFunc().src ~= 0 end)()", "true"},
        {"(function() s:setEndColorVar(ccc4f(0, 0, 0, 0.5)); local c = s:getEndColorVar(); c.a = 1 "
         "return s:getEndColorVar().a end)()",
         "0.5"},
    });
}

TEST_F(CCParticleSystemBindingTest, NumbersAndArgumentChecks)
{
    using lantern::test::BindingScript;
    // Fractions are cut off, not rounded, so 2.9 becomes 2, and a particle count of -1 ends as 0.
    // A nil file name gets past the binding and is stopped by an engine assertion, while a nil
    // self is refused by the binding.
    expectEval({
        {"(function() s:setPositionType(2.9); return s:getPositionType() end)()", "2"},
        {"(function() s:setDuration(kCCParticleDurationInfinity); return s:getDuration() end)()", "-1"},
        {"(function() s:setTotalParticles(40); return s:getTotalParticles() end)()", "40"},
        {"(function() s:setTotalParticles(-1); return s:getTotalParticles() end)()", "0"},
        {"s:getBatchNode(), s:getAtlasIndex(), s:isActive()", "nil,0,true"},
        {"kCCPositionTypeGrouped, kCCParticleModeRadius, kParticleStartSizeEqualToEndSize", "2,1,-1"},
        {"s:initWithFile(nil)", "error: ASSERT FAILED ON LUA EXECUTE: CCFileUtils: Invalid path"},
        {"s:initWithFile('missing.plist')", "error: ASSERT FAILED ON LUA EXECUTE: Particles: file not found"},
        {"CCParticleSystem.getLife(nil)", "error: invalid 'self' in function 'getLife'"},
    });
    // Records refuse nil; so does the dictionary, which the engine reads without a test.
    const std::pair<const char*, std::string> refused[] = {
        {"s:setSourcePosition(nil)", BindingScript::argError("setSourcePosition", 2, "nil", "value")},
        {"s:setStartColor(nil)", BindingScript::argError("setStartColor", 2, "nil", "value")},
        {"s:setBlendFunc(nil)", BindingScript::argError("setBlendFunc", 2, "nil", "value")},
        {"s:initWithDictionary(nil)", BindingScript::argError("initWithDictionary", 2, "nil", "CCDictionary")},
        {"s:initWithDictionary(nil, 'dir/')", BindingScript::argError("initWithDictionary", 2, "nil", "CCDictionary")},
    };
    // argError takes the function, the argument position, the type received and the type wanted.
    // The object before the colon is position 1, so the first written argument is 2.
    for (const auto& c : refused)
        EXPECT_EQ(c.second, eval(c.first)) << c.first;
}

TEST_F(CCParticleSystemBindingTest, InitialisationFormsOfABareSystem)
{
    // A plain init gives the default budget of 150. The dictionary holds strings that are read as
    // numbers: '12' becomes the budget and '1' the radius mode, while the texture name refers to
    // the image written in SetUp.
    expectEval({
        {"(function() local q = CCParticleSystemQuad(); return q:init(), q:getTotalParticles() end)()", "true,150"},
        {"(function() local q = CCParticleSystemQuad(); return q:initWithTotalParticles(9), q:getTotalParticles() "
         "end)()",
         "true,9"},
        {"(function() local q = CCParticleSystemQuad(); local d = CCDictionary:create() "
         "d:setObject(CCString:create('12'), 'maxParticles'); d:setObject(CCString:create('1'), 'emitterType') "
         "d:setObject(CCString:create('p.png'), 'textureFileName') "
         "return q:initWithDictionary(d), q:getTotalParticles(), q:getEmitterMode() end)()",
         "true,12,1"},
    });
}

TEST_F(CCParticleSystemBindingTest, EmittingAndStopping)
{
    // With a budget of 1 the first particle fills the system, so isFull is true and the second
    // addParticle returns false. The return list is evaluated from left to right, so isFull is
    // read before the refused add.
    expectEval({
        {"(function() s:resetSystem(); local added = s:addParticle(); return added, s:getParticleCount() end)()",
         "true,1"},
        {"(function() s:setTotalParticles(1); s:resetSystem(); s:addParticle(); return s:isFull(), s:addParticle() end)()",
         "true,false"},
        {"(function() s:stopSystem(); s:updateWithNoTime(); return s:isActive() end)()", "false"},
    });
}

}  // namespace
