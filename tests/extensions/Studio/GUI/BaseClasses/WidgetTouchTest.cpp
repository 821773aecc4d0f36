/*
 * Exercises how a widget reacts to touches: where its hit rectangle lies, which look it takes as
 * focus and brightness change, when a touch is refused, and which listener hears of it. The tests
 * call hitTest, onTouchBegan and onTouchEnded directly, with no dispatcher in between, so they
 * supply the touch themselves and finish an accepted one by ending or cancelling it. ProbeWidget
 * gathers the looks it shows as letters in a string, and RecordingListener keeps the events it
 * gets in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class WidgetTouchTest : public WidgetFixture
{
};

TEST_F(WidgetTouchTest, HitRectangleFollowsSizeAndAnchorWithEdgesInside)
{
    Widget* parent = runningParent(CCSize(480, 320));
    // Anchor and position at zero put the parent's origin on the world origin, so child positions
    // and test points share one coordinate space.
    parent->setAnchorPoint(CCPointZero);
    parent->setPosition(CCPointZero);
    ProbeWidget* w = ProbeWidget::create("w", nullptr, 200, 100, 100, 40);
    parent->addChild(w);
    ProbeWidget* dot = ProbeWidget::create("dot", nullptr, 20, 30, 0, 0);
    parent->addChild(dot);
    ProbeWidget* corner = ProbeWidget::create("corner", nullptr, 300, 200, 10, 10);
    // The top right corner sits on (300, 200), so this widget spans 290..300 by 190..200.
    corner->setAnchorPoint(CCPoint(1, 1));
    parent->addChild(corner);

    struct Case
    {
        Widget* widget;
        CCPoint point;
        bool hit;
    };
    // w is 100 x 40 centred on (200, 100), so it spans 150..250 by 80..120; both corners hit and
    // half a unit beyond misses. The zero-sized dot is still hit at exactly its own point.
    const Case cases[] = {
        {w, {150, 80}, true},      {w, {250, 120}, true},     {w, {200, 100}, true},
        {w, {250.5f, 100}, false}, {w, {149.5f, 100}, false}, {w, {200, 120.5f}, false},
        {dot, {20, 30}, true},     {dot, {20.5f, 30}, false}, {dot, {20, 29.5f}, false},
        {corner, {290, 190}, true}, {corner, {300, 200}, true}, {corner, {300.5f, 195}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.widget->getName()) + " at " + str(c.point));
        EXPECT_EQ(c.hit, c.widget->hitTest(c.point));
    }
}

TEST_F(WidgetTouchTest, BrightAndFocusChooseThePressLook)
{
    ProbeWidget* w = ProbeWidget::create("w", nullptr, 0, 0, 10, 10);
    w->looks.clear();
    w->setFocused(true);
    // Repeating the same focus adds no letter: three calls log only "HN".
    w->setFocused(true);
    w->setFocused(false);
    EXPECT_EQ("HN", w->looks);

    // Not bright: every focus change shows the disabled look; bright again shows the normal
    // look although the style was normal already.
    w->looks.clear();
    w->setBright(false);
    w->setFocused(true);
    w->setFocused(false);
    w->setBright(true);
    // One D comes from setBright(false), one from each of the two focus changes, and the N from
    // setBright(true).
    EXPECT_EQ("DDDN", w->looks);

    w->looks.clear();
    w->setBrightStyle(BRIGHT_NORMAL);
    w->setBrightStyle(BRIGHT_NONE);
    w->setBrightStyle(BRIGHT_HIGHLIGHT);
    // Normal is already the current style and BRIGHT_NONE shows no look of its own, so only the
    // last of the three calls logs.
    EXPECT_EQ("H", w->looks);
}

TEST_F(WidgetTouchTest, UntakenTouchesChangeNothingButTheHitFlag)
{
    Widget* parent = runningParent(CCSize(480, 320));
    ProbeWidget* w = ProbeWidget::create("w", &log, 100, 100, 50, 50);
    parent->addChild(w);
    listener.listen(w);
    CCTouch* inside = finger(100, 100);
    CCTouch* outside = finger(10, 10);

    struct Case
    {
        const char* name;
        bool enabled;
        bool touchEnabled;
        CCTouch* touch;
    };
    // Each row leaves exactly one condition for taking a touch unmet, so a failure points at that
    // condition.
    const Case cases[] = {
        {"disabled", false, true, inside},
        {"not touch-enabled", true, false, inside},
        {"outside", true, true, outside},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows share one widget, so both flags are set every time; otherwise the second row
        // would still be disabled by the first.
        w->setEnabled(c.enabled);
        w->setTouchEnabled(c.touchEnabled);
        w->looks.clear();
        EXPECT_FALSE(w->onTouchBegan(c.touch, nullptr));
        EXPECT_FALSE(w->hitByTouch());
        EXPECT_FALSE(w->isFocused());
        EXPECT_EQ("", w->looks);
        EXPECT_TRUE(take().empty());
    }
}

TEST_F(WidgetTouchTest, ClippingAncestorsLimitWhereATouchCanBegin)
{
    Layout* outer = Layout::create();
    outer->setSize(CCSize(200, 200));
    outer->setClippingEnabled(true);
    scene->addChild(outer);
    // This widget does not clip, so the check has to look past the nearest parents to find outer.
    Widget* plain = Widget::create();
    outer->addChild(plain);
    Layout* inner = Layout::create();
    inner->setSize(CCSize(100, 100));
    inner->setPosition(CCPoint(150, 0));
    inner->setClippingEnabled(true);
    plain->addChild(inner);
    Layout* open = Layout::create();
    open->setSize(CCSize(400, 400));
    inner->addChild(open);
    // Centred on (100, 100) in a space shifted 150 to the right, the button spans x 50..450 and y
    // -100..300 in the world.
    ProbeWidget* button = ProbeWidget::create("button", nullptr, 100, 100, 400, 400);
    open->addChild(button);

    struct Case
    {
        CCPoint point;
        bool inside;
    };
    // The button covers everything; inner spans x 150..250, outer x 0..200.
    const Case cases[] = {{{160, 50}, true}, {{200, 100}, true}, {{220, 50}, false}, {{100, 50}, false},
                          {{160, 150}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(str(c.point));
        EXPECT_EQ(c.inside, button->clippingParentAreaContainPoint(c.point));
        CCTouch* t = finger(c.point.x, c.point.y);
        EXPECT_EQ(c.inside, button->onTouchBegan(t, nullptr));
        // Cancelling releases an accepted press before the next row reuses the button.
        button->onTouchCancelled(t, nullptr);
    }
    outer->setClippingEnabled(false);
    inner->setClippingEnabled(false);
    // This point lay outside both clipping areas, so it passes only once neither layout clips.
    EXPECT_TRUE(button->clippingParentAreaContainPoint(CCPoint(220, 150)));
}

TEST_F(WidgetTouchTest, ASecondListenerReplacesTheFirst)
{
    Widget* parent = runningParent(CCSize(480, 320));
    ProbeWidget* w = ProbeWidget::create("w", nullptr, 100, 100, 50, 50);
    parent->addChild(w);
    RecordingListener first;
    RecordingListener second;
    first.listen(w);
    second.listen(w);
    CCTouch* t = finger(100, 100);
    ASSERT_TRUE(w->onTouchBegan(t, nullptr));
    w->onTouchEnded(t, nullptr);
    EXPECT_TRUE(first.entries.empty());
    // Entry 0 belongs to the begin and entry 1 to the end.
    ASSERT_EQ(2u, second.entries.size());
    EXPECT_EQ(TOUCH_EVENT_ENDED, second.entries[1].type);
    EXPECT_EQ(w, second.entries[1].sender);

    // A listener without a member function reports nothing; the state still changes.
    w->addTouchEventListener(&first, nullptr);
    ASSERT_TRUE(w->onTouchBegan(t, nullptr));
    EXPECT_TRUE(w->isFocused());
    w->onTouchEnded(t, nullptr);
    EXPECT_FALSE(w->isFocused());
    EXPECT_TRUE(first.entries.empty());
    EXPECT_EQ(str(CCPoint(100, 100)), str(w->getTouchEndPos()));
}

}  // namespace
