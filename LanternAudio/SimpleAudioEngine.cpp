/*
 * Passes static-style audio calls on to the platform engine without keeping any playback state. A
 * public method first prepares its argument, resolving a file name to a full path or clamping a
 * volume, then calls the matching static_ helper. The helper looks up the platform instance anew
 * for each call, which builds it when there is none, so no pointer to it is cached here that end()
 * could leave dangling. Ending and the started check use static platform functions instead,
 * because a lookup would create the very engine they are meant to end or ask about.
 */
#include "LanternAudio/SimpleAudioEngine.h"

#include <string>

#include "LanternAudio/platform/SimpleAudioEngine.h"
#include "platform/CCFileUtils.h"
#include "platform/CCHash.h"

namespace LanternAudio {

namespace {

using PlatformEngine = platform::SimpleAudioEngine;

// The cast makes the hash fit the long that getClassTypeInfo returns.
long getHashCodeByString(const char* text)
{
    return static_cast<long>(lantern::_Hash(text));
}

std::string fullPath(const char* fileName)
{
    return lantern::CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
}

// Limits a volume to 0..1 before it reaches the platform setters, which take the value as given.
// For example 1.5 becomes 1, -0.2 becomes 0 and 0.4 passes through.
float clampVolume(float volume)
{
    double value = volume;
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // lands here and becomes 1. With value >= 1.0 a NaN would slip through both tests.
    if (!(value < 1.0))
        value = 1.0;
    if (value < 0.0)
        value = 0.0;
    return static_cast<float>(value);
}

void static_end()
{
    PlatformEngine::end();
}

void static_preloadBackgroundMusic(const char* path)
{
    PlatformEngine::sharedEngine()->preloadBackgroundMusic(path);
}

void static_playBackgroundMusic(const char* path, bool loop)
{
    // Passing the flag selects the two-argument overload; the platform's one-argument overload
    // would loop regardless of what the caller asked for.
    PlatformEngine::sharedEngine()->playBackgroundMusic(path, loop);
}

void static_stopBackgroundMusic()
{
    PlatformEngine::sharedEngine()->stopBackgroundMusic();
}

void static_pauseBackgroundMusic()
{
    PlatformEngine::sharedEngine()->pauseBackgroundMusic();
}

void static_resumeBackgroundMusic()
{
    PlatformEngine::sharedEngine()->resumeBackgroundMusic();
}

void static_rewindBackgroundMusic()
{
    PlatformEngine::sharedEngine()->rewindBackgroundMusic();
}

bool static_willPlayBackgroundMusic()
{
    return PlatformEngine::sharedEngine()->willPlayBackgroundMusic();
}

bool static_isBackgroundMusicPlaying()
{
    return PlatformEngine::sharedEngine()->isBackgroundMusicPlaying();
}

float static_getBackgroundMusicVolume()
{
    return PlatformEngine::sharedEngine()->backgroundMusicVolume();
}

void static_setBackgroundMusicVolume(float volume)
{
    PlatformEngine::sharedEngine()->setBackgroundMusicVolume(volume);
}

float static_getEffectsVolume()
{
    return PlatformEngine::sharedEngine()->effectsVolume();
}

void static_setEffectsVolume(float volume)
{
    PlatformEngine::sharedEngine()->setEffectsVolume(volume);
}

unsigned int static_playEffect(const char* path, bool loop)
{
    // The returned value goes back untouched, so refusal codes and real ids share this one
    // unsigned range and callers must compare with the codes before using it as an id.
    return PlatformEngine::sharedEngine()->playEffect(path, loop);
}

void static_stopEffect(unsigned int soundId)
{
    PlatformEngine::sharedEngine()->stopEffect(soundId);
}

void static_pauseEffect(unsigned int soundId)
{
    PlatformEngine::sharedEngine()->pauseEffect(soundId);
}

void static_resumeEffect(unsigned int soundId)
{
    PlatformEngine::sharedEngine()->resumeEffect(soundId);
}

void static_pauseAllEffects()
{
    PlatformEngine::sharedEngine()->pauseAllEffects();
}

void static_resumeAllEffects()
{
    PlatformEngine::sharedEngine()->resumeAllEffects();
}

void static_stopAllEffects()
{
    PlatformEngine::sharedEngine()->stopAllEffects();
}

void static_preloadEffect(const char* path)
{
    PlatformEngine::sharedEngine()->preloadEffect(path);
}

void static_unloadEffect(const char* path)
{
    PlatformEngine::sharedEngine()->unloadEffect(path);
}

}  // namespace

long SimpleAudioEngine::getClassTypeInfo()
{
    // Hashed on the first call and kept for later ones. The literal is the mangled form of the
    // class name, with 12 and 17 as the lengths of its two parts; it is plain text, so renaming
    // the class or namespace does not update it.
    static const long id = getHashCodeByString("N12LanternAudio17SimpleAudioEngineE");
    return id;
}

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    // Never destroyed: a pointer kept from an earlier call, a script's value among them, stays
    // valid across end().
    static SimpleAudioEngine* const engine = new SimpleAudioEngine();
    return engine;
}

void SimpleAudioEngine::end()
{
    static_end();
}

bool SimpleAudioEngine::isStarted() { return PlatformEngine::exists(); }

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath)
{
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // is valid for the whole call. Storing that pointer first and calling afterwards would leave
    // it dangling.
    static_preloadBackgroundMusic(fullPath(pszFilePath).c_str());
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    static_playBackgroundMusic(fullPath(pszFilePath).c_str(), bLoop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool)
{
    static_stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    static_pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    static_resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    static_rewindBackgroundMusic();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return static_willPlayBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return static_isBackgroundMusicPlaying();
}

float SimpleAudioEngine::getBackgroundMusicVolume()
{
    return static_getBackgroundMusicVolume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    // Clamping happens on the way in only; the getter returns whatever the platform reports.
    static_setBackgroundMusicVolume(clampVolume(volume));
}

float SimpleAudioEngine::getEffectsVolume()
{
    return static_getEffectsVolume();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    static_setEffectsVolume(clampVolume(volume));
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop)
{
    return static_playEffect(fullPath(pszFilePath).c_str(), bLoop);
}

void SimpleAudioEngine::pauseEffect(unsigned int nSoundId)
{
    static_pauseEffect(nSoundId);
}

void SimpleAudioEngine::pauseAllEffects()
{
    static_pauseAllEffects();
}

void SimpleAudioEngine::resumeEffect(unsigned int nSoundId)
{
    static_resumeEffect(nSoundId);
}

void SimpleAudioEngine::resumeAllEffects()
{
    static_resumeAllEffects();
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId)
{
    // The id is not checked here or in the platform class; it goes straight to the sound engine.
    static_stopEffect(nSoundId);
}

void SimpleAudioEngine::stopAllEffects()
{
    static_stopAllEffects();
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath)
{
    static_preloadEffect(fullPath(pszFilePath).c_str());
}

void SimpleAudioEngine::unloadEffect(const char* pszFilePath)
{
    // The name is resolved the same way as in preloadEffect and playEffect, so a short name used
    // for loading can be used again for unloading.
    static_unloadEffect(fullPath(pszFilePath).c_str());
}

}  // namespace LanternAudio
