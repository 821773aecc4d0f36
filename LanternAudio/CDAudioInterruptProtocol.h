#ifndef LANTERNAUDIO_CDAUDIOINTERRUPTPROTOCOL_H
#define LANTERNAUDIO_CDAUDIOINTERRUPTPROTOCOL_H

namespace LanternAudio {

/** Something that can be muted and disabled. Setting a switch to its current value does
 *  nothing. */
class CDAudioInterruptProtocol
{
public:
    virtual ~CDAudioInterruptProtocol() {}
    virtual bool mute() = 0;
    virtual void setMute(bool muteValue) = 0;
    virtual bool enabled() = 0;
    virtual void setEnabled(bool enabledValue) = 0;
};

}  // namespace LanternAudio

#endif
