/*
 * Exercises menu items built from text and from images. A font item copies the class-wide font
 * size and name when it is created, and later changes to either side do not reach the other. An
 * image item draws its size and its visible picture from the sprite frames it is given. The
 * class-wide font is static state that outlives a test, so the fixture puts it back after each
 * one.
 */
#include <gtest/gtest.h>

#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemAtlasFont.h"
#include "menu_nodes/CCMenuItemFont.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "tests/lantern/sprite_nodes/SpriteFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class TextMenuItemTest : public SpriteFixture
{
protected:
    void TearDown() override
    {
        CCMenuItemFont::setFontSize(32);
        CCMenuItemFont::setFontName("Marker Felt");
        SpriteFixture::TearDown();
    }
};

TEST_F(TextMenuItemTest, FontItemsTakeTheClassFontAtCreationAndKeepTheirOwn)
{
    EXPECT_EQ(32u, CCMenuItemFont::fontSize());
    EXPECT_STREQ("Marker Felt", CCMenuItemFont::fontName());
    CCMenuItemFont* first = CCMenuItemFont::create("Play");
    ASSERT_NE(nullptr, first);
    CCMenuItemFont::setFontSize(16);
    CCMenuItemFont* second = CCMenuItemFont::create("Quit");
    EXPECT_EQ(32u, first->fontSizeObj());
    EXPECT_EQ(16u, second->fontSizeObj());
    EXPECT_STREQ("Marker Felt", second->fontNameObj());

    CCLabelTTF* before = static_cast<CCLabelTTF*>(first->getLabel());
    const float bigHeight = first->getContentSize().height;
    // A new size swaps in a new label object. The old pointer is only compared afterwards, as the
    // item may have let go of that label.
    first->setFontSizeObj(12);
    CCLabelTTF* after = static_cast<CCLabelTTF*>(first->getLabel());
    EXPECT_NE(before, after);
    EXPECT_STREQ("Play", after->getString());
    EXPECT_FLOAT_EQ(12, after->getFontSize());
    EXPECT_LT(first->getContentSize().height, bigHeight);
    EXPECT_EQ(16u, second->fontSizeObj());

    // A new string, unlike a new size, goes into the same label, so the pointer in after stays
    // current and the item takes over its width.
    first->setString("Play again");
    EXPECT_STREQ("Play again", after->getString());
    EXPECT_FLOAT_EQ(after->getContentSize().width, first->getContentSize().width);

    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    engine->acceptAsserts = true;
    EXPECT_EQ(nullptr, CCMenuItemFont::create(""));
    EXPECT_EQ(nullptr, CCMenuItemAtlasFont::create(nullptr, "chars.png", 8, 8, ' '));
    EXPECT_EQ((std::vector<std::string>{"Value length must be greater than 0", "value length must be greater than 0"}),
              engine->asserts);
}

TEST_F(TextMenuItemTest, ImageItemsLeaveImagesOfMissingFilesEmpty)
{
    CCMenuItemImage* i = CCMenuItemImage::create("no/such/normal.png", "no/such/selected.png");
    ASSERT_NE(nullptr, i);
    EXPECT_EQ(nullptr, i->getNormalImage());
    EXPECT_EQ(nullptr, i->getSelectedImage());
    i->selected();
    i->unselected();

    CCTexture2D* tex = texture(4, 2, std::vector<unsigned int>(8, 0xFF0000FF));
    // The normal frame is 4 wide and the disabled one 2, so a content width of 4 shows that
    // setting the disabled frame last does not resize the item.
    i->setNormalSpriteFrame(CCSpriteFrame::createWithTexture(tex, CCRect(0, 0, 4, 2)));
    i->setDisabledSpriteFrame(CCSpriteFrame::createWithTexture(tex, CCRect(0, 0, 2, 2)));
    EXPECT_FLOAT_EQ(4, i->getContentSize().width);
    i->setEnabled(false);
    EXPECT_FALSE(i->getNormalImage()->isVisible());
    EXPECT_TRUE(i->getDisabledImage()->isVisible());
}

}  // namespace
