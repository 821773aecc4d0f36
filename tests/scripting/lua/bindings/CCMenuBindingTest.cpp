// Menus and menu items driven from Lua: clicks reaching node listeners, the element checks of
// item and count arrays, the font defaults, the creation forms of label, sprite and image items,
// and toggles kept whole by out-of-range indexes and missing sub-items.

#include <iterator>
#include <string>

#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemFont.h"
#include "menu_nodes/CCMenuItemToggle.h"
#include "tests/lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

using namespace lantern;

namespace {

// Checks menus and menu items by evaluating Lua expressions and comparing their results, or the
// error text, with expected strings. SetUp() defines Lua helpers that build items and arrays and
// print positions; a test then adds its own globals and hands a table of rows to expectCases().
// The rows of a table share one Lua state and run from top to bottom, so a row often relies on
// what an earlier one changed. The class-wide font defaults outlive a test, which is why
// TearDown() puts them back.
class CCMenuBindingTest : public test::SpriteBindingTest
{
protected:
    struct Case
    {
        // A Lua expression or a comma-separated list of them, not a statement. Rows that need
        // statements wrap them in a function called on the spot.
        std::string expr;
        // The results joined by commas, such as "0,false", or the text of the error, which starts
        // with "error: ".
        std::string expected;
    };

    // Runs the rows in order and goes on after a mismatch, so one run shows each failing row; a
    // failure may then be the result of an earlier one. The expression is printed to tell the rows
    // apart.
    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, results("return " + c->expr)) << c->expr;
    }

    void SetUp() override
    {
        SpriteBindingTest::SetUp();
        // The column layout spreads items over the window width, so the expected x values in the
        // alignment test hold for a width of 480.
        test::useWindow(480, 320);
        // The empty string means the chunk ran without error and returned nothing. Items made here
        // are 10 by 10, the size behind the expected rectangles and positions further down; pos()
        // joins x and y with a colon to keep them apart from the commas between results.
        ASSERT_EQ("", run("function item(tag) local i = CCMenuItem:create(); i:setTag(tag); "
                          "i:setContentSize(CCSizeMake(10, 10)); return i end\n"
                          "function items(n) local a = CCArray:create(); "
                          "for i = 1, n do a:addObject(item(i)) end; return a end\n"
                          "function ints(...) local a = CCArray:create(); "
                          "for _, v in ipairs({...}) do a:addObject(CCInteger:create(v)) end; return a end\n"
                          "function pos(n) local p = n:getPositionInCCPoint(); return p.x .. ':' .. p.y end"));
    }

    void TearDown() override
    {
        // 32 and "Marker Felt" are the values the font test expects to find at its start. Without
        // the reset, the size and name it sets would carry over to tests run later in the same
        // process.
        CCMenuItemFont::setFontSize(32);
        CCMenuItemFont::setFontName("Marker Felt");
        SpriteBindingTest::TearDown();
    }
};

