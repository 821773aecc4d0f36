/*
 * Runs one clip on an armature from fade-in to fade-out and recycles the finished object through a
 * pool. After borrowObject, fadeIn sets the clock, loop and fade fields and binds a timeline state
 * to each clip timeline that has a bone and passes the mixing mask. advanceTime then moves a
 * single clock, currentTime, from which clip progress, loop count, main frame and fade weight are
 * derived. Events are queued on the armature instead of being fired here. When advanceTime returns
 * true the fade-out is over, and the owner must take the state off its layer and return it to the
 * pool.
 */
#include "extensions/BoneKit/animation/AnimationState.h"

#include <algorithm>
#include <stdexcept>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/animation/TimelineState.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"
#include "extensions/BoneKit/events/AnimationEvent.h"
#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/utils/BytesType.h"
#include "extensions/BoneKit/utils/DBMath.h"
#include "extensions/BoneKit/utils/DBNaN.h"
#include "platform/CCCommon.h"
#include "support/ShutdownRegistry.h"

namespace boneKit {

// The name is read from the state when asked, not copied when the event is queued, so the state
// must not be reused before the event is handled.
const std::string& AnimationEvent::getMovementID() const
{
    return animationState ? animationState->name : BytesType::BLANK;
}

// Idle states hold no timeline states. The pool is emptied at shutdown, while the script
// bindings that hear of each freed state still live.
StatePool<AnimationState> AnimationState::_pool;

AnimationState* AnimationState::borrowObject()
{
    return _pool.borrow();
}

void AnimationState::returnObject(AnimationState* state)
{
    // A held state is still referred to by its animation; pooling it would let a second borrower
    // restart it under that animation. It is therefore left untouched, and the holder must be
    // cleared first.
    if (state->holder)
    {
        lantern::CCLog("AnimationState: a state an animation holds goes back to the pool with it");
        return;
    }
    state->clearAll();
    _pool.add(state);
    // One registration covers both pools, because clear empties the timeline states' pool too.
    lantern::ShutdownRegistry::join(lantern::ShutdownRegistry::kPools, "BoneKit state pools", &AnimationState::clear);
}

void AnimationState::clear()
{
    _pool.clear();
    TimelineState::clear();
}

size_t AnimationState::poolSize()
{
    return _pool.size();
}

// Releases no timeline states, so clearAll must have run before a state is deleted.
AnimationState::~AnimationState()
{
    ObjectLifetime::destroyed(this);
}

AnimationState::AnimationState()
    : tweenFrames(false),
      blendWithFirstFrame(false),
      blendWeight(0),
      currentFadeWeight(0),
      holder(nullptr),
      currentMainFrame(nullptr),
      fadePhase(0),
      fadeInTime(0),
      fadeOutLength(0),
      fadeOutStartTime(0),
      fadeOutStartWeight(0),
      fadeInEventPending(false),
      fadeOutEventPending(false),
      startHold(0),
      clip(nullptr),
      loopCount(0),
      loop(0),
      layer(0),
      isPlaying(false),
      isComplete(false),
      totalTime(0),
      currentTime(0),
      timeScale(0),
      controlsDisplays(false)
{
    ObjectLifetime::created(this, "AnimationState");
}

// Drops the links and the mixing mask, which would otherwise limit the next borrower's clip.
// Clearing the armature also lets the next fadeIn accept a different owner. The clock and fade
// fields stay as they are, since fadeIn sets them again.
void AnimationState::clearAll()
{
    armature = nullptr;
    holder = nullptr;
    currentMainFrame = nullptr;
    clip = nullptr;
    mixingTransforms.clear();
    for (auto& entry : timelineStates)
    {
        TimelineState::returnObject(entry.second);
    }
    timelineStates.clear();
}

void AnimationState::fadeIn(Armature* owner, AnimationData* data, float fadeTime, float scale, int32_t loops,
                            uint32_t onLayer, bool displayControl, bool pauseBeforeFadeIn)
{
    // A state's timelines move its armature's bones: a script's fade-in of another one would
    // leave them moving bones that armature does not keep.
    if (armature.get() && armature.get() != owner)
    {
        throw std::invalid_argument("the state plays for another armature");
    }
    // Faded in again, it starts its timelines anew: the ones it has read the clip it played.
    for (auto& entry : timelineStates)
    {
        TimelineState::returnObject(entry.second);
    }
    timelineStates.clear();
    armature = owner;
    clip = data;
    name = clip->name;
    layer = onLayer;
    totalTime = clip->duration;
    // A clip shorter than two frames, such as 0.5 s at 2 frames per second (1 frame), has nothing
    // to play through. Its clock starts at the end, so the first advance that isn't held completes
    // it. Loops shrink to 1 or -1, keeping only the sign that asks for an automatic fade-out; 0
    // becomes 1.
    if (round(clip->duration * static_cast<float>(clip->frameRate)) < 2 || scale == Infinite)
    {
        timeScale = 1;
        currentTime = totalTime;
        loop = loops < 0 ? -1 : 1;
    }
    else
    {
        timeScale = scale;
        currentTime = 0;
        loop = loops;
    }
    // With -1 the first advance poses the clip at progress 0, then the pose is frozen until the
    // fade-in ends; with 1 the clip runs during the fade.
    startHold = pauseBeforeFadeIn ? -1 : 1;
    // Fades are measured on currentTime, which runs at timeScale. A fade of 0.3 s at scale 2 is
    // stored as 0.6, which the clock reaches after 0.3 real seconds.
    fadeInTime = fadeTime * timeScale;
    if (isNaN(fadeInTime))
    {
        fadeInTime = 0;
    }
    // No loop index equals -1, so the first running advance sees a change and queues START.
    loopCount = -1;
    fadePhase = 1;
    fadeOutStartTime = 0;
    // A negative weight means no fade-out has begun; fadeOut tests it.
    fadeOutStartWeight = -1;
    currentFadeWeight = 0;
    isPlaying = true;
    isComplete = false;
    fadeInEventPending = true;
    fadeOutEventPending = false;
    controlsDisplays = displayControl;
    blendWeight = 1;
    blendWithFirstFrame = true;
    tweenFrames = true;
    // Must come last: the new timeline states receive this state and look up their bones and
    // timelines through armature and clip. Mixing transforms set earlier still apply here.
    updateTimelineStates();
}

// Only the first call counts, because it stores a weight of 0 or more that blocks later ones. The
// fade starts from the weight reached so far: interrupted at 0.4, the state falls from 0.4 without
// jumping to 1. Called before the first advance, the weight is 0 and the next advance ends the
// state.
void AnimationState::fadeOut(float fadeTime, bool pause)
{
    if (!armature || !(fadeOutStartWeight < 0 || isNaN(fadeOutStartWeight)))
    {
        return;
    }
    fadePhase = -1;
    fadeOutStartWeight = currentFadeWeight;
    fadeOutLength = fadeTime * timeScale;
    if (isNaN(fadeOutLength) || fadeOutLength < 0)
    {
        fadeOutLength = 0;
    }
    fadeOutStartTime = currentTime;
    isPlaying = !pause;
    fadeOutEventPending = true;
    controlsDisplays = false;
    for (auto& entry : timelineStates)
    {
        entry.second->fadeOut();
    }
}

// Creates nothing unless someone listens. The event keeps a plain pointer to this state, which is
// why removed states are pooled only after dispatch.
void AnimationState::queueEvent(const std::string& type)
{
    if (armature && armature->hasEventListener(type))
    {
        AnimationEvent* event = new AnimationEvent(type);
        event->animationState = this;
        armature->pendingEvents.push_back(event);
    }
}

// Works in a fixed order: pending fade events, clock, pose and main frames, fade weight,
// completion. True is returned once, since the phase is then 0 and fadeOut can't start again.
bool AnimationState::advanceTime(float passedTime)
{
    if (!armature || !clip)
    {
        return false;
    }
    Animation* animation = armature->getAnimation();
    if (fadeInEventPending)
    {
        fadeInEventPending = false;
        animation->setActive(this, true);
        queueEvent(AnimationEvent::FADE_IN);
    }
    if (fadeOutEventPending)
    {
        fadeOutEventPending = false;
        animation->setActive(this, true);
        queueEvent(AnimationEvent::FADE_OUT);
    }
    if (isNaN(passedTime))
    {
        passedTime = 0;
    }
    // The clock moves even when the clip is stopped or held, because the fades depend on it.
    currentTime += passedTime * timeScale;

    bool completed = false;
    if (isPlaying && !isComplete && startHold != 0)
    {
        float progress = 0;
        int32_t loopIndex = 0;
        if (startHold == -1)
        {
            startHold = 0;
        }
        else
        {
            // A clip without length is always at its end.
            progress = totalTime > 0 ? currentTime / totalTime : 1;
            loopIndex = truncateToInt(progress);
            if (loopIndex != loopCount)
            {
                if (loopCount == -1)
                {
                    animation->setActive(this, true);
                    queueEvent(AnimationEvent::START);
                }
                loopCount = loopIndex;
                if (loopCount != 0)
                {
                    const int64_t count = loopCount;
                    const int64_t loops = loop;
                    // Squaring drops the sign of loop, so 3 and -3 both end at count 3: 1 and 4
                    // are below 8, 9 is not. A loop of 0 never completes. The 64-bit copies keep
                    // the squares from overflowing.
                    if (loop != 0 && count * count >= loops * loops - 1)
                    {
                        completed = true;
                        // Progress 1 with index 0 makes the played time below equal totalTime, so
                        // the clip rests on its end instead of wrapping to its start.
                        progress = 1;
                        loopIndex = 0;
                        queueEvent(AnimationEvent::COMPLETE);
                    }
                    else
                    {
                        queueEvent(AnimationEvent::LOOP_COMPLETE);
                    }
                }
            }
        }
        for (auto& entry : timelineStates)
        {
            // Timelines get progress with the whole loops included, such as 2.25; only the main
            // frame search below removes them.
            entry.second->update(progress);
        }
        const std::vector<Frame*>& frames = clip->frameList;
        if (!frames.empty())
        {
            const float playedTime = totalTime * (progress - static_cast<float>(loopIndex));
            // Main frames with gaps may cover no time at all: at most one lap of the list.
            const size_t limit = frames.size() + 1;
            size_t steps = 0;
            // Walks forward, wrapping at the end, until a frame covers the played time. With
            // frames 0–0.2, 0.2–0.5 and 0.5–1, going from the first to time 0.6 reports the second
            // with true, as passed over, and the third with false, as the one reached. The frame
            // being left isn't reported again.
            while (steps < limit &&
                   (!currentMainFrame || playedTime > currentMainFrame->position + currentMainFrame->duration ||
                    playedTime < currentMainFrame->position))
            {
                if (steps > 0)
                {
                    armature->arriveAtFrame(currentMainFrame, nullptr, this, true);
                }
                ++steps;
                const auto at = std::find(frames.begin(), frames.end(), currentMainFrame);
                currentMainFrame = (at == frames.end() || at + 1 == frames.end()) ? frames.front() : *(at + 1);
            }
            if (steps > 0)
            {
                armature->arriveAtFrame(currentMainFrame, nullptr, this, false);
            }
        }
    }

    if (fadePhase > 0)
    {
        if (fadeInTime == 0)
        {
            currentFadeWeight = 1;
            fadePhase = 0;
            startHold = 1;
            animation->setActive(this, false);
            queueEvent(AnimationEvent::FADE_IN_COMPLETE);
        }
        else
        {
            currentFadeWeight = currentTime / fadeInTime;
            if (currentFadeWeight >= 1)
            {
                currentFadeWeight = 1;
                fadePhase = 0;
                if (startHold == 0)
                {
                    // The clip was held during the fade, so the fade's time is taken off the
                    // clock: 0.35 after a 0.3 fade starts the clip at 0.05.
                    currentTime -= fadeInTime;
                }
                startHold = 1;
                animation->setActive(this, false);
                queueEvent(AnimationEvent::FADE_IN_COMPLETE);
            }
        }
    }
    else if (fadePhase < 0)
    {
        if (fadeOutLength == 0)
        {
            currentFadeWeight = 0;
            fadePhase = 0;
            animation->setActive(this, false);
            queueEvent(AnimationEvent::FADE_OUT_COMPLETE);
            return true;
        }
        // Falls linearly from the starting weight: from 0.8 over 0.4, the weight after 0.1 is 0.75
        // × 0.8 = 0.6.
        currentFadeWeight = (1 - (currentTime - fadeOutStartTime) / fadeOutLength) * fadeOutStartWeight;
        // Written as a negation so that a NaN weight also ends the fade.
        if (!(currentFadeWeight > 0))
        {
            currentFadeWeight = 0;
            fadePhase = 0;
            animation->setActive(this, false);
            queueEvent(AnimationEvent::FADE_OUT_COMPLETE);
            return true;
        }
    }

    // Handled after the fade step, so an automatic fade-out starts from this advance's weight and
    // first drops on the next one. With a positive loop the state stays on its last pose at its
    // current weight.
    if (completed)
    {
        isComplete = true;
        if (loop < 0)
        {
            // The automatic fade-out lasts as long as the fade-in did, in unscaled seconds.
            float length = timeScale > 0 ? fadeInTime / timeScale : 0;
            if (!(length >= 0) || !std::isfinite(length))
            {
                length = 0;
            }
            // fadeOut multiplies by timeScale again: 0.6 at scale 2 is passed as 0.3 and stored as
            // 0.6.
            fadeOut(length, true);
        }
        else
        {
            animation->setActive(this, false);
        }
    }
    return false;
}

// There is no upper limit; a value past the clip's length counts as loops on the next advance. A
// running fade jumps too, as it reads the same clock.
void AnimationState::setCurrentTime(float value)
{
    currentTime = (value < 0 || isNaN(value)) ? 0 : value;
}

// Fade lengths already stored aren't rescaled, so doubling the scale during a fade halves the time
// it has left.
void AnimationState::setTimeScale(float value)
{
    if (value < 0)
    {
        value = 0;
    }
    else if (isNaN(value) || value == Infinite)
    {
        value = 1;
    }
    timeScale = value;
}

std::vector<std::string> AnimationState::mixingNames(const std::string& timelineName, bool recursive) const
{
    if (!recursive || !armature)
    {
        return {timelineName};
    }
    // Top-level bones come first, so the named bone is met before its descendants.
    std::vector<std::string> names;
    const std::vector<Bone*>& bones = armature->memberBones;
    Bone* current = nullptr;
    // Until the named bone is met, current is null and nothing is collected, so the result depends
    // on that bone being visited before its descendants. An unknown name gives an empty list.
    for (size_t i = bones.size(); i-- > 0;)
    {
        Bone* bone = bones[i];
        if (bone->name == timelineName)
        {
            current = bone;
        }
        if (current && (bone == current || current->contains(bone)))
        {
            names.push_back(bone->name);
        }
    }
    return names;
}

int32_t AnimationState::getMixingTransform(const std::string& timelineName) const
{
    const auto found = mixingTransforms.find(timelineName);
    return found == mixingTransforms.end() ? -1 : found->second;
}

// Only the named timeline is checked, before anything changes. Contained bones are recorded even
// if the clip has no timeline for them; addTimelineState skips those.
void AnimationState::addMixingTransform(const std::string& timelineName, int32_t type, bool recursive)
{
    if (!clip || !clip->getTimeline(timelineName))
    {
        throw std::invalid_argument("argument error");
    }
    for (const std::string& boneName : mixingNames(timelineName, recursive))
    {
        mixingTransforms[boneName] = type;
    }
    updateTimelineStates();
}

void AnimationState::removeMixingTransform(const std::string& timelineName, bool recursive)
{
    if (!timelineName.empty())
    {
        for (const std::string& boneName : mixingNames(timelineName, recursive))
        {
            mixingTransforms.erase(boneName);
        }
    }
    // Once the last entry is erased the mask is empty, and the update brings back the clip's other
    // timelines.
    updateTimelineStates();
}

void AnimationState::updateTimelineStates()
{
    if (!clip)
    {
        return;
    }
    if (!mixingTransforms.empty())
    {
        // Names are collected first because removeTimelineState erases from the map this loop is
        // walking.
        std::vector<std::string> unused;
        for (const auto& entry : timelineStates)
        {
            if (mixingTransforms.find(entry.first) == mixingTransforms.end())
            {
                unused.push_back(entry.first);
            }
        }
        for (const std::string& timelineName : unused)
        {
            removeTimelineState(timelineName);
        }
        for (const auto& entry : mixingTransforms)
        {
            if (timelineStates.find(entry.first) == timelineStates.end())
            {
                addTimelineState(entry.first);
            }
        }
    }
    else
    {
        for (const auto& entry : clip->timelines)
        {
            if (timelineStates.find(entry.first) == timelineStates.end())
            {
                addTimelineState(entry.first);
            }
        }
    }
}

void AnimationState::addTimelineState(const std::string& timelineName)
{
    // A timeline already played keeps its state; a second one would orphan the first.
    if (timelineStates.find(timelineName) != timelineStates.end())
    {
        return;
    }
    Bone* bone = armature ? armature->getBone(timelineName) : nullptr;
    TransformTimeline* timeline = clip ? clip->getTimeline(timelineName) : nullptr;
    // A clip may name a bone the armature lacks, and the mask may name a bone the clip doesn't
    // move; neither gets a state.
    if (!bone || !timeline)
    {
        return;
    }
    TimelineState* state = TimelineState::borrowObject();
    state->fadeIn(bone, this, timeline);
    timelineStates[timelineName] = state;
}

void AnimationState::removeTimelineState(const std::string& timelineName)
{
    const auto found = timelineStates.find(timelineName);
    if (found != timelineStates.end())
    {
        TimelineState::returnObject(found->second);
        timelineStates.erase(found);
    }
}

// Matches by the bone each timeline state drives, not by the map's key. The pointer is only
// compared, never followed.
void AnimationState::forgetBone(const Bone* bone)
{
    for (auto it = timelineStates.begin(); it != timelineStates.end();)
    {
        if (it->second->getBone() == bone)
        {
            TimelineState::returnObject(it->second);
            it = timelineStates.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

}  // namespace boneKit
