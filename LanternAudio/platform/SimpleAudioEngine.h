#ifndef LANTERNAUDIO_PLATFORM_SIMPLEAUDIOENGINE_H
#define LANTERNAUDIO_PLATFORM_SIMPLEAUDIOENGINE_H

#include <AL/al.h>

#include <mutex>
#include <string>

#include "LanternAudio/CDAudioInterruptProtocol.h"
#include "cocoa/CCObject.h"

namespace LanternAudio {

class CDSoundSource;

namespace platform {

/** The platform side of the audio facade: music through the audio manager, effects through
 *  its sound engine with a buffer manager of its own. Created by the first sharedEngine,
 *  destroyed by end; a later call builds everything anew. Main thread only. */
class SimpleAudioEngine : public lantern::CCObject, public CDAudioInterruptProtocol
{
public:
    static SimpleAudioEngine* sharedEngine();
    /** Ends the audio manager, releases the buffer manager and the instance. */
    static void end();
    /** Whether the instance is made; makes nothing. */
    static bool exists();

    void preloadBackgroundMusic(const std::string& filePath);
    /** Loops. */
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    ALuint playEffect(const std::string& filePath, bool loop);
    ALuint playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(ALuint soundId);
    void pauseEffect(ALuint soundId);
    void resumeEffect(ALuint soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    /** A sound source for the file from group 0, autoreleased; null when it cannot load. */
    CDSoundSource* soundSourceForFile(const std::string& filePath);

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    /** Unclamped. */
    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

private:
    SimpleAudioEngine();
    virtual ~SimpleAudioEngine();
    bool init();
    static std::recursive_mutex& classLock();

    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace platform
}  // namespace LanternAudio

#endif
