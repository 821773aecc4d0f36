#ifndef LANTERNAUDIO_CDASYNCHBUFFERLOADER_H
#define LANTERNAUDIO_CDASYNCHBUFFERLOADER_H

#include <string>
#include <vector>

namespace lantern {
class CCArray;
}

namespace LanternAudio {

class CDSoundEngine;

/** Loads a batch of files into buffer ids on a worker thread. The requests are copied when the
 *  loader is made (on the caller's thread), so the worker touches no object the main thread
 *  shares; the engine waits for running batches before it is destroyed. */
class CDAsynchBufferLoader
{
public:
    /** loadRequests: a list of CDBufferLoadRequest; other elements are skipped. */
    CDAsynchBufferLoader(lantern::CCArray* loadRequests, CDSoundEngine* soundEngine);

    /** The batch: progress 0, one step per request, then 1, and "kCDN_AsynchLoadComplete"
     *  posted (with no sender) on the calling thread, so its observers run there. */
    void main();

private:
    struct Request
    {
        int soundId;
        std::string filePath;
    };
    std::vector<Request> _loadRequests;
    CDSoundEngine* _soundEngine;  // weak: the engine that runs the load waits for it before it ends
};

}  // namespace LanternAudio

#endif
