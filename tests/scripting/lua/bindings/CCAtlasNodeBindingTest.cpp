// The atlas node driven from Lua: creation and the bare constructor, initialisation, texture
// and colour functions, and the calls a bare node must refuse.

#include <gtest/gtest.h>

#include <string>

#include "TextureBindingFixture.h"
#include "base_nodes/CCAtlasNode.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;

namespace {

// Gives each test two image files, the global cache and an autoreleased global node built from
// tiles.png with 16 by 16 tiles and 10 quads. The node's C++ object can also be reached directly,
// for state the script does not see.
class CCAtlasNodeBindingTest : public lantern::test::TextureBindingTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the images and the script below rely on what it
        // prepares.
        lantern::test::TextureBindingTest::SetUp();
        png("tiles.png", 32, 32, 200, 100, 50);
        png("other.png", 16, 16, 0, 0, 0);
        ASSERT_EQ("", run("cache = CCTextureCache:sharedTextureCache(); node = CCAtlasNode:create('tiles.png', 16, 16, 10); "
                          "assert(node)"));
    }

    // Returns the C++ object behind the Lua global without retaining it, so the pointer is good
    // only while the node lives. It empties the whole Lua stack, so call it with nothing on the
    // stack that is still needed.
    CCAtlasNode* node()
    {
        lua_getglobal(L, "node");
        // The userdata's address is that of the CCObject base, so the untyped pointer is cast to
        // that first and only then down to the node class.
        CCAtlasNode* n = static_cast<CCAtlasNode*>(static_cast<CCObject*>(luab_tousertype(L, -1, nullptr)));
        lua_settop(L, 0);
        return n;
    }
};

TEST_F(CCAtlasNodeBindingTest, CreatedAndInitialisedNodesHaveTheirAtlas)
{
    // The expected blend function depends on how the texture was loaded, so it is asked for rather
    // than assumed: the source factor is 1 with premultiplied alpha and 770 without, while the
    // destination stays 771.
    const bool premultiplied = CCTextureCache::sharedTextureCache()->textureForKey("tiles.png")->hasPremultipliedAlpha();
    // The quad count is the number asked for, not the number of tiles in the image: tiles.png
    // holds only 2 by 2 tiles of 16 pixels, yet the node reports 10. A bare node has no atlas
    // until one of the init calls succeeds. The last row swaps the global node's texture, so it
    // has to follow the rows that expect tiles.png.
    expectEval({
        {"luab.type(node), node:getQuadsToDraw(), luab.type(node:getTextureAtlas()), "
         "node:getTexture() == cache:textureForKey('tiles.png')",
         "CCAtlasNode,10,CCTextureAtlas,true"},
        {"node:getBlendFunc().src, node:getBlendFunc().dst, node:isOpacityModifyRGB()",
         premultiplied ? "1,771,true" : "770,771,false"},
        // Numbers below zero and NaN become 0.
        {"CCAtlasNode:create('tiles.png', -16, 0/0, -5):getQuadsToDraw()", "0"},
        {"(function() local n = CCAtlasNode(); return luab.type(n), n:getTextureAtlas(), n:getQuadsToDraw(), "
         "n:getTexture() end)()",
         "CCAtlasNode,nil,0,nil"},
        {"(function() local n = CCAtlasNode:new(); local q = n:getQuadsToDraw(); n:delete(); return q end)()", "0"},
        {"(function() local n = CCAtlasNode:new_local(); local ok = n:initWithTileFile('tiles.png', 16, 16, 10); "
         "return ok, n:getQuadsToDraw(), luab.type(n:getTextureAtlas()) end)()",
         "true,10,CCTextureAtlas"},
        {"(function() local n = CCAtlasNode(); local ok = n:initWithTexture(cache:addImage('other.png'), 8, 8, 4); "
         "return ok, n:getQuadsToDraw(), n:getTexture() == cache:textureForKey('other.png') end)()",
         "true,4,true"},
        {"(function() node:setTexture(cache:addImage('other.png')); "
         "return node:getTexture() == cache:textureForKey('other.png') end)()",
         "true"},
    });
}

// A missing file or a nil texture is an ordinary failure: create returns nil, the init calls
// return false, and each logs a message. A nil file name is different and raises an assertion, as
// the last test shows.
TEST_F(CCAtlasNodeBindingTest, TexturesThatCannotBeLoadedGiveNilOrFalse)
{
    const char* const calls[] = {
        "assert(CCAtlasNode:create('missing.png', 16, 16, 10) == nil)",
        "assert(CCAtlasNode():initWithTileFile('missing.png', 16, 16, 10) == false)",
        "assert(CCAtlasNode():initWithTexture(nil, 16, 16, 10) == false)",
    };
    for (const char* code : calls)
    {
        std::string result;
        // The Lua asserts turn a wrong return value into an error, which lands in result, so an
        // empty result means the value was as expected.
        const std::string log = logOf(code, &result);
        EXPECT_EQ("", result) << code;
        EXPECT_NE(std::string::npos, log.find("Lantern: Could not initialize CCAtlasNode. Invalid Texture.")) << code;
    }
}

