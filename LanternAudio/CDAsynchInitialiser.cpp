#include "LanternAudio/CDAsynchInitialiser.h"

#include "LanternAudio/CDAudioManager.h"
#include "support/OwnedThread.h"
#include "support/ShutdownRegistry.h"

namespace LanternAudio {

namespace {

// Never destroyed: the end of the process joins it through the shutdown registry.
lantern::OwnedThread& worker()
{
    static lantern::OwnedThread* thread = new lantern::OwnedThread();
    return *thread;
}

}  // namespace

void CDAsynchInitialiser::start()
{
    worker() = lantern::OwnedThread("audio initialiser", [] { CDAsynchInitialiser().main(); });
    lantern::ShutdownRegistry::join(lantern::ShutdownRegistry::kWorkers, "audio initialiser",
                                    [] { worker().joinWithin(lantern::ShutdownRegistry::kWorkerLimit); });
}

void CDAsynchInitialiser::main()
{
    CDAudioManager::sharedManager();
}

}  // namespace LanternAudio
