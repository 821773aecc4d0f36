/*
 * Steps each property modifier by hand with modify(t) and reads the outcome back from the sound
 * source or the engine, so no timer is involved. A linear modifier writes start + (end - start) *
 * t to its target, and a stop flag decides whether reaching the end also stops playback. The
 * modifiers are made with new and released by the test that made them, while the source and engine
 * come from the shared fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/AudioTestSupport.h"
#include "LanternAudio/CDFloatInterpolator.h"
#include "LanternAudio/CDSoundEngineFader.h"
#include "LanternAudio/CDSoundSource.h"
#include "LanternAudio/CDSoundSourceFader.h"
#include "LanternAudio/CDSoundSourcePanner.h"
#include "LanternAudio/CDSoundSourcePitchBender.h"

using namespace LanternAudio;

namespace {

class PropertyModifierTest : public lantern::test::SoundSourceFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next line already uses source.
        SoundSourceFixture::SetUp();
        // A looping source cannot run out during a test, so a stop seen later comes from a
        // modifier.
        source->setLooping(true);
    }
};

TEST_F(PropertyModifierTest, FaderRunsToItsEndAndStopsTheSource)
{
    ASSERT_TRUE(source->play());
    auto* fader = new CDSoundSourceFader(source, kCDInterpolationLinear, 1, 0);
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // A step beyond 1 is held at the end value: the gain is 0, not the -0.2 a straight line would
    // give.
    fader->modify(1.2f);
    EXPECT_FLOAT_EQ(source->gain(), 0.0f);
    EXPECT_FALSE(source->isPlaying());

    fader->setEndValue(0.2f);
    EXPECT_FLOAT_EQ(fader->endValue(), 0.2f);
    fader->modify(1);
    EXPECT_FLOAT_EQ(source->gain(), 0.2f);
    fader->setStartValue(0.6f);
    // Halfway from 0.6 to 0.2 is 0.6 - 0.4 * 0.5 = 0.4, so a changed start value takes effect on
    // the next step.
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    fader->setInterpolationType(kCDInterpolationSmoothStep);
    EXPECT_EQ(fader->interpolationType(), kCDInterpolationSmoothStep);
    fader->release();
}

TEST_F(PropertyModifierTest, EachModifierDrivesItsOwnProperty)
{
    ASSERT_TRUE(source->play());
    auto* panner = new CDSoundSourcePanner(source, kCDInterpolationLinear, -1, 1);
    auto* bender = new CDSoundSourcePitchBender(source, kCDInterpolationLinear, 1, 2);
    // A quarter of the way from -1 to 1 is -1 + 2 * 0.25 = -0.5.
    panner->modify(0.25f);
    bender->modify(0.5f);
    EXPECT_FLOAT_EQ(source->pan(), -0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    // Without stopTargetWhenComplete the end leaves the source playing.
    panner->modify(1);
    EXPECT_FLOAT_EQ(source->pan(), 1.0f);
    EXPECT_TRUE(source->isPlaying());
    panner->release();
    bender->release();

    // The source is still playing here, which makes it the witness for the engine-wide stop
    // checked below.
    auto* engineFader = new CDSoundEngineFader(engine.get(), kCDInterpolationLinear, 1, 0);
    engineFader->setStopTargetWhenComplete(true);
    engineFader->modify(0.75f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.25f);
    engineFader->modify(1);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
    engineFader->release();
}

TEST_F(PropertyModifierTest, ModifierKeepsItsTargetAlive)
{
    const unsigned int before = source->retainCount();
    auto* fader = new CDSoundSourceFader(source, kCDInterpolationLinear, 1, 0);
    // The modifier holds one reference of its own and gives it back when it is destroyed.
    EXPECT_EQ(source->retainCount(), before + 1);
    fader->release();
    EXPECT_EQ(source->retainCount(), before);
}

}  // namespace
