/*
 * Drives an edit box the way a user would, with taps, typed text, backspace and return sent
 * through the host view, and compares the script events, the stored text and what the labels show.
 * The box passes its settings to an implementation that owns a text field; while editing, the
 * field's own label is drawn, and afterwards the text label or the placeholder. Events arrive in
 * the log under handler id 7. Label contents during editing are brought up to date when a frame is
 * drawn, so a test calls frame() before it reads them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "platform/linux/HostTextRenderer.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "tests/extensions/GUI/CCEditBox/EditBoxFixture.h"
#include "tests/lantern/support/Utf8Cases.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// What the text label shows for each byte of a password.
const std::string kDot = "\xe2\x97\x8f";

class EditBoxTest : public EditBoxFixture
{
};

}  // namespace

TEST_F(EditBoxTest, DefaultsAndWhatANewImplementationIsGiven)
{
    ProbeEditBox* box = addBox(240, 200);
    EXPECT_EQ(kEditBoxInputModeSingleLine, box->m_eEditBoxInputMode);
    EXPECT_EQ(kEditBoxInputFlagInitialCapsAllCharacters, box->m_eEditBoxInputFlag);
    EXPECT_EQ(kKeyboardReturnTypeDefault, box->getReturnType());
    EXPECT_EQ(0, box->getMaxLength());
    EXPECT_EQ(-1, box->m_nFontSize);
    EXPECT_EQ(-1, box->m_nPlaceholderFontSize);
    EXPECT_STREQ("", box->getText());
    EXPECT_STREQ("", box->getPlaceHolder());

    // None of the box's settings reached the implementation.
    EXPECT_EQ(-1, box->impl()->getMaxLength());
    HostTextField* field = box->field();
    EXPECT_EQ(0, field->autocapitalizationType());
    EXPECT_EQ(0, field->keyboardType());
    EXPECT_FALSE(field->isSecureTextEntry());
    EXPECT_TRUE(field->isHidden());
    EXPECT_FALSE(box->impl()->isEditing());

    // The field: 200 x 40 points, the system font of 2/3 of its height; the labels 26 at (5, 20).
    EXPECT_FLOAT_EQ(200, field->frame().size.width);
    EXPECT_FLOAT_EQ(40, field->frame().size.height);
    EXPECT_EQ(host::HostTextRenderer::kDefaultFamily, field->font().fontName());
    // Two thirds of 40 is 26.67, which is cut to the whole number 26.
    EXPECT_FLOAT_EQ(26, field->font().pointSize());
    EXPECT_FLOAT_EQ(26, box->textLabel()->getFontSize());
    EXPECT_STREQ(host::HostTextRenderer::kDefaultFamily, box->placeholderLabel()->getFontName());
    EXPECT_FLOAT_EQ(5, box->textLabel()->getPosition().x);
    EXPECT_FLOAT_EQ(20, box->placeholderLabel()->getPosition().y);
    EXPECT_FALSE(box->textLabel()->isVisible());
    EXPECT_TRUE(box->placeholderLabel()->isVisible());
    // The field's top-left corner: the box spans x 140..340, y 180..220 (GL), 100 from the top.
    EXPECT_FLOAT_EQ(140, field->frame().origin.x);
    EXPECT_FLOAT_EQ(100, field->frame().origin.y);
    // Screen coordinates count y from the top of the 320-high window: 320 - 300 = 20. The field's
    // y of 100 above comes about the same way, from 320 - 220.
    CCPoint screen = convertDesignCoordToScreenCoord(ccp(10, 300));
    EXPECT_FLOAT_EQ(10, screen.x);
    EXPECT_FLOAT_EQ(20, screen.y);
}

TEST_F(EditBoxTest, FontSettingsAreHandedOnOnlyWhenComplete)
{
    ProbeEditBox* box = addBox(240, 200);
    box->setFontName("DejaVu Serif");  // no size yet: nothing handed on
    EXPECT_EQ("DejaVu Serif", box->m_strFontName);
    EXPECT_STREQ(host::HostTextRenderer::kDefaultFamily, box->textLabel()->getFontName());
    box->setFontSize(18);  // now both
    EXPECT_STREQ("DejaVu Serif", box->textLabel()->getFontName());
    EXPECT_FLOAT_EQ(18, box->textLabel()->getFontSize());
    // The placeholder label follows the main font as long as it has been given no complete font of
    // its own.
    EXPECT_FLOAT_EQ(18, box->placeholderLabel()->getFontSize());
    EXPECT_FLOAT_EQ(18, box->field()->font().pointSize());

    box->setPlaceholderFontSize(30);  // no placeholder font name: only stored
    EXPECT_EQ(30, box->m_nPlaceholderFontSize);
    EXPECT_FLOAT_EQ(18, box->placeholderLabel()->getFontSize());

    box->setFont(nullptr, 12);  // kept as an empty name, not handed on
    EXPECT_EQ("", box->m_strFontName);
    // Still 18, not 12: a size without a name does not reach the labels, even when both were
    // passed in one call.
    EXPECT_FLOAT_EQ(18, box->textLabel()->getFontSize());

    // A font the host does not have: the field falls back to the system font of that size,
    // the labels keep the name.
    box->setFont("No Such Font Family", 14);
    EXPECT_EQ(host::HostTextRenderer::kDefaultFamily, box->field()->font().fontName());
    EXPECT_FLOAT_EQ(14, box->field()->font().pointSize());
    EXPECT_STREQ("No Such Font Family", box->textLabel()->getFontName());

    box->setFontColor(ccc3(255, 0, 51));
    // The field keeps colours as fractions, so 51 becomes 51 / 255 = 0.2, while the labels keep
    // the byte.
    EXPECT_FLOAT_EQ(0.2f, box->field()->textColor().b);
    EXPECT_EQ(51, box->textLabel()->getColor().b);
    box->setPlaceholderFontColor(ccc3(1, 2, 3));
    EXPECT_EQ(3, box->placeholderLabel()->getColor().b);
}

TEST_F(EditBoxTest, ModesFlagsAndReturnTypesBecomeKeyboardSettings)
{
    ProbeEditBox* box = addBox(240, 200);
    HostTextField* field = box->field();
    // Indexed by the numeric value of the input mode. A change to the order of the enum has to be
    // repeated here, and the same goes for the return keys below.
    const int keyboardTypes[] = {0, 7, 2, 5, 3, 8, 0};
    for (int mode = 0; mode <= 6; ++mode) {
        box->setInputMode(static_cast<EditBoxInputMode>(mode));
        EXPECT_EQ(keyboardTypes[mode], field->keyboardType()) << "mode " << mode;
    }
    const int returnKeys[] = {0, 9, 7, 6, 1, 0};
    for (int type = 0; type <= 5; ++type) {
        box->setReturnType(static_cast<KeyboardReturnType>(type));
        EXPECT_EQ(returnKeys[type], field->returnKeyType()) << "return type " << type;
    }
    box->setInputFlag(kEditBoxInputFlagSensitive);
    EXPECT_EQ(1, field->autocorrectionType());
    box->setInputFlag(kEditBoxInputFlagInitialCapsSentence);
    EXPECT_EQ(2, field->autocapitalizationType());
    box->setInputFlag(kEditBoxInputFlagPassword);
    box->setInputFlag(kEditBoxInputFlagInitialCapsWord);  // flags add up: still secure
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(1, field->autocapitalizationType());
    // Left over from the flag Sensitive set earlier; later flags did not reset it. The
    // capitalization, by contrast, was overwritten by the last flag that sets it.
    EXPECT_EQ(1, field->autocorrectionType());
}

TEST_F(EditBoxTest, TypingThroughTheDriverSendsTheEventsInOrder)
{
    ProbeEditBox* box = addBox(240, 200);
    box->setReturnType(kKeyboardReturnTypeSend);
    box->setPlaceHolder("name");
    // Drops whatever the setup logged, so that the comparison below starts with the tap.
    take();

    // x lies within 140..340, but y is above the box's top edge at 220.
    tap(150, 300);  // outside: no keyboard
    EXPECT_FALSE(box->impl()->isEditing());
    tap(240, 200);
    ASSERT_TRUE(box->impl()->isEditing());
    EXPECT_EQ(box->field(), eagl->firstResponderTextField());
    EXPECT_FALSE(box->field()->isHidden());
    EXPECT_FALSE(box->placeholderLabel()->isVisible());
    // The field is drawn by its own label, brought up to date when it is drawn: the
    // placeholder while empty, then the text.
    EXPECT_TRUE(box->fieldLabel()->isVisible());
    frame();
    EXPECT_STREQ("name", box->fieldLabel()->getString());

    HostTextInput::typeText(eagl, "h");
    // One call gives one changed event, however many characters it brings. With "h" before it and
    // the backspace after it that makes the three changed events below.
    HostTextInput::typeText(eagl, "i!");
    HostTextInput::backspace(eagl);
    frame();
    EXPECT_STREQ("hi", box->fieldLabel()->getString());
    EXPECT_STREQ("hi", box->getText());
    HostTextInput::pressReturn(eagl);
    // The return type chooses the name of the return event, here returnSend, and that event comes
    // before ended.
    EXPECT_EQ((Log{"script:7:began", "script:7:changed", "script:7:changed", "script:7:changed",
                   "script:7:returnSend", "script:7:ended"}),
              take());
    EXPECT_FALSE(box->impl()->isEditing());
    EXPECT_TRUE(box->field()->isHidden());
    EXPECT_FALSE(box->fieldLabel()->isVisible());
    EXPECT_TRUE(box->textLabel()->isVisible());
    EXPECT_FALSE(box->placeholderLabel()->isVisible());
    EXPECT_STREQ("hi", box->textLabel()->getString());

    // Default return type; emptied text brings the placeholder back.
    box->setReturnType(kKeyboardReturnTypeDefault);
    tap(240, 200);
    HostTextInput::backspace(eagl);
    HostTextInput::backspace(eagl);
    // Escape is reported like a return, so a script cannot tell the two apart from the events.
    // With the default return type the name is plain return.
    HostTextInput::escape(eagl);  // ends editing as well
    EXPECT_EQ((Log{"script:7:began", "script:7:changed", "script:7:changed", "script:7:return", "script:7:ended"}),
              take());
    EXPECT_FALSE(box->textLabel()->isVisible());
    EXPECT_TRUE(box->placeholderLabel()->isVisible());
}

TEST_F(EditBoxTest, MaximumLengthCountsUtf16UnitsAndIgnoresThePreedit)
{
    ProbeEditBox* box = addBox(240, 200);
    // The limit is in UTF-16 units: "a" takes 1 and the emoji 2, so 3 are used up and "b" would be
    // the fourth.
    box->setMaxLength(3);
    tap(240, 200);
    take();
    HostTextInput::typeText(eagl, "a");
    HostTextInput::typeText(eagl, "\xf0\x9f\x98\x80");  // counts 2: full
    HostTextInput::typeText(eagl, "b");                 // refused, no event
    EXPECT_STREQ("a\xf0\x9f\x98\x80", box->getText());
    EXPECT_EQ((Log{"script:7:changed", "script:7:changed"}), take());

    HostTextInput::preedit(eagl, "ka");  // shown, not counted, no event
    frame();
    EXPECT_STREQ("a\xf0\x9f\x98\x80ka", box->fieldLabel()->getString());
    EXPECT_STREQ("a\xf0\x9f\x98\x80", box->getText());
    EXPECT_EQ(Log{}, take());
    // Committing ends the preedit as well, so the refused text vanishes from the label too and
    // does not stay behind as marked text.
    HostTextInput::typeText(eagl, "\xe3\x81\x8b");  // committed: one unit too many
    EXPECT_STREQ("a\xf0\x9f\x98\x80", box->getText());
    frame();
    EXPECT_STREQ("a\xf0\x9f\x98\x80", box->fieldLabel()->getString());

    HostTextInput::backspace(eagl);  // the whole emoji
    HostTextInput::preedit(eagl, "ka");
    // The backspace took 2 units away, leaving 1. The character adds 1, which makes 2 of 3. The
    // two changed events below are the backspace and this commit; the preedit sends none.
    HostTextInput::typeText(eagl, "\xe3\x81\x8b");  // now it fits
    EXPECT_STREQ("a\xe3\x81\x8b", box->getText());
    EXPECT_EQ((Log{"script:7:changed", "script:7:changed"}), take());

    // A negative maximum lifts the limit, also for text that is already there.
    box->setMaxLength(-1);
    HostTextInput::typeText(eagl, "long enough now");
    EXPECT_STREQ("a\xe3\x81\x8blong enough now", box->getText());
}

TEST_F(EditBoxTest, TypingCostsOneRenderingPerFrameOfWhatShows)
{
    ProbeEditBox* box = addBox(240, 200);
    tap(240, 200);
    frame();
    take();
    const host::HostTextRenderer& renderer = host::HostTextRenderer::shared();
    // The renderer is shared and its counter keeps running, so differences are compared and not
    // absolute counts.
    const unsigned long before = renderer.renders();
    std::string typed;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string key(1, static_cast<char>('a' + i % 26));
        HostTextInput::typeText(eagl, key);
        typed += key;
    }
    EXPECT_EQ(renderer.renders(), before);  // nothing is drawn between frames
    frame();
    EXPECT_EQ(renderer.renders(), before + 1);
    frame();  // nothing changed
    EXPECT_EQ(renderer.renders(), before + 1);
    EXPECT_EQ(typed, box->getText());
    // The saving concerns drawing alone: the script still hears about each of the 1000 keys.
    EXPECT_EQ(Log(1000, "script:7:changed"), take());

    // The label holds the end of the text that shows, and shows the box's width less 10 of it.
    CCLabelTTF* label = box->fieldLabel();
    const std::string shown = label->getString();
    EXPECT_LT(shown.size(), 100u);
    // The label must hold a true suffix of the text. If it were given the whole text, the
    // rendering would grow with each key typed.
    EXPECT_EQ(typed.substr(typed.size() - shown.size()), shown);
    const CCRect rect = label->getTextureRect();
    EXPECT_FLOAT_EQ(190, rect.size.width);
    // The visible rectangle ends at the right edge of the texture, so the newest characters, next
    // to the cursor, are the ones in view.
    EXPECT_FLOAT_EQ(label->getTexture()->getContentSize().width, rect.origin.x + rect.size.width);

    // Once editing ends the field's label hides, and the box shows as much of the text's start as fits.
    HostTextInput::pressReturn(eagl);
    frame();
    EXPECT_FALSE(label->isVisible());
    const std::string head = box->textLabel()->getString();
    EXPECT_LT(head.size(), 100u);
    EXPECT_EQ(typed.substr(0, head.size()), head);
    EXPECT_FLOAT_EQ(190, box->textLabel()->getTextureRect().size.width);
    // Now the clip starts at the left edge: a box that is not being edited shows the beginning of
    // its text, not the end.
    EXPECT_FLOAT_EQ(0, box->textLabel()->getTextureRect().origin.x);
}

TEST_F(EditBoxTest, ATextPastTheTextureLimitShowsItsStartWithoutAWord)
{
    ProbeEditBox* box = addBox(240, 200);
    const std::string text(100000, 'm');
    // The flag cannot be taken back by this loop, so the plain text has to be tried before the
    // password.
    for (bool password : {false, true})
    {
        if (password)
            box->setInputFlag(kEditBoxInputFlagPassword);
        // Captures anything printed while the text is set; a warning about an oversized texture
        // would show up as a line.
        StdoutCapture capture;
        box->setText(text.c_str());
        EXPECT_EQ(std::vector<std::string>{}, capture.lines()) << password;
        EXPECT_EQ(text, box->getText());
        EXPECT_TRUE(box->textLabel()->isVisible());
        EXPECT_FLOAT_EQ(190, box->textLabel()->getTextureRect().size.width) << password;
        // Compared in bytes: a dot takes three of them, which leaves even the password label far
        // below the limit.
        EXPECT_LT(std::strlen(box->textLabel()->getString()), 1000u) << password;
    }
}

TEST_F(EditBoxTest, IllFormedUtf8BecomesReplacementCharacters)
{
    ProbeEditBox* box = addBox(240, 200);
    for (const Utf8Case& c : utf8Cases())
    {
        const std::string& expected = c.wellFormed;
        // A code point above 0xFFFF takes a surrogate pair in UTF-16, that is two units; others
        // take one. A replacement character counts as one.
        int units = 0;
        for (uint32_t cp : c.codePoints)
            units += cp > 0xFFFF ? 2 : 1;
        EXPECT_EQ(units, HostTextField::utf16Length(c.bytes)) << c.name;
        box->setText(c.bytes.c_str());
        EXPECT_EQ(expected, box->getText()) << c.name;
        EXPECT_EQ(units, box->field()->textUnits()) << c.name;
        // Typed or preedited, too.
        tap(240, 200);
        // The preedit and the two commits below start from an empty text, so the expected result
        // is made of the typed bytes alone.
        box->setText("");
        HostTextInput::preedit(eagl, c.bytes);
        EXPECT_EQ(expected, box->field()->markedText()) << c.name;
        HostTextInput::typeText(eagl, c.bytes);
        // Typed twice so that the units add up over separate commits and the backspace still has a
        // whole copy before the character it removes.
        HostTextInput::typeText(eagl, c.bytes);
        EXPECT_EQ(expected + expected, box->getText()) << c.name;
        EXPECT_EQ(2 * units, box->field()->textUnits()) << c.name;
        HostTextInput::backspace(eagl);  // the last character, whole
        // Needs at least one code point in the case, as back() on an empty list is undefined.
        const uint32_t cp = c.codePoints.back();
        // The byte length of the last character in UTF-8. With a replacement character at the end
        // this is 3, so three bytes must go in one backspace.
        const size_t last = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        EXPECT_EQ((expected + expected).substr(0, 2 * expected.size() - last), box->getText()) << c.name;
        // Ends editing, so the tap of the next round opens the field afresh.
        HostTextInput::pressReturn(eagl);
    }
}

TEST_F(EditBoxTest, PasswordDotsAndClippedInactiveText)
{
    ProbeEditBox* box = addBox(240, 200);
    box->setInputFlag(kEditBoxInputFlagPassword);
    struct Case
    {
        const char* text;
        int dots;
    } cases[] = {{"ab", 2}, {"\xc3\xa9", 2}, {"\xf0\x9f\x98\x80", 4}};  // one dot per UTF-8 byte
    // The second case is one character of two bytes and so shows two dots; the emoji has four
    // bytes and shows four.
    for (const Case& c : cases) {
        box->setText(c.text);
        std::string dots;
        for (int i = 0; i < c.dots; ++i)
            dots += kDot;
        EXPECT_EQ(dots, box->textLabel()->getString()) << c.text;
        EXPECT_TRUE(box->textLabel()->isVisible());
    }
    // Empty text hides the text label for a password box too, and the placeholder takes its place.
    box->setText("");
    EXPECT_FALSE(box->textLabel()->isVisible());
    EXPECT_TRUE(box->placeholderLabel()->isVisible());

    ProbeEditBox* plain = addBox(240, 100);
    plain->setText("a text far too long to fit in a box of two hundred points");
    EXPECT_FLOAT_EQ(190, plain->textLabel()->getTextureRect().size.width);
    EXPECT_FLOAT_EQ(0, plain->textLabel()->getTextureRect().origin.x);
    plain->setText("short");
    // Short text is not widened to the full 190 points: the rectangle is as wide as the text
    // itself.
    EXPECT_LT(plain->textLabel()->getTextureRect().size.width, 190);
}

TEST_F(EditBoxTest, AKeyboardOverTheBoxMovesTheViewByTheCoveredHeightAndBack)
{
    // Must stay alive for the whole test, because both captures below look for a log message.
    lantern::test::ScopedLogLevel debugLog;
    ProbeEditBox* low = addBox(240, 100);   // spans y 80..120 (76..116 with the margin)
    ProbeEditBox* high = addBox(240, 200);  // 180..220: the keyboard's top at 120 is below it
    (void)high;
    {
        StdoutCapture out;
        tap(240, 100);
        // Finishing the capture hands back the text; it is kept in a variable and searched after
        // that.
        std::string printed = out.finish();
        EXPECT_NE(std::string::npos, printed.find("needn't to adjust view layout."));  // the high box
    }
    ASSERT_TRUE(eagl->isKeyboardShown());
    // Screen y runs downwards, so moving the view up by 44 points makes its origin negative. The
    // box's lower edge, 76 with the margin, then sits right at the keyboard's top.
    EXPECT_FLOAT_EQ(-44, eagl->frame().origin.y);  // 120 - 76
    HostTextInput::pressReturn(eagl);
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(0, eagl->frame().origin.y);

    // Only the box being edited moves the view.
    take();
    {
        StdoutCapture out;
        tap(240, 200);
        // The low box would be covered by this keyboard as well, but it is not being edited, so
        // the view stays where it is.
        EXPECT_NE(std::string::npos, out.finish().find("needn't to adjust view layout."));
    }
    EXPECT_FLOAT_EQ(0, eagl->frame().origin.y);
    HostTextInput::pressReturn(eagl);
    // Closing must not undo a move that never took place, or the view would end up at +44.
    EXPECT_FLOAT_EQ(0, eagl->frame().origin.y);
    EXPECT_FALSE(low->impl()->isEditing());
}

TEST_F(EditBoxTest, ATouchOnTheViewWhileTheKeyboardIsUpEndsEditing)
{
    ProbeEditBox* box = addBox(240, 200);
    tap(240, 200);
    ASSERT_TRUE(eagl->isKeyboardShown());
    take();
    // Handed straight to the view instead of going through tap(), at a point away from the box.
    eagl->touchesBegan({{1, 10, 10}});
    EXPECT_EQ((Log{"script:7:return", "script:7:ended"}), take());
    EXPECT_FALSE(box->impl()->isEditing());
    EXPECT_FALSE(eagl->isKeyboardShown());
    // After a return the field stays in the view, hidden.
    EXPECT_EQ(1u, eagl->subviews().size());
}

TEST_F(EditBoxTest, LeavingTheSceneClosesTheKeyboard)
{
    ProbeEditBox* box = addBox(240, 200);
    // The scene held the box until now. Without this reference it could be gone before its text is
    // read at the end of the test.
    box->retain();
    tap(240, 200);
    HostTextInput::typeText(eagl, "x");
    take();
    box->removeFromParentAndCleanup(true);
    EXPECT_EQ((Log{"script:7:return", "script:7:ended"}), take());
    EXPECT_FALSE(eagl->isKeyboardShown());
    // Leaving the scene takes the field out of the view, whereas a plain return just hides it
    // there.
    EXPECT_TRUE(eagl->subviews().empty());
    EXPECT_STREQ("x", box->getText());
    box->release();
}

TEST_F(EditBoxTest, ASecondBoxWhileTheKeyboardIsUpHasTheViewAdjustedForIt)
{
    ProbeEditBox* high = addBox(240, 200);
    ProbeEditBox* low = addBox(240, 100);
    tap(240, 200);
    EXPECT_FLOAT_EQ(0, eagl->frame().origin.y);
    take();
    low->touchDownAction(nullptr, 0);  // a script opens the low box's keyboard
    // Both boxes report under id 7, so the order has to be read from the names: the low box begins
    // first, then the high box returns and ends.
    EXPECT_EQ((Log{"script:7:began", "script:7:return", "script:7:ended"}), take());
    EXPECT_TRUE(low->impl()->isEditing());
    EXPECT_FALSE(high->impl()->isEditing());
    EXPECT_TRUE(eagl->isKeyboardShown());
    // The view is not moved inside the call. The keyboard notice is held back until the next turn
    // of the main loop, and the shift of 44 points for the low box follows then.
    EXPECT_FLOAT_EQ(0, eagl->frame().origin.y);
    host::HostMainLoop::shared().turn();  // the held keyboard notice comes again
    EXPECT_FLOAT_EQ(-44, eagl->frame().origin.y);
}

TEST_F(EditBoxTest, CreateWithoutBackgroundsGivesAnInvisibleBoxThatStillTakesTouches)
{
    CCEditBox* box = CCEditBox::create(CCSize(100, 30), nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, box);
    box->setPosition(ccp(100, 100));
    scene->addChild(box);
    CCScale9Sprite* background = box->getBackgroundSpriteForState(CCControlStateNormal);
    ASSERT_NE(nullptr, background);
    // With no sprite given the box still gets a background, one that is fully transparent, so it
    // has a content size and can be hit by a tap.
    EXPECT_EQ(0, background->getOpacity());
    EXPECT_FLOAT_EQ(100, box->getContentSize().width);
    // Without a sprite for the highlighted state the normal one stands in for it.
    EXPECT_EQ(box->getBackgroundSpriteForState(CCControlStateNormal),
              box->getBackgroundSpriteForState(CCControlStateHighlighted));
    tap(60, 110);  // near the left edge, inside the preferred size
    // A first responder shows that the tap reached the box and opened its field.
    EXPECT_NE(nullptr, eagl->firstResponderTextField());

    CCScale9Sprite* pressed = CCScale9Sprite::create();
    CCEditBox* second = CCEditBox::create(CCSize(100, 30), nullptr, pressed);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(pressed, second->getBackgroundSpriteForState(CCControlStateHighlighted));
}

TEST_F(EditBoxTest, LabelsTheScriptRemovesAreLeftAloneFromThenOn)
{
    struct Case
    {
        const char* what;
        // Plain function pointers are enough, since the lambdas capture nothing and get the box as
        // an argument.
        void (*remove)(ProbeEditBox* box);
    };
    const Case cases[] = {
        {"every child", [](ProbeEditBox* box) { box->removeAllChildrenWithCleanup(true); }},
        {"the text label", [](ProbeEditBox* box) { box->textLabel()->removeFromParentAndCleanup(true); }},
        {"the field's label", [](ProbeEditBox* box) { box->fieldLabel()->removeFromParentAndCleanup(true); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProbeEditBox* box = addBox(240, 200);
        box->setPlaceHolder("name");
        c.remove(box);
        // Has to come before the updates below: until the pool drains, a removed label would still
        // be in memory and a stale pointer to it would go unnoticed.
        frame();  // the frame's drain frees what the box let go
        // Everything that updates the labels, editing included, leaves the removed ones alone.
        box->setFont("", 12);
        box->setFontColor(ccc3(255, 0, 0));
        box->setPlaceholderFontColor(ccc3(0, 0, 255));
        box->setPlaceHolder("other");
        box->setInputFlag(kEditBoxInputFlagPassword);
        box->setText("secret");
        box->setContentSize(CCSize(120, 30));
        // The new size of 120 x 30 still covers the middle of the box, so the tap opens the field.
        tap(240, 200);
        HostTextInput::typeText(eagl, "x");
        HostTextInput::pressReturn(eagl);
        frame();
        // The text belongs to the box and not to its labels, so editing goes on with the labels
        // gone.
        EXPECT_STREQ("secretx", box->getText());
        // The next round puts its box at the same place; an old one left there could take the tap.
        box->removeFromParentAndCleanup(true);
        take();
    }
}
