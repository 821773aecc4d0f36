#ifndef LANTERNAUDIO_CDLONGAUDIOSOURCEDELEGATE_H
#define LANTERNAUDIO_CDLONGAUDIOSOURCEDELEGATE_H

namespace LanternAudio {

class CDLongAudioSource;

/** Hears a long audio source; both calls are optional and arrive on the main thread. */
class CDLongAudioSourceDelegate
{
public:
    virtual ~CDLongAudioSourceDelegate() {}
    /** The source's file played to its end. */
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) {}
    /** A load replaced the source's player with one for another file. */
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* audioSource) {}
};

}  // namespace LanternAudio

#endif
