/*
 * Keeps an ordered list of handlers, one per registration, and passes key messages to their
 * delegates. While a dispatch walks the list, m_bLocked sends additions and removals to two
 * waiting arrays instead; applyPendingChanges replays them through the force methods once the walk
 * is over. The force methods ignore the lock, so calling them directly from a delegate's callback
 * would change the list under the walk.
 */
#include "keypad_dispatcher/CCKeypadDispatcher.h"

#include "cocoa/CCArray.h"
#include "keypad_dispatcher/CCKeypadHandler.h"
#include "support/CCScopedFlag.h"
#include "support/data_support/ccCArray.h"

NS_CC_BEGIN

CCKeypadDispatcher::CCKeypadDispatcher()
    : m_bLocked(false)
    , m_bToAdd(false)
    , m_bToRemove(false)
    , m_pHandlersToAdd(ccCArrayNew(8))
    , m_pHandlersToRemove(ccCArrayNew(8))
{
    m_pDelegates.adopt(this, new CCArray(), "CCKeypadDispatcher");
    m_pDelegates->init();
}

CCKeypadDispatcher::~CCKeypadDispatcher()
{
    m_pDelegates.reset();
    ccCArrayFree(m_pHandlersToAdd);
    ccCArrayFree(m_pHandlersToRemove);
}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* pDelegate)
{
    if (!pDelegate)
    {
        return;
    }
    if (!m_bLocked)
    {
        forceAddDelegate(pDelegate);
        return;
    }
    // Only the bare pointer waits here; the handler that retains the delegate is made when the
    // dispatch ends, so the delegate must live until then.
    ccCArrayAppendValueWithResize(m_pHandlersToAdd, pDelegate);
    m_bToAdd = true;
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* pDelegate)
{
    if (!pDelegate)
    {
        return;
    }
    if (!m_bLocked)
    {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // The list is untouched for now, so a delegate standing later in it still receives the current
    // message.
    ccCArrayAppendValueWithResize(m_pHandlersToRemove, pDelegate);
    m_bToRemove = true;
}

// Duplicates are not filtered: a delegate added twice gets two handlers and is called twice per
// key.
void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* pDelegate)
{
    if (CCKeypadHandler* pHandler = CCKeypadHandler::handlerWithDelegate(pDelegate))
    {
        m_pDelegates->addObject(pHandler);
    }
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* pDelegate)
{
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pDelegates, pObj)
    {
        CCKeypadHandler* pHandler = static_cast<CCKeypadHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate)
        {
            // Only the first match goes, so a delegate added twice stays registered once. The walk
            // must stop here because the removal has shifted the array beneath it.
            m_pDelegates->removeObject(pHandler);
            break;
        }
    }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType nMsgType)
{
    // A message from inside a delegate would unlock the list the outer dispatch walks.
    CCAssertOrReturn(!m_bLocked, "CCKeypadDispatcher: a key message is refused while one is dispatched", false);
    // However the dispatch is left (a Lua error unwinds it too), the list is unlocked, then the
    // changes asked for meanwhile are made: a delegate added then is not left unheld.
    struct DispatchEnd
    {
        CCKeypadDispatcher* dispatcher;  // weak: a guard on the stack of the object's own call
        ~DispatchEnd() { dispatcher->applyPendingChanges(); }
    };
    DispatchEnd dispatchEnd{this};
    // Declared after dispatchEnd so that it is destroyed first; in the other order the pending
    // changes would be made with the list still marked as locked.
    CCScopedFlag locked(m_bLocked);

    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pDelegates, pObj)
    {
        CCKeypadDelegate* pDelegate = static_cast<CCKeypadHandler*>(pObj)->getDelegate();
        switch (nMsgType)
        {
        case kTypeBackClicked:
            pDelegate->keyBackClicked();
            break;
        case kTypeMenuClicked:
            pDelegate->keyMenuClicked();
            break;
        // An unknown message type reaches no delegate, yet the dispatch still returns true.
        default:
            break;
        }
    }
    return true;
}

void CCKeypadDispatcher::applyPendingChanges()
{
    // A registered delegate that asked for removal and addition in one dispatch, in either order,
    // is dropped first and then appended, so it ends up at the end of the list.
    if (m_bToRemove)
    {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i)
        {
            forceRemoveDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToRemove->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd)
    {
        m_bToAdd = false;
        for (unsigned int i = 0; i < m_pHandlersToAdd->num; ++i)
        {
            forceAddDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToAdd->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToAdd);
    }
}

NS_CC_END
