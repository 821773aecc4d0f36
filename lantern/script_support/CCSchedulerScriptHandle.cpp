/*
 * Builds a scheduler entry for a script handler: the base class gives the handler up on
 * destruction, and an owned CCTimer gets the same id and the interval. create returns it
 * autoreleased.
 */
#include "CCTimer.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

CCSchedulerScriptHandle* CCSchedulerScriptHandle::create(int nHandler, float fInterval, bool bPaused)
{
    CCSchedulerScriptHandle* pEntry = new CCSchedulerScriptHandle(nHandler, fInterval, bPaused);
    pEntry->autorelease();
    return pEntry;
}

CCSchedulerScriptHandle::CCSchedulerScriptHandle(int nHandler, float fInterval, bool bPaused)
    : CCScriptListenerHandle(nHandler)
    , m_bPaused(bPaused)
    , m_bMarkedForDeletion(false)
{
    m_pTimer.adopt(this, new CCTimer(), "CCSchedulerScriptHandle");
    m_pTimer->initWithScriptHandler(nHandler, fInterval);
}

CCSchedulerScriptHandle::~CCSchedulerScriptHandle() {}

NS_CC_END
