/*
 * Extends the base touch handler with a swallow flag and a set of claimed touches, both put in
 * place by initWithDelegate, which the factory runs on a new object.
 */
#include "touch_dispatcher/CCTargetedTouchHandler.h"

#include "cocoa/CCSet.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                                                    bool bSwallow)
{
    return ccCreateIfInit<CCTargetedTouchHandler>([&](CCTargetedTouchHandler* pHandler) { return pHandler->initWithDelegate(pDelegate, nPriority, bSwallow); });
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow)
{
    if (!CCTouchHandler::initWithDelegate(pDelegate, nPriority))
    {
        return false;
    }
    // Reached only once the base init has succeeded, so a failed init adopts no set.
    m_pClaimedTouches.adopt(this, new CCSet(), "CCTargetedTouchHandler::initWithDelegate");
    m_bSwallowsTouches = bSwallow;
    return true;
}

CCTargetedTouchHandler::CCTargetedTouchHandler()
    : m_bSwallowsTouches(false)
{
}

CCTargetedTouchHandler::~CCTargetedTouchHandler() {}

NS_CC_END
