/*
 * Checks a label that draws text from a row of equal character cells. The tests read the texture
 * coordinates and positions of the quads to see which cell is drawn where, and the widget's size
 * to see that it follows the text. They also cover a label without a char map, char maps that are
 * turned down, opacity and clones. The picture is written anew for each test and reaches the label
 * through setProperty().
 */
#include <gtest/gtest.h>

#include <vector>

#include "extensions/Studio/GUI/UIWidgets/UILabelAtlas.h"
#include "tests/extensions/Studio/GUI/UIWidgets/WhiteImage.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class LabelAtlasTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Twelve 12 x 20 cells in one row.
        charMap = dir.file("digits.png");
        ASSERT_TRUE(writeWhitePng(charMap, 144, 20));
    }
    static UICCLabelAtlas* renderer(LabelAtlas* label)
    {
        // An unchecked cast: it relies on the label creating its renderer as this type.
        return static_cast<UICCLabelAtlas*>(label->getVirtualRenderer());
    }
    std::string charMap;
};

TEST_F(LabelAtlasTest, ANewLabelDrawsNothingAndOnlyStoresTexts)
{
    LabelAtlas* label = LabelAtlas::create();
    scene->addChild(label);
    EXPECT_EQ("(0, 0)", str(label->getSize()));
    label->setStringValue("42");
    EXPECT_STREQ("42", label->getStringValue());
    EXPECT_EQ("(0, 0)", str(label->getSize()));
    // There is no texture atlas until a char map is given, so tests that look at quads call
    // setProperty() first.
    EXPECT_EQ(nullptr, renderer(label)->getTextureAtlas());
    frame();
    EXPECT_EQ("LabelAtlas", label->getDescription());
}

TEST_F(LabelAtlasTest, CellsFollowTheFirstCharacterAndTheSizeFollowsTheText)
{
    LabelAtlas* label = LabelAtlas::create();
    label->setProperty("159", charMap, 12, 20, "0");
    // Three characters of 12 x 20 make 36 x 20.
    EXPECT_EQ("(36, 20)", str(label->getSize()));
    EXPECT_EQ("(1, 1)", str(renderer(label)->getScaleX(), renderer(label)->getScaleY()));
    CCTextureAtlas* atlas = renderer(label)->getTextureAtlas();
    ASSERT_NE(nullptr, atlas);
    // Read from the texture rather than taken as 144, because texture coordinates are fractions of
    // the texture's real width.
    const float wide = static_cast<float>(atlas->getTexture()->getPixelsWide());
    // The cell index is the distance from the first character "0". For "5" that is 5, so its quad
    // starts 60 pixels into the row.
    const int cells[3] = {1, 5, 9};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(cells[i] * 12 / wide, atlas->getQuads()[i].tl.texCoords.u) << i;
        // The position on screen depends on the place in the text and not on the cell: the quads
        // start at 0, 12 and 24.
        EXPECT_FLOAT_EQ(static_cast<float>(i * 12), atlas->getQuads()[i].bl.vertices.x) << i;
    }

    // Longer than the text before it, so the label has to grow past its first three quads: 4 * 12
    // = 48.
    label->setStringValue("1234");
    EXPECT_STREQ("1234", label->getStringValue());
    EXPECT_EQ("(48, 20)", str(label->getSize()));

    // "/" is one below "0", so "0" shows the second cell.
    label->setProperty("0", charMap, 12, 20, "/");
    EXPECT_FLOAT_EQ(12 / wide, renderer(label)->getTextureAtlas()->getQuads()[0].tl.texCoords.u);

    label->ignoreContentAdaptWithSize(false);
    // The text is now the single "0", one cell of 12 x 20, so the scale is 24/12 and 30/20.
    label->setSize(CCSize(24, 30));
    EXPECT_EQ("(2, 1.5)", str(renderer(label)->getScaleX(), renderer(label)->getScaleY()));
}

TEST_F(LabelAtlasTest, ACharMapThatCannotServeLeavesTheLabelAsItWas)
{
    LabelAtlas* label = LabelAtlas::create();
    label->setProperty("12", charMap, 12, 20, "0");
    // Kept to compare addresses: a label that is left alone still has the same atlas object after
    // each failed call.
    CCTextureAtlas* atlas = renderer(label)->getTextureAtlas();
    struct Case
    {
        const char* name;
        std::string file;
        // The files and cell sizes that must be turned down. At 200 pixels wide not even one cell
        // fits into the 144 pixel row.
        int w, h;
    } cases[] = {
        {"no file", "", 12, 20},
        {"missing file", dir.file("missing.png"), 12, 20},
        {"zero width", charMap, 0, 20},
        {"zero height", charMap, 12, 0},
        {"wider than the image", charMap, 200, 20},
        {"negative size", charMap, -12, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StdoutCapture out;
        label->setProperty("777", c.file, c.w, c.h, "0");
        // The capture ends before the checks, so their own failure messages are not caught in it.
        const std::string text = out.finish();
        EXPECT_NE(std::string::npos, text.find("LabelAtlas")) << text;
        EXPECT_EQ(atlas, renderer(label)->getTextureAtlas());
        // The new text "777" must be dropped together with the char map; taking over just the text
        // would show here and in the size.
        EXPECT_STREQ("12", label->getStringValue());
        EXPECT_EQ("(24, 20)", str(label->getSize()));
    }
    // The clone is built from the stored properties, so this shows that the failed calls did not
    // overwrite those either.
    LabelAtlas* copy = static_cast<LabelAtlas*>(label->clone());
    EXPECT_STREQ("12", copy->getStringValue());
    EXPECT_EQ("(24, 20)", str(copy->getSize()));
}

TEST_F(LabelAtlasTest, ThePassedDownOpacityIsTakenAsItIs)
{
    LabelAtlas* label = LabelAtlas::create();
    label->setProperty("1", charMap, 12, 20, "0");
    renderer(label)->updateDisplayedOpacity(100);
    // The value becomes the renderer's own opacity as well, so a second call replaces the first
    // and is not multiplied with it: 200 after 100 gives 200.
    EXPECT_EQ(100, renderer(label)->getOpacity());
    renderer(label)->updateDisplayedOpacity(200);
    EXPECT_EQ(200, renderer(label)->getDisplayedOpacity());
}

TEST_F(LabelAtlasTest, CloneShowsTheSameTextAndCharMap)
{
    LabelAtlas* label = LabelAtlas::create();
    label->setProperty("3", charMap, 12, 20, "0");
    // The text differs from the one given to setProperty(), so a clone that only repeated that
    // call would show "3".
    label->setStringValue("31");
    LabelAtlas* copy = static_cast<LabelAtlas*>(label->clone());
    EXPECT_STREQ("31", copy->getStringValue());
    EXPECT_EQ("(24, 20)", str(copy->getSize()));
    // Compares the second quad, the "1", which uses cell 1; the first cell of the row would give 0
    // and prove less.
    EXPECT_FLOAT_EQ(renderer(label)->getTextureAtlas()->getQuads()[1].tl.texCoords.u,
                    renderer(copy)->getTextureAtlas()->getQuads()[1].tl.texCoords.u);

    // Without a char map a clone only has the text.
    LabelAtlas* bare = LabelAtlas::create();
    bare->setStringValue("9");
    EXPECT_STREQ("9", static_cast<LabelAtlas*>(bare->clone())->getStringValue());
}

}  // namespace
