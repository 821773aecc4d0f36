/*
 * Maps a horizontal thumb position to a value in a range and back. A touch is clamped to the track
 * by locationFromTouch, turned into a value by valueForLocation and passed to setValue, which
 * clamps it, has needsLayout redraw the thumb and progress bar, and sends the event. The two
 * conversions are inverses built on the background's width, so they have to change together. Both
 * limit setters keep the maximum above the minimum, which the division in needsLayout depends on.
 */
#include "extensions/GUI/CCControlExtension/CCControlSlider.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_EXT_BEGIN

CCControlSlider::CCControlSlider()
    : m_value(0.0f)
    , m_minimumValue(0.0f)
    , m_maximumValue(0.0f)
    , m_minimumAllowedValue(0.0f)
    , m_maximumAllowedValue(0.0f)
{
}

CCControlSlider::~CCControlSlider()
{
    m_thumbSprite.reset();
    m_progressSprite.reset();
    m_backgroundSprite.reset();
}

CCControlSlider* CCControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile)
{
    CCSprite* backgroundSprite = CCSprite::create(bgFile);
    CCSprite* progressSprite = CCSprite::create(progressFile);
    CCSprite* thumbSprite = CCSprite::create(thumbFile);
    // An image that did not load arrives as null and is turned down by the checks in
    // initWithSprites.
    return create(backgroundSprite, progressSprite, thumbSprite);
}

CCControlSlider* CCControlSlider::create(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite)
{
    return ccCreateIfInit<CCControlSlider>(
        [&](CCControlSlider* p) { return p->initWithSprites(backgroundSprite, progressSprite, thumbSprite); });
}

bool CCControlSlider::initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite)
{
    if (!CCControl::init())
    {
        return false;
    }
    CCAssertOrReturn(backgroundSprite, "Background sprite must be not nil", false);
    CCAssertOrReturn(progressSprite, "Progress sprite must be not nil", false);
    CCAssertOrReturn(thumbSprite, "Thumb sprite must be not nil", false);

    ignoreAnchorPointForPosition(false);
    setTouchEnabled(true);

    setBackgroundSprite(backgroundSprite);
    setProgressSprite(progressSprite);
    setThumbSprite(thumbSprite);

    // Measured before the sprites are moved, so the size depends on where they stand on entry. A
    // 200 by 20 background and a 40 by 40 thumb with the same centre give 200 by 40.
    const CCRect maxRect = CCControlUtils::CCRectUnion(backgroundSprite->boundingBox(), thumbSprite->boundingBox());
    setContentSize(CCSize(maxRect.size.width, maxRect.size.height));

    const CCSize size = getContentSize();
    backgroundSprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    backgroundSprite->setPosition(CCPoint(size.width / 2, size.height / 2));
    addChild(backgroundSprite);

    // Anchored at its left edge so that the bar grows to the right as needsLayout widens it.
    progressSprite->setAnchorPoint(CCPoint(0.0f, 0.5f));
    progressSprite->setPosition(CCPoint(0.0f, size.height / 2));
    addChild(progressSprite);

    thumbSprite->setPosition(CCPoint(0.0f, size.height / 2));
    addChild(thumbSprite);

    // The limits are 0 until here; they must differ before setValue lays out the thumb.
    m_minimumValue = 0.0f;
    m_minimumAllowedValue = 0.0f;
    m_maximumValue = 1.0f;
    m_maximumAllowedValue = 1.0f;
    setValue(m_minimumValue);
    return true;
}

void CCControlSlider::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    if (m_thumbSprite)
    {
        m_thumbSprite->setOpacity(enabled ? 255 : 128);
    }
}

