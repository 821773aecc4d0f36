#ifndef LANTERNAUDIO_SIMPLEAUDIOENGINE_H
#define LANTERNAUDIO_SIMPLEAUDIOENGINE_H

#include "LanternAudio/TypeInfo.h"

namespace LanternAudio {

/** The audio engine's one entry point: one background music track and many sound effects,
 *  addressed by the id playEffect returns. File names are resolved through the file
 *  utilities. An effect id is the OpenAL source that plays the effect, so an id kept after
 *  its effect ended addresses whatever that source plays now. Main thread only. */
class SimpleAudioEngine final : public TypeInfo
{
public:
    long getClassTypeInfo() override;

    static SimpleAudioEngine* sharedEngine();
    /** Ends the platform side. The facade holds no state and stays, so a pointer kept from
     *  sharedEngine stays valid; its next call builds the platform side again. */
    static void end();
    /** Whether the platform side runs: every call but end() and this one starts it, end() ends
     *  it. Asking starts nothing (no sound device is opened). */
    static bool isStarted();

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    /** The flag is accepted and not used. */
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    /** Clamped to 0..1. */
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    /** Clamped to 0..1. */
    void setEffectsVolume(float volume);

    /** The effect's id, or kCDPlayRefused / kCDNoFreeSource. */
    unsigned int playEffect(const char* pszFilePath, bool bLoop = false);
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);
};

}  // namespace LanternAudio

#endif
