#ifndef LANTERN_EXTENSIONS_BONEKIT_ANIMATION_TIMELINESTATE_H
#define LANTERN_EXTENSIONS_BONEKIT_ANIMATION_TIMELINESTATE_H

#include <cstdint>
#include <vector>

#include "extensions/BoneKit/animation/StatePool.h"
#include "extensions/BoneKit/objects/ColorTransform.h"
#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/objects/Point.h"

namespace boneKit {

class AnimationState;
class Bone;
class TransformFrame;
class TransformTimeline;

/** Plays one bone's timeline for one animation state: finds the key frame of the played time,
 *  tweens towards the next one and reports the key frames reached to the bone. */
class TimelineState
{
public:
    /** Added to the bone's origin by the blend (scales too: 0 keeps them). */
    DBTransform transform;
    Point pivot;
    /** The current key frame shows a display; only then the state takes part in the blend. */
    bool blendActive;

    static TimelineState* borrowObject();
    /** Clears the state and pools it (once). */
    static void returnObject(TimelineState* state);
    static void clear();
    /** The number of idle states. */
    static size_t poolSize();
    static const std::vector<TimelineState*>& idleStates() { return _pool.idle(); }
    static float getEaseValue(float value, float easing);

    TimelineState();

    void clearAll();
    void fadeIn(Bone* bone, AnimationState* animationState, TransformTimeline* timeline);
    Bone* getBone() const { return _bone; }
    void fadeOut();
    /** Moves to the progress of the animation state (its integer part counts loops). */
    void update(float progress);

    TimelineState(const TimelineState&) = delete;
    TimelineState& operator=(const TimelineState&) = delete;

private:
    void updateSingleFrame();
    void updateMultipleFrames(float progress);
    void arriveAt(TransformFrame* frame, float loopNumber);
    void applyColor(float k);
    void resetColor(const TransformFrame* frame, bool onlyWhenChanged);

    /** 1 tweened every update, −1 one frame applied once, 0 nothing to do. */
    int32_t _updateMode;
    AnimationState* _animationState;  // weak: the state that lists this one and returns it first
    Bone* _bone;  // back-pointer: cleared by AnimationState::forgetBone
    TransformTimeline* _timeline;  // weak: timeline data the armature keeps while the state lives
    TransformFrame* _frame;  // weak: a frame of _timeline
    float _frameStart;
    float _frameLength;
    DBTransform _deltaTransform;
    Point _deltaPivot;
    ColorTransform _deltaColor;
    DBTransform _originTransform;
    Point _originPivot;
    float _easing;
    bool _tweensTransform;
    bool _tweensColor;
    float _totalTime;

    static StatePool<TimelineState> _pool;
};

}  // namespace boneKit

#endif
