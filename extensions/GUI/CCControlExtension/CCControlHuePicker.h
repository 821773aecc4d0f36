#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLHUEPICKER_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLHUEPICKER_H

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

/** A hue ring with a marker dragged around it; holds a hue in degrees (0 on the left of the
 *  ring, 180 on the right, growing counter-clockwise). */
class CCControlHuePicker : public CCControl
{
public:
    static CCControlHuePicker* create(CCNode* target, CCPoint pos);

    CCControlHuePicker();
    virtual ~CCControlHuePicker();

    virtual float getHue() const { return m_hue; }
    virtual void setHue(float hueValue);
    virtual float getHuePercentage() const { return m_huePercentage; }
    virtual void setHuePercentage(float hueValueInPercent);
    CC_SYNTHESIZE_OWNED(CCSprite*, m_background, Background)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_slider, Slider)
public:
    virtual CCPoint getStartPos() const { return m_startPos; }
    virtual bool initWithTargetAndPos(CCNode* target, CCPoint pos);

    virtual void setEnabled(bool enabled) override;
    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;

protected:
    void updateSliderPosition(CCPoint location);
    /** Takes locations in the ring's band, measured from (-10, 0): 59 < d < 80. */
    bool checkSliderPosition(CCPoint location);
    CCPoint ringCentre();

    float m_hue;
    float m_huePercentage;
    CCPoint m_startPos;
};

NS_CC_EXT_END

#endif
