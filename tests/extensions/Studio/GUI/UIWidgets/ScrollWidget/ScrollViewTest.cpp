/*
 * Drives a ScrollView through touches and director frames, and compares its inner container's
 * position and its scroll events with worked-out values. view() puts a running view into the touch
 * group and empties the shared recorder, so a test sees only what it causes itself. Drags and
 * jumps move the container within the call, while flings, bounces and timed scrolls advance in
 * frame(), which the expected values take as 1/60 s. A test that needs several views in turn
 * removes one before it asks for the next, because they share one place on screen and one
 * recorder.
 */
#include <cmath>
#include <string>
#include <vector>

#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace lantern::ui;

namespace {

// The enum value is the index, so the names must stay in the enumerators' order, counted from 0,
// and type must be one of these nine.
const char* eventName(ScrollviewEventType type)
{
    static const char* const names[] = {"top", "bottom", "left", "right", "scrolling",
                                        "bounceTop", "bounceBottom", "bounceLeft", "bounceRight"};
    return names[type];
}

/** The scroll events, each with the frame it came on. */
class ScrollEvents : public CCObject
{
public:
    struct Entry
    {
        ScrollviewEventType type;
        unsigned int frame;
    };
    // The counter is read as the event arrives, when it still holds the number from before the
    // current frame's update; frameAfter() allows for that.
    void on(CCObject*, ScrollviewEventType type)
    {
        entries.push_back({type, CCDirector::sharedDirector()->getTotalFrames()});
    }
    /** The events other than "scrolling", in order. */
    std::string edges() const
    {
        std::string out;
        for (const Entry& e : entries)
        {
            // The number of "scrolling" events depends on how many steps a motion takes; without
            // them the rest can be compared as one string such as "top bounceTop".
            if (e.type != SCROLLVIEW_EVENT_SCROLLING)
                out += std::string(out.empty() ? "" : " ") + eventName(e.type);
        }
        return out;
    }
    std::string all() const
    {
        std::string out;
        for (const Entry& e : entries)
            out += std::string(out.empty() ? "" : " ") + eventName(e.type);
        return out;
    }
    std::vector<Entry> entries;
};

class ScrollViewTest : public WidgetFixture
{
protected:
    // The base class goes first because the group is added to the scene it provides.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        group = TouchGroup::create();
        scene->addChild(group);
    }

    /** A running vertical 200 x 100 view at (100, 100) over a 200 x 300 inner container at
     *  (0, -200), its top edge at the view's top; events recorded from here on. */
    ScrollView* view()
    {
        ScrollView* v = ScrollView::create();
        v->setSize(CCSize(200, 100));
        v->setPosition(CCPoint(100, 100));
        // The view's size has to be set by now: the inner size is checked against it, and the
        // container's y follows from both, 100 - 300 = -200.
        v->setInnerContainerSize(CCSize(200, 300));
        v->addEventListenerScrollView(&events, scrollvieweventselector(ScrollEvents::on));
        group->addWidget(v);
        frame();
        // Drops whatever the set-up and the first frame raised, so that a test's expected list
        // starts empty.
        events.entries.clear();
        return v;
    }
    float innerY(ScrollView* v) { return v->getInnerContainer()->getPosition().y; }
    // Read before the first frame of interest, this is the start for frameAfter(): with 40 here,
    // an event stamped 40 came in the first frame and one stamped 46 in the seventh.
    unsigned int now() { return director->getTotalFrames(); }
    /** Which frame after start an event came on, counting from 1 (the director's counter
     *  moves on after the frame's update). */
    static int frameAfter(unsigned int start, const ScrollEvents::Entry& e) { return static_cast<int>(e.frame - start) + 1; }

    TouchGroup* group = nullptr;
    // One recorder serves all views of a test, so entries would run on from one view to the next
    // without the clear in view().
    ScrollEvents events;
};

