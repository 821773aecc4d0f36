// The control button driven from Lua: the four creators and their overload order, a tap firing the
// touch-up-inside handler once, handler ids released with the button, per-state titles, colours
// and fonts (nil font names read as the empty name), margins and copies.

#include <iterator>
#include <string>
#include <vector>

#include "cocoa/CCWeakRef.h"
#include "platform/CCImage.h"

#include "tests/scripting/lua/bindings/ExtensionBindingFixture.h"

using namespace lantern;

namespace {

// Each test runs Lua snippets against a live script state and compares the text that comes back.
// Several results are joined by commas, nil reads as "nil", and a call that returns nothing reads
// as "nil" in the middle of a list and as nothing at its end. The state is prepared once per test,
// so the entries of a case table share the button and can build on what earlier entries set.
// Handler counts and weak references show what a script still holds after it lets a button go.
class CCControlButtonBindingTest : public test::ExtensionBindingTest
{
protected:
    void SetUp() override
    {
        ExtensionBindingTest::SetUp();
        // The helpers need the script state, so they are defined after the base set-up. The
        // function title passes a nil title through instead of indexing it, which keeps a missing
        // title ("nil") apart from an empty one ("").
        run("function bg() return CCScale9Sprite:create(DIR .. 'sheet.png') end\n"
            "function title(b) local t = b:getCurrentTitle(); return t and t:getCString() end");
    }
};

TEST_F(CCControlButtonBindingTest, CreateTriesItsOverloadsFromTheLast)
{
    // Argument numbers in the errors count the receiver as 1. In create('Go', 'Arial') the strings
    // are 2 and 3, so the missing size is reported at 4; called with a dot, 'Go' itself lands in
    // position 1, where the class is expected. A nil label or background gets past the argument
    // check and is stopped by the creator's own assertion, which reaches the script as an error.
    const Case cases[] = {
        {"luab.type(CCControlButton:create()), title(CCControlButton:create())", "CCControlButton,"},
        {"CCControlButton:create(bg()):getBackgroundSprite() ~= nil", "true"},
        {"(function() local l = CCLabelTTF:create('hi', 'Arial', 12); local b = CCControlButton:create(l, bg()); "
         "return b:getTitleLabel() == l end)()",
         "true"},
        {"title(CCControlButton:create('Go', 'Arial', 20)), "
         "CCControlButton:create('Go', 'Arial', 20):getTitleTTFSizeForState(CCControlStateNormal)",
         "Go,20"},
        {"title(CCControlButton:create(nil, 'Arial', 20))", ""},
        {"CCControlButton:create('Go', nil, 20):getTitleTTFForState(CCControlStateNormal)", ""},
        {"CCControlButton:create('Go', 'Arial')", argError("create", 4, "[no object]", "number")},
        {"CCControlButton.create('Go', 'Arial', 20)", argError("create", 1, "string", "CCControlButton")},
        {"CCControlButton:create(nil, bg())", "error: ASSERT FAILED ON LUA EXECUTE: Label must not be nil."},
        {"CCControlButton:create(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Background sprite must not be nil."},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCControlButtonBindingTest, ATapFiresTouchUpInsideOnceAndTheIdsGoWithTheButton)
{
    // Counts are compared with this starting value, so handlers that already exist do not matter.
    const int before = handlerCount();
    // Two handlers are added for the same touch-up-inside event, and the second takes the place of
    // the first. It records the event name in brackets, whether the sender is this very button,
    // and whether the button still counts as pushed.
    run("got = {}\n"
        "b = CCControlButton:create('Tap', 'Arial', 20)\n"
        "b:setPreferredSize(CCSizeMake(100, 40))\n"
        "b:setPosition(240, 160)\n"
        "scene:addChild(b)\n"
        "b:addHandleOfControlEvent(function(name, sender) got[#got + 1] = 'first' end, CCControlEventTouchUpInside)\n"
        "b:addHandleOfControlEvent(function(name, sender)\n"
        "  got[#got + 1] = '[' .. name .. ']' .. tostring(sender == b) .. ':' .. tostring(b:isPushed()) end,\n"
        "  CCControlEventTouchUpInside)\n"
        "b:addHandleOfControlEvent(function() got[#got + 1] = 'down' end, CCControlEventTouchDown)");
    EXPECT_EQ(before + 2, handlerCount());  // the replaced handler's id is released
    frame();
    tap(240, 160);
    // The touch-down entry comes first. In the second one the brackets are empty because the name
    // arrives as an empty string, the sender is b, and the button is no longer pushed when the
    // handler runs. The word "first" would appear here if the replaced handler still fired.
    EXPECT_EQ("down,[]true:false", eval("table.concat(got, ',')"));
    // This point is far from the 100 by 40 button at (240, 160), so neither handler may add to the
    // two entries.
    tap(10, 10);
    EXPECT_EQ("2", eval("#got"));
    run("b:removeHandleOfControlEvent(CCControlEventTouchDown)");
    // Removing by event releases that event's id alone; the touch-up-inside handler keeps its own.
    EXPECT_EQ(before + 1, handlerCount());
    // The scene and the global b both refer to the button, so both must let go before its last
    // handler id can be released. The frame that follows gives that release time to happen before
    // the count is read.
    run("scene:removeChild(b, true); b = nil");
    frame();
    EXPECT_EQ(before, handlerCount());
}

// A background or title that is shown elsewhere, or that holds the button, is refused before the
// button takes it: nothing keeps it, or the button, once the script lets go.
TEST_F(CCControlButtonBindingTest, NodesShownElsewhereOrAboveTheButtonAreRefusedWhole)
{
    // Two kinds of unusable node are set up: shown and label already have the scene as parent,
    // while above is the parent of the button, so taking it as a background would make the two
    // nodes hold each other.
    run("b = CCControlButton:create()\n"
        "shown = bg(); scene:addChild(shown)\n"
        "above = bg(); above:addChild(b)\n"
        "label = CCLabelTTF:create('x', 'Arial', 12); scene:addChild(label)");
    EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: child already added. It can't be added again",
              eval("b:setBackgroundSpriteForState(shown, CCControlStateHighlighted)"));
    EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: child already added. It can't be added again",
              eval("b:setTitleLabelForState(label, CCControlStateHighlighted)"));
    // Unlike the two calls before it, this refusal is not checked through an error text; the
    // comparison below shows it.
    run("b:setBackgroundSpriteForState(above, CCControlStateHighlighted)");
    // A state without a background of its own answers with the normal one. Equality therefore
    // proves that neither shown nor above was stored for the highlighted state, and shown must
    // still be a child of the scene.
    EXPECT_EQ("true,true", eval("b:getBackgroundSpriteForState(CCControlStateHighlighted) == "
                                "b:getBackgroundSpriteForState(CCControlStateNormal), shown:getParent() == scene"));
    // The weak references are taken while the globals still exist and do not keep the objects
    // alive, so they can tell afterwards whether anything else does.
    CCWeakRef<CCObject> weak[] = {global<CCObject>("b"), global<CCObject>("shown"), global<CCObject>("above"),
                                  global<CCObject>("label")};
    // Only shown and label have to leave the scene. The node above was never added to it, so
    // dropping the globals is enough for it and for the button it holds.
    run("shown:removeFromParent(); label:removeFromParent(); b, shown, above, label = nil, nil, nil, nil");
    frame();
    for (const CCWeakRef<CCObject>& w : weak)
        EXPECT_FALSE(w);
}

