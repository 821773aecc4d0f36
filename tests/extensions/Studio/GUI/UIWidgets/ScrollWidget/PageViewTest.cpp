/*
 * Checks that a page view keeps its pages side by side, one view width apart, and comes to rest on
 * a whole page after a drag, a scroll or a cancelled touch. Touches go through a touch group,
 * frames are stepped until the turning event arrives, and the pages' x positions are then compared
 * as one string. Position 0 marks the page on show, so "-100 0 100" means the middle one. Adding,
 * removing, refusing and cloning pages are checked without touches or frames.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace lantern::ui;

namespace {

/** Counts the page events with the frame they came on. */
class PageEvents : public CCObject
{
public:
    void onPage(CCObject*, PageViewEventType type)
    {
        if (type == PAGEVIEW_EVENT_TURNING)
            frames.push_back(CCDirector::sharedDirector()->getTotalFrames());
    }
    // Total frame numbers, one per turning event; the tests use how many there are.
    std::vector<unsigned int> frames;
};

// A page of the view's own size by default; another size serves to test the forced resizing.
Layout* page(float w = 100, float h = 100)
{
    Layout* p = Layout::create();
    p->setSize(CCSize(w, h));
    return p;
}

/** The pages' x positions, rounded to 1/1000 (snaps add up float steps). */
std::string xs(PageView* view)
{
    std::string out;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(view->getPages(), obj)
    {
        char buf[32];
        // Adding 0.0 turns a negative zero into a plain one. A position of -0.0001 rounds to -0,
        // which would print as "-0" and fail against "0".
        std::snprintf(buf, sizeof buf, "%s%g", out.empty() ? "" : " ",
                      std::round(static_cast<Layout*>(obj)->getPosition().x * 1000) / 1000 + 0.0);
        out += buf;
    }
    return out;
}

class PageViewTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        group = TouchGroup::create();
        scene->addChild(group);
    }

    /** A running 100 x 100 view at (100, 100) with three pages. */
    PageView* threePages()
    {
        PageView* view = PageView::create();
        view->setSize(CCSize(100, 100));
        view->setPosition(CCPoint(100, 100));
        for (int i = 0; i < 3; ++i)
            view->addPage(page());
        // The listener is set after the pages are added, and the tests compare event counts from a
        // later starting point.
        view->addEventListenerPageView(&events, pagevieweventselector(PageEvents::onPage));
        group->addWidget(view);
        return view;
    }
    /** A press at (150, 150), one move by dx and a release. */
    void drag(float dx, float y = 150)
    {
        CCTouch* t = finger(150, y);
        sendTouches(TouchBegan, {t});
        // A single move carries the whole distance, so the view sees dx in one step.
        move(t, 150 + dx, y);
        sendTouches(TouchMoved, {t});
        sendTouches(TouchEnded, {t});
    }
    /** Frames stepped until the first page event, at most 60; 0 when none came. */
    int framesToEvent()
    {
        // Counts from the events already logged, so an earlier one does not end the wait.
        const size_t before = events.frames.size();
        // The bound of 60 frames makes a missing event a failed expectation instead of an endless
        // loop.
        for (int n = 1; n <= 60; ++n)
        {
            frame();
            if (events.frames.size() > before)
                return n;
        }
        return 0;
    }

    TouchGroup* group = nullptr;
    PageEvents events;
};

TEST_F(PageViewTest, ReleaseSnapsToTheNearerPageInAFifthOfASecond)
{
    struct Case
    {
        float dx;
        const char* dragged;
        int page;
        const char* settled;
    };
    // At -60 page 1 is 40 away and page 0 is 60 away, so the view turns; at -40 it is the other
    // way round and the pages go back. A pull of 30 to the right would leave a gap before the
    // first page, so nothing moves.
    const Case cases[] = {
        {-60, "-60 40 140", 1, "-100 0 100"},
        {-40, "-40 60 160", 0, "0 100 200"},
        {30, "0 100 200", 0, "0 100 200"},  // the first page cannot leave the left edge
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dx);
        PageView* view = threePages();
        frame();
        // The event log belongs to the fixture and is shared by the cases, so it is emptied before
        // each release.
        events.frames.clear();
        CCTouch* t = finger(150, 150);
        sendTouches(TouchBegan, {t});
        move(t, 150 + c.dx, 150);
        sendTouches(TouchMoved, {t});
        EXPECT_EQ(xs(view), c.dragged);
        sendTouches(TouchEnded, {t});
        const int n = framesToEvent();
        // Pages already in place have no way to go, so the event comes on the first frame.
        // Otherwise a fifth of a second is 12 frames at 60 a second, and adding up float steps may
        // take one more.
        if (c.dx == 30)
            EXPECT_EQ(n, 1);
        else
            EXPECT_TRUE(n == 12 || n == 13) << n;
        // Extra frames show that the event comes once and that the pages stay where they settled.
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(events.frames.size(), 1u);
        EXPECT_EQ(view->getCurPageIndex(), c.page);
        EXPECT_EQ(xs(view), c.settled);
        group->removeWidget(view);
    }
}

