/*
 * Checks that the nodes a widget draws with stay attached to it when a script uses any of the
 * listed ways to take them out. Each kind of widget is built and put in the fixture's group, and
 * its renderer set is recorded once. Then each removal is tried, a frame runs, the set is compared
 * with the record, and the widget is put through ordinary use. The frame has to come before the
 * comparison, because a node the widget let go is only freed when the frame drains.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/UIButton.h"
#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "extensions/Studio/GUI/UIWidgets/UILabel.h"
#include "extensions/Studio/GUI/UIWidgets/UILabelBMFont.h"
#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichText.h"
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "extensions/Studio/GUI/UIWidgets/UITextField.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class WidgetRendererTest : public ImageWidgetFixture
{
protected:
    /** The node children that are neither widget children nor attached nodes. */
    static std::set<CCNode*> renderers(Widget* w)
    {
        // The set holds addresses, so two results are equal only if they contain the very same
        // nodes, not just as many.
        std::set<CCNode*> out;
        CCObject* obj = nullptr;
        // The qualified call walks the raw CCNode list; the widget's own getChildren() is used
        // below only to filter widget children out of it.
        CCARRAY_FOREACH(w->CCNode::getChildren(), obj)
        {
            CCNode* n = static_cast<CCNode*>(obj);
            if (!w->getChildren()->containsObject(n) && !w->getNodes()->containsObject(n))
                out.insert(n);
        }
        return out;
    }
    /** What a game does with a widget: press looks, size, colour, flips, a draw. */
    void exercise(Widget* w)
    {
        // Each look or state is switched away and then back, so the widget is bright and enabled
        // again before the next removal.
        w->setBright(false);
        w->setBright(true);
        w->setBrightStyle(BRIGHT_HIGHLIGHT);
        w->setBrightStyle(BRIGHT_NORMAL);
        w->setEnabled(false);
        w->setEnabled(true);
        w->setSize(CCSize(50, 30));
        // This mode is not switched back, so from the second pass on setSize() runs on a widget
        // that already ignores its size.
        w->ignoreContentAdaptWithSize(true);
        w->setColor(ccc3(10, 20, 30));
        w->setOpacity(100);
        w->setFlipX(true);
        w->setFlipY(true);
        w->setAnchorPoint(CCPoint(0.2f, 0.8f));
        w->getVirtualRenderer();
        frame();
    }
};

// Runs 11 widget kinds through 6 removals each. One widget takes all six in turn, so damage left
// by an earlier removal would show up in a later one.
TEST_F(WidgetRendererTest, RenderersStayWithTheirWidgetWhateverTheScriptRemoves)
{
    struct Case
    {
        const char* kind;
        std::function<Widget*()> make;
    };
    const Case cases[] = {
        {"Button", [] {
             Button* b = Button::create();
             b->loadTextures("square.png", "box.png", "wide.png");
             b->setTitleText("title");
             return b;
         }},
        {"Button, scale-9", [] {
             // Scale-9 goes on before the textures are loaded, so the loading itself runs in that
             // mode.
             Button* b = Button::create();
             b->setScale9Enabled(true);
             b->loadTextures("square.png", "box.png", "wide.png");
             return b;
         }},
        {"CheckBox", [] {
             CheckBox* c = CheckBox::create();
             c->loadTextures("box.png", "box.png", "square.png", "box.png", "square.png");
             c->setSelectedState(true);
             return c;
         }},
        {"ImageView", [] {
             ImageView* i = ImageView::create();
             i->loadTexture("square.png");
             return i;
         }},
        {"Label", [] {
             Label* l = Label::create();
             l->setText("text");
             return l;
         }},
        {"LabelBMFont", [] { return LabelBMFont::create(); }},
        {"LoadingBar", [] {
             LoadingBar* l = LoadingBar::create();
             l->loadTexture("bar.png");
             l->setPercent(40);
             return l;
         }},
        {"Slider", [] {
             Slider* s = Slider::create();
             s->loadBarTexture("bar.png");
             s->loadProgressBarTexture("bar.png");
             s->loadSlidBallTextures("box.png", "box.png", "box.png");
             s->setPercent(30);
             return s;
         }},
        {"TextField", [] {
             TextField* t = TextField::create();
             t->setText("text");
             return t;
         }},
        {"Layout", [] {
             Layout* l = Layout::create();
             l->setBackGroundImage("square.png");
             l->setBackGroundColorType(LAYOUT_COLOR_SOLID);
             return l;
         }},
        {"RichText", [] { return RichText::create(); }},
    };
    // The ways a script can take a node child out of its parent.
    const std::function<void(Widget*, CCNode*)> removals[] = {
        [](Widget*, CCNode* r) { r->removeFromParentAndCleanup(true); },
        [](Widget* w, CCNode* r) { w->removeChild(r, true); },
        [](Widget* w, CCNode* r) { w->removeNode(r); },
        [](Widget* w, CCNode* r) { w->removeChildByTag(r->getTag(), true); },
        [](Widget* w, CCNode*) { w->removeAllChildren(); },
        [](Widget* w, CCNode*) { w->removeAllNodes(); },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Widget* w = c.make();
        group->addWidget(w);
        const std::set<CCNode*> before = renderers(w);
        // Without renderers the removal loop would do nothing and the comparison would pass on two
        // empty sets.
        EXPECT_FALSE(before.empty());
        for (const auto& remove : removals)
        {
            // renderers() returns a set of its own, so removing nodes in the body can't disturb
            // this walk. The two bulk removals ignore r and simply repeat for each renderer.
            for (CCNode* r : renderers(w))
                remove(w, r);
            frame();  // the frame's drain frees whatever the widget let go
            // before is not refreshed, so from the second removal on this also catches a renderer
            // replaced by the previous exercise().
            EXPECT_EQ(before, renderers(w));
            exercise(w);
        }
        w->removeFromParent();
    }
}

}  // namespace
