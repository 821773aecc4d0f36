#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLSATURATIONBRIGHTNESSPICKER_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLSATURATIONBRIGHTNESSPICKER_H

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

/** A square tinted with the current hue, with a marker whose x gives the saturation (1 on the
 *  left) and whose y gives the brightness (1 on top). */
class CCControlSaturationBrightnessPicker : public CCControl
{
public:
    static CCControlSaturationBrightnessPicker* create(CCNode* target, CCPoint pos);

    CCControlSaturationBrightnessPicker();
    virtual ~CCControlSaturationBrightnessPicker();

    virtual float getSaturation() const { return m_saturation; }
    virtual float getBrightness() const { return m_brightness; }
    virtual CCSprite* getBackground() const { return m_background; }
    virtual CCSprite* getOverlay() const { return m_overlay; }
    virtual CCSprite* getShadow() const { return m_shadow; }
    virtual CCSprite* getSlider() const { return m_slider; }
    virtual CCPoint getStartPos() const { return m_startPos; }

    virtual bool initWithTargetAndPos(CCNode* target, CCPoint pos);
    /** Tints the square with the hue at full saturation and brightness. */
    virtual void updateWithHSV(HSV hsv);
    /** Places the marker for the saturation and brightness. */
    virtual void updateDraggerWithHSV(HSV hsv);

    virtual void setEnabled(bool enabled) override;
    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;

protected:
    void updateSliderPosition(CCPoint location);
    bool checkSliderPosition(CCPoint location);

    float m_saturation;
    float m_brightness;
    CCOwned<CCSprite> m_background{this};
    CCOwned<CCSprite> m_overlay{this};
    CCOwned<CCSprite> m_shadow{this};
    CCOwned<CCSprite> m_slider{this};
    CCPoint m_startPos;
    int m_boxOffset;
    int m_boxSide;
};

NS_CC_EXT_END

#endif
