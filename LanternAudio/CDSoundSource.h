#ifndef LANTERNAUDIO_CDSOUNDSOURCE_H
#define LANTERNAUDIO_CDSOUNDSOURCE_H

#include <AL/al.h>

#include "LanternAudio/CDAudioInterruptProtocol.h"
#include "LanternAudio/CDAudioTransportProtocol.h"
#include "cocoa/CCObject.h"

namespace LanternAudio {

class CDSoundEngine;

/** One OpenAL source reserved for its holder: the engine locks the source when it makes this
 *  object and unlocks it when the object dies, so the engine's own playback never takes it.
 *  The engine is referenced, not owned: release every sound source before the engine. */
class CDSoundSource : public lantern::CCObject,
                      public CDAudioTransportProtocol,
                      public CDAudioInterruptProtocol
{
public:
    CDSoundSource();
    virtual ~CDSoundSource();

    bool init(ALuint sourceId, int sourceIndex, CDSoundEngine* engine);

    float pitch();
    void setPitch(float pitchValue);
    /** While muted, the gain that unmuting restores; OpenAL's gain stays 0. */
    float gain();
    void setGain(float gainValue);
    /** The x of the source's position; y and z stay 0. */
    float pan();
    void setPan(float panValue);
    bool looping();
    void setLooping(bool loopingValue);
    int soundId() const { return _soundId; }
    /** Attaches another loaded buffer; on failure the previous one stays. */
    void setSoundId(int soundId);

    bool isPlaying();
    float durationInSeconds();
    ALenum lastError() const { return lastError_; }

    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    ALuint sourceId() const { return _sourceId; }
    int sourceIndex() const { return _sourceIndex; }

private:
    friend class CDSoundEngine;

    /** Stores OpenAL's pending error in lastError; true when there was none. */
    bool recordError();

    ALenum lastError_ = AL_NO_ERROR;
    ALuint _sourceId = 0;
    int _sourceIndex = 0;
    CDSoundEngine* _engine = nullptr;  // weak: the engine that made it; no script reaches a source
    int _soundId = -1;
    float _preMuteGain = 1;
    bool enabled_ = true;
    bool mute_ = false;
};

}  // namespace LanternAudio

#endif
