/*
 * Runs a frame clock that play starts, update advances and pause, resume and stop gate through
 * shared flags. A step that gets past the gate turns elapsed time into a percent of the current
 * phase and then calls updateHandler, where a subclass decides what reaching 1 means. The percent
 * and the phase length are the state the two share.
 */
#include "extensions/Studio/Armature/animation/CCProcessBase.h"

#include <cmath>

NS_CC_EXT_BEGIN

CCProcessBase::CCProcessBase()
    : m_fProcessScale(1), m_bIsPause(true), m_bIsComplete(true), m_bIsPlaying(false), m_fCurrentPercent(0),
      m_nRawDuration(0), m_eLoopType(static_cast<AnimationType>(1)), m_eTweenEasing(TWEEN_LINEAR), m_nLoopFrames(0),
      m_fCurrentFrame(0), m_nCurrentFrameIndex(0), m_nPhaseFrames(0), m_fAnimationInternal(1.0f / 60.0f)
{
}

CCProcessBase::~CCProcessBase()
{
}

void CCProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing)
{
    m_bIsComplete = false;
    m_bIsPause = false;
    m_bIsPlaying = true;
    m_fCurrentFrame = 0;
    m_nPhaseFrames = durationTo;
    m_eTweenEasing = static_cast<CCTweenType>(tweenEasing);
}

void CCProcessBase::pause()
{
    m_bIsPause = true;
    m_bIsPlaying = false;
}

void CCProcessBase::resume()
{
    m_bIsPause = false;
    m_bIsPlaying = true;
}

void CCProcessBase::stop()
{
    m_bIsComplete = true;
    m_bIsPlaying = false;
}

void CCProcessBase::update(float dt)
{
    if (m_bIsComplete || m_bIsPause)
        return;
    // A step of more than a second is dropped whole.
    if (m_nRawDuration <= 0 || dt > 1)
        return;

    if (m_nPhaseFrames <= 0)
    {
        m_fCurrentPercent = 1;
        m_fCurrentFrame = 0;
    }
    else
    {
        // With 1/60 second per frame and a scale of 1, a dt of 1/30 adds 2 frames.
        m_fCurrentFrame += m_fProcessScale * (dt / m_fAnimationInternal);
        // Taken before the wrap: it reaches 1 in the step that ends the phase.
        m_fCurrentPercent = m_fCurrentFrame / m_nPhaseFrames;
        // The overshoot carries over: in a phase of 10 frames, 10.5 gives percent 1.05 and leaves
        // frame 0.5.
        m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_nPhaseFrames));
    }
    updateHandler();
}

void CCProcessBase::gotoFrame(int frameIndex)
{
    if (m_eLoopType == LOOP_ONCE_TRANSITION)
        m_eLoopType = LOOP_ONCE;
    else if (m_eLoopType == LOOP_REPEAT_TRANSITION)
        m_eLoopType = LOOP_REPEAT;
    m_nCurrentFrameIndex = frameIndex;
    m_nPhaseFrames = m_nLoopFrames;
}

int CCProcessBase::getCurrentFrameIndex()
{
    // Raw duration 11 at percent 0.55 gives 10 x 0.55 = 5.5, stored as frame 5.
    m_nCurrentFrameIndex = static_cast<int>((m_nRawDuration - 1) * m_fCurrentPercent);
    return m_nCurrentFrameIndex;
}

NS_CC_EXT_END
