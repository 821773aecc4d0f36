#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLCOLOURPICKER_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLCOLOURPICKER_H

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCControlExtension/CCControlHuePicker.h"
#include "extensions/GUI/CCControlExtension/CCControlSaturationBrightnessPicker.h"
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

/** A panel with a hue ring and a saturation/brightness square; keeps the colour as HSV and
 *  shows it as its own node colour. Each change from either picker sends
 *  CCControlEventValueChanged once. */
class CCControlColourPicker : public CCControl
{
public:
    static CCControlColourPicker* create();

    CCControlColourPicker();
    virtual ~CCControlColourPicker();

    virtual bool init() override;
    /** Takes the colour without sending an event. */
    virtual void setColor(const ccColor3B& colorValue) override;
    virtual void setEnabled(bool bEnabled) override;
    /** Never claims a touch: the two pickers take them. */
    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;

    CC_SYNTHESIZE_OWNED(CCControlSaturationBrightnessPicker*, m_colourPicker, colourPicker)
    CC_SYNTHESIZE_OWNED(CCControlHuePicker*, m_huePicker, HuePicker)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_background, Background)
public:
    void hueSliderValueChanged(CCObject* sender, CCControlEvent controlEvent);
    void colourSliderValueChanged(CCObject* sender, CCControlEvent controlEvent);

    HSV getCurrentHSV() const { return m_currentHsv; }

protected:
    void updateControlPicker();
    void updateHueAndControlPicker();
    /** Shows the current HSV as the node colour. */
    void showCurrentColour();

    HSV m_currentHsv;
};

NS_CC_EXT_END

#endif
