// The widget classes driven from Lua: the overload each call shape reaches, stored values as
// views that go with their widget, results typed by their own class, entries that hide the
// node's, delete of a widget a parent holds, nil names, and the searches of UIHelper.

#include <gtest/gtest.h>

#include "StudioBindingFixture.h"

namespace lantern {
namespace test {
namespace {

// Runs Lua function bodies against the widget bindings and compares their results, joined by
// commas, or their error text with the expected string. SetUp gives each test a fresh root layout
// holding one plain widget, both Lua globals. The rows of a table run in order on these shared
// objects, so the state one row leaves is what the next one sees. Objects made with create belong
// to the autorelease pool, while those made with new belong to the script, which is why rows that
// call delete successfully use new.
class WidgetBindingTest : public StudioBindingTest
{
protected:
    void SetUp() override
    {
        StudioBindingTest::SetUp();
        // Needs the engine that the base fixture sets up. Adding the widget to root gives it a
        // parent that holds it, and makes it reachable by the searches that start at root.
        run("root = Layout:create() widget = Widget:create() root:addChild(widget)");
    }
};

TEST_F(WidgetBindingTest, WidgetCallsReachTheirOverloads)
{
    // The child counts build up: the first two rows leave one child each, the refused 'x' adds
    // none, and the next row removes what it added, so the count is still 2. Nodes added with
    // addNode are counted apart from these. Opacity is stored in a byte, so 300 becomes 300 - 256
    // = 44 and 256 becomes 0. The string '1' is accepted as a number.
    const Case cases[] = {
        {"local c = Widget:create() widget:addChild(c, 3, 9) return rawequal(widget:getChildByTag(9), c), c:getZOrder()",
         "true,3"},
        {"local c = Widget:create() widget:addChild(c, 4) return c:getZOrder(), widget:getChildrenCount()", "4,2"},
        {"return widget:addChild(Widget:create(), 'x')", argError("addChild", 3, "string", "[no object]")},
        {"local c = Widget:create() widget:addChild(c) widget:removeChild(c, true) return widget:getChildrenCount(), "
         "c:getParent()",
         "2,nil"},
        {"return widget:removeChildByTag(1)", argError("removeChildByTag", 3, "[no object]", "boolean")},
        {"local n = CCNode:create() widget:addNode(n, 1, 6) return rawequal(widget:getNodeByTag(6), n), "
         "widget:getNodes():count()",
         "true,1"},
        {"widget:setOpacity(300) local a = widget:getOpacity() widget:setOpacity(256) return a, widget:getOpacity()",
         "44,0"},
        {"widget:setSizeType(SIZE_PERCENT) widget:setPositionType('1') "
         "return widget:getSizeType(), widget:getPositionType(), widget:getWidgetType()",
         "1,1,0"},
        {"return widget:setPosition(1, 2)", argError("setPosition", 2, "number", "const CCPoint")},
        {"return widget:setSize(nil)", argError("setSize", 2, "nil", "value")},
        {"widget:updateSizeAndPosition() widget:updateSizeAndPosition(CCSizeMake(10, 10)) return 'ok'", "ok"},
        {"return Widget.getSize(CCNode:create())", argError("getSize", 1, "CCNode", "const Widget")},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

// Stored values are views: they show later changes and go with their widget; copies do not.
TEST_F(WidgetBindingTest, StoredValuesAreViewsOfTheWidget)
{
    // Each view is fetched before the setter runs, so reading 100 and 50 afterwards proves that it
    // looks into the widget rather than at a snapshot. Deleting the owner makes the view null as
    // well. getWorldPosition gives a copy: p.x stays 0 while a second call returns 30.
    const Case cases[] = {
        {"local w = Widget:new() local v = w:getCustomSize() w:setSize(CCSizeMake(100, 50)) "
         "local a, b = v.width, v.height w:delete() return a, b, luab.isnull(v), luab.isnull(w)",
         "100,50,true,true"},
        {"local p = widget:getWorldPosition() widget:setPosition(ccp(30, 40)) "
         "return p.x, widget:getWorldPosition().x, luab.type(widget:getPositionPercent())",
         "0,30,const CCPoint"},
        {"local b = Button:new() local v = b:getCapInsetNormalRenderer() b:setCapInsetsNormalRenderer(CCRect(1, 2, 3, 4)) "
         "local w = v.size.width b:delete() return w, luab.isnull(v)",
         "3,true"},
        {"local l = Layout:new() local c = l:getBackGroundColor() l:setBackGroundColor(ccc3(7, 8, 9)) "
         "local r = c.r l:delete() return r, luab.isnull(c)",
         "7,true"},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

TEST_F(WidgetBindingTest, ResultsAreTypedByTheirOwnClass)
{
    // The tag 7 and the name 'ok' are what the searches below look for.
    run("button = Button:create() button:setTag(7) button:setName('ok') root:addChild(button)");
    // A clone, a search result or a renderer is typed by the object's own class, not by a common
    // base. A lookup that finds nothing gives nil, as does asking for the relative parameter when
    // only a linear one is set. The last row uses a dot instead of a colon, so root lands in the
    // place of the class and is refused as argument 1.
    const Case cases[] = {
        {"return luab.type(button:clone()), luab.type(root:clone()), luab.type(root:getChildByName('ok'))",
         "Button,Layout,Button"},
        {"return luab.type(button:getVirtualRenderer()), root:getChildByName('none'), root:getChildByTag(99)",
         "CCSprite,nil,nil"},
        {"local p = LinearLayoutParameter() widget:setLayoutParameter(p) "
         "return luab.type(widget:getLayoutParameter(LAYOUT_PARAMETER_LINEAR)), "
         "widget:getLayoutParameter(LAYOUT_PARAMETER_RELATIVE)",
         "LinearLayoutParameter,nil"},
        {"return luab.type(UIHelper:seekWidgetByTag(root, 7)), luab.type(UIHelper:seekWidgetByName(root, 'ok')), "
         "UIHelper:seekWidgetByTag(nil, 7), UIHelper:seekActionWidgetByActionTag(root, 5)",
         "Button,Button,nil,nil"},
        {"return UIHelper.seekWidgetByName(root, 'ok')", argError("seekWidgetByName", 1, "Layout", "UIHelper")},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

// delete only what nothing else holds; nil names reach the widgets as empty names.
TEST_F(WidgetBindingTest, DeleteAndNilNames)
{
    // In the first row root also holds c, so delete raises and c survives. After removeFromParent
    // the script's reference is the last one, and the same call succeeds. A create() result is
    // refused because its reference is the pool's. Searching for a nil name finds nothing, even
    // though widget has just been given a nil name itself.
    const Case cases[] = {
        {"local c = Widget:new() root:addChild(c) local ok, e = pcall(c.delete, c) c:removeFromParent() "
         "c:delete() return ok, e, luab.isnull(c)",
         "false,object still in use in function 'delete',true"},
        {"return Button:create():delete()", "error: object still in use in function 'delete'"},
        {"local w = Widget:new() w:delete() return w:getName()", "error: invalid 'self' in function 'getName'"},
        {"widget:setName(nil) return widget:getName(), widget:getChildByName(nil), UIHelper:seekWidgetByName(root, nil), "
         "UIHelper:seekWidgetByRelativeName(root, nil)",
         ",nil,nil,nil"},
        {"local b = Button:create() b:setTitleFontName(nil) b:loadTextures(nil, nil, nil) b:loadTextureNormal(nil) "
         "return b:setTitleText(nil), b:getTitleText()",
         ","},
        {"local c = CheckBox:create() c:loadTextures(nil, nil, nil, nil, nil) Layout:create():setBackGroundImage(nil) "
         "return 'ok'",
         "ok"},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

TEST_F(WidgetBindingTest, LayoutButtonAndCheckBox)
{
    run("button = Button:create() box = CheckBox:create()");
    // Two colours set the start and end of a gradient, one colour sets the plain background, and
    // an explicit nil as the second colour is an error rather than an absent argument. Opacities
    // wrap at 256, as they do for widgets. With self as argument 1, the missing fifth texture name
    // of loadTextures is argument 6. setTitleText hands its string back after the call, hence
    // 'go,go'.
    const Case cases[] = {
        {"root:setBackGroundColor(ccc3(1, 2, 3), ccc3(4, 5, 6)) "
         "return root:getBackGroundStartColor().r, root:getBackGroundEndColor().b",
         "1,6"},
        {"root:setBackGroundColor(ccc3(7, 8, 9)) return root:getBackGroundColor().g", "8"},
        {"return root:setBackGroundColor(ccc3(1, 2, 3), nil)", argError("setBackGroundColor", 3, "nil", "[no object]")},
        {"root:setBackGroundColorOpacity(256) local a = root:getBackGroundColorOpacity() "
         "root:setBackGroundImageOpacity(300) return a, root:getBackGroundImageOpacity()",
         "0,44"},
        {"root:setLayoutType(LAYOUT_LINEAR_VERTICAL) root:setClippingType(LAYOUT_CLIPPING_SCISSOR) "
         "return root:getLayoutType(), root:getClippingType(), root:getDescription()",
         "1,1,Layout"},
        // The Layout rows take only a layout as self; the node's setAnchorPoint stays reachable.
        {"return Layout.addChild(widget, Widget:create())", argError("addChild", 1, "Widget", "Layout")},
        {"root:setAnchorPoint(0.5, 0.25) return root:getAnchorPoint().y", "0.25"},
        // Button and CheckBox bind setAnchorPoint themselves: a point only.
        {"return button:setAnchorPoint(0.5, 0.5)", argError("setAnchorPoint", 2, "number", "const CCPoint")},
        {"return box:setAnchorPoint(0.5, 0.5)", argError("setAnchorPoint", 2, "number", "const CCPoint")},
        {"button:setAnchorPoint(ccp(0, 1)) return button:getAnchorPoint().y, button:getDescription()", "1,Button"},
        {"return button:setTitleText('go'), button:getTitleText()", "go,go"},
        {"button:setTitleFontSize(15.5) return button:getTitleFontSize()", "15.5"},
        {"return Button.getTitleText(widget)", argError("getTitleText", 1, "Widget", "const Button")},
        {"return box:loadTextures('a', 'b', 'c', 'd')", argError("loadTextures", 6, "[no object]", "string")},
        {"box:setSelectedState(true) return box:getSelectedState(), box:getDescription()", "true,CheckBox"},
    };
    expectBodies(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
