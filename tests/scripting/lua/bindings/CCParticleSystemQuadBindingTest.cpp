// Quad particle systems, the presets, the particle batch node and the parallax node driven from
// Lua: creation forms and their errors, the bare constructor and the calls it refuses before an
// init, textures and frames, and the batch node's index guards.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TextureBindingFixture.h"

namespace {

using lantern::test::BindingScript;

// Runs quad particle systems, the ready-made effects, the batch node and the parallax node through
// Lua expressions and compares the resulting text. SetUp leaves two different textures in the
// globals tex and other, so a test can tell by comparison which one a system holds. Plain value
// cases go to the inherited expectEval, while cases built with argError sit in arrays that
// expectAll walks. Systems that must outlive a single chunk are retained or made with new, and the
// test gives them back itself.
class CCParticleSystemQuadBindingTest : public lantern::test::TextureBindingTest
{
protected:
    void SetUp() override
    {
        lantern::test::TextureBindingTest::SetUp();
        png("p.png", 8, 8, 255, 255, 255);
        png("q.png", 4, 4, 0, 0, 255);
        // The images have to be written before addImage can load them by name. The three names are
        // globals on purpose, since each later expression is a chunk of its own and could not see
        // locals.
        ASSERT_EQ("", run("cache = CCTextureCache:sharedTextureCache(); tex = cache:addImage('p.png'); "
                          "other = cache:addImage('q.png')"));
    }

