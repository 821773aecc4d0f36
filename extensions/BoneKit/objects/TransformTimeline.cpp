/*
 * Frees a bone's timeline like any other, except the shared HIDE_TIMELINE, whose dispose() does
 * nothing.
 */
#include "extensions/BoneKit/objects/TransformTimeline.h"

namespace boneKit {

TransformTimeline TransformTimeline::HIDE_TIMELINE;

TransformTimeline::~TransformTimeline()
{
    TransformTimeline::dispose();
}

void TransformTimeline::dispose()
{
    if (this == &HIDE_TIMELINE)
    {
        return;
    }
    Timeline::dispose();
}

}  // namespace boneKit
