#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TRANSFORMTIMELINE_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TRANSFORMTIMELINE_H

#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/objects/Point.h"
#include "extensions/BoneKit/objects/Timeline.h"

namespace boneKit {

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

    TransformTimeline() {}
    virtual ~TransformTimeline();
    /** Nothing for HIDE_TIMELINE. */
    void dispose() override;
};

}  // namespace boneKit

#endif
