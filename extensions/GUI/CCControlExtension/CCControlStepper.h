#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLSTEPPER_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLSTEPPER_H

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

/** A minus/plus pair that steps a value within a range, optionally wrapping at the ends.
 *  Holding a part repeats the step on a timer that speeds up after four steps. */
class CCControlStepper : public CCControl
{
public:
    enum StepperPart
    {
        ActivePartMinus,
        ActivePartPlus,
        ActivePartNone,
    };

    static CCControlStepper* create(CCSprite* minusSprite, CCSprite* plusSprite);

    CCControlStepper();
    virtual ~CCControlStepper();

    bool initWithMinusSpriteAndPlusSprite(CCSprite* minusSprite, CCSprite* plusSprite);

    virtual void setWraps(bool wraps);
    virtual void setMinimumValue(double minimumValue);
    virtual void setMaximumValue(double maximumValue);
    virtual void setValue(double value);
    virtual double getValue() const { return m_value; }
    virtual void setStepValue(double stepValue);
    virtual void setValueWithSendingEvent(double value, bool send);
    virtual bool isContinuous() const { return m_continuous; }
    CC_SYNTHESIZE_OWNED(CCSprite*, m_minusSprite, MinusSprite)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_plusSprite, PlusSprite)
    CC_SYNTHESIZE_OWNED(CCLabelTTF*, m_minusLabel, MinusLabel)
    CC_SYNTHESIZE_OWNED(CCLabelTTF*, m_plusLabel, PlusLabel)
public:
    /** One auto-repeat tick. */
    virtual void update(float dt) override;

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    /** Stops the auto-repeat and releases both parts, without a final step. */
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    void startAutorepeat();
    void stopAutorepeat();
    /** Picks the part under the location (in this stepper's space) that can still step. */
    void updateLayoutUsingTouchLocation(CCPoint location);

protected:
    void releaseParts();

    double m_value;
    bool m_continuous;
    bool m_repeatWhileHeld;
    bool m_wraps;
    double m_minimumValue;
    double m_maximumValue;
    double m_stepValue;
    bool m_pressedInside;
    StepperPart m_activePart;
    int m_repeatTicks;
};

NS_CC_EXT_END

#endif
