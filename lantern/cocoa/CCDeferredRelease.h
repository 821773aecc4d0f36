#ifndef LANTERN_COCOA_CCDEFERREDRELEASE_H
#define LANTERN_COCOA_CCDEFERREDRELEASE_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** How the engine's holders let go of what they hold for an object's own effects (the action
 *  manager its targets and actions, the scheduler its targets, the touch and keypad handlers
 *  their delegates, the notification center its observers, a node its components), and how a
 *  hold ends. Such a holder may let go from inside a call on the object itself (a button's state
 *  change that stops its own zoom action, a node that unschedules its own update): a last
 *  reference is released when the frame's pool drains, where no call on the object runs (in that
 *  drain when one is under way), and any other at once. */
class CCDeferredRelease
{
public:
    static void release(CCObject* object)
    {
        if (object->isSingleReference())
        {
            releaseLast(object);
        }
        else
        {
            object->release();
        }
    }

private:
    static void releaseLast(CCObject* object);
};

NS_CC_END

#endif
