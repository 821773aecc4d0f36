/*
 * Declares the touch callbacks with defaults that do nothing, so a delegate overrides just those
 * for the delivery it uses, single touches or sets.
 */
#ifndef LANTERN_TOUCH_DISPATCHER_CCTOUCHDELEGATE_H
#define LANTERN_TOUCH_DISPATCHER_CCTOUCHDELEGATE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCTouch;
class CCEvent;
class CCSet;

/** Receives touches one at a time (began claims the touch) or as whole sets. */
class CCTouchDelegate
{
public:
    /* Virtual, so deleting through a CCTouchDelegate pointer runs the derived destructor. */
    virtual ~CCTouchDelegate() {}

    /* The default claims nothing. A delegate that wants to follow a touch must override this and
       return true. */
    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
    {
        CC_UNUSED_PARAM(pTouch);
        CC_UNUSED_PARAM(pEvent);
        return false;
    }
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) { CC_UNUSED_PARAM(pTouch); CC_UNUSED_PARAM(pEvent); }
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) { CC_UNUSED_PARAM(pTouch); CC_UNUSED_PARAM(pEvent); }
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) { CC_UNUSED_PARAM(pTouch); CC_UNUSED_PARAM(pEvent); }

    /* The set callbacks return nothing, so they offer no way to claim a touch. */
    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) { CC_UNUSED_PARAM(pTouches); CC_UNUSED_PARAM(pEvent); }
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) { CC_UNUSED_PARAM(pTouches); CC_UNUSED_PARAM(pEvent); }
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) { CC_UNUSED_PARAM(pTouches); CC_UNUSED_PARAM(pEvent); }
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) { CC_UNUSED_PARAM(pTouches); CC_UNUSED_PARAM(pEvent); }
};

NS_CC_END

#endif
