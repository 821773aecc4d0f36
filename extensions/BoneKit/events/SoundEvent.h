#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_SOUNDEVENT_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_SOUNDEVENT_H

#include <string>

#include "extensions/BoneKit/core/ObjectWeakRef.h"
#include "extensions/BoneKit/events/Event.h"

namespace boneKit {

class AnimationState;
class Armature;

/** A key frame with a sound name was reached. */
class SoundEvent : public Event
{
public:
    static const std::string SOUND;

    /** Read null once destroyed: a script may keep the event longer. */
    ObjectWeakRef<Armature> armature;
    ObjectWeakRef<AnimationState> animationState;
    std::string sound;

    explicit SoundEvent(const std::string& type);
    virtual ~SoundEvent();
};

}  // namespace boneKit

#endif
