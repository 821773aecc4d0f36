#ifndef LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCINPUTDELEGATE_H
#define LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCINPUTDELEGATE_H

#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "platform/CCAccelerometerDelegate.h"
#include "platform/CCPlatformMacros.h"
#include "touch_dispatcher/CCTouchDelegate.h"

NS_CC_EXT_BEGIN

/**
 * Touch, accelerometer and keypad input for a behaviour object, each an independent switch
 * that registers with the director's dispatchers or accelerometer only on a real change. In
 * the one-by-one touch mode every offered touch is claimed. Destroying the delegate turns all
 * three inputs off, so nothing keeps a pointer to it.
 */
class CCInputDelegate : public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate
{
protected:
    CCInputDelegate();

public:
    virtual ~CCInputDelegate();

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void didAccelerate(CCAcceleration* pAccelerationValue) override;

    virtual bool isTouchEnabled();
    /** Mode 0 registers an all-at-once delegate at priority 0, any other mode a swallowing
     *  one-by-one delegate at the touch priority. */
    virtual void setTouchEnabled(bool value);
    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool value);
    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool value);
    /** A new mode takes effect at once: touch input that is on is registered again. */
    virtual void setTouchMode(int mode);
    virtual int getTouchMode();
    /** A new priority takes effect at once, as the mode does. */
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();

protected:
    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;

private:
    int m_nTouchPriority;
    int m_eTouchMode;
};

NS_CC_EXT_END

#endif
