#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TRANSFORMTIMELINE_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TRANSFORMTIMELINE_H

#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/objects/Point.h"
#include "extensions/BoneKit/objects/Timeline.h"

namespace boneKit {

class AnimationData;

/** The key frames (TransformFrame) of one bone in one animation. */
class TransformTimeline : public Timeline
{
public:
    /** One frameless instance shared by every animation for the bones it does not move; it
     *  hides them, and no animation owns it. */
    static TransformTimeline HIDE_TIMELINE;

    /** The frames hold relative values (set once the data has been converted). */
    bool transformed = false;
    DBTransform originTransform;
    Point originPivot;
    float offset = 0;
    /** The clip that keeps (and frees) it; null for HIDE_TIMELINE and one no clip took yet. */
    const AnimationData* owner = nullptr;  // weak: the clip frees the timeline as it lets go

    TransformTimeline() {}
    virtual ~TransformTimeline();
    /** Nothing for HIDE_TIMELINE. */
    void dispose() override;
};

}  // namespace boneKit

#endif
