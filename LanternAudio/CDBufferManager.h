#ifndef LANTERNAUDIO_CDBUFFERMANAGER_H
#define LANTERNAUDIO_CDBUFFERMANAGER_H

#include <string>
#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"

namespace LanternAudio {

class CDSoundEngine;

/** Maps file paths to the sound engine's buffer ids. An id, once issued, stays with the
 *  manager: mapped to a path, or freed and reused last-in first-out. Main thread only. */
class CDBufferManager : public lantern::CCObject
{
public:
    /** soundEngine is referenced, not owned. */
    explicit CDBufferManager(CDSoundEngine* soundEngine);

    /** The path's buffer id; with create, loads the file into a new id first. -1 when the
     *  path is not loaded (or could not be). */
    int bufferForFile(const std::string& filePath, bool create);
    /** Unloads the path's buffer and frees its id; a path never loaded is ignored. */
    void releaseBufferForFile(const std::string& filePath);

private:
    std::unordered_map<std::string, int> loadedBuffers;
    std::vector<int> freedBuffers;
    CDSoundEngine* soundEngine;  // weak: the manager's engine, which outlives its buffer manager
    int nextBufferId = 0;
};

}  // namespace LanternAudio

#endif
