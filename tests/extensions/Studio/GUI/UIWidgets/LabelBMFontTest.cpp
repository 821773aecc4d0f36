/*
 * Checks a bitmap font label around the moment its font is loaded: before that it only keeps its
 * text, and each successful load gives it a new renderer. A font with the single glyph "A" makes
 * sizes easy to work out, at 10 per letter and 14 per line. Because loading replaces the renderer,
 * the tests fetch it after setFntFile(). A failed load has to leave renderer, size and clone
 * source as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "extensions/Studio/GUI/UIWidgets/UILabelBMFont.h"
#include "tests/extensions/Studio/GUI/UIWidgets/WhiteImage.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class LabelBMFontTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The font description names this picture as its page, so it has to lie beside it before a
        // label loads the font.
        ASSERT_TRUE(writeWhitePng(dir.file("one.png"), 16, 16));
        // One glyph, "A", advancing 10.
        font = dir.write("one.fnt",
                         "info face=\"One\" size=12 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                         "padding=0,0,0,0 spacing=0,0\n"
                         "common lineHeight=14 base=12 scaleW=16 scaleH=16 pages=1 packed=0\n"
                         "page id=0 file=\"one.png\"\n"
                         "chars count=1\n"
                         "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n");
    }
    void TearDown() override
    {
        // Parsed fonts are cached for the whole process, so they are dropped before the test
        // directory goes away.
        CCLabelBMFont::purgeCachedData();
        WidgetFixture::TearDown();
    }
    std::string font;
};

TEST_F(LabelBMFontTest, TextGivenBeforeTheFontShowsOnceTheFontLoads)
{
    LabelBMFont* label = LabelBMFont::create();
    label->setText("AAAAA");
    EXPECT_STREQ("AAAAA", label->getStringValue());
    // The text is stored, but without a font there is nothing to measure.
    EXPECT_EQ("(0, 0)", str(label->getSize()));

    // Null text, a null font name and an empty one must each leave the label unchanged.
    label->setText(nullptr);
    label->setFntFile(nullptr);
    label->setFntFile("");
    EXPECT_STREQ("AAAAA", label->getStringValue());
    EXPECT_EQ("(0, 0)", str(label->getSize()));

    label->setFntFile(font.c_str());
    // Fetched after the font is loaded, as a pointer taken earlier would refer to the renderer
    // that was replaced.
    CCLabelBMFont* renderer = static_cast<CCLabelBMFont*>(label->getVirtualRenderer());
    EXPECT_STREQ("AAAAA", renderer->getString());
    // Five glyphs advancing 10 each give a width of 50, and the line height gives 14.
    EXPECT_EQ("(50, 14)", str(label->getSize()));

    label->setText("AA");
    EXPECT_EQ("(20, 14)", str(label->getSize()));
    label->ignoreContentAdaptWithSize(false);
    label->setSize(CCSize(40, 7));
    // "AA" is 20 x 14 by itself, so 40 x 7 needs scales of 40/20 and 7/14.
    EXPECT_EQ("(2, 0.5)", str(renderer->getScaleX(), renderer->getScaleY()));
    EXPECT_EQ("LabelBMFont", label->getDescription());
}

TEST_F(LabelBMFontTest, EachFontGetsANewRendererWithTheWidgetsColourAndOpacity)
{
    LabelBMFont* label = LabelBMFont::create();
    // Set before any font is there, so the values have to be kept by the widget and passed to the
    // renderer made later.
    label->setColor(ccc3(10, 20, 30));
    label->setOpacity(99);
    label->setFntFile(font.c_str());
    CCNode* first = label->getVirtualRenderer();
    EXPECT_EQ("rgb(10,20,30)", str(first->getColor()));
    EXPECT_EQ(99, first->getOpacity());

    label->setText("A");
    // The same file again still makes a new renderer, which must get the colour, the opacity and
    // the current text anew.
    label->setFntFile(font.c_str());
    CCNode* second = label->getVirtualRenderer();
    EXPECT_NE(first, second);
    EXPECT_EQ(99, second->getOpacity());
    EXPECT_STREQ("A", static_cast<CCLabelBMFont*>(second)->getString());
    EXPECT_EQ(label, second->getParent());
}

TEST_F(LabelBMFontTest, AFontThatFailsToLoadKeepsTheRendererThereWas)
{
    LabelBMFont* label = LabelBMFont::create();
    label->setText("AA");
    label->setFntFile(font.c_str());
    CCNode* renderer = label->getVirtualRenderer();
    // Counts the raw child nodes including the renderer, so a half-built one left behind by the
    // failed load would raise the number.
    const unsigned int children = label->CCNode::getChildrenCount();
    StdoutCapture out;
    label->setFntFile(dir.file("missing.fnt").c_str());
    // The loaders below tell why; the label's warning comes last and nothing follows it.
    const std::vector<std::string> lines = out.lines();
    // Needed before lines.back(), which must not be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines.back().find("Impossible to create font")) << lines.back();
    EXPECT_EQ(renderer, label->getVirtualRenderer());
    EXPECT_EQ(children, label->CCNode::getChildrenCount());
    // Still two glyphs of the first font, 2 * 10 by 14.
    EXPECT_EQ("(20, 14)", str(label->getSize()));

    // The clone loads the font that is shown, not the one that failed.
    LabelBMFont* copy = static_cast<LabelBMFont*>(label->clone());
    EXPECT_EQ("(20, 14)", str(copy->getSize()));
}

TEST_F(LabelBMFontTest, CloneWithoutAFontOnlyStoresTheText)
{
    LabelBMFont* label = LabelBMFont::create();
    label->setText("A");
    // Cloning must cope with a label that has no font to load: the text is copied and the size
    // stays zero.
    LabelBMFont* copy = static_cast<LabelBMFont*>(label->clone());
    EXPECT_STREQ("A", copy->getStringValue());
    EXPECT_EQ("(0, 0)", str(copy->getSize()));
}

}  // namespace
