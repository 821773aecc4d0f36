/*
 * Creates handlers and pairs the retain made in initWithDelegate with a release in the destructor.
 */
#include "keypad_dispatcher/CCKeypadHandler.h"

#include "cocoa/CCDeferredRelease.h"
#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* pDelegate)
{
    return ccCreateIfInit<CCKeypadHandler>([&](CCKeypadHandler* pHandler) { return pHandler->initWithDelegate(pDelegate); });
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* pDelegate)
{
    CCAssertOrReturn(pDelegate != nullptr, "It's a wrong delegate!", false);
    m_pDelegate = pDelegate;
    // Only a delegate that is also a CCObject can be retained. Another kind must outlive the
    // handler, whose destructor inspects it again through dynamic_cast.
    if (CCObject* owner = dynamic_cast<CCObject*>(pDelegate))
    {
        owner->retain();
    }
    return true;
}

CCKeypadHandler::~CCKeypadHandler()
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
