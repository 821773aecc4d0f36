/*
 * Turns a list of load requests into plain pairs of id and path, then feeds them to the sound
 * engine one after another. The constructor does all the reading of the list; main uses only the
 * pairs and the engine.
 */
#include "LanternAudio/CDAsynchBufferLoader.h"

#include "LanternAudio/CDAudioNotifications.h"
#include "LanternAudio/CDBufferLoadRequest.h"
#include "LanternAudio/CDSoundEngine.h"
#include "cocoa/CCArray.h"
#include "platform/linux/HostNotificationCenter.h"

namespace LanternAudio {

CDAsynchBufferLoader::CDAsynchBufferLoader(lantern::CCArray* loadRequests, CDSoundEngine* soundEngine)
    : _soundEngine(soundEngine)
{
    const unsigned int count = loadRequests ? loadRequests->count() : 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        if (auto* request = dynamic_cast<CDBufferLoadRequest*>(loadRequests->objectAtIndex(i)))
            _loadRequests.push_back({request->soundId(), request->filePath()});
    }
}

void CDAsynchBufferLoader::main()
{
    _soundEngine->setAsynchLoadProgress(0);
    // An empty batch would divide by zero below, so it goes straight to the end value and the
    // notification.
    if (!_loadRequests.empty())
    {
        const float step = 1.0f / static_cast<float>(_loadRequests.size());
        for (const Request& request : _loadRequests)
        {
            _soundEngine->loadBuffer(request.soundId, request.filePath.c_str());
            _soundEngine->setAsynchLoadProgress(_soundEngine->asynchLoadProgress() + step);
        }
    }
    // Repeated float steps need not add up to exactly 1, so the end value is set outright.
    _soundEngine->setAsynchLoadProgress(1);
    lantern::host::HostNotificationCenter::defaultCenter().postNotification(kCDN_AsynchLoadComplete);
}

}  // namespace LanternAudio
