/*
 * Turns the progress of an animation state into a time on one bone's timeline, steps to the key
 * frame that covers it and leaves the pose in transform and pivot; colors go straight to the bone.
 * fadeIn() has to come before update(): it binds bone, state and timeline and picks the update
 * mode. When a new key frame is reached, arriveAt() works out easing and deltas once, and later
 * updates within that frame only scale those deltas. Idle states wait in a shared pool, with the
 * mode at 0 so that update() does nothing until the next fadeIn().
 */
#include "extensions/BoneKit/animation/TimelineState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/objects/TransformFrame.h"
#include "extensions/BoneKit/objects/TransformTimeline.h"
#include "extensions/BoneKit/utils/DBNaN.h"
#include "extensions/BoneKit/utils/EaseValue.h"
#include "extensions/BoneKit/utils/TransformUtil.h"
#include "support/ShutdownRegistry.h"

namespace boneKit {

namespace {

// Scales go to 0 rather than 1 because add() sums them, which makes 0 the neutral value.
void zero(DBTransform& transform)
{
    transform.x = transform.y = transform.skewX = transform.skewY = 0;
    transform.scaleX = transform.scaleY = 0;
}

void add(DBTransform& transform, const DBTransform& other)
{
    transform.x += other.x;
    transform.y += other.y;
    transform.skewX += other.skewX;
    transform.skewY += other.skewY;
    transform.scaleX += other.scaleX;
    transform.scaleY += other.scaleY;
}

// The cast is unchecked: the timeline's frame list must hold TransformFrame objects only, and
// index must be below its size.
TransformFrame* frameAt(const TransformTimeline* timeline, size_t index)
{
    return static_cast<TransformFrame*>(timeline->frameList[index]);
}

}  // namespace

StatePool<TimelineState> TimelineState::_pool;

TimelineState* TimelineState::borrowObject()
{
    return _pool.borrow();
}

// The caller must drop its pointer afterwards, since the next borrowObject() may hand out this
// very state. Returning a state twice in a row lists it once and just clears it again.
void TimelineState::returnObject(TimelineState* state)
{
    _pool.add(state);
    state->clearAll();
    lantern::ShutdownRegistry::join(lantern::ShutdownRegistry::kPools, "BoneKit timeline state pool",
                                    &TimelineState::clear);
}

void TimelineState::clear()
{
    _pool.clear();
}

size_t TimelineState::poolSize()
{
    return _pool.size();
}

// The boneKit:: qualifier picks the free function; without it this method would call itself.
float TimelineState::getEaseValue(float value, float easing)
{
    return boneKit::getEaseValue(value, easing);
}

TimelineState::TimelineState()
    : blendActive(false),
      _updateMode(0),
      _animationState(nullptr),
      _bone(nullptr),
      _timeline(nullptr),
      _frame(nullptr),
      _frameStart(0),
      _frameLength(0),
      _easing(0),
      _tweensTransform(false),
      _tweensColor(false),
      _totalTime(0)
{
}

// Mode 0 keeps update() away from the pointers that become null here. Frame times, easing and
// deltas may stay stale: with _frame null the next playback has to enter a key frame, and that
// sets them before they are read.
void TimelineState::clearAll()
{
    _updateMode = 0;
    _animationState = nullptr;
    _bone = nullptr;
    _timeline = nullptr;
    _frame = nullptr;
    _originTransform = DBTransform();
    _originPivot = Point();
}

void TimelineState::fadeIn(Bone* bone, AnimationState* animationState, TransformTimeline* timeline)
{
    _bone = bone;
    _animationState = animationState;
    _timeline = timeline;
    _originTransform = timeline->originTransform;
    _originPivot = timeline->originPivot;
    _tweensTransform = false;
    _tweensColor = false;
    // Read once here, so a total time that changes later takes effect only with another fadeIn().
    _totalTime = animationState->getTotalTime();
    zero(transform);
    pivot = Point();
    zero(_deltaTransform);
    _deltaPivot = Point();
    // A null frame makes the first update enter key frame 0, whatever _frameStart and _frameLength
    // still hold.
    _frame = nullptr;
    const size_t count = timeline->frameList.size();
    if (count == 0)
    {
        // With no key frames the bone hears of it once, through a null frame, and later updates do
        // nothing.
        _bone->arriveAtFrame(nullptr, this, animationState, false);
        _updateMode = 0;
    }
    else
    {
        _updateMode = count == 1 ? -1 : 1;
    }
}

// Tweened skews can lie beyond one turn, because deltas between neighbouring key frames are not
// wrapped.
void TimelineState::fadeOut()
{
    transform.skewX = TransformUtil::formatRadian(transform.skewX);
    transform.skewY = TransformUtil::formatRadian(transform.skewY);
}

void TimelineState::update(float progress)
{
    if (_updateMode == -1)
    {
        updateSingleFrame();
    }
    else if (_updateMode == 1)
    {
        updateMultipleFrames(progress);
    }
}

void TimelineState::resetColor(const TransformFrame* frame, bool onlyWhenChanged)
{
    if (const ColorTransform* color = frame->color)
    {
        _bone->updateColor(color->alphaOffset, color->redOffset, color->greenOffset, color->blueOffset,
                           color->alphaMultiplier, color->redMultiplier, color->greenMultiplier,
                           color->blueMultiplier, true);
    }
    else if (!onlyWhenChanged || _bone->colorChanged)
    {
        // Null color stands for offsets 0 and multipliers 1. With onlyWhenChanged set, these
        // neutral values are sent only if the bone's color was changed.
        _bone->updateColor(0, 0, 0, 0, 1, 1, 1, 1, false);
    }
}

void TimelineState::updateSingleFrame()
{
    // Ends the updates, so a lone key frame is applied and reported once per fadeIn().
    _updateMode = 0;
    if (_animationState->blendWithFirstFrame)
    {
        // The pose is the timeline's origin or zero; the key frame's own transform is not read
        // here.
        transform = _originTransform;
        pivot = _originPivot;
    }
    else
    {
        zero(transform);
        pivot = Point();
    }
    _frame = frameAt(_timeline, 0);
    blendActive = _frame->displayIndex >= 0;
    resetColor(_frame, false);
    _bone->arriveAtFrame(_frame, this, _animationState, false);
}

void TimelineState::updateMultipleFrames(float progress)
{
    const float scale = _timeline->scale;
    const float offset = _timeline->offset;
    // Splits the scaled progress into whole rounds and a position within the round. Progress 3,
    // scale 2 and offset 0.25 give 1.75: round 1, position 0.75, and t = 1.5 for a total time of
    // 2. Scale 0 with offset 0 gives exactly 1, hence position 0, so time stands still at the
    // start.
    float p = scale == 0 ? 1 : progress / scale;
    p += offset;
    const float loopNumber = std::trunc(p);
    p -= loopNumber;
    // A negative or NaN offset or scale must still give a time inside the timeline.
    if (isNaN(p))
    {
        p = 0;
    }
    else if (p < 0)
    {
        // trunc() rounds towards zero, so -1.25 leaves -0.25, which becomes position 0.75.
        p += 1;
    }
    const float t = _totalTime * p;

    const std::vector<Frame*>& frames = _timeline->frameList;
    const size_t count = frames.size();
    // Bounds the search to one round plus one step. Without it, a time that no key frame covers,
    // for example when the durations add up to less than the total time, would loop forever.
    const size_t limit = count + 1;
    size_t steps = 0;
    size_t index = _frame ? static_cast<size_t>(std::find(frames.begin(), frames.end(), _frame) - frames.begin()) : 0;
    // Both bounds are inclusive: a time exactly on the border stays with the current key frame
    // until it moves past.
    while (steps < limit && (!_frame || t > _frameStart + _frameLength || t < _frameStart))
    {
        if (steps > 0)
        {
            // Reports the key frames passed over within this update, with true as the last
            // argument. The frame held on entry is left out, as it was reported when it was
            // reached; the final one is reported by arriveAt().
            _bone->arriveAtFrame(_frame, this, _animationState, true);
        }
        index = (!_frame || index + 1 >= count) ? 0 : index + 1;
        _frame = frameAt(_timeline, index);
        _frameLength = _frame->duration;
        _frameStart = _frame->position;
        ++steps;
    }

    if (steps > 0)
    {
        arriveAt(frameAt(_timeline, index + 1 >= count ? 0 : index + 1), loopNumber);
    }

    if (_tweensTransform || _tweensColor)
    {
        // A key frame without length stays at its start instead of dividing by zero. The clamp
        // below covers a time outside the frame after the bounded search gave up.
        float k = _frameLength > 0 ? (t - _frameStart) / _frameLength : 0;
        k = std::min(1.0f, std::max(0.0f, k));
        if (_easing != 0)
        {
            k = getEaseValue(k, _easing);
        }
        if (_tweensTransform)
        {
            const DBTransform& current = _frame->transform;
            transform.x = current.x + _deltaTransform.x * k;
            transform.y = current.y + _deltaTransform.y * k;
            transform.skewX = current.skewX + _deltaTransform.skewX * k;
            transform.skewY = current.skewY + _deltaTransform.skewY * k;
            transform.scaleX = current.scaleX + _deltaTransform.scaleX * k;
            transform.scaleY = current.scaleY + _deltaTransform.scaleY * k;
            pivot.x = _frame->pivot.x + _deltaPivot.x * k;
            pivot.y = _frame->pivot.y + _deltaPivot.y * k;
            // Adding the origin does not pile up over updates, because transform and pivot were
            // just written afresh.
            if (_animationState->blendWithFirstFrame)
            {
                add(transform, _originTransform);
                pivot.x += _originPivot.x;
                pivot.y += _originPivot.y;
            }
        }
        if (_tweensColor)
        {
            applyColor(k);
        }
    }
}

// Prepares the way from _frame to next, wrapping to the first key frame after the last. What does
// not tween is applied here once, as later updates skip it.
void TimelineState::arriveAt(TransformFrame* next, float loopNumber)
{
    TransformFrame* first = frameAt(_timeline, 0);
    blendActive = _frame->displayIndex >= 0;
    const int64_t loop = _animationState->getLoop();
    const float scale = _timeline->scale;
    const float offset = _timeline->offset;
    // Reverses the mapping in updateMultipleFrames() to get the progress at which this key frame
    // ends. With scale 0.5 and offset 0 the timeline plays twice per loop: its last frame ends at
    // (1 + 0) * 0.5 = 0.5 in the first round and at (1 + 1) * 0.5 = 1 in the second, so only the
    // second can stop it.
    const float end = ((_frameStart + _frameLength) / _totalTime + loopNumber - offset) * scale;
    if (next == first && loop != 0 && _animationState->getLoopCount() >= std::llabs(loop) - 1 &&
        static_cast<double>(end) > 0.99999999)
    {
        // On the last frame of the last loop the pose is held: NaN easing prevents a tween back to
        // the first frame, and mode 0 ends the updates. A loop setting of 0 never gets here.
        _updateMode = 0;
        _easing = NaN;
    }
    else if (_frame->displayIndex < 0 || next->displayIndex < 0 || !_animationState->tweenFrames)
    {
        _easing = NaN;
    }
    else
    {
        const AnimationData* clip = _animationState->getClip();
        // The clip's easing overrides the key frame's own. If the frame's value is used and is
        // NaN, the frame does not tween.
        _easing = (clip && !isNaN(clip->tweenEasing)) ? clip->tweenEasing : _frame->tweenEasing;
    }

    if (isNaN(_easing))
    {
        _tweensTransform = false;
        _tweensColor = false;
    }
    else
    {
        const DBTransform& from = _frame->transform;
        const DBTransform& to = next->transform;
        _deltaTransform.x = to.x - from.x;
        _deltaTransform.y = to.y - from.y;
        _deltaTransform.skewX = to.skewX - from.skewX;
        _deltaTransform.skewY = to.skewY - from.skewY;
        _deltaTransform.scaleX = to.scaleX - from.scaleX;
        _deltaTransform.scaleY = to.scaleY - from.scaleY;
        // Other neighbours keep the raw difference, so two key frames can describe more than half
        // a turn.
        if (next == first)
        {
            // From the last key frame back to the first: turn the short way.
            _deltaTransform.skewX = TransformUtil::formatRadian(_deltaTransform.skewX);
            _deltaTransform.skewY = TransformUtil::formatRadian(_deltaTransform.skewY);
        }
        _deltaPivot.x = next->pivot.x - _frame->pivot.x;
        _deltaPivot.y = next->pivot.y - _frame->pivot.y;
        // Equal key frames need no tween: the pose is set once below and left alone until the next
        // key frame.
        _tweensTransform = _deltaTransform.x != 0 || _deltaTransform.y != 0 || _deltaTransform.skewX != 0 ||
                           _deltaTransform.skewY != 0 || _deltaTransform.scaleX != 0 ||
                           _deltaTransform.scaleY != 0 || _deltaPivot.x != 0 || _deltaPivot.y != 0;

        const ColorTransform* a = _frame->color;
        const ColorTransform* b = next->color;
        ColorTransform& d = _deltaColor;
        if (a && b)
        {
            d.alphaOffset = b->alphaOffset - a->alphaOffset;
            d.redOffset = b->redOffset - a->redOffset;
            d.greenOffset = b->greenOffset - a->greenOffset;
            d.blueOffset = b->blueOffset - a->blueOffset;
            d.alphaMultiplier = b->alphaMultiplier - a->alphaMultiplier;
            d.redMultiplier = b->redMultiplier - a->redMultiplier;
            d.greenMultiplier = b->greenMultiplier - a->greenMultiplier;
            d.blueMultiplier = b->blueMultiplier - a->blueMultiplier;
            _tweensColor = d.alphaOffset != 0 || d.redOffset != 0 || d.greenOffset != 0 || d.blueOffset != 0 ||
                           d.alphaMultiplier != 0 || d.redMultiplier != 0 || d.greenMultiplier != 0 ||
                           d.blueMultiplier != 0;
        }
        else if (a)
        {
            // A missing color counts as neutral, so this fades towards offsets 0 and multipliers
            // 1. A multiplier of 0.25 gets the delta 0.75 and stands at 0.625 halfway.
            d.alphaOffset = -a->alphaOffset;
            d.redOffset = -a->redOffset;
            d.greenOffset = -a->greenOffset;
            d.blueOffset = -a->blueOffset;
            d.alphaMultiplier = 1 - a->alphaMultiplier;
            d.redMultiplier = 1 - a->redMultiplier;
            d.greenMultiplier = 1 - a->greenMultiplier;
            d.blueMultiplier = 1 - a->blueMultiplier;
            _tweensColor = true;
        }
        else if (b)
        {
            d.alphaOffset = b->alphaOffset;
            d.redOffset = b->redOffset;
            d.greenOffset = b->greenOffset;
            d.blueOffset = b->blueOffset;
            // Measured from the neutral 1, which applyColor() adds back when the current frame has
            // no color: a target of 0.25 gives -0.75, hence 0.625 halfway.
            d.alphaMultiplier = b->alphaMultiplier - 1;
            d.redMultiplier = b->redMultiplier - 1;
            d.greenMultiplier = b->greenMultiplier - 1;
            d.blueMultiplier = b->blueMultiplier - 1;
            _tweensColor = true;
        }
        else
        {
            _tweensColor = false;
        }
    }

    if (!_tweensTransform)
    {
        transform = _frame->transform;
        pivot = _frame->pivot;
        if (_animationState->blendWithFirstFrame)
        {
            add(transform, _originTransform);
            pivot.x += _originPivot.x;
            pivot.y += _originPivot.y;
        }
    }
    if (!_tweensColor)
    {
        resetColor(_frame, true);
    }
    // Comes after the untweened pose and color are in place; a tweened part is written only once
    // this method has returned.
    _bone->arriveAtFrame(_frame, this, _animationState, false);
}

// Needs the deltas that arriveAt() set for the current _frame; k is the eased share of the way to
// the next key frame.
void TimelineState::applyColor(float k)
{
    const ColorTransform& d = _deltaColor;
    if (const ColorTransform* c = _frame->color)
    {
        _bone->updateColor(c->alphaOffset + d.alphaOffset * k, c->redOffset + d.redOffset * k,
                           c->greenOffset + d.greenOffset * k, c->blueOffset + d.blueOffset * k,
                           c->alphaMultiplier + d.alphaMultiplier * k, c->redMultiplier + d.redMultiplier * k,
                           c->greenMultiplier + d.greenMultiplier * k, c->blueMultiplier + d.blueMultiplier * k,
                           true);
    }
    else
    {
        _bone->updateColor(d.alphaOffset * k, d.redOffset * k, d.greenOffset * k, d.blueOffset * k,
                           1 + d.alphaMultiplier * k, 1 + d.redMultiplier * k, 1 + d.greenMultiplier * k,
                           1 + d.blueMultiplier * k, true);
    }
}

}  // namespace boneKit
