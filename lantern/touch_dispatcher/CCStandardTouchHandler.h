#ifndef LANTERN_TOUCH_DISPATCHER_CCSTANDARDTOUCHHANDLER_H
#define LANTERN_TOUCH_DISPATCHER_CCSTANDARDTOUCHHANDLER_H

#include "touch_dispatcher/CCTouchHandler.h"

NS_CC_BEGIN

/** A delegate that receives the whole remaining touch set of every phase. */
class CCStandardTouchHandler : public CCTouchHandler
{
public:
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
};

NS_CC_END

#endif
