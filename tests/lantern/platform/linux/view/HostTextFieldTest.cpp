#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/linux/HostSettings.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/HostTextField.h"
#include "platform/linux/view/HostTextInput.h"
#include "platform/linux/view/SDLEventPump.h"

using namespace lantern;

namespace {

/** Logs what it is asked; refuses changes past maxUnits and, when told, to end editing. */
struct Delegate : HostTextFieldDelegate
{
    std::vector<std::string> log;
    int maxUnits = 100;
    bool refuseEnd = false;

    bool textFieldShouldBeginEditing(HostTextField*) override
    {
        log.push_back("begin");
        return true;
    }
    bool textFieldShouldEndEditing(HostTextField*) override
    {
        log.push_back("end");
        return !refuseEnd;
    }
    bool shouldChangeCharactersInRange(HostTextField* f, const HostTextRange& r, const std::string& s) override
    {
        log.push_back("change " + std::to_string(r.location) + "," + std::to_string(r.length));
        return HostTextField::utf16Length(f->text()) - r.length + HostTextField::utf16Length(s) <= maxUnits;
    }
    bool textFieldShouldReturn(HostTextField*) override
    {
        log.push_back("return");
        return true;
    }
};

/** A field whose class name the view's touch walk looks for. */
struct EditField : HostTextField
{
    using HostTextField::HostTextField;
    const char* className() const override { return "CustomUITextField"; }
};

class HostTextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host::HostSettings::shared().set("keyboard.frame", "0,264,320,216");
        view = EAGLView::viewWithFrame(CCRect(0, 0, 320, 480), HeadlessGLSurface::create(32, 48),
                                       kEAGLColorFormatRGBA8, 0x88F0, false, false, 0);
        ASSERT_NE(nullptr, view);
        view->didMoveToWindow();
        view->sink().keyboard = [this](EAGLKeyboardEvent e, const CCIMEKeyboardNotificationInfo&) {
            keyboard.push_back(e);
        };
        view->sink().textInput = [this](bool on, const CCRect& r) {
            textInput.push_back((on ? "on " : "off ") + std::to_string(static_cast<int>(r.origin.x)));
        };
        a.setDelegate(&da);
        b.setDelegate(&db);
        view->addSubview(&a);
        view->addSubview(&b);
    }
    void TearDown() override
    {
        delete view;
        host::HostSettings::shared().reset();
    }

    EAGLView* view = nullptr;
    EditField a{CCRect(10, 20, 100, 30)};
    EditField b{CCRect(40, 80, 100, 30)};
    Delegate da, db;
    std::vector<EAGLKeyboardEvent> keyboard;
    std::vector<std::string> textInput;
};

}  // namespace

TEST_F(HostTextFieldTest, TypingCountsUtf16UnitsAndDeletesWholeCharacters)
{
    ASSERT_TRUE(a.becomeFirstResponder());
    da.maxUnits = 3;
    HostTextInput::typeText(view, "a");
    HostTextInput::typeText(view, "\xf0\x9f\x98\x80");  // two units
    HostTextInput::typeText(view, "b");                 // a fourth unit: refused
    EXPECT_EQ("a\xf0\x9f\x98\x80", a.text());
    EXPECT_EQ(3, HostTextField::utf16Length(a.text()));

    // The preedit shows but is not text until committed.
    HostTextInput::preedit(view, "xyz");
    EXPECT_EQ("a\xf0\x9f\x98\x80", a.text());
    EXPECT_EQ("a\xf0\x9f\x98\x80xyz", a.displayText());
    HostTextInput::typeText(view, "x");  // the commit replaces the preedit, and is too long
    EXPECT_EQ("", a.markedText());
    EXPECT_EQ("a\xf0\x9f\x98\x80", a.text());

    da.log.clear();
    HostTextInput::backspace(view);  // the whole four-byte character, two units
    EXPECT_EQ("a", a.text());
    EXPECT_EQ(std::vector<std::string>{"change 1,2"}, da.log);
    HostTextInput::backspace(view);
    HostTextInput::backspace(view);  // nothing left: nothing asked
    EXPECT_EQ("", a.text());
    EXPECT_EQ(2u, da.log.size());

    a.setSecureTextEntry(true);
    a.setText("\xc3\xa9z");
    EXPECT_EQ("\xe2\x97\x8f\xe2\x97\x8f", a.displayText());  // one dot per character

    HostTextInput::pressReturn(view);
    EXPECT_EQ("return", da.log.back());
    EXPECT_TRUE(HostTextInput::escape(view));
    EXPECT_FALSE(a.isFirstResponder());
    EXPECT_FALSE(HostTextInput::typeText(view, "late"));  // nobody has the keyboard
}

