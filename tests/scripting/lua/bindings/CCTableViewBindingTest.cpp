// Table views driven from Lua: the handlers of the data source (cell size, cell, count) and of the
// delegate (scroll, touch, recycle), cells recycled while scrolling, replaced handlers, tables made
// by new, a user object the table functions leave alone, and the cell functions.

#include <iterator>
#include <string>

#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "scripting/lua/lantern_support/LUA_TableViewDataSource.h"
#include "tests/scripting/lua/bindings/ExtensionBindingFixture.h"

using namespace lantern;
using lantern::extension::CCTableView;

namespace {

class CCTableViewBindingTest : public test::ExtensionBindingTest
{
protected:
    /** A 320 x 220 table of `count` 44-point rows in the scene, cells made or dequeued by the kind 7
     *  handler; made and recycled count the cells. */
    void rows(int count)
    {
        run("made, recycled, touched = 0, 0, {}\n"
            "t = CCTableView:create(CCSizeMake(320, 220))\n"
            "t:registerScriptHandler(function(tv, i) return 44, 320 end, CCTableView.kTableCellSizeForIndex)\n"
            "t:registerScriptHandler(function(tv, i)\n"
            "  local c = tv:dequeueCell()\n"
            "  if not c then c = CCTableViewCell:new(); made = made + 1 end\n"
            "  return c end, CCTableView.kTableCellSizeAtIndex)\n"
            "t:registerScriptHandler(function(tv) return " + std::to_string(count) +
            " end, CCTableView.kNumberOfCellsInTableView)\n"
            "t:registerScriptHandler(function(tv, c) recycled = recycled + 1 end, CCTableView.kTableCellWillRecycle)\n"
            "t:registerScriptHandler(function(tv, c) touched[#touched + 1] = c:getIdx() end, CCTableView.kTableCellTouched)\n"
            "scene:addChild(t)\n"
            "t:reloadData()");
    }

    CCTableView* table() { return global<CCTableView>("t"); }

