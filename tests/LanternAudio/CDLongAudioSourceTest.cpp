/*
 * Plays real music files through a long audio source and checks its state, its player and the
 * calls its delegate receives. The fixture supplies the engine, one source and a recorder as
 * delegate, while the interruption test makes its own channels to vary their state. End-of-file
 * calls arrive through the host main loop, so tests that expect or exclude them have to run that
 * loop. Some tests sleep briefly to let the playback position move.
 */
#include <gtest/gtest.h>

#include <thread>

#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDLongAudioSourceDelegate.h"
#include "LanternAudio/CDLongAudioSourceFader.h"
#include "LanternAudio/CDFloatInterpolator.h"
#include "platform/linux/HostAudioSession.h"
#include "platform/linux/HostMainLoop.h"
#include "support/AudioTestSupport.h"

using namespace LanternAudio;
using lantern::host::HostAudioSession;

namespace {

struct SourceRecorder : CDLongAudioSourceDelegate
{
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override
    {
        ++finished;
        // Compares the calling thread with the one that built the recorder, which is the test's
        // own thread. This shows whether the call was handed over from another thread.
        onMainThread = std::this_thread::get_id() == mainThread;
    }
    void cdAudioSourceFileDidChange(CDLongAudioSource*) override { ++changed; }
    int finished = 0;
    int changed = 0;
    bool onMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

class LongAudioSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lantern::host::HostMainLoop::shared().reset();
        // The session is shared by the process, so a delegate set by an earlier test could
        // otherwise react to interruptions made here.
        HostAudioSession::sharedInstance().setDelegate(nullptr);
        engine = lantern::test::makeEngine();
        source = new CDLongAudioSource();
        source->setDelegate(&recorder);
    }
    void TearDown() override
    {
        // The source is released while the engine and the recorder, its delegate, still exist.
        source->release();
        engine.reset();
        lantern::host::HostMainLoop::shared().reset();
    }

    lantern::test::EnginePtr engine;
    CDLongAudioSource* source = nullptr;
    SourceRecorder recorder;
};

TEST_F(LongAudioSourceTest, BeforeAnyLoadAndAfterAFailedLoadNothingPlays)
{
    EXPECT_EQ(source->state(), kCDLongSourceEmpty);
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->isPlaying());

    source->load("/nonexistent/track.ogg");
    // Loaded does not mean playable: a failed load reaches this state too, with no player and no
    // change call to the delegate. The null player is what tells the two apart.
    EXPECT_EQ(source->state(), kCDLongSourceLoaded);
    EXPECT_EQ(source->audioSourcePlayer(), nullptr);
    EXPECT_EQ(recorder.changed, 0);
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->resume());
    EXPECT_FALSE(source->stop());
    EXPECT_FALSE(source->isPlaying());
    // With no player to pass them on to, these setters still have to be accepted.
    source->setMute(true);
    source->setVolume(0.3f);
    source->setEnabled(false);
}

TEST_F(LongAudioSourceTest, LoadingTheSamePathAgainKeepsThePlayerPausedAndRewound)
{
    const std::string path = lantern::test::writeMusic("same.ogg", 0.5);
    source->load(path);
    lantern::host::StreamPlayer* player = source->audioSourcePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(recorder.changed, 1);
    source->play();
    // Lets the position move off zero, so that the zero read after the second load proves a
    // rewind.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    source->load(path);
    EXPECT_EQ(source->audioSourcePlayer(), player);
    // The same path keeps the same player, so the delegate is not told of a change. Playback still
    // stops, and the source is not left marked as paused.
    EXPECT_EQ(recorder.changed, 1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->paused());
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.0);

    source->load(lantern::test::writeMusic("other.wav", 0.3, false));
    EXPECT_NE(source->audioSourcePlayer(), nullptr);
    EXPECT_EQ(recorder.changed, 2);
}

