#ifndef LANTERN_TOUCH_DISPATCHER_CCEVENT_H
#define LANTERN_TOUCH_DISPATCHER_CCEVENT_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** The platform event of a touch set, passed through to delegates unchanged. */
class CCEvent : public CCObject
{
};

NS_CC_END

#endif
