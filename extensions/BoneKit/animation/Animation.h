#ifndef LANTERN_EXTENSIONS_BONEKIT_ANIMATION_ANIMATION_H
#define LANTERN_EXTENSIONS_BONEKIT_ANIMATION_ANIMATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "extensions/BoneKit/core/ObjectWeakRef.h"
#include "extensions/BoneKit/utils/DBNaN.h"

namespace boneKit {

class AnimationData;
class AnimationState;
class Armature;
class Bone;

/** Plays an armature's clips as animation states on layers and blends them into its bones. */
class Animation
{
public:
    static const std::string NONE;
    static const std::string SAME_LAYER;
    static const std::string SAME_GROUP;
    static const std::string SAME_LAYER_AND_GROUP;
    static const std::string ALL;

    bool tweenFrames;
    /** Index 0 is the lowest layer. */
    std::vector<std::vector<AnimationState*>> layers;  // owning
    /** The armature it drives; null once the armature is destroyed (an animation a script made
     *  for an armature may outlive it). */
    ObjectWeakRef<Armature> armature;
    bool hasActiveState;
    /** The state started last; null once it went back to the pool. */
    AnimationState* lastAnimationState;  // weak: one of layers, cleared when it leaves them
    std::vector<std::string> animationList;
    bool isPlaying;
    /** Not owned. */
    std::vector<AnimationData*> animationDataList;  // weak: the armature data, which outlives the animation
    float timeScale;

    explicit Animation(Armature* owner);
    ~Animation();

    void setAnimationDataList(const std::vector<AnimationData*>& value);
    const std::vector<std::string>& getAnimationList() const { return animationList; }
    AnimationData* getAnimationData(const std::string& name) const;
    bool hasAnimation(const std::string& name) const;
    AnimationState* getLastAnimationState() const { return lastAnimationState; }
    /** The name of the clip started last, also after its state ended; empty when none. */
    const std::string& getLastAnimationName() const;
    /** Forgets the last started state and its name. */
    void clearLastAnimationState();
    bool getIsPlaying() const;
    bool getIsComplete() const;
    float getTimeScale() const { return timeScale; }
    void setTimeScale(float value);
    void stop();
    void play();

    AnimationState* gotoAndPlay(const std::string& animationName, float fadeInTime = -1, float duration = -1,
                                float loop = NaN, uint32_t layer = 0, const std::string& group = "",
                                const std::string& fadeOutMode = SAME_LAYER_AND_GROUP, bool displayControl = true,
                                bool pauseFadeOut = true, bool pauseFadeIn = true);

    uint32_t addLayer(uint32_t layer);
    void addState(AnimationState* state);
    AnimationState* getState(const std::string& name, uint32_t layer) const;
    /** Takes the state off its layer; it goes back to the pool at returnRemovedStates. */
    void removeState(AnimationState* state);
    /** Returns the states removed since the last call to the pool. The armature calls it once
     *  the events that may refer to them were dispatched. */
    void returnRemovedStates();
    /** The states, also those removed but not yet returned, let go of the bone. */
    void forgetBone(const Bone* bone);
    void setActive(AnimationState* state, bool active);
    void advanceTime(float passedTime);
    void dispose();

    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

private:
    std::string _lastAnimationName;
    std::vector<AnimationState*> _removedStates;  // owning
};

}  // namespace boneKit

#endif