TEST_F(PageViewTest, LastPageStopsAtTheRightEdge)
{
    PageView* view = threePages();
    view->scrollToPage(2);
    // The scroll has to be finished before the drag, or the drag would start from pages still
    // under way.
    framesToEvent();
    EXPECT_EQ(xs(view), "-200 -100 0");
    drag(-70);
    // The event arrives although the page stays the same, so a listener cannot take it as proof of
    // a new page.
    EXPECT_GT(framesToEvent(), 0);
    EXPECT_EQ(view->getCurPageIndex(), 2);
    EXPECT_EQ(xs(view), "-200 -100 0");
}

TEST_F(PageViewTest, ChildKeepsItsTouchUpToFivePoints)
{
    struct Case
    {
        float dx;
        const char* childEvents;
        const char* pages;
    };
    // The limit itself still belongs to the child: at 5 points it gets its end and the pages rest.
    // At 6 the view takes over, the child's touch is cancelled, and the pages move by the full 6,
    // not just by the part beyond the limit.
    const Case cases[] = {
        {-5, "b:began b:moved b:ended", "0 100 200"},
        {-6, "b:began b:moved b:canceled", "-6 94 194"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dx);
        PageView* view = threePages();
        // Centred at (50, 50) on a page, the button covers the press at (150, 150) in the scene.
        ProbeWidget* button = ProbeWidget::create("b", &log, 50, 50, 80, 80);
        view->addWidgetToPage(button, 0, false);
        listener.listen(button);
        frame();
        CCTouch* t = finger(150, 150);
        sendTouches(TouchBegan, {t});
        move(t, 150 + c.dx, 150);
        sendTouches(TouchMoved, {t});
        EXPECT_EQ(xs(view), c.pages);
        sendTouches(TouchEnded, {t});
        std::string got;
        for (const std::string& e : take())
            got += (got.empty() ? "" : " ") + e;
        EXPECT_EQ(got, c.childEvents);
        // The frame count is left unchecked here; what matters is that both cases end with page 0
        // in place.
        framesToEvent();
        EXPECT_EQ(xs(view), "0 100 200");
        group->removeWidget(view);
    }
}

TEST_F(PageViewTest, CancelledChildTouchSnapsThePagesBack)
{
    PageView* view = threePages();
    ProbeWidget* button = ProbeWidget::create("b", &log, 50, 50, 80, 80);
    view->addWidgetToPage(button, 0, false);
    frame();
    CCTouch* t = finger(150, 150);
    sendTouches(TouchBegan, {t});
    move(t, 130, 150);
    sendTouches(TouchMoved, {t});
    // The move of 20 is past the child's limit, so the pages have already left their places when
    // the cancel comes.
    EXPECT_EQ(xs(view), "-20 80 180");
    // A cancel has to start the snap just as a release does, or the pages would stay 20 points
    // off.
    sendTouches(TouchCancelled, {t});
    EXPECT_GT(framesToEvent(), 0);
    EXPECT_EQ(xs(view), "0 100 200");
}

