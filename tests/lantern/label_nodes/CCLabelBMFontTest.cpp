/*
 * Checks bitmap font labels from text to placed glyph sprites: offsets, kerning, line stacking,
 * wrapping, alignment, and what happens with ill-formed text or unusable font files. The fixture
 * puts a font description and a generated image in one temporary directory, because the label
 * looks for the image beside the font file. Each glyph is a child sprite tagged with the index of
 * its character, and the tests find sprites by that tag. Sprites are hidden and not removed when
 * the text shrinks, so visible glyphs are counted apart from children.
 */
#include "label_nodes/CCLabelBMFont.h"

#include <vector>

#include "../sprite_nodes/SpriteFixture.h"
#include "cocoa/CCArray.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSprite.h"
#include "support/TestHelpers.h"

using namespace lantern;

namespace {

class LabelBMFontTest : public lantern::test::SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        dir.write("tiny.fnt", lantern::test::readFile(lantern::test::fixturePath("fonts/tiny.fnt")));
        // Every byte is 0xFF, an opaque white image of 64 x 64 pixels. The tests here check
        // positions, sizes and visibility, so the picture itself does not matter.
        std::vector<unsigned char> rgba(64 * 64 * 4, 0xFF);
        CCImage image;
        ASSERT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 64, 64, 8));
        ASSERT_TRUE(image.saveToFile(dir.file("tiny.png").c_str(), false));
        fnt = dir.file("tiny.fnt");
    }
    void TearDown() override
    {
        // The font cache is shared between labels, so it is emptied before the base fixture shuts
        // down.
        CCLabelBMFont::purgeCachedData();
        SpriteFixture::TearDown();
    }
    // Children that are not sprites are skipped even when their tag matches, so a foreign node
    // cannot pass for a glyph. Returns null when the character has no sprite.
    static CCSprite* glyph(CCLabelBMFont* label, int tag)
    {
        CCObject* child;
        CCARRAY_FOREACH(label->getChildren(), child)
        {
            CCSprite* s = dynamic_cast<CCSprite*>(child);
            if (s && s->getTag() == tag)
            {
                return s;
            }
        }
        return nullptr;
    }
    static int visibleGlyphs(CCLabelBMFont* label)
    {
        int n = 0;
        CCObject* child;
        CCARRAY_FOREACH(label->getChildren(), child)
        {
            if (dynamic_cast<CCSprite*>(child) && static_cast<CCNode*>(child)->isVisible())
            {
                n++;
            }
        }
        return n;
    }
    lantern::test::TempDir dir;
    std::string fnt;
};

TEST_F(LabelBMFontTest, PlacesGlyphsWithOffsetsAdvanceAndKerning)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AV", fnt.c_str());
    ASSERT_NE(label, nullptr);
    ASSERT_NE(glyph(label, 0), nullptr);
    ASSERT_NE(glyph(label, 1), nullptr);
    // A has offset -1 and width 10, which puts its centre at 4. V starts at advance 9 plus kerning
    // -2, so at 7, and its width of 11 puts its centre at 12.5.
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPosition().x, -1 + 10 / 2.0f);
    EXPECT_FLOAT_EQ(glyph(label, 1)->getPosition().x, 9 - 2 + 0 + 11 / 2.0f);
    // Measured from the bottom: line height 18, less the offset of 2 from the top, less half the
    // glyph height of 12, gives 10.
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPosition().y, 18 - 2 - 6);
    // The last glyph overhangs its advance by one pixel.
    EXPECT_TRUE(label->getContentSize().equals(CCSize(9 - 2 + 10 + 1, 18)));
    EXPECT_EQ(label->kerningAmountForFirst('A', 'V'), -2);
    EXPECT_STREQ(label->getString(), "AV");
}

TEST_F(LabelBMFontTest, LinesStackByCommonHeight)
{
    CCLabelBMFont* label = CCLabelBMFont::create("A\nA", fnt.c_str());
    EXPECT_FLOAT_EQ(label->getContentSize().height, 36);
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPosition().y, 18 + 10);
    // The line feed takes index 1 without showing a glyph, so the second A has tag 2.
    EXPECT_FLOAT_EQ(glyph(label, 2)->getPosition().y, 10);

    label->setString("AAA\n");
    // A line feed at the very end opens no further line. By the same rule "\n\n" counts as two
    // lines, 36 high, and not three.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 18);
    label->setString("\n\n");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 36);
    EXPECT_EQ(visibleGlyphs(label), 0);
}

TEST_F(LabelBMFontTest, ShorterTextHidesSpritesUpdateFlagKeepsTheTextAndBadBytesLeaveTheRest)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AAAAA", fnt.c_str());
    label->setString("AV");
    // The three sprites left over from "AAAAA" stay as hidden children.
    EXPECT_EQ(label->getChildrenCount(), 5u);
    EXPECT_EQ(visibleGlyphs(label), 2);

    // With false the new text is shown but not stored, so getString() keeps the earlier one.
    label->setString("A", false);
    EXPECT_STREQ(label->getString(), "AV");
    EXPECT_EQ(visibleGlyphs(label), 1);

    // The good characters of an ill-formed text show; each bad sequence is U+FFFD, which this
    // font lacks: left out, and named in the log.
    const CCSize av = label->getContentSize();
    // The cases are a byte that can't occur in UTF-8, a lead byte without its continuation, an
    // overlong form, and a code point above U+10FFFF. The last literal is split because the A
    // after \xAF would otherwise be read as another hex digit.
    for (const char* bad : {"A\xFFV", "A\xC3V",
                            "\xE0\x80\xAF"
                            "AV\xF4\x90\x80\x80"})
    {
        SCOPED_TRACE(bad);
        lantern::test::StdoutCapture capture;
        label->setString(bad);
        EXPECT_NE(std::string::npos, capture.finish().find("not defined in this bitmap: 65533"));
        EXPECT_STREQ(label->getString(), bad);
        EXPECT_EQ(visibleGlyphs(label), 2);
        EXPECT_FLOAT_EQ(label->getContentSize().height, av.height);
    }

    CCLabelBMFont* bare = CCLabelBMFont::create();
    ASSERT_NE(bare, nullptr);
    // With no font set there is nothing to lay out, so the size stays zero.
    bare->setString("AV");
    EXPECT_TRUE(bare->getContentSize().equals(CCSize(0, 0)));
}

