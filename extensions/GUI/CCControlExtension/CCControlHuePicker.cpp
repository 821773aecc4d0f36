/*
 * Turns touches on a ring into a hue and draws the marker at the matching angle. An accepted touch
 * runs from checkSliderPosition to updateSliderPosition, which sets the hue and sends the event;
 * setHue called from outside moves the marker silently. The hue and its share of a full turn are
 * stored together, and both setters end in setHuePercentage, which keeps them and the marker in
 * step.
 */
#include "extensions/GUI/CCControlExtension/CCControlHuePicker.h"

#include <cmath>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"

NS_CC_EXT_BEGIN

CCControlHuePicker::CCControlHuePicker()
    : m_hue(0.0f)
    , m_huePercentage(0.0f)
    , m_startPos(CCPointZero)
{
}

CCControlHuePicker::~CCControlHuePicker()
{
    removeAllChildrenWithCleanup(true);
    m_background.reset();
    m_slider.reset();
}

CCControlHuePicker* CCControlHuePicker::create(CCNode* target, CCPoint pos)
{
    return ccCreateIfInit<CCControlHuePicker>(
        [&](CCControlHuePicker* p) { return p->initWithTargetAndPos(target, pos); });
}

bool CCControlHuePicker::initWithTargetAndPos(CCNode* target, CCPoint pos)
{
    if (!CCControl::init())
    {
        return false;
    }
    setTouchEnabled(true);
    setBackground(CCControlUtils::addSpriteToTargetWithPosAndAnchor("huePickerBackground.png", target, pos,
                                                                    CCPoint(0.0f, 0.0f)));
    setSlider(CCControlUtils::addSpriteToTargetWithPosAndAnchor("colourPicker.png", target, pos,
                                                                CCPoint(0.5f, 0.5f)));
    // Without its images the picker has nothing to show or hit-test.
    if (!m_background || !m_slider)
    {
        return false;
    }
    m_slider->setPosition(CCPoint(pos.x, pos.y + m_background->boundingBox().size.height * 0.5f));
    m_startPos = pos;
    m_hue = 0.0f;
    m_huePercentage = 0.0f;
    // The control's own colour and opacity are kept from its children, so the images keep their
    // look and setEnabled alone dims the marker.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
    return true;
}

void CCControlHuePicker::setHue(float hueValue)
{
    m_hue = hueValue;
    setHuePercentage(m_hue / 360.0f);
}

CCPoint CCControlHuePicker::ringCentre()
{
    const CCRect box = m_background->boundingBox();
    return CCPoint(m_startPos.x + box.size.width * 0.5f, m_startPos.y + box.size.height * 0.5f);
}

void CCControlHuePicker::setHuePercentage(float hueValueInPercent)
{
    // The value is a fraction of a turn, not 0 to 100, and is not clamped. The half turn taken off
    // puts 0 on the left: 0.25 gives -90 degrees, the bottom, and 0.5 gives 0 degrees, the right.
    // The marker runs 15 units inside the background's edge.
    m_huePercentage = hueValueInPercent;
    m_hue = m_huePercentage * 360.0f;

    const CCPoint centre = ringCentre();
    const float limit = m_background->boundingBox().size.width * 0.5f - 15.0f;
    const float angleDeg = m_huePercentage * 360.0f - 180.0f;
    const float angle = angleDeg * (static_cast<float>(M_PI) / 180.0f);
    m_slider->setPosition(CCPoint(centre.x + limit * std::cos(angle), centre.y + limit * std::sin(angle)));
}

void CCControlHuePicker::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    if (m_slider)
    {
        m_slider->setOpacity(enabled ? 255 : 128);
    }
}

void CCControlHuePicker::updateSliderPosition(CCPoint location)
{
    const CCPoint centre = ringCentre();
    const float angle = std::atan2(location.y - centre.y, location.x - centre.x);
    // atan2 gives -180 to 180 degrees once scaled, and the added half turn makes that 0 to 360. A
    // touch straight above the centre gives 90 + 180 = 270, which setHuePercentage turns back into
    // 90.
    setHue(angle * 57.29578f + 180.0f);
    sendActionsForControlEvents(CCControlEventValueChanged);
}

bool CCControlHuePicker::checkSliderPosition(CCPoint location)
{
    const double dx = location.x + 10.0;
    const double dy = location.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Both edges are excluded. A touch at (60, 0) has distance 70 and is taken; one at (40, 0) has
    // distance 50 and is refused.
    if (80 > distance && distance > 59)
    {
        updateSliderPosition(location);
        return true;
    }
    return false;
}

bool CCControlHuePicker::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    if (!isEnabled() || !isVisible())
    {
        return false;
    }
    return checkSliderPosition(getTouchLocation(pTouch));
}

void CCControlHuePicker::ccTouchMoved(CCTouch* pTouch, CCEvent*)
{
    // The result is dropped: a drag that leaves the band keeps the last hue and takes effect again
    // once it returns.
    checkSliderPosition(getTouchLocation(pTouch));
}

NS_CC_EXT_END
