/*
 * Drives the shared audio manager through its modes, muting, application notifications and audio
 * session interruptions, with the host session standing in for the system. Each test sets the
 * session's state first, then acts on the manager directly or through the session or notification
 * center, and reads back the category, the playing state and the current OpenAL context. The
 * manager, session, main loop and notification center are shared by the whole process, so the
 * fixture resets or ends what a test leaves behind. Reactivation retries depend on the scheduler,
 * which the tests advance by hand.
 */
#include <gtest/gtest.h>

#include <AL/alc.h>


#include "CCDirector.h"
#include "CCScheduler.h"
#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDAudioNotifications.h"
#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDSoundEngine.h"
#include "platform/linux/HostApplicationNotifications.h"
#include "platform/linux/HostAudioSession.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostNotificationCenter.h"
#include "support/AudioTestSupport.h"

using namespace LanternAudio;
using lantern::host::HostAudioSession;
using lantern::host::HostNotificationCenter;

namespace {

class AudioManagerTest : public ::testing::Test
{
protected:
    // The reset comes before anything creates the manager, so that it starts from a clean session.
    // The configured mode is the one a later sharedManager() call starts with, which is why
    // configure has to run first.
    void SetUp() override
    {
        lantern::test::makeEngine();  // picks the null device for this process
        HostAudioSession::sharedInstance().reset();
        lantern::host::HostMainLoop::shared().reset();
        CDAudioManager::configure(kCDModeAutomatic);
    }
    // The manager ends before the session and main loop are reset, so it does not live on into the
    // next test with its old mode and tracks.
    void TearDown() override
    {
        CDAudioManager::end();
        HostAudioSession::sharedInstance().reset();
        lantern::host::HostMainLoop::shared().reset();
    }
    // Advances scheduled callbacks by the given time without waiting for it, so retry timing does
    // not depend on the speed of the machine.
    static void tick(float seconds)
    {
        lantern::CCDirector::sharedDirector()->getScheduler()->update(seconds);
    }
};

TEST_F(AudioManagerTest, ModesPickTheCategoryAndWhetherMusicMayPlay)
{
    struct Case
    {
        int mode;
        bool otherAudio;
        const char* category;
        bool willPlay;
    };
    // Other audio decides the outcome only in automatic mode: solo ambient and playback let music
    // play although other audio is on. Values outside the known modes act as automatic, so 9 with
    // other audio gives Ambient and no music, while -1 without it gives SoloAmbient and music.
    const Case cases[] = {
        {kCDModeAmbient, false, HostAudioSession::kCategoryAmbient, false},
        {kCDModeSoloAmbient, true, HostAudioSession::kCategorySoloAmbient, true},
        {kCDModeAutomatic, false, HostAudioSession::kCategorySoloAmbient, true},
        {kCDModeAutomatic, true, HostAudioSession::kCategoryAmbient, false},
        {kCDModePlayback, true, HostAudioSession::kCategoryPlayback, true},
        {kCDModePlayAndRecord, false, HostAudioSession::kCategoryPlayAndRecord, true},
        {9, true, HostAudioSession::kCategoryAmbient, false},
        {-1, false, HostAudioSession::kCategorySoloAmbient, true},
    };
    CDAudioManager* manager = CDAudioManager::sharedManager();
    for (const Case& c : cases)
    {
        // This has to come before setMode, which looks at other audio at the moment the mode is
        // applied.
        HostAudioSession::sharedInstance().setOtherAudioPlaying(c.otherAudio);
        manager->setMode(c.mode);
        EXPECT_EQ(manager->audioSessionCategory(), c.category) << c.mode;
        EXPECT_EQ(HostAudioSession::sharedInstance().category(), c.category) << c.mode;
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.willPlay) << c.mode;
    }
    EXPECT_FALSE(HostAudioSession::sharedInstance().isActive());  // never activated by construction
}

