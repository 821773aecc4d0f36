// The generated core bindings of records, objects and arrays, driven from Lua.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bindings/luab_Lantern.h"
#include "cocoa/CCAutoreleasePool.h"
#include "scripting/lua/luab/luab.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "sprite_nodes/CCSprite.h"
#include "support/LuaTestState.h"

namespace {

const std::string kAt = "[string \"test\"]:1: ";

std::string argError(const std::string& fn, int index, const std::string& found, const std::string& expected)
{
    return kAt + "error in function '" + fn + "'.\n     argument #" + std::to_string(index) + " is '" + found +
           "'; '" + expected + "' expected.\n";
}

class LanternValueBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, luab_Lantern_open(lua->L));
        ASSERT_EQ(0, lua_gettop(lua->L));
    }

    void TearDown() override
    {
        lua.reset();
        lantern::CCPoolManager::purgePoolManager();
    }

    std::string eval(const std::string& e) { return lua->eval(e); }
    std::string run(const std::string& c) { return lua->run(c); }

    std::unique_ptr<lantern::test::LuaTestState> lua{new lantern::test::LuaTestState};
};

TEST_F(LanternValueBindingTest, RecordsAndTheirFields)
{
    struct Case
    {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"ccc3(300, -1, 2.9).r, ccc3(300, -1, 2.9).g, ccc3(300, -1, 2.9).b", "44,255,2"},
        {"ccc3('7', 0, 0).r", "7"},
        {"ccc3BEqual(ccc3(1, 2, 3), ccc3(1, 2, 3)), ccc3BEqual(ccc3(1, 2, 3), ccc3(1, 2, 4))", "true,false"},
        {"ccColor3B:new_local().r, ccColor3B().g, luab.type(ccColor3B())", "0,0,ccColor3B"},
        {"CCPoint:new_local(1, 2).x, CCPoint:new_local(1, 2).y, CCPoint(3, 4).x", "1,2,3"},
        {"CCPoint(CCSize(5, 6)).y, CCPoint(ccp(7, 8)).x, CCPoint().x", "6,7,0"},
        {"ccp(3, 4):getLength(), ccp(1, 0):getAngle(), ccp(1, 0):getAngle(ccp(0, 1)) > 1.57", "5,0,true"},
        {"ccp(1, 2):equals(ccp(1, 2)), ccp(1, 2):fuzzyEquals(ccp(1.5, 2), 0.6)", "true,true"},
        {"ccp(1, 2):lerp(ccp(3, 4), 0.5).x, ccp(1, 0):forAngle(0).x", "2,1"},
        {"CCSizeMake(2, 3):equals(CCSize(2, 3)), CCSize(ccp(4, 5)).height", "true,5"},
        // A record result is a copy: changing it leaves the source alone.
        {"(function() local p = ccp(1, 2); local q = p:getPerp(); q.x = 9; return p.x, q.x end)()", "1,9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(c.expr)) << c.expr;

    EXPECT_EQ("", run("c = ccc3(1, 2, 3); c.r = 256; c.g = '12'; p = ccp(0, 0); p.x = 1.5"));
    EXPECT_EQ("0,12,1.5", eval("c.r, c.g, p.x"));
    // Setters run under the field event, so no script position is known.
    EXPECT_EQ("invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n",
              run("c.b = 'x'"));
    EXPECT_EQ("invalid type in variable assignment.\n     value is 'nil'; 'number' expected.\n",
              run("p.y = nil"));
}

TEST_F(LanternValueBindingTest, RecordFieldsAreViewsThatKeepTheirOwnerAlive)
{
    ASSERT_EQ("", run("r = CCRect(1, 2, 3, 4); o = r.origin; o.x = 10; r.size.width = 7"));
    EXPECT_EQ("10,7,17,true", eval("r:getMinX(), r.size.width, r:getMaxX(), r:containsPoint(ccp(12, 3))"));
    // Assigning a record field copies the value in.
    ASSERT_EQ("", run("r.origin = ccp(-1, -2); o2 = ccp(5, 5); r.size = CCSize(1, 1); o2.x = 0"));
    EXPECT_EQ("-1,1,true", eval("o.x, r.size.height, r:equals(CCRectMake(-1, -2, 1, 1))"));
    EXPECT_EQ("invalid type in variable assignment.\n     value is 'nil'; 'value' expected.\n",
              run("r.origin = nil"));
    EXPECT_EQ("invalid type in variable assignment.\n     value is 'CCSize'; 'CCPoint' expected.\n",
              run("r.origin = CCSize(1, 1)"));
    // The only reference left is the view; the rectangle must outlive it.
    ASSERT_EQ("", run("v = CCRect(3, 4, 5, 6).size; collectgarbage(); collectgarbage()"));
    EXPECT_EQ("5,6", eval("v.width, v.height"));
}

// Copies made for Lua (results, CCPoint(...), ccColor3B()) against copies made with :new().
TEST_F(LanternValueBindingTest, LuaOwnedRecordsKeepTheRulesOfBoxes)
{
    ASSERT_EQ("", run("p = ccp(1, 2); n = CCPoint:new(1, 2); c = ccColor3B(); p.tag = 'a'"));
    struct Case
    {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"luab.takeownership(p), luab.releaseownership(p), luab.releaseownership(p), luab.takeownership(p)",
         "false,true,false,true"},
        {"luab.takeownership(n), luab.takeownership(n), luab.releaseownership(n), luab.takeownership(n)",
         "true,false,true,true"},
        {"p.tag, luab.getpeer(p).tag, luab.getpeer(n), luab.isnull(p)", "a,a,nil,false"},
        {"luab.cast(p, 'CCPoint') == p, luab.cast(n, 'CCPoint') == n, luab.cast(p, 'const CCPoint') == p",
         "true,true,true"},
        {"getmetatable(p) == getmetatable(n), luab.iskindof(p, 'CCPoint'), ccp(1, 2):equals(n)", "true,true,true"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(c.expr)) << c.expr;
    // A record is no other record type, of its size or larger: its bytes would be read as one.
    EXPECT_EQ("nil,nil,nil", eval("luab.cast(p, 'CCSize'), luab.cast(n, 'CCRect'), luab.cast(c, 'ccColor4B')"));
    // delete empties the userdata; the collection of the emptied copy frees nothing twice.
    ASSERT_EQ("", run("d = ccColor3B:new(); c:delete(); d:delete()"));
    EXPECT_EQ("true,true", eval("luab.isnull(c), luab.isnull(d)"));
    EXPECT_EQ("invalid 'self' in accessing variable 'r'", run("local r = c.r"));
    ASSERT_EQ("", run("c, d, n, p = nil, nil, nil, nil; collectgarbage(); collectgarbage()"));
}

TEST_F(LanternValueBindingTest, OverloadsFallBackAndOnlyTheLowestRaises)
{
    struct Case
    {
        const char* code;
        std::string expected;
    };
    const Case cases[] = {
        // new 03 (none) -> 02 (size) -> 01 (point) -> 00 (two numbers) reports its own first failure.
        {"CCPoint:new(1)", argError("new", 3, "[no object]", "number")},
        {"CCPoint(1)", argError("new", 3, "[no object]", "number").substr(kAt.size())},
        {"CCPoint:new('a', 2)", argError("new", 2, "string", "number")},
        {"CCPoint:new(1, 2, 3)", argError("new", 4, "number", "[no object]")},
        {"ccp(1, 2):getAngle(nil)", argError("getAngle", 2, "nil", "[no object]")},
        {"ccp(1, 2):getLength(nil)", argError("getLength", 2, "nil", "[no object]")},
        {"ccp(1, 2):equals(nil)", argError("equals", 2, "nil", "value")},
        {"ccp(1, 2):equals(ccc3(1, 2, 3))", argError("equals", 2, "ccColor3B", "CCPoint")},
        {"ccp(1, 2).getLength(3)", argError("getLength", 1, "number", "CCPoint")},
        {"ccc3BEqual(ccc3(1, 2, 3), nil)", argError("ccc3BEqual", 2, "nil", "value")},
        {"ccc3(1, 2)", argError("ccc3", 3, "[no object]", "number")},
        {"CCArray.create()", argError("create", 1, "[no object]", "CCArray")},
        {"CCArray:create():create()", argError("create", 1, "CCArray", "CCArray")},
        {"CCPoint.getLength(nil)", kAt + "invalid 'self' in function 'getLength'"},
        {"CCPoint.forAngle(nil, 1)", kAt + "invalid 'self' in function 'forAngle'"},
        // Field accessors run under the field event, so no script position is known.
        {"(function() local c = ccColor3B:new(); c:delete(); return c.r end)()",
         "invalid 'self' in accessing variable 'r'"},
        {"(function() local c = ccColor3B:new(); c:delete(); c:delete() end)()",
         kAt + "invalid 'self' in function 'delete'"},
        {"ccColor3B.delete(1)", argError("delete", 1, "number", "ccColor3B")},
        {"ccp(1, 2) + ccp(3, 4)", "Attempt to perform operation on an invalid operand"},
        {"CCArray()", "Attempt to call a non-callable object."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, run(std::string("local r = ") + c.code)) << c.code;
    EXPECT_EQ("false", eval("ccp(1, 2) == ccp(1, 2)"));
}

TEST_F(LanternValueBindingTest, EngineObjectsKeepOneUserdataAndDetachWhenTheyDie)
{
    lua->forwardRemovals();
    ASSERT_EQ("", run("arr = CCArray:create(); arr:retain(); inner = CCArray:create(); inner:retain(); "
                      "arr:addObject(inner)"));
    // Pushed as the declared CCObject, arrives as its own class; the same value every time.
    EXPECT_EQ("CCArray,true,true", eval("luab.type(arr:objectAtIndex(0)), arr:objectAtIndex(0) == inner, "
                                       "luab.iskindof(inner, 'CCObject')"));
    EXPECT_EQ("1,3", eval("arr:count(), inner:retainCount()"));
    // A push as an unrelated type makes a second userdata; the object's death clears both.
    ASSERT_EQ("", run("arr.score = 5"));
    lua_getglobal(lua->L, "arr");
    luab_pushusertype(lua->L, luab_tousertype(lua->L, -1, nullptr), "CCPoint");
    lua_setglobal(lua->L, "pt");
    lua_pop(lua->L, 1);
    EXPECT_EQ("5,false", eval("arr.score, luab.isnull(pt)"));
    ASSERT_EQ("", run("arr:release()"));
    lantern::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ("true,nil,true,1", eval("luab.isnull(arr), arr.score, luab.isnull(pt), inner:retainCount()"));
    EXPECT_EQ(kAt + "invalid 'self' in function 'count'", run("arr:count()"));
    EXPECT_EQ("invalid 'self' in accessing variable 'x'", run("local x = pt.x"));
    ASSERT_EQ("", run("inner:release()"));
    EXPECT_EQ("true", eval("luab.isnull(inner)"));
}

// A class of the engine's without a Lua type of its own: its objects are sprites to scripts.
class UnnamedSprite : public lantern::CCSprite
{
};

TEST_F(LanternValueBindingTest, CastsStayOnTheObjectsLineOfClasses)
{
    ASSERT_EQ("", run("node = CCNode:create(); sprite = CCSprite:create()"));
    // Objects pushed under a base of their run-time class: a plain push gives each its own box.
    lantern::CCSprite* plain = lantern::CCSprite::create();
    lantern::CCLayerGradient* gradient = lantern::CCLayerGradient::create();
    UnnamedSprite* unnamed = new UnnamedSprite();
    unnamed->init();
    unnamed->autorelease();
    luab_pushusertype(lua->L, static_cast<lantern::CCObject*>(plain), "CCNode");
    lua_setglobal(lua->L, "plain");
    luab_pushusertype(lua->L, static_cast<lantern::CCObject*>(gradient), "CCNode");
    lua_setglobal(lua->L, "gradient");
    luab_pushusertype(lua->L, static_cast<lantern::CCObject*>(unnamed), "CCObject");
    lua_setglobal(lua->L, "unnamed");
    struct Case
    {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        // Up and down one line of the hierarchy.
        {"luab.type(luab.cast(sprite, 'CCNode')), luab.cast(sprite, 'CCObject') == sprite", "CCSprite,true"},
        {"luab.type(luab.cast(luab.cast(sprite, 'CCNode'), 'CCSprite'))", "CCSprite"},
        // Onto an unknown name or a record type, whose fields would be read over the object's bytes.
        {"luab.cast(node, 'NoSuchType'), luab.cast(node, 'CCPoint'), luab.cast(node, 'const CCSize')", "nil,nil,nil"},
        // Across to another class: the other class's functions would run on this object.
        {"luab.cast(node, 'CCArray'), luab.cast(sprite, 'CCLayer'), luab.cast(ccp(1, 2), 'CCNode')", "nil,nil,nil"},
        // Down to a class the object is not, by its run-time class: nil too.
        {"luab.cast(node, 'CCSprite'), luab.cast(node, 'CCLayerColor'), luab.cast(plain, 'CCLabelTTF')", "nil,nil,nil"},
        {"luab.cast(luab.cast(sprite, 'CCObject'), 'CCLabelTTF'), luab.cast({['.c_instance'] = node}, 'CCSprite')",
         "nil,nil"},
        {"luab.cast(unnamed, 'CCNode') ~= nil, luab.cast(unnamed, 'CCLayer'), luab.cast(unnamed, 'CCArray')",
         "true,nil,nil"},
        // Down to the run-time class or a base of it: the object as that class.
        {"luab.type(luab.cast(plain, 'CCSprite')), luab.cast(gradient, 'CCLayerMultiplex')", "CCSprite,nil"},
        {"luab.type(luab.cast(gradient, 'CCLayer')), luab.type(luab.cast(gradient, 'CCLayerColor'))",
         "CCLayerGradient,CCLayerGradient"},
        {"luab.type(luab.cast(unnamed, 'CCSprite')), luab.cast(unnamed, 'CCSprite'):isTextureRectRotated()",
         "CCSprite,false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(c.expr)) << c.expr;
    ASSERT_EQ("", run("node, sprite, plain, gradient, unnamed = nil, nil, nil, nil, nil"));
}

TEST_F(LanternValueBindingTest, ResetRestoresAReplacedBinding)
{
    ASSERT_EQ("", run("native = CCPoint.getLength; CCPoint.getLength = function() return -1 end"));
    EXPECT_EQ("-1", eval("ccp(3, 4):getLength()"));
    ASSERT_EQ("", run("luab.resetcfunction(CCPoint, 'getLength'); luab.resetcfunction(CCPoint, 'nothing')"));
    EXPECT_EQ("5,true,nil", eval("ccp(3, 4):getLength(), CCPoint.getLength == native, rawget(CCPoint, 'nothing')"));
}

}  // namespace
