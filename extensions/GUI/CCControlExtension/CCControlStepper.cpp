/*
 * Steps a value up or down when the left or right half is touched and reports the change as a
 * control event. A touch picks the active part and starts a delayed timer, the timer's ticks step
 * the value while the finger stays, and the release adds a step of its own. After init, value
 * changes go through setValueWithSendingEvent, which keeps the range and the label colours in line
 * with the value. The sprites and labels must be in place before that call or any touch handler
 * runs, since they are used without a check.
 */
#include "extensions/GUI/CCControlExtension/CCControlStepper.h"

#include "CCScheduler.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"

NS_CC_EXT_BEGIN

namespace {

const ccColor3B kLabelColourEnabled = {55, 55, 55};
const ccColor3B kLabelColourDisabled = {147, 147, 147};
const char* kLabelFont = "CourierNewPSMT";
const float kLabelFontSize = 40;
const float kAutorepeatDelay = 0.45f;
const float kAutorepeatInterval = 0.15f;
const int kAutorepeatSpeedUpTicks = 12;

}  // namespace

CCControlStepper::CCControlStepper()
    : m_value(0.0)
    , m_continuous(false)
    , m_repeatWhileHeld(false)
    , m_wraps(false)
    , m_minimumValue(0.0)
    , m_maximumValue(0.0)
    , m_stepValue(0.0)
    , m_pressedInside(false)
    , m_activePart(ActivePartNone)
    , m_repeatTicks(0)
{
}

CCControlStepper::~CCControlStepper()
{
    // The timer goes first, because its tick would reach the labels released below.
    unscheduleAllSelectors();
    m_minusSprite.reset();
    m_plusSprite.reset();
    m_minusLabel.reset();
    m_plusLabel.reset();
}

CCControlStepper* CCControlStepper::create(CCSprite* minusSprite, CCSprite* plusSprite)
{
    return ccCreateIfInit<CCControlStepper>(
        [&](CCControlStepper* p) { return p->initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite); });
}

bool CCControlStepper::initWithMinusSpriteAndPlusSprite(CCSprite* minusSprite, CCSprite* plusSprite)
{
    if (!CCControl::init())
    {
        return false;
    }
    CCAssertOrReturn(minusSprite, "Minus sprite must be not nil", false);
    CCAssertOrReturn(plusSprite, "Plus sprite must be not nil", false);

    setTouchEnabled(true);

    m_repeatWhileHeld = true;
    m_continuous = true;
    m_minimumValue = 0;
    m_maximumValue = 100;
    // Assigned directly rather than through setValue, because the labels that setValue recolours
    // do not exist yet; no event is sent either. The value starts at the minimum, which is why the
    // minus label below is created in the disabled colour.
    m_value = 0;
    m_stepValue = 1;
    m_wraps = false;
    ignoreAnchorPointForPosition(false);

    setMinusSprite(minusSprite);
    const CCSize minusSize = minusSprite->getContentSize();
    minusSprite->setPosition(CCPoint(minusSize.width / 2, minusSize.height / 2));
    addChild(minusSprite);

    setMinusLabel(CCLabelTTF::create("-", kLabelFont, kLabelFontSize));
    m_minusLabel->setColor(kLabelColourDisabled);
    m_minusLabel->setPosition(CCPoint(minusSize.width / 2, minusSize.height / 2));
    minusSprite->addChild(m_minusLabel);

    setPlusSprite(plusSprite);
    const CCSize plusSize = plusSprite->getContentSize();
    plusSprite->setPosition(CCPoint(minusSize.width + plusSize.width / 2, minusSize.height / 2));
    addChild(plusSprite);

    setPlusLabel(CCLabelTTF::create("+", kLabelFont, kLabelFontSize));
    m_plusLabel->setColor(kLabelColourEnabled);
    m_plusLabel->setPosition(CCPoint(plusSize.width / 2, plusSize.height / 2));
    plusSprite->addChild(m_plusLabel);

    // The plus sprite is centred on the minus sprite's mid-height, so a taller one extends past
    // it. With centred anchors, heights of 40 and 60 span 0..40 and -10..50, and the union gives
    // 60.
    const CCRect maxRect = CCControlUtils::CCRectUnion(minusSprite->boundingBox(), plusSprite->boundingBox());
    setContentSize(CCSize(minusSize.width + plusSize.width, maxRect.size.height));
    return true;
}

void CCControlStepper::setWraps(bool wraps)
{
    m_wraps = wraps;
    // Both labels are lit here because setValueWithSendingEvent leaves the colours alone while
    // wrapping. When wrapping is turned off, the setValue call below recolours them from the
    // current value.
    if (m_wraps)
    {
        m_minusLabel->setColor(kLabelColourEnabled);
        m_plusLabel->setColor(kLabelColourEnabled);
    }
    setValue(m_value);
}

void CCControlStepper::setMinimumValue(double minimumValue)
{
    // The range may not become empty, so the order of calls matters: going from 0..100 to 200..300
    // needs the maximum set first, as a minimum of 200 is refused while the maximum is 100.
    CCAssertOrReturn(minimumValue < m_maximumValue, "Must be numerically less than maximumValue.");
    m_minimumValue = minimumValue;
    // Brings the value into the new range and sends the event even if it stays the same. While
    // wrapping, a value left below the new minimum goes to the maximum: 5 in 10..100 becomes 100.
    setValue(m_value);
}

