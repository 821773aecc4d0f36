// The control base and the value and colour controls driven from Lua: control event handlers and
// their ids, the overload choices of the creators and setters, the stepper's exact values, the
// pickers, and the colour records of the control utilities.

#include <iterator>
#include <string>

#include "extensions/GUI/CCControlExtension/CCControlUtils.h"
#include "platform/CCFileUtils.h"
#include "tests/scripting/lua/bindings/ExtensionBindingFixture.h"

using namespace lantern;

namespace {

// Adds Lua constructor functions to the extension fixture, so that each call to slider(), switch()
// or stepper() builds a new control from new sprites. The tests keep a control in a Lua global
// when several steps must act on the same one, and otherwise build it inside the expression under
// test. Expressions come back as one comma-joined string, which also carries the text of a raised
// error.
class CCControlBindingTest : public test::ExtensionBindingTest
{
protected:
    void SetUp() override
    {
        // The base goes first because run() needs the Lua state. The three functions look up
        // sprite() only when they are called.
        ExtensionBindingTest::SetUp();
        run("function slider() return CCControlSlider:create(sprite(), sprite(), sprite()) end\n"
            "function switch() return CCControlSwitch:create(sprite(), sprite(), sprite(), sprite()) end\n"
            "function stepper() return CCControlStepper:create(sprite(), sprite()) end");
    }

    void TearDown() override
    {
        // The file utilities are shared by the whole process. Purging them drops the search path
        // that PickersNeedATarget adds, so it does not reach later tests.
        ExtensionBindingTest::TearDown();
        CCFileUtils::purgeFileUtils();
    }
};

TEST_F(CCControlBindingTest, HandlersGetTheEmptyStringAndTheControl)
{
    // The handler is variadic so that select('#', ...) counts the arguments really passed, nils
    // included. Each entry reads count:name:same control:type.
    run("got = {}\n"
        "s = slider()\n"
        "s:addHandleOfControlEvent(function(...) local name, c = ...\n"
        "  got[#got + 1] = select('#', ...) .. ':' .. name .. ':' .. tostring(c == s) .. ':' .. luab.type(c) end,\n"
        "  CCControlEventValueChanged)\n"
        "s:sendActionsForControlEvents(CCControlEventValueChanged)\n"
        "s:sendActionsForControlEvents(CCControlEventTouchDown)");
    // Two arguments, an empty name between the two colons, then the control itself. There is a
    // single entry because no handler was added for the touch-down event.
    EXPECT_EQ("2::true:CCControlSlider", eval("table.concat(got, ',')"));
    // The slider sends its own value changes.
    run("got = {}; s:setValue(0.5)");
    EXPECT_EQ("1", eval("#got"));
    // The value moves from 0.5 to 0.7, so a count of zero comes from the removed handler and not
    // from an unchanged value.
    run("s:removeHandleOfControlEvent(CCControlEventValueChanged); got = {}; s:setValue(0.7)");
    EXPECT_EQ("0", eval("#got"));
}

TEST_F(CCControlBindingTest, HandlerIdsReturnToTheBaseline)
{
    // Counts are compared with this starting number, since the state may already keep handlers of
    // its own.
    const int before = handlerCount();
    run("s = slider()\n"
        "scene:addChild(s)\n"
        "s:addHandleOfControlEvent(function() end, CCControlEventValueChanged)\n"
        "s:addHandleOfControlEvent(function() end, CCControlEventValueChanged)\n"
        "s:addHandleOfControlEvent(function() end, CCControlEventTouchDown)");
    // Three handlers were added for two events. The second value-changed handler takes the place
    // of the first, which leaves two.
    EXPECT_EQ(before + 2, handlerCount());  // the replaced one is released
    run("s:removeHandleOfControlEvent(CCControlEventTouchDown)");
    EXPECT_EQ(before + 1, handlerCount());
    // The value-changed handler is still registered here. It has to go with the slider itself,
    // once both the scene and the script have let go of it.
    run("scene:removeChild(s, true); s = nil");
    frame();
    EXPECT_EQ(before, handlerCount());
    // A handler given to a control that is gone is released at once.
    run("dead = slider()");
    // Only the autorelease pool holds this slider, so popping the pool destroys it while the
    // global still refers to its userdata.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ("error: invalid 'self' in function 'addHandleOfControlEvent'",
              eval("dead:addHandleOfControlEvent(function() end, 1)"));
    // The failed call was given a new function, which must not stay behind under a handler id.
    EXPECT_EQ(before, handlerCount());
}

