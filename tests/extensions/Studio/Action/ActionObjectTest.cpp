#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/Action/ActionPlayerFixture.h"

namespace lantern {
namespace test {
namespace {

class ActionObjectTest : public ActionPlayerFixture
{
};

const Shown kFrame0 = {0, 0, 1, 1, 0, 255, 255, 255, 255};
const Shown kFrame10 = {100, 0, 2, 2, 90, 0, 255, 0, 0};
const Shown kFrame30 = {100, 200, 1, 3, 30, 128, 0, 0, 255};

TEST_F(ActionObjectTest, PlayingRunsEveryKindThroughItsKeyFramesInBothForms)
{
    // Frames of 0.125 s; the first step after play is the actions' first tick (time 0), so
    // frame k shows time (k - 1) * 0.125. The first key frame takes no time: 1.0 s to frame
    // 10, then 2.0 s to frame 30.
    const struct
    {
        int frame;
        Shown want;
    } checks[] = {
        {1, kFrame0},
        {5, {50, 0, 1.5f, 1.5f, 45, 127, 255, 127, 127}},
        {9, kFrame10},
        {17, {100, 100, 1.5f, 2.5f, 60, 64, 127, 0, 127}},
        {25, kFrame30},
    };
    for (Form form : {Form::Json, Form::Binary})
    {
        ASSERT_TRUE(load(form, "panel.json", threeKeyAnimation(false), root)) << formName(form);
        ActionObject* a = action("panel.json", "Animation0");
        ASSERT_NE(a, nullptr) << formName(form);
        EXPECT_FLOAT_EQ(a->getUnitTime(), 0.1f);
        mover->setPosition(CCPoint(10, 10));
        a->play();
        expectShown(mover, kFrame0, std::string(formName(form)) + " at play");
        int at = 0;
        for (const auto& c : checks)
        {
            frames(c.frame - at);
            at = c.frame;
            expectShown(mover, c.want, std::string(formName(form)) + " frame " + std::to_string(c.frame));
        }
        EXPECT_EQ(mover->numberOfRunningActions(), 0u) << formName(form);
        frames(4);
        expectShown(mover, kFrame30, std::string(formName(form)) + " after the pass");
        a->stop();
    }
}

TEST_F(ActionObjectTest, LoopingReplaysFromTimeZeroOnceEveryNodeHasFinished)
{
    for (bool loop : {false, true})
    {
        ASSERT_TRUE(load(Form::Json, "panel.json", threeKeyAnimation(loop), root));
        ActionObject* a = action("panel.json", "Animation0");
        a->play();
        // Frame 25 ends the 3 s pass; the check that follows it in the same frame replays.
        frames(24);
        EXPECT_NEAR(mover->getPositionY(), 187.5, 1e-3);  // time 2.875
        frames(1);
        const std::string label = loop ? "looping" : "once";
        if (loop)
        {
            expectShown(mover, kFrame0, label + " replayed");
            EXPECT_EQ(mover->numberOfRunningActions(), 1u);
            frames(3);  // first tick, then 0.25 s into the move to frame 10
            EXPECT_NEAR(mover->getPositionX(), 25, 1e-3) << label;
        }
        else
        {
            expectShown(mover, kFrame30, label + " ended");
            frames(3);
            expectShown(mover, kFrame30, label + " stays");
        }
        a->stop();
    }
}

TEST_F(ActionObjectTest, StopEndsTheRunAndTheCheck)
{
    ASSERT_TRUE(load(Form::Json, "panel.json", threeKeyAnimation(true), root));
    ActionObject* a = action("panel.json", "Animation0");
    frames(1);  // the pool lets go of the new objects
    const unsigned int held = a->retainCount();
    a->play();
    EXPECT_EQ(a->retainCount(), held + 1) << "the scheduler holds the object while the check runs";
    frames(5);
    a->stop();
    EXPECT_EQ(a->retainCount(), held);
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);
    const Shown stopped = shown(mover);
    frames(30);
    expectShown(mover, stopped, "stopped");

    // A pass that has ended keeps its check until stop or the next play.
    ASSERT_TRUE(load(Form::Json, "panel.json", threeKeyAnimation(false), root));
    ActionObject* once = action("panel.json", "Animation0");
    frames(1);
    once->play();
    frames(40);
    EXPECT_EQ(once->retainCount(), held + 1);
    once->play();
    EXPECT_EQ(once->retainCount(), held + 1);
    once->stop();
    EXPECT_EQ(once->retainCount(), held);
}

TEST_F(ActionObjectTest, UpdateToFrameByTimeShowsTheStateWithoutPlaying)
{
    ASSERT_TRUE(load(Form::Binary, "panel.csb", threeKeyAnimation(false), root));
    ActionObject* a = action("panel.csb", "Animation0");
    a->updateToFrameByTime(1.5f);
    EXPECT_FLOAT_EQ(a->getCurrentTime(), 1.5f);
    // Frame 15: a quarter of the way from frame 10 to frame 30.
    expectShown(mover, {100, 50, 1.75f, 2.25f, 75, 32, 191, 0, 63}, "frame 15");
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);
    frames(10);
    EXPECT_NEAR(mover->getPositionY(), 50, 1e-3);
}

}  // namespace
}  // namespace test
}  // namespace lantern
