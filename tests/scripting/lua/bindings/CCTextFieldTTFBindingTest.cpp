// The text field as scripts see it, without a delegate: both creation forms, the input text
// against the placeholder, character counts, secure entry and the input method.

#include <iterator>

#include "tests/scripting/lua/bindings/LabelBindingFixture.h"
#include "text_input_node/CCTextFieldTTF.h"

using namespace lantern;

namespace {

// Drives the text field through Lua snippets and compares what they return, joined by commas, with
// expected strings; error cases expect the message text instead. The creation test makes a fresh
// field in each expression, while the other two keep one field in the Lua global f, so there a
// step sees the state left by those before it.
class CCTextFieldTTFBindingTest : public lantern::test::LabelBindingFixture
{
};

TEST_F(CCTextFieldTTFBindingTest, CreationForms)
{
    // The empty item in "name?,,14,0" is getString: a placeholder does not count as input.
    // Argument numbers in the errors count self as #1, so in the call with 'a' and 'DejaVu Sans'
    // the font name is #3, where the size form wants a CCSize.
    const Case cases[] = {
        {"(function() local f = CCTextFieldTTF:textFieldWithPlaceHolder('name?', 'DejaVu Sans', 14); "
         "return luab.type(f), f:getPlaceHolder(), f:getString(), f:getFontSize(), f:getHorizontalAlignment() end)()",
         "CCTextFieldTTF,name?,,14,0"},
        {"(function() local f = CCTextFieldTTF:textFieldWithPlaceHolder('name?', CCSizeMake(80, 20), "
         "kCCTextAlignmentRight, 'DejaVu Sans', 14); local d = f:getDimensions(); "
         "return f:getPlaceHolder(), f:getHorizontalAlignment(), d.width, d.height end)()",
         "name?,2,80,20"},
        {"CCTextFieldTTF:textFieldWithPlaceHolder(nil, nil, 14):getPlaceHolder()", ""},
        {"CCTextFieldTTF:textFieldWithPlaceHolder('a', 'DejaVu Sans')",
         "error: error in function 'textFieldWithPlaceHolder'.\n     argument #3 is 'string'; 'CCSize' expected.\n"},
        {"CCTextFieldTTF:textFieldWithPlaceHolder('a', nil, 0, 'DejaVu Sans', 14)",
         "error: error in function 'textFieldWithPlaceHolder'.\n     argument #3 is 'nil'; 'value' expected.\n"},
        {"CCLabelTTF.textFieldWithPlaceHolder", "nil"},
        {"CCTextFieldTTF.getString(nil)", "error: invalid 'self' in function 'getString'"},
        {"CCTextFieldTTF:new()", "error: error in function 'new'.\n     argument #1 is 'class CCTextFieldTTF'; 'CCLabelTTF' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCTextFieldTTFBindingTest, InputTextPlaceholderAndSecureEntry)
{
    ASSERT_EQ("", run("f = CCTextFieldTTF:textFieldWithPlaceHolder('name?', 'DejaVu Sans', 14)"));
    // The same object as the Lua global f, fetched so that the label's text can be read from C++
    // below.
    CCTextFieldTTF* field = global<CCTextFieldTTF>("f");
    ASSERT_NE(field, nullptr);
    struct Row
    {
        const char* call;
        const char* input;  // getString
        const char* shown;  // the label's own text
        const char* count;
    };
    // Order matters, as each row starts from the text, placeholder and secure flag left by the row
    // above. The first row has six bytes but counts 5, since the two-byte \xc3\xa9 is one
    // character. With secure entry on, "42" is still the input while the label shows two bullets.
    const Row rows[] = {
        {"f:setString('h\\195\\169llo')", "h\xc3\xa9llo", "h\xc3\xa9llo", "5"},
        {"f:setString(nil)", "", "name?", "0"},
        {"f:setPlaceHolder('who?')", "", "who?", "0"},
        {"f:setString(42)", "42", "42", "2"},
        {"f:setSecureTextEntry(true)", "42", "\xe2\x80\xa2\xe2\x80\xa2", "2"},
        {"f:setSecureTextEntry(nil)", "42", "42", "2"},
        // The label's own setString reached through the base table is the field's.
        {"CCLabelTTF.setString(f, 'abc')", "abc", "abc", "3"},
        {"f:setPlaceHolder(nil)", "abc", "abc", "3"},
    };
    for (const Row& r : rows)
    {
        // A failed call ends the test here, because the later rows would start from the wrong
        // state.
        ASSERT_EQ("", run(r.call)) << r.call;
        EXPECT_EQ(r.input, eval("f:getString()")) << r.call;
        // The qualified call bypasses any override in the field and reads what the label displays,
        // which differs from the input for a placeholder or secure entry.
        EXPECT_STREQ(r.shown, field->CCLabelTTF::getString()) << r.call;
        EXPECT_EQ(r.count, eval("f:getCharCount()")) << r.call;
    }
    EXPECT_EQ("false", eval("f:isSecureTextEntry()"));
    EXPECT_EQ("", eval("f:getPlaceHolder()"));
}

TEST_F(CCTextFieldTTFBindingTest, PlaceholderColourAndTheInputMethod)
{
    ASSERT_EQ("", run("f = CCTextFieldTTF:textFieldWithPlaceHolder('name?', 'DejaVu Sans', 14)"));
    // Changing c.r to 200 must not reach the field, so the colour read back is still 1,2,3. The
    // last row expects false because the row before it has already detached the field.
    const Case cases[] = {
        {"(function() local c = f:getColorSpaceHolder(); return c.r, c.g, c.b end)()", "127,127,127"},
        {"(function() f:setColorSpaceHolder(ccc3(1, 2, 3)); local c = f:getColorSpaceHolder(); c.r = 200; "
         "f:setColorSpaceHolder(f:getColorSpaceHolder()); local d = f:getColorSpaceHolder(); return d.r, d.g, d.b end)()",
         "1,2,3"},
        {"f:setColorSpaceHolder(nil)",
         "error: error in function 'setColorSpaceHolder'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        // Without a delegate nothing vetoes: attaching and detaching both succeed, once each.
        {"f:attachWithIME(), f:detachWithIME()", "true,true"},
        {"f:detachWithIME()", "false"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
