/*
 * Moves a bone from its present pose into a movement and then along that movement's key frames.
 * play picks the starting blend; each clock step then reaches updateHandler, which switches phases
 * when the percent hits 1, asks updateFrameData for the place inside the current segment and lets
 * tweenNodeTo write the pose. setBetween prepares a segment as a start frame plus a difference, so
 * it must run before tweenNodeTo. The cached segment start and span decide when a new pair of key
 * frames is looked up.
 */
#include "extensions/Studio/Armature/animation/CCTween.h"

#include <algorithm>
#include <cmath>

#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/Studio/Armature/datas/CCFrameData.h"
#include "extensions/Studio/Armature/datas/CCMovementBoneData.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

namespace {
CCFrameData* keyFrame(CCMovementBoneData* data, int index)
{
    return static_cast<CCFrameData*>(data->frameList.objectAtIndex(index));
}

int tweenChannel(int from, int between, float percent)
{
    // Eased colours can overshoot: clamp instead of letting the byte wrap later.
    int value = static_cast<int>(from + percent * between);
    return std::min(255, std::max(0, value));
}
}  // namespace

CCTween* CCTween::create(CCBone* bone)
{
    return ccCreateIfInit<CCTween>([&](CCTween* tween) { return tween->init(bone); });
}

CCTween::CCTween()
    : m_pBone(nullptr)
    , m_eFrameTweenEasing(TWEEN_LINEAR)
    , m_nKeyFrameSpan(0)
    , m_nKeyFrameStart(0)
    , m_nFromFrameIndex(0)
    , m_nToFrameIndex(0)
    , m_pAnimation(nullptr)
    , m_bLastFrameReached(false)
{
}

CCTween::~CCTween() {}

void CCTween::setMovementBoneData(CCMovementBoneData* data)
{
    m_pMovementBoneData.set(this, data, "CCTween::setMovementBoneData");
}

bool CCTween::init(CCBone* bone)
{
    m_pFromFrame.adopt(this, new CCFrameData(), "CCTween::init");
    m_pBetweenFrame.adopt(this, new CCFrameData(), "CCTween::init");
    m_pBone = bone;
    if (CCFrameData* data = tweenData())
        data->displayIndex = -1;
    // Without an armature the animation stays null and no frame events are sent until setAnimation
    // supplies one.
    m_pAnimation = bone && bone->getArmature() ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

CCFrameData* CCTween::tweenData() const
{
    CCBone* bone = m_pBone.get();
    return bone ? bone->getTweenData() : nullptr;
}

void CCTween::setAnimation(CCArmatureAnimation* animation)
{
    m_pAnimation = animation;
}

void CCTween::play(CCMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                   int tweenEasing)
{
    if (!m_pBone || !movementBoneData || movementBoneData->frameList.count() == 0)
        return;

    CCProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    m_eLoopType = loop ? LOOP_REPEAT_TRANSITION : LOOP_ONCE_TRANSITION;
    m_nKeyFrameStart = m_nKeyFrameSpan = m_nToFrameIndex = m_nFromFrameIndex = 0;

    // Compared before the setter below replaces the old data; afterwards the two would match and
    // the blend into a new movement would be lost.
    const bool otherMovement = movementBoneData != m_pMovementBoneData;
    setMovementBoneData(movementBoneData);
    m_nRawDuration = static_cast<int>(movementBoneData->duration);

    const unsigned int frameCount = movementBoneData->frameList.count();
    CCFrameData* first = keyFrame(movementBoneData, 0);
    // With equal display indexes setBetween takes its plain branch, so a blend into the first key
    // frame starts at the present pose instead of jumping to the target.
    tweenData()->displayIndex = first->displayIndex;

    // The tween data stays relative to the bone's rest pose; the bone composes it when it
    // computes its transform.
    if (m_nRawDuration == 0 || frameCount == 1)
    {
        m_eLoopType = LOOP_SINGLE_FRAME;
        if (durationTo == 0)
            setBetween(first, first);
        else
            setBetween(tweenData(), first);
        m_eFrameTweenEasing = TWEEN_LINEAR;
    }
    else
    {
        m_nLoopFrames = static_cast<int>(durationTween * movementBoneData->scale);
        if (loop && movementBoneData->delay != 0)
        {
            // Blend from the current pose into the pose at the delayed start.
            float percent = updateFrameData(1 - movementBoneData->delay);
            setBetween(tweenData(), tweenNodeTo(percent, m_pBetweenFrame));
        }
        else if (otherMovement && durationTo != 0)
        {
            setBetween(tweenData(), first);
        }
        else
        {
            setBetween(first, first);
        }
    }
    tweenNodeTo(0);
}

void CCTween::gotoAndPlay(int frameIndex)
{
    CCProcessBase::gotoFrame(frameIndex);
    // A span of 0 matches no position, so the next updateFrameData searches again from the first
    // key frame.
    m_nKeyFrameStart = m_nKeyFrameSpan = m_nToFrameIndex = m_nFromFrameIndex = 0;
    m_bIsPlaying = true;
    m_bIsPause = m_bIsComplete = false;
    // For raw duration 21 and frame 5 the percent is 5 / 20 = 0.25, which in a phase of 40 frames
    // is frame 10. The test keeps a duration of 1 from dividing by zero.
    m_fCurrentPercent = m_nRawDuration > 1 ? static_cast<float>(m_nCurrentFrameIndex) / (m_nRawDuration - 1) : 0;
    m_fCurrentFrame = m_nPhaseFrames * m_fCurrentPercent;
}

void CCTween::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    // Comes last because gotoAndPlay clears the pause flag.
    pause();
}

