#ifndef LANTERNAUDIO_CDLONGAUDIOSOURCE_H
#define LANTERNAUDIO_CDLONGAUDIOSOURCE_H

#include <cstdint>
#include <memory>
#include <string>

#include "LanternAudio/CDAudioInterruptProtocol.h"
#include "LanternAudio/CDAudioTransportProtocol.h"
#include "cocoa/CCObject.h"
#include "platform/linux/StreamPlayer.h"

namespace LanternAudio {

class CDLongAudioSourceDelegate;

enum
{
    kCDLongSourceEmpty = 0,
    kCDLongSourceLoaded = 1,
};

/** Plays one long sound file (music) through a stream player, so that the file is never
 *  decoded whole. Keeps its own volume, mute and enable switches, whether its user paused it
 *  and whether the audio manager stopped it on resign, and forwards the end of the file to
 *  its delegate. A load that fails leaves it loaded without a player: transport then does
 *  nothing and reports false. Main thread only. */
class CDLongAudioSource : public lantern::CCObject,
                          public CDAudioInterruptProtocol,
                          public CDAudioTransportProtocol,
                          public lantern::host::StreamPlayerDelegate
{
public:
    CDLongAudioSource();
    virtual ~CDLongAudioSource();
    bool init() { return true; }

    /** The same path again keeps the player, paused and rewound; another path replaces it. A
     *  muted source gives the new player volume 0. */
    void load(const std::string& filePath);

    bool play() override;
    bool stop() override;
    bool pause() override;
    bool rewind() override;
    bool resume();
    bool isPlaying();

    float volume() const { return volume_; }
    void setVolume(float newVolume);
    int64_t numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int64_t loops);
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool value) { backgroundMusic_ = value; }

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    bool paused() const { return paused_; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool value) { systemPaused_ = value; }
    double systemPauseLocation() const { return systemPauseLocation_; }
    void setSystemPauseLocation(double seconds) { systemPauseLocation_ = seconds; }
    int state() const { return state_; }

    lantern::host::StreamPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }

    // Player callbacks.
    void audioPlayerDidFinishPlaying(lantern::host::StreamPlayer* player, bool successfully) override;
    void audioPlayerBeginInterruption(lantern::host::StreamPlayer* player) override;
    /** Starts the player again only when this source was playing as the interruption began,
     *  is enabled, not paused and not muted, and, for the background-music channel, the audio
     *  manager lets music play. */
    void audioPlayerEndInterruption(lantern::host::StreamPlayer* player) override;

private:
    std::unique_ptr<lantern::host::StreamPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    int64_t numberOfLoops_ = 0;
    float volume_ = 1.0f;
    CDLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool systemPaused_ = false;
    bool playingAtInterruption_ = false;
    double systemPauseLocation_ = 0;
    int state_ = kCDLongSourceEmpty;
};

}  // namespace LanternAudio

#endif