TEST_F(CCMenuBindingTest, ActivateCallsTheClickListenersWithTagAndItem)
{
    // Both listeners write to the same list, so the expected single entry also shows that a click
    // does not reach the NODE_EVENT listener. Comparing sender with it checks that Lua gets the
    // same object back and not merely one of the same type.
    ASSERT_EQ("", run("got = {}\n"
                      "it = item(7)\n"
                      "it:addNodeEventListener(MENU_ITEM_CLICKED_EVENT, function(tag, sender)\n"
                      "  got[#got + 1] = tag .. ':' .. luab.type(sender) .. ':' .. tostring(sender == it) end)\n"
                      "it:addNodeEventListener(NODE_EVENT, function() got[#got + 1] = 'node' end)"));
    // The rectangle follows from position, anchor and size: 100 - 0.5 * 10 = 95 and 50 - 0.5 * 10
    // = 45. The item is disabled in the third row and must be enabled again before selected() is
    // tried.
    const Case cases[] = {
        {"MENU_ITEM_CLICKED_EVENT", "4"},
        {"(function() it:activate(); return table.concat(got, ',') end)()", "7:CCMenuItem:true"},
        // A disabled item calls nothing.
        {"(function() got = {}; it:setEnabled(false); it:activate(); return #got, it:isEnabled() end)()",
         "0,false"},
        {"(function() it:setEnabled(true); it:selected(); return it:isSelected() end)()", "true"},
        {"(function() it:setPosition(100, 50); it:setAnchorPoint(CCPointMake(0.5, 0.5)); "
         "local r = it:rect(); return r.origin.x, r.origin.y, r.size.width, r.size.height end)()",
         "95,45,10,10"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCMenuBindingTest, ItemArraysAreCheckedBeforeAnyItemIsTaken)
{
    // The valid item comes first and the string second, so a check that took items while walking
    // the array would already have given kept a parent. The later kept:getParent() row rules that
    // out.
    ASSERT_EQ("", run("kept = item(1)\n"
                      "mixed = CCArray:createWithObject(kept)\n"
                      "mixed:addObject(CCString:create('x'))"));
    // A nil array or item makes an empty menu, while an array with a wrong element is an argument
    // error. The error names the element type, as "CCArray of CCMenuItem", because the argument
    // itself is a proper CCArray.
    const Case cases[] = {
        {"CCMenu:createWithArray(items(3)):getChildrenCount()", "3"},
        {"CCMenu:createWithArray(nil):getChildrenCount(), CCMenu:createWithItem(nil):getChildrenCount()", "0,0"},
        {"CCMenu:createWithItem(item(1)):getChildrenCount(), luab.type(CCMenu:create())", "1,CCMenu"},
        {"CCMenu:createWithArray(mixed)", argError("createWithArray", 2, "CCArray", "CCArray of CCMenuItem")},
        {"kept:getParent()", "nil"},
        {"CCMenu:create(1)", argError("create", 2, "number", "[no object]")},
        // A menu answers the layer's functions.
        {"(function() local m = CCMenu:create(); m:setEnabled(false); "
         "return m:isEnabled(), m:isTouchEnabled() end)()",
         "false,true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCMenuBindingTest, AlignmentTakesIntegerCountsOnly)
{
    // The counts 2 and 3 add up to the five items. Positions are saved in before, so that they can
    // be compared with the same three items after the refused calls.
    ASSERT_EQ("", run("m = CCMenu:createWithArray(items(5))\n"
                      "kids = m:getChildren()\n"
                      "function at(i) return pos(kids:objectAtIndex(i)) end\n"
                      "m:alignItemsInColumnsWithArray(ints(2, 3))\n"
                      "before = at(0) .. ',' .. at(2) .. ',' .. at(4)"));
    // Two rows: the first two items share a row above the other three, spread over the width.
    EXPECT_EQ("-80:7,-120:-8,120:-8", eval("before"));
    // Builds the expected message for counts that do not add up; the name of the layout function
    // is the one part that varies.
    const auto misfit = [](const std::string& layout) {
        return "error: ASSERT FAILED ON LUA EXECUTE: CCMenu: " + layout
               + ": the counts do not match the 5 items; nothing is moved";
    };
    // Both (2, 2) and (3, 1) give 4 places for 5 items, and nil is reported as the same mismatch.
    // The row that reads at(0), at(2) and at(4) must stay before the successful layouts, since it
    // proves the failed calls moved nothing. Horizontally the centres lie 15 apart, so five items
    // run from -30 to 30; with no padding the vertical step is the item height of 10, from 20 to
    // -20.
    const Case cases[] = {
        {"m:alignItemsInColumnsWithArray(ints(2, 2))", misfit("alignItemsInColumnsWithArray")},
        {"m:alignItemsInRowsWithArray(ints(3, 1))", misfit("alignItemsInRowsWithArray")},
        {"m:alignItemsInColumnsWithArray(nil)", misfit("alignItemsInColumnsWithArray")},
        {"(function() local a = ints(2); a:addObject(CCString:create('3')); "
         "return m:alignItemsInColumnsWithArray(a) end)()",
         argError("alignItemsInColumnsWithArray", 2, "CCArray", "CCArray of CCInteger")},
        {"m:alignItemsInRowsWithArray(items(1))",
         argError("alignItemsInRowsWithArray", 2, "CCArray", "CCArray of CCInteger")},
        {"at(0) .. ',' .. at(2) .. ',' .. at(4)", "-80:7,-120:-8,120:-8"},
        {"(function() m:alignItemsInRowsWithArray(ints(5)); local a, b = kids:objectAtIndex(0), kids:objectAtIndex(4); "
         "return a:getPositionX(), b:getPositionX(), a:getPositionY() > b:getPositionY() end)()",
         "0,0,true"},
        {"(function() m:alignItemsHorizontally(); return at(0), at(4) end)()", "-30:0,30:0"},
        {"(function() m:alignItemsVerticallyWithPadding(0); return at(0), at(4) end)()", "0:20,0:-20"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCMenuBindingTest, FontItemsTakeTheClassDefaultsWhenMade)
{
    // The first row must run before the second changes the defaults. An item made earlier keeps 32
    // and Marker Felt after the change, which shows that the values are stored in the item when it
    // is made. An empty string and nil fail with the same message.
    const Case cases[] = {
        {"CCMenuItemFont:fontSize(), CCMenuItemFont:fontName()", "32,Marker Felt"},
        {"(function() local old = CCMenuItemFont:create('old'); CCMenuItemFont:setFontSize(20); "
         "CCMenuItemFont:setFontName('DejaVu Sans'); local new = CCMenuItemFont:create('new'); "
         "return old:fontSizeObj(), old:fontNameObj(), new:fontSizeObj(), new:fontNameObj() end)()",
         "32,Marker Felt,20,DejaVu Sans"},
        {"(function() local f = CCMenuItemFont:create('x'); f:setFontSizeObj(12); f:setString('longer text'); "
         "return f:fontSizeObj(), f:getLabel():getString(), luab.type(f:getLabel()) end)()",
         "12,longer text,CCLabelTTF"},
        {"CCMenuItemFont:create('')", "error: ASSERT FAILED ON LUA EXECUTE: Value length must be greater than 0"},
        {"CCMenuItemFont:create(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Value length must be greater than 0"},
        {"CCMenuItemAtlasFont:create('', DIR .. 'sheet.png', 4, 4, 48)",
         "error: ASSERT FAILED ON LUA EXECUTE: value length must be greater than 0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCMenuBindingTest, LabelItemsNeedALabel)
{
    // One label item serves the whole table; the refused setLabel(nil) must leave it with a label
    // for the last row to write to.
    ASSERT_EQ("", run("l = CCMenuItemLabel:create(CCLabelTTF:create('a', 'DejaVu Sans', 10))"));
    const Case cases[] = {
        {"luab.type(l), luab.type(l:getLabel())", "CCMenuItemLabel,CCLabelTTF"},
        {"CCMenuItemLabel:create(nil)", argError("create", 2, "nil", "CCNode")},
        {"l:setLabel(nil)", argError("setLabel", 2, "nil", "CCNode")},
        // No script can make a selector, so the long form never matches.
        {"CCMenuItemLabel:create(CCNode:create(), l, 1)", argError("create", 4, "number", "SEL_MenuHandler")},
        {"CCMenuItemLabel:create(CCNode:create(), l, nil)", argError("create", 4, "nil", "value")},
        {"(function() l:setDisabledColor(ccc3(1, 2, 3)); local c = l:getDisabledColor(); "
         "return c.r, c.g, c.b end)()",
         "1,2,3"},
        {"(function() l:setString('abc'); return l:getLabel():getString() end)()", "abc"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCMenuBindingTest, SpriteAndImageItemsKeepANormalImage)
{
    ASSERT_EQ("", run("sheet()\n"
                      "red = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('red.png')\n"
                      "s = CCMenuItemSprite:create(CCSprite:create(), CCSprite:create())\n"
                      "img = DIR .. 'sheet.png'"));
    // The type of the normal image is asked again right after setNormalImage(nil) is refused, to
    // show that the old image is still there. An image item made without arguments has no normal
    // image until a frame is set, and then takes that frame's size, 4 by 4.
    const Case cases[] = {
        {"luab.type(s), s:getDisabledImage(), luab.type(s:getNormalImage())", "CCMenuItemSprite,nil,CCSprite"},
        {"CCMenuItemSprite:create(CCSprite:create(), CCSprite:create(), nil):getDisabledImage()", "nil"},
        {"s:setNormalImage(nil)", argError("setNormalImage", 2, "nil", "CCNode")},
        {"luab.type(s:getNormalImage())", "CCSprite"},
        {"CCMenuItemImage:create():getNormalImage()", "nil"},
        {"(function() local i = CCMenuItemImage:create(img, img); "
         "return luab.type(i:getNormalImage()), i:getDisabledImage() end)()",
         "CCSprite,nil"},
        {"luab.type(CCMenuItemImage:create(img, img, img):getDisabledImage())", "CCSprite"},
        {"CCMenuItemImage:create(img)", argError("create", 3, "[no object]", "string")},
        {"CCMenuItemImage:create(img, img):setNormalSpriteFrame(nil)",
         argError("setNormalSpriteFrame", 2, "nil", "CCSpriteFrame")},
        {"(function() local i = CCMenuItemImage:create(); i:setNormalSpriteFrame(red); "
         "local sz = i:getContentSize(); return sz.width, sz.height end)()",
         "4,4"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCMenuBindingTest, TogglesStayWholeOnBadIndexesAndWithoutSubItems)
{
    // empty starts with no sub-items and one with a single shown item; both are changed step by
    // step through the rows.
    ASSERT_EQ("", run("empty = CCMenuItemToggle:create()\n"
                      "shown = item(1)\n"
                      "one = CCMenuItemToggle:create(shown)"));
    CCMenuItemToggle* one = global<CCMenuItemToggle>("one");
    ASSERT_NE(one, nullptr);
    // 4294967295 is the largest 32-bit unsigned value and stands for "nothing selected". Adding a
    // sub-item to the empty toggle does not select it: the index stays and the child count is 0
    // until setSelectedIndex(0). In the other toggle, 1 is out of range while there is one
    // sub-item; after a second is added, activate() moves from 0 to 1.
    const Case cases[] = {
        {"empty:getSelectedIndex(), one:getSelectedIndex(), one:selectedItem() == shown", "4294967295,0,true"},
        // Touch-like calls on a toggle that shows nothing are harmless.
        {"(function() empty:selected(); empty:unselected(); empty:activate(); "
         "return empty:selectedItem(), empty:getSelectedIndex() end)()",
         "nil,4294967295"},
        {"(function() empty:setSelectedIndex(0); return empty:getSelectedIndex() end)()", "4294967295"},
        {"(function() empty:addSubItem(item(2)); return empty:getSelectedIndex(), empty:getChildrenCount() end)()",
         "4294967295,0"},
        {"(function() empty:setSelectedIndex(0); return empty:getSelectedIndex(), empty:getSubItems():objectAtIndex(0) == empty:selectedItem() end)()",
         "0,true"},
        {"one:setSelectedIndex(99)", "error: ASSERT FAILED ON LUA EXECUTE: index out of range in objectAtIndex()"},
        {"one:setSelectedIndex(1)", "error: ASSERT FAILED ON LUA EXECUTE: index out of range in objectAtIndex()"},
        {"one:addSubItem(nil)", argError("addSubItem", 2, "nil", "CCMenuItem")},
        {"one:getSelectedIndex(), one:selectedItem() == shown, one:getSubItems():count()", "0,true,1"},
        {"(function() one:addSubItem(item(3)); one:activate(); "
         "return one:getSelectedIndex(), one:selectedItem() ~= shown end)()",
         "1,true"},
        // The sub-items come as a copy: emptying it leaves the toggle's own.
        {"(function() local a = one:getSubItems(); a:removeAllObjects(); "
         "return a:count(), one:getSubItems():count() end)()",
         "0,2"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The bad indexes left the shown item in place.
    EXPECT_NE(one->getChildByTag(CCMenuItemToggle::kCurrentItemTag), nullptr);
}

}  // namespace
