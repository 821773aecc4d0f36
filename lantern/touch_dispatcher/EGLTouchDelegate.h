#ifndef LANTERN_TOUCH_DISPATCHER_EGLTOUCHDELEGATE_H
#define LANTERN_TOUCH_DISPATCHER_EGLTOUCHDELEGATE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSet;
class CCEvent;

/** What the GL view hands each event's touch set to, once per phase. */
class EGLTouchDelegate
{
public:
    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent) = 0;

    virtual ~EGLTouchDelegate() {}
};

NS_CC_END

#endif
