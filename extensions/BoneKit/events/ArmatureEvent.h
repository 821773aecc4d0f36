#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_ARMATUREEVENT_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_ARMATUREEVENT_H

#include <string>

#include "extensions/BoneKit/events/Event.h"

namespace boneKit {

/** A change of the armature itself: its slots were re-stacked. */
class ArmatureEvent : public Event
{
public:
    static const std::string Z_ORDER_UPDATED;

    explicit ArmatureEvent(const std::string& type);
    virtual ~ArmatureEvent();
};

}  // namespace boneKit

#endif