    // Checks n cases and carries on after a mismatch, printing the expression that failed. Callers
    // derive n from the array with sizeof, so a new row needs no other change.
    void expectAll(const std::pair<std::string, std::string>* cases, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(cases[i].second, eval(cases[i].first)) << cases[i].first;
    }
};

TEST_F(CCParticleSystemQuadBindingTest, CreationFormsAndPresetBudgets)
{
    // Without an argument create gives the default 150 particles, but an explicit nil is treated
    // as a file name and fails the path assertion. An effect's own budget gives way to a requested
    // one: rain has 1000 by default and 10 when asked for 10.
    expectEval({
        {"luab.type(CCParticleSystemQuad:create()), CCParticleSystemQuad:create():getTotalParticles()",
         "CCParticleSystemQuad,150"},
        {"CCParticleSystemQuad:createWithTotalParticles(12):getTotalParticles()", "12"},
        {"CCParticleSystemQuad:create('missing.plist')",
         "error: ASSERT FAILED ON LUA EXECUTE: Particles: file not found"},
        {"CCParticleSystemQuad:create(nil)", "error: ASSERT FAILED ON LUA EXECUTE: CCFileUtils: Invalid path"},
        {"CCParticleRain:create():getTotalParticles(), CCParticleRain:createWithTotalParticles(10):getTotalParticles()",
         "1000,10"},
        {"luab.type(CCParticleSun:create()), luab.type(CCParticleSnow:createWithTotalParticles(3))",
         "CCParticleSun,CCParticleSnow"},
    });
    // Pairs of class name ending and default budget. The budgets are strings because eval returns
    // text; the first pair becomes CCParticleFire:create():getTotalParticles() and must yield 250.
    const char* const presets[][2] = {
        {"Fire", "250"},  {"Fireworks", "1500"}, {"Sun", "350"},   {"Galaxy", "200"},
        {"Flower", "250"}, {"Meteor", "150"},   {"Spiral", "500"}, {"Explosion", "700"},
        {"Smoke", "200"}, {"Snow", "700"},      {"Rain", "1000"},
    };
    for (const auto& p : presets)
        EXPECT_EQ(p[1], eval(std::string("CCParticle") + p[0] + ":create():getTotalParticles()")) << p[0];
    // The effects take no file name, so the string at position 2 is one argument too many. The new
    // they inherit accepts only the quad class itself as position 1, and a call with a dot instead
    // of a colon lacks that position altogether.
    const std::pair<std::string, std::string> errors[] = {
        {"CCParticleFire:create('fire.plist')", BindingScript::argError("create", 2, "string", "[no object]")},
        {"CCParticleFire:new()", BindingScript::argError("new", 1, "class CCParticleFire", "CCParticleSystemQuad")},
        {"CCParticleSystemQuad.create()", BindingScript::argError("create", 1, "[no object]", "CCParticleSystemQuad")},
    };
    expectAll(errors, sizeof errors / sizeof *errors);
}

TEST_F(CCParticleSystemQuadBindingTest, BareSystemRefusesStorageCallsUntilInitialised)
{
    // new runs no init, so this system has no particle storage yet. It is a global because the
    // loop below uses it from many chunks.
    ASSERT_EQ("", run("bare = CCParticleSystemQuad:new()"));
    // The arguments are all well formed, which leaves the missing init as the sole reason for a
    // refusal.
    const char* const calls[] = {
        "initIndices()",     "initTexCoordsWithRect(CCRect(0, 0, 2, 2))", "setTexture(tex)",
        "setTextureWithRect(tex, CCRect(0, 0, 2, 2))", "setTotalParticles(5)", "addParticle()",
        "updateWithNoTime()", "setBatchNode(CCParticleBatchNode:createWithTexture(tex))",
        "setDisplayFrame(CCSpriteFrame:createWithTexture(tex, CCRect(0, 0, 8, 8)))",
    };
    for (const char* call : calls)
    {
        // The text before the first parenthesis is the function name that the message must quote:
        // 'setTexture(tex)' gives setTexture.
        std::string name(call, std::string(call).find('('));
        EXPECT_EQ("error: system not initialised in function '" + name + "'", eval(std::string("bare:") + call))
            << call;
    }
    // Settings that need no storage, then a successful init opens the rest.
    EXPECT_EQ("0,true,true,12", eval("(function() local n = bare:getTotalParticles(); bare:setLife(2) "
                                     "local ok = bare:initWithTotalParticles(12); bare:setTexture(tex) "
                                     "return n, ok, bare:addParticle(), bare:getTotalParticles() end)()"));
    // An object made with new is not owned by the collector, so its reference is given back by
    // hand.
    EXPECT_EQ("", run("bare:release()"));
    // After delete the Lua variable still exists but no longer leads to an object. The next call
    // must be refused for its self instead of reaching freed memory.
    EXPECT_EQ("error: invalid 'self' in function 'getLife'",
              eval("(function() local n = CCParticleSystemQuad:new(); n:delete(); return n:getLife() end)()"));
    // A system made with new_local belongs to Lua: the collector's release leaves the scheduler's
    // reference from init, which the director's purge drops (an extra release here would free it
    // under the scheduler).
    EXPECT_EQ("", run("local keep = CCParticleSystemQuad:new_local(); keep:init(); keep = nil; collectgarbage()"));
}

TEST_F(CCParticleSystemQuadBindingTest, TexturesFramesAndNilGuards)
{
    // The retain keeps s alive across the chunks of both tables below.
    ASSERT_EQ("", run("s = CCParticleSystemQuad:create(); s:retain()"));
    // The texture goes from tex to other and back to tex, so each true proves a change and not a
    // leftover from the row before. The frame with offset 1,0 is refused. A new system that has no
    // texture accepts nil in setTextureWithRect and stays without one.
    expectEval({
        {"(function() s:setTexture(tex); return s:getTexture() == tex end)()", "true"},
        {"(function() s:setTextureWithRect(other, CCRect(0, 0, 2, 2)); return s:getTexture() == other end)()",
         "true"},
        {"(function() s:setDisplayFrame(CCSpriteFrame:createWithTexture(tex, CCRect(0, 0, 8, 8))) "
         "return s:getTexture() == tex end)()",
         "true"},
        {"s:setDisplayFrame(CCSpriteFrame:createWithTexture(tex, CCRect(0, 0, 4, 4), false, ccp(1, 0), "
         "CCSize(8, 8)))",
         "error: ASSERT FAILED ON LUA EXECUTE: QuadParticle only supports SpriteFrames with no offsets"},
        {"(function() local q = CCParticleSystemQuad:create(); q:setTextureWithRect(nil, CCRect(0, 0, 1, 1)) "
         "return q:getTexture() end)()",
         "nil"},
    });
    // Here s already holds a texture, and now the same nil is refused, unlike on the empty system
    // above. The second row calls the base class function on a quad system, so the guard is
    // checked on that path as well.
    const std::pair<std::string, std::string> refused[] = {
        {"s:setTexture(nil)", BindingScript::argError("setTexture", 2, "nil", "CCTexture2D")},
        {"CCParticleSystem.setTexture(s, nil)", BindingScript::argError("setTexture", 2, "nil", "CCTexture2D")},
        {"s:setTextureWithRect(nil, CCRect(0, 0, 1, 1))",
         BindingScript::argError("setTextureWithRect", 2, "nil", "CCTexture2D")},
        {"s:setTextureWithRect(tex, nil)", BindingScript::argError("setTextureWithRect", 3, "nil", "value")},
        {"s:setDisplayFrame(nil)", BindingScript::argError("setDisplayFrame", 2, "nil", "CCSpriteFrame")},
        {"s:updateQuadWithParticle(nil, ccp(0, 0))",
         BindingScript::argError("updateQuadWithParticle", 2, "nil", "tCCParticle")},
        {"s:initTexCoordsWithRect(nil)", BindingScript::argError("initTexCoordsWithRect", 2, "nil", "value")},
    };
    expectAll(refused, sizeof refused / sizeof *refused);
    // EXPECT does not end the test, so this release is reached even after a failed comparison.
    EXPECT_EQ("", run("s:release()"));
}

TEST_F(CCParticleSystemQuadBindingTest, BatchNodeCapacityFormsAndIndexGuards)
{
    // The atlas getter is not offered to scripts, so calling it fails as a nil method. Creating a
    // node from 'p.png' finds the texture already cached under that name, which is why it equals
    // tex. Writing 0 into the returned blend record leaves the node's own source at 1.
    expectEval({
        {"CCParticleBatchNode:createWithTexture(tex):getTextureAtlas()", "error: attempt to call method "
                                                                        "'getTextureAtlas' (a nil value)"},
        {"luab.type(CCParticleBatchNode:create('p.png')), CCParticleBatchNode:create('p.png', 3):getTexture() == tex",
         "CCParticleBatchNode,true"},
        {"CCParticleBatchNode:create(nil)",
         "error: ASSERT FAILED ON LUA EXECUTE: TextureCache: fileimage MUST not be NULL"},
        {"(function() local b = CCParticleBatchNode:create('p.png'); local f = b:getBlendFunc() "
         "f.src = 0; return b:getBlendFunc().src end)()",
         "1"},
    });
    // Index limits follow the current state. With capacity 4 the index 4 is refused, and an empty
    // node takes a child at 0 but not at 1. In the last case the first system brings 2 particles,
    // so the next may go in at 2; its 3 make 5 in total, the storage grows past 4, and index 4
    // becomes valid.
    const std::pair<std::string, std::string> errors[] = {
        {"CCParticleBatchNode:createWithTexture(tex, nil)",
         BindingScript::argError("createWithTexture", 3, "nil", "number")},
        {"CCParticleBatchNode:create('p.png'):setBlendFunc(nil)",
         BindingScript::argError("setBlendFunc", 2, "nil", "value")},
        {"CCParticleBatchNode:create('p.png'):insertChild(nil, 0)",
         BindingScript::argError("insertChild", 2, "nil", "CCParticleSystem")},
        {"CCParticleBatchNode:create('p.png', 4):disableParticle(4)",
         "error: index 4 out of range (4) in function 'disableParticle'"},
        {"CCParticleBatchNode:create('p.png', 4):disableParticle(-1)", ""},
        {"CCParticleBatchNode:create('p.png'):insertChild(CCParticleSystemQuad:createWithTotalParticles(2), 1)",
         "error: index 1 out of range (0) in function 'insertChild'"},
        {"(function() local b = CCParticleBatchNode:create('p.png', 4) "
         "b:insertChild(CCParticleSystemQuad:createWithTotalParticles(2), 0) "
         "b:insertChild(CCParticleSystemQuad:createWithTotalParticles(3), 2); b:disableParticle(4) end)()",
         ""},
    };
    expectAll(errors, sizeof errors / sizeof *errors);
}

TEST_F(CCParticleSystemQuadBindingTest, SystemsJoinAndLeaveABatchNode)
{
    // The texture is set before addChild because a batch node takes only systems that use its own
    // texture. A capacity of 0 does not stop a system of 150 particles from joining. Leaving
    // through setBatchNode(nil) keeps the texture, and while batched a switch to another texture
    // raises.
    expectEval({
        {"(function() local b = CCParticleBatchNode:createWithTexture(tex, 0); local s = CCParticleSystemQuad:create() "
         "s:setTexture(tex); b:addChild(s); local batched = s:getBatchNode() == b; s:setBatchNode(nil) "
         "return batched, s:getBatchNode(), s:getTexture() == tex end)()",
         "true,nil,true"},
        {"(function() local b = CCParticleBatchNode:createWithTexture(tex); local s = CCParticleSystemQuad:create() "
         "s:setTexture(tex); b:addChild(s); s:setTexture(other) end)()",
         "error: ASSERT FAILED ON LUA EXECUTE: Can't change blending functions when the particle is being batched"},
    });
}

TEST_F(CCParticleSystemQuadBindingTest, ParallaxChildrenTakeAllFourArguments)
{
    // A z order of -1 ends as 0. A nil child passes the binding and is caught by the engine's
    // assertion.
    expectEval({
        {"(function() local p = CCParallaxNode:create(); local c = CCNode:create(); p:setPosition(10, 20) "
         "p:addChild(c, -1, ccp(0.5, 2), ccp(1, 1)); return luab.type(p), c:getZOrder(), c:getParent() == p end)()",
         "CCParallaxNode,0,true"},
        {"CCParallaxNode:create():addChild(nil, 0, ccp(1, 1), ccp(0, 0))",
         "error: ASSERT FAILED ON LUA EXECUTE: Argument must be non-nil"},
    });
    // The first gap is the one reported: with only a child the z order at position 3 is missing,
    // and with child and z order the point at 4. An omitted point is reported as a missing
    // CCPoint, an explicit nil as a missing value.
    const std::pair<std::string, std::string> errors[] = {
        {"CCParallaxNode:create():addChild(CCNode:create(), 1)", BindingScript::argError("addChild", 4, "[no object]", "CCPoint")},
        {"CCParallaxNode:create():addChild(CCNode:create())", BindingScript::argError("addChild", 3, "[no object]", "number")},
        {"CCParallaxNode:create():addChild(CCNode:create(), 1, nil, ccp(0, 0))",
         BindingScript::argError("addChild", 4, "nil", "value")},
    };
    expectAll(errors, sizeof errors / sizeof *errors);
}

}  // namespace
