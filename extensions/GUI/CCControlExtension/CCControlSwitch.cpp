/*
 * Turns touches into an on/off state and has a child sprite show it. A press records where the
 * strip was grabbed, moves drag the strip, and both release and cancel go through settle, which
 * picks the new state and calls setOn. The state changes and the event goes out at once, while an
 * animated slide is still to run. The picture is created in initWithMaskSprite, which must succeed
 * before setOn or the touch handlers are used.
 */
#include "extensions/GUI/CCControlExtension/CCControlSwitch.h"

#include "actions/CCActionTween.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/CCControlSwitchSprite.h"

NS_CC_EXT_BEGIN

namespace {

const float kSlideDuration = 0.2f;

}  // namespace

CCControlSwitch::CCControlSwitch()
    : m_grabOffsetX(0.0f)
    , m_moved(false)
    , m_on(false)
{
}

CCControlSwitch::~CCControlSwitch() {}

CCControlSwitch* CCControlSwitch::create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite)
{
    return create(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

CCControlSwitch* CCControlSwitch::create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel)
{
    return ccCreateIfInit<CCControlSwitch>([&](CCControlSwitch* p) {
        return p->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel);
    });
}

bool CCControlSwitch::initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel)
{
    if (!CCControl::init())
    {
        return false;
    }
    CCAssertOrReturn(maskSprite, "Mask must not be nil.", false);
    CCAssertOrReturn(onSprite, "onSprite must not be nil.", false);
    CCAssertOrReturn(offSprite, "offSprite must not be nil.", false);
    CCAssertOrReturn(thumbSprite, "thumbSprite must not be nil.", false);

    setTouchEnabled(true);
    // Matches the picture, which starts at its on position; no event is sent for this initial
    // state.
    m_on = true;

    // Ownership is taken before the picture is initialised and added as a child. The labels may be
    // null, unlike the four sprites checked above.
    m_maskedSprite.adopt(this, new CCControlSwitchSprite(), "CCControlSwitch::initWithMaskSprite");
    m_maskedSprite->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel);
    const CCSize size = m_maskedSprite->getContentSize();
    m_maskedSprite->setPosition(CCPoint(size.width / 2, size.height / 2));
    addChild(m_maskedSprite);

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(size);
    return true;
}

void CCControlSwitch::setOn(bool isOn)
{
    setOn(isOn, false);
}

void CCControlSwitch::setOn(bool isOn, bool animated)
{
    m_on = isOn;
    const float target = m_on ? m_maskedSprite->getOnPosition() : m_maskedSprite->getOffPosition();
    if (animated)
    {
        // The tween starts from the strip's current position, so a drag released halfway continues
        // from there. Its steps arrive at the picture's updateTweenAction.
        m_maskedSprite->runAction(
            CCActionTween::create(kSlideDuration, "sliderXPosition", m_maskedSprite->getSliderXPosition(), target));
    }
    else
    {
        m_maskedSprite->setSliderXPosition(target);
    }
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlSwitch::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    // Allows a call made before the picture exists.
    if (m_maskedSprite)
    {
        m_maskedSprite->setOpacity(enabled ? 255 : 128);
    }
}

CCPoint CCControlSwitch::locationFromTouch(CCTouch* touch)
{
    return getTouchLocation(touch);
}

bool CCControlSwitch::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    if (!isTouchInside(pTouch) || !isEnabled() || !isVisible())
    {
        return false;
    }
    m_moved = false;
    const CCPoint location = locationFromTouch(pTouch);
    // Keeps the strip under the finger instead of letting it jump: with the strip at -20 and a
    // touch at 70 the offset is 90, so a move to 60 puts the strip at -30.
    m_grabOffsetX = location.x - m_maskedSprite->getSliderXPosition();
    m_maskedSprite->getThumbSprite()->setColor(ccGRAY);
    m_maskedSprite->needsLayout();
    return true;
}

void CCControlSwitch::ccTouchMoved(CCTouch* pTouch, CCEvent*)
{
    const CCPoint location = locationFromTouch(pTouch);
    // A single move event, however small, makes this touch a drag, so settle goes by position
    // instead of toggling.
    m_moved = true;
    m_maskedSprite->setSliderXPosition(location.x - m_grabOffsetX);
}

void CCControlSwitch::ccTouchEnded(CCTouch* pTouch, CCEvent*)
{
    settle(pTouch);
}

void CCControlSwitch::ccTouchCancelled(CCTouch* pTouch, CCEvent*)
{
    settle(pTouch);
}

void CCControlSwitch::settle(CCTouch* touch)
{
    const CCPoint location = locationFromTouch(touch);
    m_maskedSprite->getThumbSprite()->setColor(ccWHITE);
    if (m_moved)
    {
        // The exact middle counts as on: with a width of 100, releasing at 50 gives on and at 49
        // gives off. The slide also runs when the state is unchanged, to bring the strip back to
        // its end.
        setOn(!(location.x < m_maskedSprite->getContentSize().width / 2), true);
    }
    else
    {
        setOn(!m_on, true);
    }
}

NS_CC_EXT_END
