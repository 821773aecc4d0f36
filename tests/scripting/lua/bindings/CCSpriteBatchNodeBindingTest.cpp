// The sprite batch node class table driven from Lua: creation and capacity, children taken out
// by index, the atlas bookkeeping functions and their refusals.

#include <iterator>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"
#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

namespace lantern {
namespace test {
namespace {

// Drives sprite batch nodes from Lua snippets and checks their answers, their error texts and the
// engine objects behind them. A test builds Lua globals with run, hands a table of cases to
// expectCases, and reads the same objects in C++ through global. Globals outlive a snippet, so a
// case sees what earlier ones changed. Refusals come in two kinds: argument errors, which name the
// function and the argument's place, and assertions, which carry the engine's text.
class CCSpriteBatchNodeBindingTest : public SpriteBindingTest
{
protected:
    // Reads the capacity from the atlas on the C++ side, so a Lua creation form is judged by its
    // effect. The global must hold a batch node, since the result is dereferenced at once.
    unsigned int capacity(const char* global) { return this->global<CCSpriteBatchNode>(global)->getTextureAtlas()->getCapacity(); }
};

TEST_F(CCSpriteBatchNodeBindingTest, CreationFormsAndCapacity)
{
    // An empty result means the snippet ran without an error. It is asserted because the lines
    // below dereference these globals.
    ASSERT_EQ("", run("tex = CCSprite:create(DIR .. 'sheet.png'):getTexture(); "
                      "a = CCSpriteBatchNode:create(DIR .. 'sheet.png'); b = CCSpriteBatchNode:create(DIR .. 'sheet.png', 0); "
                      "c = CCSpriteBatchNode:create(DIR .. 'sheet.png', 100); d = CCSpriteBatchNode:createWithTexture(tex); "
                      "e = CCSpriteBatchNode:createWithTexture(tex, '7')"));
    EXPECT_EQ(29u, capacity("a"));
    // An explicit capacity of 0 ends at 29 as well, the same as leaving it out.
    EXPECT_EQ(29u, capacity("b"));
    EXPECT_EQ(100u, capacity("c"));
    EXPECT_EQ(29u, capacity("d"));
    // The string '7' is taken where a number is expected, as Lua itself converts numeric strings.
    EXPECT_EQ(7u, capacity("e"));
    const char* const invalidTex = "error: ASSERT FAILED ON LUA EXECUTE: CCSpriteBatchNode::initWithTexture() - invalid tex";
    // Argument numbers count the class table or object before the colon as #1, so the file name is
    // #2 and the capacity #3. A nil file name or texture gets through to the engine's assertion,
    // while a nil capacity is stopped by the argument check.
    const Case cases[] = {
        {"kind(a), kind(e), a:getTexture() == tex", "CCSpriteBatchNode,CCSpriteBatchNode,true"},
        // An image that cannot be loaded is an error here, not nil as for sprites.
        {"CCSpriteBatchNode:create(DIR .. 'missing.png')", invalidTex},
        {"CCSpriteBatchNode:create(DIR .. 'missing.png', 4)", invalidTex},
        {"CCSpriteBatchNode:create(nil)", invalidTex},
        {"CCSpriteBatchNode:createWithTexture(nil)", invalidTex},
        {"CCSpriteBatchNode:createWithTexture(nil, 4)", invalidTex},
        {"CCSpriteBatchNode:create()", "error: error in function 'create'.\n     argument #2 is '[no object]'; 'string' expected.\n"},
        {"CCSpriteBatchNode:createWithTexture(tex, nil)",
         "error: error in function 'createWithTexture'.\n     argument #3 is 'nil'; 'number' expected.\n"},
        {"local b = ccBlendFunc(); b.src = GL_ONE; b.dst = GL_ZERO; a:setBlendFunc(b); "
         "return a:getBlendFunc().src, a:getBlendFunc().dst",
         "1,0"},
        {"a:setTexture(nil)", "error: error in function 'setTexture'.\n     argument #2 is 'nil'; 'CCTexture2D' expected.\n"},
        {"CCSpriteBatchNode.getTexture(nil)", "error: invalid 'self' in function 'getTexture'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCSpriteBatchNodeBindingTest, SpritesInABatch)
{
    // The sprites that go into the batch use its texture, as batched sprites must. free stays
    // without a parent, and other does not use tex; both serve the refusals.
    ASSERT_EQ("", run("batch = CCSpriteBatchNode:create(DIR .. 'sheet.png'); tex = batch:getTexture(); "
                      "one = CCSprite:createWithTexture(tex, CCRectMake(0, 0, 4, 4)); "
                      "two = CCSprite:createWithTexture(tex, CCRectMake(4, 0, 4, 4)); "
                      "inner = CCSprite:createWithTexture(tex, CCRectMake(0, 4, 4, 4)); "
                      "free = CCSprite:createWithTexture(tex); other = CCSprite:create()"));
    CCSpriteBatchNode* batch = global<CCSpriteBatchNode>("batch");
    // The order of adding fixes the atlas order: one takes 0, two takes 1, and inner, a child of
    // two, follows with 2.
    batch->addChild(global<CCSprite>("one"));
    batch->addChild(global<CCSprite>("two"));
    global<CCSprite>("two")->addChild(global<CCSprite>("inner"));
    // With z 0, two comes after its sibling one: 0 + 1 = 1. Below a parent at 1, inner gets 1 for
    // a negative z and 1 + 1 = 2 for a positive one. rebuildIndexInOrder numbers two and inner
    // from 1 and returns the next index, 3. removeChildAtIndex counts direct children, not quads:
    // the batch has two, so 2 is out of range although inner's atlas index is 2.
    const Case cases[] = {
        {"one:getAtlasIndex(), two:getAtlasIndex(), inner:getAtlasIndex()", "0,1,2"},
        {"batch:atlasIndexForChild(two, 0), batch:atlasIndexForChild(inner, -1), batch:atlasIndexForChild(inner, 1)",
         "1,1,2"},
        {"batch:highestAtlasIndexInChild(two), batch:lowestAtlasIndexInChild(two)", "2,2"},
        {"batch:rebuildIndexInOrder(two, 1), two:getAtlasIndex(), inner:getAtlasIndex()", "3,1,2"},
        {"one:setTexture(other:getTexture())",
         "error: ASSERT FAILED ON LUA EXECUTE: CCSprite: Batched sprites should use the same texture as the batchnode"},
        {"batch:removeChildAtIndex(2, true)", "error: ASSERT FAILED ON LUA EXECUTE: index out of range in objectAtIndex()"},
        {"batch:removeChildAtIndex(0)",
         "error: error in function 'removeChildAtIndex'.\n     argument #3 is '[no object]'; 'boolean' expected.\n"},
        // The bookkeeping functions refuse nil, sprites without a sprite or batch parent, and sprites
        // with other nodes below them.
        {"batch:appendChild(nil)", "error: error in function 'appendChild'.\n     argument #2 is 'nil'; 'CCSprite' expected.\n"},
        {"batch:insertChild(nil, 0)", "error: error in function 'insertChild'.\n     argument #2 is 'nil'; 'CCSprite' expected.\n"},
        {"batch:removeSpriteFromAtlas(nil)",
         "error: error in function 'removeSpriteFromAtlas'.\n     argument #2 is 'nil'; 'CCSprite' expected.\n"},
        {"batch:rebuildIndexInOrder(nil, 0)",
         "error: error in function 'rebuildIndexInOrder'.\n     argument #2 is 'nil'; 'CCSprite' expected.\n"},
        {"batch:highestAtlasIndexInChild(nil)",
         "error: error in function 'highestAtlasIndexInChild'.\n     argument #2 is 'nil'; 'CCSprite' expected.\n"},
        {"batch:lowestAtlasIndexInChild(nil)",
         "error: error in function 'lowestAtlasIndexInChild'.\n     argument #2 is 'nil'; 'CCSprite' expected.\n"},
        {"batch:atlasIndexForChild(nil, 0)",
         "error: error in function 'atlasIndexForChild'.\n     argument #2 is 'nil'; 'CCSprite' expected.\n"},
        {"batch:atlasIndexForChild(free, 0)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCSpriteBatchNode: the sprite needs the batch node or a sprite as parent"},
    };
    expectCases(std::begin(cases), std::end(cases));

    // The second child goes, and its quad and its child's with it.
    EXPECT_EQ("", run("batch:removeChildAtIndex(1, true)"));
    EXPECT_EQ(1u, batch->getChildrenCount());
    // The atlas held three quads, for one, two and inner. Child 1 is two, so two quads leave and
    // that of one stays.
    EXPECT_EQ(1u, batch->getTextureAtlas()->getTotalQuads());
}

TEST_F(CCSpriteBatchNodeBindingTest, BookkeepingRefusesASpriteWhosePlaceItWouldBreak)
{
    // Both children are leaves with one quad each: one at 0, two at 1. free has the right texture
    // but stays outside the tree.
    ASSERT_EQ("", run("batch = CCSpriteBatchNode:create(DIR .. 'sheet.png'); tex = batch:getTexture(); "
                      "one = CCSprite:createWithTexture(tex); two = CCSprite:createWithTexture(tex); "
                      "free = CCSprite:createWithTexture(tex); batch:addChild(one); batch:addChild(two)"));
    const std::string refused = "error: ASSERT FAILED ON LUA EXECUTE: CCSpriteBatchNode: ";
    // The atlas holds 2 quads, so a leaf can be placed at 0 or 1. Index 2 is refused; index 1 is
    // accepted for two and returns 2 as the next index. That call puts two where it already was,
    // so the indexes stay 0 and 1.
    const Case cases[] = {
        {"batch:removeSpriteFromAtlas(one)", refused + "the sprite is in the batch node's tree (removeChild takes it out)"},
        {"batch:appendChild(one)", refused + "the sprite is in the batch node's atlas already"},
        {"batch:insertChild(two, 0)", refused + "the sprite is in the batch node's atlas already"},
        {"batch:rebuildIndexInOrder(one, 1000)", refused + "the atlas index leaves the batch node's atlas"},
        {"batch:rebuildIndexInOrder(two, 2)", refused + "the atlas index leaves the batch node's atlas"},
        {"batch:rebuildIndexInOrder(free, 0)", refused + "the sprite is not in the batch node's tree"},
        {"batch:rebuildIndexInOrder(two, 1), one:getAtlasIndex(), two:getAtlasIndex()", "2,0,1"},
        {"batch:removeSpriteFromAtlas(free)", ""},  // not in the tree: nothing of the batch changes
    };
    expectCases(std::begin(cases), std::end(cases));
    CCSpriteBatchNode* batch = global<CCSpriteBatchNode>("batch");
    // Neither the refusals nor the removal of free may leave a trace: the counts are those of the
    // setup.
    EXPECT_EQ(2u, batch->getTextureAtlas()->getTotalQuads());
    EXPECT_EQ(2u, batch->getDescendants()->count());
    // The visit has no expectation of its own; it sends the batch node through its tree once more
    // after the refused calls.
    batch->visit();
}

TEST_F(CCSpriteBatchNodeBindingTest, BookkeepingRefusesTreesWithOtherNodes)
{
    ASSERT_EQ("", run("batch = CCSpriteBatchNode:create(DIR .. 'sheet.png'); "
                      "mixed = CCSprite:createWithTexture(batch:getTexture()); "
                      "child = CCSprite:createWithTexture(batch:getTexture())"));
    CCNode* node = CCNode::create();
    // One plain node below the sprite is enough to make the whole tree unfit for the atlas.
    global<CCSprite>("mixed")->addChild(node);
    CCNode* holder = CCNode::create();
    holder->addChild(global<CCSprite>("child"));
    const char* const notSprites = "error: ASSERT FAILED ON LUA EXECUTE: CCSpriteBatchNode only supports CCSprites as children";
    const Case cases[] = {
        {"batch:appendChild(mixed)", notSprites},
        {"batch:insertChild(mixed, 0)", notSprites},
        {"batch:rebuildIndexInOrder(mixed, 0)", notSprites},
        {"batch:highestAtlasIndexInChild(mixed)", notSprites},
        {"batch:lowestAtlasIndexInChild(mixed)", notSprites},
        // Taking a sprite out of the atlas reads its children as nodes: any tree will do.
        {"batch:removeSpriteFromAtlas(mixed)", ""},
        {"batch:atlasIndexForChild(child, 0)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCSpriteBatchNode: the sprite needs the batch node or a sprite as parent"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // mixed is itself a sprite, so a check made only while walking down could have added its quad
    // before meeting the node. The count of 0 shows that the refused calls add nothing.
    EXPECT_EQ(0u, global<CCSpriteBatchNode>("batch")->getTextureAtlas()->getTotalQuads());
}

}  // namespace
}  // namespace test
}  // namespace lantern
