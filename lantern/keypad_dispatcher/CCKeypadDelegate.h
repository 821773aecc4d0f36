#ifndef LANTERN_KEYPAD_DISPATCHER_CCKEYPADDELEGATE_H
#define LANTERN_KEYPAD_DISPATCHER_CCKEYPADDELEGATE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Receives the device's back and menu keys. */
class CCKeypadDelegate
{
public:
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

    virtual ~CCKeypadDelegate() {}
};

NS_CC_END

#endif
