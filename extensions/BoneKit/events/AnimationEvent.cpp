/*
 * Defines the type names of animation events, the texts that listeners register under, and passes
 * the chosen one on to Event.
 */
#include "extensions/BoneKit/events/AnimationEvent.h"

namespace boneKit {

const std::string AnimationEvent::FADE_IN = "fadeIn";
const std::string AnimationEvent::MOVEMENT_CHANGE = "fadeIn";
const std::string AnimationEvent::FADE_OUT = "fadeOut";
const std::string AnimationEvent::START = "start";
const std::string AnimationEvent::COMPLETE = "complete";
const std::string AnimationEvent::LOOP_COMPLETE = "loopComplete";
const std::string AnimationEvent::FADE_IN_COMPLETE = "fadeInComplete";
const std::string AnimationEvent::FADE_OUT_COMPLETE = "fadeOutComplete";

// Sets only the type; the animation state is filled in after construction by whoever raises the
// event.
AnimationEvent::AnimationEvent(const std::string& type)
    : Event(type)
{
}

AnimationEvent::~AnimationEvent() {}

}  // namespace boneKit