TEST_F(AudioManagerTest, AutomaticModeWithOtherAudioLoadsMusicWithoutPlayingIt)
{
    HostAudioSession::sharedInstance().setOtherAudioPlaying(true);
    // An unknown value is kept as given, so mode() returns 9, although the session is set up as in
    // automatic mode.
    CDAudioManager::configure(9);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerInitialised);
    EXPECT_EQ(manager->mode(), 9);
    EXPECT_EQ(HostAudioSession::sharedInstance().category(), HostAudioSession::kCategoryAmbient);
    EXPECT_FALSE(manager->willPlayBackgroundMusic());
    manager->playBackgroundMusic(lantern::test::writeMusic("ambient.ogg", 0.5), true);
    EXPECT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
    // The loop argument true becomes -1, which means endless repeats. The track is loaded and its
    // loop count set even though playback is held back.
    EXPECT_EQ(manager->backgroundMusic()->numberOfLoops(), -1);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // Pausing a track that is not playing must not mark it as paused, or the resume that follows
    // would start it.
    manager->pauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, MutedManagerLoadsWithoutPlayingAndUnmutingDoesNotStart)
{
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setMute(true);
    // Muting the manager reaches both the sound engine and the channels.
    EXPECT_TRUE(manager->soundEngine()->mute());
    EXPECT_TRUE(manager->audioSourceForChannel(1)->mute());
    manager->playBackgroundMusic(lantern::test::writeMusic("quiet.ogg", 0.5), false);
    EXPECT_EQ(manager->backgroundMusic()->numberOfLoops(), 0);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // The player's own volume goes to zero while muted and returns to 1 on unmuting. Playback was
    // refused at the time of the call and is not made up for later.
    EXPECT_FLOAT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 0.0f);
    manager->setMute(false);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 1.0f);
    // Channel 2 was not loaded in this test. Asking for it returns null and does not create it.
    EXPECT_EQ(manager->audioSourceForChannel(2), nullptr);
}

TEST_F(AudioManagerTest, StopAndResumeRestartsOnlyWhatWasPlaying)
{
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setResignBehavior(kCDResignStopAndResume, true);
    manager->playBackgroundMusic(lantern::test::writeMusic("resign.ogg", 2.0), true);
    // This channel is started and paused before the application resigns. It must not be marked as
    // paused by the system, so it has to stay silent when the application becomes active again.
    CDLongAudioSource* second = manager->audioSourceLoad(lantern::test::writeMusic("second.ogg", 2.0), 1);
    second->play();
    second->pause();
    ASSERT_TRUE(manager->isBackgroundMusicPlaying());

    HostNotificationCenter& center = HostNotificationCenter::defaultCenter();
    center.postNotification(lantern::host::kHostApplicationWillResignActive);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_TRUE(manager->backgroundMusic()->systemPaused());
    EXPECT_FALSE(second->systemPaused());
    // While the application is inactive the session is held at Ambient. Becoming active applies
    // the automatic mode again, which gives SoloAmbient here because no other audio is playing.
    EXPECT_EQ(HostAudioSession::sharedInstance().category(), HostAudioSession::kCategoryAmbient);

    center.postNotification(lantern::host::kHostApplicationDidBecomeActive);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_FALSE(manager->backgroundMusic()->systemPaused());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(HostAudioSession::sharedInstance().category(), HostAudioSession::kCategorySoloAmbient);

    // Becoming active again without a resign in between changes nothing.
    manager->pauseBackgroundMusic();
    center.postNotification(lantern::host::kHostApplicationDidBecomeActive);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    manager->resumeBackgroundMusic();
    center.postNotification(lantern::host::kHostApplicationWillTerminate);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

// Becoming active without a handled resign first changes nothing: the mode is not applied
// again (other audio now playing would make it Ambient) and no marked channel resumes.
TEST_F(AudioManagerTest, BecomingActiveWithoutAResignChangesNothing)
{
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setResignBehavior(kCDResignStopAndResume, true);
    manager->playBackgroundMusic(lantern::test::writeMusic("unresigned.ogg", 2.0), true);
    manager->pauseBackgroundMusic();
    // Sets by hand the mark that a resign would leave on a playing channel. If activation looked
    // at the mark alone, the track would start here.
    manager->backgroundMusic()->setSystemPaused(true);
    HostAudioSession::sharedInstance().setOtherAudioPlaying(true);
    HostNotificationCenter::defaultCenter().postNotification(lantern::host::kHostApplicationDidBecomeActive);
    EXPECT_EQ(HostAudioSession::sharedInstance().category(), HostAudioSession::kCategorySoloAmbient);
    EXPECT_TRUE(manager->willPlayBackgroundMusic());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

// resumeBackgroundMusic resumes a paused track only: a stopped or only preloaded one stays quiet.
TEST_F(AudioManagerTest, ResumingStartsOnlyAPausedTrack)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*prepare)(CDAudioManager*, const std::string&);
        bool plays;
    };
    const Case cases[] = {
        {"preloaded", [](CDAudioManager* m, const std::string& f) { m->preloadBackgroundMusic(f); }, false},
        {"stopped",
         [](CDAudioManager* m, const std::string& f) {
             m->playBackgroundMusic(f, true);
             m->stopBackgroundMusic();
         },
         false},
        {"paused",
         [](CDAudioManager* m, const std::string& f) {
             m->playBackgroundMusic(f, true);
             m->pauseBackgroundMusic();
         },
         true},
    };
    CDAudioManager* manager = CDAudioManager::sharedManager();
    const std::string music = lantern::test::writeMusic("resume.ogg", 2.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.prepare(manager, music);
        ASSERT_FALSE(manager->isBackgroundMusicPlaying());
        manager->resumeBackgroundMusic();
        EXPECT_EQ(manager->isBackgroundMusicPlaying(), c.plays);
        // The cases share one manager and one path, so each has to end with the track stopped for
        // the next to start from silence.
        manager->stopBackgroundMusic();
    }
}

