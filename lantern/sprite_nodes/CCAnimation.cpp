/*
 * Builds and copies frame animations and keeps their running length. Both init methods reset the
 * delay total and install a new frame array; one wraps plain sprite frames through addSpriteFrame,
 * the other copies ready-made animation frames. The total counts delay units, not seconds, and
 * getDuration() turns it into seconds with the current delay per unit.
 */
#include "sprite_nodes/CCAnimation.h"

#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCAnimation::CCAnimation()
    : m_fTotalDelayUnits(0.0f)
    , m_fDelayPerUnit(0.0f)
    , m_bRestoreOriginalFrame(false)
    , m_uLoops(1)
{
}

CCAnimation::~CCAnimation() { m_pFrames.reset(); }

CCAnimation* CCAnimation::create()
{
    return ccCreateIfInit<CCAnimation>([&](CCAnimation* animation) {
        animation->init();
        return true;
    });
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    return ccCreateIfInit<CCAnimation>([&](CCAnimation* animation) {
        animation->initWithSpriteFrames(spriteFrames, delay);
        return true;
    });
}

CCAnimation* CCAnimation::create(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    return ccCreateIfInit<CCAnimation>([&](CCAnimation* animation) {
        animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops);
        return true;
    });
}

CCAnimation* CCAnimation::create(CCArray* animationFrames, float delayPerUnit)
{
    return create(animationFrames, delayPerUnit, 1);
}

bool CCAnimation::init()
{
    return initWithSpriteFrames(nullptr, 0.0f);
}

bool CCAnimation::initWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    m_fTotalDelayUnits = 0.0f;
    // Must come before the loop, because addSpriteFrame appends to m_pFrames, which a new object
    // does not have yet.
    setFrames(CCArray::create());
    CCObject* obj = nullptr;
    // init() passes null to get an empty animation, so this relies on CCARRAY_FOREACH skipping a
    // null array.
    CCARRAY_FOREACH(spriteFrames, obj)
    {
        CCSpriteFrame* frame = dynamic_cast<CCSpriteFrame*>(obj);
        if (!frame)
        {
            CCAssert(false, "element type is wrong!");
            continue;
        }
        addSpriteFrame(frame);
    }
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    m_fTotalDelayUnits = 0.0f;
    CCArray* frames = CCArray::create();
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(animationFrames, obj)
    {
        CCAnimationFrame* frame = dynamic_cast<CCAnimationFrame*>(obj);
        if (!frame)
        {
            CCAssert(false, "element type is wrong!");
            continue;
        }
        CCObject* copy = frame->copy();
        frames->addObject(copy);
        // copy() returns an object the caller owns and the array holds its own reference, so ours
        // is dropped here to avoid a leak.
        copy->release();
        m_fTotalDelayUnits += frame->getDelayUnits();
    }
    setFrames(frames);
    return true;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* frame)
{
    CCScopedRef<CCAnimationFrame> animFrame =
        ccScopedIfInit<CCAnimationFrame>([&](CCAnimationFrame* p) { return p->initWithSpriteFrame(frame, 1.0f, nullptr); });
    if (animFrame)
        m_pFrames->addObject(animFrame.get());
    m_fTotalDelayUnits++;
}

// A texture that fails to load leaves the animation unchanged; otherwise the frame covers the
// whole texture.
void CCAnimation::addSpriteFrameWithFileName(const char* filename)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    if (!texture) return;
    CCRect rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    addSpriteFrame(CCSpriteFrame::createWithTexture(texture, rect));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    addSpriteFrame(CCSpriteFrame::createWithTexture(texture, rect));
}

// Length of one pass, without the loop count: frames of 1, 2 and 1 units at 0.25 seconds per unit
// give 4 * 0.25 = 1 second.
float CCAnimation::getDuration()
{
    return m_fTotalDelayUnits * m_fDelayPerUnit;
}

// Replaces the list only. The delay total is not recomputed, which is why the init methods set it
// themselves.
void CCAnimation::setFrames(CCArray* frames) { m_pFrames.set(this, frames, "CCAnimation::setFrames"); }

// A zone that already carries an object has that object filled in place, so a subclass can pass
// its own instance. The frames are copied too, and the restore flag is set separately because
// initWithAnimationFrames does not touch it.
CCObject* CCAnimation::copyWithZone(CCZone* pZone)
{
    CCAnimation* copy =
        (pZone && pZone->m_pCopyObject) ? static_cast<CCAnimation*>(pZone->m_pCopyObject) : new CCAnimation();
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

NS_CC_END
