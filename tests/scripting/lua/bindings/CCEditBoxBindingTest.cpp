// The edit box driven from Lua: its events through the host's text input, one handler at a time,
// the text and placeholder, font names that must be given, and the creator's backgrounds.

#include <iterator>
#include <string>

#include "platform/linux/HostSettings.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/HostTextInput.h"
#include "tests/scripting/lua/bindings/ExtensionBindingFixture.h"

using namespace lantern;

namespace {

// The edit box takes its text from the host's input, so each test has a host window besides the
// script scene. The tests start editing from Lua, type and press return through that window, and
// read the events a Lua listener has collected in got. The window has to exist before the box is
// used and must outlive it, which sets the order in both set-up and tear-down.
class CCEditBoxBindingTest : public test::ExtensionBindingTest
{
protected:
    void SetUp() override
    {
        ExtensionBindingTest::SetUp();
        // These settings are shared by the whole process, so tear-down resets them to keep the
        // value from reaching other tests.
        host::HostSettings::shared().set("keyboard.frame", "0,264,320,216");
        window = EAGLView::viewWithFrame(CCRect(0, 0, 480, 320), HeadlessGLSurface::create(48, 32),
                                         kEAGLColorFormatRGBA8, 0x88F0, false, false, 0);
        ASSERT_NE(nullptr, window);
        window->didMoveToWindow();
        // The function listen builds a handler that records its tag followed by the event name,
        // and adds '?' if the sender is not this box. A plain event name in the results thus
        // proves both which listener ran and who sent the event.
        run("got = {}\n"
            "box = CCEditBox:create(CCSizeMake(200, 40), CCScale9Sprite:create(DIR .. 'sheet.png'))\n"
            "box:setPosition(240, 160)\n"
            "scene:addChild(box)\n"
            "function listen(tag) return function(name, sender)\n"
            "  got[#got + 1] = tag .. name .. (sender == box and '' or '?') end end");
    }

    void TearDown() override
    {
        // The box goes first, while the script state and the window still exist. The guard covers
        // a test where set-up stopped before the box was made.
        run("if box then box:removeFromParentAndCleanup(true) end; box = nil");
        frame();
        ExtensionBindingTest::TearDown();
        // The fixture owns the window and deletes it after the base class has shut down. If
        // creation failed the pointer is null, and deleting null does nothing.
        delete window;
        host::HostSettings::shared().reset();
    }