TEST_F(AudioManagerTest, ReactivationRetriesRunOnTheSchedulerThenTheContextReturns)
{
    CDAudioManager* manager = CDAudioManager::sharedManager();
    HostAudioSession& session = HostAudioSession::sharedInstance();
    // Remembered now because the interruption takes the context away, and the test must see this
    // same one come back.
    ALCcontext* context = manager->soundEngine()->openALContext();
    ASSERT_NE(context, nullptr);
    session.setRefusesActivation(true);

    session.beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    session.endInterruption();  // returns at once: the first try failed, the rest are scheduled
    EXPECT_EQ(session.activationAttempts(), 1);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // This makes 9 * 30 + 29 = 299 frames of 1/60 second. A retry falls due about every half
    // second, or 30 frames, so nine retries join the immediate first try and make ten.
    for (int frame = 0; frame < 30 * 9 + 29; ++frame)
        tick(1.0f / 60);  // 9.5 intervals of frames: the 10th try is due, not the 11th
    EXPECT_EQ(session.activationAttempts(), 10);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    for (int frame = 0; frame < 2; ++frame)
        tick(1.0f / 60);
    // The eleventh try falls due within these two frames and is the last. The session still
    // refuses, as setRefusesActivation was not undone, yet the context is made current again and
    // the interruption is over.
    EXPECT_EQ(session.activationAttempts(), 11);
    EXPECT_EQ(alcGetCurrentContext(), context);
    // Two seconds would be time for several more tries, so an unchanged count shows that the retry
    // schedule has ended.
    tick(2.0f);
    EXPECT_EQ(session.activationAttempts(), 11);
    EXPECT_FALSE(manager->interrupted());
}

TEST_F(AudioManagerTest, InterruptionEndingOverAPausedTrackLeavesItPaused)
{
    CDAudioManager* manager = CDAudioManager::sharedManager();
    HostAudioSession& session = HostAudioSession::sharedInstance();
    manager->playBackgroundMusic(lantern::test::writeMusic("paused.ogg", 2.0), true);
    manager->pauseBackgroundMusic();
    session.beginInterruption();
    session.endInterruption();
    // The session accepts activation here, so the context is back as soon as endInterruption
    // returns and no tick is needed.
    EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_TRUE(manager->backgroundMusic()->paused());

    manager->resumeBackgroundMusic();
    session.beginInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    session.endInterruption();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());

    // The mode now forbids music: the end of an interruption leaves channel 0 silent.
    manager->setMode(kCDModeAmbient);
    session.beginInterruption();
    session.endInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, BadContextIsRepairedOnlyDuringAnInterruption)
{
    CDAudioManager* manager = CDAudioManager::sharedManager();
    // With no interruption under way the notification must not lead to any attempt to activate the
    // session.
    HostNotificationCenter::defaultCenter().postNotification(kCDN_BadAlContext);
    EXPECT_EQ(HostAudioSession::sharedInstance().activationAttempts(), 0);
    // Calls the manager's handler directly, so the manager counts as interrupted although the
    // session began no interruption. The notification alone then has to end that state and bring
    // the context back.
    manager->audioSessionInterrupted();
    HostNotificationCenter::defaultCenter().postNotification(kCDN_BadAlContext);
    EXPECT_FALSE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
}

TEST_F(AudioManagerTest, EndingAndRecreatingPostsTheNotificationAgain)
{
    int posted = 0;
    // Only the address of key is used, as the identity under which the observer is registered and
    // later removed.
    int key = 0;
    HostNotificationCenter::defaultCenter().addObserver(
        &key, kCDN_AudioManagerInitialised, [&](const std::string&, const void*) { ++posted; });
    CDAudioManager* first = CDAudioManager::sharedManager();
    EXPECT_EQ(CDAudioManager::sharedManager(), first);
    CDAudioManager::end();
    // Ending a second time with no manager left has to be harmless. existingManager() then returns
    // null without creating one, unlike sharedManager().
    CDAudioManager::end();
    EXPECT_EQ(CDAudioManager::existingManager(), nullptr);
    EXPECT_NE(CDAudioManager::sharedManager(), nullptr);
    // One post comes from each manager created. The repeated sharedManager() call returned the
    // existing object and posted nothing.
    EXPECT_EQ(posted, 2);
    // The lambda holds a reference to the local posted, and the notification center outlives this
    // test. Left registered, it would write to a dead variable when the next manager is created.
    HostNotificationCenter::defaultCenter().removeObserver(&key);
}

}  // namespace