TEST_F(CCAtlasNodeBindingTest, ColourAndOpacityReachTheNode)
{
    // With RGB modification on, the stored colour is scaled by opacity: 200 * 128 / 255 gives 100
    // and 50 * 128 / 255 gives 25.
    ASSERT_EQ("", run("node:setOpacityModifyRGB(true); node:setColor(ccc3(200, 100, 50)); node:setOpacity(128)"));
    EXPECT_EQ(128, node()->getOpacity());
    // The qualified call bypasses the override and reads the scaled colour kept by the base class.
    // The script's getColor, checked next, still returns the 200, 100, 50 that was set.
    EXPECT_EQ(100, node()->CCNode::getColor().r);
    EXPECT_EQ(25, node()->CCNode::getColor().b);
    // The second row also passes getColor's result straight back to setColor, showing that a
    // returned colour is accepted as an argument and survives the round trip unchanged.
    expectEval({
        {"luab.type(node:getColor()), node:getColor().r, node:getColor().g, node:getColor().b", "ccColor3B,200,100,50"},
        {"(function() node:setOpacityModifyRGB(false); node:setColor(ccc3(10, 20, 30)); node:setColor(node:getColor()); "
         "local c = node:getColor(); return c.r, c.g, c.b, node:isOpacityModifyRGB() end)()",
         "10,20,30,false"},
    });
    // An opacity above 255 wraps to its low eight bits instead of being clamped: 300 - 256 = 44.
    ASSERT_EQ("", run("node:setOpacity(300)"));
    EXPECT_EQ(44, node()->getOpacity());
}

TEST_F(CCAtlasNodeBindingTest, BadCallsBareNodesAndEngineAssertionsRaise)
{
    // Three kinds of refusal appear here: engine assertions, argument checks by the binding, and
    // checks on the object itself. Calling create with a dot puts the file name in the class's
    // place, hence argument 1, while leaving out the quad count is reported as argument 5. A nil
    // texture is refused by setTexture although initWithTexture takes it and returns false. In the
    // final row nothing else holds the node made by new, so delete destroys it and the next call
    // finds an invalid self.
    expectEval({
        {"CCAtlasNode:create(nil, 16, 16, 10)", "error: ASSERT FAILED ON LUA EXECUTE: title should not be null"},
        {"CCAtlasNode():initWithTileFile(nil, 16, 16, 10)", "error: ASSERT FAILED ON LUA EXECUTE: title should not be null"},
        {"node:updateAtlasValues()",
         "error: ASSERT FAILED ON LUA EXECUTE: CCAtlasNode:Abstract updateAtlasValue not overridden"},
        {"CCAtlasNode():setTexture(cache:addImage('other.png'))", "error: node not initialised in function 'setTexture'"},
        {"node:setTexture(nil)", "error: error in function 'setTexture'.\n     argument #2 is 'nil'; 'CCTexture2D' expected.\n"},
        {"node:setColor(ccc4(1, 2, 3, 4))",
         "error: error in function 'setColor'.\n     argument #2 is 'ccColor4B'; 'ccColor3B' expected.\n"},
        {"node:setColor(nil)", "error: error in function 'setColor'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"CCAtlasNode:create('tiles.png', 16, 16)",
         "error: error in function 'create'.\n     argument #5 is '[no object]'; 'number' expected.\n"},
        {"CCAtlasNode.create('tiles.png', 16, 16, 10)",
         "error: error in function 'create'.\n     argument #1 is 'string'; 'CCAtlasNode' expected.\n"},
        {"node:initWithTexture(node, 16, 16, 10)",
         "error: error in function 'initWithTexture'.\n     argument #2 is 'CCAtlasNode'; 'CCTexture2D' expected.\n"},
        {"CCAtlasNode.initWithTexture(nil, nil, 1, 1, 1)", "error: invalid 'self' in function 'initWithTexture'"},
        {"CCAtlasNode:new(1)", "error: error in function 'new'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        // The autoreleased node belongs to the pool as well: not destroyed under it.
        {"node:delete()", "error: object still in use in function 'delete'"},
        {"(function() local n = CCAtlasNode:new(); n:delete(); return n:getQuadsToDraw() end)()",
         "error: invalid 'self' in function 'getQuadsToDraw'"},
    });
}

}  // namespace
