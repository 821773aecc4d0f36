/*
 * Drives the GL view the way a platform window would, by setting a frame size, choosing a design
 * resolution and feeding in raw touches, and checks what reaches the director, OpenGL and a touch
 * delegate. The design resolution decides the scales and the viewport, and those in turn convert
 * scissor rectangles and touch positions between surface pixels and design points. The frame size
 * must therefore be set first, then the design size, before points are converted. The director is
 * shared by the process, so each test ends it and deletes its own view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "platform/CCGL.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/EGLTouchDelegate.h"

using namespace lantern;

namespace {

/** A GL view installed in the director over a headless surface, with its frame size set by hand. */
class ViewProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        view = new CCEGLView();
        view->setSurface(gl.surface());
        CCDirector::sharedDirector()->setOpenGLView(view);
    }
    // The director holds the view installed in SetUp, so it is ended and run once more before the
    // view is deleted. The headless surface is a member and outlives this method, which keeps GL
    // available during the cleanup.
    void TearDown() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->end();
        director->mainLoop();
        delete view;
        CCPoolManager::purgePoolManager();
    }

    lantern::test::HeadlessGL gl{64, 64};
    // Starts null so that the delete in TearDown does nothing if SetUp stops before the view is
    // made.
    CCEGLView* view = nullptr;
};

// One row of expected results for a 640 x 1136 frame and a requested design of 640 x 960. designW
// and designH are the design size after the call, which the fixed-height and fixed-width policies
// may change.
struct PolicyCase
{
    ResolutionPolicy policy;
    float scaleX, scaleY;
    float designW, designH;
    CCRect viewport;
    float visibleW, visibleH;
    float originX, originY;
    int glViewport[4];  // setViewPortInPoints over the whole design area
};

TEST_F(ViewProtocolTest, PoliciesGiveScalesViewportAndVisibleArea)
{
    // The plain ratios are 640 / 640 = 1 and 1136 / 960 = 1.18333. No-border takes the larger for
    // both axes: the width becomes 757.333, starts at (640 - 757.333) / 2 = -58.667, and shows 640
    // / 1.18333 = 540.845 design points from 49.578 on. Show-all takes the smaller and leaves bars
    // of (1136 - 960) / 2 = 88. Fixed height rounds the design width 540.845 up to 541. The GL
    // viewport drops fractions toward zero, so -58.667 becomes -58.
    const PolicyCase cases[] = {
        {kResolutionExactFit, 1, 1.18333f, 640, 960, CCRect(0, 0, 640, 1136), 640, 960, 0, 0, {0, 0, 640, 1136}},
        {kResolutionNoBorder, 1.18333f, 1.18333f, 640, 960, CCRect(-58.667f, 0, 757.333f, 1136), 540.845f, 960,
         49.578f, 0, {-58, 0, 757, 1136}},
        {kResolutionShowAll, 1, 1, 640, 960, CCRect(0, 88, 640, 960), 640, 960, 0, 0, {0, 88, 640, 960}},
        {kResolutionFixedHeight, 1.18333f, 1.18333f, 541, 960, CCRect(-0.092f, 0, 640.183f, 1136), 541, 960, 0, 0,
         {0, 0, 640, 1136}},
        {kResolutionFixedWidth, 1, 1, 640, 1136, CCRect(0, 0, 640, 1136), 640, 1136, 0, 0, {0, 0, 640, 1136}},
        // A number outside the policies (from a script) scales like exact fit and is kept.
        {(ResolutionPolicy)9, 1, 1.18333f, 640, 960, CCRect(0, 0, 640, 1136), 640, 960, 0, 0, {0, 0, 640, 1136}},
    };
    for (const PolicyCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "policy " << c.policy);
        view->setFrameSize(640, 1136);
        // The requested size is passed afresh for each case, because the fixed policies replace
        // the stored design size with their own.
        view->setDesignResolutionSize(640, 960, c.policy);
        EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-4);
        EXPECT_EQ(view->getDesignResolutionSize().width, c.designW);
        EXPECT_EQ(view->getDesignResolutionSize().height, c.designH);
        const CCRect& vp = view->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3);
        EXPECT_NEAR(view->getVisibleSize().width, c.visibleW, 1e-3);
        EXPECT_NEAR(view->getVisibleSize().height, c.visibleH, 1e-3);
        EXPECT_NEAR(view->getVisibleOrigin().x, c.originX, 1e-3);
        EXPECT_NEAR(view->getVisibleOrigin().y, c.originY, 1e-3);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);

        // The director took the design size as its window and set its viewport through the view.
        CCDirector* director = CCDirector::sharedDirector();
        EXPECT_EQ(director->getWinSize().width, c.designW);
        EXPECT_EQ(director->getWinSize().height, c.designH);
        GLint actual[4];
        glGetIntegerv(GL_VIEWPORT, actual);
        // Copying both arrays into vectors compares all four numbers at once and prints them if
        // they differ.
        EXPECT_EQ(std::vector<int>(actual, actual + 4), std::vector<int>(c.glViewport, c.glViewport + 4));
    }
}

