/*
 * Checks the caller that drives the director's frames from the host main loop: how seconds become
 * a refresh count, that only one frame timer exists, and which clock sets the director's delta
 * time. Some tests turn the loop and count firings; others call doCaller directly, under a
 * headless GL context, to look at single frames. Caller and loop are process-wide, so each test
 * starts from a reset, headless loop and destroys the caller at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/HostMainLoop.h"
#include "support/HeadlessGL.h"

using namespace lantern;

namespace {

class CCDirectorCallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop().reset();
        loop().setHeadless(true);
    }
    void TearDown() override
    {
        // Destroying the caller takes its frame timer off the loop, so this comes before the loop
        // is reset.
        CCDirectorCaller::destroy();
        loop().reset();
        CCPoolManager::sharedPoolManager()->purgePoolManager();
    }
    static host::HostMainLoop& loop() { return host::HostMainLoop::shared(); }
};

}  // namespace

TEST_F(CCDirectorCallerTest, IntervalIsRefreshesPerFrameAtLeastOne)
{
    // The interval counts whole refreshes at 60 per second: 0.25 * 60 = 15, while 0.02 * 60 = 1.2
    // counts as 1. Anything below one refresh, zero and negative values included, is raised to 1.
    const struct { double seconds; int interval; } cases[] = {
        {1.0 / 60, 1}, {0.25, 15}, {0.1, 6}, {1.0 / 30, 2}, {0.02, 1},
        {0.001, 1}, {0, 1}, {-1, 1},
    };
    for (const auto& c : cases) {
        CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(c.seconds);
        EXPECT_EQ(c.interval, CCDirectorCaller::sharedDirectorCaller()->interval()) << c.seconds;
        EXPECT_EQ(c.interval, loop().frameInterval()) << c.seconds;
    }
}

TEST_F(CCDirectorCallerTest, StartingTwiceKeepsOneTimerAndDestroyStopsIt)
{
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->startMainLoop();
    caller->startMainLoop();
    loop().turn();
    EXPECT_EQ(1, loop().framesFired());  // one timer: one firing per turn

    CCDirectorCaller::destroy();
    EXPECT_FALSE(loop().hasFrameTimer());
    loop().turn();
    EXPECT_EQ(1, loop().framesFired());
}

TEST_F(CCDirectorCallerTest, HeadlessRunFiresTheFrameCountAndRunsPostedWorkOnItsThread)
{
    CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    std::thread::id ranOn;
    std::thread poster([&] { loop().post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the work is queued before run starts; it must then execute on
    // the thread that calls run, not on the one that posted it.
    poster.join();
    loop().run(5);
    EXPECT_EQ(5, loop().framesFired());
    EXPECT_EQ(std::this_thread::get_id(), ranOn);
}

TEST_F(CCDirectorCallerTest, WindowedTimerWaitsForItsRefreshes)
{
    loop().setHeadless(false);
    int fired = 0;
    loop().setFrameTimer([&] { ++fired; }, 6);  // ten per second
    loop().turn();
    EXPECT_EQ(0, fired);  // the first deadline is a tenth of a second away
    // The test does not sleep here, so the windowed turns themselves must take time: 50 of them
    // have to span the tenth of a second.
    for (int i = 0; i < 50 && fired == 0; ++i) {
        loop().turn();
    }
    EXPECT_EQ(1, fired);
}

TEST_F(CCDirectorCallerTest, FixedDeltaTimeDrivesTheDirectorsClock)
{
    test::HeadlessGL gl(16, 16);
    ASSERT_TRUE(gl.ok());
    CCDirector* director = CCDirector::sharedDirector();
    director->startAnimation();
    loop().setFixedDeltaTime(0.02);
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->doCaller();  // switches the director to the fixed clock
    // The delta is read only after this second call, when both ends of the step come from the
    // fixed clock.
    caller->doCaller();
    EXPECT_NEAR(0.02, director->getDeltaTime(), 1e-6);
    caller->doCaller();
    EXPECT_NEAR(0.02, director->getDeltaTime(), 1e-6);

    // A paused director asks for a slower frame rate; the driver follows it.
    director->pause();
    caller->doCaller();
    // 15 refreshes are a quarter of a second, so a paused director runs at four frames per second.
    // The caller picks up the change in doCaller, not at the moment of pause or resume.
    EXPECT_EQ(15, caller->interval());
    director->resume();
    caller->doCaller();
    EXPECT_EQ(1, caller->interval());
    // The shared director outlives this test and would otherwise go on using the clock installed
    // here.
    director->setFrameClock(nullptr);
}

// Headless, each frame steps by the director's interval as it is then, not by the whole
// refreshes the frame timer waits (0.0333 s would be one refresh, 1/60 s); a fixed delta wins.
TEST_F(CCDirectorCallerTest, HeadlessFramesStepByTheDirectorsCurrentInterval)
{
    test::HeadlessGL gl(16, 16);
    ASSERT_TRUE(gl.ok());
    CCDirector* director = CCDirector::sharedDirector();
    director->startAnimation();
    loop().setStepByAnimationInterval(true);
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    // A fixed value of 0 means none is set, so those rows step by the interval itself: 1/45 s
    // stays 0.0222 although it is 1.33 refreshes. In the last row 0.02 replaces 1/30.
    const struct { double interval; double fixed; double step; } cases[] = {
        {1.0 / 60, 0, 1.0 / 60}, {1.0 / 30, 0, 1.0 / 30}, {0.0333, 0, 0.0333}, {1.0 / 45, 0, 1.0 / 45},
        {1.0 / 24, 0, 1.0 / 24}, {1.0 / 30, 0.02, 0.02},
    };
    for (const auto& c : cases) {
        loop().setFixedDeltaTime(c.fixed);
        director->setAnimationInterval(c.interval);
        // Two frames per row, so the delta read below belongs to a step taken wholly under the
        // row's settings.
        caller->doCaller();
        caller->doCaller();
        EXPECT_NEAR(c.step, director->getDeltaTime(), 1e-6) << c.interval << " " << c.fixed;
    }
    director->setFrameClock(nullptr);
}