TEST_F(PageViewTest, AddingInsertingAndRemovingPages)
{
    lantern::test::ScopedLogLevel debugLog;
    PageView* view = PageView::create();
    view->setSize(CCSize(100, 100));
    view->addPage(page());
    view->addPage(page());
    view->addPage(page());  // already there: ignored below
    // A page already in the view and a null page are both ignored, so the count stays at three.
    view->addPage(static_cast<Layout*>(view->getPages()->objectAtIndex(0)));
    view->addPage(nullptr);
    EXPECT_EQ(view->getPages()->count(), 3u);

    // Past the end with create: a new page at the end, logged when the index skips pages;
    // another size is forced to the view's.
    StdoutCapture out;
    Widget* w = Widget::create();
    // Index 5 skips past the end of three pages, so the new page becomes number 3, as the log line
    // says.
    view->addWidgetToPage(w, 5, true);
    Layout* odd = page(50, 30);
    // Inserting at 1 moves the later pages up by one, which is why the widget's page is found at 4
    // below.
    view->insertPage(odd, 1);
    const std::string text = out.finish();
    EXPECT_NE(text.find("pageIdx is 5, it will be added as page id [3]"), std::string::npos) << text;
    EXPECT_NE(text.find("page size does not match pageview size, it will be force sized!"), std::string::npos);
    EXPECT_EQ(view->getPages()->count(), 5u);
    EXPECT_EQ(w->getParent(), view->getPage(4));
    EXPECT_EQ(str(odd->getSize()), "(100, 100)");
    EXPECT_EQ(xs(view), "0 100 200 300 400");

    // Removing the current last page moves the index to the new last page.
    view->scrollToPage(4);
    view->removePageAtIndex(4);
    EXPECT_EQ(view->getCurPageIndex(), 3);
    // The view is in no scene and no frame is drawn, so the pages have been moved into place by
    // the calls themselves: page 3 lies at 0 and the others to its left.
    EXPECT_EQ(xs(view), "-300 -200 -100 0");
    // An index past the end removes nothing.
    view->removePageAtIndex(7);
    EXPECT_EQ(view->getPages()->count(), 4u);

    // After removing all pages the next one covers the view again.
    view->removeAllPages();
    EXPECT_EQ(view->getCurPageIndex(), 0);
    EXPECT_EQ(view->getPage(0), nullptr);
    Layout* fresh = page();
    view->addPage(fresh);
    // The removed pages stood shifted by -300. The new one starts at 0, so nothing of that shift
    // is left over.
    EXPECT_EQ(xs(view), "0");
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

// The view itself, a widget above it or a page held elsewhere is refused before it is listed:
// listed, the view would own itself, or list a page that is not its child.
TEST_F(PageViewTest, ItselfAnAncestorOrAHeldPageIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(PageView*, Layout*, Layout*)> add;  // view, its parent, a held page
    };
    const Case cases[] = {
        {"addPage itself", [](PageView* v, Layout*, Layout*) { v->addPage(v); }},
        {"insertPage itself", [](PageView* v, Layout*, Layout*) { v->insertPage(v, 0); }},
        {"addPage parent", [](PageView* v, Layout* parent, Layout*) { v->addPage(parent); }},
        {"insertPage parent", [](PageView* v, Layout* parent, Layout*) { v->insertPage(parent, 0); }},
        {"addPage held", [](PageView* v, Layout*, Layout* held) { v->addPage(held); }},
        {"insertPage held", [](PageView* v, Layout*, Layout* held) { v->insertPage(held, 0); }},
        {"addWidgetToPage itself", [](PageView* v, Layout*, Layout*) { v->addWidgetToPage(v, 1, true); }},
        {"addWidgetToPage parent", [](PageView* v, Layout* parent, Layout*) { v->addWidgetToPage(parent, 1, true); }},
    };
    for (const Case& c : cases)
    {
        Layout* parent = Layout::create();  // the root: nothing else refuses it
        PageView* view = PageView::create();
        view->setSize(CCSize(100, 100));
        parent->addChild(view);
        view->addPage(page());
        Layout* held = page();
        // The page now has another parent. Listing it here as well would leave the view with a
        // page that is not its child.
        Layout::create()->addChild(held);
        const unsigned int viewRefs = view->retainCount();
        const unsigned int parentRefs = parent->retainCount();
        // The addWidgetToPage rows ask for a page to be created at index 1. The page count of 1
        // below shows that the widget is refused before that page is made, so no empty page is
        // left behind.
        c.add(view, parent, held);
        EXPECT_EQ(view->getPages()->count(), 1u) << c.name;
        EXPECT_EQ(view->getChildrenCount(), 1u) << c.name;
        EXPECT_EQ(view->retainCount(), viewRefs) << c.name;
        EXPECT_EQ(parent->retainCount(), parentRefs) << c.name;
        EXPECT_EQ(view->getParent(), parent) << c.name;
    }
}

TEST_F(PageViewTest, CloneTakesThePagesOnly)
{
    PageView* view = threePages();
    view->getPage(1)->setName("middle");
    // This widget is a child of the view but not a page. The clone has three children, so it was
    // left out.
    view->addChild(Widget::create());
    PageView* copy = static_cast<PageView*>(view->clone());
    ASSERT_EQ(copy->getPages()->count(), 3u);
    EXPECT_EQ(copy->getChildrenCount(), 3u);
    EXPECT_STREQ(copy->getPage(1)->getName(), "middle");
    // Pages are cloned, not shared: the name is carried over, but the object is another one.
    EXPECT_NE(copy->getPage(1), view->getPage(1));
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->getDescription(), "PageView");
}

}  // namespace
