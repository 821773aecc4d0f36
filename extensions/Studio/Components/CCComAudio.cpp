/*
 * Lets a scene object play sound by forwarding to the one shared SimpleAudioEngine. The
 * component's own state is a remembered file path and a loop flag: the preload methods set the
 * path and clear the flag, and the play overloads without arguments use both. serialize fills them
 * from a scene entry, and starts the sound at once when it is background music. Volume, pause and
 * stop calls keep nothing here and affect sounds started through other components as well.
 */
#include "extensions/Studio/Components/CCComAudio.h"

#include "LanternAudio/SimpleAudioEngine.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Components/ComponentEntry.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "platform/CCFileUtils.h"

using LanternAudio::SimpleAudioEngine;

NS_CC_EXT_BEGIN

namespace {

// Binary positions in an audio entry.
const int kFileData = 4;
const int kLoop = 5;
const int kMembers = 6;

}  // namespace

CCComAudio::CCComAudio()
    : m_strFilePath()
    , m_bLoop(false)
{
    m_strName = "CCComAudio";
}

CCComAudio::~CCComAudio()
{
}

CCComAudio* CCComAudio::create()
{
    return ccCreateIfInit<CCComAudio>([](CCComAudio* p) { return p->init(); });
}

CCObject* CCComAudio::createInstance()
{
    return create();
}

bool CCComAudio::init()
{
    return true;
}

void CCComAudio::onEnter()
{
}

void CCComAudio::onExit()
{
    // Passing true also releases the music data, unlike the overload without arguments, which
    // passes false.
    stopBackgroundMusic(true);
    stopAllEffects();
}

bool CCComAudio::isEnabled() const
{
    return m_bEnabled;
}

void CCComAudio::setEnabled(bool b)
{
    // The flag is only stored. No playback method here reads it, so disabling the component does
    // not silence a sound that is already running.
    m_bEnabled = b;
}

bool CCComAudio::serialize(void* r)
{
    ComponentEntry entry;
    if (!entry.read(static_cast<SerData*>(r), kFileData, kMembers))
        return false;
    if (!entry.hasPath || entry.resourceType != 0)
        return false;
    // Both formats carry the loop setting as a number, and any value other than 0 means looping.
    bool loop = false;
    if (entry.binary)
        loop = ComponentEntry::toInt(entry.binaryText(kLoop)) != 0;
    else
        loop = DictionaryHelper::shareHelper()->getIntValue_json(*entry.json, "loop", 0) != 0;
    // A JSON entry counts as read only once it names a sound.
    bool ret = entry.binary;
    // The name is taken over even when the entry turns out to name no sound.
    setName(entry.componentName().c_str());
    // With no path nothing is loaded: a binary entry still returns true here, a JSON entry false.
    if (entry.path.empty())
        return ret;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(entry.path.c_str());
    // The class name picks the kind of sound. Any other class loads nothing and returns the
    // starting value of ret, so true for binary and false for JSON.
    if (entry.className == "CCBackgroundAudio")
    {
        preloadBackgroundMusic(fullPath.c_str());
        // This must follow the preload, which resets the flag to false. With loop 1 in the entry,
        // the flag goes false, then true, and a later playBackgroundMusic() without arguments
        // loops again.
        setLoop(loop);
        playBackgroundMusic(fullPath.c_str(), loop);
        ret = true;
    }
    else if (entry.className == "CCComAudio")
    {
        preloadEffect(fullPath.c_str());
        ret = true;
    }
    return ret;
}

void CCComAudio::end()
{
    // Ends the engine itself, which all audio components share, and not just this component's
    // sound.
    SimpleAudioEngine::end();
}

void CCComAudio::preloadBackgroundMusic(const char* pszFilePath)
{
    SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(pszFilePath);
    // Remembers the path for the play calls without arguments. Music and effects share this one
    // field, so preloading an effect afterwards replaces the music's path.
    setFile(pszFilePath);
    setLoop(false);
}

void CCComAudio::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    // Plays the given file without remembering it, so the overload without arguments still plays
    // the file set before.
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(pszFilePath, bLoop);
}

