#ifndef LANTERNAUDIO_CDAUDIONOTIFICATIONS_H
#define LANTERNAUDIO_CDAUDIONOTIFICATIONS_H

namespace LanternAudio {

// Names posted through the host's default notification center.
extern const char* const kCDN_BadAlContext;
extern const char* const kCDN_AsynchLoadComplete;
extern const char* const kCDN_AudioManagerInitialised;

}  // namespace LanternAudio

#endif