void CCTween::updateHandler()
{
    // The bone owns the tween data the frames are written into.
    if (!m_pBone)
        return;
    if (m_fCurrentPercent >= 1)
    {
        switch (m_eLoopType)
        {
        case LOOP_SINGLE_FRAME:
            m_fCurrentPercent = 1;
            m_bIsPlaying = false;
            break;
        case LOOP_ONCE_TRANSITION:
            m_eLoopType = LOOP_ONCE;
            // Overshoot frames are carried into the main phase: percent 1.2 of a 10 frame
            // transition is 2 extra frames, so with 40 loop frames the new percent is 0.2 x 10 /
            // 40 = 0.05, and the current frame becomes 2.
            m_fCurrentPercent =
                m_nLoopFrames <= 0 ? 1 : (m_fCurrentPercent - 1) * m_nPhaseFrames / m_nLoopFrames;
            if (m_fCurrentPercent >= 1)
            {
                m_fCurrentPercent = 1;
                m_bIsComplete = true;
                m_bIsPlaying = false;
                break;
            }
            m_nPhaseFrames = m_nLoopFrames;
            m_fCurrentFrame = m_fCurrentPercent * m_nPhaseFrames;
            m_nKeyFrameStart = m_nKeyFrameSpan = m_nToFrameIndex = m_nFromFrameIndex = 0;
            break;
        case LOOP_REPEAT_TRANSITION:
            m_eLoopType = LOOP_REPEAT;
            // At least one frame, since the percent below divides by it.
            m_nPhaseFrames = m_nLoopFrames > 0 ? m_nLoopFrames : 1;
            if (m_pMovementBoneData && m_pMovementBoneData->delay != 0)
            {
                // A delay of 0.25 in 40 frames starts at frame 30, percent 0.75.
                m_fCurrentFrame = (1 - m_pMovementBoneData->delay) * m_nPhaseFrames;
                m_fCurrentPercent = m_fCurrentFrame / m_nPhaseFrames;
            }
            else
            {
                m_fCurrentFrame = 0;
                m_fCurrentPercent = 0;
            }
            m_nKeyFrameStart = m_nKeyFrameSpan = m_nToFrameIndex = m_nFromFrameIndex = 0;
            break;
        case LOOP_ONCE:
            m_fCurrentPercent = 1;
            m_bIsComplete = true;
            m_bIsPlaying = false;
            break;
        default:
            if (m_nPhaseFrames > 0)
                m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_nPhaseFrames));
            // The from and to indexes are kept, unlike in the resets above, so the walk continues
            // from the key frame it had reached and wraps to the first by itself. The percent also
            // stays at or above 1 for this step.
            m_nKeyFrameStart = m_nKeyFrameSpan = 0;
            break;
        }
    }

    // The transition into a movement eases out.
    if (m_fCurrentPercent < 1 && m_eLoopType < 0)
        m_fCurrentPercent = static_cast<float>(std::sin(m_fCurrentPercent * M_PI_2));

    float percent = m_fCurrentPercent;
    // Negative loop types blend between the two poses set by play, so the percent is used
    // directly; the others are placed among the key frames.
    if (m_eLoopType >= 0)
        percent = updateFrameData(percent);
    if (m_eFrameTweenEasing != TWEEN_NONE)
        tweenNodeTo(percent);
}

