/*
 * Wraps a stream player with settings that outlast it: volume, loop count and mute are stored here
 * and applied to whichever player load creates. The transport calls change the paused_ and
 * systemPaused_ flags first and then pass the work on, if there is a player. The player reports
 * back through the callbacks at the end, which forward the end of the file to the delegate and
 * restart playback after an interruption.
 */
#include "LanternAudio/CDLongAudioSource.h"

#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDLongAudioSourceDelegate.h"
#include "LanternAudio/CDUtilities.h"
#include "platform/CCCommon.h"

namespace LanternAudio {

using lantern::host::StreamPlayer;

CDLongAudioSource::CDLongAudioSource() {}

CDLongAudioSource::~CDLongAudioSource() {}

void CDLongAudioSource::load(const std::string& filePath)
{
    if (state_ == kCDLongSourceLoaded && filePath == audioSourceFilePath_)
    {
        // The order matters: pause sets paused_ and rewind clears it, so the source ends up
        // stopped at 0 but not marked as paused.
        pause();
        rewind();
    }
    else
    {
        if (state_ == kCDLongSourceLoaded)
        {
            audioSourcePlayer_.reset();
            audioSourceFilePath_.clear();
        }
        audioSourceFilePath_ = filePath;
        std::string error;
        const std::string fullPath = CDUtilities::fullPathFromRelativePath(filePath);
        audioSourcePlayer_ = StreamPlayer::createWithContentsOfFile(fullPath, &error);
        if (!audioSourcePlayer_)
            lantern::CCLog("cannot play music %s: %s", fullPath.c_str(), error.c_str());
        if (audioSourcePlayer_)
        {
            audioSourcePlayer_->prepareToPlay();
            audioSourcePlayer_->setDelegate(this);
            // The delegate hears of the change before volume and loops are applied, so values it
            // sets in this call still reach the new player below.
            if (delegate_)
                delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (audioSourcePlayer_)
    {
        // A mute set before the load holds for the new player.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(static_cast<long>(numberOfLoops_));
    }
    state_ = kCDLongSourceLoaded;
}

bool CDLongAudioSource::play()
{
    if (!enabled_)
        return false;
    // Starting by hand overrides a stop made by the system, so that mark goes too.
    systemPaused_ = false;
    paused_ = false;
    return audioSourcePlayer_ && audioSourcePlayer_->play();
}

bool CDLongAudioSource::stop()
{
    paused_ = false;
    if (!audioSourcePlayer_)
        return false;
    audioSourcePlayer_->stop();
    return true;
}

bool CDLongAudioSource::pause()
{
    // Recorded even without a player; audioPlayerEndInterruption reads it to leave a paused source
    // silent.
    paused_ = true;
    if (!audioSourcePlayer_)
        return false;
    audioSourcePlayer_->pause();
    return true;
}

bool CDLongAudioSource::rewind()
{
    paused_ = false;
    if (!audioSourcePlayer_)
        return false;
    audioSourcePlayer_->setCurrentTime(0);
    return true;
}

bool CDLongAudioSource::resume()
{
    paused_ = false;
    return audioSourcePlayer_ && audioSourcePlayer_->play();
}

bool CDLongAudioSource::isPlaying()
{
    return state_ == kCDLongSourceLoaded && audioSourcePlayer_ && audioSourcePlayer_->isPlaying();
}

void CDLongAudioSource::setVolume(float newVolume)
{
    volume_ = newVolume;
    // While muted the value is only stored; setMute(false) applies it later.
    if (state_ == kCDLongSourceLoaded && !mute_ && audioSourcePlayer_)
        audioSourcePlayer_->setVolume(volume_);
}

void CDLongAudioSource::setNumberOfLoops(int64_t loops)
{
    if (audioSourcePlayer_)
        audioSourcePlayer_->setNumberOfLoops(static_cast<long>(loops));
    numberOfLoops_ = loops;
}

void CDLongAudioSource::setMute(bool muteValue)
{
    if (muteValue == mute_)
        return;
    // mute_ still holds the old state here: true means the source is being unmuted and gets
    // volume_ back. With volume_ 0.6, muting sends 0 and unmuting sends 0.6.
    if (audioSourcePlayer_)
        audioSourcePlayer_->setVolume(mute_ ? volume_ : 0.0f);
    mute_ = muteValue;
}

void CDLongAudioSource::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_)
        return;
    enabled_ = enabledValue;
    // Enabling again does not start playback; that takes a new play.
    if (!enabled_)
    {
        pause();
        rewind();
    }
}

void CDLongAudioSource::audioPlayerDidFinishPlaying(StreamPlayer*, bool)
{
    if (delegate_)
        delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerBeginInterruption(StreamPlayer* player)
{
    playingAtInterruption_ = player && player->isPlaying();
}

void CDLongAudioSource::audioPlayerEndInterruption(StreamPlayer* player)
{
    const bool wasPlaying = playingAtInterruption_;
    // Cleared before the checks, so one interruption can restart the player at most once.
    playingAtInterruption_ = false;
    if (!player || !wasPlaying || !enabled_ || paused_ || mute_)
        return;
    if (backgroundMusic_)
    {
        // Without an existing manager nobody can allow music, so the background channel stays
        // silent.
        CDAudioManager* manager = CDAudioManager::existingManager();
        if (!manager || !manager->willPlayBackgroundMusic())
            return;
    }
    player->play();
}

}  // namespace LanternAudio
