#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_DBDATAUTIL_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_DBDATAUTIL_H

#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/objects/ArmatureData.h"
#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/objects/TransformTimeline.h"

namespace boneKit {

/** Turns the armature-space transforms of a skeleton document into the relative form the
 *  player uses: bones relative to their parent bones, key frames as changes from the first
 *  key frame of their timeline, with rotations unwound. Uses shared scratch values, so it
 *  must not run on two threads at once. */
class DBDataUtil
{
public:
    /** Every bone's transform becomes relative to its parent bone's global transform. */
    static void transformArmatureData(ArmatureData* armatureData);
    /** Every bone without a timeline in the animation gets TransformTimeline::HIDE_TIMELINE. */
    static void addHideTimeline(AnimationData* animationData, ArmatureData* armatureData);
    /** The frames of every timeline of the animation become relative values. */
    static void transformAnimationData(AnimationData* animationData, ArmatureData* armatureData);
    /** Samples the timeline's global values at a time; leaves the result untouched when no
     *  frame covers the time. */
    static void getTimelineTransform(TransformTimeline* timeline, float position, DBTransform& result);

    static DBTransform _helpTransform1;
    static DBTransform _helpTransform2;
};

}  // namespace boneKit

#endif
