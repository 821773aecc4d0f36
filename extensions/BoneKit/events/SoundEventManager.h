#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_SOUNDEVENTMANAGER_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_SOUNDEVENTMANAGER_H

#include "extensions/BoneKit/events/EventDispatcher.h"

namespace boneKit {

/** The process-wide registry of "sound" listeners. */
class SoundEventManager : public EventDispatcher
{
public:
    /** The one instance, created on the first call and never destroyed. */
    static SoundEventManager* getInstance();

    /** Throws std::invalid_argument when an instance exists already. */
    SoundEventManager();

private:
    static SoundEventManager* _instance;
};

}  // namespace boneKit

#endif