TEST_F(LongAudioSourceTest, LoopsForeverPlaysPastTheEnd)
{
    source->load(lantern::test::writeMusic("forever.ogg", 0.2));
    source->setNumberOfLoops(-1);
    ASSERT_TRUE(source->play());
    // The condition is always false, so the main loop runs for the full 0.6 seconds, about three
    // lengths of the 0.2 second file.
    lantern::test::runMainLoopUntil([] { return false; }, 0.6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(recorder.finished, 0);
}

TEST_F(LongAudioSourceTest, PlayingOnceGivesOneEndOfFileCallOnTheMainThread)
{
    source->load(lantern::test::writeMusic("once.ogg", 0.2));
    source->setNumberOfLoops(0);
    ASSERT_TRUE(source->play());
    EXPECT_TRUE(lantern::test::runMainLoopUntil([&] { return recorder.finished > 0; }, 5));
    // The loop runs on after the first call, so that a second end-of-file call would be seen and
    // counted.
    lantern::test::runMainLoopUntil([] { return false; }, 0.2);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.onMainThread);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(LongAudioSourceTest, MuteHoldsAcrossLoadsAndUnmutingAppliesTheVolume)
{
    source->setMute(true);
    source->setVolume(0.7f);
    source->load(lantern::test::writeMusic("muted.ogg", 0.2));
    lantern::host::StreamPlayer* player = source->audioSourcePlayer();
    ASSERT_NE(player, nullptr);
    // Mute was set before there was a player, so loading has to apply it to the new one. Volume
    // set while muted is only remembered: the player stays at 0 until unmuting gives it the latest
    // value, 0.5, not the earlier 0.7.
    EXPECT_FLOAT_EQ(player->volume(), 0.0f);
    source->setVolume(0.5f);
    EXPECT_FLOAT_EQ(player->volume(), 0.0f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(player->volume(), 0.5f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(player->volume(), 0.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
}

TEST_F(LongAudioSourceTest, DisablingPausesAndRewindsAndBlocksPlayButNotResume)
{
    source->load(lantern::test::writeMusic("disable.ogg", 1.0));
    source->play();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Disabling rewinds as well as silencing, so the source does not count as paused.
    EXPECT_FALSE(source->paused());
    EXPECT_DOUBLE_EQ(source->audioSourcePlayer()->currentTime(), 0.0);
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->isPlaying());
    // The enabled switch blocks play() only. resume() starts the source while it is still
    // disabled.
    EXPECT_TRUE(source->resume());
    EXPECT_TRUE(source->isPlaying());
    source->pause();
    EXPECT_TRUE(source->paused());
    source->stop();
    EXPECT_FALSE(source->paused());
    // stop() clears the paused mark, yet resume() still starts the source. The manager's
    // resumeBackgroundMusic is stricter and leaves a stopped track silent.
    EXPECT_TRUE(source->resume());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(LongAudioSourceTest, InterruptionEndRestartsOnlyWhatWasPlayingAndMayPlay)
{
    struct Case
    {
        const char* name;
        bool playing;
        bool pauseIt;
        bool muteIt;
        bool disableIt;
        bool expectPlaying;
    };
    const Case cases[] = {
        {"playing", true, false, false, false, true},
        {"paused", true, true, false, false, false},
        {"muted", true, false, true, false, false},
        {"disabled", true, false, false, true, false},
        {"never started", false, false, false, false, false},
    };
    const std::string path = lantern::test::writeMusic("interrupt.ogg", 2.0);
    HostAudioSession& session = HostAudioSession::sharedInstance();
    for (const Case& c : cases)
    {
        // Each case gets a new channel, so mute, pause and enabled settings do not carry over.
        CDLongAudioSource* channel = new CDLongAudioSource();
        channel->load(path);
        if (c.playing)
            channel->play();
        if (c.pauseIt)
            channel->pause();
        if (c.muteIt)
            channel->setMute(true);
        session.beginInterruption();
        EXPECT_FALSE(channel->isPlaying()) << c.name;
        // Disabling happens during the interruption, while the pause and mute cases are set up
        // before it. The decision to restart therefore has to use the state at the end of the
        // interruption too.
        if (c.disableIt)
            channel->setEnabled(false);
        session.endInterruption();
        EXPECT_EQ(channel->isPlaying(), c.expectPlaying) << c.name;
        // Only the user's own pause may show here. The interruption's pause must not be left
        // behind as a paused mark.
        EXPECT_EQ(channel->paused(), c.pauseIt) << c.name;
        channel->release();
    }
}

TEST_F(LongAudioSourceTest, FaderDrivesTheVolumeAndPausesWhenDone)
{
    source->load(lantern::test::writeMusic("fade.ogg", 1.0));
    source->play();
    CDLongAudioSourceFader* fader = new CDLongAudioSourceFader(source, kCDInterpolationLinear, 1.0f, 0.0f);
    // Despite the setter's name, completion pauses the source: the checks at the end expect
    // paused() to be true.
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.25f);
    // A linear fade from 1 to 0 at a quarter of its time gives 1 - 0.25 = 0.75, which has to reach
    // both the source and its player.
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.75f);
    EXPECT_TRUE(source->isPlaying());
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_TRUE(source->paused());
    EXPECT_FALSE(source->isPlaying());
    fader->release();
}

}  // namespace
