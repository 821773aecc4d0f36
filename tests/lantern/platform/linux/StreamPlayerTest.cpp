/*
 * Plays short generated sound files through a real audio engine and checks a streaming player's
 * position, looping and end report. The fixture makes the engine and empties the shared main loop
 * around each test. Playback goes on in real time by itself, but the delegate hears of the end
 * only when the test turns the main loop, so sleeping and turning the loop are used for different
 * purposes here. Time checks leave slack for a slow machine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/linux/HostMainLoop.h"
#include "platform/linux/StreamPlayer.h"
#include "support/AudioTestSupport.h"

using lantern::host::HostMainLoop;
using lantern::host::StreamPlayer;
using lantern::host::StreamPlayerDelegate;

namespace {

// Records the end report and the thread it came on. It must be built on the thread that will run
// the main loop, because that thread's id is stored at construction and compared later.
struct FinishRecorder : StreamPlayerDelegate
{
    void audioPlayerDidFinishPlaying(StreamPlayer* player, bool successfully) override
    {
        ++finished;
        lastPlayer = player;
        onCallerThread = std::this_thread::get_id() == caller;
        EXPECT_TRUE(successfully);
    }
    int finished = 0;
    StreamPlayer* lastPlayer = nullptr;
    bool onCallerThread = false;
    std::thread::id caller = std::this_thread::get_id();
};

class StreamPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The main loop is shared by the whole process, so work queued by an earlier test is
        // dropped before this one starts.
        HostMainLoop::shared().reset();
        engine = lantern::test::makeEngine();
        ASSERT_TRUE(engine->functioning());
    }
    void TearDown() override { HostMainLoop::shared().reset(); }

    lantern::test::EnginePtr engine;
};

TEST_F(StreamPlayerTest, FilesThatCannotBeStreamedGiveNoPlayer)
{
    // The helper's returned path plus a suffix gives a name beside the music file, in a directory
    // that can be written to.
    const std::string text = lantern::test::writeMusic("placeholder.ogg", 0.01) + ".txt";
    std::ofstream(text) << "not a sound";
    // Three ways to fail: a missing file, a file that holds no sound, and an empty path. Each must
    // give a message as well as null.
    for (const std::string& path : {std::string("/nonexistent/music.ogg"), text, std::string()})
    {
        std::string error;
        EXPECT_EQ(StreamPlayer::createWithContentsOfFile(path, &error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST_F(StreamPlayerTest, PlaysOnceAndReportsTheEndOnTheMainLoop)
{
    for (bool ogg : {true, false})
    {
        auto player = StreamPlayer::createWithContentsOfFile(lantern::test::writeMusic("once", 0.25, ogg), nullptr);
        ASSERT_NE(player, nullptr);
        EXPECT_NEAR(player->duration(), 0.25, 0.01);
        FinishRecorder recorder;
        player->setDelegate(&recorder);
        EXPECT_TRUE(player->prepareToPlay());
        EXPECT_TRUE(player->play());
        EXPECT_TRUE(player->isPlaying());
        // The end is delivered by the main loop only.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        // The 0.6 s sleep is well past the 0.25 s sound, so a report made straight from playback
        // would already have been counted.
        EXPECT_EQ(recorder.finished, 0);
        EXPECT_TRUE(lantern::test::runMainLoopUntil([&] { return recorder.finished > 0; }, 5));
        // The condition never holds, so the loop turns for the full 0.1 s and a second report
        // would show up.
        lantern::test::runMainLoopUntil([] { return false; }, 0.1);
        EXPECT_EQ(recorder.finished, 1);
        EXPECT_EQ(recorder.lastPlayer, player.get());
        EXPECT_TRUE(recorder.onCallerThread);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_DOUBLE_EQ(player->currentTime(), 0.0);
    }
}

TEST_F(StreamPlayerTest, StopKeepsThePositionAndSeekingMovesIt)
{
    auto player = StreamPlayer::createWithContentsOfFile(lantern::test::writeMusic("seek.ogg", 1.0), nullptr);
    ASSERT_NE(player, nullptr);
    player->setCurrentTime(0.4);
    EXPECT_NEAR(player->currentTime(), 0.4, 0.001);
    player->play();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    const double stoppedAt = player->currentTime();
    // Started at 0.4 s and played for about 0.15 s, the position should be near 0.55 s; the wide
    // bounds allow for late wake-ups.
    EXPECT_GT(stoppedAt, 0.4);
    EXPECT_LT(stoppedAt, 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_DOUBLE_EQ(player->currentTime(), stoppedAt);
    // Pausing a player that is already stopped must not move the position.
    player->pause();
    EXPECT_DOUBLE_EQ(player->currentTime(), stoppedAt);
    // Seeks are clamped to the sound: -3 becomes 0 and 99 becomes the duration, 1.0 s.
    player->setCurrentTime(-3);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.0);
    player->setCurrentTime(99);
    EXPECT_NEAR(player->currentTime(), 1.0, 0.001);
}

TEST_F(StreamPlayerTest, LoopCountNPlaysNPlusOneTimes)
{
    // Three plays of 0.2 s: still playing well after one play, finished once at the end.
    auto player = StreamPlayer::createWithContentsOfFile(lantern::test::writeMusic("thrice.wav", 0.2, false), nullptr);
    ASSERT_NE(player, nullptr);
    FinishRecorder recorder;
    player->setDelegate(&recorder);
    player->setNumberOfLoops(2);
    player->play();
    // 0.35 s lies after the first play ends at 0.2 s and before the third ends at 0.6 s.
    lantern::test::runMainLoopUntil([] { return false; }, 0.35);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(recorder.finished, 0);
    EXPECT_TRUE(lantern::test::runMainLoopUntil([&] { return recorder.finished > 0; }, 5));
    EXPECT_EQ(recorder.finished, 1);
    // The loop count is a setting and is not used up by playing.
    EXPECT_EQ(player->numberOfLoops(), 2);
}

}  // namespace
