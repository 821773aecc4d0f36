/*
 * Creates a standard handler by running the inherited initWithDelegate on a new object, with no
 * state of its own.
 */
#include "touch_dispatcher/CCStandardTouchHandler.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    return ccCreateIfInit<CCStandardTouchHandler>([&](CCStandardTouchHandler* pHandler) { return pHandler->initWithDelegate(pDelegate, nPriority); });
}

NS_CC_END
