/*
 * Runs the clips of one armature by keeping animation states in layers and blending them into the
 * bones. gotoAndPlay borrows a state, fades out those it replaces, files the new one on a layer
 * and starts the same clip in child armatures that have it. advanceTime then moves the states on
 * and writes the weighted sum of their transforms to each bone's tween values. A finished state
 * goes to _removedStates and keeps its holder until returnRemovedStates gives it back to the pool.
 */
#include "extensions/BoneKit/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/animation/TimelineState.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"
#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/utils/BytesType.h"
#include "extensions/BoneKit/utils/DBMath.h"

namespace boneKit {

const std::string Animation::NONE = "none";
const std::string Animation::SAME_LAYER = "sameLayer";
const std::string Animation::SAME_GROUP = "sameGroup";
const std::string Animation::SAME_LAYER_AND_GROUP = "sameLayerAndGroup";
const std::string Animation::ALL = "all";

Animation::Animation(Armature* owner)
    : tweenFrames(true),
      armature(owner),
      hasActiveState(false),
      lastAnimationState(nullptr),
      isPlaying(false),
      timeScale(1)
{
    ObjectLifetime::created(this, "Animation");
}

Animation::~Animation()
{
    ObjectLifetime::destroyed(this);
    // The states still on a layer go back to the pool too, also when the armature went first.
    dispose();
    // Has to follow dispose, which only moves the states to _removedStates.
    returnRemovedStates();
}

void Animation::setAnimationDataList(const std::vector<AnimationData*>& value)
{
    animationDataList = value;
    animationList.clear();
    for (AnimationData* data : animationDataList)
    {
        animationList.push_back(data->name);
    }
}

AnimationData* Animation::getAnimationData(const std::string& name) const
{
    for (AnimationData* data : animationDataList)
    {
        if (data->name == name)
        {
            return data;
        }
    }
    return nullptr;
}

bool Animation::hasAnimation(const std::string& name) const
{
    return getAnimationData(name) != nullptr;
}

const std::string& Animation::getLastAnimationName() const
{
    // The live state's name comes first; the stored name answers after removeState has taken that
    // state away.
    return lastAnimationState ? lastAnimationState->name : (_lastAnimationName.empty() ? BytesType::BLANK
                                                                                       : _lastAnimationName);
}

void Animation::clearLastAnimationState()
{
    lastAnimationState = nullptr;
    _lastAnimationName.clear();
}

bool Animation::getIsPlaying() const
{
    return isPlaying && hasActiveState;
}

bool Animation::getIsComplete() const
{
    // Nothing has been played yet, or clearLastAnimationState was called: that is not counted as
    // complete, although the layers may be empty.
    if (_lastAnimationName.empty() && !lastAnimationState)
    {
        return false;
    }
    if (lastAnimationState && !lastAnimationState->getIsComplete())
    {
        return false;
    }
    for (const auto& layer : layers)
    {
        for (AnimationState* state : layer)
        {
            if (!state->getIsComplete())
            {
                return false;
            }
        }
    }
    return true;
}

void Animation::setTimeScale(float value)
{
    timeScale = value < 0 ? 0 : value;
}

void Animation::stop()
{
    isPlaying = false;
}

void Animation::play()
{
    if (animationDataList.empty())
    {
        return;
    }
    // Three cases: with nothing remembered the first clip starts, a stopped animation is only
    // switched on again, and a running one starts its last clip anew.
    if (!lastAnimationState && _lastAnimationName.empty())
    {
        gotoAndPlay(animationDataList.front()->name);
    }
    else if (!isPlaying)
    {
        isPlaying = true;
    }
    else
    {
        gotoAndPlay(getLastAnimationName());
    }
}

AnimationState* Animation::gotoAndPlay(const std::string& animationName, float fadeInTime, float duration, float loop,
                                       uint32_t layer, const std::string& group, const std::string& fadeOutMode,
                                       bool displayControl, bool pauseFadeOut, bool pauseFadeIn)
{
    if (animationDataList.empty() || !armature)
    {
        return nullptr;
    }
    AnimationData* clip = nullptr;
    // Searched from the back: of two clips with one name, the later one plays. An unknown name
    // returns null before isPlaying or a state changes.
    for (size_t i = animationDataList.size(); i-- > 0;)
    {
        if (animationDataList[i]->name == animationName)
        {
            clip = animationDataList[i];
            break;
        }
    }
    if (!clip)
    {
        return nullptr;
    }
    isPlaying = true;

    if (fadeInTime < 0)
    {
        // A negative argument takes the clip's own fade time, and a negative clip value falls back
        // to 0.3.
        fadeInTime = clip->fadeInTime < 0 ? 0.3f : clip->fadeInTime;
    }
    float durationScale;
    if (duration < 0)
    {
        // An absent or zero clip scale means the clip's own speed.
        durationScale = (clip->scale > 0) ? clip->scale : 1;
    }
    else
    {
        // A requested length becomes a speed: a clip of 4 played in 2 gives a durationScale of 0.5
        // and a stateTimeScale of 2. A duration of 0 leads to a value that is not finite, caught
        // below.
        durationScale = duration / clip->duration;
    }
    float stateTimeScale = 1 / durationScale;
    if (!std::isfinite(stateTimeScale))
    {
        // Played at once, like a clip of one frame.
        stateTimeScale = Infinite;
    }
    // NaN stands for no loop argument and selects the clip's count; a fraction is cut off.
    const int32_t loopCount = truncateToInt(isNaN(loop) ? static_cast<double>(clip->loop) : loop);

    // The returned index replaces the request, as addState leaves out a state whose layer does not
    // exist.
    layer = addLayer(layer);

    const bool sameLayer = fadeOutMode == SAME_LAYER;
    const bool sameGroup = fadeOutMode == SAME_GROUP;
    const bool all = fadeOutMode == ALL;
    const bool none = fadeOutMode == NONE;
    if (!none)
    {
        for (size_t l = layers.size(); l-- > 0;)
        {
            const bool onLayer = l == layer;
            if (!all && !sameGroup && !onLayer)
            {
                continue;
            }
            const std::vector<AnimationState*> states = layers[l];
            for (size_t s = states.size(); s-- > 0;)
            {
                AnimationState* state = states[s];
                // For the group "arm" on layer 1: sameLayer fades all of layer 1, sameGroup fades
                // "arm" on every layer, and sameLayerAndGroup, like an unknown mode, fades "arm"
                // on layer 1 only.
                if (all || (sameLayer && onLayer) || ((sameGroup || (!sameLayer && onLayer)) && state->groupName == group))
                {
                    state->fadeOut(fadeInTime, pauseFadeOut);
                }
            }
        }
    }

    AnimationState* state = AnimationState::borrowObject();
    lastAnimationState = state;
    _lastAnimationName = clip->name;
    state->groupName = group;
    state->tweenFrames = tweenFrames;
    state->fadeIn(armature, clip, fadeInTime, stateTimeScale, loopCount, layer, displayControl, pauseFadeIn);
    addState(state);

    const std::vector<Slot*> slots = armature->memberSlots;
    for (size_t i = slots.size(); i-- > 0;)
    {
        if (Armature* child = slots[i]->getChildArmature())
        {
            // Passes the resolved fade time, so a child fades in step with its parent instead of
            // using its own clip's value. A child without the clip ignores the call.
            child->getAnimation()->gotoAndPlay(animationName, fadeInTime);
        }
    }
    state->advanceTime(0);
    return state;
}

uint32_t Animation::addLayer(uint32_t layer)
{
    if (layer < layers.size())
    {
        return layer;
    }
    // Adds one layer however high the request: with two layers, asking for 7 gives index 2.
    layers.emplace_back();
    return static_cast<uint32_t>(layers.size() - 1);
}

void Animation::addState(AnimationState* state)
{
    // holder stays set until returnRemovedStates, so a state waiting there cannot be added again.
    if (state->holder)
    {
        throw std::invalid_argument("the state already belongs to an animation");
    }
    const uint32_t layer = state->getLayer();
    if (layer < layers.size())
    {
        layers[layer].push_back(state);
        state->holder = this;
    }
}

AnimationState* Animation::getState(const std::string& name, uint32_t layer) const
{
    if (layers.empty())
    {
        return nullptr;
    }
    const std::vector<AnimationState*>& states = layers[std::min<size_t>(layer, layers.size() - 1)];
    for (size_t i = states.size(); i-- > 0;)
    {
        if (states[i]->name == name)
        {
            return states[i];
        }
    }
    return nullptr;
}

void Animation::removeState(AnimationState* state)
{
    const uint32_t layer = state->getLayer();
    if (layer >= layers.size())
    {
        return;
    }
    std::vector<AnimationState*>& states = layers[layer];
    const auto found = std::find(states.begin(), states.end(), state);
    if (found == states.end())
    {
        return;
    }
    states.erase(found);
    if (state == lastAnimationState)
    {
        lastAnimationState = nullptr;
    }
    _removedStates.push_back(state);
    // Only the top layer is dropped. Removing an emptied layer lower down would shift the ones
    // above it and make their states' getLayer() wrong.
    if (states.empty() && layer == layers.size() - 1)
    {
        layers.pop_back();
    }
}

void Animation::returnRemovedStates()
{
    std::vector<AnimationState*> removed;
    // Swapped out first, so a state removed while these are returned lands in the fresh list and
    // does not disturb the loop.
    removed.swap(_removedStates);
    for (AnimationState* state : removed)
    {
        state->holder = nullptr;
        AnimationState::returnObject(state);
    }
}

void Animation::forgetBone(const Bone* bone)
{
    for (const std::vector<AnimationState*>& layer : layers)
    {
        for (AnimationState* state : layer)
        {
            state->forgetBone(bone);
        }
    }
    for (AnimationState* state : _removedStates)
    {
        state->forgetBone(bone);
    }
}

void Animation::setActive(AnimationState*, bool active)
{
    if (active)
    {
        hasActiveState = true;
        return;
    }
    // One state going idle is not enough: the flag falls only when no state on a layer is playing.
    for (size_t l = layers.size(); l-- > 0;)
    {
        for (size_t s = layers[l].size(); s-- > 0;)
        {
            if (layers[l][s]->getIsPlaying())
            {
                return;
            }
        }
    }
    hasActiveState = false;
}

void Animation::advanceTime(float passedTime)
{
    Armature* const owner = armature;
    if (!owner)
    {
        return;
    }
    passedTime *= timeScale;
    const std::vector<Bone*>& bones = owner->memberBones;
    const size_t boneCount = bones.size();
    for (size_t b = boneCount; b-- > 0;)
    {
        // Guards against a bone list that became shorter while the states advanced.
        if (b >= owner->memberBones.size())
        {
            continue;
        }
        Bone* bone = owner->memberBones[b];
        const bool firstBone = b == boneCount - 1;
        float remaining = 1;
        float x = 0, y = 0, skewX = 0, skewY = 0, scaleX = 0, scaleY = 0, pivotX = 0, pivotY = 0;
        for (size_t l = layers.size(); l-- > 0;)
        {
            if (l >= layers.size())
            {
                continue;
            }
            float layerWeight = 0;
            for (size_t s = 0; l < layers.size() && s < layers[l].size();)
            {
                AnimationState* state = layers[l][s];
                // Time moves only during the first bone's round, not once per bone. After a
                // removal the next state slides into index s, hence no increment, and the layer
                // itself may be gone, hence the size check in the loop header.
                if (firstBone && state->advanceTime(passedTime))
                {
                    removeState(state);
                    continue;
                }
                const auto found = state->timelineStates.find(bone->name);
                if (found != state->timelineStates.end() && found->second->blendActive)
                {
                    const TimelineState* timeline = found->second;
                    // Higher layers take their share first. A top state at weight 0.6 with x = 10
                    // adds 6 and leaves 0.4; a full-weight state below with x = 20 adds 8, so the
                    // bone gets 14.
                    const float weight = state->currentFadeWeight * state->blendWeight * remaining;
                    x += timeline->transform.x * weight;
                    y += timeline->transform.y * weight;
                    skewX += timeline->transform.skewX * weight;
                    skewY += timeline->transform.skewY * weight;
                    scaleX += timeline->transform.scaleX * weight;
                    scaleY += timeline->transform.scaleY * weight;
                    pivotX += timeline->pivot.x * weight;
                    pivotY += timeline->pivot.y * weight;
                    layerWeight += weight;
                }
                ++s;
            }
            // The weight is used up, so lower layers add nothing to this bone.
            if (layerWeight >= remaining)
            {
                break;
            }
            remaining -= layerWeight;
        }
        bone->tween.x = x;
        bone->tween.y = y;
        bone->tween.skewX = skewX;
        bone->tween.skewY = skewY;
        bone->tween.scaleX = scaleX;
        bone->tween.scaleY = scaleY;
        bone->tweenPivot.x = pivotX;
        bone->tweenPivot.y = pivotY;
    }
}

void Animation::dispose()
{
    if (!armature && layers.empty())
    {
        return;
    }
    stop();
    for (size_t l = layers.size(); l-- > 0;)
    {
        for (size_t s = layers[l].size(); s-- > 0;)
        {
            AnimationState* state = layers[l][s];
            if (state == lastAnimationState)
            {
                lastAnimationState = nullptr;
            }
            _removedStates.push_back(state);
        }
    }
    layers.clear();
    animationList.clear();
    // Makes gotoAndPlay and advanceTime return at once from here on, and with the empty layers
    // lets a second dispose do nothing.
    armature = nullptr;
    animationDataList.clear();
}

}  // namespace boneKit