TEST_F(LabelBMFontTest, ForeignTaggedChildIsNotTakenForAGlyph)
{
    CCLabelBMFont* label = CCLabelBMFont::create("", fnt.c_str());
    CCNode* foreign = CCNode::create();
    // The foreign node takes tag 0, the same tag the first glyph will use.
    label->addChild(foreign, 0, 0);
    label->setString("AV");
    ASSERT_NE(glyph(label, 0), nullptr);
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPosition().x, 4);
    label->setString("VA");
    // V advances by 10 and the pair V, A has no kerning, so A keeps its usual centre of 4 past
    // that point.
    EXPECT_FLOAT_EQ(glyph(label, 1)->getPosition().x, 10 + 4);
}

TEST_F(LabelBMFontTest, WrappingKeepsEveryCharacterAndEnds)
{
    // The text has six letters and two spaces. Breaking at spaces turns both spaces into line
    // feeds, leaving 6 glyphs; breaking anywhere inserts feeds and leaves all 8. Width 5 is
    // narrower than a letter, so it also shows that the wrapping comes to an end.
    struct Case
    {
        float width;
        bool anywhere;
        int glyphs;  // breaking at spaces turns them into line feeds; space glyphs stay otherwise
    } cases[] = {{20, false, 6}, {5, false, 6}, {5, true, 8}, {12, true, 8}};
    for (const Case& c : cases)
    {
        CCLabelBMFont* label = CCLabelBMFont::create("AV AV AV", fnt.c_str(), c.width);
        label->setLineBreakWithoutSpace(c.anywhere);
        EXPECT_EQ(visibleGlyphs(label), c.glyphs) << c.width << " " << c.anywhere;
        EXPECT_GT(label->getContentSize().height, 18) << c.width << " " << c.anywhere;
        // The added line breaks affect only the layout; the stored text stays as given.
        EXPECT_STREQ(label->getString(), "AV AV AV");
    }
}

TEST_F(LabelBMFontTest, CentreAlignmentShiftsShorterLines)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AV\nA", fnt.c_str(), kCCLabelAutomaticWidth,
                                                 kCCTextAlignmentCenter);
    EXPECT_GT(glyph(label, 3)->getPosition().x, 4);
    label->setAlignment(kCCTextAlignmentLeft);
    EXPECT_FLOAT_EQ(glyph(label, 3)->getPosition().x, 4);
}

TEST_F(LabelBMFontTest, FontFileChangesAndPurge)
{
    CCLabelBMFont* label = CCLabelBMFont::create("A", fnt.c_str());
    CCBMFontConfiguration* conf = label->getConfiguration();
    label->setFntFile(fnt.c_str());
    // A font file that cannot be loaded leaves the label with the configuration it had.
    label->setFntFile(dir.file("missing.fnt").c_str());
    EXPECT_EQ(label->getConfiguration(), conf);
    EXPECT_EQ(CCLabelBMFont::create("A", dir.file("missing.fnt").c_str()), nullptr);
    CCLabelBMFont::purgeCachedData();
    EXPECT_NE(FNTConfigLoadFile(fnt.c_str()), conf);
    // The text and the font file are both usable here; the init is refused because the label is
    // already initialised.
    EXPECT_FALSE(label->initWithString("A", fnt.c_str()));
}

TEST_F(LabelBMFontTest, FontFilesWithoutAGlyphImageAreNamedInTheLog)
{
    const std::string empty = dir.write("empty.fnt", "");
    const std::string noise = dir.write("noise.fnt", std::string("\x13\x80garbage\nmore\x01", 16));
    const std::string blank = dir.write("blank.fnt", "page id=0 file=\"\"\n");
    for (const std::string& font : {empty, noise, blank})
    {
        lantern::test::StdoutCapture capture;
        CCLabelBMFont::create("A", font.c_str());
        const std::string log = capture.finish();
        EXPECT_NE(log.find("font file " + font + " names no glyph image"), std::string::npos) << log;
        // No image name means no attempt to read one, so the log must not hold the message of a
        // failed file read.
        EXPECT_EQ(log.find("Get data from file("), std::string::npos) << log;
    }
}

TEST_F(LabelBMFontTest, FontFileWhoseGlyphImageIsMissingIsNamed)
{
    const std::string orphan = dir.write("orphan.fnt", "page id=0 file=\"gone.png\"\nchars count=0\n");
    lantern::test::StdoutCapture capture;
    EXPECT_EQ(CCLabelBMFont::create("A", orphan.c_str()), nullptr);
    const std::string log = capture.finish();
    EXPECT_NE(log.find("CCLabelBMFont: font file " + orphan + ": its glyph image " + dir.file("gone.png")
                       + " cannot be loaded"),
              std::string::npos)
        << log;
    // After naming the missing image, creation still goes on to the sprite batch, which rejects
    // the absent texture.
    EXPECT_NE(log.find("Assert failed: CCSpriteBatchNode::initWithTexture() - invalid tex"), std::string::npos) << log;
}

}  // namespace