void CCComAudio::playBackgroundMusic(const char* pszFilePath)
{
    // Plays once even when the stored loop flag is true; only the overload without arguments reads
    // that flag.
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(pszFilePath, false);
}

void CCComAudio::playBackgroundMusic()
{
    // The path is empty until a preload method or setFile has been called.
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(m_strFilePath.c_str(), m_bLoop);
}

void CCComAudio::stopBackgroundMusic(bool bReleaseData)
{
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(bReleaseData);
}

void CCComAudio::stopBackgroundMusic()
{
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(false);
}

void CCComAudio::pauseBackgroundMusic()
{
    SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void CCComAudio::resumeBackgroundMusic()
{
    SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

void CCComAudio::rewindBackgroundMusic()
{
    SimpleAudioEngine::sharedEngine()->rewindBackgroundMusic();
}

bool CCComAudio::willPlayBackgroundMusic()
{
    return SimpleAudioEngine::sharedEngine()->willPlayBackgroundMusic();
}

bool CCComAudio::isBackgroundMusicPlaying()
{
    return SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying();
}

float CCComAudio::getBackgroundMusicVolume()
{
    return SimpleAudioEngine::sharedEngine()->getBackgroundMusicVolume();
}

void CCComAudio::setBackgroundMusicVolume(float volume)
{
    SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(volume);
}

float CCComAudio::getEffectsVolume()
{
    return SimpleAudioEngine::sharedEngine()->getEffectsVolume();
}

void CCComAudio::setEffectsVolume(float volume)
{
    SimpleAudioEngine::sharedEngine()->setEffectsVolume(volume);
}

unsigned int CCComAudio::playEffect(const char* pszFilePath, bool bLoop)
{
    // The returned id is what pauseEffect, resumeEffect and stopEffect take to address this one
    // sound.
    return SimpleAudioEngine::sharedEngine()->playEffect(pszFilePath, bLoop);
}

unsigned int CCComAudio::playEffect(const char* pszFilePath)
{
    return SimpleAudioEngine::sharedEngine()->playEffect(pszFilePath, false);
}

unsigned int CCComAudio::playEffect()
{
    return SimpleAudioEngine::sharedEngine()->playEffect(m_strFilePath.c_str(), m_bLoop);
}

void CCComAudio::pauseEffect(unsigned int nSoundId)
{
    SimpleAudioEngine::sharedEngine()->pauseEffect(nSoundId);
}

void CCComAudio::pauseAllEffects()
{
    SimpleAudioEngine::sharedEngine()->pauseAllEffects();
}

void CCComAudio::resumeEffect(unsigned int nSoundId)
{
    SimpleAudioEngine::sharedEngine()->resumeEffect(nSoundId);
}

void CCComAudio::resumeAllEffects()
{
    SimpleAudioEngine::sharedEngine()->resumeAllEffects();
}

void CCComAudio::stopEffect(unsigned int nSoundId)
{
    SimpleAudioEngine::sharedEngine()->stopEffect(nSoundId);
}

void CCComAudio::stopAllEffects()
{
    SimpleAudioEngine::sharedEngine()->stopAllEffects();
}

void CCComAudio::preloadEffect(const char* pszFilePath)
{
    SimpleAudioEngine::sharedEngine()->preloadEffect(pszFilePath);
    setFile(pszFilePath);
    setLoop(false);
}

void CCComAudio::unloadEffect(const char* pszFilePath)
{
    // The remembered path is left alone, so playEffect() without arguments still names this file
    // after unloading it.
    SimpleAudioEngine::sharedEngine()->unloadEffect(pszFilePath);
}

void CCComAudio::setFile(const char* pszFilePath)
{
    // Null becomes an empty path, because assigning a null pointer to a std::string is undefined.
    m_strFilePath = pszFilePath != nullptr ? pszFilePath : "";
}

const char* CCComAudio::getFile()
{
    // The pointer goes stale when setFile or a preload method changes the path, or when the
    // component is destroyed.
    return m_strFilePath.c_str();
}

void CCComAudio::setLoop(bool bLoop)
{
    m_bLoop = bLoop;
}

bool CCComAudio::isLoop()
{
    return m_bLoop;
}

NS_CC_EXT_END
