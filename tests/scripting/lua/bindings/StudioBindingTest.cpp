// The Studio module on a new Lua state: its classes with their Lua bases, the classes the
// hand-written additions extend, its global constants, and calls at the edges of the binding
// scheme (static self tests, surplus arguments, hidden base entries, number conversions).

#include <gtest/gtest.h>

#include "StudioBindingFixture.h"

namespace lantern {
namespace test {
namespace {

TEST_F(StudioBindingTest, ClassesExistWithTheirLuaBases)
{
    const struct
    {
        const char* name;
        const char* base;  // a function the class reaches only through its Lua base, or ""
    } classes[] = {
        {"CCArmature", "getChildren"}, {"CCArmatureAnimation", ""}, {"CCSkin", "setFlipX"},
        {"CCBone", "getChildren"}, {"CCArmatureDataManager", "retain"}, {"CCBatchNode", "getChildren"},
        {"CCTween", ""}, {"CCBaseData", "retain"}, {"CCDisplayManager", "retain"}, {"UIHelper", ""},
        {"Widget", "getChildren"}, {"Layout", "setSize"}, {"Button", "setSize"}, {"CheckBox", "setSize"},
        {"ImageView", "setSize"}, {"Label", "setSize"}, {"LabelAtlas", "setSize"}, {"LabelBMFont", "setSize"},
        {"LoadingBar", "setSize"}, {"Slider", "setSize"}, {"TextField", "setSize"}, {"ScrollView", "setBackGroundImage"},
        {"PageView", "setBackGroundImage"}, {"ListView", "setBackGroundImage"}, {"LayoutParameter", "retain"},
        {"LinearLayoutParameter", "retain"}, {"UIRelativeLayoutParameter", "retain"}, {"TouchGroup", "setTouchEnabled"},
        {"CCComController", "getOwner"}, {"CCComAudio", "getOwner"}, {"CCComAttribute", "getOwner"},
        {"CCComRender", "getOwner"}, {"ActionManager", "retain"}, {"SceneReader", ""}, {"GUIReader", "retain"},
        {"ActionObject", "retain"}, {"RichElement", "retain"}, {"RichElementText", "retain"},
        {"RichElementImage", "retain"}, {"RichElementCustomNode", "retain"}, {"RichText", "setSize"},
        {"ActionTimeline", "getTag"}, {"ActionTimelineCache", "retain"}, {"NodeReader", "retain"},
        {"Timeline", "retain"},
    };
    for (const auto& c : classes)
    {
        const std::string name = c.name;
        luaL_getmetatable(L, c.name);
        EXPECT_TRUE(lua_istable(L, -1)) << name;
        lua_pop(L, 1);
        EXPECT_EQ("table", eval("type(" + name + ")")) << name;
        if (*c.base)
        {
            EXPECT_EQ("function", eval("type(" + name + "." + c.base + ")")) << name;
        }
    }
    // The animation's and the tween's base has no class table, and UIHelper has no base: none of
    // them reaches anything of CCObject's.
    const Case cases[] = {
        {"CCArmatureAnimation.retain, CCTween.release, UIHelper.retain, SceneReader.retain", "nil,nil,nil,nil"},
        {"luab.iskindof(CCArmature:create(), 'CCNode'), luab.iskindof(CCTween:create(nil), 'CCObject')", "true,false"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(StudioBindingTest, ConstantsAreGlobalNumbers)
{
    const struct
    {
        const char* name;
        int value;
    } constants[] = {
        {"BRIGHT_NONE", -1}, {"BRIGHT_NORMAL", 0}, {"BRIGHT_HIGHLIGHT", 1}, {"WidgetTypeWidget", 0},
        {"WidgetTypeContainer", 1}, {"UI_TEX_TYPE_LOCAL", 0}, {"UI_TEX_TYPE_PLIST", 1}, {"TOUCH_EVENT_BEGAN", 0},
        {"TOUCH_EVENT_MOVED", 1}, {"TOUCH_EVENT_ENDED", 2}, {"TOUCH_EVENT_CANCELED", 3}, {"SIZE_ABSOLUTE", 0},
        {"SIZE_PERCENT", 1}, {"POSITION_ABSOLUTE", 0}, {"POSITION_PERCENT", 1}, {"LAYOUT_COLOR_NONE", 0},
        {"LAYOUT_COLOR_SOLID", 1}, {"LAYOUT_COLOR_GRADIENT", 2}, {"LAYOUT_ABSOLUTE", 0}, {"LAYOUT_LINEAR_VERTICAL", 1},
        {"LAYOUT_LINEAR_HORIZONTAL", 2}, {"LAYOUT_RELATIVE", 3}, {"LAYOUT_CLIPPING_STENCIL", 0},
        {"LAYOUT_CLIPPING_SCISSOR", 1}, {"CHECKBOX_STATE_EVENT_SELECTED", 0}, {"CHECKBOX_STATE_EVENT_UNSELECTED", 1},
        {"LoadingBarTypeLeft", 0}, {"LoadingBarTypeRight", 1}, {"SLIDER_PERCENTCHANGED", 0},
        {"TEXTFIELD_EVENT_ATTACH_WITH_IME", 0}, {"TEXTFIELD_EVENT_DETACH_WITH_IME", 1},
        {"TEXTFIELD_EVENT_INSERT_TEXT", 2}, {"TEXTFIELD_EVENT_DELETE_BACKWARD", 3}, {"SCROLLVIEW_DIR_NONE", 0},
        {"SCROLLVIEW_DIR_VERTICAL", 1}, {"SCROLLVIEW_DIR_HORIZONTAL", 2}, {"SCROLLVIEW_DIR_BOTH", 3},
        {"SCROLLVIEW_EVENT_SCROLL_TO_TOP", 0}, {"SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM", 1},
        {"SCROLLVIEW_EVENT_SCROLL_TO_LEFT", 2}, {"SCROLLVIEW_EVENT_SCROLL_TO_RIGHT", 3},
        {"SCROLLVIEW_EVENT_SCROLLING", 4}, {"SCROLLVIEW_EVENT_BOUNCE_TOP", 5}, {"SCROLLVIEW_EVENT_BOUNCE_BOTTOM", 6},
        {"SCROLLVIEW_EVENT_BOUNCE_LEFT", 7}, {"SCROLLVIEW_EVENT_BOUNCE_RIGHT", 8}, {"PAGEVIEW_EVENT_TURNING", 0},
        {"PAGEVIEW_TOUCHLEFT", 0}, {"PAGEVIEW_TOUCHRIGHT", 1}, {"LISTVIEW_GRAVITY_LEFT", 0},
        {"LISTVIEW_GRAVITY_RIGHT", 1}, {"LISTVIEW_GRAVITY_CENTER_HORIZONTAL", 2}, {"LISTVIEW_GRAVITY_TOP", 3},
        {"LISTVIEW_GRAVITY_BOTTOM", 4}, {"LISTVIEW_GRAVITY_CENTER_VERTICAL", 5}, {"LISTVIEW_ONSELECTEDITEM_START", 0},
        {"LISTVIEW_ONSELECTEDITEM_END", 1}, {"LINEAR_GRAVITY_NONE", 0}, {"LINEAR_GRAVITY_LEFT", 1},
        {"LINEAR_GRAVITY_TOP", 2}, {"LINEAR_GRAVITY_RIGHT", 3}, {"LINEAR_GRAVITY_BOTTOM", 4},
        {"LINEAR_GRAVITY_CENTER_VERTICAL", 5}, {"LINEAR_GRAVITY_CENTER_HORIZONTAL", 6}, {"RELATIVE_ALIGN_NONE", 0},
        {"RELATIVE_ALIGN_PARENT_TOP_LEFT", 1}, {"RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL", 2},
        {"RELATIVE_ALIGN_PARENT_TOP_RIGHT", 3}, {"RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL", 4},
        {"RELATIVE_CENTER_IN_PARENT", 5}, {"RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL", 6},
        {"RELATIVE_ALIGN_PARENT_LEFT_BOTTOM", 7}, {"RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL", 8},
        {"RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM", 9}, {"RELATIVE_LOCATION_ABOVE_LEFTALIGN", 10},
        {"RELATIVE_LOCATION_ABOVE_CENTER", 11}, {"RELATIVE_LOCATION_ABOVE_RIGHTALIGN", 12},
        {"RELATIVE_LOCATION_LEFT_OF_TOPALIGN", 13}, {"RELATIVE_LOCATION_LEFT_OF_CENTER", 14},
        {"RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN", 15}, {"RELATIVE_LOCATION_RIGHT_OF_TOPALIGN", 16},
        {"RELATIVE_LOCATION_RIGHT_OF_CENTER", 17}, {"RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN", 18},
        {"RELATIVE_LOCATION_BELOW_LEFTALIGN", 19}, {"RELATIVE_LOCATION_BELOW_CENTER", 20},
        {"RELATIVE_LOCATION_BELOW_RIGHTALIGN", 21}, {"LAYOUT_PARAMETER_NONE", 0}, {"LAYOUT_PARAMETER_LINEAR", 1},
        {"LAYOUT_PARAMETER_RELATIVE", 2}, {"ATTACH_EMPTY_NODE", 0}, {"ATTACH_RENDER_NODE", 1}, {"DEFAULT", 0},
        {"RICH_TEXT", 0}, {"RICH_IMAGE", 1}, {"RICH_CUSTOM", 2},
    };
    EXPECT_EQ(95u, std::size(constants));
    for (const auto& c : constants)
        EXPECT_EQ("number," + std::to_string(c.value), eval(std::string("type(") + c.name + "), " + c.name)) << c.name;
}

// One row per edge of the scheme, each with its exact result or error text.
TEST_F(StudioBindingTest, CallsAtTheEdgesOfTheScheme)
{
    run("root = Layout:create() button = Button:create() button:setTag(7) root:addChild(button)");
    const Case cases[] = {
        // A dot instead of a colon: no class table at index 1 for any of the three variants.
        {"CCArmature.create()", argError("create", 1, "[no object]", "CCArmature")},
        // The error describes variant 00's first failing test: nothing expected after the name.
        {"CCArmature:create('a', nil, 3)", argError("create", 2, "string", "[no object]")},
        // The low 8 bits of the truncated number reach an unsigned char.
        {"(function() local b = CCBone:create('b') b:setOpacity(300) return b:getOpacity() end)()", "44"},
        {"(function() local b = CCBone:create('b') b:setZOrder(-1.5) return b:getZOrder() end)()", "-1"},
        // The widget entry hides the node's, which takes two numbers.
        {"button:setPosition(1, 2)", argError("setPosition", 2, "number", "const CCPoint")},
        {"(function() local n = CCNode:create() n:setPosition(1, 2) return n:getPositionX() end)()", "1"},
        // The text given back; nil reaches the button as the empty string.
        {"button:setTitleText(nil), button:getTitleText()", ","},
        {"button:setTitleText(12), button:getTitleText()", "12,12"},
        // The skin's own create hides the sprite's (file, rect) form.
        {"CCSkin:create('a.png', CCRect(0, 0, 1, 1))", argError("create", 2, "string", "[no object]")},
        {"CCSkin:createWithTexture(nil)", argError("createWithTexture", 1, "class CCSkin", "CCSprite")},
        // The armature animation's Lua base is not CCObject.
        {"CCObject.retain(CCArmature:create():getAnimation())",
         argError("retain", 1, "CCArmatureAnimation", "CCObject")},
        // A widget found through a declared Widget result comes back typed by its own class.
        {"luab.type(UIHelper:seekWidgetByTag(root, 7)), UIHelper:seekWidgetByTag(root, 8)", "Button,nil"},
        {"UIHelper.seekWidgetByTag(root, 7)", argError("seekWidgetByTag", 1, "Layout", "UIHelper")},
        {"button:getTitleText(1)", argError("getTitleText", 2, "number", "[no object]")},
        {"Widget.isEnabled(CCNode:create())", argError("isEnabled", 1, "CCNode", "const Widget")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