    EAGLView* window = nullptr;
};

TEST_F(CCEditBoxBindingTest, EditingSendsItsEventsToTheOneHandler)
{
    const int before = handlerCount();
    // The second listener replaces the first, so no entry in got may start with "first:".
    run("box:addEditBoxEventListener(listen('first:'))\n"
        "box:addEditBoxEventListener(listen(''))\n"
        "box:setReturnType(kKeyboardReturnTypeSearch)");
    // Two listeners leave one id.
    EXPECT_EQ(before + 1, handlerCount());
    // Calling the action directly starts editing without a simulated tap. The nil sender given
    // here is not what the listener receives; it still gets the box.
    run("box:touchDownAction(nil, CCControlEventTouchUpInside)");
    HostTextInput::typeText(window, "hi");
    HostTextInput::pressReturn(window);
    // Typing "hi" in one go counts as one change. The return event carries the search suffix
    // because of the return type set above, and it comes before the end of editing.
    EXPECT_EQ("began,changed,returnSearch,ended", eval("table.concat(got, ',')"));
    EXPECT_EQ("hi,3", eval("box:getText(), box:getReturnType()"));
    // The second removal finds no listener and must neither raise an error nor lower the count
    // again.
    run("box:removeEditBoxEventListener(); box:removeEditBoxEventListener()");
    EXPECT_EQ(before, handlerCount());
    // The same round is repeated through the other pair of names for adding and removing the
    // listener. With the default return type the event is plain "return", and with nothing typed
    // there is no "changed".
    run("box:registerScriptEditBoxHandler(listen(''))\n"
        "box:setReturnType(kKeyboardReturnTypeDefault)\n"
        "got = {}\n"
        "box:touchDownAction(nil, 0)");
    HostTextInput::pressReturn(window);
    EXPECT_EQ("began,return,ended", eval("table.concat(got, ',')"));
    run("box:unregisterScriptEditBoxHandler()");
    EXPECT_EQ(before, handlerCount());
}

TEST_F(CCEditBoxBindingTest, TextPlaceholderFontsAndArguments)
{
    // Setting the text or placeholder to nil is accepted but changes nothing, so 'abc' and 'name'
    // remain. Font names are stricter and refuse nil. A maximum length of 5.9 is cut to 5, and a
    // nil background at creation still leaves the box with a background sprite.
    const Case cases[] = {
        {"box:getText()", ""},
        {"box:setText('abc'), box:setText(nil), box:getText()", "nil,nil,abc"},
        {"box:getPlaceHolder()", ""},
        {"box:setPlaceHolder('name'), box:setPlaceHolder(nil), box:getPlaceHolder()", "nil,nil,name"},
        {"box:setMaxLength(5.9), box:getMaxLength()", "nil,5"},
        {"box:setFont('Arial', 12.7), box:setFontName('Arial'), box:setFontSize(10), box:setFontColor(ccc3(1, 2, 3))",
         "nil,nil,nil"},
        {"box:setPlaceholderFont('Arial', 12), box:setPlaceholderFontName('Arial'), box:setPlaceholderFontSize(9), "
         "box:setPlaceholderFontColor(ccc3(4, 5, 6))",
         "nil,nil,nil"},
        {"box:setInputMode(kEditBoxInputModeNumeric), box:setInputFlag(kEditBoxInputFlagPassword)", "nil"},
        {"box:setFont(nil, 12)", argError("setFont", 2, "nil", "string")},
        {"box:setFontName(nil)", argError("setFontName", 2, "nil", "string")},
        {"box:setPlaceholderFont(nil, 12)", argError("setPlaceholderFont", 2, "nil", "string")},
        {"box:setPlaceholderFontName(nil)", argError("setPlaceholderFontName", 2, "nil", "string")},
        {"box:addEditBoxEventListener(3)", argError("addEditBoxEventListener", 2, "number", "[not function]")},
        {"box:addEditBoxEventListener(nil)", argError("addEditBoxEventListener", 2, "nil", "value")},
        {"box:removeEditBoxEventListener(1)", argError("removeEditBoxEventListener", 2, "number", "[no object]")},
        {"luab.type(CCEditBox:create(CCSizeMake(50, 20), nil)), "
         "CCEditBox:create(CCSizeMake(50, 20), nil):getBackgroundSprite() ~= nil",
         "CCEditBox,true"},
        {"CCEditBox:create(CCSizeMake(50, 20), nil):getBackgroundSpriteForState(CCControlStateHighlighted) == "
         "CCEditBox:create(CCSizeMake(50, 20), nil):getBackgroundSpriteForState(CCControlStateNormal)",
         "false"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // A box that is gone: the listener is refused before it gets an id.
    const int before = handlerCount();
    run("dead = CCEditBox:create(CCSizeMake(50, 20), nil)");
    // Nothing but the autorelease pool holds this box, so popping the pool destroys it while the
    // Lua global dead still refers to it.
    CCPoolManager::sharedPoolManager()->pop();
    // The error names registerScriptEditBoxHandler although the script called
    // addEditBoxEventListener, because both names lead to the same binding.
    EXPECT_EQ("error: invalid 'self' in function 'registerScriptEditBoxHandler'",
              eval("dead:addEditBoxEventListener(function() end)"));
    EXPECT_EQ("error: invalid 'self' in function 'unregisterScriptEditBoxHandler'",
              eval("dead:removeEditBoxEventListener()"));
    // An unchanged count shows that the refused listener left no id behind.
    EXPECT_EQ(before, handlerCount());
}

}  // namespace
