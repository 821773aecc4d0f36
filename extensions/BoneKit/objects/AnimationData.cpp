/*
 * Keeps a clip's bone timelines by name and frees them when they are replaced or the clip is
 * disposed. HIDE_TIMELINE is a single shared object, so it is stored like the others but never
 * owned or deleted.
 */
#include "extensions/BoneKit/objects/AnimationData.h"

#include "extensions/BoneKit/core/ObjectLifetime.h"

namespace boneKit {

namespace {

void disposeTimeline(TransformTimeline* timeline)
{
    if (timeline && timeline != &TransformTimeline::HIDE_TIMELINE)
    {
        timeline->dispose();
        delete timeline;
    }
}

}  // namespace

AnimationData::~AnimationData()
{
    ObjectLifetime::destroyed(this);
    AnimationData::dispose();
}

void AnimationData::dispose()
{
    Timeline::dispose();
    for (auto& entry : timelines)
    {
        disposeTimeline(entry.second);
    }
    timelines.clear();
}

void AnimationData::setFadeInTime(float value)
{
    fadeInTime = isNaN(value) ? 0 : value;
}

bool AnimationData::addTimeline(TransformTimeline* timeline, const std::string& timelineName)
{
    const bool owned = timeline && timeline != &TransformTimeline::HIDE_TIMELINE;
    // A timeline already kept here as "arm" may be set as "arm" again, but is refused as "leg".
    if (owned && timeline->owner && getTimeline(timelineName) != timeline)
    {
        return false;
    }
    TransformTimeline*& slot = timelines[timelineName];
    // Setting the same timeline again must not delete it. Under a new name the slot starts as
    // null, which disposeTimeline skips.
    if (slot != timeline)
    {
        disposeTimeline(slot);
    }
    slot = timeline;
    if (owned)
    {
        timeline->owner = this;
    }
    return true;
}

TransformTimeline* AnimationData::getTimeline(const std::string& timelineName) const
{
    auto found = timelines.find(timelineName);
    return found == timelines.end() ? nullptr : found->second;
}

}  // namespace boneKit