TEST_F(CCControlBindingTest, TheControlBaseIsTheNode)
{
    // A case is a single expression, so statements are wrapped in a function that is called on the
    // spot. The first case only looks the method up, which gives nil where a call would raise an
    // error.
    const Case cases[] = {
        {"slider().setKeypadEnabled", "nil"},
        {"(function() local s = slider(); s:setEnabled(false); return s:isEnabled(), s:getState() end)()",
         "false,4"},
        {"(function() local s = slider(); s:setSelected(true); s:setHighlighted(true); "
         "return s:isSelected(), s:isHighlighted(), s:hasVisibleParents() end)()",
         "true,true,true"},
        {"(function() local s = slider(); s:setOpacityModifyRGB(true); return s:isOpacityModifyRGB() end)()", "true"},
        {"slider():addHandleOfControlEvent(nil, 1)", argError("addHandleOfControlEvent", 2, "nil", "value")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCControlBindingTest, CreatorsAndSettersChooseTheirOverloads)
{
    // Argument numbers count the class or self as 1, so the first written argument is 2 and the
    // missing sixth switch argument is 7. A nil sprite passes the binding's type check and is
    // stopped by the engine's assertion instead. The value 3.3 has no exact binary form, unlike
    // 2.5 and 3.5, so it is compared after rounding to five places.
    const Case cases[] = {
        {"luab.type(slider())", "CCControlSlider"},
        {"luab.type(CCControlSlider:create(DIR .. 'sheet.png', DIR .. 'sheet.png', DIR .. 'sheet.png'))",
         "CCControlSlider"},
        {"CCControlSlider:create(DIR .. 'sheet.png', sprite(), sprite())",
         argError("create", 2, "string", "CCSprite")},
        {"CCControlSlider:create(nil, sprite(), sprite())",
         "error: ASSERT FAILED ON LUA EXECUTE: Background sprite must be not nil"},
        {"(function() local s = slider(); s:setMinimumValue(2); s:setMaximumValue(4); s:setValue(3.3); "
         "s:setMinimumAllowedValue(2.5); s:setMaximumAllowedValue(3.5); return s:getMinimumValue(), "
         "s:getMaximumValue(), string.format('%.5f', s:getValue()), s:getMinimumAllowedValue(), "
         "s:getMaximumAllowedValue() end)()",
         "2,4,3.30000,2.5,3.5"},
        {"luab.type(switch()), switch():isOn()", "CCControlSwitch,true"},
        {"luab.type(CCControlSwitch:create(sprite(), sprite(), sprite(), sprite(), "
         "CCLabelTTF:create('on', 'Arial', 10), CCLabelTTF:create('off', 'Arial', 10)))",
         "CCControlSwitch"},
        {"CCControlSwitch:create(sprite(), sprite(), sprite(), sprite(), CCLabelTTF:create('on', 'Arial', 10))",
         argError("create", 7, "[no object]", "CCLabelTTF")},
        {"(function() local w = switch(); w:setOn(false); local a = w:isOn(); w:setOn(true, nil); "
         "return a, w:isOn(), w:hasMoved() end)()",
         "false,true,false"},
        {"CCControlSwitch:create(nil, sprite(), sprite(), sprite())",
         "error: ASSERT FAILED ON LUA EXECUTE: Mask must not be nil."},
        {"CCControlStepper:create(sprite(), nil)", "error: ASSERT FAILED ON LUA EXECUTE: Plus sprite must be not nil"},
        {"(function() local p = CCControlPotentiometer:create(DIR .. 'sheet.png', DIR .. 'sheet.png', "
         "DIR .. 'sheet.png'); p:setMinimumValue(0); p:setMaximumValue(10); p:setValue(4); "
         "return p:getMinimumValue(), p:getMaximumValue(), p:getValue() end)()",
         "0,10,4"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCControlBindingTest, TheStepperKeepsExactValuesAndSendsOnlyWhenAsked)
{
    // One stepper and one counter serve all the cases below, so their order matters: got goes 0,
    // 1, 2.
    run("st = stepper(); got = 0\n"
        "st:setMinimumValue(0); st:setMaximumValue(1); st:setStepValue(0.1); st:setWraps(true)\n"
        "st:addHandleOfControlEvent(function() got = got + 1 end, CCControlEventValueChanged)");
    // The == comparisons fail if a value is narrowed to single precision on the way, as 0.1 would
    // then read back slightly different. A setter returns nothing, which shows as nil in the
    // middle of an expression list. In the last case nil is accepted as the flag, and the extra
    // argument at 4 is refused.
    const Case cases[] = {
        {"st:setValueWithSendingEvent(0.1, false), st:getValue() == 0.1, got", "nil,true,0"},
        {"st:setValueWithSendingEvent(0.3, true), st:getValue() == 0.3, got", "nil,true,1"},
        {"st:setValue(0.7), st:getValue() == 0.7, got, st:isContinuous()", "nil,true,2,true"},
        {"st:setValueWithSendingEvent(0.1, nil, 1)", argError("setValueWithSendingEvent", 4, "number", "[no object]")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCControlBindingTest, PickersNeedATarget)
{
    // The sprite sheet is named relative to the source root, so the path must be added before the
    // script loads it.
    CCFileUtils::sharedFileUtils()->addSearchPath(LANTERN_SOURCE_DIR "/");
    run("CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile("
        "'extensions/CCControlColourPickerSpriteSheet.plist')\n"
        "target = CCNode:create()");
    // Here nil is refused by the binding itself, before any engine assertion. The hue percentage
    // is the share of a full circle: 90 / 360 = 0.25.
    const Case cases[] = {
        {"CCControlHuePicker:create(nil, ccp(0, 0))", argError("create", 2, "nil", "CCNode")},
        {"CCControlSaturationBrightnessPicker:create(nil, ccp(0, 0))", argError("create", 2, "nil", "CCNode")},
        {"(function() local h = CCControlHuePicker:create(target, ccp(5, 5)); h:setHue(90); "
         "return luab.type(h), h:getHue(), h:getHuePercentage() end)()",
         "CCControlHuePicker,90,0.25"},
        {"(function() local p = CCControlSaturationBrightnessPicker:create(target, ccp(5, 5)); "
         "return luab.type(p), p:getSaturation() >= 0, p:getBrightness() >= 0, target:getChildrenCount() > 0 end)()",
         "CCControlSaturationBrightnessPicker,true,true,true"},
        {"(function() local c = CCControlColourPicker:create(); c:setColor(ccc3(255, 0, 0)); "
         "local k = c:getColor(); return luab.type(c), k.r, k.g, k.b end)()",
         "CCControlColourPicker,255,0,0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCControlBindingTest, ColourRecordsComeFromTheUtilities)
{
    // Scripts cannot make a record of their own: this one comes from the engine side.
    lua_pushnil(L);
    luab_pushusertype(L, new extension::RGBA{0, 0, 0, 1}, "RGBA");
    // Registering the record hands it to Lua's collector, so nothing on this side deletes it.
    luab_register_gc(L, lua_gettop(L));
    lua_setglobal(L, "black");
    // Takes off the nil pushed first. lua_setglobal has already popped the record, so the stack is
    // level again.
    lua_pop(L, 1);
    // Hue 0 with full saturation and value is pure red, 1,0,0, and converting it back gives 0,1,1.
    // A field takes a string that reads as a number, such as '0.5', but not 'x'. The union spans
    // both rectangles: from 0 to 5 + 1 = 6 on each axis.
    const Case cases[] = {
        {"RGBA.new, HSV.new, RGBA.delete", "nil,nil,nil"},
        {"(function() local h = CCControlUtils:HSVfromRGB(black); h.h = 0; h.s = 1; h.v = 1; "
         "local c = CCControlUtils:RGBfromHSV(h); local back = CCControlUtils:HSVfromRGB(c); "
         "return c.r, c.g, c.b, c.a, back.h, back.s, back.v end)()",
         "1,0,0,1,0,1,1"},
        {"(function() black.r = '0.5'; return black.r end)()", "0.5"},
        {"(function() black.r = 'x' end)()",
         "error: invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"},
        {"(function() local r = CCControlUtils:CCRectUnion(CCRectMake(0, 0, 2, 2), CCRectMake(5, 5, 1, 1)); "
         "return r.origin.x, r.origin.y, r.size.width, r.size.height end)()",
         "0,0,6,6"},
        {"CCControlUtils:HSVfromRGB(nil)", argError("HSVfromRGB", 2, "nil", "value")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