TEST_F(ScrollViewTest, NewViewSizesItsInnerContainer)
{
    lantern::test::ScopedLogLevel debugLog;
    ScrollView* v = ScrollView::create();
    v->setSize(CCSize(200, 100));
    EXPECT_EQ(str(v->getInnerContainerSize()), "(200, 100)");
    EXPECT_EQ(str(v->getInnerContainer()->getPosition()), "(0, 0)");
    EXPECT_EQ(v->getChildrenCount(), 0u);

    // The capture starts after the view is made, so the single line expected below belongs to the
    // resize.
    StdoutCapture out;
    v->addEventListenerScrollView(&events, scrollvieweventselector(ScrollEvents::on));
    // A width of 150 is below the view's 200 and is raised to it, while a height of 300 exceeds
    // 100 and stays. The container's top is kept at the view's top, which puts it at y 100 - 300 =
    // -200, and the listener, attached before, hears that move.
    v->setInnerContainerSize(CCSize(150, 300));
    const std::vector<std::string> lines = out.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Inner width <= scrollview width, it will be force sized!"), std::string::npos);
    EXPECT_EQ(str(v->getInnerContainerSize()), "(200, 300)");
    EXPECT_EQ(str(v->getInnerContainer()->getPosition()), "(0, -200)");
    EXPECT_EQ(events.all(), "scrolling top");

    // Children go into the inner container; percent sizes measure the view.
    Widget* child = Widget::create();
    child->ignoreContentAdaptWithSize(false);
    child->setSizeType(SIZE_PERCENT);
    // Half of the view's 200 x 100 is 100 x 50; measured against the inner container it would be
    // 100 x 150.
    child->setSizePercent(CCPoint(0.5f, 0.5f));
    v->addChild(child);
    child->updateSizeAndPosition();
    EXPECT_EQ(child->getParent(), v->getInnerContainer());
    EXPECT_EQ(v->getChildrenCount(), 1u);
    EXPECT_EQ(str(child->getSize()), "(100, 50)");
    EXPECT_EQ(v->getDescription(), "ScrollView");
}

