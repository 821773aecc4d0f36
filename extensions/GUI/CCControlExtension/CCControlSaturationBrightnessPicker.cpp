/*
 * Turns a point on a square into a saturation and a brightness. Touches enter through
 * checkSliderPosition, which accepts those within the circle around the square, and a colour set
 * by the owner enters through updateDraggerWithHSV; both end in updateSliderPosition, which places
 * the marker and works out the two values. Only the touch path sends an event, so an owner can set
 * the marker without being called back. The hue is not stored here: it only tints the background.
 */
#include "extensions/GUI/CCControlExtension/CCControlSaturationBrightnessPicker.h"

#include <cmath>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/ccControlColourBytes.h"

NS_CC_EXT_BEGIN

namespace {

// Distance from the picker's start position to the left and bottom edges of the square.
const int kBoxOffset = 35;

}  // namespace

CCControlSaturationBrightnessPicker::CCControlSaturationBrightnessPicker()
    : m_saturation(0.0f)
    , m_brightness(0.0f)
    , m_startPos(CCPointZero)
    , m_boxOffset(0)
    , m_boxSide(0)
{
}

CCControlSaturationBrightnessPicker::~CCControlSaturationBrightnessPicker() { removeAllChildrenWithCleanup(true); }

CCControlSaturationBrightnessPicker* CCControlSaturationBrightnessPicker::create(CCNode* target, CCPoint pos)
{
    return ccCreateIfInit<CCControlSaturationBrightnessPicker>(
        [&](CCControlSaturationBrightnessPicker* p) { return p->initWithTargetAndPos(target, pos); });
}

bool CCControlSaturationBrightnessPicker::initWithTargetAndPos(CCNode* target, CCPoint pos)
{
    if (!CCControl::init())
    {
        return false;
    }
    setTouchEnabled(true);
    const CCPoint corner(0.0f, 0.0f);
    // The images are the target's children, which a script can remove: the picker keeps its own.
    const char* const setter = "CCControlSaturationBrightnessPicker::initWithTargetAndPos";
    // Adds one image to the target at the shared position and stores it in the given member; a
    // failed image leaves a null for the check below.
    auto keep = [&](CCOwned<CCSprite>& member, const char* file, const CCPoint& anchor) {
        member.set(this, CCControlUtils::addSpriteToTargetWithPosAndAnchor(file, target, pos, anchor), setter);
    };
    keep(m_background, "colourPickerBackground.png", corner);
    keep(m_overlay, "colourPickerOverlay.png", corner);
    keep(m_shadow, "colourPickerShadow.png", corner);
    // The marker comes last because children of equal z-order are drawn in the order they were
    // added.
    keep(m_slider, "colourPicker.png", CCPoint(0.5f, 0.5f));
    // Without its images the picker has nothing to show or hit-test.
    if (!m_background || !m_overlay || !m_shadow || !m_slider)
    {
        return false;
    }
    m_startPos = pos;
    m_boxOffset = kBoxOffset;
    // The square's side is half the background's width, cut to a whole number: 200 gives 100, and
    // so does 201.
    m_boxSide = static_cast<int>(m_background->getContentSize().width / 2);
    return true;
}

void CCControlSaturationBrightnessPicker::updateWithHSV(HSV hsv)
{
    HSV hsvTemp;
    hsvTemp.s = 1;
    hsvTemp.h = hsv.h;
    hsvTemp.v = 1;
    // A hue of 120 gives plain green here, whatever saturation and brightness were passed in.
    m_background->setColor(ccc3FromRGBA(CCControlUtils::RGBfromHSV(hsvTemp)));
}

void CCControlSaturationBrightnessPicker::updateDraggerWithHSV(HSV hsv)
{
    // Saturation runs leftwards, hence 1 - s. With the start at (0, 0) and a side of 100,
    // saturation 0.25 and brightness 0.5 give the point (110, 85), from which updateSliderPosition
    // works out the same two values.
    const CCPoint pos(static_cast<float>(m_startPos.x + m_boxOffset + m_boxSide * (1 - hsv.s)),
                      static_cast<float>(m_startPos.y + m_boxOffset + m_boxSide * hsv.v));
    updateSliderPosition(pos);
}

void CCControlSaturationBrightnessPicker::updateSliderPosition(CCPoint location)
{
    const CCRect box = m_background->boundingBox();
    const float centreX = m_startPos.x + box.size.width * 0.5f;
    const float centreY = m_startPos.y + box.size.height * 0.5f;
    const float dx = location.x - centreX;
    const float dy = location.y - centreY;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dy, dx);
    const float limit = box.size.width * 0.5f;
    // Pulls the marker back onto the circle along the same angle. Touches were already tested
    // against this radius, so this matters for points from updateDraggerWithHSV.
    if (dist > limit)
    {
        location.x = std::cos(angle) * limit + centreX;
        location.y = std::sin(angle) * limit + centreY;
    }
    m_slider->setPosition(location);

    // The marker is already placed, so the limits from here on affect only the values. With the
    // start at (0, 0) and a side of 100, a touch at (20, 150) leaves the marker there but counts
    // as (35, 135): saturation 1, brightness 1.
    const float left = m_startPos.x + m_boxOffset;
    const float bottom = m_startPos.y + m_boxOffset;
    if (location.x < left)
    {
        location.x = left;
    }
    else if (location.x > left + m_boxSide - 1)
    {
        location.x = left + m_boxSide - 1;
    }
    if (location.y < bottom)
    {
        location.y = bottom;
    }
    else if (location.y > bottom + m_boxSide)
    {
        location.y = bottom + m_boxSide;
    }
    m_saturation = 1.0f - std::fabs((left - location.x) / static_cast<float>(m_boxSide));
    m_brightness = std::fabs((bottom - location.y) / static_cast<float>(m_boxSide));
}

bool CCControlSaturationBrightnessPicker::checkSliderPosition(CCPoint location)
{
    const CCRect box = m_background->boundingBox();
    const float dx = location.x - (m_startPos.x + box.size.width * 0.5f);
    const float dy = location.y - (m_startPos.y + box.size.height * 0.5f);
    if (std::sqrt(dx * dx + dy * dy) <= box.size.width * 0.5f)
    {
        updateSliderPosition(location);
        sendActionsForControlEvents(CCControlEventValueChanged);
        return true;
    }
    return false;
}

void CCControlSaturationBrightnessPicker::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    if (m_slider)
    {
        m_slider->setOpacity(enabled ? 255 : 128);
    }
}

bool CCControlSaturationBrightnessPicker::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    if (!isEnabled() || !isVisible())
    {
        return false;
    }
    return checkSliderPosition(getTouchLocation(pTouch));
}

void CCControlSaturationBrightnessPicker::ccTouchMoved(CCTouch* pTouch, CCEvent*)
{
    // Moves outside the circle are ignored, so the marker and values stay at the last accepted
    // point.
    checkSliderPosition(getTouchLocation(pTouch));
}

NS_CC_EXT_END
