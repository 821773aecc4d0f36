#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLSLIDER_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLSLIDER_H

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

/** A horizontal slider: a track, a progress image shown up to the thumb, and a thumb dragged
 *  along the track. Touch input is clamped to the allowed range, which follows the value range
 *  unless set apart. Every value assignment sends CCControlEventValueChanged. */
class CCControlSlider : public CCControl
{
public:
    static CCControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile);
    static CCControlSlider* create(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);

    CCControlSlider();
    virtual ~CCControlSlider();

    virtual float getValue() const { return m_value; }
    virtual void setValue(float value);
    virtual float getMinimumValue() const { return m_minimumValue; }
    virtual void setMinimumValue(float minimumValue);
    virtual float getMaximumValue() const { return m_maximumValue; }
    virtual void setMaximumValue(float maximumValue);
    virtual float getMinimumAllowedValue() const { return m_minimumAllowedValue; }
    virtual void setMinimumAllowedValue(float value) { m_minimumAllowedValue = value; }
    virtual float getMaximumAllowedValue() const { return m_maximumAllowedValue; }
    virtual void setMaximumAllowedValue(float value) { m_maximumAllowedValue = value; }
    CC_SYNTHESIZE_OWNED(CCSprite*, m_thumbSprite, ThumbSprite)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_progressSprite, ProgressSprite)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_backgroundSprite, BackgroundSprite)
public:
    virtual bool initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);

    virtual void setEnabled(bool enabled) override;
    virtual void needsLayout() override;
    /** The bounding box widened by the thumb's width, half on each side. */
    virtual bool isTouchInside(CCTouch* touch) override;

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    /** Releases the thumb without a value change. */
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    /** The touch in this slider's space, x clamped to the track. */
    CCPoint locationFromTouch(CCTouch* touch);
    float valueForLocation(CCPoint location);

protected:
    void sliderBegan(CCPoint location);
    void sliderMoved(CCPoint location);
    void sliderEnded(CCPoint location);
    void releaseThumb();

    float m_value;
    float m_minimumValue;
    float m_maximumValue;
    float m_minimumAllowedValue;
    float m_maximumAllowedValue;
};

NS_CC_EXT_END

#endif
