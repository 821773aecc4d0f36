#ifndef LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMAUDIO_H
#define LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMAUDIO_H

#include <string>

#include "platform/CCPlatformMacros.h"
#include "support/component/CCComponent.h"

NS_CC_EXT_BEGIN

/**
 * Plays a scene object's sound: background music (class "CCBackgroundAudio", started while
 * the scene is read) or a sound effect ("CCComAudio", preloaded). Every operation goes to the
 * shared audio engine, so it controls the engine as a whole; detaching the component stops
 * the music and all effects.
 */
class CCComAudio : public CCComponent
{
public:
    CCComAudio();
    virtual ~CCComAudio();

    static CCComAudio* create();
    static CCObject* createInstance();

    virtual bool init() override;
    virtual void onEnter() override;
    /** Stops the background music (releasing its data) and every sound effect. */
    virtual void onExit() override;
    virtual bool isEnabled() const override;
    virtual void setEnabled(bool b) override;
    /** Reads the scene entry (a SerData record) and preloads or starts its sound. */
    virtual bool serialize(void* r) override;

    void end();
    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop);
    void playBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic();
    void stopBackgroundMusic(bool bReleaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* pszFilePath, bool bLoop);
    unsigned int playEffect(const char* pszFilePath);
    unsigned int playEffect();
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);

    void setFile(const char* pszFilePath);
    const char* getFile();
    void setLoop(bool bLoop);
    bool isLoop();

private:
    std::string m_strFilePath;
    bool m_bLoop;
};

NS_CC_EXT_END

#endif
