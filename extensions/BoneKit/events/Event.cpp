/*
 * Stores the type name by which EventDispatcher finds an event's listeners.
 */
#include "extensions/BoneKit/events/Event.h"

namespace boneKit {

Event::Event(const std::string& type) : lantern::CCObject(), type(type) {}

Event::~Event() {}

}  // namespace boneKit
