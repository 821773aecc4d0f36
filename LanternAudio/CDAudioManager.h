#ifndef LANTERNAUDIO_CDAUDIOMANAGER_H
#define LANTERNAUDIO_CDAUDIOMANAGER_H

#include <cstdint>
#include <mutex>
#include <string>

#include "LanternAudio/CDAudioInterruptProtocol.h"
#include "LanternAudio/CDLongAudioSourceDelegate.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "platform/linux/HostAudioSession.h"

namespace lantern {
class CCArray;
}

namespace LanternAudio {

class CDLongAudioSource;
class CDSoundEngine;

enum tAudioManagerMode
{
    kCDModeAmbient = 0,
    kCDModeSoloAmbient = 1,
    kCDModeAutomatic = 2,
    kCDModePlayback = 3,
    kCDModePlayAndRecord = 4,
};

enum tAudioManagerState
{
    kCDManagerUninitialised = 0,
    kCDManagerInitialising = 1,
    kCDManagerInitialised = 2,
};

enum tAudioManagerResignBehavior
{
    kCDResignIgnore = 0,
    kCDResignStopAndResume = 1,
    kCDResignStop = 2,
};

enum tAudioSourceChannel
{
    kASC_Left = 0,
    kASC_Right = 1,
};

/** The process's one audio manager: owns the sound engine and two long audio sources as its
 *  channels (channel 0 is the background music), picks the audio session's category from a
 *  mode, mutes and enables everything together, and handles resigning, termination and audio
 *  interruptions. After an interruption, reactivation is tried 11 times, 0.5 s apart, on the
 *  director's scheduler; the OpenAL context is restored after the last try. Main thread only,
 *  apart from initAsynchronously, whose "kCDN_AudioManagerInitialised" is posted on its
 *  worker: observers that touch the engine or Lua hand their work to the main loop. */
class CDAudioManager : public lantern::CCObject,
                       public CDAudioInterruptProtocol,
                       public CDLongAudioSourceDelegate,
                       public lantern::host::HostAudioSessionDelegate
{
public:
    static CDAudioManager* sharedManager();
    /** The instance if there is one; never creates it. */
    static CDAudioManager* existingManager();
    static tAudioManagerState sharedManagerState();
    /** The mode of the instance still to be created. */
    static void configure(int mode);
    static void initAsynchronously(int mode);
    static void end();

    bool init(int mode);
    void setMode(int mode);
    int mode() const { return _mode; }

    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(const std::string& category);
    bool isOtherAudioPlaying();
    bool isDeviceMuted();

    CDSoundEngine* soundEngine() const { return soundEngine_; }
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }
    const std::string& audioSessionCategory() const { return _audioSessionCategory; }

    /** Null outside 0 and 1. */
    CDLongAudioSource* audioSourceForChannel(int channel);
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    /** listener is referenced, not owned. */
    void setBackgroundMusicCompletionListener(lantern::CCObject* listener, lantern::SEL_CallFunc selector);

    bool mute() override { return _mute; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    void setResignBehavior(int resignBehavior, bool autoHandle);
    int resignBehavior() const { return _resignBehavior; }
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    // Session delegate.
    void beginInterruption() override;
    void endInterruption() override;
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();
    bool interrupted() const { return _interrupted; }

    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) override;

    /** Reactivation tries after an interruption, the first included. */
    static constexpr int kReactivationTries = 11;
    static constexpr float kReactivationInterval = 0.5f;

private:
    CDAudioManager();
    virtual ~CDAudioManager();
    void retryReactivation(float dt);
    void cancelReactivation();
    void restoreContextIfNone();

    lantern::CCOwned<CDSoundEngine> soundEngine_{this};
    CDLongAudioSource* backgroundMusic_ = nullptr;  // weak: an element of audioSourceChannels, which the manager owns
    lantern::CCOwned<lantern::CCArray> audioSourceChannels{this};
    std::string _audioSessionCategory;
    int _mode = kCDModeAutomatic;
    lantern::CCObject* backgroundMusicCompletionListener = nullptr;  // weak: a selector target, kept by whoever set it
    lantern::SEL_CallFunc backgroundMusicCompletionSelector = nullptr;
    bool willPlayBackgroundMusic_ = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    int _resignBehavior = kCDResignIgnore;
    int _reactivationTries = 0;
    bool _reactivationScheduled = false;

    static std::recursive_mutex& classLock();
    static CDAudioManager* sharedManager_;
    static bool configured;
    static int configuredMode;
    static tAudioManagerState _sharedManagerState;
};

}  // namespace LanternAudio

#endif
