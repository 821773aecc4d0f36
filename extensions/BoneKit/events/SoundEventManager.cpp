/*
 * Creates the shared sound dispatcher on first request; _instance is assigned only after the
 * constructor returns, so the constructor's check passes that once.
 */
#include "extensions/BoneKit/events/SoundEventManager.h"

#include <stdexcept>

namespace boneKit {

SoundEventManager* SoundEventManager::_instance = nullptr;

SoundEventManager* SoundEventManager::getInstance()
{
    if (!_instance)
    {
        _instance = new SoundEventManager();
    }
    return _instance;
}

SoundEventManager::SoundEventManager()
{
    if (_instance)
    {
        throw std::invalid_argument("Singleton already constructed!");
    }
}

}  // namespace boneKit