TEST_F(HostTextFieldTest, KeyboardPassesBetweenFieldsAndATouchResignsTheEditField)
{
    HostTextField plain(CCRect(0, 0, 10, 10));
    view->addSubview(&plain);
    ASSERT_TRUE(plain.becomeFirstResponder());
    ASSERT_TRUE(a.becomeFirstResponder());  // passed on: no hide, no second show
    EXPECT_FALSE(plain.isFirstResponder());
    EXPECT_EQ((std::vector<EAGLKeyboardEvent>{EAGLKeyboardEvent::WillShow, EAGLKeyboardEvent::DidShow}), keyboard);
    EXPECT_EQ((std::vector<std::string>{"on 0", "on 10"}), textInput);

    // A field that refuses to end editing keeps the keyboard.
    da.refuseEnd = true;
    EXPECT_FALSE(b.becomeFirstResponder());
    EXPECT_EQ(std::vector<std::string>{"begin"}, db.log);  // the new field is asked first
    EXPECT_EQ("end", da.log.back());
    EXPECT_TRUE(a.isFirstResponder());
    da.refuseEnd = false;
    ASSERT_TRUE(b.becomeFirstResponder());
    EXPECT_EQ(&b, view->firstResponderTextField());

    // A touch while the keyboard is up resigns the edit field that has it, and is dropped.
    ASSERT_TRUE(view->isKeyboardShown());
    view->touchesBegan({{1, 5, 5}});
    EXPECT_FALSE(b.isFirstResponder());
    EXPECT_EQ(EAGLKeyboardEvent::DidHide, keyboard.back());
    EXPECT_EQ("off 40", textInput.back());

    // Leaving the view takes the keyboard away; a field outside the view cannot take it.
    ASSERT_TRUE(a.becomeFirstResponder());
    a.removeFromSuperview();
    EXPECT_FALSE(a.isFirstResponder());
    EXPECT_EQ(nullptr, view->firstResponderTextField());
    EXPECT_FALSE(a.becomeFirstResponder());
}

TEST_F(HostTextFieldTest, WindowEventsReachTheFieldThroughTheSameEntryPoints)
{
    SDLEventPump pump(view);
    ASSERT_TRUE(a.becomeFirstResponder());
    auto text = [&](Uint32 type, const char* s) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT)
            SDL_strlcpy(e.text.text, s, sizeof e.text.text);
        else
            SDL_strlcpy(e.edit.text, s, sizeof e.edit.text);
        EXPECT_TRUE(pump.handleEvent(e));
    };
    auto key = [&](SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        EXPECT_TRUE(pump.handleEvent(e));
    };
    text(SDL_TEXTEDITING, "ni");
    EXPECT_EQ("ni", a.markedText());
    text(SDL_TEXTINPUT, "\xe4\xbd\xa0");
    text(SDL_TEXTEDITING, "");
    EXPECT_EQ("\xe4\xbd\xa0", a.text());
    key(SDLK_a);  // letters arrive as text, not as keys
    key(SDLK_BACKSPACE);
    EXPECT_EQ("", a.text());
    key(SDLK_RETURN);
    EXPECT_EQ("return", da.log.back());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(a.isFirstResponder());
}
