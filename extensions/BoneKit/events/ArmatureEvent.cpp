/*
 * Defines the type name of the z-order event and hands it to Event.
 */
#include "extensions/BoneKit/events/ArmatureEvent.h"

namespace boneKit {

const std::string ArmatureEvent::Z_ORDER_UPDATED = "zOrderUpdated";

ArmatureEvent::ArmatureEvent(const std::string& type) : Event(type) {}

ArmatureEvent::~ArmatureEvent() {}

}  // namespace boneKit
