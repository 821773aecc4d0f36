/*
 * Types into text fields through the shared keyboard dispatcher and checks the stored input, the
 * label shown and the events raised. typingField() makes a field the keyboard's target, and type()
 * then sends bytes to whichever field holds the keyboard. Keyboard actions only set flags on the
 * field, and the next frame() turns them into listener events, so the event tests run a frame
 * before they compare.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "extensions/Studio/GUI/UIWidgets/UITextField.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

// A value without a case falls out of the switch and shows up as "?" in a failed comparison.
const char* eventName(TextFiledEventType type)
{
    switch (type)
    {
    case TEXTFIELD_EVENT_ATTACH_WITH_IME: return "attach";
    case TEXTFIELD_EVENT_DETACH_WITH_IME: return "detach";
    case TEXTFIELD_EVENT_INSERT_TEXT: return "insert";
    case TEXTFIELD_EVENT_DELETE_BACKWARD: return "delete";
    }
    return "?";
}

class FieldListener : public CCObject
{
public:
    void onEvent(CCObject* sender, TextFiledEventType type) { events.push_back(eventName(type)); }
    // Must be called before the field takes the keyboard if the attach event is to be recorded.
    void listen(TextField* field) { field->addEventListenerTextField(this, textfieldeventselector(FieldListener::onEvent)); }
    std::vector<std::string> events;
};

/** Whether the bytes are well-formed UTF-8 (shortest forms not checked). */
bool validUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();)
    {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The leading bits give the length of the sequence: 110 for 2 bytes, 1110 for 3, 11110 for
        // 4. For 0xE4, shifting by 4 leaves 14, so 3 bytes. A continuation byte in this place
        // matches none of them and gives 0.
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The second test catches a character cut off at the end of the string, which is what a
        // limit counted in bytes would leave behind.
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
        {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n;
    }
    return true;
}

