/*
 * Checks a layout's background image and colours, partly by reading drawn pixels and partly by
 * comparing a clone's getters. The pixel test draws a new frame after each change, because the
 * framebuffer shows only what was last drawn. The clone test gives the original values that differ
 * from the ones expected of an untouched tint, so copied and uncopied properties can be told
 * apart.
 */
#include <string>

#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace lantern::ui;

namespace {

class LayoutBackgroundTest : public ImageWidgetFixture
{
};

TEST_F(LayoutBackgroundTest, ImageIsCentredPlainOrStretchedInNineSlices)
{
    // "wide.png" is 100 x 40 white; the layout 100 x 50 at (10, 10): the plain image covers
    // y 15..55, the nine-slice one the whole layout.
    Layout* l = Layout::create();
    l->setSize(CCSize(100, 50));
    l->setPosition(CCPoint(10, 10));
    l->setBackGroundImage("wide.png");
    scene->addChild(l);
    frame();
    const Rgba white{255, 255, 255, 255};
    EXPECT_TRUE(HeadlessGL::pixel(60, 35).near(white));
    // y 57 is inside the layout, which ends at 60, but above the plain image, which ends at 55;
    // this pixel tells the two modes apart.
    EXPECT_FALSE(HeadlessGL::pixel(60, 57).near(white));
    EXPECT_EQ(str(l->getBackGroundImageTextureSize()), "(100, 40)");

    l->setBackGroundImageScale9Enabled(true);
    frame();
    EXPECT_TRUE(HeadlessGL::pixel(60, 57).near(white)) << HeadlessGL::pixel(60, 57);
    EXPECT_TRUE(HeadlessGL::pixel(12, 12).near(white));

    l->removeBackGroundImage();
    frame();
    EXPECT_FALSE(HeadlessGL::pixel(60, 35).near(white));
    EXPECT_EQ(str(l->getBackGroundImageTextureSize()), "(0, 0)");
    // Removing the image clears the texture size but leaves the nine-slice setting on.
    EXPECT_TRUE(l->isBackGroundImageScale9Enabled());
}

TEST_F(LayoutBackgroundTest, CloneTakesBackgroundAndClippingButNotTheImageTint)
{
    Layout* l = Layout::create();
    l->setSize(CCSize(100, 50));
    l->setBackGroundImage("small.png", UI_TEX_TYPE_PLIST);
    l->setBackGroundImageColor(ccc3(255, 0, 0));
    l->setBackGroundImageOpacity(100);
    l->setBackGroundColorOpacity(40);  // stored while no colour layer exists
    l->setBackGroundColorType(LAYOUT_COLOR_GRADIENT);
    l->setBackGroundColor(ccc3(1, 2, 3), ccc3(4, 5, 6));
    l->setBackGroundColorVector(CCPoint(1, 0));
    l->setLayoutType(LAYOUT_RELATIVE);
    l->setClippingType(LAYOUT_CLIPPING_SCISSOR);
    l->setClippingEnabled(true);
    // The cast relies on clone() building a Layout, not just a plain widget.
    Layout* copy = static_cast<Layout*>(l->clone());
    EXPECT_EQ(copy->getBackGroundColorType(), LAYOUT_COLOR_GRADIENT);
    EXPECT_EQ(str(copy->getBackGroundStartColor()), "rgb(1,2,3)");
    EXPECT_EQ(str(copy->getBackGroundEndColor()), "rgb(4,5,6)");
    EXPECT_EQ(str(copy->getBackGroundColorVector()), "(1, 0)");
    // The 40 was set before the gradient layer existed, so it has to survive both the layer's
    // creation and the cloning.
    EXPECT_EQ(copy->getBackGroundColorOpacity(), 40);
    EXPECT_EQ(str(copy->getBackGroundImageTextureSize()), "(20, 20)");
    // The red tint and the opacity of 100 stay with the original; the copy shows its image in
    // white at 255.
    EXPECT_EQ(str(copy->getBackGroundImageColor()), "rgb(255,255,255)");
    EXPECT_EQ(copy->getBackGroundImageOpacity(), 255);
    EXPECT_EQ(copy->getLayoutType(), LAYOUT_RELATIVE);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->getClippingType(), LAYOUT_CLIPPING_SCISSOR);
    EXPECT_EQ(copy->getDescription(), "Layout");
}

}  // namespace
