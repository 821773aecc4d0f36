// The node class as scripts see it: overloads, renames, error texts, object lifetime and the
// hand-written two-number setters.

#include <string>

#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCApplication.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/BindingScript.h"

using namespace lantern;

namespace {

// Runs Lua chunks against a shared node n and compares what they return, raise or log with
// expected text. eval() passes a chunk to results() with standard output captured, so a test can
// check the values and the log of one call. Other tests work the autorelease pool by hand to fix
// the moment an object dies, then ask Lua whether its userdata turned null. Rows in a table build
// on one another, because position, colour and children of n carry over.
struct Case
{
    // A whole chunk with its own return statements, unlike a bare expression; without a return the
    // expected text is empty or an error.
    const char* body;
    // Return values joined by commas, or "error: " followed by the message, compared character by
    // character including line breaks.
    const char* expected;
};

class CCNodeBindingTest : public ::testing::Test, public lantern::test::BindingScript
{
protected:
    // Makes the global n that the chunks use. The returned true proves that the chunk ran to its
    // end before a test goes on.
    void SetUp() override
    {
        install();
        ASSERT_EQ("true", eval("n = CCNode:create() return true"));
    }

    // A non-zero top means that a call or a helper left values on the Lua stack. It is read before
    // uninstall(), while the state is still in use, and the pools are purged last.
    void TearDown() override
    {
        EXPECT_EQ(0, lua_gettop(L));
        uninstall();
        CCPoolManager::purgePoolManager();
    }

    /** Runs the body as a script call of the host, as results() does; keeps what it logged. */
    std::string eval(const std::string& body)
    {
        lantern::test::StdoutCapture capture;
        const std::string result = results(body);
        // Each call overwrites the log, so a test has to look at lastLog before its next eval().
        lastLog = capture.finish();
        return result;
    }

    // Failed rows do not stop the loop, so after a failure the rows below may start from a state
    // they do not expect.
    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->body)) << c->body;
    }

    // Counts the entries of the binding's registry table stored under LUAB_VALUE_ROOT, so that
    // growth over many calls can be seen. Leaves the Lua stack as it found it.
    int valueRootSize()
    {
        lua_getfield(L, LUA_REGISTRYINDEX, LUAB_VALUE_ROOT);
        int k = 0;
        // lua_next needs the previous key on top, so the step pops just the value. At the end it
        // pops the key and pushes nothing, which leaves the table for the last lua_pop.
        for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1))
            ++k;
        lua_pop(L, 1);
        return k;
    }

    std::string lastLog;
};

