/*
 * Loads a sprite frame that does not exist into five kinds of widget and checks that the failure
 * is reported and the renderer ends up empty but still attached. A table holds one function per
 * kind, which builds the widget, loads the missing frame and returns the renderer in use. One loop
 * runs these functions and applies the same checks, splitting only where plain and nine-slice
 * renderers differ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "extensions/Studio/GUI/UIWidgets/UIButton.h"
#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class ImageRendererTest : public ImageWidgetFixture
{
};

// Every image loader, with and without a picture shown before, plain and scale-9: a frame the
// cache does not hold is reported and leaves the renderer empty, so the fit uses scale 1.
TEST_F(ImageRendererTest, MissingFrameIsReportedAndLeavesNoImage)
{
    // A case with a null run repeats the function of the case before it with its own scale9 flag,
    // so a scale-9 row must directly follow the plain row of its kind.
    struct Case
    {
        const char* kind;
        bool scale9;
        // Creates a sized widget showing an image, loads the missing frame and returns the
        // renderer that loaded it.
        std::function<CCNode*(bool scale9)> run;
    };
    const Case cases[] = {
        {"image view", false, [](bool s9) {
             ImageView* w = ImageView::create();
             w->setScale9Enabled(s9);
             // With its size no longer taken from the picture, the widget stays 80 x 80 and has to
             // fit a renderer that has no size. Dividing 80 by 0 would give no usable scale.
             w->ignoreContentAdaptWithSize(false);
             w->setSize(CCSize(80, 80));
             // A real frame goes in first, so the checks can tell a renderer that was emptied from
             // one that never had a picture.
             w->loadTexture("big.png", UI_TEX_TYPE_PLIST);
             w->loadTexture("missing.png", UI_TEX_TYPE_PLIST);
             // The content size comes from the picture, so it must drop from 40 x 40 to zero along
             // with it.
             EXPECT_EQ("(0, 0)", str(w->getContentSize()));
             return w->getVirtualRenderer();
         }},
        {"image view", true, nullptr},
        {"button", false, [](bool s9) {
             Button* w = Button::create();
             w->setScale9Enabled(s9);
             w->ignoreContentAdaptWithSize(false);
             w->setSize(CCSize(80, 80));
             w->loadTextureNormal("box.png");
             w->loadTextureNormal("missing.png", UI_TEX_TYPE_PLIST);
             EXPECT_EQ("(0, 0)", str(w->getContentSize()));
             return w->getVirtualRenderer();
         }},
        {"button", true, nullptr},
        {"loading bar", false, [](bool s9) {
             LoadingBar* w = LoadingBar::create();
             w->setScale9Enabled(s9);
             w->ignoreContentAdaptWithSize(false);
             w->setSize(CCSize(80, 80));
             w->loadTexture("bar.png");
             w->loadTexture("missing.png", UI_TEX_TYPE_PLIST);
             return w->getVirtualRenderer();
         }},
        {"loading bar", true, nullptr},
        {"slider", false, [](bool s9) {
             Slider* w = Slider::create();
             w->setScale9Enabled(s9);
             w->ignoreContentAdaptWithSize(false);
             w->setSize(CCSize(80, 80));
             w->loadBarTexture("bar.png");
             w->loadBarTexture("missing.png", UI_TEX_TYPE_PLIST);
             // The ball has had no picture before, so this covers a missing frame as the first
             // load. The renderer returned for the common checks is the bar's.
             w->loadSlidBallTextureNormal("missing.png", UI_TEX_TYPE_PLIST);
             return w->getVirtualRenderer();
         }},
        {"slider", true, nullptr},
        {"check box", false, [](bool) {
             // The flag goes unused here, and the check box has a plain row only.
             CheckBox* w = CheckBox::create();
             w->ignoreContentAdaptWithSize(false);
             w->setSize(CCSize(80, 80));
             w->loadTextureBackGround("small.png", UI_TEX_TYPE_PLIST);
             w->loadTextureBackGround("missing.png", UI_TEX_TYPE_PLIST);
             return w->getVirtualRenderer();
         }},
    };
    // Keeps the latest function that was not null, for the rows that reuse it.
    std::function<CCNode*(bool)> last;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + (c.scale9 ? " scale-9" : " plain"));
        if (c.run)
            last = c.run;
        // Reports from earlier rows would satisfy the check below, so the list is emptied before
        // each run.
        engine->asserts.clear();
        CCNode* renderer = last(c.scale9);
        EXPECT_TRUE(asserted("Invalid spriteFrameName: missing.png"));
        // Stops the test on a null renderer, since the lines below call methods on it.
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(c.scale9, isNine(renderer));
        // A failed load must not detach the renderer from its widget.
        EXPECT_NE(nullptr, renderer->getParent());
        // A nine-slice renderer is stretched to the widget by its preferred size; a plain one
        // without a picture keeps scale 1.
        if (!c.scale9)
        {
            EXPECT_EQ("(0, 0)", size(renderer));
            EXPECT_EQ("(1, 1)", scale(renderer));
        }
        else
        {
            // The slices of a nine-slice sprite hang below it as child nodes, so a count of zero
            // means that no part of the earlier picture is left.
            EXPECT_EQ(0u, renderer->getChildrenCount());
        }
    }
    frame();
}

}  // namespace
