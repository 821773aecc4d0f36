#ifndef LANTERN_ACTIONS_CCACTIONTWEENDELEGATE_H
#define LANTERN_ACTIONS_CCACTIONTWEENDELEGATE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** A target of CCActionTween: receives the tweened value under its key and decides what it
 *  means. Implemented as a second base beside a node class. */
class CCActionTweenDelegate
{
public:
    virtual ~CCActionTweenDelegate() {}
    virtual void updateTweenAction(float value, const char* key) = 0;
};

NS_CC_END

#endif
