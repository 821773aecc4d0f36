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
    m_pClaimedTouches = new CCSet();
    m_bSwallowsTouches = bSwallow;
    return true;
}

CCTargetedTouchHandler::~CCTargetedTouchHandler()
{
    CC_SAFE_RELEASE(m_pClaimedTouches);
}

NS_CC_END
