#ifndef LANTERNAUDIO_CDBUFFERLOADREQUEST_H
#define LANTERNAUDIO_CDBUFFERLOADREQUEST_H

#include <string>

#include "cocoa/CCObject.h"

namespace LanternAudio {

/** One file of a batch load and the buffer id it goes to. */
class CDBufferLoadRequest : public lantern::CCObject
{
public:
    CDBufferLoadRequest(int soundId, const std::string& filePath);
    /** Autoreleased. */
    static CDBufferLoadRequest* create(int soundId, const std::string& filePath);

    const std::string& filePath() const { return filePath_; }
    int soundId() const { return soundId_; }

private:
    const std::string filePath_;
    const int soundId_;
};

}  // namespace LanternAudio

#endif
