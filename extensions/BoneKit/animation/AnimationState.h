#ifndef LANTERN_EXTENSIONS_BONEKIT_ANIMATION_ANIMATIONSTATE_H
#define LANTERN_EXTENSIONS_BONEKIT_ANIMATION_ANIMATIONSTATE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "extensions/BoneKit/animation/StatePool.h"
#include "extensions/BoneKit/core/ObjectWeakRef.h"

namespace boneKit {

class Animation;
class AnimationData;
class Armature;
class Bone;
class Frame;
class TimelineState;

/** One playing clip on one layer: its clock, loops, fade weight, timeline states and events. */
class AnimationState
{
public:
    bool tweenFrames;
    /** The timeline states add their timeline's origin transform and pivot. */
    bool blendWithFirstFrame;
    std::string groupName;
    float blendWeight;
    std::map<std::string, TimelineState*> timelineStates;  // owning
    float currentFadeWeight;
    /** The armature it plays; null once the armature is destroyed. */
    ObjectWeakRef<Armature> armature;
    /** The animation that holds the state (on a layer or until it goes back to the pool), or null. */
    const Animation* holder;  // back-pointer: cleared by clearAll when the animation returns the state
    Frame* currentMainFrame;  // weak: a frame of clip, data the armature keeps
    /** When not empty, only the bones named here are driven. */
    std::map<std::string, int32_t> mixingTransforms;
    /** 1 fading in, −1 fading out, 0 steady. */
    int32_t fadePhase;
    float fadeInTime;
    float fadeOutLength;
    float fadeOutStartTime;
    float fadeOutStartWeight;
    bool fadeInEventPending;
    bool fadeOutEventPending;
    /** −1 hold requested, 0 holding the first frame, 1 running. */
    int32_t startHold;
    std::string name;
    AnimationData* clip;  // weak: animation data the armature keeps while the state lives
    int32_t loopCount;
    int32_t loop;
    uint32_t layer;
    bool isPlaying;
    bool isComplete;
    float totalTime;
    float currentTime;
    float timeScale;
    /** The state may change the bones' displays. */
    bool controlsDisplays;

    static AnimationState* borrowObject();
    /** Clears the state and pools it (once). */
    static void returnObject(AnimationState* state);
    /** Empties both state pools. */
    static void clear();
    /** The number of idle states. */
    static size_t poolSize();
    static const std::vector<AnimationState*>& idleStates() { return _pool.idle(); }

    AnimationState();
    ~AnimationState();

    void clearAll();
    /** Starts the clip on `owner`, its timelines anew; throws std::invalid_argument when the state
     *  already plays for another armature. */
    void fadeIn(Armature* owner, AnimationData* data, float fadeTime, float scale, int32_t loops, uint32_t onLayer,
                bool displayControl, bool pauseBeforeFadeIn);
    void fadeOut(float fadeTime, bool pause);
    void play() { isPlaying = true; }
    void stop() { isPlaying = false; }
    /** True when the fade-out has just finished and the state must be removed. */
    bool advanceTime(float passedTime);

    void setCurrentTime(float value);
    void setTimeScale(float value);
    AnimationData* getClip() const { return clip; }
    int32_t getLoopCount() const { return loopCount; }
    int32_t getLoop() const { return loop; }
    uint32_t getLayer() const { return layer; }
    bool getIsPlaying() const { return isPlaying && !isComplete; }
    bool getIsComplete() const { return isComplete; }
    float getFadeInTime() const { return fadeInTime; }
    float getTotalTime() const { return totalTime; }
    float getCurrentTime() const { return currentTime; }
    float getTimeScale() const { return timeScale; }

    int32_t getMixingTransform(const std::string& timelineName) const;
    /** Throws std::invalid_argument when the clip has no such timeline. */
    void addMixingTransform(const std::string& timelineName, int32_t type = 2, bool recursive = true);
    void removeMixingTransform(const std::string& timelineName = "", bool recursive = true);
    void updateTimelineStates();
    /** Plays the named timeline on the bone of that name; nothing when it plays already. */
    void addTimelineState(const std::string& timelineName);
    void removeTimelineState(const std::string& timelineName);
    /** Removes the timeline states that play the bone. */
    void forgetBone(const Bone* bone);

    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

private:
    void queueEvent(const std::string& type);
    /** The timeline name, or with recursive the named bone and every bone it contains. */
    std::vector<std::string> mixingNames(const std::string& timelineName, bool recursive) const;

    static StatePool<AnimationState> _pool;
};

}  // namespace boneKit

#endif
