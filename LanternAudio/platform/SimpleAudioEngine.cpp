/*
 * Builds and tears down the platform engine, and routes its calls to three collaborators kept in
 * file-level pointers. Music goes to the audio manager; effects go to the manager's sound engine,
 * after the buffer manager has turned a file path into a buffer number. The pointers are filled by
 * init and are null before it, so instance methods rely on the instance having come from
 * sharedEngine and not having been ended since. The lock covers creation, ending and the existence
 * check, while playback calls run without it.
 */
#include "LanternAudio/platform/SimpleAudioEngine.h"

#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDBufferManager.h"
#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDSoundEngine.h"
#include "platform/CCCommon.h"
#include "support/ShutdownRegistry.h"

namespace LanternAudio {
namespace platform {

namespace {

using ClassLock = std::lock_guard<std::recursive_mutex>;

// Of the three helpers below, bufferManager alone is created and released by this class; am and
// soundEngine are borrowed from the audio manager and are just cleared.
SimpleAudioEngine* s_sharedEngine = nullptr;
CDAudioManager* am = nullptr;
CDSoundEngine* soundEngine = nullptr;
CDBufferManager* bufferManager = nullptr;

}  // namespace

// Recursive because sharedEngine holds the lock while it runs the constructor, which takes it
// again; a plain mutex would not allow that. As a function-local static it is constructed on first
// use, whatever the order of static initialisation elsewhere.
std::recursive_mutex& SimpleAudioEngine::classLock()
{
    static std::recursive_mutex lock;
    return lock;
}

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    ClassLock lock(classLock());
    if (!s_sharedEngine)
    {
        // Before init, which makes the audio manager: the engine ends first.
        lantern::ShutdownRegistry::join(lantern::ShutdownRegistry::kLibraries, "audio engine", &SimpleAudioEngine::end);
        auto* engine = new SimpleAudioEngine();
        engine->init();
        // Published after construction and init: the constructor asserts that this pointer is
        // still null, and exists() reports true from here on.
        s_sharedEngine = engine;
    }
    return s_sharedEngine;
}

// Can be called with no engine running, since the two releases are guarded by null checks. Each
// pointer is cleared after its release, so a second call does not release the same object twice
// and the next sharedEngine starts afresh.
void SimpleAudioEngine::end()
{
    ClassLock lock(classLock());
    am = nullptr;
    CDAudioManager::end();
    if (bufferManager)
        bufferManager->release();
    bufferManager = nullptr;
    // Gives up the reference held since creation. If it was the last one, the destructor runs and
    // clears soundEngine too.
    if (s_sharedEngine)
        s_sharedEngine->release();
    s_sharedEngine = nullptr;
}

bool SimpleAudioEngine::exists()
{
    ClassLock lock(classLock());
    return s_sharedEngine != nullptr;
}

SimpleAudioEngine::SimpleAudioEngine()
{
    ClassLock lock(classLock());
    CCAssert(s_sharedEngine == nullptr, "Attempted to allocate a second instance of a singleton.");
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    am = nullptr;
    soundEngine = nullptr;
    bufferManager = nullptr;
}

bool SimpleAudioEngine::init()
{
    // The order matters: the sound engine is obtained from the manager, and the buffer manager is
    // constructed on that sound engine.
    am = CDAudioManager::sharedManager();
    soundEngine = am->soundEngine();
    bufferManager = new CDBufferManager(soundEngine);
    mute_ = false;
    enabled_ = true;
    return true;
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath)
{
    am->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath)
{
    am->playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    am->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic()
{
    am->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    am->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    am->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    am->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return am->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return am->willPlayBackgroundMusic();
}

ALuint SimpleAudioEngine::playEffect(const std::string& filePath, bool loop)
{
    // Plays with unchanged pitch (1), centred pan (0) and full gain (1).
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

ALuint SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan,
                                     float gain)
{
    // This number names a buffer, unlike the soundId taken by stopEffect, pauseEffect and
    // resumeEffect, which is the value playSound returned. The two must not be interchanged.
    const int soundId = bufferManager->bufferForFile(filePath, true);
    if (soundId == -1)
        return kCDPlayRefused;
    return soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(ALuint soundId)
{
    soundEngine->stopSound(soundId);
}

void SimpleAudioEngine::pauseEffect(ALuint soundId)
{
    soundEngine->pauseSound(soundId);
}

void SimpleAudioEngine::resumeEffect(ALuint soundId)
{
    soundEngine->resumeSound(soundId);
}

void SimpleAudioEngine::pauseAllEffects()
{
    soundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeAllEffects()
{
    soundEngine->resumeAllSounds();
}

void SimpleAudioEngine::stopAllEffects()
{
    soundEngine->stopAllSounds();
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath)
{
    // The result is dropped, so a failed preload is silent here; a later playEffect makes the same
    // request and returns kCDPlayRefused if it fails again.
    bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath)
{
    bufferManager->releaseBufferForFile(filePath);
}

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& filePath)
{
    const int soundId = bufferManager->bufferForFile(filePath, true);
    if (soundId == -1)
        return nullptr;
    return soundEngine->soundSourceForSound(soundId, 0);
}

void SimpleAudioEngine::setMute(bool muteValue)
{
    // Compares with the flag remembered here, not with the manager's state, so a repeated value
    // never reaches the manager.
    if (muteValue == mute_)
        return;
    mute_ = muteValue;
    am->setMute(muteValue);
}

void SimpleAudioEngine::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_)
        return;
    enabled_ = enabledValue;
    am->setEnabled(enabledValue);
}

float SimpleAudioEngine::backgroundMusicVolume()
{
    // Music volume belongs to the background music source and effects volume to the sound engine's
    // master gain, so setting one leaves the other alone.
    return am->backgroundMusic()->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    am->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume()
{
    return soundEngine->masterGain();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    soundEngine->setMasterGain(volume);
}

}  // namespace platform
}  // namespace LanternAudio
