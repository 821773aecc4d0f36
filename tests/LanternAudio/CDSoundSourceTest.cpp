/*
 * Exercises one sound source that is held by a test: its properties, transport calls, mute and
 * enable switches, and the lock that keeps engine playback away from it. The fixture supplies the
 * engine and the source, and a test that redefines the groups takes a new source afterwards. Where
 * the wrapper may report something other than what is heard, as with a muted gain, the value is
 * also read from OpenAL.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/AudioTestSupport.h"
#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/CDSoundSource.h"

using namespace LanternAudio;

namespace {

class SoundSourceTest : public lantern::test::SoundSourceFixture
{
protected:
    // Reads the gain OpenAL applies to the source. It differs from source->gain() while the source
    // is muted.
    float alGain()
    {
        ALfloat gain = -1;
        alGetSourcef(source->sourceId(), AL_GAIN, &gain);
        return gain;
    }
};

TEST_F(SoundSourceTest, StartsNeutralAndRoundTripsItsProperties)
{
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->pan(), 0.0f);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
    EXPECT_FALSE(source->looping());
    EXPECT_EQ(source->soundId(), 0);
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 0.5f);

    source->setPitch(1.5f);
    source->setPan(-0.75f);
    source->setLooping(true);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->pan(), -0.75f);
    EXPECT_TRUE(source->looping());
    EXPECT_EQ(source->lastError(), AL_NO_ERROR);
}

TEST_F(SoundSourceTest, TransportAndSoundChanges)
{
    // Looping rules out a natural end, so the later changes of isPlaying() come from the calls
    // under test.
    source->setLooping(true);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->pause());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->rewind());
    EXPECT_TRUE(source->play());

    // Changing the sound stops the source; a buffer that cannot attach keeps the old one.
    source->setSoundId(1);
    EXPECT_EQ(source->soundId(), 1);
    EXPECT_FALSE(source->isPlaying());
    // Id 5000 has no buffer to attach, so the source stays on sound 1 instead of being left empty.
    source->setSoundId(5000);
    EXPECT_EQ(source->soundId(), 1);
    EXPECT_TRUE(source->stop());

    // Unloading the attached buffer detaches it.
    EXPECT_TRUE(engine->unloadBuffer(1));
    // Starts at -1 because 0 is the expected answer, and a failed query must not look like a
    // detached buffer.
    ALint attached = -1;
    alGetSourcei(source->sourceId(), AL_BUFFER, &attached);
    EXPECT_EQ(attached, 0);
}

TEST_F(SoundSourceTest, MutedGainIsKeptForUnmute)
{
    source->setGain(0.8f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(alGain(), 0.0f);
    // The new gain is remembered at once but reaches OpenAL when the mute ends.
    source->setGain(0.4f);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    EXPECT_FLOAT_EQ(alGain(), 0.0f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(alGain(), 0.4f);

    source->setGain(0.8f);
    source->setMute(true);
    // The second mute must not save the silenced gain of 0 over the real one, or unmuting would
    // restore 0 instead of 0.8.
    source->setMute(true);
    source->setMute(false);
    EXPECT_FLOAT_EQ(alGain(), 0.8f);
}

TEST_F(SoundSourceTest, DisabledSourceDoesNotPlayAndDisablingStopsIt)
{
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // A disabled source reports the refusal through its return value and stays silent.
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    EXPECT_TRUE(source->play());
}

TEST_F(SoundSourceTest, HeldSourceIsNeverTakenByEnginePlaybackUntilReleased)
{
    const int groups[] = {2, 30};
    engine->defineSourceGroups(groups, 2);
    // The source is taken after the groups are redefined, so that it belongs to the two-source
    // group 0.
    ASSERT_TRUE(takeSource());
    const ALuint held = source->sourceId();
    // Three plays are more than one full turn of a two-source group, so the rotation passes the
    // held source and must skip it.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(engine->playSound(1, 0, 1, 0, 1, false), held);
    // The other source of the group is locked too: nothing is left.
    CDSoundSource* second = engine->soundSourceForSound(0, 0);
    ASSERT_NE(second, nullptr);
    // Retaining before the drain keeps second, and with it the lock, alive.
    second->retain();
    lantern::test::drainPool();
    EXPECT_EQ(engine->playSound(1, 0, 1, 0, 1, false), kCDNoFreeSource);
    second->release();
    // Giving up the last lock makes the source available to the engine again; the pointer is
    // cleared because the test no longer holds a reference.
    source->release();
    source = nullptr;
    EXPECT_NE(engine->playSound(1, 0, 1, 0, 1, false), kCDNoFreeSource);
}

}  // namespace
