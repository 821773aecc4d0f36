/*
 * Turns circular drags into a value within a range. A touch inside the knob records its location;
 * each move then measures the angle swept since the previous location, adds the matching share of
 * the range and hands the sum to setValue. Every change of value ends in setValue, which clamps
 * it, redraws the progress and thumb and sends the event. The sprites and a non-empty range must
 * be in place before setValue runs, because it uses the sprites unchecked and divides by the
 * range.
 */
#include "extensions/GUI/CCControlExtension/CCControlPotentiometer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "support/CCPointExtension.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_EXT_BEGIN

CCControlPotentiometer::CCControlPotentiometer()
    : m_previousLocation(CCPointZero)
    , m_value(0.0f)
    , m_minimumValue(0.0f)
    , m_maximumValue(0.0f)
{
}

CCControlPotentiometer::~CCControlPotentiometer()
{
    m_thumbSprite.reset();
    m_progressTimer.reset();
}

CCControlPotentiometer* CCControlPotentiometer::create(const char* backgroundFile, const char* progressFile,
                                                       const char* thumbFile)
{
    // The unique_ptr deletes the control on the failing return. On success the autorelease pool
    // takes over the reference and release() only gives up the pointer.
    std::unique_ptr<CCControlPotentiometer> control(new CCControlPotentiometer());
    CCSprite* trackSprite = CCSprite::create(backgroundFile);
    CCSprite* thumbSprite = CCSprite::create(thumbFile);
    CCSprite* progressSprite = CCSprite::create(progressFile);
    // The timer is built around the progress sprite, so it is made only if that image loaded.
    CCProgressTimer* progressTimer = progressSprite ? CCProgressTimer::create(progressSprite) : nullptr;
    // All three pieces are needed; a file that does not load fails the create.
    if (!trackSprite || !thumbSprite || !progressTimer ||
        !control->initWithTrackSprite_ProgressTimer_ThumbSprite(trackSprite, progressTimer, thumbSprite))
    {
        return nullptr;
    }
    control->autorelease();
    return control.release();
}

bool CCControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(CCSprite* trackSprite,
                                                                           CCProgressTimer* progressTimer,
                                                                           CCSprite* thumbSprite)
{
    if (!CCControl::init())
    {
        return false;
    }
    setTouchEnabled(true);
    setProgressTimer(progressTimer);
    setThumbSprite(thumbSprite);
    thumbSprite->setPosition(progressTimer->getPosition());

    // The z-orders stack the thumb above the progress and the progress above the track, whatever
    // the order of these calls.
    addChild(thumbSprite, 2);
    addChild(progressTimer, 1);
    addChild(trackSprite);

    setContentSize(trackSprite->getContentSize());

    // The constructor leaves both limits at 0, so a real range has to be set before setValue
    // divides by it.
    m_minimumValue = 0.0f;
    m_maximumValue = 1.0f;
    setValue(m_minimumValue);
    return true;
}

void CCControlPotentiometer::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    if (m_thumbSprite)
    {
        m_thumbSprite->setOpacity(enabled ? 255 : 128);
    }
}

void CCControlPotentiometer::setValue(float value)
{
    if (value < m_minimumValue)
    {
        value = m_minimumValue;
    }
    if (value > m_maximumValue)
    {
        value = m_maximumValue;
    }
    m_value = value;

    // In a range of 0 to 10 a value of 2.5 gives 0.25: the timer shows 25 percent and the thumb
    // turns 90 degrees. The event goes out even when the value stays the same.
    const float percent = (value - m_minimumValue) / (m_maximumValue - m_minimumValue);
    m_progressTimer->setPercentage(percent * 100.0f);
    m_thumbSprite->setRotation(percent * 360.0f);

    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlPotentiometer::setMinimumValue(float minimumValue)
{
    m_minimumValue = minimumValue;
    // Pushing the maximum up keeps the range non-empty: a minimum of 5 set on the range 0 to 1
    // makes it 5 to 6, and the value becomes 6. Since both limit setters move the value, set the
    // value after the limits.
    if (m_minimumValue >= m_maximumValue)
    {
        m_maximumValue = m_minimumValue + 1.0f;
    }
    setValue(m_maximumValue);
}

void CCControlPotentiometer::setMaximumValue(float maximumValue)
{
    m_maximumValue = maximumValue;
    // The mirror case: a maximum of -2 set on the range 0 to 1 makes it -3 to -2, and the value
    // becomes -3.
    if (m_maximumValue <= m_minimumValue)
    {
        m_minimumValue = m_maximumValue - 1.0f;
    }
    setValue(m_minimumValue);
}

bool CCControlPotentiometer::isTouchInside(CCTouch* touch)
{
    const CCPoint touchLocation = getTouchLocation(touch);
    const float distance = distanceBetweenPointAndPoint(m_progressTimer->getPosition(), touchLocation);
    const CCSize size = getContentSize();
    // A control of 100 by 60 takes touches less than 30 units from the centre.
    return distance < std::min(size.width / 2, size.height / 2);
}

bool CCControlPotentiometer::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    if (!isTouchInside(pTouch) || !isEnabled() || !isVisible())
    {
        return false;
    }
    // The first move measures its sweep from here. The touch itself leaves the value alone, so the
    // knob does not jump to the finger.
    m_previousLocation = getTouchLocation(pTouch);
    potentiometerBegan(m_previousLocation);
    return true;
}

void CCControlPotentiometer::ccTouchMoved(CCTouch* pTouch, CCEvent*)
{
    potentiometerMoved(getTouchLocation(pTouch));
}

void CCControlPotentiometer::ccTouchEnded(CCTouch*, CCEvent*)
{
    potentiometerEnded(CCPointZero);
}

float CCControlPotentiometer::distanceBetweenPointAndPoint(CCPoint point1, CCPoint point2)
{
    return ccpDistance(point1, point2);
}

float CCControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
    CCPoint beginLineA, CCPoint endLineA, CCPoint beginLineB, CCPoint endLineB)
{
    // Passing x before y to atan2 makes straight up 0 and right 90 degrees. With line A pointing
    // right and line B up, the result is 90, a clockwise sweep.
    const float a = static_cast<float>(std::atan2(endLineA.x - beginLineA.x, endLineA.y - beginLineA.y));
    const float b = static_cast<float>(std::atan2(endLineB.x - beginLineB.x, endLineB.y - beginLineB.y));
    return (a - b) * 180.0f / static_cast<float>(M_PI);
}

void CCControlPotentiometer::potentiometerBegan(CCPoint)
{
    setSelected(true);
    m_thumbSprite->setColor(ccGRAY);
}

void CCControlPotentiometer::potentiometerMoved(CCPoint location)
{
    const CCPoint centre = m_progressTimer->getPosition();
    float angle =
        angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(centre, location, centre, m_previousLocation);
    // A move across the line below the centre jumps by about a full turn: fold it back.
    if (angle > 180)
    {
        angle -= 360;
    }
    else if (angle < -180)
    {
        angle += 360;
    }
    setValue(m_value + angle / 360.0f * (m_maximumValue - m_minimumValue));
    // Stored even when setValue clamped the value, so turning back from an end stop takes effect
    // at once.
    m_previousLocation = location;
}

void CCControlPotentiometer::potentiometerEnded(CCPoint)
{
    m_thumbSprite->setColor(ccWHITE);
    setSelected(false);
}

NS_CC_EXT_END