    CCSize cellSize(unsigned int index)
    {
        return LUA_TableViewDataSource::shared()->tableCellSizeForIndex(table(), index);
    }
};

TEST_F(CCTableViewBindingTest, HandlersGiveSizesCellsAndCount)
{
    rows(100);
    const CCSize size = cellSize(3);
    EXPECT_EQ(320, size.width);
    EXPECT_EQ(44, size.height);
    const Case cases[] = {
        {"size(t:getContentSize())", "320 x 4400"},
        // Bottom-up by default, and shown from the top: the last rows are in view, each one row
        // above the one before.
        {"t:cellAtIndex(99):getPositionY() - t:cellAtIndex(98):getPositionY(), luab.type(t:cellAtIndex(95))",
         "44,CCTableViewCell"},
        {"t:cellAtIndex(0)", "nil"},
        {"made, recycled", "6,0"},
        {"t:getScriptHandler(CCTableView.kTableCellSizeAtIndex) > 0", "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCTableViewBindingTest, CellsAreRecycledWhileScrolling)
{
    rows(100);
    // Down the list 44 points a step: every row that leaves the view goes to the free queue and
    // comes back as the row that enters.
    for (int step = 1; step <= 20; ++step)
        EXPECT_EQ("", statements("t:setContentOffset(ccp(0, t:minContainerOffset().y + " +
                                 std::to_string(step * 44) + "))"));
    EXPECT_EQ("7,19,true", eval("made, recycled, t:cellAtIndex(77) ~= nil and t:cellAtIndex(99) == nil"));
    // The scroll handler gets the table.
    run("seen = nil\n"
        "t:registerScriptHandler(function(tv) seen = tv end, CCTableView.kTableViewScroll)\n"
        "t:setContentOffset(ccp(0, t:minContainerOffset().y))");
    EXPECT_EQ("true,7", eval("seen == t, made"));
}

TEST_F(CCTableViewBindingTest, TappingACellCallsTheTouchHandlerWithIt)
{
    rows(10);
    // Row 0 of a bottom-up table that starts scrolled to its top is off screen; the top row is 9.
    tap(100, 200);
    EXPECT_EQ("1,true", eval("#touched, touched[1] >= 0 and touched[1] < 10"));
}

TEST_F(CCTableViewBindingTest, WrongAnswersFallBack)
{
    rows(0);
    // One number instead of two: reported, and a zero size.
    run("t:registerScriptHandler(function() return 44 end, CCTableView.kTableCellSizeForIndex)");
    {
        test::StdoutCapture out;
        const CCSize size = cellSize(0);
        EXPECT_EQ(0, size.width);
        EXPECT_EQ(0, size.height);
        EXPECT_NE(std::string::npos, out.finish().find("Assert failed: tableCellSizeForIndex Array count error"));
    }
    // Inside a script call the report is a Lua error.
    EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: tableCellSizeForIndex Array count error",
              eval("t:registerScriptHandler(function() return 1 end, CCTableView.kNumberOfCellsInTableView), "
                   "t:reloadData()"));

    const Case counts[] = {
        {"function() return 3.7 end", "3"},
        {"function() error('no count') end", "0"},
        {"function() return 'x' end", "0"},
        {"function() return -2 end", "0"},
    };
    run("t:registerScriptHandler(function() return 10, 20 end, CCTableView.kTableCellSizeForIndex)");
    for (const Case& c : counts)
    {
        run("t:registerScriptHandler(" + c.expr + ", CCTableView.kNumberOfCellsInTableView)");
        EXPECT_EQ(std::to_string(LUA_TableViewDataSource::shared()->numberOfCellsInTableView(table())),
                  c.expected) << c.expr;
    }

    // A cell handler that answers something else: logged, and the index is skipped.
    run("t:registerScriptHandler(function() return 3 end, CCTableView.kNumberOfCellsInTableView)\n"
        "t:registerScriptHandler(function(tv, i) if i == 1 then return CCNode:create() end\n"
        "  return CCTableViewCell:new() end, CCTableView.kTableCellSizeAtIndex)");
    test::StdoutCapture out;
    EXPECT_EQ("", statements("t:reloadData()"));
    EXPECT_NE(std::string::npos,
              out.finish().find("the handler gave no CCTableViewCell for index 1; the index is skipped"));
    EXPECT_EQ("true,nil,true", eval("t:cellAtIndex(0) ~= nil, t:cellAtIndex(1), t:cellAtIndex(2) ~= nil"));
}

TEST_F(CCTableViewBindingTest, ASecondHandlerOfAKindReplacesTheFirst)
{
    rows(3);
    const int before = handlerCount();
    run("calls = ''\n"
        "t:registerScriptHandler(function() calls = calls .. 'a' return 2 end, CCTableView.kNumberOfCellsInTableView)\n"
        "t:registerScriptHandler(function() calls = calls .. 'b' return 2 end, CCTableView.kNumberOfCellsInTableView)\n"
        "t:reloadData()");
    EXPECT_EQ("true,false", eval("calls:find('b') ~= nil, calls:find('a') ~= nil"));
    // The replaced handler's id is released: one id per kind.
    EXPECT_EQ(before, handlerCount());
    // The delegate and data source are made once and kept in the user object.
    run("d = t:getUserObject()");
    EXPECT_EQ("CCDictionary,2", eval("luab.type(d), d:count()"));
    run("t:unregisterAllScriptHandler()");
    EXPECT_EQ(before - 5, handlerCount());
    EXPECT_EQ("0,0,0", eval("t:getScriptHandler(0), t:getScriptHandler(6), t:getScriptHandler(8)"));
    // Destroying the table releases nothing twice and leaves nothing behind.
    run("scene:removeChild(t, true); t = nil");
    frame();
    EXPECT_EQ(before - 5, handlerCount());
}

TEST_F(CCTableViewBindingTest, DestroyingATableReleasesItsHandlerIds)
{
    const int before = handlerCount();
    rows(3);
    EXPECT_EQ(before + 5, handlerCount());
    run("scene:removeChild(t, true); t = nil");
    frame();
    EXPECT_EQ(before, handlerCount());
}

TEST_F(CCTableViewBindingTest, ATableFromNewRefusesCellWorkUntilInit)
{
    run("n = CCTableView:new()");
    const Case cases[] = {
        {"n:reloadData()", "error: view not initialised in function 'reloadData'"},
        {"n:cellAtIndex(0)", "error: view not initialised in function 'cellAtIndex'"},
        {"n:dequeueCell()", "error: view not initialised in function 'dequeueCell'"},
        {"n:setVerticalFillOrder(kCCTableViewFillTopDown)",
         "error: view not initialised in function 'setVerticalFillOrder'"},
        {"n:getContentSize()", "error: view not initialised in function 'getContentSize'"},
        {"n:getContainer()", "nil"},
        // The scroll view's init leaves the table's own lists unmade.
        {"n:init(), n:insertCellAtIndex(0)", "error: view not initialised in function 'insertCellAtIndex'"},
        // Without a data source a table lays out no cells.
        {"n:initWithViewSize(CCSizeMake(100, 100)), n:reloadData(), n:cellAtIndex(0)", "true,nil,nil"},
        {"n:setDataSource(), n:registerScriptHandler(function() return 2 end, CCTableView.kNumberOfCellsInTableView), "
         "n:registerScriptHandler(function() return CCTableViewCell:new() end, CCTableView.kTableCellSizeAtIndex), "
         "n:reloadData(), luab.type(n:cellAtIndex(0))",
         "nil,nil,nil,nil,CCTableViewCell"},
        {"n:delete()", ""},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCTableViewBindingTest, AUserObjectOfAnotherKindIsLeftAlone)
{
    run("u = CCTableView:new(); u:initWithViewSize(CCSizeMake(100, 100)); u:setUserObject(CCString:create('mine'))");
    const int before = handlerCount();
    test::StdoutCapture out;
    EXPECT_EQ("", statements("u:setDataSource()\n"
                             "u:registerScriptHandler(function() return 1 end, CCTableView.kNumberOfCellsInTableView)"));
    const std::string log = out.finish();
    EXPECT_NE(std::string::npos, log.find("CCTableView.setDataSource: the table's user object is not a CCDictionary"));
    EXPECT_NE(std::string::npos,
              log.find("CCTableView.registerScriptHandler: the table's user object is not a CCDictionary"));
    EXPECT_EQ(before, handlerCount());
    EXPECT_EQ("mine,0", eval("u:getUserObject():getCString(), u:getScriptHandler(8)"));
    // Handlers of a table that has its delegate need no user object.
    run("u:delete()");
}

TEST_F(CCTableViewBindingTest, ArgumentsAndCells)
{
    const Case cases[] = {
        {"CCTableView:create(nil)", argError("create", 2, "nil", "value")},
        {"CCTableView.create(CCSizeMake(1, 1))", argError("create", 1, "CCSize", "CCTableView")},
        {"luab.type(CCTableView:create(CCSizeMake(10, 10), CCNode:create()))", "CCTableView"},
        {"CCTableView:create(CCSizeMake(10, 10)):registerScriptHandler(1, 2)",
         argError("registerScriptHandler", 2, "number", "[not function]")},
        {"CCTableView:create(CCSizeMake(10, 10)):setDataSource(1)", argError("setDataSource", 2, "number", "[no object]")},
        {"CCTableView:create(CCSizeMake(10, 10)):setDelegate(1, 2, 3)", ""},
        {"CCTableViewCell.new()", argError("new", 1, "[no object]", "CCTableViewCell")},
        {"(function() local c = CCTableViewCell:new(); c:setIdx(3); local a = c:getObjectID(); c:reset(); "
         "return a, c:getIdx() end)()",
         "3,4294967295"},
        {"(function() local c = CCTableViewCell:new(); c:setObjectID(-1); return c:getIdx() end)()", "0"},
        {"CCTableView:create(CCSizeMake(10, 10)):scrollViewDidZoom(nil)", ""},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
