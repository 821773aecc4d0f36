/*
 * Checks how the engine hands out OpenAL sources, fills its buffer table and answers requests it
 * cannot serve. Sounds are uploaded into numbered slots, and a play takes the next unlocked source
 * of a group, attaches the slot's buffer and returns the source's OpenAL name. Results are checked
 * on both sides: through the engine's getters and by asking OpenAL for the state, buffer or gain.
 * Groups are consecutive runs of source indices, so many tests redefine them to small sizes to
 * make the next source predictable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/AudioTestSupport.h"
#include "LanternAudio/CDAudioNotifications.h"
#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/CDSoundSource.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/linux/HostNotificationCenter.h"

using namespace LanternAudio;
using lantern::test::EnginePtr;
using lantern::test::makeEngine;

namespace {

// Gives each test a fresh engine with sounds 0 and 1 loaded. Both hold the same silent samples, so
// they are told apart by their buffer names and not by content.
class SoundEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = makeEngine();
        ASSERT_TRUE(engine->functioning());
        // At 44100 Hz in mono this is one second of silence. It must be filled before load() reads
        // it.
        samples.assign(44100, 0);
        ASSERT_TRUE(load(0));
        ASSERT_TRUE(load(1));
    }

    // OpenAL takes the size in bytes, so the count of 16-bit samples is doubled: 44100 samples are
    // 88200 bytes.
    bool load(int soundId)
    {
        return engine->loadBufferFromData(soundId, samples.data(), AL_FORMAT_MONO16,
                                          static_cast<ALsizei>(samples.size() * 2), 44100);
    }

    // Turns an OpenAL source name into its index in the engine. The result is -1 for a value that
    // names none of the engine's sources, so tests also use it to prove that a play really got a
    // source.
    int indexOf(ALuint sourceName)
    {
        for (int i = 0; i < engine->sourceTotal(); ++i)
            if (engine->sourceName(i) == sourceName)
                return i;
        return -1;
    }

    // Plays sound 0 repeatedly and records the source index each play received, in order. A
    // refused play appears as -1 instead of shortening the list.
    std::vector<int> playIndices(int plays, int group = 0, bool loop = false)
    {
        std::vector<int> result;
        for (int i = 0; i < plays; ++i)
            result.push_back(indexOf(engine->playSound(0, group, 1, 0, 1, loop)));
        return result;
    }

    ALint sourceState(ALuint name) { return lantern::test::sourceInt(name, AL_SOURCE_STATE); }
    // Gives the name of the buffer attached to the source, or 0 when there is none.
    ALint attached(ALuint name) { return lantern::test::sourceInt(name, AL_BUFFER); }

    EnginePtr engine;
    std::vector<short> samples;
};

TEST_F(SoundEngineTest, NewEngineHasAllSourcesInOneGroupAndEmptySlots)
{
    // SetUp filled slots 0 and 1, so slot 2 is the first empty one and 63 is the last of the
    // table.
    EXPECT_EQ(engine->sourceTotal(), 32);
    EXPECT_EQ(engine->sourceGroupTotal(), 1u);
    EXPECT_EQ(engine->bufferTotal(), 64);
    EXPECT_FALSE(engine->validateBufferId(2));
    EXPECT_EQ(engine->bufferDurationInSeconds(63), -1);
    EXPECT_TRUE(engine->enabled());
    EXPECT_FALSE(engine->mute());
    EXPECT_TRUE(engine->getGainWorks());
    EXPECT_NE(engine->openALContext(), nullptr);
}

TEST_F(SoundEngineTest, PlaysRotateThroughTheGroupsUnlockedSources)
{
    const int groups[] = {3, 29};
    engine->defineSourceGroups(groups, 2);
    // Group 0 owns indices 0 to 2, so the fourth play wraps to 0. Group 1 starts at index 3 and
    // keeps a rotation of its own.
    EXPECT_EQ(playIndices(4), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(playIndices(2, 1), (std::vector<int>{3, 4}));

    // Sound sources lock sources 0 and 1; releasing the first leaves only 1 locked.
    engine->defineSourceGroups(groups, 2);
    // Defining the groups again also restarts the rotation: the last play in group 0 used index 0,
    // yet the first source taken here is 0 again and not 1.
    CDSoundSource* first = engine->soundSourceForSound(0, 0);
    CDSoundSource* second = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(first && second);
    // The test must take its own references before the pool is drained, or the returned objects
    // would go away and their sources would be unlocked.
    first->retain();
    second->retain();
    lantern::test::drainPool();
    EXPECT_EQ(first->sourceIndex(), 0);
    EXPECT_EQ(second->sourceIndex(), 1);
    first->release();
    // Index 1 is still locked by second, so the rotation steps over it and alternates between 2
    // and 0.
    EXPECT_EQ(playIndices(4), (std::vector<int>{2, 0, 2, 0}));
    second->release();
}

TEST_F(SoundEngineTest, FullGroupRefusesOnlyWhenNonInterruptible)
{
    const int groups[] = {2, 30};
    engine->defineSourceGroups(groups, 2);
    engine->setSourceGroupNonInterruptible(0, true);
    // Looping plays keep both sources busy, so the next request finds the group full.
    EXPECT_EQ(playIndices(2, 0, true), (std::vector<int>{0, 1}));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDNoFreeSource);

    // An ordinary group restarts the next source with the new sound.
    engine->setSourceGroupNonInterruptible(0, false);
    // Source 0 still carries sound 0's buffer. Its name is kept to show that the next play swaps
    // it.
    const ALint before = attached(engine->sourceName(0));
    const ALuint name = engine->playSound(1, 0, 1, 0, 1, false);
    // The last play used index 1, so the rotation wraps to 0 although that source is still
    // looping.
    EXPECT_EQ(indexOf(name), 0);
    EXPECT_NE(attached(name), before);
    EXPECT_EQ(sourceState(name), AL_PLAYING);
}

TEST_F(SoundEngineTest, BlockedGroupIsStoppedAndRefusesUntilReleased)
{
    const ALuint name = engine->playSound(0, 0, 1, 0, 1, true);
    // Passing true blocks the group: its playing source is stopped and new plays are refused until
    // false is passed.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_NE(sourceState(name), AL_PLAYING);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDPlayRefused);
    engine->setSourceGroupEnabled(0, false);
    EXPECT_FALSE(engine->sourceGroupEnabled(0));
    EXPECT_NE(indexOf(engine->playSound(0, 0, 1, 0, 1, false)), -1);
}

TEST_F(SoundEngineTest, UploadBeyondTheTableGrowsItInStepsOfSixteen)
{
    // The table starts with 64 slots. Id 64 needs 65 slots, which gives 80; id 80 needs 81, which
    // gives 96; id 100 needs 101, which takes three steps to 112.
    const struct
    {
        int soundId;
        int total;
    } cases[] = {{64, 80}, {80, 96}, {100, 112}};
    for (const auto& c : cases)
    {
        // Each case needs its own engine, since a table already grown by an earlier case would
        // change the totals.
        auto fresh = makeEngine();
        EXPECT_TRUE(fresh->loadBufferFromData(c.soundId, samples.data(), AL_FORMAT_MONO16, 200, 44100));
        EXPECT_EQ(fresh->bufferTotal(), c.total) << c.soundId;
        EXPECT_TRUE(fresh->validateBufferId(c.soundId));
        // Growing the table fills just the requested slot; the one before it stays empty.
        EXPECT_FALSE(fresh->validateBufferId(c.soundId - 1));
    }
}

TEST_F(SoundEngineTest, UnloadingAPlayingBufferStopsAndDetachesEverySource)
{
    const ALuint a = engine->playSound(0, 0, 1, 0, 1, true);
    const ALuint b = engine->playSound(0, 0, 1, 0, 1, true);
    // This source plays the other sound and must come through the unload untouched.
    const ALuint other = engine->playSound(1, 0, 1, 0, 1, true);
    ASSERT_TRUE(sourceState(a) == AL_PLAYING && sourceState(b) == AL_PLAYING);
    // OpenAL refuses to delete a buffer that is still attached to a source, so both looping
    // sources have to be stopped and detached first.
    EXPECT_TRUE(engine->unloadBuffer(0));
    for (ALuint name : {a, b})
    {
        EXPECT_NE(sourceState(name), AL_PLAYING);
        EXPECT_EQ(attached(name), 0);
    }
    EXPECT_EQ(sourceState(other), AL_PLAYING);
    EXPECT_FALSE(engine->validateBufferId(0));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDPlayRefused);
    // The slot takes a new upload.
    EXPECT_TRUE(load(0));
    EXPECT_NE(indexOf(engine->playSound(0, 0, 1, 0, 1, false)), -1);
}

TEST_F(SoundEngineTest, BufferFactsFollowTheFormat)
{
    std::vector<unsigned char> block(176400);
    // Duration is size / (frequency * channels * bytes per sample). For the first row that is
    // 176400 / (44100 * 2 * 2) = 1 second, and the other rows vary one factor or more to reach the
    // same second.
    const struct
    {
        ALenum format;
        ALsizei size;
        ALsizei freq;
        float seconds;
    } cases[] = {
        {AL_FORMAT_STEREO16, 176400, 44100, 1.0f},
        {AL_FORMAT_MONO8, 22050, 22050, 1.0f},
        {AL_FORMAT_MONO16, 44100, 22050, 1.0f},
        {AL_FORMAT_STEREO8, 88200, 44100, 1.0f},
    };
    for (const auto& c : cases)
    {
        // Slot 5 is reused without an unload, so each pass also shows that a new upload replaces
        // the old facts.
        ASSERT_TRUE(engine->loadBufferFromData(5, block.data(), c.format, c.size, c.freq));
        EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(5), c.seconds) << c.format;
        EXPECT_EQ(engine->bufferSizeInBytes(5), c.size);
        EXPECT_EQ(engine->bufferFrequencyInHertz(5), c.freq);
    }
    // An empty slot and an id outside the table both answer -1, which no real size or frequency
    // can be.
    EXPECT_EQ(engine->bufferSizeInBytes(6), -1);
    EXPECT_EQ(engine->bufferFrequencyInHertz(-1), -1);
    // Missing samples mark the slot failed; OpenAL refusing the format does too.
    EXPECT_FALSE(engine->loadBufferFromData(5, nullptr, AL_FORMAT_MONO16, 10, 44100));
    // Slot 5 held a good buffer before the failed upload, so a failure does not fall back to the
    // earlier sound.
    EXPECT_FALSE(engine->validateBufferId(5));
    EXPECT_FALSE(engine->loadBufferFromData(7, block.data(), 0x1234, 10, 44100));
    EXPECT_NE(engine->lastErrorCode(), AL_NO_ERROR);
    EXPECT_FALSE(engine->loadBufferFromData(-1, block.data(), AL_FORMAT_MONO16, 10, 44100));
}

TEST_F(SoundEngineTest, MuteKeepsTheMasterGainForUnmute)
{
    // Reads the gain OpenAL really applies. Starting at -1 keeps a failed query from passing as
    // the muted value 0.
    auto listenerGain = [] {
        ALfloat gain = -1;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    };
    engine->setMasterGain(0.3f);
    engine->setMute(true);
    EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
    // Muting silences the listener alone; the getter still reports the gain to be restored.
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(listenerGain(), 0.3f);

    engine->setMute(true);
    // A gain set while muted is stored and must not become audible until the mute is lifted.
    engine->setMasterGain(0.5f);
    EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(listenerGain(), 0.5f);
}

TEST_F(SoundEngineTest, PauseResumeAndDisable)
{
    const ALuint paused = engine->playSound(0, 0, 1, 0, 1, true);
    const ALuint stopped = engine->playSound(0, 0, 1, 0, 1, true);
    // One source is paused and the other stopped, to show that resuming picks up the paused one
    // and does not restart the stopped one.
    engine->pauseSound(paused);
    engine->stopSound(stopped);
    engine->resumeAllSounds();
    EXPECT_EQ(sourceState(paused), AL_PLAYING);
    EXPECT_EQ(sourceState(stopped), AL_STOPPED);

    engine->pauseAllSounds();
    EXPECT_EQ(sourceState(paused), AL_PAUSED);
    // A paused source taken for a new sound plays the new buffer, not the paused one.
    const int groups[] = {1, 31};
    // With a single source in group 0, the second play has no choice but to take the paused
    // source.
    engine->defineSourceGroups(groups, 2);
    const ALuint first = engine->playSound(0, 0, 1, 0, 1, true);
    const ALint firstBuffer = attached(first);
    engine->pauseSound(first);
    const ALuint again = engine->playSound(1, 0, 1, 0, 1, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(sourceState(again), AL_PLAYING);
    EXPECT_NE(attached(again), firstBuffer);

    engine->setEnabled(false);
    EXPECT_EQ(sourceState(again), AL_STOPPED);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDPlayRefused);
    engine->setEnabled(true);
    EXPECT_NE(indexOf(engine->playSound(0, 0, 1, 0, 1, false)), -1);
}

TEST_F(SoundEngineTest, IdsAndGroupsOutsideTheTablesAreRefused)
{
    // Buffer ids outside the table, and empty slots.
    for (int soundId : {-1, 64, 1000000, 3})
        EXPECT_EQ(engine->playSound(soundId, 0, 1, 0, 1, false), kCDPlayRefused) << soundId;
    // Group 1 is just past the end, as a new engine has group 0 alone. A bad group gives
    // kCDNoFreeSource, while a bad sound id gives kCDPlayRefused.
    for (int group : {-1, 1, 99})
    {
        EXPECT_EQ(engine->playSound(0, group, 1, 0, 1, false), kCDNoFreeSource) << group;
        EXPECT_EQ(engine->soundSourceForSound(0, group), nullptr);
        EXPECT_FALSE(engine->sourceGroupEnabled(group));
        // These two calls return nothing to check; they have to get through an unknown group
        // without harm.
        engine->setSourceGroupEnabled(group, true);
        engine->stopSourceGroup(group);
    }
    EXPECT_EQ(engine->soundSourceForSound(1000000, 0), nullptr);
    EXPECT_EQ(engine->soundSourceForSound(-1, 0), nullptr);

    // Sizes above the source count are clamped: 30, 2, 0.
    const int groups[] = {30, 10, 5};
    engine->defineSourceGroups(groups, 3);
    EXPECT_EQ(engine->sourceGroupTotal(), 3u);
    // Group 0 takes 30 of the 32 sources, so group 1 gets indices 30 and 31 instead of ten, and
    // the third play wraps to 30.
    EXPECT_EQ(playIndices(3, 1), (std::vector<int>{30, 31, 30}));
    EXPECT_EQ(engine->playSound(0, 2, 1, 0, 1, false), kCDNoFreeSource);
    EXPECT_EQ(engine->soundSourceForSound(0, 2), nullptr);

    // A list whose elements are not numbers gives empty groups.
    lantern::CCArray* list = lantern::CCArray::create();
    list->addObject(lantern::CCInteger::create(4));
    list->addObject(lantern::CCString::create("x"));
    engine->defineSourceGroups(list);
    EXPECT_EQ(engine->sourceGroupTotal(), 2u);
    // The number 4 gives group 0 indices 0 to 3, so the fifth play returns to 0. The string counts
    // as size 0.
    EXPECT_EQ(playIndices(5), (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(engine->playSound(0, 1, 1, 0, 1, false), kCDNoFreeSource);

    // With no groups at all even group 0 is gone, and each play ends without a source.
    engine->defineSourceGroups(nullptr, 0);
    EXPECT_EQ(engine->sourceGroupTotal(), 0u);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDNoFreeSource);
}

TEST_F(SoundEngineTest, FailedPlayWithoutAContextPostsBadContext)
{
    int posts = 0;
    auto& center = lantern::host::HostNotificationCenter::defaultCenter();
    // The callback refers to the local counter, so the observer must be removed before the test
    // returns. The fixture pointer serves as the key for that.
    center.addObserver(this, kCDN_BadAlContext, [&](const std::string&, const void* object) {
        EXPECT_EQ(object, nullptr);
        ++posts;
    });
    // OpenAL calls fail while no context is current, which is what makes the play fail and post
    // the notification.
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDNoFreeSource);
    // The engine's own context has to be current again before the next play can work.
    alcMakeContextCurrent(engine->openALContext());
    EXPECT_EQ(posts, 1);
    EXPECT_NE(indexOf(engine->playSound(0, 0, 1, 0, 1, false)), -1);
    // A play that succeeds posts nothing, so the count stays at 1.
    EXPECT_EQ(posts, 1);
    center.removeObserver(this);
}

}  // namespace
