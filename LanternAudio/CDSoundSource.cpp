/*
 * Drives one OpenAL source by its name. Pitch, pan and looping are read from and written to OpenAL
 * directly; so is gain, unless the source is muted. init must supply the source name and the
 * engine first, since buffer changes, durations and the final release go back through that engine.
 */
#include "LanternAudio/CDSoundSource.h"

#include <AL/alc.h>

#include "LanternAudio/CDAudioNotifications.h"
#include "LanternAudio/CDSoundEngine.h"
#include "platform/linux/HostNotificationCenter.h"

namespace LanternAudio {

CDSoundSource::CDSoundSource() {}

bool CDSoundSource::init(ALuint sourceId, int sourceIndex, CDSoundEngine* engine)
{
    _sourceId = sourceId;
    _sourceIndex = sourceIndex;
    _engine = engine;
    enabled_ = true;
    mute_ = false;
    // Needs mute_ already false, so that gain() asks OpenAL instead of returning the old
    // _preMuteGain.
    _preMuteGain = gain();
    return true;
}

CDSoundSource::~CDSoundSource()
{
    // _engine is null until init runs, so an object that was never initialised has nothing to hand
    // back.
    if (_engine)
        _engine->_soundSourcePreRelease(this);
}

bool CDSoundSource::recordError()
{
    // alGetError also clears the pending error, so the next successful call overwrites lastError_
    // with AL_NO_ERROR.
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

float CDSoundSource::pitch()
{
    ALfloat value = 0;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    recordError();
    return value;
}

void CDSoundSource::setPitch(float pitchValue)
{
    alSourcef(_sourceId, AL_PITCH, pitchValue);
    recordError();
}

float CDSoundSource::gain()
{
    if (mute_)
        return _preMuteGain;
    ALfloat value = 0;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    recordError();
    return value;
}

void CDSoundSource::setGain(float gainValue)
{
    if (mute_)
        _preMuteGain = gainValue;
    else
        alSourcef(_sourceId, AL_GAIN, gainValue);
    recordError();
}

float CDSoundSource::pan()
{
    ALfloat position[3] = {0, 0, 0};
    alGetSourcefv(_sourceId, AL_POSITION, position);
    recordError();
    return position[0];
}

void CDSoundSource::setPan(float panValue)
{
    const ALfloat position[3] = {panValue, 0.0f, 0.0f};
    alSourcefv(_sourceId, AL_POSITION, position);
    recordError();
}

bool CDSoundSource::looping()
{
    ALfloat value = 0;
    alGetSourcef(_sourceId, AL_LOOPING, &value);
    recordError();
    return value != 0;
}

void CDSoundSource::setLooping(bool loopingValue)
{
    alSourcei(_sourceId, AL_LOOPING, loopingValue ? AL_TRUE : AL_FALSE);
    recordError();
}

void CDSoundSource::setSoundId(int soundId)
{
    if (_engine)
        _engine->_soundSourceAttachToBuffer(this, soundId);
}

bool CDSoundSource::isPlaying()
{
    ALint state = 0;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    recordError();
    return state == AL_PLAYING;
}

float CDSoundSource::durationInSeconds()
{
    return _engine ? _engine->bufferDurationInSeconds(_soundId) : -1;
}

bool CDSoundSource::play()
{
    if (!enabled_)
        return false;
    alSourcePlay(_sourceId);
    if (recordError())
        return true;
    // Without a current context the failure is also posted as a notification; other failures show
    // only in the result and lastError_.
    if (!alcGetCurrentContext())
        lantern::host::HostNotificationCenter::defaultCenter().postNotification(kCDN_BadAlContext);
    return false;
}

bool CDSoundSource::pause()
{
    alSourcePause(_sourceId);
    return recordError();
}

bool CDSoundSource::stop()
{
    alSourceStop(_sourceId);
    return recordError();
}

bool CDSoundSource::rewind()
{
    alSourceRewind(_sourceId);
    return recordError();
}

void CDSoundSource::setMute(bool muteValue)
{
    // Unmuting a source that is not muted would otherwise overwrite its current gain with an
    // outdated _preMuteGain.
    if (muteValue == mute_)
        return;
    if (muteValue)
    {
        // Read before OpenAL's gain drops to 0. For example, muting at 0.8 stores 0.8;
        // setGain(0.5) then changes only the stored value, and unmuting sends 0.5.
        _preMuteGain = gain();
        alSourcef(_sourceId, AL_GAIN, 0.0f);
        recordError();
        mute_ = true;
    }
    else
    {
        // Cleared before setGain, which would otherwise only store the value and leave the source
        // silent.
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_)
        return;
    enabled_ = enabledValue;
    // Enabling again does not resume playback; play() has to be called.
    if (!enabled_)
        stop();
}

}  // namespace LanternAudio
