/*
 * Tests the audio facade from both of its entry points, the engine side and the platform side,
 * which act on one shared CDAudioManager. The manager is built on demand by a call such as
 * playEffect and torn down by end(), while the facade object itself stays. Effects are loaded from
 * disk once and then played from their buffers; music runs through a single background channel.
 * Error cases check the returned value as well as the exact lines written to standard output.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/SimpleAudioEngine.h"
#include "LanternAudio/platform/SimpleAudioEngine.h"
#include "platform/linux/HostAudioSession.h"
#include "support/AudioTestSupport.h"
#include "support/TestHelpers.h"

using namespace LanternAudio;

namespace {

// The facade, the manager and the audio session are shared by the whole process, so each test
// resets the session before it starts and ends the facade afterwards.
class SimpleAudioEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lantern::test::makeEngine();  // picks the null device for this process
        lantern::host::HostAudioSession::sharedInstance().reset();
        // A short effect file is written for each test, since some tests delete it.
        effect = lantern::test::writeMusic("effect.wav", 0.1, false);
    }
    void TearDown() override { SimpleAudioEngine::end(); }

    std::string effect;
};

TEST_F(SimpleAudioEngineTest, VolumesAreClampedOnTheEngineSideOnly)
{
    struct Case
    {
        float given;
        float expected;
    };
    // NAN needs its own row because comparisons with it are false, so it slips past a plain range
    // test; the expected result is full volume.
    const Case cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {NAN, 1.0f}, {1.0f, 1.0f}};
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    for (const Case& c : cases)
    {
        engine->setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), c.expected) << c.given;
        engine->setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(engine->getEffectsVolume(), c.expected) << c.given;
    }
    // The platform side stores 1.5 as given, and the engine side's getter then reports it without
    // clamping.
    platform::SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), 1.5f);
}

TEST_F(SimpleAudioEngineTest, EffectsLoadOnceAndPlayOnTheirOwnSources)
{
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    EXPECT_EQ(engine->playEffect("/nonexistent/boom.wav"), kCDPlayRefused);
    // The two failure values may be passed back as sound ids by a caller that did not check them,
    // and they must be ignored.
    engine->stopEffect(kCDPlayRefused);
    engine->pauseEffect(kCDNoFreeSource);
    engine->resumeEffect(kCDPlayRefused);

    const unsigned int first = engine->playEffect(effect.c_str());
    // With the file gone, a second play can only come from the loaded buffer.
    std::filesystem::remove(effect);
    const unsigned int second = engine->playEffect(effect.c_str(), true);
    EXPECT_NE(first, kCDPlayRefused);
    EXPECT_NE(second, kCDPlayRefused);
    EXPECT_NE(second, kCDNoFreeSource);
    // The second play gets another source, so it does not cut off the first.
    EXPECT_NE(first, second);
    EXPECT_TRUE(alIsSource(second));

    engine->unloadEffect(effect.c_str());
    // The buffer is unloaded and the file was deleted earlier, so there is nowhere left to get the
    // sound from.
    EXPECT_EQ(engine->playEffect(effect.c_str()), kCDPlayRefused);
}

TEST_F(SimpleAudioEngineTest, EndTearsDownAndTheNextCallRebuilds)
{
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    const long type = engine->getClassTypeInfo();
    EXPECT_NE(engine->playEffect(effect.c_str()), kCDPlayRefused);
    // existingManager() reports the manager without building one, so this shows that the play
    // above created it.
    ASSERT_NE(CDAudioManager::existingManager(), nullptr);

    SimpleAudioEngine::end();
    EXPECT_EQ(CDAudioManager::existingManager(), nullptr);
    // Ending also has to leave no OpenAL context current.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    SimpleAudioEngine::end();  // nothing left to end

    EXPECT_EQ(SimpleAudioEngine::sharedEngine(), engine) << "the facade outlives end: kept pointers stay valid";
    EXPECT_EQ(CDAudioManager::existingManager(), nullptr);  // the engine side alone builds nothing
    // This play rebuilds the manager and a current context, and it has to load the effect again
    // for the new engine.
    const unsigned int id = engine->playEffect(effect.c_str());
    EXPECT_NE(id, kCDPlayRefused);
    ASSERT_NE(CDAudioManager::existingManager(), nullptr);
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_TRUE(CDAudioManager::existingManager()->soundEngine()->functioning());
    EXPECT_EQ(engine->getClassTypeInfo(), type);
    EXPECT_EQ(type, engine->getClassTypeInfo());
}

TEST_F(SimpleAudioEngineTest, MusicLoopsOnlyWhereAskedAndMuteReachesTheManagerOnce)
{
    const std::string music = lantern::test::writeMusic("facade.ogg", 1.0);
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    EXPECT_TRUE(engine->willPlayBackgroundMusic());
    engine->playBackgroundMusic(music.c_str());
    CDLongAudioSource* channel = CDAudioManager::sharedManager()->backgroundMusic();
    // Without a loop argument the engine side plays the track once: 0 means no repeats. The
    // platform side below asks for endless looping, which is -1.
    EXPECT_EQ(channel->numberOfLoops(), 0);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->pauseBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->resumeBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->stopBackgroundMusic(true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // Stopping leaves the channel with a player, unlike the failed load at the end of this test.
    EXPECT_NE(channel->audioSourcePlayer(), nullptr);

    platform::SimpleAudioEngine* side = platform::SimpleAudioEngine::sharedEngine();
    side->playBackgroundMusic(music);
    EXPECT_EQ(channel->numberOfLoops(), -1);

    side->setMute(true);
    EXPECT_TRUE(CDAudioManager::sharedManager()->mute());
    // The manager is unmuted behind the facade's back, so a repeated setMute(true) that was passed
    // on would show up as muted.
    CDAudioManager::sharedManager()->setMute(false);
    side->setMute(true);  // unchanged on the facade: the manager is not told again
    EXPECT_FALSE(CDAudioManager::sharedManager()->mute());
    side->setMute(false);
    EXPECT_FALSE(side->mute());

    engine->playBackgroundMusic("/nonexistent/song.ogg", true);
    // A track that cannot be opened leaves the channel without a player, and the music from before
    // does not carry on.
    EXPECT_EQ(channel->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, PipesFoldersAndMissingFilesAreRefusedAtOnceWithOneLogLine)
{
    lantern::test::TempDir dir;
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    // The first play builds the manager here, so its start-up time and output stay outside the
    // timed and captured calls below.
    ASSERT_NE(engine->playEffect(effect.c_str()), kCDPlayRefused);  // the platform side is up

    // Each row pairs a call with the words its log line must contain, so the three kinds of bad
    // path run through the same checks.
    const struct
    {
        const char* name;
        std::function<void(const char*)> call;
        const char* logged;
    } operations[] = {
        {"playEffect", [engine](const char* p) { EXPECT_EQ(engine->playEffect(p), kCDPlayRefused) << p; },
         "cannot load sound "},
        {"preloadEffect", [engine](const char* p) { engine->preloadEffect(p); }, "cannot load sound "},
        {"playBackgroundMusic",
         [engine](const char* p) {
             engine->playBackgroundMusic(p, true);
             EXPECT_FALSE(engine->isBackgroundMusicPlaying()) << p;
         },
         "cannot play music "},
    };
    for (const auto& op : operations)
    {
        // Files of each operation's own: a sound is named once however it is asked for.
        const std::string fifo = dir.file(std::string(op.name) + "-pipe.wav");
        // Opening a pipe for reading normally blocks until a writer appears, and none does here,
        // so code that simply opened the path would hang.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const std::string folder = dir.file(std::string(op.name) + "-folder.ogg");
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string missing = dir.file(std::string(op.name) + "-missing.ogg");
        for (const std::string* path : {&fifo, &folder, &missing})
        {
            // A new capture for each path keeps the count of lines to this one call.
            lantern::test::StdoutCapture capture;
            // One second is the limit for refusing the path, so a blocked open shows up as a
            // failure.
            EXPECT_TRUE(lantern::test::returnsWithin(1.0, [&] { op.call(path->c_str()); }, fifo))
                << op.name << " " << *path;
            const std::vector<std::string> lines = capture.lines();
            // This has to be an assertion that ends the test, because lines[0] is read next.
            ASSERT_EQ(lines.size(), 1u) << op.name << " " << *path;
            // A find result of 0 means the line starts with this text; the reason after the colon
            // is left open.
            EXPECT_EQ(lines[0].find(std::string("Lantern: ") + op.logged + *path + ": "), 0u) << lines[0];
        }
    }
}

TEST_F(SimpleAudioEngineTest, AnEffectThatCannotBeLoadedIsNamedOncePerFile)
{
    lantern::test::TempDir dir;
    const std::string missing = dir.file("missing.wav");
    // The file exists and can be read, but 300 equal bytes do not form a sound header, so it fails
    // at decoding and not at opening.
    const std::string garbage = dir.write("garbage.wav", std::string(300, '\x7f'));
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    lantern::test::StdoutCapture capture;
    // Three rounds with a play and a preload for two files make twelve failing requests, yet two
    // lines are expected.
    for (int i = 0; i < 3; i++)
    {
        for (const std::string* path : {&missing, &garbage})
        {
            EXPECT_EQ(engine->playEffect(path->c_str()), kCDPlayRefused) << *path;
            engine->preloadEffect(path->c_str());
        }
    }
    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("Lantern: cannot load sound " + missing + ": "), 0u) << lines[0];
    EXPECT_EQ(lines[1].find("Lantern: cannot load sound " + garbage + ": "), 0u) << lines[1];

    // Still asked for: a file put in place later plays.
    std::filesystem::copy_file(effect, missing);
    // The failure itself is not remembered, just the fact that it was logged, so the path is tried
    // again and now loads.
    EXPECT_NE(engine->playEffect(missing.c_str()), kCDPlayRefused);
}

TEST_F(SimpleAudioEngineTest, ThirtyTwoBitAndFloatEffectsPlay)
{
    lantern::test::TempDir dir;
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    // Core OpenAL formats hold 8 or 16 bits per sample, so these wider files put the loader's
    // handling of other sample types to the test.
    for (int subtype : {SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT})
    {
        // The subtype is part of the name because loaded effects are kept by path; a shared name
        // would replay the first file's buffer.
        const std::string path = dir.file("wide" + std::to_string(subtype) + ".wav");
        ASSERT_TRUE(lantern::test::writeTone(path, SF_FORMAT_WAV | subtype, 2, 44100, 4410));
        const unsigned int id = engine->playEffect(path.c_str());
        EXPECT_NE(id, kCDPlayRefused) << path;
        // A real source name is proof of a play that started; kCDNoFreeSource would pass the check
        // above.
        EXPECT_TRUE(alIsSource(id)) << path;
    }
}

}  // namespace
