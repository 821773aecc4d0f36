/*
 * Checks that moving the application to the background pauses both music and a sound effect, that
 * returning to the foreground resumes them, and that destroying the delegate ends the audio
 * manager.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/SimpleAudioEngine.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/HostAudioSession.h"
#include "platform/linux/HostDefaultsStore.h"
#include "sources/AppDelegate.h"
#include "support/AudioTestSupport.h"
#include "support/CCNotificationCenter.h"
#include "support/HostDirectories.h"

using namespace lantern;
using LanternAudio::SimpleAudioEngine;

namespace {

TEST(AppDelegateAudioTest, BackgroundPausesMusicAndEffectsAndForegroundResumesThem)
{
    test::makeEngine();  // picks the null device for this process
    host::HostAudioSession::sharedInstance().reset();
    test::HostDirectories dirs;
    const std::string music = test::writeMusic("shell.ogg", 1.0);
    const std::string effect = test::writeMusic("shell.wav", 0.5, false);
    {
        AppDelegate app;
        SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
        audio->playBackgroundMusic(music.c_str(), true);
        const unsigned int id = audio->playEffect(effect.c_str(), true);
        // Both sounds must be playing first, otherwise the later check that music is silent would
        // prove nothing.
        ASSERT_TRUE(audio->isBackgroundMusicPlaying());
        ASSERT_EQ(test::sourceInt(id, AL_SOURCE_STATE), AL_PLAYING);

        app.applicationDidEnterBackground();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        // Paused rather than stopped: an OpenAL source that is paused keeps its position, so
        // playing it again continues from there.
        EXPECT_EQ(test::sourceInt(id, AL_SOURCE_STATE), AL_PAUSED);

        app.applicationWillEnterForeground();
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_EQ(test::sourceInt(id, AL_SOURCE_STATE), AL_PLAYING);
    }
    // The delegate ends the audio engine with itself.
    EXPECT_EQ(LanternAudio::CDAudioManager::existingManager(), nullptr);
    // There is no fixture here, so the shared objects are purged by hand once the delegate is
    // gone.
    host::HostDefaultsStore::purgeShared();
    CCNotificationCenter::purgeNotificationCenter();
    CCPoolManager::sharedPoolManager()->purgePoolManager();
}

}  // namespace