// A valid show-all setup is made first, so that a rejected call has something to damage. Width 0
// is ignored, and the unknown policy is logged and ignored, leaving the design size, viewport and
// director window as they were.
TEST_F(ViewProtocolTest, ZeroSizeAndUnknownPolicyChangeNothing)
{
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 960, kResolutionShowAll);
    view->setDesignResolutionSize(0, 960, kResolutionShowAll);
    lantern::test::StdoutCapture capture;
    view->setDesignResolutionSize(320, 480, kResolutionUnKnown);
    EXPECT_NE(capture.finish().find("should set resolutionPolicy"), std::string::npos);
    EXPECT_EQ(view->getDesignResolutionSize().width, 640);
    EXPECT_EQ(view->getViewPortRect().origin.y, 88);
    EXPECT_EQ(CCDirector::sharedDirector()->getWinSize().height, 960);
}

TEST_F(ViewProtocolTest, ScissorRoundTripsThroughDesignPointsAndNamesAreCut)
{
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(320, 480, kResolutionShowAll);  // scale 2, bars of 88
    glEnable(GL_SCISSOR_TEST);
    // In surface pixels this is x = 10 * 2 = 20, y = 20 * 2 + 88 = 128 and a size of 200 x 100.
    // getScissorRect must undo both the scale and the bar to return the same points.
    view->setScissorInPoints(10, 20, 100, 50);
    EXPECT_TRUE(view->isScissorEnabled());
    const CCRect r = view->getScissorRect();
    EXPECT_FLOAT_EQ(r.origin.x, 10);
    EXPECT_FLOAT_EQ(r.origin.y, 20);
    EXPECT_FLOAT_EQ(r.size.width, 100);
    EXPECT_FLOAT_EQ(r.size.height, 50);
    // The view reports the GL state itself, so switching the test off directly in GL is enough to
    // change its answer.
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(view->isScissorEnabled());

    // Names keep their first 49 characters, and an empty name is ignored, so the cut name survives
    // the second call.
    view->setViewName(std::string(60, 'n').c_str());
    EXPECT_EQ(std::string(view->getViewName()), std::string(49, 'n'));
    view->setViewName("");
    EXPECT_EQ(std::string(view->getViewName()), std::string(49, 'n'));
}

/** Keeps, per phase, the ids of each delivered set, and each touch's latest view location by id
 *  (a set's order is its own, not the order of the fingers). */
class RecordingTouchDelegate : public EGLTouchDelegate
{
public:
    void touchesBegan(CCSet* touches, CCEvent*) override { record("began", touches); }
    void touchesMoved(CCSet* touches, CCEvent*) override { record("moved", touches); }
    void touchesEnded(CCSet* touches, CCEvent*) override { record("ended", touches); }
    void touchesCancelled(CCSet* touches, CCEvent*) override { record("cancelled", touches); }

