#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCPROCESSBASE_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCPROCESSBASE_H

#include "cocoa/CCObject.h"
#include "extensions/Studio/Armature/utils/CCTweenFunction.h"

NS_CC_EXT_BEGIN

/** The phase and looping state of a movement clock. A clock never played holds 1, which the
 *  handlers treat like LOOP_REPEAT. */
enum AnimationType
{
    LOOP_SINGLE_FRAME = -4,
    LOOP_ONCE_TRANSITION = -3,
    LOOP_REPEAT_TRANSITION = -2,
    LOOP_REPEAT = 0,
    LOOP_ONCE = 2,
};

/** The clock of a movement: counts frames at 60 per second scaled by the process scale, turns
 *  them into the completion fraction of the current phase and hands every step to
 *  updateHandler. It never ends a phase itself. */
class CCProcessBase : public CCObject
{
public:
    CCProcessBase();
    virtual ~CCProcessBase();

    virtual void update(float dt);
    /** Starts the transition phase; the tween duration and the loop flag are the subclasses'. */
    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    /** (raw duration - 1) x current percent, truncated; also stored. */
    virtual int getCurrentFrameIndex();
    /** Leaves the transition phase and sets the frame index; flags and percent are the callers'. */
    virtual void gotoFrame(int frameIndex);
    virtual void updateHandler() {}

    virtual float getProcessScale() const { return m_fProcessScale; }
    virtual void setProcessScale(float scale) { m_fProcessScale = scale; }
    virtual bool getIsPause() const { return m_bIsPause; }
    virtual void setIsPause(bool pause) { m_bIsPause = pause; }
    virtual bool getIsComplete() const { return m_bIsComplete; }
    virtual void setIsComplete(bool complete) { m_bIsComplete = complete; }
    virtual bool getIsPlaying() const { return m_bIsPlaying; }
    virtual void setIsPlaying(bool playing) { m_bIsPlaying = playing; }
    virtual float getCurrentPercent() const { return m_fCurrentPercent; }
    virtual void setCurrentPercent(float percent) { m_fCurrentPercent = percent; }
    virtual int getRawDuration() const { return m_nRawDuration; }
    virtual void setRawDuration(int duration) { m_nRawDuration = duration; }
    virtual AnimationType getLoopType() const { return m_eLoopType; }
    virtual void setLoopType(AnimationType type) { m_eLoopType = type; }
    virtual CCTweenType getTweenEasing() const { return m_eTweenEasing; }
    virtual void setTweenEasing(CCTweenType easing) { m_eTweenEasing = easing; }

protected:
    float m_fProcessScale;
    bool m_bIsPause;
    bool m_bIsComplete;
    bool m_bIsPlaying;
    float m_fCurrentPercent;
    int m_nRawDuration;
    AnimationType m_eLoopType;
    CCTweenType m_eTweenEasing;
    int m_nLoopFrames;
    float m_fCurrentFrame;
    int m_nCurrentFrameIndex;
    int m_nPhaseFrames;
    float m_fAnimationInternal;
};

NS_CC_EXT_END

#endif
