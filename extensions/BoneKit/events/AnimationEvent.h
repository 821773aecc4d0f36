#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_ANIMATIONEVENT_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_ANIMATIONEVENT_H

#include <string>

#include "extensions/BoneKit/core/ObjectWeakRef.h"
#include "extensions/BoneKit/events/Event.h"

namespace boneKit {

class AnimationState;
class Armature;

/** A change in the life of an animation state: fading, starting, looping, completing. */
class AnimationEvent : public Event
{
public:
    static const std::string FADE_IN;
    /** The same text as FADE_IN: a listener of either receives both. */
    static const std::string MOVEMENT_CHANGE;
    static const std::string FADE_OUT;
    static const std::string START;
    static const std::string COMPLETE;
    static const std::string LOOP_COMPLETE;
    static const std::string FADE_IN_COMPLETE;
    static const std::string FADE_OUT_COMPLETE;

    /** The state that raised the event; set by that state. Like the armature, it reads null
     *  once destroyed: a script may keep the event longer. */
    ObjectWeakRef<AnimationState> animationState;
    /** Left null by the runtime. */
    ObjectWeakRef<Armature> armature;

    explicit AnimationEvent(const std::string& type);
    virtual ~AnimationEvent();

    /** The name of the event's animation state (the animation it plays); the event must carry
     *  its state. Defined beside AnimationState. */
    const std::string& getMovementID() const;
};

}  // namespace boneKit

#endif
