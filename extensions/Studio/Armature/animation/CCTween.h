#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCTWEEN_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCTWEEN_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/Armature/animation/CCProcessBase.h"

NS_CC_EXT_BEGIN

class CCArmatureAnimation;
class CCBone;
class CCFrameData;
class CCMovementBoneData;

/** Interpolates one bone through the key frames of a movement: finds the key frames around the
 *  current frame, eases between them and writes the pose, colour, display, z order and blend
 *  function into the bone. Queues the frame events of the key frames it passes. */
class CCTween : public CCProcessBase
{
public:
    static CCTween* create(CCBone* bone);

    CCTween();
    virtual ~CCTween();

    virtual bool init(CCBone* bone);
    /** Starts the bone's track; the arguments are already resolved by the movement player. */
    virtual void play(CCMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    /** The bone and the animation are not held: they read null once gone, and a tween without
     *  its bone does nothing. */
    virtual void setAnimation(CCArmatureAnimation* animation);
    virtual CCArmatureAnimation* getAnimation() { return m_pAnimation.get(); }

    /** Retained: a script may hand the tween data that nothing else keeps. */
    virtual void setMovementBoneData(CCMovementBoneData* data);
    virtual CCMovementBoneData* getMovementBoneData() { return m_pMovementBoneData; }

protected:
    void updateHandler() override;
    /** Finds the segment of the current frame; returns the eased fraction inside it. */
    virtual float updateFrameData(float currentPercent);
    virtual void setBetween(CCFrameData* from, CCFrameData* to, bool limit = true);
    /** Writes from + percent x between into the node (the tween data when null). */
    virtual CCFrameData* tweenNodeTo(float percent, CCFrameData* node = nullptr);
    virtual void tweenColorTo(float percent, CCFrameData* node);
    virtual void arriveKeyFrame(CCFrameData* keyFrameData);

    /** The frame data of the bone, read through it: a bone's init replaces its data. Null
     *  without a bone. */
    CCFrameData* tweenData() const;

    CCOwned<CCMovementBoneData> m_pMovementBoneData{this};
    CCOwned<CCFrameData> m_pFromFrame{this};
    CCOwned<CCFrameData> m_pBetweenFrame{this};
    CCWeakRef<CCBone> m_pBone;
    CCTweenType m_eFrameTweenEasing;
    int m_nKeyFrameSpan;
    int m_nKeyFrameStart;
    int m_nFromFrameIndex;
    int m_nToFrameIndex;
    CCWeakRef<CCArmatureAnimation> m_pAnimation;
    bool m_bLastFrameReached;
};

NS_CC_EXT_END

#endif
