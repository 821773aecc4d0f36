/*
 * Runs a frame clock by hand through a subclass that counts handler calls and exposes its
 * counters. Seconds go in and come out as frames, 60 to the second, and as the share of the
 * current phase that is done. Updates have no effect until play is called.
 */
#include "extensions/Studio/Armature/animation/CCProcessBase.h"

#include <gtest/gtest.h>

using namespace lantern::extension;

namespace {

/** A clock whose handler counts its calls. */
class Clock : public CCProcessBase
{
public:
    void updateHandler() override { handled++; }
    // Puts the clock into a phase directly, so that a jump can be tried from the middle of a
    // transition.
    void setPhase(int phaseFrames, int loopFrames)
    {
        m_nPhaseFrames = phaseFrames;
        m_nLoopFrames = loopFrames;
    }
    float frame() const { return m_fCurrentFrame; }
    int phase() const { return m_nPhaseFrames; }
    int handled = 0;
};

TEST(ProcessBaseTest, StepsCountFramesOfTheCurrentPhase)
{
    struct Case
    {
        const char* name;
        int durationTo;
        float scale;
        float dt;
        int steps;
        float frame;
        float percent;
        int handled;
    };
    // One second is 60 of 100 frames, or 0.6, while 1.01 s is dropped without a handler call. 0.2
    // s is 12 frames of a 10-frame phase: the percent is 1.2, then the frame wraps to 2.
    const Case cases[] = {
        {"a second is a step", 100, 1, 1.0f, 1, 60, 0.6f, 1},
        {"more than a second is dropped", 100, 1, 1.01f, 1, 0, 0, 0},
        {"scale doubles the advance", 100, 2, 1 / 60.0f, 3, 6, 0.06f, 3},
        {"no transition ends it at once", 0, 1, 1 / 60.0f, 1, 0, 1, 1},
        {"the percent is taken before the wrap", 10, 1, 0.2f, 1, 2, 1.2f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clock clock;
        clock.update(1 / 60.0f);
        EXPECT_EQ(0, clock.handled);  // a fresh clock is complete and paused
        clock.setRawDuration(10);
        clock.setProcessScale(c.scale);
        clock.play(c.durationTo, 0, 0, 0);
        for (int i = 0; i < c.steps; i++)
            clock.update(c.dt);
        EXPECT_NEAR(c.frame, clock.frame(), 1e-3);
        EXPECT_NEAR(c.percent, clock.getCurrentPercent(), 1e-4);
        EXPECT_EQ(c.handled, clock.handled);
    }
}

TEST(ProcessBaseTest, FrameIndexAndJumps)
{
    Clock clock;
    clock.setRawDuration(10);
    clock.setCurrentPercent(0.55f);
    // Ten frames have indexes 0 to 9: 0.55 * 9 = 4.95, cut to 4.
    EXPECT_EQ(4, clock.getCurrentFrameIndex());

    clock.setLoopType(LOOP_REPEAT_TRANSITION);
    clock.setPhase(5, 30);
    // The jump ends the transition: the loop type takes its plain form and the phase takes the 30
    // loop frames.
    clock.gotoFrame(7);
    EXPECT_EQ(LOOP_REPEAT, clock.getLoopType());
    EXPECT_EQ(30, clock.phase());
    clock.setLoopType(LOOP_ONCE_TRANSITION);
    clock.gotoFrame(7);
    EXPECT_EQ(LOOP_ONCE, clock.getLoopType());

    clock.play(1, 0, 0, 0);
    clock.pause();
    clock.update(1 / 60.0f);
    EXPECT_EQ(0, clock.handled);
    clock.resume();
    clock.update(1 / 60.0f);
    EXPECT_EQ(1, clock.handled);
    clock.stop();
    clock.update(1 / 60.0f);
    EXPECT_EQ(1, clock.handled);
}

}  // namespace
