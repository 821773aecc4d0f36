#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLSWITCH_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLSWITCH_H

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

class CCControlSwitchSprite;

/** An on/off switch: a tap toggles it, a drag decides by the side it is released on; the
 *  strip then slides to its side in 0.2 s. Every setOn sends CCControlEventValueChanged. */
class CCControlSwitch : public CCControl
{
public:
    static CCControlSwitch* create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                   CCSprite* thumbSprite);
    static CCControlSwitch* create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                   CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel);

    CCControlSwitch();
    virtual ~CCControlSwitch();

    bool initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite, CCSprite* thumbSprite,
                            CCLabelTTF* onLabel, CCLabelTTF* offLabel);

    void setOn(bool isOn);
    void setOn(bool isOn, bool animated);
    bool isOn() const { return m_on; }
    bool hasMoved() const { return m_moved; }
    /** Keeps the control state; only the flag and the picture's opacity change. */
    virtual void setEnabled(bool enabled) override;

    CCPoint locationFromTouch(CCTouch* touch);

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    CCControlSwitchSprite* getSwitchSprite() const { return m_maskedSprite; }

protected:
    void settle(CCTouch* touch);

    CCOwned<CCControlSwitchSprite> m_maskedSprite{this};
    float m_grabOffsetX;
    bool m_moved;
    bool m_on;
};

NS_CC_EXT_END

#endif