// Stores the start pose and the difference to the end pose. When just one side has a display,
// meaning an index of 0 or more, that side's pose fills both ends: going from index -1 to 0 holds
// the target's pose, so nothing slides in from a hidden frame's place. The display and z order
// still come from the from frame.
void CCTween::setBetween(CCFrameData* from, CCFrameData* to, bool limit)
{
    if (from->displayIndex < 0 && to->displayIndex >= 0)
    {
        m_pFromFrame->copy(to);
        m_pBetweenFrame->subtract(to, to, limit);
    }
    else if (to->displayIndex < 0 && from->displayIndex >= 0)
    {
        m_pFromFrame->copy(from);
        m_pBetweenFrame->subtract(to, to, limit);
    }
    else
    {
        m_pFromFrame->copy(from);
        m_pBetweenFrame->subtract(from, to, limit);
    }

    if (!from->isTween)
    {
        if (CCFrameData* data = tweenData())
        {
            // A frame that does not tween shows its pose at once. The flag goes back to true
            // because play may later blend from this tween data, and tweenNodeTo holds a start
            // frame whose flag is false.
            data->copy(from);
            data->isTween = true;
        }
    }
    arriveKeyFrame(from);
}

void CCTween::arriveKeyFrame(CCFrameData* keyFrameData)
{
    if (!keyFrameData || !m_pBone)
        return;
    CCDisplayManager* displayManager = m_pBone->getDisplayManager();
    if (!displayManager->getForceChangeDisplay())
        displayManager->changeDisplayWithIndex(keyFrameData->displayIndex, false);

    tweenData()->zOrder = keyFrameData->zOrder;
    m_pBone->updateZOrder();
    m_pBone->setBlendFunc(keyFrameData->blendFunc);

    CCArmature* childArmature = m_pBone->getChildArmature();
    if (childArmature && childArmature->getAnimation() && !keyFrameData->movementName.empty())
        childArmature->getAnimation()->play(keyFrameData->movementName.c_str(), -1, -1, -1, TWEEN_NONE);
}

CCFrameData* CCTween::tweenNodeTo(float percent, CCFrameData* node)
{
    if (!node)
        node = tweenData();
    if (!node)
        return nullptr;
    // A start frame that does not tween holds its pose up to the next key frame.
    if (!m_pFromFrame->isTween)
        percent = 0;

    node->x = m_pFromFrame->x + percent * m_pBetweenFrame->x;
    node->y = m_pFromFrame->y + percent * m_pBetweenFrame->y;
    node->scaleX = m_pFromFrame->scaleX + percent * m_pBetweenFrame->scaleX;
    node->scaleY = m_pFromFrame->scaleY + percent * m_pBetweenFrame->scaleY;
    node->skewX = m_pFromFrame->skewX + percent * m_pBetweenFrame->skewX;
    node->skewY = m_pFromFrame->skewY + percent * m_pBetweenFrame->skewY;

    m_pBone->setTransformDirty(true);
    if (m_pBetweenFrame->hasColorInfo)
        tweenColorTo(percent, node);
    return node;
}

void CCTween::tweenColorTo(float percent, CCFrameData* node)
{
    node->a = tweenChannel(m_pFromFrame->a, m_pBetweenFrame->a, percent);
    node->r = tweenChannel(m_pFromFrame->r, m_pBetweenFrame->r, percent);
    node->g = tweenChannel(m_pFromFrame->g, m_pBetweenFrame->g, percent);
    node->b = tweenChannel(m_pFromFrame->b, m_pBetweenFrame->b, percent);
    m_pBone->updateColor();
}

