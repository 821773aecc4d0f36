/*
 * Gives each loaded file path one sound engine buffer id, so that a second request for the path
 * finds the id without loading again. Released ids go on a stack that bufferForFile empties before
 * it counts up nextBufferId.
 */
#include "LanternAudio/CDBufferManager.h"

#include "LanternAudio/CDSoundEngine.h"

namespace LanternAudio {

CDBufferManager::CDBufferManager(CDSoundEngine* soundEngine) : soundEngine(soundEngine)
{
    loadedBuffers.reserve(64);
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create)
{
    auto found = loadedBuffers.find(filePath);
    if (found != loadedBuffers.end())
        return found->second;
    if (!create)
        return -1;
    int soundId;
    if (!freedBuffers.empty())
    {
        soundId = freedBuffers.back();
        freedBuffers.pop_back();
    }
    else
    {
        soundId = nextBufferId++;
    }
    if (soundEngine && soundEngine->loadBuffer(soundId, filePath.c_str()))
    {
        loadedBuffers[filePath] = soundId;
        return soundId;
    }
    // The id goes back for the next load: if the very first load fails, 0 is freed here and handed
    // out again, while nextBufferId stays at 1.
    freedBuffers.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath)
{
    const int soundId = bufferForFile(filePath, false);
    if (soundId == -1)
        return;
    if (soundEngine)
        soundEngine->unloadBuffer(soundId);
    loadedBuffers.erase(filePath);
    freedBuffers.push_back(soundId);
}

}  // namespace LanternAudio