TEST_F(CCControlButtonBindingTest, StatesTitlesColoursAndFonts)
{
    run("b = CCControlButton:create('Go', 'Arial', 20)");
    // The order matters, as every entry works on the same b. The disabled title is set to 'Off'
    // and then to nil, after which the state falls back to the normal title 'Go'. Colours, sizes
    // and points come back as copies: writing 99 into a fetched colour leaves the stored red at 1.
    // The const colour from getColor is refused where a plain one is expected.
    const Case cases[] = {
        {"b:setTitleForState(CCString:create('Off'), CCControlStateDisabled), "
         "b:getTitleForState(CCControlStateDisabled):getCString(), b:getTitleForState(CCControlStateSelected):getCString()",
         "nil,Off,Go"},
        {"b:setTitleForState(nil, CCControlStateDisabled), b:getTitleForState(CCControlStateDisabled):getCString()",
         "nil,Go"},
        {"(function() local c = b:getTitleColorForState(CCControlStateHighlighted); return c.r, c.g, c.b end)()",
         "255,255,255"},
        {"(function() b:setTitleColorForState(ccc3(1, 2, 3), CCControlStateNormal); "
         "local c = b:getTitleColorForState(CCControlStateNormal); c.r = 99; "
         "local d = b:getCurrentTitleColor(); return b:getTitleColorForState(CCControlStateNormal).r, d.g end)()",
         "1,2"},
        {"b:setTitleColorForState(nil, CCControlStateNormal)", argError("setTitleColorForState", 2, "nil", "value")},
        {"b:setTitleColorForState(b:getColor(), CCControlStateNormal)",
         argError("setTitleColorForState", 2, "const ccColor3B", "ccColor3B")},
        {"b:setTitleTTFForState(nil, CCControlStateHighlighted), "
         "b:getTitleTTFForState(CCControlStateHighlighted), b:getTitleBMFontForState(CCControlStateHighlighted)",
         "nil,,"},
        {"b:setTitleTTFSizeForState(30, CCControlStateNormal), b:getTitleTTFSizeForState(CCControlStateNormal)",
         "nil,30"},
        {"b:setMargins(10, 5), b:getHorizontalOrigin(), b:getVerticalMargin()", "nil,10,5"},
        {"(function() b:setPreferredSize(CCSizeMake(80, 30)); local s = b:getPreferredSize(); s.width = 1; "
         "return size(b:getPreferredSize()) end)()",
         "80 x 30"},
        {"(function() b:setLabelAnchorPoint(ccp(0, 1)); local p = b:getLabelAnchorPoint(); return p.x, p.y end)()",
         "0,1"},
        {"b:setZoomOnTouchDown(false), b:getZoomOnTouchDown(), b:setAdjustBackgroundImage(false), "
         "b:doesAdjustBackgroundImage()",
         "nil,false,nil,false"},
        {"b:setEnabled(false), b:getState(), b:isEnabled()", "nil,4,false"},
        {"(function() local s = bg(); b:setBackgroundSpriteForState(s, CCControlStateSelected); "
         "return b:getBackgroundSpriteForState(CCControlStateSelected) == s end)()",
         "true"},
        {"b:setBackgroundSpriteFrameForState(CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('red.png'), "
         "CCControlStateHighlighted), size(b:getBackgroundSpriteForState(CCControlStateHighlighted):getOriginalSize())",
         "nil,4 x 4"},
        {"(function() local l = CCLabelTTF:create('x', 'Arial', 9); b:setTitleLabelForState(l, CCControlStateSelected); "
         "return b:getTitleLabelForState(CCControlStateSelected) == l end)()",
         "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCControlButtonBindingTest, BitmapFontTitlesReadAsNoTrueTypeFont)
{
    test::TempDir dir;
    dir.write("tiny.fnt", test::readFile(test::fixturePath("fonts/tiny.fnt")));
    // One byte for each of four channels: 64 * 64 * 4 = 16384 bytes, all 0xFF, which gives an
    // opaque white image.
    std::vector<unsigned char> rgba(64 * 64 * 4, 0xFF);
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 64, 64, 8));
    // The picture is written beside the copied font description, in the same temporary directory.
    // Passing false keeps the alpha channel.
    ASSERT_TRUE(image.saveToFile(dir.file("tiny.png").c_str(), false));
    // The path is pasted into a single-quoted Lua string, so it must not contain a quote or a
    // backslash.
    run("b = CCControlButton:create('AB', 'Arial', 20)\n"
        "b:setTitleBMFontForState('" + dir.file("tiny.fnt") + "', CCControlStateSelected)");
    // Each state has one kind of font. The selected state now has a bitmap font, so its TrueType
    // name is empty and its size is 0; the normal state still uses Arial, so its bitmap font name
    // is empty.
    const Case cases[] = {
        {"b:getTitleTTFForState(CCControlStateSelected), b:getTitleTTFSizeForState(CCControlStateSelected)", ",0"},
        {"b:getTitleBMFontForState(CCControlStateSelected) == '" + dir.file("tiny.fnt") + "'", "true"},
        {"b:getTitleBMFontForState(CCControlStateNormal)", ""},
        // A nil file name reads as the empty name, which the font loader reports.
        {"b:setTitleBMFontForState(nil, CCControlStateSelected)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCBMFontConfiguration::parseConfigFile | Open file error."},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
