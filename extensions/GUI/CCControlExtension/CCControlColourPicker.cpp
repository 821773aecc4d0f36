/*
 * Joins a hue control and a saturation/brightness control into one colour input, with m_currentHsv
 * as the master value. A drag in either child arrives as its value-changed event; the handler
 * copies the child's numbers into m_currentHsv, shows the resulting colour and sends this
 * control's own event. In the other direction setColor converts RGB to HSV and pushes it into both
 * children, whose setters send no event, so the two directions cannot loop. The update methods use
 * the children unchecked, so init has to succeed first.
 */
#include "extensions/GUI/CCControlExtension/CCControlColourPicker.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/ccControlColourBytes.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "support/CCPointExtension.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

NS_CC_EXT_BEGIN

CCControlColourPicker::CCControlColourPicker()
{
    m_currentHsv.h = 0;
    m_currentHsv.s = 0;
    m_currentHsv.v = 0;
}

CCControlColourPicker::~CCControlColourPicker()
{
    // init can stop at several points, so each part may be missing here. The nodes leave their
    // parents while the members still refer to them; the references are dropped only afterwards.
    if (m_background)
    {
        m_background->removeFromParentAndCleanup(true);
    }
    if (m_huePicker)
    {
        m_huePicker->removeFromParentAndCleanup(true);
    }
    if (m_colourPicker)
    {
        m_colourPicker->removeFromParentAndCleanup(true);
    }
    m_background.reset();
    m_huePicker.reset();
    m_colourPicker.reset();
}

CCControlColourPicker* CCControlColourPicker::create()
{
    return ccCreateIfInit<CCControlColourPicker>([](CCControlColourPicker* p) { return p->init(); });
}

bool CCControlColourPicker::init()
{
    if (!CCControl::init())
    {
        return false;
    }
    setTouchEnabled(true);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        "extensions/CCControlColourPickerSpriteSheet.plist");
    CCSpriteBatchNode* spriteSheet = CCSpriteBatchNode::create("extensions/CCControlColourPickerSpriteSheet.png");
    if (!spriteSheet)
    {
        return false;
    }
    addChild(spriteSheet);

    m_currentHsv.h = 0;
    m_currentHsv.s = 0;
    m_currentHsv.v = 0;

    setBackground(CCControlUtils::addSpriteToTargetWithPosAndAnchor("menuColourPanelBackground.png", spriteSheet,
                                                                    CCPointZero, CCPoint(0.5f, 0.5f)));
    if (!m_background)
    {
        return false;
    }
    const CCSize panelSize = m_background->getContentSize();
    // The background is placed by its centre, so half its size is subtracted to find the lower
    // left corner: a 200 by 200 panel at (0, 0) gives (-100, -100), and the hue picker then starts
    // at (-92, -92).
    const CCPoint corner = ccpSub(m_background->getPosition(), CCPoint(panelSize.width / 2, panelSize.height / 2));

    // Each picker is made with the one reference this picker keeps.
    CCControlHuePicker* huePicker = new CCControlHuePicker();
    m_huePicker.adopt(this, huePicker, "CCControlColourPicker::init");
    // The picker is its own target, so its images become its own children.
    if (!huePicker->initWithTargetAndPos(huePicker, ccpAdd(corner, CCPoint(8, 8))))
    {
        return false;
    }
    CCControlSaturationBrightnessPicker* colourPicker = new CCControlSaturationBrightnessPicker();
    m_colourPicker.adopt(this, colourPicker, "CCControlColourPicker::init");
    if (!colourPicker->initWithTargetAndPos(colourPicker, ccpAdd(corner, CCPoint(28, 28))))
    {
        return false;
    }

    m_huePicker->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CCControlColourPicker::hueSliderValueChanged), CCControlEventValueChanged);
    m_colourPicker->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CCControlColourPicker::colourSliderValueChanged), CCControlEventValueChanged);

    updateHueAndControlPicker();
    addChild(m_huePicker);
    addChild(m_colourPicker);

    setContentSize(m_background->getContentSize());
    return true;
}

void CCControlColourPicker::setColor(const ccColor3B& color)
{
    CCControl::setColor(color);

    RGBA rgba;
    rgba.r = color.r / 255.0f;
    rgba.g = color.g / 255.0f;
    rgba.b = color.b / 255.0f;
    rgba.a = 1.0f;

    m_currentHsv = CCControlUtils::HSVfromRGB(rgba);
    updateHueAndControlPicker();
}

void CCControlColourPicker::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    if (m_huePicker)
    {
        m_huePicker->setEnabled(enabled);
    }
    if (m_colourPicker)
    {
        m_colourPicker->setEnabled(enabled);
    }
}

void CCControlColourPicker::updateControlPicker()
{
    m_huePicker->setHue(static_cast<float>(m_currentHsv.h));
    m_colourPicker->updateWithHSV(m_currentHsv);
}

void CCControlColourPicker::updateHueAndControlPicker()
{
    updateControlPicker();
    m_colourPicker->updateDraggerWithHSV(m_currentHsv);
}

void CCControlColourPicker::showCurrentColour()
{
    // Goes to the base class on purpose: this class's setColor would derive the HSV again from
    // rounded bytes and move the markers. At brightness 0 every hue gives black, so the chosen hue
    // would be lost.
    CCControl::setColor(ccc3FromRGBA(CCControlUtils::RGBfromHSV(m_currentHsv)));
}

void CCControlColourPicker::hueSliderValueChanged(CCObject* sender, CCControlEvent)
{
    m_currentHsv.h = static_cast<CCControlHuePicker*>(sender)->getHue();
    showCurrentColour();
    sendActionsForControlEvents(CCControlEventValueChanged);
    // Retints the square for the new hue. setHue sends no event, so setting the ring again here
    // does not re-enter this handler.
    updateControlPicker();
}

void CCControlColourPicker::colourSliderValueChanged(CCObject* sender, CCControlEvent)
{
    CCControlSaturationBrightnessPicker* picker = static_cast<CCControlSaturationBrightnessPicker*>(sender);
    // The square's tint depends on the hue alone, so no picker needs an update after this change.
    m_currentHsv.s = picker->getSaturation();
    m_currentHsv.v = picker->getBrightness();
    showCurrentColour();
    sendActionsForControlEvents(CCControlEventValueChanged);
}

bool CCControlColourPicker::ccTouchBegan(CCTouch*, CCEvent*)
{
    return false;
}

NS_CC_EXT_END
