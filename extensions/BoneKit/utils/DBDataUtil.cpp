/*
 * Turns bone and key-frame transforms from armature space into the relative values kept in their
 * transform fields, reading the global fields and leaving those as they are. transformArmatureData
 * must run before transformAnimationData, which subtracts each bone's parent-relative rest pose
 * from its key frames. For a bone whose parent has a timeline, that method samples the parent's
 * pose at each key frame's time, removes it, and then stores differences from the first key frame.
 * getTimelineTransform samples global values alone, so the order in which bones are handled does
 * not affect the result.
 */
#include "extensions/BoneKit/utils/DBDataUtil.h"

#include <string>
#include <unordered_map>

#include "extensions/BoneKit/objects/TransformFrame.h"
#include "extensions/BoneKit/utils/EaseValue.h"
#include "extensions/BoneKit/utils/TransformUtil.h"

namespace boneKit {

DBTransform DBDataUtil::_helpTransform1;
DBTransform DBDataUtil::_helpTransform2;

namespace {

constexpr float DOUBLE_PI = TransformUtil::PI * 2;

// The cast is unchecked: index must be below the list's size and the list must hold only
// TransformFrame objects.
TransformFrame* frameAt(const TransformTimeline* timeline, size_t index)
{
    return static_cast<TransformFrame*>(timeline->frameList[index]);
}

// Scales are subtracted, not divided: 1.5 less a rest scale of 1.0 is stored as 0.5. Skews are
// left unnormalised here; the caller normalises them later.
void subtract(DBTransform& value, const DBTransform& by)
{
    value.x -= by.x;
    value.y -= by.y;
    value.skewX -= by.skewX;
    value.skewY -= by.skewY;
    value.scaleX -= by.scaleX;
    value.scaleY -= by.scaleY;
}

/** Turns a frame's skews the way or the number of turns the previous frame asks for. */
void unwindRotation(TransformFrame* frame, const TransformFrame* previous)
{
    const int turns = previous->tweenRotate;
    const float change = frame->transform.skewX - previous->transform.skewX;
    DBTransform& transform = frame->transform;
    // For a positive count the skew must not end below the previous one: from 0 to −1 with one
    // turn becomes −1 + 2·pi, about 5.28. Each turn beyond the first adds another 2·pi.
    if (turns > 0)
    {
        if (change < 0)
        {
            transform.skewX += DOUBLE_PI;
            transform.skewY += DOUBLE_PI;
        }
        if (turns > 1)
        {
            transform.skewX += DOUBLE_PI * static_cast<float>(turns - 1);
            transform.skewY += DOUBLE_PI * static_cast<float>(turns - 1);
        }
    }
    else if (turns < 0)
    {
        if (change > 0)
        {
            transform.skewX -= DOUBLE_PI;
            transform.skewY -= DOUBLE_PI;
        }
        // The term is zero for −1 and negative below it: −3 adds −4·pi, two more full turns
        // backwards.
        transform.skewX += DOUBLE_PI * static_cast<float>(turns + 1);
        transform.skewY += DOUBLE_PI * static_cast<float>(turns + 1);
    }
    else
    {
        const DBTransform& last = previous->transform;
        // With no turns asked for, the shorter way is taken: from 3.0 to −3.0 the change of −6.0
        // becomes about 0.28, so the skew is stored as 3.28.
        transform.skewX = last.skewX + TransformUtil::formatRadian(transform.skewX - last.skewX);
        transform.skewY = last.skewY + TransformUtil::formatRadian(transform.skewY - last.skewY);
    }
}

/** The pose a bone holds at a time no frame of its timeline covers (past a last frame of
 *  duration 0, say): the last frame that has begun by then, the first one before any has,
 *  and the rest pose only for a timeline without frames. */
const DBTransform& heldPose(const TransformTimeline* timeline, float position, const DBTransform& rest)
{
    const size_t count = timeline->frameList.size();
    if (count == 0)
    {
        return rest;
    }
    for (size_t i = count; i-- > 0;)
    {
        const TransformFrame* frame = frameAt(timeline, i);
        if (frame->position <= position)
        {
            return frame->global;
        }
    }
    return frameAt(timeline, 0)->global;
}

}  // namespace

void DBDataUtil::transformArmatureData(ArmatureData* armatureData)
{
    // The first bone of each name, as getBoneData finds it, looked up in one table.
    std::unordered_map<std::string, const BoneData*> byName;
    byName.reserve(armatureData->boneDataList.size());
    for (const BoneData* boneData : armatureData->boneDataList)
    {
        // emplace leaves an existing entry alone, so with duplicate names the first bone in the
        // list wins.
        byName.emplace(boneData->name, boneData);
    }
    for (size_t i = armatureData->boneDataList.size(); i-- > 0;)
    {
        BoneData* boneData = armatureData->boneDataList[i];
        if (boneData->parent.empty())
        {
            continue;
        }
        auto parent = byName.find(boneData->parent);
        if (parent != byName.end())
        {
            // Starts from global each time and reads only the parent's global, so neither a
            // repeated call nor the order of the bones changes the result.
            boneData->transform = boneData->global;
            TransformUtil::transformPointWithParent(boneData->transform, parent->second->global);
        }
    }
}

void DBDataUtil::addHideTimeline(AnimationData* animationData, ArmatureData* armatureData)
{
    for (size_t i = armatureData->boneDataList.size(); i-- > 0;)
    {
        const BoneData* boneData = armatureData->boneDataList[i];
        if (!animationData->getTimeline(boneData->name))
        {
            animationData->addTimeline(&TransformTimeline::HIDE_TIMELINE, boneData->name);
        }
    }
}

void DBDataUtil::getTimelineTransform(TransformTimeline* timeline, float position, DBTransform& result)
{
    const size_t count = timeline->frameList.size();
    for (size_t i = count; i-- > 0;)
    {
        const TransformFrame* frame = frameAt(timeline, i);
        // A frame covers its start but not its end: position 1 with duration 0.5 covers 1.0 up to,
        // not including, 1.5. A frame of duration 0 covers nothing, so the division below has no
        // zero divisor.
        if (!(frame->position <= position && frame->position + frame->duration > position))
        {
            continue;
        }
        // The last frame has no successor to blend with, and a NaN easing means the pose is held
        // until the next frame.
        if (i == count - 1 || isNaN(frame->tweenEasing) || position == frame->position)
        {
            result = frame->global;
            return;
        }
        float progress = (position - frame->position) / frame->duration;
        if (frame->tweenEasing != 0)
        {
            progress = getEaseValue(progress, frame->tweenEasing);
        }
        const DBTransform& current = frame->global;
        const DBTransform& next = frameAt(timeline, i + 1)->global;
        result.x = current.x + (next.x - current.x) * progress;
        result.y = current.y + (next.y - current.y) * progress;
        result.scaleX = current.scaleX + (next.scaleX - current.scaleX) * progress;
        result.scaleY = current.scaleY + (next.scaleY - current.scaleY) * progress;
        result.skewX = TransformUtil::formatRadian(current.skewX + (next.skewX - current.skewX) * progress);
        result.skewY = TransformUtil::formatRadian(current.skewY + (next.skewY - current.skewY) * progress);
        return;
    }
}

void DBDataUtil::transformAnimationData(AnimationData* animationData, ArmatureData* armatureData)
{
    const SkinData* skinData = armatureData->getSkinData("");
    for (size_t b = armatureData->boneDataList.size(); b-- > 0;)
    {
        const BoneData* boneData = armatureData->boneDataList[b];
        TransformTimeline* timeline = animationData->getTimeline(boneData->name);
        if (!timeline)
        {
            continue;
        }
        const SlotData* slotData = nullptr;
        if (skinData)
        {
            for (const SlotData* candidate : skinData->slotDataList)
            {
                if (candidate->parent == boneData->name)
                {
                    slotData = candidate;
                    break;
                }
            }
        }
        TransformTimeline* parentTimeline =
            boneData->parent.empty() ? nullptr : animationData->getTimeline(boneData->parent);
        const BoneData* parentBoneData = parentTimeline ? armatureData->getBoneData(boneData->parent) : nullptr;
        const DBTransform parentRest = parentBoneData ? parentBoneData->global : DBTransform();

        for (size_t i = 0; i < timeline->frameList.size(); i++)
        {
            TransformFrame* frame = frameAt(timeline, i);
            if (parentTimeline)
            {
                _helpTransform1 = frame->global;
                // Filled first because getTimelineTransform writes nothing when no parent frame
                // covers the time; without it the pose sampled for an earlier frame would be used.
                _helpTransform2 = heldPose(parentTimeline, frame->position, parentRest);
                getTimelineTransform(parentTimeline, frame->position, _helpTransform2);
                TransformUtil::transformPointWithParent(_helpTransform1, _helpTransform2);
                frame->transform = _helpTransform1;
            }
            else
            {
                frame->transform = frame->global;
            }
            subtract(frame->transform, boneData->transform);

            // zOrder and pivot are changed in place, so the transformed flag keeps a second pass
            // from subtracting twice. The transform is rebuilt from global and needs no such
            // guard.
            if (!timeline->transformed && slotData)
            {
                frame->zOrder -= slotData->zOrder;
            }
            if (i == 0)
            {
                // The first frame is the reference and itself ends up as zeros: x values of 10 and
                // 14 are stored as 0 and 4, with 10 kept in originTransform.
                timeline->originTransform = frame->transform;
                timeline->originTransform.skewX = TransformUtil::formatRadian(timeline->originTransform.skewX);
                timeline->originTransform.skewY = TransformUtil::formatRadian(timeline->originTransform.skewY);
                timeline->originPivot = frame->pivot;
            }

            const DBTransform& origin = timeline->originTransform;
            frame->transform.x -= origin.x;
            frame->transform.y -= origin.y;
            frame->transform.skewX = TransformUtil::formatRadian(frame->transform.skewX - origin.skewX);
            frame->transform.skewY = TransformUtil::formatRadian(frame->transform.skewY - origin.skewY);
            frame->transform.scaleX -= origin.scaleX;
            frame->transform.scaleY -= origin.scaleY;

            if (!timeline->transformed)
            {
                frame->pivot.x -= timeline->originPivot.x;
                frame->pivot.y -= timeline->originPivot.y;
            }
            if (i > 0)
            {
                // Needs the previous frame's finished, unwound skews, so the frames must be taken
                // in ascending order.
                unwindRotation(frame, frameAt(timeline, i - 1));
            }
        }
        timeline->transformed = true;
    }
}

}  // namespace boneKit