// Works in two stages: if the position has left the cached segment it finds a new one and calls
// setBetween, then it turns the position into an eased fraction of that segment.
float CCTween::updateFrameData(float currentPercent)
{
    if (!m_pMovementBoneData || m_pMovementBoneData->frameList.count() == 0)
        return currentPercent;
    if (currentPercent > 1 && m_pMovementBoneData->delay != 0)
        currentPercent = std::fmod(currentPercent, 1.0f);

    // Frames are counted from 0, so a raw duration of 21 at percent 0.5 is frame 10.
    const float played = (m_nRawDuration - 1) * currentPercent;

    if (played < m_nKeyFrameStart || played >= m_nKeyFrameStart + m_nKeyFrameSpan)
    {
        const int count = static_cast<int>(m_pMovementBoneData->frameList.count());
        CCFrameData* first = keyFrame(m_pMovementBoneData, 0);
        CCFrameData* last = keyFrame(m_pMovementBoneData, count - 1);

        if (played < first->frameIndex)
        {
            setBetween(first, first);
            return m_fCurrentPercent;
        }
        if (played >= last->frameIndex)
        {
            // The first arrival at the last key frame goes on to the walk below, so its event is
            // sent; later steps just hold the pose without sending it again.
            if (m_bLastFrameReached)
            {
                setBetween(last, last);
                return m_fCurrentPercent;
            }
            m_bLastFrameReached = true;
        }
        else
        {
            m_bLastFrameReached = false;
        }

        // At most one turn through the key frames: frames out of order can never loop the walk.
        CCFrameData* from = nullptr;
        CCFrameData* to = nullptr;
        // The walk resumes at the previous end frame, so events of key frames passed over by a
        // long step still reach frameEvent. With keys at 0, 10 and 20 and position 12, a fresh
        // walk passes 0 and stops at 10, giving start 10, span 10 and a fraction of 0.2.
        for (int step = 0; step < count; ++step)
        {
            m_nFromFrameIndex = m_nToFrameIndex < count ? m_nToFrameIndex : 0;
            from = keyFrame(m_pMovementBoneData, m_nFromFrameIndex);
            m_nKeyFrameStart = from->frameIndex;

            m_nToFrameIndex = m_nFromFrameIndex + 1;
            if (m_nToFrameIndex >= count)
                m_nToFrameIndex = 0;
            to = keyFrame(m_pMovementBoneData, m_nToFrameIndex);

            if (!from->eventName.empty() && m_pAnimation && !m_pAnimation->isIgnoreFrameEvent())
                m_pAnimation->frameEvent(m_pBone.get(), from->eventName.c_str(), from->frameIndex, static_cast<int>(played));

            if (played == from->frameIndex || (m_bLastFrameReached && m_nFromFrameIndex == count - 1))
                break;
            if (played >= from->frameIndex && played < to->frameIndex)
                break;
        }

        m_nKeyFrameSpan = to->frameIndex - from->frameIndex;
        m_eFrameTweenEasing = from->tweenEasing;
        // No limit here: between key frames a skew change of more than half a turn is kept as
        // stored.
        setBetween(from, to, false);
    }

    // A span of 0 or less (the way from the last key frame back to the first) holds the segment's start.
    float percent = m_nKeyFrameSpan > 0 ? (played - m_nKeyFrameStart) / m_nKeyFrameSpan : 0;

    // The key frame's own easing wins; a linear one falls back to the easing given to play.
    CCTweenType easing = m_eFrameTweenEasing != TWEEN_LINEAR ? m_eFrameTweenEasing : m_eTweenEasing;
    if (easing != TWEEN_NONE && easing != TWEEN_LINEAR && !m_bLastFrameReached)
        percent = CCTweenFunction::tweenTo(percent, easing, m_pFromFrame->easingParams, m_pFromFrame->easingParamCount);
    return percent;
}

NS_CC_EXT_END
