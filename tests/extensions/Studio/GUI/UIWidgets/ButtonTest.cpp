/*
 * Checks a button's three images, its press effects, the scale-9 switch and its title. The tests
 * look at the nodes the button really holds: images() picks them out and looks() turns them into a
 * row of normal, pressed and disabled, with "-" for a hidden one. Most tests examine a button on
 * its own, while the press test hosts it on the stage and sends real touches, as its zoom needs
 * frames to run.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/UIWidgets/UIButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class ButtonTest : public ImageWidgetFixture
{
protected:
    /** The normal, pressed and disabled images as a row of "shown at scale" or "-". */
    std::string looks()
    {
        std::string out;
        for (CCNode* r : images())
            out += (out.empty() ? "" : " ") + (r->isVisible() ? scale(r) : std::string("-"));
        return out;
    }
    // The qualified call reads the node's own child list, where the images are. They are
    // recognised by their z order of -2, which leaves out the title. The order of the list gives
    // the meaning of the index: 0 normal, 1 pressed, 2 disabled. Nodes are looked up anew at each
    // call, so the result holds even after a switch has replaced them.
    std::vector<CCNode*> images()
    {
        std::vector<CCNode*> out;
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(button->CCNode::getChildren(), obj)
        {
            if (static_cast<CCNode*>(obj)->getZOrder() == -2)
                out.push_back(static_cast<CCNode*>(obj));
        }
        return out;
    }
    // Gives a running zoom enough frames to reach its end, so the scales read afterwards are
    // final.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            frame();
    }

    // Must be set before looks() or images() is called, as both go straight through it.
    Button* button = nullptr;
};

TEST_F(ButtonTest, ImagesFitTheSizeOrGiveItTheirOwn)
{
    button = Button::create();
    button->loadTextureNormal("wide.png");
    button->loadTexturePressed("small.png", UI_TEX_TYPE_PLIST);
    button->loadTextureDisabled("box.png");
    EXPECT_EQ("(100, 40)", str(button->getSize()));
    EXPECT_EQ("(100, 40)", str(button->getContentSize()));
    ASSERT_EQ(3u, images().size());
    EXPECT_EQ("(1, 1)", scale(images()[1]));

    button->ignoreContentAdaptWithSize(false);
    button->setSize(CCSize(200, 80));
    // Each image is stretched to 200 x 80 from its own size: 100 x 40 gives (2, 2), 20 x 20 gives
    // (10, 4) and 40 x 40 gives (5, 2).
    EXPECT_EQ("(2, 2)", scale(images()[0]));
    EXPECT_EQ("(10, 4)", scale(images()[1]));
    EXPECT_EQ("(5, 2)", scale(images()[2]));

    button->setScale9Enabled(true);
    for (CCNode* r : images())
    {
        EXPECT_TRUE(isNine(r));
        EXPECT_EQ("(200, 80)", size(r));
        EXPECT_EQ("(1, 1)", scale(r));
    }
    // The content size still comes from the normal image, not from the size that was set.
    EXPECT_EQ("(100, 40)", str(button->getContentSize()));
    // The three images and the title: the switch to scale-9 must not leave old nodes behind.
    EXPECT_EQ(4u, button->CCNode::getChildrenCount());
}