void CCControlSlider::setValue(float value)
{
    if (value < m_minimumValue)
    {
        value = m_minimumValue;
    }
    if (value > m_maximumValue)
    {
        value = m_maximumValue;
    }
    // Stored before needsLayout, which reads m_value. The event is sent even if the value did not
    // change.
    m_value = value;
    needsLayout();
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlSlider::setMinimumValue(float minimumValue)
{
    m_minimumValue = minimumValue;
    m_minimumAllowedValue = minimumValue;
    // Keeps the range non-empty: a minimum of 5 set on the range 0 to 1 moves the maximum to 6.
    // The setValue call then lifts an old value of 0.3 to 5.
    if (m_minimumValue >= m_maximumValue)
    {
        m_maximumValue = m_minimumValue + 1.0f;
    }
    setValue(m_value);
}

void CCControlSlider::setMaximumValue(float maximumValue)
{
    m_maximumValue = maximumValue;
    m_maximumAllowedValue = maximumValue;
    // Likewise a maximum of -2 set on the range 0 to 1 moves the minimum to -3, and an old value
    // of 0.3 drops to -2.
    if (m_maximumValue <= m_minimumValue)
    {
        m_minimumValue = m_maximumValue - 1.0f;
    }
    setValue(m_value);
}

bool CCControlSlider::isTouchInside(CCTouch* touch)
{
    // boundingBox is in the parent's space, so the touch is converted to that space too; the
    // slider must have a parent.
    const CCPoint touchLocation = getParent()->convertToNodeSpace(touch->getLocation());
    CCRect rect = boundingBox();
    const float thumbWidth = m_thumbSprite->getContentSize().width;
    // Adds half a thumb on either side, so the thumb can still be caught where it overhangs at the
    // ends. A box from 0 to 200 with a 40 wide thumb accepts -20 to 220.
    rect.size.width += thumbWidth;
    rect.origin.x -= thumbWidth / 2;
    return rect.containsPoint(touchLocation);
}

CCPoint CCControlSlider::locationFromTouch(CCTouch* touch)
{
    CCPoint touchLocation = getTouchLocation(touch);
    const float width = m_backgroundSprite->getContentSize().width;
    // A drag past either end counts as the end itself; y is left as it is.
    if (touchLocation.x < 0)
    {
        touchLocation.x = 0;
    }
    else if (touchLocation.x > width)
    {
        touchLocation.x = width;
    }
    return touchLocation;
}

float CCControlSlider::valueForLocation(CCPoint location)
{
    // On a 200 wide track with the range 0 to 10, x = 50 gives 2.5; an allowed maximum of 2 would
    // cut that to 2. The allowed limits apply to values taken from a position, while setValue
    // checks only the full range.
    const float fraction = location.x / m_backgroundSprite->getContentSize().width;
    float value = m_minimumValue + fraction * (m_maximumValue - m_minimumValue);
    if (value > m_maximumAllowedValue)
    {
        value = m_maximumAllowedValue;
    }
    if (value < m_minimumAllowedValue)
    {
        value = m_minimumAllowedValue;
    }
    return value;
}

bool CCControlSlider::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    if (!isTouchInside(pTouch) || !isEnabled() || !isVisible())
    {
        return false;
    }
    sliderBegan(locationFromTouch(pTouch));
    return true;
}

void CCControlSlider::ccTouchMoved(CCTouch* pTouch, CCEvent*)
{
    sliderMoved(locationFromTouch(pTouch));
}

void CCControlSlider::ccTouchEnded(CCTouch*, CCEvent*)
{
    sliderEnded(CCPointZero);
}

void CCControlSlider::ccTouchCancelled(CCTouch*, CCEvent*)
{
    // A cancelled touch only restores the thumb's look: the value reached so far stays and no
    // closing event is sent.
    releaseThumb();
}

void CCControlSlider::needsLayout()
{
    if (!m_thumbSprite || !m_backgroundSprite || !m_progressSprite)
    {
        return;
    }
    const float fraction = (m_value - m_minimumValue) / (m_maximumValue - m_minimumValue);
    CCPoint pos = m_thumbSprite->getPosition();
    // The value 2.5 in 0 to 10 on a 200 wide track puts the thumb at x = 50; its y is kept.
    pos.x = fraction * m_backgroundSprite->getContentSize().width;
    m_thumbSprite->setPosition(pos);

    CCRect textureRect = m_progressSprite->getTextureRect();
    // The bar is cut to the thumb's x by narrowing its texture rectangle, not by scaling, so the
    // image is not squeezed. Origin and rotation flag are passed on unchanged, which keeps a frame
    // from a sprite sheet valid.
    textureRect = CCRectMake(textureRect.origin.x, textureRect.origin.y, pos.x, textureRect.size.height);
    m_progressSprite->setTextureRect(textureRect, m_progressSprite->isTextureRectRotated(), textureRect.size);
}

void CCControlSlider::sliderBegan(CCPoint location)
{
    setSelected(true);
    m_thumbSprite->setColor(ccGRAY);
    // The value jumps to the touched point at once, before any move.
    setValue(valueForLocation(location));
}

void CCControlSlider::sliderMoved(CCPoint location)
{
    setValue(valueForLocation(location));
}

void CCControlSlider::sliderEnded(CCPoint)
{
    if (isSelected())
    {
        // The touch location is not used: the value is read back from where needsLayout left the
        // thumb, which gives listeners a closing event while the slider is still selected.
        setValue(valueForLocation(m_thumbSprite->getPosition()));
    }
    releaseThumb();
}

void CCControlSlider::releaseThumb()
{
    m_thumbSprite->setColor(ccWHITE);
    setSelected(false);
}

NS_CC_EXT_END
