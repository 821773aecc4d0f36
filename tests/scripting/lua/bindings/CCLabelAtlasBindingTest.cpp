// The character-map label as scripts see it: the char-map and property-list forms, the text
// round trip, and bad input that gives nil or an error without leaving a label behind.

#include <iterator>
#include <string>
#include <vector>

#include "platform/CCImage.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/LabelBindingFixture.h"

using namespace lantern;

namespace {

// Wraps bare key and value entries in the smallest complete property list, so the test files
// differ just in the entries passed. The entries go in unescaped and must already be valid XML.
std::string plist(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>\n";
}

// Each test gets a new fixture object and so its own directory holding one texture and three
// property lists. Scripts reach these files through the Lua global DIR that SetUp defines.
class CCLabelAtlasBindingTest : public lantern::test::LabelBindingFixture
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, because the end of this method already runs a script
        // through it.
        LabelBindingFixture::SetUp();
        // Four 8 x 8 cells for "0" to "3".
        std::vector<unsigned char> rgba(32 * 8 * 4, 0xFF);
        CCImage image;
        // The buffer holds 32 * 8 * 4 = 1024 bytes, which matches a 32 x 8 image with four
        // channels of 8 bits. A change to the size here must be made in the buffer as well.
        ASSERT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 32, 8, 8));
        ASSERT_TRUE(image.saveToFile(dir.file("digits.png").c_str(), false));
        // The texture is given by its bare name, so it has to be found beside the property list.
        // The first character, 48, is '0' in ASCII, which puts '3' (51) in the fourth and last
        // cell.
        const std::string keys = "<key>textureFilename</key><string>digits.png</string>"
                                 "<key>itemWidth</key><integer>8</integer><key>itemHeight</key><integer>8</integer>"
                                 "<key>firstChar</key><integer>48</integer>";
        dir.write("digits.plist", plist("<key>version</key><integer>1</integer>" + keys));
        // Has no itemWidth and no firstChar, so the version is accepted but the cells cannot be
        // worked out. The test expects nil for it, not an error.
        dir.write("nowidth.plist", plist("<key>version</key><integer>1</integer>"
                                         "<key>textureFilename</key><string>digits.png</string>"
                                         "<key>itemHeight</key><integer>8</integer>"));
        // Has the same keys as the good list, so the version number alone decides the refusal.
        dir.write("version2.plist", plist("<key>version</key><integer>2</integer>" + keys));
        // run gives back the error text, empty on success. DIR ends in a slash so that scripts can
        // append a file name directly.
        ASSERT_EQ("", run("DIR = '" + dir.path() + "/'"));
    }

    lantern::test::TempDir dir;
};

// Arguments are counted from the class table, which the colon passes as #1. In create('0', png, 8)
// the text is #2, the file #3 and the width 8 is #4, so the missing height is reported as #5.
// Refused argument types raise an error, while files or cells that cannot be used give nil. 0/0 is
// not a number and 2^40 is beyond a 32-bit int, and both count as unusable cells.
TEST_F(CCLabelAtlasBindingTest, BothCreationFormsAndTheirRefusals)
{
    const Case cases[] = {
        {"luab.type(CCLabelAtlas:create('0123', DIR .. 'digits.png', 8, 8, 48)), "
         "CCLabelAtlas:create('0123', DIR .. 'digits.png', 8, 8, 48):getString()",
         "CCLabelAtlas,0123"},
        {"CCLabelAtlas:create('12', DIR .. 'digits.plist'):getString()", "12"},
        // The Lua base is the node, not the atlas node.
        {"getmetatable(getmetatable(CCLabelAtlas)) == getmetatable(CCNode)", "true"},
        {"CCLabelAtlas:create('0', DIR .. 'digits.png', 8)",
         "error: error in function 'create'.\n     argument #5 is '[no object]'; 'number' expected.\n"},
        {"CCLabelAtlas:create('0', DIR .. 'digits.png', 8, 8)",
         "error: error in function 'create'.\n     argument #6 is '[no object]'; 'number' expected.\n"},
        {"CCLabelAtlas:create(nil, DIR .. 'digits.plist')",
         "error: error in function 'create'.\n     argument #2 is 'nil'; 'string' expected.\n"},
        {"CCLabelAtlas:create(nil, DIR .. 'digits.png', 8, 8, 48)",
         "error: error in function 'create'.\n     argument #2 is 'nil'; 'string' expected.\n"},
        {"CCLabelAtlas.getString(nil)", "error: invalid 'self' in function 'getString'"},
        // Files and cells that give no character map.
        {"CCLabelAtlas:create('0', DIR .. 'missing.plist')", "nil"},
        {"CCLabelAtlas:create('0', nil)", "nil"},
        {"CCLabelAtlas:create('0', DIR .. 'nowidth.plist')", "nil"},
        {"CCLabelAtlas:create('0', DIR .. 'missing.png', 8, 8, 48)", "nil"},
        {"CCLabelAtlas:create('0', nil, 8, 8, 48)", "nil"},
        {"CCLabelAtlas:create('0', DIR .. 'digits.png', 0/0, 8, 48)", "nil"},
        {"CCLabelAtlas:create('0', DIR .. 'digits.png', 2^40, 8, 48)", "nil"},
        // The engine's check of the version unwinds as a Lua error; the label it made is released.
        {"CCLabelAtlas:create('0', DIR .. 'version2.plist')",
         "error: ASSERT FAILED ON LUA EXECUTE: Unsupported version. Upgrade lantern version"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// A nil text is taken as empty by setString, although create refuses it, and a number is turned
// into its text. The sixteen-character row makes the label grow well past the single character it
// was created with.
TEST_F(CCLabelAtlasBindingTest, TextRoundTrip)
{
    ASSERT_EQ("", run("l = CCLabelAtlas:create('0', DIR .. 'digits.png', 8, 8, 48)"));
    const Case cases[] = {
        {"(function() l:setString('3210'); return l:getString() end)()", "3210"},
        {"(function() l:setString(12); return l:getString() end)()", "12"},
        {"(function() l:setString(nil); return l:getString() end)()", ""},
        {"(function() l:setString('0123012301230123'); return l:getString() end)()", "0123012301230123"},
        {"l:setString('1', 2)",
         "error: error in function 'setString'.\n     argument #3 is 'number'; '[no object]' expected.\n"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