    // Turns a delivered set into one line such as "began 0 1 2". An empty set leaves just the
    // phase word, which lets a test tell an empty delivery from none at all.
    void record(const char* phase, CCSet* touches)
    {
        std::vector<int> ids;
        for (CCSetIterator it = touches->begin(); it != touches->end(); ++it)
        {
            CCTouch* touch = static_cast<CCTouch*>(*it);
            ids.push_back(touch->getID());
            locations[touch->getID()] = touch->getLocationInView();
        }
        // Sorting makes the text independent of the set's own order, so the expected strings can
        // list ids in ascending order.
        std::sort(ids.begin(), ids.end());
        std::string text = phase;
        for (int id : ids)
        {
            text += " " + std::to_string(id);
        }
        calls.push_back(text);
    }

    std::vector<std::string> calls;
    std::map<int, CCPoint> locations;
};

// The platform's finger ids 100 to 105 are mapped to touch ids 0 to 4. A slot is held from begin
// until end or cancel, and is then given to the next new finger.
TEST_F(ViewProtocolTest, TouchIdsTakeTheLowestFreeSlotAndASixthFingerIsIgnoredForItsLife)
{
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(320, 480, kResolutionShowAll);
    RecordingTouchDelegate delegate;
    view->setTouchDelegate(&delegate);

    int ids[] = {100, 101, 102, 103, 104, 105};
    float xs[] = {20, 40, 60, 80, 100, 120};
    float ys[] = {288, 288, 288, 288, 288, 288};
    {
        lantern::test::StdoutCapture capture;
        view->handleTouchesBegin(6, ids, xs, ys);
        EXPECT_NE(capture.finish().find("The touches is more than MAX_TOUCHES, nUnusedIndex = -1"), std::string::npos);
    }
    // All accepted fingers of one begin call arrive in a single set, and the sixth (105) is left
    // out of it.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began 0 1 2 3 4"}));
    // Surface pixels to design points: (x - 0) / 2, (y - 88) / 2.
    const CCPoint fifth = delegate.locations[4];
    EXPECT_TRUE(fifth.equals(CCPoint(50, 100))) << fifth.x << "," << fifth.y;

    delegate.calls.clear();
    {
        lantern::test::StdoutCapture capture;
        // Finger 105 never got a slot, so its later move and end find no touch to update; both are
        // logged with a count of 0.
        int sixth[] = {105};
        view->handleTouchesMove(1, sixth, xs, ys);
        view->handleTouchesEnd(1, sixth, xs, ys);
        const std::string out = capture.finish();
        EXPECT_NE(out.find("if the index doesn't exist, it is an error"), std::string::npos);
        EXPECT_NE(out.find("touchesMoved: count = 0"), std::string::npos);
        EXPECT_NE(out.find("touchesEnded or touchesCancel: count = 0"), std::string::npos);
    }
    // An unmapped move sends nothing; an unmapped end still sends an empty set.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ended"}));

    delegate.calls.clear();
    // Finger 101 held slot 1. Ending it frees that slot, and newcomer 200 takes it because slots
    // 0, 2, 3 and 4 are still in use.
    int second[] = {101};
    view->handleTouchesEnd(1, second, xs, ys);
    int newcomer[] = {200};
    view->handleTouchesBegin(1, newcomer, xs, ys);
    view->handleTouchesBegin(1, newcomer, xs, ys);  // a repeated begin is ignored
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ended 1", "began 1"}));

    delegate.calls.clear();
    // These fingers hold slots 0, 2, 3, 4 and 1 in this order, so together they cover all five.
    // Cancelling them releases every slot.
    int rest[] = {100, 102, 103, 104, 200};
    view->handleTouchesMove(5, rest, xs, ys);
    view->handleTouchesCancel(5, rest, xs, ys);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"moved 0 1 2 3 4", "cancelled 0 1 2 3 4"}));

    // Every slot is free again.
    delegate.calls.clear();
    view->handleTouchesBegin(1, ids, xs, ys);
    view->handleTouchesEnd(1, ids, xs, ys);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began 0", "ended 0"}));
    // The delegate is a local object held by pointer, so it is detached before it goes out of
    // scope and before TearDown runs the director again.
    view->setTouchDelegate(nullptr);
}

}  // namespace
