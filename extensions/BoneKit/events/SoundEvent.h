#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_SOUNDEVENT_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_SOUNDEVENT_H

#include <string>

#include "extensions/BoneKit/events/Event.h"

namespace boneKit {

class AnimationState;
class Armature;

/** A key frame with a sound name was reached. */
class SoundEvent : public Event
{
public:
    static const std::string SOUND;

    Armature* armature;
    AnimationState* animationState;
    std::string sound;

    explicit SoundEvent(const std::string& type);
    virtual ~SoundEvent();
};

}  // namespace boneKit

#endif