TEST_F(ButtonTest, PressLooksFollowTheTouch)
{
    struct Case
    {
        const char* name;
        const char* pressed;  // pressed frame, or null
        bool action;
        bool scale9;
        const char* down;     // looks right after the touch began
        const char* downEnd;  // looks once the zoom has run
        const char* up;       // looks right after the touch ended
        const char* upEnd;
    };
    // A 200 x 80 button of a 100 x 40 normal and a 20 x 20 pressed image.
    const Case cases[] = {
        {"zoom", "small.png", true, false, "- (10, 4) -", "- (10.1, 4.1) -", "(10.1, 4.1) - -", "(2, 2) - -"},
        {"swap", "small.png", false, false, "- (10, 4) -", "- (10, 4) -", "(2, 2) - -", "(2, 2) - -"},
        {"no pressed image", nullptr, true, false, "(2.1, 2.1) (1, 1) -", "(2.1, 2.1) (1, 1) -", "(2, 2) - -",
         "(2, 2) - -"},
        {"scale-9 grey", nullptr, false, true, "(1, 1) (1, 1) -", "(1, 1) (1, 1) -", "(1, 1) - -", "(1, 1) - -"},
    };
    // The zoom adds 0.1 to the fitted scale, so the pressed image goes from (10, 4) to (10.1,
    // 4.1). On release the normal image starts at that same scale and runs back to its own (2, 2).
    // With no pressed image the normal one stays visible and jumps to (2.1, 2.1) at once.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        button = host(Button::create(), 240, 160);
        button->ignoreContentAdaptWithSize(false);
        button->setSize(CCSize(200, 80));
        button->setColor(ccc3(200, 210, 220));
        button->loadTextureNormal("wide.png");
        button->loadTexturePressed(c.pressed, UI_TEX_TYPE_PLIST);
        button->setPressedActionEnabled(c.action);
        button->setScale9Enabled(c.scale9);
        frame();

        CCTouch* t = finger(240, 160);
        touch(TouchBegan, t);
        EXPECT_EQ(c.down, looks());
        // Here the press shows as a grey colour on the normal image instead of a zoom. The
        // button's own colour must be back as soon as the touch has ended.
        if (c.scale9)
        {
            EXPECT_EQ("rgb(166,166,166)", str(images()[0]->getColor()));
        }
        settle();
        EXPECT_EQ(c.downEnd, looks());
        touch(TouchEnded, t);
        EXPECT_EQ(c.up, looks());
        EXPECT_EQ("rgb(200,210,220)", str(images()[0]->getColor()));
        settle();
        EXPECT_EQ(c.upEnd, looks());
        // The next button is put at the same spot, so this one has to be gone before it is
        // touched.
        group->removeWidget(button);
    }
}

TEST_F(ButtonTest, Scale9SwitchKeepsTheLookAndIgnoring)
{
    button = Button::create();
    button->loadTextures("wide.png", "box.png", "box.png");
    button->setSize(CCSize(60, 30));
    button->setBright(false);
    EXPECT_EQ("- - (1, 1)", looks());
    EXPECT_EQ(images()[2], button->getVirtualRenderer());

    button->setScale9Enabled(true);
    // Scale-9 needs a free size, so the switch turns ignoring off, and the 60 x 30 set earlier
    // takes effect.
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(60, 30)", str(button->getSize()));
    EXPECT_EQ("- - (1, 1)", looks());
    EXPECT_EQ(images()[2], button->getVirtualRenderer());
    // Has no effect while scale-9 is on, as the next check shows.
    button->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());

    button->setBright(true);
    button->setScale9Enabled(false);
    // Leaving scale-9 brings back the ignoring that was on before it, and with it the normal
    // image's size of 100 x 40.
    EXPECT_TRUE(button->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(100, 40)", str(button->getSize()));
    EXPECT_EQ("(1, 1) - -", looks());
    EXPECT_EQ(images()[0], button->getVirtualRenderer());
    button->setBrightStyle(BRIGHT_HIGHLIGHT);
    EXPECT_EQ(images()[1], button->getVirtualRenderer());
    button->setBrightStyle(BRIGHT_NONE);
    // With no bright style there is no current image, so callers must expect null.
    EXPECT_EQ(nullptr, button->getVirtualRenderer());
}

TEST_F(ButtonTest, TitleStaysCentredAndClonesCarryIt)
{
    button = Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setSize(CCSize(100, 40));
    button->setTitleText("OK");
    button->setTitleColor(ccc3(255, 0, 0));
    CCLabelTTF* title = nullptr;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(button->CCNode::getChildren(), obj)
    {
        if (CCLabelTTF* l = dynamic_cast<CCLabelTTF*>(obj))
            title = l;
    }
    ASSERT_NE(nullptr, title);
    // Children are placed from the anchor point, so the middle of a 100 x 40 button is (50, 20)
    // with a zero anchor and (0, 0) with a centred one. The title has to be moved whenever the
    // anchor changes.
    button->setAnchorPoint(CCPointZero);
    EXPECT_EQ("(50, 20)", str(title->getPosition()));
    button->setAnchorPoint(CCPoint(0.5f, 0.5f));
    EXPECT_EQ("(0, 0)", str(title->getPosition()));

    button->loadTextureNormal("wide.png");
    button->loadTextureNormal("");
    Button* copy = static_cast<Button*>(button->clone());
    EXPECT_STREQ("OK", copy->getTitleText());
    EXPECT_EQ("rgb(255,0,0)", str(copy->getTitleColor()));
    EXPECT_EQ("(100, 40)", str(copy->getContentSize()));
    EXPECT_EQ("Button", copy->getDescription());
}

}  // namespace
