#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_ANIMATIONDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_ANIMATIONDATA_H

#include <cstdint>
#include <map>
#include <string>

#include "extensions/BoneKit/objects/Timeline.h"
#include "extensions/BoneKit/objects/TransformTimeline.h"
#include "extensions/BoneKit/utils/DBNaN.h"

namespace boneKit {

class ArmatureData;

/** One clip of an armature. Its own frames are the main frames (actions, events, sounds);
 *  each animated bone has a transform timeline under its name. */
class AnimationData : public Timeline
{
public:
    /** The document's frame rate. */
    uint32_t frameRate = 0;
    std::string name;
    int32_t loop = 0;
    /** NaN lets each key frame's own easing apply; any other value replaces it. */
    float tweenEasing = NaN;
    /** Owned, except TransformTimeline::HIDE_TIMELINE, which may appear under several names. */
    std::map<std::string, TransformTimeline*> timelines;  // owning
    /** Seconds. */
    float fadeInTime = 0;
    /** The armature data that listed the clip last (its owner while its list holds it). */
    const ArmatureData* owner = nullptr;

    AnimationData() {}
    virtual ~AnimationData();
    void dispose() override;

    /** Stores the value, or 0 for NaN. */
    void setFadeInTime(float value);
    /** Sets the bone's timeline; a replaced timeline is deleted. Refused (false, nothing
     *  changes) for a timeline another clip, or this one under another name, keeps: both would
     *  free it. */
    bool addTimeline(TransformTimeline* timeline, const std::string& timelineName);
    /** The timeline under the name, or null. */
    TransformTimeline* getTimeline(const std::string& timelineName) const;
};

}  // namespace boneKit

#endif