// Counts the bytes that start a character, those not of the form 10xxxxxx, so a three-byte
// character counts once. It relies on well-formed input.
int chars(const std::string& s)
{
    int n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

class TextFieldTest : public WidgetFixture
{
protected:
    void TearDown() override
    {
        // The keyboard is shared: leave it to nobody.
        for (TextField* f : fields)
            f->didNotSelectSelf();
        WidgetFixture::TearDown();
    }
    /** A running field that holds the keyboard, its events going to the listener if any. */
    TextField* typingField(FieldListener* listener = nullptr)
    {
        // The listener goes on before the field attaches, and the frame at the end delivers the
        // attach event. Callers that do not want it clear the list afterwards.
        TextField* field = TextField::create();
        if (listener)
            listener->listen(field);
        field->setPosition(CCPoint(100, 100));
        scene->addChild(field);
        field->attachWithIME();
        fields.push_back(field);
        frame();
        return field;
    }
    static void type(const std::string& text)
    {
        // The length passed is in bytes, so one multi-byte character arrives whole in a single
        // call.
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
    }
    /** What the renderer's label shows (the style characters in password mode). */
    static std::string shown(TextField* field)
    {
        // The qualified call takes the base class's version even if the renderer overrides it, and
        // so returns the label's own text instead of the typed input.
        return static_cast<CCLabelTTF*>(field->getVirtualRenderer())->CCLabelTTF::getString();
    }
    // Kept so that TearDown() can reach the fields. The scene holds them, so the pointers must be
    // used before the base class tears it down.
    std::vector<TextField*> fields;
};

// Runs every input both typed and set, with and without the limit, and as plain text or password:
// 7 * 2 * 2 * 2 = 56 fields. The limit must count characters, never bytes, on either way in.
TEST_F(TextFieldTest, MaximumLengthCountsCharactersAndCutsBetweenThem)
{
    // Literals such as "\xad" "ab" are split because a hex escape takes in all hex digits that
    // follow, and a and b are hex digits.
    struct Case
    {
        const char* input;
        const char* firstTwo;  // what a maximum of 2 keeps
    } cases[] = {
        {"abc", "ab"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9"},                      // é
        {"\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", "\xe4\xb8\xad\xe4\xb8\xad"},  // 中
        {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80\xf0\x9f\x98\x80"},  // 😀
        {"\xe4\xb8\xad" "ab", "\xe4\xb8\xad" "a"},
        {"a\xf0\x9f\x98\x80\xc3\xa9", "a\xf0\x9f\x98\x80"},
        {"\xc3\xa9", "\xc3\xa9"},
    };
    for (const Case& c : cases)
    {
        for (bool viaSetText : {false, true})
        {
            for (bool limited : {false, true})
            {
                for (bool password : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << c.input << (viaSetText ? " setText" : " typed")
                                                    << (limited ? " max 2" : "") << (password ? " password" : ""));
                    TextField* field = typingField();
                    field->setMaxLengthEnabled(limited);
                    // Set in every round, so the rounds without the limit also show that the
                    // number alone restricts nothing.
                    field->setMaxLength(2);
                    field->setPasswordEnabled(password);
                    if (viaSetText)
                        field->setText(c.input);
                    else
                        type(c.input);
                    const std::string expected = limited ? c.firstTwo : c.input;
                    EXPECT_EQ(expected, field->getStringValue());
                    EXPECT_TRUE(validUtf8(field->getStringValue()));
                    // A password shows one star per character and not per byte: two three-byte
                    // characters give "**".
                    EXPECT_EQ(password ? std::string(chars(expected), '*') : expected, shown(field));

                    // Never beyond the maximum.
                    type("zz");
                    if (limited)
                    {
                        // Exactly 2, also for the input of one character: there is room for one z,
                        // and the second is dropped.
                        EXPECT_EQ(2, chars(field->getStringValue()));
                    }
                    // Gives the keyboard up before the next round's field asks for it.
                    field->didNotSelectSelf();
                }
            }
        }
    }
}

TEST_F(TextFieldTest, TypingIntoAFieldWithRoomLeftKeepsWhatFits)
{
    TextField* field = typingField();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    type("ab");
    // Two of the four places are taken, so "cd" goes in and "ef" is dropped; the text is not
    // refused as a whole.
    type("cdef");
    EXPECT_STREQ("abcd", field->getStringValue());

    // Character by character through every width.
    field->setText("");
    field->setMaxLength(3);
    // These take 2, 3, 4 and 1 bytes. The first three fill the limit of 3 characters, so the "a"
    // is left out although it is the shortest.
    for (const char* ch : {"\xc3\xa9", "\xe4\xb8\xad", "\xf0\x9f\x98\x80", "a"})
        type(ch);
    EXPECT_STREQ("\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", field->getStringValue());

    // Lowering the maximum cuts the input again.
    field->setMaxLength(1);
    // The cut happens in the call itself, and it keeps both bytes of the first character.
    EXPECT_STREQ("\xc3\xa9", field->getStringValue());
}

TEST_F(TextFieldTest, PasswordStyleTakesOnePrintableCharacter)
{
    TextField* field = typingField();
    field->setPasswordEnabled(true);
    field->setText("abc");
    field->setPasswordStyleText("#");
    EXPECT_EQ("###", shown(field));
    // A refused style leaves the label on "#", yet the getter returns the text as it was passed.
    // The last one is a single character but two bytes, and is refused as well.
    for (const char* style : {"##", " ", "", "\x7f", "\xc3\xa9"})
    {
        SCOPED_TRACE(style);
        field->setPasswordStyleText(style);
        EXPECT_EQ("###", shown(field));
        EXPECT_STREQ(style, field->getPasswordStyleText());
    }
    // Puts the getter back on "#", so the null call can be seen to change neither the label nor
    // the stored style.
    field->setPasswordStyleText("#");
    field->setPasswordStyleText(nullptr);
    EXPECT_STREQ("#", field->getPasswordStyleText());
    EXPECT_EQ("###", shown(field));
    EXPECT_STREQ("abc", field->getStringValue());

    field->setPasswordEnabled(false);
    EXPECT_EQ("abc", shown(field));
}

// One field goes through the events in turn. The list is cleared between the steps, so each
// comparison holds one step's events only.
TEST_F(TextFieldTest, KeyboardRequestsBecomeEventsInTheNextFrame)
{
    FieldListener listener;
    TextField* field = typingField(&listener);
    EXPECT_EQ(std::vector<std::string>{"attach"}, listener.events);
    listener.events.clear();

    type("a");
    type("b");
    type("c");
    EXPECT_TRUE(listener.events.empty());
    frame();
    // Three insertions before one frame give a single event: the field keeps a flag, not a count.
    EXPECT_EQ(std::vector<std::string>{"insert"}, listener.events);
    listener.events.clear();

    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    frame();
    EXPECT_EQ(std::vector<std::string>{"delete"}, listener.events);
    EXPECT_STREQ("ab", field->getStringValue());
    listener.events.clear();

    // A full field: typing raises nothing; Return gives the keyboard up.
    field->setMaxLengthEnabled(true);
    field->setMaxLength(2);
    type("x");
    // Return is not added as text, so the full field still acts on it.
    type("\n");
    frame();
    EXPECT_EQ(std::vector<std::string>{"detach"}, listener.events);
    listener.events.clear();

    // Deleting in an empty field asks nobody.
    field->setText("");
    // Return detached the field above; without attaching again the delete would not reach it, and
    // the check would prove nothing.
    field->attachWithIME();
    frame();
    listener.events.clear();
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    frame();
    EXPECT_TRUE(listener.events.empty());

    // setText raises the insert flag only in password mode.
    field->setText("q");
    frame();
    EXPECT_TRUE(listener.events.empty());
    field->setPasswordEnabled(true);
    // Drops anything the change of mode may have raised, so that the event below comes from
    // setText alone.
    listener.events.clear();
    field->setText("qq");
    frame();
    EXPECT_EQ(std::vector<std::string>{"insert"}, listener.events);
}

// A press on a field that already has the keyboard raises both events in one frame, attach first,
// although the field stays attached.
TEST_F(TextFieldTest, TouchingTheFieldThatHoldsTheKeyboardReportsAttachThenDetach)
{
    FieldListener listener;
    TextField* field = typingField(&listener);
    listener.events.clear();

    CCTouch* touch = finger(100, 100);
    EXPECT_TRUE(field->onTouchBegan(touch, nullptr));
    frame();
    EXPECT_EQ((std::vector<std::string>{"attach", "detach"}), listener.events);
    // Still the keyboard's target.
    type("k");
    EXPECT_STREQ("k", field->getStringValue());
}

// The touch area is centred on the field's position and includes its border: 20 x 10 around (100,
// 100) reaches x 110 and y 105, and 110.5 is outside. With a size of 0 x 0 only the centre itself
// is hit.
TEST_F(TextFieldTest, TouchAreaReplacesTheWidgetRectangle)
{
    TextField* field = typingField();
    field->setTouchAreaEnabled(true);
    field->setTouchSize(CCSize(0, 0));
    EXPECT_TRUE(field->hitTest(CCPoint(100, 100)));
    EXPECT_FALSE(field->hitTest(CCPoint(101, 100)));
    field->setTouchSize(CCSize(20, 10));
    EXPECT_TRUE(field->hitTest(CCPoint(110, 105)));
    EXPECT_FALSE(field->hitTest(CCPoint(110.5f, 100)));
}

TEST_F(TextFieldTest, SizeFollowsThePlaceholderOrScalesTheRenderer)
{
    TextField* field = TextField::create();
    CCNode* renderer = field->getVirtualRenderer();
    EXPECT_STREQ("input words here", field->getPlaceHolder());
    EXPECT_STREQ("Thonburi", field->getFontName());
    EXPECT_EQ(20, field->getFontSize());
    EXPECT_GT(field->getSize().width, 0);
    EXPECT_EQ(str(renderer->getContentSize()), str(field->getSize()));
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_EQ("TextField", field->getDescription());

    field->ignoreContentAdaptWithSize(false);
    field->setSize(CCSize(300, 60));
    const CCSize content = renderer->getContentSize();
    // With a size of its own the field scales the label to fit, width and height separately, so
    // the text may be stretched.
    EXPECT_EQ(str(300 / content.width, 60 / content.height), str(renderer->getScaleX(), renderer->getScaleY()));
}

TEST_F(TextFieldTest, CloneHasTheInputAndPlaceholderButNoListener)
{
    FieldListener listener;
    TextField* field = typingField(&listener);
    field->setText("typed");
    field->setPlaceHolder("name");
    field->setMaxLengthEnabled(true);
    // Longer than the five characters of "typed", so the limit does not cut the text to be copied.
    field->setMaxLength(9);
    TextField* copy = static_cast<TextField*>(field->clone());
    EXPECT_STREQ("typed", copy->getStringValue());
    EXPECT_STREQ("name", copy->getPlaceHolder());
    EXPECT_EQ(9, copy->getMaxLength());
    copy->setInsertText(true);
    scene->addChild(copy);
    // The flag is worked off only in a running field, which is why the copy joins the scene first.
    frame();
    frame();
    EXPECT_FALSE(copy->getInsertText());
    // The one entry is from the original's own attach. The copy's insert flag was cleared without
    // reaching the listener, so the listener was not copied.
    EXPECT_EQ(std::vector<std::string>{"attach"}, listener.events);
}

}  // namespace
