/*
 * Defines the type names of frame events; main timeline events have two constants with one text,
 * bone events their own.
 */
#include "extensions/BoneKit/events/FrameEvent.h"

namespace boneKit {

const std::string FrameEvent::MOVEMENT_FRAME_EVENT = "animationFrameEvent";
const std::string FrameEvent::ANIMATION_FRAME_EVENT = "animationFrameEvent";
const std::string FrameEvent::BONE_FRAME_EVENT = "boneFrameEvent";

FrameEvent::FrameEvent(const std::string& type)
    : Event(type)
{
}

FrameEvent::~FrameEvent() {}

}  // namespace boneKit
