/*
 * Defines the type name of sound events and passes it to Event.
 */
#include "extensions/BoneKit/events/SoundEvent.h"

namespace boneKit {

const std::string SoundEvent::SOUND = "sound";

SoundEvent::SoundEvent(const std::string& type) : Event(type) {}

SoundEvent::~SoundEvent() {}

}  // namespace boneKit