TEST_F(CCNodeBindingTest, OverloadsFallBackAndReportTheLowestOverloadsError)
{
    // Order matters here: getChildren():count() is 3 because the child added first was removed
    // again, the adds with z-orders 3 and 4 stayed, and the row itself adds the third. Numeric
    // strings are taken as numbers, so '10' and '20' set 10,20. When no overload fits,
    // setPosition(nil) reports what the two-number form wanted, not the point form.
    const Case cases[] = {
        {"n:setPosition(ccp(10, 20)) return n:getPosition()", "10,20"},
        {"n:setPosition(3, 4) return n:getPositionX(), n:getPositionY()", "3,4"},
        {"n:setPosition('10', '20') return n:getPosition(5, 5)", "10,20"},
        {"n:setPosition(nil)", "error: error in function 'setPosition'.\n     argument #2 is 'nil'; 'number' expected.\n"},
        {"n:setPosition(1, 2, 3)",
         "error: error in function 'setPosition'.\n     argument #4 is 'number'; '[no object]' expected.\n"},
        {"n:setTag(1, nil)", "error: error in function 'setTag'.\n     argument #3 is 'nil'; '[no object]' expected.\n"},
        {"n:setTag('7') return n:getTag()", "7"},
        // Optional arguments: an explicit nil is false for a boolean, refused for a number.
        {"n:getPosition(nil)", "error: error in function 'getPosition'.\n     argument #2 is 'nil'; 'number' expected.\n"},
        {"local c = CCNode:create() n:addChild(c) c:removeFromParentAndCleanup(nil) return c:getParent()", "nil"},
        // A missing object argument fails; an explicit nil reaches the engine as null.
        {"n:setParent()", "error: error in function 'setParent'.\n     argument #2 is '[no object]'; 'CCNode' expected.\n"},
        {"local c = CCNode:create() c:setParent(nil) return c:getParent()", "nil"},
        // The parent is not retained: only the node that holds the child may be it.
        {"local c = CCNode:create() c:setParent(n)",
         "error: the parent does not hold the node as a child in function 'setParent'"},
        {"local c, m = CCNode:create(), CCNode:create() m:addChild(c) c:setParent(nil)",
         "error: the node's parent holds it as a child in function 'setParent'"},
        {"local c, m = CCNode:create(), CCNode:create() m:addChild(c) c:setParent(m) return c:getParent() == m", "true"},
        {"local c, m = CCNode:create(), CCNode:create() m:addChild(c) c:setParent(n)",
         "error: the parent does not hold the node as a child in function 'setParent'"},
        {"CCNode.create()", "error: error in function 'create'.\n     argument #1 is '[no object]'; 'CCNode' expected.\n"},
        {"n:create()", "error: error in function 'create'.\n     argument #1 is 'CCNode'; 'CCNode' expected.\n"},
        {"local c = CCNode:create() c:setTag(9) n:addChild(c, 3) return c:getZOrder(), c:getTag()", "3,9"},
        {"local c = CCNode:create() n:addChild(c, 4, 7) return c:getZOrder(), c:getTag(), n:getChildByTag(7) == c",
         "4,7,true"},
        {"local c = CCNode:create() n:addChild(c) return c:getParent() == n, n:getChildren():count()", "true,3"},
        {"n:addChild(CCNode:create(), 'x')",
         "error: error in function 'addChild'.\n     argument #3 is 'string'; 'number' expected.\n"},
        {"n:addChild(CCNode)", "error: error in function 'addChild'.\n     argument #2 is 'class CCNode'; 'CCNode' expected.\n"},
        {"n:addChild(5)", "error: error in function 'addChild'.\n     argument #2 is 'number'; 'CCNode' expected.\n"},
        {"n:addChild(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Argument must be non-nil"},
        {"local c = CCNode:create() n:addChild(c) n:addChild(c)",
         "error: ASSERT FAILED ON LUA EXECUTE: child already added. It can't be added again"},
        {"n:getChildByTag(-1)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid tag"},
        {"local m = CCNode:create() m:setScaleX(2) return m:getScale()",
         "error: ASSERT FAILED ON LUA EXECUTE: CCNode#scale. ScaleX != ScaleY. Don't know which one to return"},
        {"local m = CCNode:create() return m:getChildren(), m:getChildrenCount()", "nil,0"},
        // A copy: writes to it, or children added later, leave each other alone.
        {"local m = CCNode:create() m:addChild(CCNode:create()) local a = m:getChildren() a:addObject(CCInteger:create(7)) "
         "a:removeObjectAtIndex(0) m:addChild(CCNode:create()) return a:count(), m:getChildrenCount(), m:getChildren() ~= a",
         "1,2,true"},
        {"local m = CCNode:create() m:setUserObject(m) return m:getUserObject()", "nil"},
        {"local m, c = CCNode:create(), CCComponent:create() "
         "return m:addComponent(c), m:getComponent('') == c, m:removeComponent(c), m:removeComponent(nil)",
         "true,true,true,true"},
        {"local m, c = CCNode:create(), CCComponent:create() m:addComponent(c) return m:removeComponent('')", "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCNodeBindingTest, ConversionsRecordsAndRenames)
{
    // Opacity is kept in one byte: 300 - 256 = 44, and -1 becomes 255. The displayed blue depends
    // on the colour set a row earlier: 7 * 51 / 255 = 1.4, cut to 1. For renamed functions the
    // error carries the engine's name, so getPositionInCCPoint fails as 'getPosition'.
    const Case cases[] = {
        {"n:setOpacity(300) local a = n:getOpacity() n:setOpacity(-1) return a, n:getOpacity()", "44,255"},
        {"n:setTouchMode(kCCTouchesOneByOne) return n:getTouchMode(), kCCTouchesAllAtOnce", "1,0"},
        // A copy leaves the node alone; the colour is a view that follows the node.
        {"n:setPosition(1, 2) local p = n:getPositionInCCPoint() p.x = 9 return n:getPositionX()", "1"},
        {"local c = n:getColor() n:setColor(ccc3(255, 0, 7)) return c.r, c.g, c.b", "255,0,7"},
        {"local m = CCNode:create() m:setColor(n:getColor()) m:updateDisplayedColor(ccc3(255, 255, 51)) "
         "return m:getDisplayedColor().b", "1"},
        {"return ccc3BEqual(n:getColor(), ccc3(0, 0, 0))",
         "error: error in function 'ccc3BEqual'.\n     argument #1 is 'const ccColor3B'; 'ccColor3B' expected.\n"},
        {"n:setColor(nil)", "error: error in function 'setColor'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"n:convertTouchToNodeSpaceAR(nil)",
         "error: error in function 'convertTouchToNodeSpaceAR'.\n     argument #2 is 'nil'; 'CCTouch' expected.\n"},
        {"n:setPosition(0, 0) n:setContentSize(CCSizeMake(4, 2)) local r = n:getBoundingBox() "
         "return r:getMaxX(), r:getMaxY(), n:boundingBox():getMaxX()",
         "4,2,4"},
        {"n:setIgnoreAnchorPointForPosition(true) local a = n:isIgnoreAnchorPointForPosition() "
         "n:ignoreAnchorPointForPosition(false) return a, n:isIgnoreAnchorPointForPosition()",
         "true,false"},
        {"return n:getCamera() == n:getCamera(), n:getNumberOfRunningActions()", "true,0"},
        {"return CCNode.getTag(nil)", "error: invalid 'self' in function 'getTag'"},
        {"return CCNode.getPositionInCCPoint(nil)", "error: invalid 'self' in function 'getPosition'"},
        {"return CCNode.getBoundingBox(nil)", "error: invalid 'self' in function 'boundingBox'"},
        {"CCNode.setIgnoreAnchorPointForPosition(nil, true)",
         "error: invalid 'self' in function 'ignoreAnchorPointForPosition'"},
        {"return CCNode.getNumberOfRunningActions(nil)", "error: invalid 'self' in function 'numberOfRunningActions'"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // A tag that is not found is no error for the script; the call returns nothing and the only
    // sign is the line in the log.
    EXPECT_EQ("", eval("n:removeChildByTag(99)"));
    EXPECT_NE(std::string::npos, lastLog.find("Lantern: removeChildByTag(tag = 99): child not found!")) << lastLog;
}

// An object the engine destroys is detached: its userdata holds null, and so do the views into it.
TEST_F(CCNodeBindingTest, ObjectsReleasedByTheEngineBecomeNull)
{
    // The explicit retain() calls keep both nodes alive once the pool lets go. e is then held
    // twice, by its own retain and as a child of d, and col is a view into the colour of d.
    ASSERT_EQ("false", eval("d = CCNode:create() d:retain() col = d:getColor() "
                            "e = CCNode:create() e:retain() d:addChild(e) return luab.isnull(d)"));
    // Drops the pool's hold on the new nodes. Without this step d:release() would not be the last
    // release, and d would live on.
    CCPoolManager::sharedPoolManager()->pop();
    // Destroying d also releases its child, so the count of e falls from 2 to 1.
    ASSERT_EQ("true,1", eval("d:release() return luab.isnull(d), e:retainCount()"));
    // The userdata d and col still exist in Lua after the object is gone. Used as self they give
    // an invalid 'self' error, and as an argument the "released object" one. e has lost its parent
    // but is still usable.
    const Case cases[] = {
        {"return d:getNumberOfRunningActions()", "error: invalid 'self' in function 'numberOfRunningActions'"},
        {"return col.r", "error: invalid 'self' in accessing variable 'r'"},
        // As an argument, a released object (or a view into one) is refused by the argument check.
        {"CCNode:create():setColor(col)",
         "error: error in function 'setColor'.\n     argument #2 is a released object.\n"},
        {"return e:getParent()", "nil"},
        {"CCNode:create():addChild(d)", "error: error in function 'addChild'.\n     argument #2 is a released object.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The remaining hold on e is its own retain, so this release destroys it.
    EXPECT_EQ("true", eval("e:release() return luab.isnull(e)"));
}

// A node whose own call drops the engine's last hold on it (its update unscheduled outside the
// scheduler's pass, its last action stopped) lives through the call and goes with the frame's pool.
TEST_F(CCNodeBindingTest, ANodeWhoseCallDropsItsLastHolderGoesWithThePool)
{
    struct Row
    {
        // Makes u and hands it to the scheduler or to a running action, which then holds it.
        const char* make;
        // The call on u that takes away this hold.
        const char* call;
    };
    const Row rows[] = {
        {"u = CCNode:create() u:scheduleUpdate()", "u:unscheduleUpdate()"},
        {"u = CCNode:create() u:runAction(CCDelayTime:create(1))", "u:stopAllActions()"},
    };
    for (const Row& row : rows)
    {
        ASSERT_EQ("", eval(row.make)) << row.make;
        // Empties the pool first, so that the scheduler or the action is what keeps u alive when
        // the call starts.
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
        // The second false is the point of the test: u must still be valid when its own method
        // returns, although that method dropped the last holder.
        EXPECT_EQ("false,false", eval(std::string("local before = luab.isnull(u) ") + row.call
                                      + " return before, luab.isnull(u)"))
            << row.call;
        // Stands in for the end of the frame: the hold that carried u through the call goes here,
        // and the next check expects null.
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
        EXPECT_EQ("true", eval("return luab.isnull(u)")) << row.call;
    }
}

TEST_F(CCNodeBindingTest, ALoopOfCallsLeavesTheValueRootAsItWas)
{
    ASSERT_EQ("true", eval("c = CCNode:create() c:setTag(3) n:addChild(c) return true"));
    // Taken after c exists and is a child of n, so these objects are part of the baseline and not
    // counted as growth.
    const int before = valueRootSize();
    // Each pass uses both forms of setPosition, one with a temporary point, and fetches the same
    // child again. An entry left behind per call would add thousands to the table. The final 10000
    // shows that the loop ran to its end.
    EXPECT_EQ("10000,true", eval("for i = 1, 10000 do n:setPosition(i, i) n:setPosition(ccp(i, i)) "
                                 "assert(n:getChildByTag(3) == c) end return n:getPositionX(), true"));
    EXPECT_EQ(before, valueRootSize());
}

TEST_F(CCNodeBindingTest, HandWrittenSettersTakeTwoNumbersOrTheRecord)
{
    // Two numbers pick the short form; one or three arguments fall through to the record form,
    // whose error names argument 2. CCSizeMake(3, '4') shows that a numeric string works for a
    // record field too. The self check applies to both forms, as the last two rows show.
    const Case cases[] = {
        {"n:setAnchorPoint(0.5, 0) local a = n:getAnchorPoint() n:setAnchorPoint(ccp(0.25, 1)) "
         "local b = n:getAnchorPoint() return a.x, a.y, b.x, b.y",
         "0.5,0,0.25,1"},
        {"n:setContentSize(100, 40) local a = n:getContentSize() n:setContentSize(CCSizeMake(3, '4')) "
         "local b = n:getContentSize() return a.width, a.height, b.width, b.height",
         "100,40,3,4"},
        {"n:setAnchorPoint(1)",
         "error: error in function 'setAnchorPoint'.\n     argument #2 is 'number'; 'CCPoint' expected.\n"},
        {"n:setAnchorPoint(nil)", "error: error in function 'setAnchorPoint'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"n:setContentSize(1, 2, 3)",
         "error: error in function 'setContentSize'.\n     argument #2 is 'number'; 'const CCSize' expected.\n"},
        {"CCNode.setAnchorPoint(nil, 1, 2)", "error: invalid 'self' in function 'setAnchorPoint'"},
        {"CCNode.setContentSize(nil, CCSizeMake(1, 2))", "error: invalid 'self' in function 'setContentSize'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// The smallest application that can be created: it fills in the three lifecycle callbacks and does
// nothing in them.
class TestApplication : public CCApplication
{
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(CCNodeBindingTest, IsIOS64bitAnswersFromTheSharedApplication)
{
    // A local object pushed to Lua by its address, so the script may use the global app just as
    // long as this test body runs.
    TestApplication app;
    luab_pushusertype(L, &app, "CCApplication");
    lua_setglobal(L, "app");
    EXPECT_EQ("true", eval("return app:isIOS64bit()"));
    EXPECT_EQ("error: error in function 'isIOS64bit'.\n     argument #2 is 'number'; '[no object]' expected.\n",
              eval("return app:isIOS64bit(1)"));
    // Taking the function from the class's metatable lets nil be passed as self, which
    // app:isIOS64bit() cannot do.
    EXPECT_EQ("error: invalid 'self' in function 'isIOS64bit'",
              eval("return getmetatable(CCApplication).isIOS64bit(nil)"));
}

}  // namespace
