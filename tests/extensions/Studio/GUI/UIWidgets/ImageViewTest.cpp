/*
 * Checks how an image view fits its picture, both with a plain sprite, which is scaled, and with a
 * nine-slice sprite, which is given the target size and keeps scale 1. The renderer is fetched
 * anew after each change of scale-9 mode, because the switch replaces the node. Further tests
 * cover cropping, the state that survives a switch there and back, empty names and clones.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class ImageViewTest : public ImageWidgetFixture
{
};

TEST_F(ImageViewTest, FitsThePictureToTheWidgetSize)
{
    struct Case
    {
        const char* name;
        TextureResType type;
        // When true, the view takes the picture's size and the size set on it has no visible
        // effect: the first row asks for 10 x 10 and gets 64 x 64.
        bool ignore;
        bool scale9;
        CCSize size;
        const char* widgetSize;
        const char* rendererScale;
        const char* rendererSize;
    };
    // In the plain rows the scale is the widget size over the picture size: 128/64 and 32/64 give
    // (2, 0.5), and 80/40 and 20/40 give the same for the frame. In the scale-9 rows the
    // renderer's own size changes instead.
    const Case cases[] = {
        {"square.png", UI_TEX_TYPE_LOCAL, true, false, CCSize(10, 10), "(64, 64)", "(1, 1)", "(64, 64)"},
        {"square.png", UI_TEX_TYPE_LOCAL, false, false, CCSize(128, 32), "(128, 32)", "(2, 0.5)", "(64, 64)"},
        {"big.png", UI_TEX_TYPE_PLIST, false, false, CCSize(80, 20), "(80, 20)", "(2, 0.5)", "(40, 40)"},
        {"square.png", UI_TEX_TYPE_LOCAL, false, true, CCSize(128, 32), "(128, 32)", "(1, 1)", "(128, 32)"},
        {"big.png", UI_TEX_TYPE_PLIST, false, true, CCSize(100, 60), "(100, 60)", "(1, 1)", "(100, 60)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (c.ignore ? " ignored" : " sized") + (c.scale9 ? " scale-9" : ""));
        ImageView* view = ImageView::create();
        view->setScale9Enabled(c.scale9);
        view->ignoreContentAdaptWithSize(c.ignore);
        // The size is set before the picture is loaded, so loadTexture() itself has to do the fit.
        view->setSize(c.size);
        view->loadTexture(c.name, c.type);
        EXPECT_EQ(c.scale9, isNine(view->getVirtualRenderer()));
        EXPECT_EQ(c.widgetSize, str(view->getSize()));
        EXPECT_EQ(c.rendererScale, scale(view->getVirtualRenderer()));
        EXPECT_EQ(c.rendererSize, size(view->getVirtualRenderer()));
    }
}

TEST_F(ImageViewTest, TextureRectCropsAndCountsAtTheNextFitOnly)
{
    ImageView* view = ImageView::create();
    view->ignoreContentAdaptWithSize(false);
    view->setSize(CCSize(100, 100));
    view->loadTexture("square.png");
    view->setTextureRect(CCRect(0, 0, 50, 25));
    EXPECT_EQ("(50, 25)", size(view->getVirtualRenderer()));
    // The crop leaves the scale from the full picture, 100/64 = 1.5625, in place.
    EXPECT_EQ("(1.5625, 1.5625)", scale(view->getVirtualRenderer()));
    // Setting the same size again is enough to trigger a new fit, now from the cropped picture:
    // 100/50 = 2 and 100/25 = 4. The content size reported by the view stays that of the whole
    // picture.
    view->setSize(CCSize(100, 100));
    EXPECT_EQ("(2, 4)", scale(view->getVirtualRenderer()));
    EXPECT_EQ("(64, 64)", str(view->getContentSize()));

    // In scale-9 mode there is no texture rectangle.
    view->setScale9Enabled(true);
    view->setTextureRect(CCRect(0, 0, 10, 10));
    EXPECT_EQ("(100, 100)", size(view->getVirtualRenderer()));
}

TEST_F(ImageViewTest, Scale9RoundTripSwapsTheRendererAndRestoresIgnoring)
{
    ImageView* view = ImageView::create();
    view->loadTexture("square.png");
    // The view still ignores its size here, so getSize() goes on giving 64 x 64. The value is
    // remembered and takes effect once scale-9 mode turns the ignoring off.
    view->setSize(CCSize(128, 32));
    view->setCapInsets(CCRect(4, 4, 56, 56));
    // Colour and cap insets are set while the plain sprite is in use, so the nine-slice renderer
    // can only have them if the view passes them on.
    view->setColor(ccc3(10, 20, 30));
    CCNode* plain = view->getVirtualRenderer();
    EXPECT_EQ("(64, 64)", str(view->getSize()));

    view->setScale9Enabled(true);
    extension::CCScale9Sprite* nine = dynamic_cast<extension::CCScale9Sprite*>(view->getVirtualRenderer());
    ASSERT_NE(nullptr, nine);
    EXPECT_EQ(view, nine->getParent());
    EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(128, 32)", str(view->getSize()));
    EXPECT_EQ("(128, 32)", size(nine));
    EXPECT_EQ("(64, 64)", str(nine->getOriginalSize()));
    EXPECT_TRUE(nine->getCapInsets().equals(CCRect(4, 4, 56, 56)));
    EXPECT_EQ("rgb(10,20,30)", str(nine->getColor()));
    // Scale-9 mode needs a size of its own, so the request to ignore it is refused while the mode
    // is on.
    view->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
    view->setFlipX(true);
    // The nine-slice renderer is mirrored by a negative x scale, while the sprite that replaces it
    // below carries the same flip as a flag.
    EXPECT_EQ(-1.0f, nine->getScaleX());

    view->setScale9Enabled(false);
    CCNode* back = view->getVirtualRenderer();
    EXPECT_NE(nullptr, sprite(back));
    EXPECT_NE(plain, back);
    EXPECT_TRUE(view->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(64, 64)", str(view->getSize()));
    EXPECT_EQ("(64, 64)", size(back));
    EXPECT_TRUE(sprite(back)->isFlipX());
    // Naming CCNode picks its own count, which includes the renderer. One child means that the
    // replaced renderers were removed.
    EXPECT_EQ(1u, view->CCNode::getChildrenCount());
}

TEST_F(ImageViewTest, EmptyNamesChangeNothingAndClonesReload)
{
    ImageView* view = ImageView::create();
    view->loadTexture("big.png", UI_TEX_TYPE_PLIST);
    // Neither an empty nor a null name may clear the picture or change the size.
    view->loadTexture("");
    view->loadTexture(nullptr);
    EXPECT_EQ("(40, 40)", str(view->getSize()));

    view->setScale9Enabled(true);
    view->setSize(CCSize(90, 30));
    // The clone has to repeat the mode, the size and the frame: its renderer is stretched to 90 x
    // 30 while the content size still shows the 40 x 40 frame.
    ImageView* copy = static_cast<ImageView*>(view->clone());
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_EQ("(90, 30)", size(copy->getVirtualRenderer()));
    EXPECT_EQ("(40, 40)", str(copy->getContentSize()));
    EXPECT_EQ("ImageView", copy->getDescription());
}

}  // namespace
