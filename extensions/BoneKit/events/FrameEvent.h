#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_FRAMEEVENT_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_FRAMEEVENT_H

#include <string>

#include "extensions/BoneKit/core/ObjectWeakRef.h"
#include "extensions/BoneKit/events/Event.h"

namespace boneKit {

class AnimationState;
class Armature;
class Bone;

/** A key frame with an event name was reached, on the main timeline or on a bone's. */
class FrameEvent : public Event
{
public:
    static const std::string MOVEMENT_FRAME_EVENT;
    /** The same text as MOVEMENT_FRAME_EVENT. */
    static const std::string ANIMATION_FRAME_EVENT;
    static const std::string BONE_FRAME_EVENT;

    /** The key frame's event name. */
    std::string frameLabel;
    /** Set for bone frame events. These read null once destroyed: a script may keep the event
     *  longer, and may set them. */
    ObjectWeakRef<Bone> bone;
    ObjectWeakRef<Armature> armature;
    ObjectWeakRef<AnimationState> animationState;

    explicit FrameEvent(const std::string& type);
    virtual ~FrameEvent();
};

}  // namespace boneKit

#endif
