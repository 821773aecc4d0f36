// The Studio widget tables driven from Lua: image and label widgets, bar, slider and text field,
// the scroll, page and list views, the layout parameters and the touch group.

#include <gtest/gtest.h>

#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "tests/scripting/lua/bindings/ExtensionBindingFixture.h"

using namespace lantern;

namespace {

// Adds nothing to the base fixture but a suite name. In the rows below, the values of an
// expression list are joined by commas. Lua cuts a call that is not last to one value, so a setter
// without results shows as "nil" there, while at the end of the list it adds nothing: two such
// calls give "nil", and one alone gives an empty string.
class StudioWidgetBindingTest : public test::ExtensionBindingTest
{
};

TEST_F(StudioWidgetBindingTest, ImageViewLoadsAndChecksItsArguments)
{
    // The widget is kept in a global because the rows share it and build on what earlier rows did
    // to it.
    run("image = ImageView:create()");
    // An ASSERT and not an EXPECT: without the widget the rows below would say nothing, and the
    // pointer is dereferenced at the end.
    ASSERT_NE(global<ui::ImageView>("image"), nullptr);
    // Argument numbers count self as 1, so the texture type of loadTexture is argument 3. It may
    // be left out, but an explicit nil raises. "[no object]" stands for a missing argument, or, as
    // the expected type, for one too many. The sizes show the effect of a load: 8 x 8 from the
    // file, 4 x 4 from the sprite frame, and still 4 x 4 after loadTexture(nil), which changes
    // nothing.
    const Case cases[] = {
        {"luab.type(image), image:getDescription(), luab.type(image:getVirtualRenderer())", "ImageView,ImageView,CCSprite"},
        {"image:loadTexture(DIR .. 'sheet.png'), size(image:getContentSize())", "nil,8 x 8"},
        {"image:loadTexture('red.png', UI_TEX_TYPE_PLIST), size(image:getContentSize())", "nil,4 x 4"},
        {"image:loadTexture(nil), size(image:getContentSize())", "nil,4 x 4"},
        {"image:loadTexture(DIR .. 'sheet.png', nil)", argError("loadTexture", 3, "nil", "number")},
        {"image:loadTexture()", argError("loadTexture", 2, "[no object]", "string")},
        {"image:setFlipX(true), image:isFlipX(), image:isFlipY()", "nil,true,false"},
        {"image:isFlipX(1)", argError("isFlipX", 2, "number", "[no object]")},
        {"ImageView.isFlipX(nil)", "error: invalid 'self' in function 'isFlipX'"},
        {"image:setTextureRect(nil)", argError("setTextureRect", 2, "nil", "value")},
        {"image:setAnchorPoint(nil)", argError("setAnchorPoint", 2, "nil", "value")},
        {"image:getContentSize() == image:getContentSize()", "true"},
        {"luab.type(ImageView:new_local()), luab.type(ImageView())", "ImageView,ImageView"},
        {"ImageView.create(Label)", argError("create", 1, "class Label", "ImageView")},
        {"ImageView.create()", argError("create", 1, "[no object]", "ImageView")},
        {"image:create()", argError("create", 1, "ImageView", "ImageView")},
    };
    expectCases(std::begin(cases), std::end(cases));
    ui::ImageView* image = global<ui::ImageView>("image");
    // The widget has been handed to Lua by now, and its script id must equal its object id. The
    // cast is needed because the script id is signed and the object id is not.
    EXPECT_EQ(image->objectId, static_cast<unsigned int>(image->scriptId));
}

// Covers the string setters that return their argument, and the three label classes, which treat
// nil differently.
TEST_F(StudioWidgetBindingTest, LabelTextsAreGivenBack)
{
    run("label = Label:create() atlas = LabelAtlas:create() bm = LabelBMFont:create()");
    // Label:setText returns the text as Lua converts it: 12 comes back as "12" with length 2, and
    // nil as one empty string. The bitmap label's setText returns nothing, and nil leaves its 'hi'
    // in place. Font sizes are cut towards zero, 12.9 to 12 and -1.5 to -1, and a numeric string
    // is accepted. The text area size is a new copy at each call, so two of them are not equal.
    const Case cases[] = {
        {"label:setText(12), label:getStringValue(), label:getStringLength()", "12,12,2"},
        {"select('#', label:setText(nil)), label:setText(nil) == '', label:getStringValue() == ''", "1,true,true"},
        {"label:setText({})", argError("setText", 2, "table", "string")},
        {"label:setFontName('Arial'), label:getFontName()", "Arial,Arial"},
        {"label:setFontSize(12.9), label:getFontSize()", "nil,12"},
        {"label:setFontSize(-1.5), label:getFontSize()", "nil,-1"},
        {"label:setFontSize('14'), label:getFontSize()", "nil,14"},
        {"label:setTextHorizontalAlignment(kCCTextAlignmentRight), label:getTextHorizontalAlignment()", "nil,2"},
        {"label:getTextAreaSize() == label:getTextAreaSize()", "false"},
        {"label:getDescription(), atlas:getDescription(), bm:getDescription()", "Label,LabelAtlas,LabelBMFont"},
        {"atlas:setProperty('123', 'digits.png', 8, 12, '0')", "123,digits.png,0"},
        {"atlas:setProperty('123', 'digits.png', 8, 12)", argError("setProperty", 6, "[no object]", "string")},
        {"atlas:setStringValue(45)", "45"},
        {"select('#', bm:setText('hi')), bm:getStringValue()", "0,hi"},
        {"bm:setText(nil), bm:getStringValue()", "nil,hi"},
        {"bm:setFntFile(nil), bm:getStringValue()", "nil,hi"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Three widgets that take similar calls but differ at the limits, so a result for one must not be
// assumed for another.
TEST_F(StudioWidgetBindingTest, BarSliderAndTextField)
{
    run("bar = LoadingBar:create() slider = Slider:create() field = TextField:create()");
    // Out of range, the two percentages part: the bar ignores 150 and stays at 42, while the
    // slider clamps it to 100. With a maximum length of 3, the field's setText still returns the
    // whole 'abcdef', although the text it stores is 'abc'. A nil text empties the field, but a
    // nil password style keeps the '#'.
    const Case cases[] = {
        {"bar:setPercent(42.9), bar:getPercent()", "nil,42"},
        {"bar:setPercent(150), bar:getPercent()", "nil,42"},
        {"bar:setDirection(LoadingBarTypeRight), bar:getDirection()", "nil,1"},
        {"bar:loadTexture(DIR .. 'sheet.png'), size(bar:getContentSize())", "nil,8 x 8"},
        {"bar:loadTexture(DIR .. 'sheet.png', nil)", argError("loadTexture", 3, "nil", "number")},
        {"slider:setPercent(42.9), slider:getPercent()", "nil,42"},
        {"slider:setPercent(150), slider:getPercent()", "nil,100"},
        {"slider:loadSlidBallTextures('red.png', 'green.png', 'red.png', UI_TEX_TYPE_PLIST)", ""},
        {"slider:loadSlidBallTextures('red.png', 'green.png')", argError("loadSlidBallTextures", 4, "[no object]", "string")},
        {"slider:loadProgressBarTexture(nil)", ""},
        {"slider:loadBarTexture(DIR .. 'sheet.png', nil)", argError("loadBarTexture", 3, "nil", "number")},
        {"slider:setCapInsetProgressBarRebderer(nil)", argError("setCapInsetProgressBarRebderer", 2, "nil", "value")},
        {"slider:onTouchBegan(nil, nil)", argError("onTouchBegan", 2, "nil", "CCTouch")},
        {"slider:getDescription(), bar:getDescription(), field:getDescription()", "Slider,LoadingBar,TextField"},
        {"field:setMaxLengthEnabled(true), field:setMaxLength(3), field:setText('abcdef')", "nil,nil,abcdef"},
        {"field:getStringValue(), field:isMaxLengthEnabled(), field:getMaxLength()", "abc,true,3"},
        {"select('#', field:setText(nil)), field:getStringValue() == ''", "1,true"},
        {"field:setPlaceHolder('name'), field:getPlaceHolder()", "name,name"},
        {"select('#', field:setPasswordStyleText('#')), field:getPasswordStyleText()", "0,#"},
        {"field:setPasswordStyleText(nil), field:getPasswordStyleText()", "nil,#"},
        {"field:update('0.5')", ""},
        {"field:hitTest(nil)", argError("hitTest", 2, "nil", "value")},
        {"field:setTouchSize(nil)", argError("setTouchSize", 2, "nil", "value")},
        {"field:setTouchSize(CCSize(5, 6)), size(field:getTouchSize())", "nil,5 x 6"},
        {"field:getTouchSize() == field:getTouchSize()", "false"},
        {"field:setInsertText(true), field:getInsertText(), field:getDeleteBackward()", "nil,true,false"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The insets getter is a view into the slider's own rectangle.
    EXPECT_EQ("1,2,30,40", eval("(function() local r = slider:getCapInsetBarRenderer()\n"
                                "slider:setCapInsetsBarRenderer(CCRect(1, 2, 30, 40))\n"
                                "return r.origin.x, r.origin.y, r.size.width, r.size.height end)()"));
}

// Follows the two separate lists of a scroll view, widgets added by addChild and plain nodes added
// by addNode, and then the scrolling calls.
TEST_F(StudioWidgetBindingTest, ScrollViewChildrenAndScrolling)
{
    // Each widget is for a different form of addChild: a with z-order and tag, b with z-order
    // only, c with neither.
    run("view = ScrollView:create() a = ImageView:create() b = Label:create() c = Widget:create()");
    // The counts run through the rows: a, b and c make 3, and removing a and b leaves 1. Tag 7
    // then finds nothing, because it was a's. The wrong type 'x' is reported against the form with
    // one argument, hence the expected "[no object]" in place 3. A nil child raises on removal,
    // while a nil node is ignored. The boolean of scrollToBottom may be nil but not missing.
    const Case cases[] = {
        {"view:addChild(a, 3, 7), a:getZOrder(), a:getTag()", "nil,3,7"},
        {"view:addChild(b, 4), b:getZOrder()", "nil,4"},
        {"view:addChild(c), view:getChildrenCount()", "nil,3"},
        {"view:addChild(Widget:create(), 'x')", argError("addChild", 3, "string", "[no object]")},
        {"view:addChild(nil)", argError("addChild", 2, "nil", "CCNode")},
        {"view:addChild(nil, 1, 2)", argError("addChild", 2, "nil", "CCNode")},
        {"view:removeChild(a, true), view:removeChild(b), view:getChildrenCount()", "nil,nil,1"},
        {"view:removeChild(nil)", argError("removeChild", 2, "nil", "CCNode")},
        {"view:getChildByTag(7)", "nil"},
        {"(function() local n = CCNode:create() view:addNode(n, 1, 9) return view:getNodeByTag(9) == n, view:getNodes():count() end)()",
         "true,1"},
        {"view:addNode(nil)", argError("addNode", 2, "nil", "CCNode")},
        {"view:removeNode(nil), view:getNodes():count()", "nil,1"},
        {"view:scrollToBottom(1)", argError("scrollToBottom", 3, "[no object]", "boolean")},
        {"view:scrollToBottom(1, nil), view:scrollToTop('0.5', true)", "nil"},
        {"view:scrollToPercentBothDirection(nil, 1, true)", argError("scrollToPercentBothDirection", 2, "nil", "value")},
        {"view:setInnerContainerSize(nil)", argError("setInnerContainerSize", 2, "nil", "value")},
        {"view:setDirection(SCROLLVIEW_DIR_HORIZONTAL), view:getDirection()", "nil,2"},
        {"view:setBounceEnabled(true), view:isBounceEnabled(), view:isInertiaScrollEnabled()", "nil,true,true"},
        {"luab.type(view:getInnerContainer()), view:getDescription()", "Layout,ScrollView"},
        {"luab.type(view.__UIScrollInterface__), view.__UIScrollInterface__.jumpToTop", "UIScrollInterface,nil"},
        {"ScrollView.getDirection(nil)", "error: invalid 'self' in function 'getDirection'"},
    };
    // The inner size checked after these rows is fetched once and measured twice, so the second
    // figure can follow the second setInnerContainerSize only if the value refers to the
    // container's own size.
    expectCases(std::begin(cases), std::end(cases));
    // The size is a view into the inner container's own size.
    EXPECT_EQ("300 x 400,500 x 600", eval("(function() view:setInnerContainerSize(CCSize(300, 400))\n"
                                          "local s = view:getInnerContainerSize() local first = size(s)\n"
                                          "view:setInnerContainerSize(CCSize(500, 600))\n"
                                          "return first, size(s) end)()"));
}

// Covers both list-like views, mostly at their edges: empty lists, negative and too large indexes,
// and nil widgets.
TEST_F(StudioWidgetBindingTest, PageAndListViews)
{
    // item is kept in a global so that the rows can compare what the list gives back with the very
    // widget that was put in.
    run("pages = PageView:create() list = ListView:create() item = ImageView:create()");
    // An index that is not found is -1 seen as an unsigned 32-bit number, 4294967295. The page
    // view ignores nil pages, while the list raises on a nil item. Without a model,
    // pushBackDefaultItem adds nothing and the count stays 0. Later, item takes index 0 and the
    // copy of the Label model index 1. Calling ScrollView.getDescription on the list still gives
    // "ListView", since the object decides.
    const Case cases[] = {
        {"pages:getPage(0), pages:getPage(-1), pages:getCurPageIndex()", "nil,nil,0"},
        {"pages:addPage(nil), pages:insertPage(nil, 0), pages:removePage(nil), pages:addWidgetToPage(nil, 0, true)", "nil,nil,nil"},
        {"pages:addPage(Layout:create()), pages:getPages():count(), luab.type(pages:getPage(0))", "nil,1,Layout"},
        {"pages:addPage(ScrollView:create()), pages:getPages():count()", "nil,2"},
        {"pages:getPage(2), pages:getDescription()", "nil,PageView"},
        {"pages:onTouchBegan(nil, nil)", argError("onTouchBegan", 2, "nil", "CCTouch")},
        {"luab.type(pages.__UIScrollInterface__)", "UIScrollInterface"},
        {"list:getIndex(nil), list:getItem(-1), list:getItem(0)", "4294967295,nil,nil"},
        {"list:pushBackCustomItem(nil)", argError("pushBackCustomItem", 2, "nil", "Widget")},
        {"list:insertCustomItem(nil, 0)", argError("insertCustomItem", 2, "nil", "Widget")},
        {"list:setItemModel(nil), list:pushBackDefaultItem(), list:getItems():count()", "nil,nil,0"},
        {"list:pushBackCustomItem(item), list:getIndex(item), list:getItem(0) == item, luab.type(list:getItem(0))",
         "nil,0,true,ImageView"},
        {"list:getItem(1), list:getIndex(ImageView:create())", "nil,4294967295"},
        {"list:setItemModel(Label:create()), list:pushBackDefaultItem(), luab.type(list:getItem(1))", "nil,nil,Label"},
        {"list:jumpToTop(), list:setDirection(SCROLLVIEW_DIR_HORIZONTAL), list:getDirection()", "nil,nil,2"},
        {"list:getDescription(), ScrollView.getDescription(list)", "ListView,ListView"},
        {"ListView.create(ScrollView)", argError("create", 1, "class ScrollView", "ListView")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// The lists a widget keeps reach Lua as copies: a write to one leaves the widget as it is (a
// value written into the widget's own list would be drawn and walked as a widget).
TEST_F(StudioWidgetBindingTest, ListGettersHandOutCopies)
{
    // Every list is set up with exactly one entry, so a leak shows either way: the added CCInteger
    // would make the final count 2, and emptying the second list would make it 0. written()
    // fetches the list three times, to add, to empty and to count, and also checks that the first
    // two are different objects.
    run("w = Widget:create() w:addChild(Widget:create()) w:addNode(CCNode:create())\n"
        "view = ScrollView:create() view:addChild(Widget:create()) view:addNode(CCNode:create())\n"
        "list = ListView:create() list:pushBackCustomItem(Widget:create())\n"
        "pages = PageView:create() pages:addPage(Layout:create())\n"
        "function written(get) local a = get() a:addObject(CCInteger:create(1)) local b = get()\n"
        "b:removeAllObjects() return a == b, get():count() end");
    // The last row runs after the writes and asks the widgets themselves: one child each, and
    // nothing at index 1 of the list or the page view.
    const Case cases[] = {
        {"written(function() return w:getChildren() end)", "false,1"},
        {"written(function() return w:getNodes() end)", "false,1"},
        {"written(function() return view:getChildren() end)", "false,1"},
        {"written(function() return view:getNodes() end)", "false,1"},
        {"written(function() return list:getItems() end)", "false,1"},
        {"written(function() return pages:getPages() end)", "false,1"},
        {"w:getChildrenCount(), view:getChildrenCount(), list:getItem(1), pages:getPage(1)", "1,1,nil,nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// A switch to nine-slice renderers whose texture load raises (no such file: the nine-slice
// sprite asserts) leaves the new renderers attached: they outlive the frame's pool and take the
// widget's later calls.
TEST_F(StudioWidgetBindingTest, AScale9SwitchThatRaisesKeepsItsNewRenderers)
{
    // Loading the missing picture into the plain renderers does not raise. The switch to
    // nine-slice does, and pcall catches that so that the loop reaches all four widgets. new_local
    // leaves them to Lua's collector, so they outlive the frames below without a parent.
    run("b = Button:new_local() b:loadTextures('none.png', 'none.png', 'none.png')\n"
        "i = ImageView:new_local() i:loadTexture('none.png')\n"
        "l = LoadingBar:new_local() l:loadTexture('none.png')\n"
        "s = Slider:new_local() s:loadBarTexture('none.png') s:loadProgressBarTexture('none.png')\n"
        "for _, w in ipairs({b, i, l, s}) do pcall(w.setScale9Enabled, w, true) end");
    // Frames drain the autorelease pool. A new renderer held by nothing but the pool would be
    // freed here, and the calls below would reach a dead object.
    frame();
    frame();
    // Each widget first passes its insets to the renderers, then shows that its current renderer
    // has the widget as parent. For the button, setBright(true) comes before its renderer is asked
    // for.
    const Case cases[] = {
        {"b:setCapInsetsNormalRenderer(CCRect(0, 0, 1, 1)), b:setCapInsetsDisabledRenderer(CCRect(0, 0, 1, 1))", "nil"},
        {"b:setBright(true), b:getVirtualRenderer():getParent() == b", "nil,true"},
        {"i:setCapInsets(CCRect(0, 0, 1, 1)), i:getVirtualRenderer():getParent() == i", "nil,true"},
        {"l:setCapInsets(CCRect(0, 0, 1, 1)), l:getVirtualRenderer():getParent() == l", "nil,true"},
        {"s:setCapInsets(CCRect(0, 0, 1, 1)), s:getVirtualRenderer():getParent() == s", "nil,true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Checks that a parameter keeps its own class when it goes through a widget and comes back, and
// that the class tables accept only objects of their kind.
TEST_F(StudioWidgetBindingTest, LayoutParametersKeepTheirKind)
{
    // One parameter of each kind; their layout types are 0, 1 and 2 in this order.
    run("plain = LayoutParameter:create() linear = LinearLayoutParameter:create()\n"
        "relative = UIRelativeLayoutParameter:create() widget = ImageView:create()");
    // The widget keeps one parameter for each layout type, so setting linear after relative
    // replaces nothing: both are found again under their own type, relative still with align 5.
    // The 5 of the gravity and the 5 of the align belong to separate enumerations. A nil name is
    // stored as an empty string. LinearLayoutParameter.getLayoutType works on a relative parameter
    // because the base class declares it; getGravity does not.
    const Case cases[] = {
        {"plain:getLayoutType(), linear:getLayoutType(), relative:getLayoutType()", "0,1,2"},
        {"linear:setGravity(LINEAR_GRAVITY_CENTER_VERTICAL), linear:getGravity()", "nil,5"},
        {"relative:setAlign(RELATIVE_CENTER_IN_PARENT), relative:getAlign()", "nil,5"},
        {"relative:setAlign('x')", argError("setAlign", 2, "string", "number")},
        {"linear:setGravity()", argError("setGravity", 2, "[no object]", "number")},
        {"relative:getRelativeName() == '', relative:getRelativeToWidgetName() == ''", "true,true"},
        {"relative:setRelativeName('title'), relative:getRelativeName()", "nil,title"},
        {"relative:setRelativeToWidgetName('box'), relative:getRelativeToWidgetName()", "nil,box"},
        {"relative:setRelativeName(nil), relative:getRelativeName() == ''", "nil,true"},
        {"relative:setRelativeToWidgetName(nil), relative:getRelativeToWidgetName() == ''", "nil,true"},
        {"widget:setLayoutParameter(relative), widget:setLayoutParameter(linear)", "nil"},
        {"luab.type(widget:getLayoutParameter(LAYOUT_PARAMETER_RELATIVE)), widget:getLayoutParameter(LAYOUT_PARAMETER_RELATIVE):getAlign()",
         "UIRelativeLayoutParameter,5"},
        {"luab.type(widget:getLayoutParameter(LAYOUT_PARAMETER_LINEAR)), widget:getLayoutParameter(LAYOUT_PARAMETER_LINEAR) == linear",
         "LinearLayoutParameter,true"},
        {"widget:setLayoutParameter(plain), luab.type(widget:getLayoutParameter(LAYOUT_PARAMETER_NONE))", "nil,LayoutParameter"},
        {"LinearLayoutParameter.getLayoutType(relative)", "2"},
        {"LinearLayoutParameter.getGravity(relative)", argError("getGravity", 1, "UIRelativeLayoutParameter", "const LinearLayoutParameter")},
        {"UIRelativeLayoutParameter.create(LayoutParameter)", argError("create", 1, "class LayoutParameter", "UIRelativeLayoutParameter")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Shows what a script value is worth once the pool has drained: it is empty if nothing else held
// the object, and usable if something did.
TEST_F(StudioWidgetBindingTest, AutoreleasedAndHeldWidgets)
{
    // The three widgets are held differently: image by the pool alone, child by its parent, and
    // layout by the explicit retain.
    run("image = ImageView:create() layout = Layout:create() child = Label:create() layout:addChild(child)\n"
        "layout:retain()");
    frame();  // drains the pool: the image goes, the child lives in its retained layout
    // child refuses delete because its layout still holds a reference, and the row after it shows
    // that the refused call left the object and its value intact.
    const Case cases[] = {
        {"image:getDescription()", "error: invalid 'self' in function 'getDescription'"},
        {"child:getDescription()", "Label"},
        {"child:delete()", "error: object still in use in function 'delete'"},
        {"child:getDescription()", "Label"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Balances the retain above. It was the reference that kept layout, and through it child,
    // alive after the frame.
    run("layout:release()");
}

// A group made by new is not initialised: it answers nil and defaults, ignores its setters and can
// be deleted. A widget made by new is initialised as a created one: it has its renderer.
TEST_F(StudioWidgetBindingTest, UninitialisedObjectsDoNothing)
{
    // The same touch serves the group, the slider and the text field below; those rows pass nil as
    // the event.
    CCTouch* touch = finger(10, 10);
    // The type name given here is what the argument checks compare, so it has to be CCTouch for
    // the touch handlers to accept the value.
    setGlobal("touch", touch, "CCTouch");
    // Objects made by new belong to the script, so these functions delete them before returning
    // and read their results into locals first. The group answers false to a touch and nil to its
    // lookups; a group that is then initialised by init() has a root widget. A missing bitmap font
    // raises inside pcall, hence the false, and the calls after it must still work. The three
    // scroll views only join their descriptions, to show that they can be made and deleted.
    const Case cases[] = {
        {"(function() local g = TouchGroup:new() local r = g:getRootWidget()\n"
         "g:addWidget(ImageView:create()) g:removeWidget(ImageView:create()) g:clear()\n"
         "local began = g:ccTouchBegan(touch, nil) g:ccTouchMoved(touch, nil) g:ccTouchEnded(touch, nil)\n"
         "g:ccTouchCancelled(touch, nil)\n"
         "local found = g:getWidgetByTag(1) or g:getWidgetByName('x') g:delete() return r, began, found end)()",
         "nil,false,nil"},
        {"(function() local g = TouchGroup() return g:init(), luab.type(g:getRootWidget()) end)()", "true,Widget"},
        {"(function() local w = ImageView:new() local r = w:getVirtualRenderer()\n"
         "w:loadTexture(DIR .. 'sheet.png') w:setTextureRect(CCRect(0, 0, 2, 2)) w:setScale9Enabled(true)\n"
         "w:setCapInsets(CCRect(1, 1, 1, 1)) w:setFlipX(true) w:setFlipY(true) w:setAnchorPoint(ccp(0, 0))\n"
         "w:ignoreContentAdaptWithSize(false) local d = w:getDescription() w:delete() return r ~= nil, d end)()",
         "true,ImageView"},
        {"(function() local w = Label:new() local r = w:getVirtualRenderer()\n"
         "w:setText('a') w:setFontSize(3) w:setFontName('Arial') w:setTextAreaSize(CCSize(1, 1))\n"
         "w:setTextHorizontalAlignment(1) w:setTextVerticalAlignment(1) w:setTouchScaleChangeEnabled(true)\n"
         "w:setAnchorPoint(ccp(0, 0)) local s = w:getStringValue() w:getStringLength() w:getFontName()\n"
         "w:getTextAreaSize() w:getTextHorizontalAlignment() w:getTextVerticalAlignment() w:delete() return r ~= nil end)()",
         "true"},
        {"(function() local w = LabelAtlas:new() local r = w:getVirtualRenderer()\n"
         "w:setProperty('1', DIR .. 'sheet.png', 2, 2, '0') w:setStringValue('2') w:setAnchorPoint(ccp(0, 0))\n"
         "w:getStringValue() w:delete() return r ~= nil end)()",
         "true"},
        {"(function() local w = LabelBMFont:new() local r = w:getVirtualRenderer()\n"
         "local ok = pcall(w.setFntFile, w, 'none.fnt') w:setText('a') w:setAnchorPoint(ccp(0, 0)) w:getStringValue()\n"
         "w:delete() return r ~= nil, ok end)()",
         "true,false"},
        {"(function() local w = LoadingBar:new() local r = w:getVirtualRenderer()\n"
         "w:loadTexture(DIR .. 'sheet.png') w:setDirection(1) w:setPercent(5) w:setScale9Enabled(true)\n"
         "w:setCapInsets(CCRect(1, 1, 1, 1)) w:ignoreContentAdaptWithSize(false) w:delete() return r ~= nil end)()",
         "true"},
        {"(function() local w = Slider:new() local r = w:getVirtualRenderer()\n"
         "w:loadBarTexture(DIR .. 'sheet.png') w:loadProgressBarTexture(DIR .. 'sheet.png')\n"
         "w:loadSlidBallTextures(DIR .. 'sheet.png', DIR .. 'sheet.png', DIR .. 'sheet.png')\n"
         "w:setScale9Enabled(true) w:setCapInsets(CCRect(1, 1, 1, 1)) w:setCapInsetsBarRenderer(CCRect(1, 1, 1, 1))\n"
         "w:setCapInsetProgressBarRebderer(CCRect(1, 1, 1, 1)) w:setPercent(5) w:ignoreContentAdaptWithSize(false)\n"
         "local b = w:onTouchBegan(touch, nil) w:onTouchMoved(touch, nil) w:onTouchEnded(touch, nil)\n"
         "w:onTouchCancelled(touch, nil) w:delete() return r ~= nil, b end)()",
         "true,false"},
        {"(function() local w = TextField:new() local r = w:getVirtualRenderer()\n"
         "w:setText('a') w:setPlaceHolder('b') w:setFontSize(3) w:setFontName('Arial') w:setMaxLengthEnabled(true)\n"
         "w:setMaxLength(2) w:setPasswordEnabled(true) w:setPasswordStyleText('*') w:setTouchSize(CCSize(1, 1))\n"
         "w:setTextAreaSize(CCSize(1, 1)) w:setTextHorizontalAlignment(1) w:setTextVerticalAlignment(1)\n"
         "w:setAnchorPoint(ccp(0, 0)) w:update(0.1) w:attachWithIME() w:didNotSelectSelf()\n"
         "local b = w:onTouchBegan(touch, nil) local s = w:getStringValue() w:getPlaceHolder() w:getFontName()\n"
         "w:getPasswordStyleText() w:delete() return r ~= nil, b end)()",
         "true,false"},
        {"(function() local views = {ScrollView:new(), PageView:new(), ListView:new()}\n"
         "local d = views[1]:getDescription() .. views[2]:getDescription() .. views[3]:getDescription()\n"
         "for _, v in ipairs(views) do v:delete() end return d end)()",
         "ScrollViewPageViewListView"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Widgets placed by layout parameters inside a touch group of the running scene; a tap reaches
// the slider through the group.
TEST_F(StudioWidgetBindingTest, TouchGroupInTheRunningScene)
{
    // ignoreContentAdaptWithSize(false) makes the slider take the size set next instead of its
    // texture's. At 100 wide and centred on x = 100, the bar runs from 50 to 150, which the touch
    // positions below rely on.
    run("group = TouchGroup:create() scene:addChild(group)\n"
        "slider = Slider:create() slider:loadBarTexture(DIR .. 'sheet.png')\n"
        "slider:ignoreContentAdaptWithSize(false) slider:setSize(CCSize(100, 20))\n"
        "slider:setPosition(ccp(100, 100)) slider:setTouchEnabled(true) slider:setTag(5) slider:setName('volume')\n"
        "group:addWidget(slider)");
    // One frame passes before any touch, which also drains the pool: from here the group lives
    // through the scene and the slider through the group.
    frame();
    // Stops the test if the group did not survive the frame, since everything below goes through
    // it.
    ASSERT_NE(global<ui::TouchGroup>("group"), nullptr);
    // A tag or name that no widget has gives nil, but a nil widget raises in both addWidget and
    // removeWidget. The touch handlers check their touch before the event: a slider in its place
    // is named by its own class, and a missing one as "[no object]".
    const Case cases[] = {
        {"group:getWidgetByTag(5) == slider, luab.type(group:getWidgetByName('volume'))", "true,Slider"},
        {"group:getWidgetByTag(6), group:getWidgetByName('none')", "nil,nil"},
        {"luab.type(group:getRootWidget()), group:isTouchEnabled()", "Widget,true"},
        {"group:addWidget(nil)", argError("addWidget", 2, "nil", "Widget")},
        {"group:removeWidget(nil)", argError("removeWidget", 2, "nil", "Widget")},
        {"group:ccTouchBegan(nil, nil)", argError("ccTouchBegan", 2, "nil", "CCTouch")},
        {"group:ccTouchEnded(slider)", argError("ccTouchEnded", 2, "Slider", "CCTouch")},
        {"group:ccTouchMoved()", argError("ccTouchMoved", 2, "[no object]", "CCTouch")},
    };
    expectCases(std::begin(cases), std::end(cases));
    tap(125, 100);  // three quarters along the bar, less the ball's half
    EXPECT_EQ("74", eval("slider:getPercent()"));
    // This touch is handed to the group's handlers by the script itself. It lies at x = 75, 25
    // units from the bar's left end at 50, so the slider is expected to move to 25.
    CCTouch* touch = finger(75, 100);
    setGlobal("touch", touch, "CCTouch");
    // The order matters: ccTouchBegan must claim the touch before ccTouchEnded, and clear() comes
    // last because it removes the slider that the other rows need. The event may be nil but not
    // left out.
    const Case direct[] = {
        {"group:ccTouchBegan(touch, nil)", "true"},
        {"group:ccTouchEnded(touch, nil), slider:getPercent()", "nil,25"},
        {"group:ccTouchBegan(touch)", argError("ccTouchBegan", 3, "[no object]", "CCEvent")},
        {"group:clear(), group:getWidgetByTag(5)", "nil,nil"},
    };
    expectCases(std::begin(direct), std::end(direct));
}

}  // namespace