void CCControlStepper::setMaximumValue(double maximumValue)
{
    CCAssertOrReturn(maximumValue > m_minimumValue, "Must be numerically greater than minimumValue.");
    m_maximumValue = maximumValue;
    setValue(m_value);
}

void CCControlStepper::setValue(double value)
{
    setValueWithSendingEvent(value, true);
}

void CCControlStepper::setStepValue(double stepValue)
{
    CCAssertOrReturn(stepValue > 0, "Must be numerically greater than 0.");
    m_stepValue = stepValue;
}

void CCControlStepper::setValueWithSendingEvent(double value, bool send)
{
    // Wrapping jumps to the opposite end and drops the excess: in 0..100 with a step of 7, 98 + 7
    // = 105 becomes 0, not 4. Without wrapping it becomes 100.
    if (value < m_minimumValue)
    {
        value = m_wraps ? m_maximumValue : m_minimumValue;
    }
    else if (value > m_maximumValue)
    {
        value = m_wraps ? m_minimumValue : m_maximumValue;
    }
    m_value = value;

    // A clamped value is a copy of the limit itself, so the exact comparisons below hold at the
    // ends.
    if (!m_wraps)
    {
        m_minusLabel->setColor(value == m_minimumValue ? kLabelColourDisabled : kLabelColourEnabled);
        m_plusLabel->setColor(value == m_maximumValue ? kLabelColourDisabled : kLabelColourEnabled);
    }
    if (send)
    {
        sendActionsForControlEvents(CCControlEventValueChanged);
    }
}

void CCControlStepper::startAutorepeat()
{
    // The first tick raises this to 0, which counts as a stepping tick, so the first repeat comes
    // as soon as the delay ends.
    m_repeatTicks = -1;
    schedule(schedule_selector(CCControlStepper::update), kAutorepeatInterval, kCCRepeatForever, kAutorepeatDelay);
}

void CCControlStepper::stopAutorepeat()
{
    unschedule(schedule_selector(CCControlStepper::update));
}

void CCControlStepper::update(float)
{
    ++m_repeatTicks;
    // Ticks 0, 3, 6 and 9 step, about 0.45 s apart; from tick 12 on each one steps, 0.15 s apart.
    if (m_repeatTicks < kAutorepeatSpeedUpTicks && m_repeatTicks % 3 != 0)
    {
        return;
    }
    if (m_activePart == ActivePartMinus)
    {
        // With m_continuous false, held steps change the value silently and the setValue on
        // release sends the event.
        setValueWithSendingEvent(m_value - m_stepValue, m_continuous);
    }
    else if (m_activePart == ActivePartPlus)
    {
        setValueWithSendingEvent(m_value + m_stepValue, m_continuous);
    }
}

void CCControlStepper::updateLayoutUsingTouchLocation(CCPoint location)
{
    const float minusWidth = m_minusSprite->getContentSize().width;
    if (location.x < minusWidth && m_value > m_minimumValue)
    {
        m_activePart = ActivePartMinus;
        m_minusSprite->setColor(ccGRAY);
        m_plusSprite->setColor(ccWHITE);
    }
    else if (location.x >= minusWidth && m_value < m_maximumValue)
    {
        m_activePart = ActivePartPlus;
        m_minusSprite->setColor(ccWHITE);
        m_plusSprite->setColor(ccGRAY);
    }
    else
    {
        // The touched side is already at its limit, so neither part lights up and timer ticks
        // change nothing.
        m_activePart = ActivePartNone;
        m_minusSprite->setColor(ccWHITE);
        m_plusSprite->setColor(ccWHITE);
    }
}

bool CCControlStepper::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    if (!isTouchInside(pTouch) || !isEnabled() || !isVisible())
    {
        return false;
    }
    updateLayoutUsingTouchLocation(getTouchLocation(pTouch));
    m_pressedInside = true;
    if (m_repeatWhileHeld)
    {
        startAutorepeat();
    }
    return true;
}

void CCControlStepper::ccTouchMoved(CCTouch* pTouch, CCEvent*)
{
    if (isTouchInside(pTouch))
    {
        updateLayoutUsingTouchLocation(getTouchLocation(pTouch));
        // Restarts the timer only when the finger comes back in; restarting on each move would
        // reset the tick count and hold back the speed-up.
        if (!m_pressedInside)
        {
            m_pressedInside = true;
            if (m_repeatWhileHeld)
            {
                startAutorepeat();
            }
        }
    }
    else
    {
        m_pressedInside = false;
        m_activePart = ActivePartNone;
        releaseParts();
    }
}

void CCControlStepper::ccTouchEnded(CCTouch* pTouch, CCEvent*)
{
    // The timer stops before the final step. A tap shorter than the 0.45 s delay gets its only
    // step here.
    releaseParts();
    if (isTouchInside(pTouch))
    {
        const CCPoint location = getTouchLocation(pTouch);
        setValue(m_value + ((location.x < m_minusSprite->getContentSize().width) ? (0.0 - m_stepValue) : m_stepValue));
    }
}

void CCControlStepper::ccTouchCancelled(CCTouch*, CCEvent*)
{
    m_pressedInside = false;
    m_activePart = ActivePartNone;
    releaseParts();
}

void CCControlStepper::releaseParts()
{
    m_minusSprite->setColor(ccWHITE);
    m_plusSprite->setColor(ccWHITE);
    if (m_repeatWhileHeld)
    {
        stopAutorepeat();
    }
}

NS_CC_EXT_END
