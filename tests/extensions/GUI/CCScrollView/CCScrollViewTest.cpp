#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "lantern/misc_nodes/MiscNodesFixture.h"
#include "platform/linux/view/CCEGLView.h"
#include "ScrollFixture.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

class CountingDelegate : public CCScrollViewDelegate
{
public:
    void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(CCScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

// A 200 x 200 view at (100, 60) over 400 x 400 content: offsets run from (-200, -200) to (0, 0).
class ScrollViewTest : public ScrollFixture
{
protected:
    void SetUp() override
    {
        ScrollFixture::SetUp();
        view = CCScrollView::create(CCSize(200, 200));
        view->setPosition(CCPoint(100, 60));
        view->setContentSize(CCSize(400, 400));
        view->setDelegate(&delegate);
        scene->addChild(view);
        scene->visit();
    }
    CCPoint offset() { return view->getContentOffset(); }

    CCScrollView* view = nullptr;
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, DragsPastSevenOneHundredSixtiethsOfAnInchAlongTheLockedAxes)
{
    struct Case
    {
        CCScrollViewDirection direction;
        CCPoint below;   // a first move that stays under the threshold
        CCPoint across;  // the move that crosses it
        CCPoint expect;  // container movement for a further (30, 20)
    };
    const Case cases[] = {
        {kCCScrollViewDirectionBoth, CCPoint(4, 5), CCPoint(6, 5), CCPoint(30, 20)},
        {kCCScrollViewDirectionVertical, CCPoint(40, 6.9f), CCPoint(0, 7.1f), CCPoint(0, 20)},
        {kCCScrollViewDirectionHorizontal, CCPoint(6.9f, 40), CCPoint(7.1f, 0), CCPoint(30, 0)},
        {kCCScrollViewDirectionNone, CCPoint(0, 6.9f), CCPoint(0, 7.1f), CCPoint(30, 20)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.direction);
        view->setDirection(c.direction);
        view->setContentOffset(CCPoint(-100, -100));
        CCTouch* t = finger(200, 160);
        send(Began, t);
        EXPECT_TRUE(view->isDragging());
        moveTo(t, 200 + c.below.x, 160 + c.below.y);
        EXPECT_FALSE(view->isTouchMoved());
        EXPECT_TRUE(offset().equals(CCPoint(-100, -100)));
        // Crossing the threshold moves nothing: the drag starts from there.
        moveTo(t, 200 + c.across.x, 160 + c.across.y);
        EXPECT_TRUE(view->isTouchMoved());
        EXPECT_TRUE(offset().equals(CCPoint(-100, -100)));
        moveTo(t, 230 + c.across.x, 180 + c.across.y);
        EXPECT_NEAR(offset().x, -100 + c.expect.x, 1e-3);
        EXPECT_NEAR(offset().y, -100 + c.expect.y, 1e-3);
        send(Cancelled, t);
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
    }
}

TEST_F(ScrollViewTest, AFlickCoastsSlowsByFivePercentAFrameAndSpringsBackFromTheBounceLimit)
{
    view->setDirection(kCCScrollViewDirectionVertical);
    view->setContentOffset(CCPoint(0, -100));
    CCTouch* t = finger(200, 160);
    send(Began, t);
    moveTo(t, 200, 170);  // crosses the threshold
    moveTo(t, 200, 180);  // a step of 10
    EXPECT_FLOAT_EQ(offset().y, -90);
    send(Ended, t);
    frames(1);  // a new timer starts counting on its first frame
    EXPECT_FLOAT_EQ(offset().y, -90);

    std::vector<float> ys;
    for (int i = 0; i < 60; ++i)
    {
        frames(1);
        ys.push_back(offset().y);
    }
    EXPECT_FLOAT_EQ(ys[0], -80);
    EXPECT_FLOAT_EQ(ys[1], -70.5f);
    EXPECT_NEAR(ys[2], -61.475f, 1e-4);
    // The coast stops on the first frame past the top bounce limit (0 + 0.2 x 200), then the
    // content moves back to the edge in 0.15 s and stays.
    size_t peak = 0;
    for (size_t i = 1; i < ys.size(); ++i)
        if (ys[i] > ys[peak]) peak = i;
    EXPECT_GT(ys[peak], 40);
    EXPECT_LT(ys[peak - 1], 40);
    EXPECT_LT(ys[peak] - ys[peak - 1], 10);
    for (size_t i = peak + 1; i < ys.size(); ++i)
        EXPECT_LE(ys[i], ys[i - 1]);
    EXPECT_FLOAT_EQ(ys.back(), 0);
    EXPECT_FLOAT_EQ(ys[peak + 12], 0);
    const int scrolls = delegate.scrolls;
    frames(5);
    EXPECT_EQ(scrolls, delegate.scrolls);
}

TEST_F(ScrollViewTest, ASlowFlickStopsWhenTheStepIsOnePointAndATapNeitherCoastsNorRelocates)
{
    view->setDirection(kCCScrollViewDirectionVertical);
    view->setContentOffset(CCPoint(0, -100));
    CCTouch* t = finger(200, 160);
    send(Began, t);
    moveTo(t, 200, 168);
    moveTo(t, 200, 169.5f);  // a step of 1.5
    send(Ended, t);
    frames(30);
    // 1.5 x 0.95^k falls to 1 or below after 8 steps of coasting.
    float travelled = 0, step = 1.5f;
    for (int k = 0; k < 8; ++k, step *= 0.95f)
        travelled += step;
    EXPECT_NEAR(offset().y, -98.5f + travelled, 1e-3);

    // A tap on content parked past the edge leaves it there.
    view->setContentOffset(CCPoint(0, 30));
    CCTouch* tap = finger(200, 160);
    send(Began, tap);
    moveTo(tap, 200, 163);
    send(Ended, tap);
    frames(30);
    EXPECT_TRUE(offset().equals(CCPoint(0, 30)));
}

TEST_F(ScrollViewTest, NonBouncingViewsClampOffsetsAndRelocationPlacesSmallContent)
{
    struct Case
    {
        CCSize content;
        bool bounceable;
        CCPoint set;
        CCPoint direct;    // after setContentOffset
        CCPoint relocated; // after relocateContainer
    };
    const Case cases[] = {
        {CCSize(400, 400), false, CCPoint(50, 50), CCPoint(0, 0), CCPoint(0, 0)},
        {CCSize(400, 400), false, CCPoint(-500, -500), CCPoint(-200, -200), CCPoint(-200, -200)},
        {CCSize(400, 400), true, CCPoint(50, -500), CCPoint(50, -500), CCPoint(0, -200)},
        // Narrow and short content: the top-left corner of the view.
        {CCSize(100, 150), true, CCPoint(30, 0), CCPoint(30, 0), CCPoint(0, 50)},
        {CCSize(100, 150), false, CCPoint(0, 0), CCPoint(100, 50), CCPoint(0, 50)},
    };
    for (const Case& c : cases)
    {
        view->setContentSize(c.content);
        view->setBounceable(c.bounceable);
        view->setContentOffset(c.set);
        EXPECT_TRUE(offset().equals(c.direct)) << offset().x << ", " << offset().y;
        view->setBounceable(true);
        view->relocateContainer(false);
        EXPECT_TRUE(offset().equals(c.relocated)) << offset().x << ", " << offset().y;
    }
}

// The view itself, a node above it or a node with another parent cannot be its container.
TEST_F(ScrollViewTest, AContainerThatWouldLoopOrHasAnotherParentIsRefused)
{
    CCNode* container = view->getContainer();
    CCNode* holder = CCNode::create();
    scene->addChild(holder);
    CCNode* elsewhere = CCNode::create();
    holder->addChild(elsewhere);
    for (CCNode* refused : {static_cast<CCNode*>(view), static_cast<CCNode*>(scene), elsewhere})
    {
        StdoutCapture out;
        view->setContainer(refused);
        const std::string log = out.finish();
        EXPECT_TRUE(log.find("CCScrollView::setContainer: refused, it would close a ring of owning references") !=
                        std::string::npos ||
                    log.find("has another parent cannot be its container; the container stays") != std::string::npos)
            << log;
        EXPECT_EQ(container, view->getContainer());
    }
    EXPECT_EQ(holder, elsewhere->getParent());
    // Children still go to the container, and the view draws.
    CCNode* child = CCNode::create();
    view->addChild(child);
    EXPECT_EQ(container, child->getParent());
    scene->visit();
    // The same refusal when the view is made with such a container.
    CCScrollView* other = CCScrollView::create(CCSize(50, 50), elsewhere);
    EXPECT_NE(elsewhere, other->getContainer());
    EXPECT_EQ(other, other->getContainer()->getParent());
}

// A container removed under the view is replaced by an empty one, with a log line.
TEST_F(ScrollViewTest, AContainerRemovedUnderTheViewIsReplacedByAnEmptyOne)
{
    const std::function<void()> removals[] = {
        [this] { view->getContainer()->removeFromParentAndCleanup(true); },
        [this] { view->removeAllChildrenWithCleanup(true); },
    };
    for (const auto& remove : removals)
    {
        remove();
        CCPoolManager::sharedPoolManager()->pop();  // the view's child list held it alone
        StdoutCapture out;
        view->setContentOffset(CCPoint(-10, -20));
        EXPECT_NE(out.finish().find("an empty one takes its place"), std::string::npos);
        CCNode* container = view->getContainer();
        EXPECT_EQ(view, container->getParent());
        EXPECT_TRUE(container->getPosition().equals(CCPoint(-10, -20)));
        view->setZoomScale(1.0f);
        view->pause(nullptr);
        view->resume(nullptr);
        CCTouch* t = finger(200, 160);
        send(Began, t);
        moveTo(t, 200, 100);
        send(Ended, t);
        frames(5);
        scene->visit();
    }
    // A removed container kept alive is the view's again once added back.
    CCNode* container = view->getContainer();
    container->retain();
    container->removeFromParentAndCleanup(false);
    view->addChild(container);
    EXPECT_EQ(container, view->getContainer());
    container->release();
}

TEST_F(ScrollViewTest, ZoomRequestsStayAtOneYetReportZoomAndScroll)
{
    view->setContentOffset(CCPoint(-50, -50));
    delegate.scrolls = 0;
    view->setZoomScale(1);
    EXPECT_EQ(0, delegate.zooms);
    view->setZoomScale(2.5f);
    EXPECT_FLOAT_EQ(1, view->getZoomScale());
    EXPECT_EQ(1, delegate.zooms);
    EXPECT_EQ(1, delegate.scrolls);
    EXPECT_TRUE(offset().equals(CCPoint(-50, -50)));

    // Animated: a tween on the view reaches the same request frame by frame.
    view->setZoomScale(3, true);
    frames(12);
    EXPECT_FLOAT_EQ(1, view->getZoomScale());
    EXPECT_GE(delegate.zooms, 5);

    // A pinch: the scene routes one finger to a one-by-one node, so the second one is handed
    // to the view as its touch dispatcher would.
    delegate.zooms = 0;
    CCTouch* a = finger(150, 150);
    CCTouch* b = finger(250, 150);
    EXPECT_TRUE(view->ccTouchBegan(a, nullptr));
    EXPECT_TRUE(view->ccTouchBegan(b, nullptr));
    EXPECT_FALSE(view->isDragging());
    move(b, 290, 150);
    view->ccTouchMoved(b, nullptr);
    EXPECT_FLOAT_EQ(1, view->getZoomScale());
    EXPECT_EQ(1, delegate.zooms);
    view->ccTouchEnded(a, nullptr);
    view->ccTouchEnded(b, nullptr);
    EXPECT_FALSE(view->isDragging());

    // Once a drag has moved, a second finger is refused.
    CCTouch* c = finger(200, 160);
    EXPECT_TRUE(view->ccTouchBegan(c, nullptr));
    move(c, 200, 180);
    view->ccTouchMoved(c, nullptr);
    EXPECT_FALSE(view->ccTouchBegan(finger(220, 160), nullptr));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAnInvisibleViewAreRefused)
{
    EXPECT_FALSE(view->ccTouchBegan(finger(50, 160), nullptr));
    EXPECT_FALSE(view->ccTouchBegan(finger(200, 270), nullptr));
    view->setVisible(false);
    EXPECT_FALSE(view->ccTouchBegan(finger(200, 160), nullptr));
    view->setVisible(true);
    CCTouch* t = finger(200, 160);
    EXPECT_TRUE(view->ccTouchBegan(t, nullptr));
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, NegativeScalesStillGiveAPositiveViewRectangle)
{
    struct Case
    {
        float sx, sy, parentX, parentY;
        CCRect expect;
    };
    const Case cases[] = {
        {-1, 1, 1, 1, CCRect(-100, 50, 200, 100)},
        {1, -1, 1, 1, CCRect(100, -50, 200, 100)},
        {1, 1, -2, 1, CCRect(-600, 50, 400, 100)},
        {-1, -1, -1, 2, CCRect(-100, -100, 200, 200)},
    };
    for (const Case& c : cases)
    {
        CCNode* parent = CCNode::create();
        parent->setScaleX(c.parentX);
        parent->setScaleY(c.parentY);
        CCScrollView* v = CCScrollView::create(CCSize(200, 100));
        v->ignoreAnchorPointForPosition(false);
        v->setAnchorPoint(CCPoint(0, 0));
        v->setPosition(CCPoint(100, 50));
        v->setScaleX(c.sx);
        v->setScaleY(c.sy);
        parent->addChild(v);
        const CCRect r = v->getViewRect();
        EXPECT_TRUE(r.equals(c.expect)) << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", "
                                        << r.size.height;
    }
}

TEST_F(ScrollViewTest, HandlerIdsAreReleasedWhenReplacedRemovedOrTheViewDies)
{
    view->registerScriptHandler(11, CCScrollView::kScrollViewScroll);
    view->registerScriptHandler(11, CCScrollView::kScrollViewScroll);
    EXPECT_TRUE(released().empty());
    view->registerScriptHandler(12, CCScrollView::kScrollViewScroll);
    view->registerScriptHandler(13, CCScrollView::kScrollViewZoom);
    EXPECT_EQ(12, view->getScriptHandler(CCScrollView::kScrollViewScroll));
    view->unregisterScriptHandler(CCScrollView::kScrollViewZoom);
    view->unregisterScriptHandler(CCScrollView::kScrollViewZoom);
    EXPECT_EQ(0, view->getScriptHandler(CCScrollView::kScrollViewZoom));
    EXPECT_EQ((std::vector<int>{11, 13}), released());
    engine->clear();
    view->removeFromParent();
    CCPoolManager::purgePoolManager();
    EXPECT_EQ((std::vector<int>{12}), released());
}

/** Reads the scissor state while it draws. */
class ScissorProbe : public CCNode
{
public:
    void draw() override
    {
        enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv(GL_SCISSOR_BOX, box);
    }
    bool enabled = false;
    GLint box[4] = {0, 0, 0, 0};
};

using ScrollViewClipTest = GLViewDrawTest;

TEST_F(ScrollViewClipTest, NestedViewsClipToTheIntersectionAndRestoreTheOuterBox)
{
    struct Case
    {
        CCPoint inner;  // in the outer container
        std::vector<GLint> box;
        std::vector<Px> red, green, grey;
    };
    const Case cases[] = {
        // Outer clip (8, 8)-(40, 40), inner (32, 32)-(64, 64): they share (32, 32)-(40, 40).
        {CCPoint(24, 24), {32, 32, 8, 8}, {{35, 35}, {38, 38}}, {{20, 20}, {30, 38}}, {{44, 44}, {4, 4}, {50, 20}}},
        // An inner view wholly outside draws under the outer box unchanged: its content shows
        // in the outer view, not beyond it.
        {CCPoint(40, 0), {8, 8, 32, 32}, {{20, 20}, {38, 38}}, {}, {{52, 20}, {44, 44}}},
    };
    for (const Case& c : cases)
    {
        clearSurface();
        CCScrollView* outer = CCScrollView::create(CCSize(32, 32));
        outer->setPosition(CCPoint(8, 8));
        outer->addChild(filledRect(-100, -100, 100, 100, kGreenF), -1);
        CCScrollView* inner = CCScrollView::create(CCSize(32, 32));
        inner->setPosition(c.inner);
        inner->addChild(filledRect(-100, -100, 100, 100, kRedF));
        ScissorProbe* probe = new ScissorProbe();
        probe->autorelease();
        inner->addChild(probe);
        outer->addChild(inner);
        outer->visit();
        EXPECT_TRUE(probe->enabled);
        EXPECT_EQ(c.box, std::vector<GLint>(probe->box, probe->box + 4));
        expectPixels(c.red, kRed, {});
        expectPixels(c.green, kGreen, c.grey);
        EXPECT_EQ(GL_FALSE, glIsEnabled(GL_SCISSOR_TEST));
    }
}

TEST_F(ScrollViewClipTest, AViewThatDoesNotClipDrawsEverything)
{
    CCScrollView* v = CCScrollView::create(CCSize(16, 16));
    v->setClippingToBounds(false);
    v->addChild(filledRect(0, 0, 48, 48, kRedF));
    v->visit();
    expectPixels({{8, 8}, {40, 40}}, kRed, {{56, 56}});
    EXPECT_EQ(GL_FALSE, glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
