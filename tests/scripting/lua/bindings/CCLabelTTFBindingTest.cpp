// The system-font label as scripts see it: creation forms, settings round trips, rendering
// switches, definitions, and the refusals of nil texts, unknown alignments and labels never
// initialised.

#include <iterator>

#include "label_nodes/CCLabelTTF.h"
#include "tests/scripting/lua/bindings/LabelBindingFixture.h"
#include "textures/CCTexture2D.h"

using namespace lantern;

namespace {

// Adds nothing to the shared fixture. The class exists to give these tests a suite name of their
// own.
class CCLabelTTFBindingTest : public lantern::test::LabelBindingFixture
{
};

// Checks the values a label starts with when arguments are left out. They depend on the form used,
// so changing the default of one form must not be assumed to change the others.
TEST_F(CCLabelTTFBindingTest, CreationFormsAndTheirDefaults)
{
    // Alignments come back as numbers. The create without arguments gives 0, the one with text,
    // font and size gives 1, and initWithString with the same three arguments gives 0. A label
    // made by new has a retain count of 1 that belongs to the script, so these rows read their
    // values into locals before release or delete.
    const Case cases[] = {
        {"luab.type(CCLabelTTF:create()), CCLabelTTF:create():getString(), CCLabelTTF:create():getFontName(), "
         "CCLabelTTF:create():getFontSize(), CCLabelTTF:create():getHorizontalAlignment()",
         "CCLabelTTF,,Helvetica,12,0"},
        {"(function() local l = CCLabelTTF:create('Hi', 'DejaVu Sans', 16); local d = l:getDimensions(); "
         "return l:getString(), l:getHorizontalAlignment(), l:getVerticalAlignment(), d.width, d.height end)()",
         "Hi,1,0,0,0"},
        {"(function() local l = CCLabelTTF:create('Hi', 'DejaVu Sans', 16, CCSizeMake(50, 20), kCCTextAlignmentRight); "
         "local d = l:getDimensions(); return l:getHorizontalAlignment(), l:getVerticalAlignment(), d.width, d.height end)()",
         "2,0,50,20"},
        {"(function() local l = CCLabelTTF:create('Hi', 'DejaVu Sans', 16, CCSizeMake(50, 20), 2, 2); "
         "return l:getHorizontalAlignment(), l:getVerticalAlignment() end)()",
         "2,2"},
        // new, then an init; the short init aligns left, unlike the short create.
        {"(function() local l = CCLabelTTF:new(); local ok = l:initWithString('a', 'DejaVu Sans', 10); "
         "local h, n = l:getHorizontalAlignment(), l:retainCount(); l:release(); return ok, h, n end)()",
         "true,0,1"},
        {"(function() local l = CCLabelTTF:new(); local ok = l:initWithString('a', 'DejaVu Sans', 10, "
         "CCSizeMake(30, 10), 1); local v = l:getVerticalAlignment(); l:delete(); return ok, v end)()",
         "true,0"},
        {"(function() local l = CCLabelTTF:new(); local ok = l:initWithString('a', 'DejaVu Sans', 10, "
         "CCSizeMake(30, 10), 1, 1); local v = l:getVerticalAlignment(); l:delete(); return ok, v end)()",
         "true,1"},
        {"(function() local l = CCLabelTTF(); return l:init(), l:getFontName(), l:getFontSize() end)()",
         "true,Helvetica,12"},
        {"(function() local l = CCLabelTTF:new_local(); return l:init(), luab.type(l) end)()", "true,CCLabelTTF"},
        // A nil font name reaches the engine, which takes it as empty.
        {"CCLabelTTF:create('a', nil, 12):getFontName()", ""},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Each refusal must name the Lua function and the position of the argument at fault. Positions
// include the class or label passed by the colon, so for create the text is #2, the font #3, the
// size #4, the dimensions #5 and the horizontal alignment #6.
TEST_F(CCLabelTTFBindingTest, CallsThatMatchNoFormNameTheLuaFunction)
{
    // CCTextFieldTTF finds the create of CCLabelTTF but passes its own class table as #1, and that
    // is refused instead of quietly making a plain label. With a dot instead of a colon nothing is
    // passed, so #1 is reported as missing. The getters called on nil complain about 'self' and
    // give no argument position.
    const Case cases[] = {
        {"CCLabelTTF:create('a', 'DejaVu Sans', 12, CCSizeMake(1, 1))",
         "error: error in function 'create'.\n     argument #6 is '[no object]'; 'number' expected.\n"},
        {"CCLabelTTF:create('a', 'DejaVu Sans', 12, nil, 0)",
         "error: error in function 'create'.\n     argument #5 is 'nil'; 'value' expected.\n"},
        {"CCLabelTTF:create('a', 'DejaVu Sans', 12, nil, 0, 0)",
         "error: error in function 'create'.\n     argument #5 is 'nil'; 'value' expected.\n"},
        // A nil text would be asserted on inside the engine's init, after the label is made.
        {"CCLabelTTF:create(nil, 'DejaVu Sans', 12)",
         "error: error in function 'create'.\n     argument #2 is 'nil'; 'string' expected.\n"},
        {"CCTextFieldTTF:create()",
         "error: error in function 'create'.\n     argument #1 is 'class CCTextFieldTTF'; 'CCLabelTTF' expected.\n"},
        {"CCLabelTTF.create()",
         "error: error in function 'create'.\n     argument #1 is '[no object]'; 'CCLabelTTF' expected.\n"},
        {"CCLabelTTF:create():enableShadow(CCSizeMake(1, 1), 1)",
         "error: error in function 'enableShadow'.\n     argument #4 is '[no object]'; 'number' expected.\n"},
        {"CCLabelTTF:create():setFontFillColor(nil)",
         "error: error in function 'setFontFillColor'.\n     argument #2 is 'nil'; 'value' expected.\n"},
        {"CCLabelTTF:create():initWithStringAndTextDefinition('a', nil)",
         "error: error in function 'initWithStringAndTextDefinition'.\n     argument #3 is 'nil'; 'value' expected.\n"},
        {"CCLabelTTF.getString(nil)", "error: invalid 'self' in function 'getString'"},
        {"CCLabelTTF.getFontName(nil)", "error: invalid 'self' in function 'getFontName'"},
        {"CCLabelTTF:new_local():delete(1)",
         "error: error in function 'delete'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
    };
    // None of these rows depends on another: each makes what it needs and expects an error.
    expectCases(std::begin(cases), std::end(cases));
}

// Sets each property from Lua and reads it back, including values of another type, then checks
// that a refused value leaves the old one in place.
TEST_F(CCLabelTTFBindingTest, SettingsRoundTrip)
{
    // All rows that name l share this label, so the values expected after a refusal come from
    // earlier rows.
    ASSERT_EQ("", run("l = CCLabelTTF:create('Hi', 'DejaVu Sans', 16)"));
    // The text 42 and the vertical alignment 2 that survive the refusals were set further up, the
    // 2 from 2.9 by truncation. Moving or removing those rows breaks the later ones. The string
    // '20' is taken as a number, 0/0 becomes alignment 0, and a nil font name leaves the name as
    // it was. try turns the error into text, so the same row can go on to read the label. Vertical
    // alignment 3 is the first value past the accepted 0 to 2.
    const Case cases[] = {
        {"(function() l:setString('Hello'); return l:getString() end)()", "Hello"},
        {"(function() l:setString(42); return l:getString() end)()", "42"},
        {"(function() l:setFontName('DejaVu Serif'); return l:getFontName() end)()", "DejaVu Serif"},
        {"(function() l:setFontName(nil); return l:getFontName() end)()", "DejaVu Serif"},
        {"(function() l:setFontSize('20'); return l:getFontSize() end)()", "20"},
        {"(function() l:setHorizontalAlignment(kCCTextAlignmentRight); return l:getHorizontalAlignment() end)()",
         "2"},
        {"(function() l:setHorizontalAlignment(0/0); return l:getHorizontalAlignment() end)()", "0"},
        {"(function() l:setVerticalAlignment(2.9); return l:getVerticalAlignment() end)()", "2"},
        {"(function() l:setDimensions(CCSizeMake(40, 30)); local d = l:getDimensions(); d.width = 1; "
         "local e = l:getDimensions(); return e.width, e.height end)()",
         "40,30"},
        // The engine refuses a nil text and the label keeps its own.
        {"try(function() l:setString(nil) end), l:getString()",
         "error: ASSERT FAILED ON LUA EXECUTE: Invalid string,42"},
        // An alignment the renderer does not know is refused before the label changes.
        {"try(function() l:setVerticalAlignment(7) end), l:getVerticalAlignment()",
         "error: ASSERT FAILED ON LUA EXECUTE: Not supported alignment format!,2"},
        {"try(function() l:setVerticalAlignment(-1) end), l:getVerticalAlignment()",
         "error: ASSERT FAILED ON LUA EXECUTE: Not supported alignment format!,2"},
        {"CCLabelTTF:create('a', 'DejaVu Sans', 12, CCSizeMake(0, 0), 0, 3)",
         "error: ASSERT FAILED ON LUA EXECUTE: Not supported alignment format!"},
        {"CCLabelTTF:new_local():initWithString('a', 'DejaVu Sans', 12, CCSizeMake(0, 0), 0, 2^40)",
         "error: ASSERT FAILED ON LUA EXECUTE: Not supported alignment format!"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Rendering is detected by the label getting a different texture object. With the last argument
// left out, or true, the call renders at once. An explicit nil counts as false, so
// disableShadow(nil) and disableShadow() behave differently.
TEST_F(CCLabelTTFBindingTest, RerenderArgumentsDecideWhetherTheTextureIsMadeAgain)
{
    // Each row changes one setting; the last argument false (or an explicit nil) only stores it.
    struct Row
    {
        const char* call;
        // Whether the call is expected to replace the texture.
        bool renders;
    };
    // Shadow and stroke are switched on and off in turn, so that each call really changes
    // something. Without one of these rows the next call could ask for the state the label already
    // has, and its result would prove nothing. The two fill colours differ for the same reason.
    const Row rows[] = {
        {"l:enableShadow(CCSizeMake(2, -2), 0.5, 1, false)", false},
        {"l:disableShadow(nil)", false},
        {"l:enableShadow(CCSizeMake(2, -2), 0.5, 1)", true},
        {"l:disableShadow()", true},
        {"l:enableStroke(ccc3(255, 0, 0), 1, nil)", false},
        {"l:disableStroke(true)", true},
        {"l:enableStroke(ccc3(0, 255, 0), 2)", true},
        {"l:disableStroke(false)", false},
        {"l:setFontFillColor(ccc3(1, 2, 3), false)", false},
        {"l:setFontFillColor(ccc3(4, 5, 6))", true},
    };
    // The C++ pointer below is used across many script runs, so the test holds a reference of its
    // own until the release at the end.
    ASSERT_EQ("", run("l = CCLabelTTF:create('Hi', 'DejaVu Sans', 16); l:retain()"));
    CCLabelTTF* label = global<CCLabelTTF>("l");
    ASSERT_NE(label, nullptr);
    for (const Row& r : rows)
    {
        // Kept for comparing addresses. The call may release this texture, so the pointer must not
        // be followed afterwards.
        CCTexture2D* before = label->getTexture();
        ASSERT_EQ("", run(r.call)) << r.call;
        // Compares in both directions: a row marked false fails if the texture was made again, and
        // a row marked true fails if it was not.
        EXPECT_EQ(r.renders, label->getTexture() != before) << r.call;
    }
    ASSERT_EQ("", run("l:release()"));
}

// Takes a definition out of one label and puts it into two others, once through the setter and
// once through an init, and expects both to end up with the same looks.
TEST_F(CCLabelTTFBindingTest, DefinitionsGoOutAsCopiesAndComeBackIn)
{
    // b takes d1 and is then given nil, which must change nothing, as the checks below still
    // expect the values of d1. c is never initialised before it gets d2, so it proves that the
    // init alone can set everything.
    ASSERT_EQ("", run("a = CCLabelTTF:create('Hi', 'DejaVu Sans', 16, CCSizeMake(50, 20), 2, 1); "
                      "a:enableStroke(ccc3(9, 8, 7), 3); d1 = a:getTextDefinition(); d2 = a:getTextDefinition(); "
                      "b = CCLabelTTF:create(); b:setTextDefinition(d1); b:setTextDefinition(nil); "
                      "c = CCLabelTTF:new_local(); ok = c:initWithStringAndTextDefinition('Yo', d2)"));
    // rawequal is false because each getTextDefinition call hands the script a new object.
    EXPECT_EQ("ccFontDefinition,false,true", eval("luab.type(d1), rawequal(d1, d2), ok"));
    // Both labels must match a: font size 16, dimensions 50 x 20, and alignments 2 and 1, which
    // are right and centre.
    for (const char* name : {"b", "c"})
    {
        CCLabelTTF* l = global<CCLabelTTF>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_STREQ(l->getFontName(), "DejaVu Sans") << name;
        EXPECT_EQ(l->getFontSize(), 16) << name;
        EXPECT_EQ(l->getHorizontalAlignment(), kCCTextAlignmentRight) << name;
        EXPECT_EQ(l->getVerticalAlignment(), kCCVerticalTextAlignmentCenter) << name;
        EXPECT_TRUE(l->getDimensions().equals(CCSize(50, 20))) << name;
        // The engine returns a definition allocated for the caller, so it is deleted at the end of
        // each pass.
        ccFontDefinition* d = l->getTextDefinition();
        // The stroke was switched on for a after it was created, so finding it here shows that the
        // definition carries effects as well as the font and layout.
        EXPECT_TRUE(d->m_stroke.m_strokeEnabled) << name;
        EXPECT_EQ(d->m_stroke.m_strokeColor.r, 9) << name;
        delete d;
    }
    // The text comes from the init's own argument and not from the definition, which was taken
    // from a label showing 'Hi'.
    EXPECT_STREQ(global<CCLabelTTF>("c")->getString(), "Yo");

    // The definition is the script's own copy; a vertical alignment the renderer does not know is
    // refused before the label changes.
    const Case cases[] = {
        {"(function() d1.m_fontSize = 30; return a:getFontSize(), d1.m_fontName end)()", "16,DejaVu Sans"},
        {"(function() b:setTextDefinition(d1); return b:getFontSize() end)()", "30"},
        {"(function() d1.m_vertAlignment = 9; return try(function() b:setTextDefinition(d1) end), "
         "b:getVerticalAlignment() end)()",
         "error: ASSERT FAILED ON LUA EXECUTE: Not supported alignment format!,1"},
        {"CCLabelTTF:new_local():initWithStringAndTextDefinition('x', d1)",
         "error: ASSERT FAILED ON LUA EXECUTE: Not supported alignment format!"},
    };
    // The rows must run in this order, since they keep editing d1. Size 30 does not reach a, which
    // stays at 16, but reaches b once d1 is set on it. Alignment 9 is then refused, b keeps 1, and
    // the last row relies on d1 still holding the 9.
    expectCases(std::begin(cases), std::end(cases));
}

// A label from new_local without an init has no font definition to work on. The calls that need
// one must give a Lua error naming the function, and the label must stay usable for a later init.
TEST_F(CCLabelTTFBindingTest, LabelsNeverInitialisedRefuseWhatNeedsTheirFont)
{
    // Each entry is a call as written after the colon. It must contain an opening parenthesis,
    // because the loop cuts the function name off there.
    const char* const calls[] = {
        "getFontName()", "setFontName('x')", "setString('x')", "getTextDefinition()",
        "enableShadow(CCSizeMake(1, 1), 1, 1)", "disableShadow()", "enableStroke(ccc3(1, 1, 1), 1)",
        "disableStroke()", "setFontFillColor(ccc3(1, 1, 1))",
    };
    // One label serves the whole loop and the final check, so a refused call must not leave it
    // half set up.
    ASSERT_EQ("", run("raw = CCLabelTTF:new_local()"));
    for (const char* c : calls)
    {
        // The position of the parenthesis is the length of the name: in setFontName('x') it is 11,
        // which gives setFontName.
        std::string name(c, std::string(c).find('('));
        EXPECT_EQ("error: label not initialised in function '" + name + "'", eval(std::string("raw:") + c)) << c;
    }
    // Plain settings are stored, and an init makes the label whole.
    EXPECT_EQ("16,,true,Helvetica", eval("(function() raw:setFontSize(16); return raw:getFontSize(), raw:getString(), "
                                         "raw:init(), raw:getFontName() end)()"));
}

}  // namespace
