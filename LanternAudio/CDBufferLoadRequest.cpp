/*
 * Builds the fixed pair of file path and sound id; create autoreleases its new object, so whoever
 * keeps it must retain it.
 */
#include "LanternAudio/CDBufferLoadRequest.h"

namespace LanternAudio {

CDBufferLoadRequest::CDBufferLoadRequest(int soundId, const std::string& filePath)
    : filePath_(filePath), soundId_(soundId)
{
}

CDBufferLoadRequest* CDBufferLoadRequest::create(int soundId, const std::string& filePath)
{
    CDBufferLoadRequest* request = new CDBufferLoadRequest(soundId, filePath);
    request->autorelease();
    return request;
}

}  // namespace LanternAudio
