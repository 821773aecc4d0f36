/*
 * Shows an animation's frames on a sprite as the action's time passes. Setting the animation turns
 * the frames' delay units into split times, fractions of one loop, and update maps the overall
 * time to a loop and a fraction, then shows the frames that have come due. m_nNextFrame and
 * m_uExecutedLoops carry the playback position from one update to the next, so starting resets
 * both.
 */
#include "actions/CCAnimate.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionHelpers.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_BEGIN

namespace {

// The static casts to CCAnimationFrame elsewhere in this code rest on this check. A null animation
// fails it, while an empty frame list passes.
bool holdsOnlyAnimationFrames(CCAnimation* pAnimation)
{
    if (!pAnimation)
    {
        return false;
    }
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pAnimation->getFrames(), pObj)
    {
        if (!dynamic_cast<CCAnimationFrame*>(pObj))
        {
            return false;
        }
    }
    return true;
}

}  // namespace

CCAnimate::CCAnimate()
    : m_nNextFrame(0)
    , m_uExecutedLoops(0)
{
}

CCAnimate::~CCAnimate()
{
    m_pAnimation.reset();
    m_pOrigFrame.reset();
}

CCAnimate* CCAnimate::create(CCAnimation* pAnimation)
{
    return ccCreateIfInit<CCAnimate>([&](CCAnimate* pAnimate) { return pAnimate->initWithAnimation(pAnimation); });
}

bool CCAnimate::initWithAnimation(CCAnimation* pAnimation)
{
    CCAssertOrReturn(pAnimation != nullptr, "Animate: argument Animation must be non-NULL", false);
    CCAssertOrReturn(holdsOnlyAnimationFrames(pAnimation), "element type is wrong!", false);

    // The action's duration covers all loops, which is why update multiplies its time by the loop
    // count.
    const float singleDuration = pAnimation->getDuration();
    if (!CCActionInterval::initWithDuration(singleDuration * static_cast<float>(pAnimation->getLoops())))
    {
        return false;
    }
    m_nNextFrame = 0;
    m_pOrigFrame.reset();
    m_uExecutedLoops = 0;
    setAnimation(pAnimation);
    return true;
}

void CCAnimate::setAnimation(CCAnimation* pAnimation)
{
    // Setting the animation already held returns early, so the split times are not recomputed if
    // its frames were changed in place.
    if (pAnimation == m_pAnimation || !m_pAnimation.set(this, pAnimation, "CCAnimate::setAnimation"))
    {
        return;
    }
    computeSplitTimes();
}

void CCAnimate::computeSplitTimes()
{
    m_splitTimes.clear();
    if (!m_pAnimation)
    {
        return;
    }
    CCArray* frames = m_pAnimation->getFrames();
    m_splitTimes.reserve(frames ? frames->count() : 0);

    const float singleDuration = m_pAnimation->getDuration();
    const float unit = singleDuration / m_pAnimation->getTotalDelayUnits();
    float accumulated = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(frames, pObj)
    {
        CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(pObj);
        // The frame's own delay is added only afterwards, so a split marks where the frame begins:
        // delay units 1, 2, 1 over 4 seconds give 0, 0.25 and 0.75.
        float split = (accumulated * unit) / singleDuration;
        // A zero-length loop: every frame is due at once, so the last one shows.
        if (!std::isfinite(split))
        {
            split = 0;
        }
        accumulated += frame->getDelayUnits();
        m_splitTimes.push_back(split);
    }
}

CCObject* CCAnimate::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCAnimate> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    CCAnimation* animation = m_pAnimation ? static_cast<CCAnimation*>(m_pAnimation->copy()) : nullptr;
    if (animation)
    {
        // Gives up the reference that copy() returned; the new action takes its own in
        // setAnimation.
        animation->autorelease();
    }
    copy->initWithAnimation(animation);
    return copy.get();
}

void CCAnimate::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    // Drops the frame saved by an earlier run, so that stop can't put back a stale one.
    m_pOrigFrame.reset();
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pTarget);
    if (pSprite && m_pAnimation && m_pAnimation->getRestoreOriginalFrame())
    {
        m_pOrigFrame.set(this, pSprite->displayFrame(), "CCAnimate::startWithTarget");
    }
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop()
{
    // Must come before the base class's stop, after which the target reads null.
    CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget.get());
    if (pSprite && m_pOrigFrame && m_pAnimation && m_pAnimation->getRestoreOriginalFrame())
    {
        pSprite->setDisplayFrame(m_pOrigFrame);
    }
    CCActionInterval::stop();
}

void CCAnimate::update(float t)
{
    CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget.get());
    if (!pSprite || !m_pAnimation)
    {
        return;
    }
    // At exactly 1 the time is left whole: the fmodf below would wrap it to 0, and the last frames
    // might never show. Before that, 3 loops at t 0.5 give 1.5, which is loop 1 at fraction 0.5.
    if (t < 1.0f)
    {
        t *= static_cast<float>(m_pAnimation->getLoops());
        // A new loop has begun: rewind (by one loop only, however many a long frame skipped).
        const unsigned int loopNumber = t > 0 ? static_cast<unsigned int>(t) : 0;
        if (loopNumber > m_uExecutedLoops)
        {
            m_nNextFrame = 0;
            m_uExecutedLoops++;
        }
        t = fmodf(t, 1.0f);
    }

    CCArray* frames = m_pAnimation->getFrames();
    const unsigned int frameCount = frames ? frames->count() : 0;
    // The split times date from when the animation was set, so the smaller count keeps both
    // lookups in range if the frame list has changed since.
    const unsigned int numberOfFrames =
        std::min(frameCount, static_cast<unsigned int>(m_splitTimes.size()));
    // Resumes after the last frame shown. A long step passes through several due frames in turn
    // and ends on the latest one.
    for (unsigned int i = static_cast<unsigned int>(m_nNextFrame); i < numberOfFrames; ++i)
    {
        if (m_splitTimes[i] > t)
        {
            break;
        }
        CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
        pSprite->setDisplayFrame(frame->getSpriteFrame());
        m_nNextFrame = static_cast<int>(i) + 1;
    }
}

CCActionInterval* CCAnimate::reverse()
{
    CCAssertOrReturn(holdsOnlyAnimationFrames(m_pAnimation), "element type is wrong!", nullptr);
    CCArray* frames = m_pAnimation->getFrames();
    CCArray* newArray = CCArray::createWithCapacity(frames ? frames->count() : 0);
    // The index is signed so that it can reach -1 and end the loop; a missing or empty frame list
    // skips the loop.
    for (int i = frames ? static_cast<int>(frames->count()) - 1 : -1; i >= 0; --i)
    {
        CCObject* pObj = frames->objectAtIndex(static_cast<unsigned int>(i));
        if (!pObj)
        {
            break;
        }
        newArray->addObject(static_cast<CCAnimationFrame*>(pObj->copy())->autorelease());
    }
    CCAnimation* newAnim =
        CCAnimation::create(newArray, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    newAnim->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return CCAnimate::create(newAnim);
}

NS_CC_END
