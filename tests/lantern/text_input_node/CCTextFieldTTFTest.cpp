/*
 * Tests the text field from typed bytes to displayed label. Input goes through the shared
 * dispatcher to the attached field, which asks its delegate before it changes the string. The
 * tests compare two views: the field's own string, and the label text, which can be the
 * placeholder or a mask. Each test that attaches a field detaches it again, because the dispatcher
 * is shared.
 */
#include "text_input_node/CCTextFieldTTF.h"

#include <string>
#include <vector>

#include "../sprite_nodes/SpriteFixture.h"
#include "text_input_node/CCIMEDispatcher.h"

using namespace lantern;

namespace {

/** Records the questions and refuses what it is told to. */
class Vetoes : public CCTextFieldDelegate
{
public:
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) override
    {
        // Recorded before the answer is given, so refused requests appear as well.
        asked.push_back("insert " + std::string(text, len));
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int len) override
    {
        asked.push_back("delete " + std::string(text, len));
        return refuseDelete;
    }
    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override { return refuseAttach; }
    std::vector<std::string> asked;
    // An answer of true refuses the action; the defaults let everything through.
    bool refuseInsert = false;
    bool refuseDelete = false;
    bool refuseAttach = false;
};

class TextFieldTTFTest : public lantern::test::SpriteFixture
{
protected:
    CCTextFieldTTF* field()
    {
        CCTextFieldTTF* f = CCTextFieldTTF::textFieldWithPlaceHolder("type", "DejaVu Sans", 12);
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Goes through the dispatcher, not the field, so the bytes arrive only while a field is
    // attached.
    static void type(const std::string& bytes)
    {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(bytes.data(), static_cast<int>(bytes.size()));
    }
    // The qualified call bypasses the field's own getString and returns what the label displays.
    static const char* shown(CCTextFieldTTF* f) { return f->CCLabelTTF::getString(); }
};

TEST_F(TextFieldTTFTest, InsertUpToTheNewlineThenDetach)
{
    CCTextFieldTTF* f = field();
    Vetoes d;
    f->setDelegate(&d);
    EXPECT_STREQ(shown(f), "type");
    ASSERT_TRUE(f->attachWithIME());
    // The text before the newline is inserted, the newline is put to the delegate as a separate
    // question, and accepting it detaches the field. The rest, "cd", is lost.
    type(std::string("ab\ncd"));
    EXPECT_STREQ(f->getString(), "ab");
    EXPECT_EQ(d.asked, (std::vector<std::string>{"insert ab", "insert \n"}));
    type("x");  // detached: nothing arrives
    EXPECT_STREQ(f->getString(), "ab");

    ASSERT_TRUE(f->attachWithIME());
    d.refuseInsert = true;
    // Both questions are refused here, so nothing is inserted and the newline does not detach.
    type("zz\n");
    EXPECT_STREQ(f->getString(), "ab");
    d.refuseInsert = false;
    type("y");  // still attached
    EXPECT_STREQ(f->getString(), "aby");
    f->detachWithIME();

    d.refuseAttach = true;
    EXPECT_FALSE(f->attachWithIME());
}

TEST_F(TextFieldTTFTest, DeleteRemovesOneUtf8CharacterUnlessRefused)
{
    CCTextFieldTTF* f = field();
    Vetoes d;
    f->setDelegate(&d);
    ASSERT_TRUE(f->attachWithIME());
    type("a\xC3\xA9");
    // Three bytes but two characters, because the second one takes two bytes in UTF-8.
    EXPECT_EQ(f->getCharCount(), 2);

    d.refuseDelete = true;
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ(f->getString(), "a\xC3\xA9");
    d.refuseDelete = false;
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ(f->getString(), "a");
    // The delegate is shown the whole character, both bytes of it.
    EXPECT_EQ(d.asked.back(), "delete \xC3\xA9");
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ(f->getString(), "");
    EXPECT_EQ(f->getCharCount(), 0);
    EXPECT_STREQ(shown(f), "type");
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();  // empty: nothing asked
    EXPECT_EQ(d.asked.back(), "delete a");

    // Continuation bytes without a lead byte: the backward search has to stop at the start of the
    // string, and one deletion removes both.
    f->setString("\x80\x80");
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ(f->getString(), "");
    f->detachWithIME();
}

TEST_F(TextFieldTTFTest, SecureEntryPlaceholderAndCount)
{
    CCTextFieldTTF* f = field();
    f->setString("\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(f->getCharCount(), 2);
    f->setSecureTextEntry(true);
    // The mask has one bullet for each byte, so two characters of three bytes give six. The stored
    // string and the character count stay unchanged.
    EXPECT_EQ(std::string(shown(f)), "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2");
    EXPECT_STREQ(f->getString(), "\xE2\x82\xAC\xE2\x82\xAC");
    f->setSecureTextEntry(false);
    EXPECT_STREQ(shown(f), "\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(f->getCharCount(), 2);

    // A new placeholder is not displayed while there is text; it appears once the string is
    // emptied.
    f->setPlaceHolder("other");
    EXPECT_STREQ(shown(f), "\xE2\x82\xAC\xE2\x82\xAC");
    // Null counts as an empty string.
    f->setString(nullptr);
    EXPECT_STREQ(shown(f), "other");
    EXPECT_EQ(f->getCharCount(), 0);

    f->setColor(ccc3(1, 2, 3));
    // Drawn with the placeholder showing, after which both the text colour and the placeholder
    // colour must be as before.
    f->draw();
    EXPECT_EQ(f->getColor().g, 2);
    EXPECT_EQ(f->getColorSpaceHolder().r, 127);
}

}  // namespace
