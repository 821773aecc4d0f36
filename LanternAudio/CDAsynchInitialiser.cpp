#include "LanternAudio/CDAsynchInitialiser.h"

#include <thread>

#include "LanternAudio/CDAudioManager.h"

namespace LanternAudio {

void CDAsynchInitialiser::start()
{
    std::thread([] { CDAsynchInitialiser().main(); }).detach();
}

void CDAsynchInitialiser::main()
{
    CDAudioManager::sharedManager();
}

}  // namespace LanternAudio