// Vertical percent p lands at y = -200 + 2p, so 50 gives -100. A result of zero or less is held at
// -200 or above: -50 would give -300 and ends at -200. A positive result is not held: 150 gives
// 100 and stays there.
TEST_F(ScrollViewTest, JumpsClampOnlyNonPositiveCoordinates)
{
    struct Case
    {
        const char* name;
        SCROLLVIEW_DIR dir;
        // The lambdas below capture nothing, so they convert to this plain function pointer and
        // each row can carry its own call.
        void (*jump)(ScrollView*);
        const char* position;
        // Whether the refusal is logged. The corner calls log it on a vertical view, while the
        // percent call for both directions does nothing without a message.
        bool logsNotBoth;
    };
    const Case cases[] = {
        {"bottom", SCROLLVIEW_DIR_VERTICAL, [](ScrollView* v) { v->jumpToBottom(); }, "(0, 0)", false},
        {"top", SCROLLVIEW_DIR_VERTICAL, [](ScrollView* v) { v->jumpToTop(); }, "(0, -200)", false},
        {"50 %", SCROLLVIEW_DIR_VERTICAL, [](ScrollView* v) { v->jumpToPercentVertical(50); }, "(0, -100)", false},
        {"150 %", SCROLLVIEW_DIR_VERTICAL, [](ScrollView* v) { v->jumpToPercentVertical(150); }, "(0, 100)", false},
        {"-50 %", SCROLLVIEW_DIR_VERTICAL, [](ScrollView* v) { v->jumpToPercentVertical(-50); }, "(0, -200)", false},
        {"corner on vertical", SCROLLVIEW_DIR_VERTICAL, [](ScrollView* v) { v->jumpToBottomLeft(); }, "(0, -200)", true},
        {"scroll corner on vertical", SCROLLVIEW_DIR_VERTICAL,
         [](ScrollView* v) { v->scrollToBottomRight(1, false); }, "(0, -200)", true},
        {"both percent on vertical", SCROLLVIEW_DIR_VERTICAL,
         [](ScrollView* v) { v->jumpToPercentBothDirection(CCPoint(0, 100)); }, "(0, -200)", false},
        {"corner on both", SCROLLVIEW_DIR_BOTH, [](ScrollView* v) { v->jumpToBottomLeft(); }, "(0, 0)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScrollView* v = view();
        v->setDirection(c.dir);
        StdoutCapture out;
        c.jump(v);
        // A jump is complete by now, but a timed scroll would only start moving in a frame;
        // running one shows that the refused corner scroll was never set going.
        frame();
        EXPECT_EQ(out.finish().find("Scroll diretion is not both!") != std::string::npos, c.logsNotBoth);
        EXPECT_EQ(str(v->getInnerContainer()->getPosition()), c.position);
        // Jumps raise no edge event, even when they land exactly on an edge.
        EXPECT_EQ(events.edges(), "");
        group->removeWidget(v);
    }
}

// Checks the whole course of a fling: the speed taken from the drag, the cap, the slowing down and
// the stop at the edge.
TEST_F(ScrollViewTest, FlingStartsInertiaAtTheCapAndStopsAtTheBottom)
{
    ScrollView* v = view();
    // Press at y 10 of the view, three frames of moves up to y 110, release: 100 points in
    // 0.05 s gives 2000 pt/s, capped at 1000.
    CCTouch* t = finger(150, 110);
    sendTouches(TouchBegan, {t});
    for (float y : {143.333f, 176.667f, 210.0f})
    {
        // Time has to pass before each move, as the speed is distance over time: three frames make
        // the 0.05 s between press and release.
        frame();
        move(t, 150, y);
        sendTouches(TouchMoved, {t});
    }
    sendTouches(TouchEnded, {t});
    // The drag went up by 210 - 110 = 100 points, so the container has risen from -200 to -100.
    const float released = innerY(v);
    EXPECT_NEAR(released, -100, 1e-3);
    events.entries.clear();

    // y(t) = released + 1000 t - 500 t^2 until the bottom edge meets the view's bottom.
    const unsigned int start = now();
    for (int k = 1; k <= 7; ++k)
    {
        frame();
        const double s = k / 60.0;
        // In frame 6, s is 0.1 and y is -100 + 100 - 5 = -5. In frame 7 the formula gives -100 +
        // 116.67 - 6.81 = 9.86, which is past the edge and held at 0, so the bottom event belongs
        // to frame 7.
        const double expected = std::min(0.0, released + 1000 * s - 500 * s * s);
        EXPECT_NEAR(innerY(v), expected, 1e-3) << "frame " << k;
    }
    // Compared exactly: the container is set onto the edge and not left where the last step took
    // it.
    EXPECT_EQ(innerY(v), 0.0f);
    EXPECT_EQ(events.edges(), "bottom");
    ASSERT_FALSE(events.entries.empty());
    EXPECT_EQ(events.entries.back().type, SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
    EXPECT_EQ(frameAfter(start, events.entries.back()), 7);
    const size_t count = events.entries.size();
    for (int k = 0; k < 10; ++k)
        frame();
    // A fling that kept running against the edge would go on adding events here.
    EXPECT_EQ(events.entries.size(), count);
}

// The drag asks for 50 points past the top edge but gets a third of the view's height, 100 / 3 =
// 33.33, so the top stops at 100 - 33.33 = 66.67.
TEST_F(ScrollViewTest, BouncesBackFromTheOverscrollLimit)
{
    ScrollView* v = view();
    v->setBounceEnabled(true);
    CCTouch* t = finger(150, 150);
    sendTouches(TouchBegan, {t});
    move(t, 150, 100);
    sendTouches(TouchMoved, {t});
    // The top edge stops a third of the view inside.
    EXPECT_NEAR(v->getInnerContainer()->getTopInParent(), 66.667f, 1e-3);
    EXPECT_EQ(events.edges(), "top");
    events.entries.clear();
    sendTouches(TouchEnded, {t});
    // The release itself raises this second top event, before any frame has run.
    EXPECT_EQ(events.edges(), "top");

    // 33.33 points at 166.67 pt/s: about 12 frames.
    const unsigned int start = now();
    for (int k = 0; k < 20; ++k)
        frame();
    EXPECT_EQ(events.edges(), "top bounceTop");
    const int frames = frameAfter(start, events.entries.back());
    // 33.33 / 166.67 is 0.2 s, exactly 12 frames, so rounding in the summed steps may leave a
    // remnant for a thirteenth.
    EXPECT_TRUE(frames == 12 || frames == 13) << frames;
    EXPECT_EQ(v->getInnerContainer()->getTopInParent(), 100.0f);
}

TEST_F(ScrollViewTest, DestinationScrolls)
{
    {
        SCOPED_TRACE("constant speed");
        ScrollView* v = view();
        const unsigned int start = now();
        v->scrollToBottom(1, false);
        // Ten frames more than the scroll needs, so the last entry also shows that nothing follows
        // the bottom event.
        for (int k = 0; k < 70; ++k)
            frame();
        EXPECT_EQ(innerY(v), 0.0f);
        ASSERT_FALSE(events.entries.empty());
        const ScrollEvents::Entry last = events.entries.back();
        EXPECT_EQ(last.type, SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
        // 200 points in 1 s take 60 frames of 3.33 points each; rounding may move the arrival by
        // one frame.
        EXPECT_NEAR(frameAfter(start, last), 60, 1);
        EXPECT_EQ(events.edges(), "bottom");
        group->removeWidget(v);
    }
    {
        SCOPED_TRACE("attenuated");
        ScrollView* v = view();
        v->scrollToBottom(1, true);
        for (int k = 0; k < 50; ++k)
            frame();
        EXPECT_LT(innerY(v), -0.5f);  // still slowing down
        for (int k = 0; k < 20; ++k)
            frame();
        // At rest on the destination or, by the frame steps, just short of it.
        EXPECT_LE(innerY(v), 0.0f);
        EXPECT_GT(innerY(v), -0.5f);
        const size_t count = events.entries.size();
        frame();
        // A further frame without an event tells a finished scroll from one that is merely very
        // slow.
        EXPECT_EQ(events.entries.size(), count);
        group->removeWidget(v);
    }
    {
        SCOPED_TRACE("a press stops it");
        ScrollView* v = view();
        v->scrollToBottom(1, false);
        for (int k = 0; k < 30; ++k)
            frame();
        CCTouch* t = finger(150, 150);
        sendTouches(TouchBegan, {t});
        const float held = innerY(v);
        // Half of the 60 frames have run, so the container is half way, at -100. The tolerance of
        // 4 covers one step of 3.33 points either way.
        EXPECT_NEAR(held, -100, 4);
        frame();
        EXPECT_EQ(innerY(v), held);
        sendTouches(TouchEnded, {t});
        group->removeWidget(v);
    }
}

// Covers two scrolls that have no ordinary course: one without a duration and one without a
// direction to move in. Both must end and stop raising events.
TEST_F(ScrollViewTest, ZeroTimeAndDirectionNoneScrollsEnd)
{
    {
        SCOPED_TRACE("time 0");
        ScrollView* v = view();
        v->scrollToBottom(0, false);
        // No frame has run yet, so the move and its two events happened inside the call.
        EXPECT_EQ(innerY(v), 0.0f);
        EXPECT_EQ(events.all(), "scrolling bottom");
        for (int k = 0; k < 5; ++k)
            frame();
        EXPECT_EQ(events.entries.size(), 2u);
        // A negative time acts like 0, and attenuation makes no difference to it.
        v->scrollToTop(-1, true);
        EXPECT_EQ(innerY(v), -200.0f);
        group->removeWidget(v);
    }
    {
        SCOPED_TRACE("direction none");
        ScrollView* v = view();
        v->setDirection(SCROLLVIEW_DIR_NONE);
        v->scrollToBottom(1, false);
        for (int k = 0; k < 30; ++k)
            frame();
        // "scrolling" has nine letters, so this looks at the first event only: it is raised
        // although the container does not move.
        EXPECT_EQ(events.all().substr(0, 9), "scrolling");
        for (int k = 0; k < 40; ++k)
            frame();
        const size_t count = events.entries.size();
        // One event a frame for the 1 s asked for makes about 60; the 70 frames run so far reach
        // past the end.
        EXPECT_NEAR(static_cast<int>(count), 60, 1);
        for (int k = 0; k < 10; ++k)
            frame();
        EXPECT_EQ(events.entries.size(), count);
        EXPECT_EQ(innerY(v), -200.0f);
        group->removeWidget(v);
    }
}

// A drag of exactly 5 points still belongs to the button. At 6 the view cancels the button's touch
// and scrolls.
TEST_F(ScrollViewTest, ChildKeepsItsTouchUpToFivePoints)
{
    struct Case
    {
        float dy;
        const char* childEvents;
        float innerY;
    };
    const Case cases[] = {
        {5, "b:began b:moved b:ended", -200},
        {6, "b:began b:moved b:canceled", -194},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dy);
        ScrollView* v = view();
        v->setInertiaScrollEnabled(false);
        // The button covers the view's middle: inner (100, 250) is view (100, 50).
        ProbeWidget* button = ProbeWidget::create("b", &log, 100, 250, 80, 40);
        v->addChild(button);
        listener.listen(button);
        frame();
        CCTouch* t = finger(200, 150);
        sendTouches(TouchBegan, {t});
        move(t, 200, 150 + c.dy);
        sendTouches(TouchMoved, {t});
        sendTouches(TouchEnded, {t});
        std::string got;
        for (const std::string& e : take())
            got += (got.empty() ? "" : " ") + e;
        EXPECT_EQ(got, c.childEvents);
        // Once the limit is passed the container follows the whole drag, not just the part beyond
        // 5 points: -200 + 6 = -194.
        EXPECT_NEAR(innerY(v), c.innerY, 1e-4);
        group->removeWidget(v);
    }
}

// The touch starts on the button and is taken over by the view, then cancelled instead of ended.
// The view must still let go and bounce back.
TEST_F(ScrollViewTest, CancelledChildTouchReleasesTheView)
{
    ScrollView* v = view();
    v->setBounceEnabled(true);
    // With inertia off, only the bounce can bring the container back.
    v->setInertiaScrollEnabled(false);
    ProbeWidget* button = ProbeWidget::create("b", &log, 100, 250, 80, 40);
    v->addChild(button);
    frame();
    CCTouch* t = finger(200, 150);
    sendTouches(TouchBegan, {t});
    // 30 points down is beyond the button's 5 and within the 33.33 that bouncing allows.
    move(t, 200, 120);
    sendTouches(TouchMoved, {t});
    EXPECT_LT(v->getInnerContainer()->getTopInParent(), 100.0f);
    sendTouches(TouchCancelled, {t});
    for (int k = 0; k < 20; ++k)
        frame();
    EXPECT_EQ(v->getInnerContainer()->getTopInParent(), 100.0f);
}

TEST_F(ScrollViewTest, CloneCopiesSettingsAndScrolledChildren)
{
    ScrollView* v = ScrollView::create();
    v->setSize(CCSize(200, 100));
    v->setDirection(SCROLLVIEW_DIR_BOTH);
    // Larger than the view in both directions, so neither side is forced to the view's size.
    v->setInnerContainerSize(CCSize(400, 300));
    v->setBounceEnabled(true);
    v->setInertiaScrollEnabled(false);
    v->setLayoutType(LAYOUT_LINEAR_VERTICAL);
    Widget* child = Widget::create();
    child->setName("c");
    v->addChild(child);
    ScrollView* copy = static_cast<ScrollView*>(v->clone());
    EXPECT_EQ(copy->getDirection(), SCROLLVIEW_DIR_BOTH);
    EXPECT_EQ(str(copy->getInnerContainerSize()), "(400, 300)");
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_FALSE(copy->isInertiaScrollEnabled());
    EXPECT_EQ(copy->getLayoutType(), LAYOUT_LINEAR_VERTICAL);
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    // The child must hang in the copy's own inner container, not directly in the copy or in the
    // original.
    EXPECT_EQ(copy->getChildByName("c")->getParent(), copy->getInnerContainer());
}

}  // namespace
