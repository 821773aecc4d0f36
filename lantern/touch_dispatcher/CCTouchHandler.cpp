/*
 * Ties a delegate's lifetime to its handler by a retain at init and a release at destruction.
 */
#include "touch_dispatcher/CCTouchHandler.h"

#include "cocoa/CCDeferredRelease.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    CCAssertOrReturn(pDelegate != nullptr, "touch delegate should not be null", false);
    m_pDelegate = pDelegate;
    if (CCObject* owner = dynamic_cast<CCObject*>(pDelegate))
    {
        // Only a delegate that is also a CCObject can be retained; another kind has to outlive its
        // handler.
        owner->retain();
    }
    m_nPriority = nPriority;
    return true;
}

CCTouchHandler::~CCTouchHandler()
{
    if (m_pDelegate)
    {
        if (CCObject* owner = dynamic_cast<CCObject*>(m_pDelegate))
        {
            CCDeferredRelease::release(owner);
        }
    }
}

NS_CC_END
