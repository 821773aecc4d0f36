/*
 * Routes touch events to registered delegates through two lists: targeted handlers, which claim
 * single touches, and standard handlers, which get whole sets. init() has to run first, since it
 * makes the lists and turns dispatching on. The four phase methods lead into touches(), which
 * locks the lists while it calls delegates, so a callback that adds or removes a delegate only
 * leaves an entry in a waiting list and sets a flag. After the calls touches() unlocks and carries
 * out removals, additions and a full clear, in that order. Claims made in the began phase are kept
 * in the handlers and decide who gets a touch's later phases.
 */
#include "touch_dispatcher/CCTouchDispatcher.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"
#include "support/data_support/ccCArray.h"
#include "touch_dispatcher/CCStandardTouchHandler.h"
#include "touch_dispatcher/CCTargetedTouchHandler.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_BEGIN

CCTouchDispatcher::CCTouchDispatcher()
    : m_bLocked(false)
    , m_bToAdd(false)
    , m_bToRemove(false)
    , m_pHandlersToRemove(nullptr)
    , m_bToQuit(false)
    , m_bDispatchEvents(false)
{
}

CCTouchDispatcher::~CCTouchDispatcher()
{
    m_pTargetedHandlers.reset();
    m_pStandardHandlers.reset();
    m_pHandlersToAdd.reset();
    // The removal list is a plain C array and is freed by hand; it is still null when init() was
    // never run.
    if (m_pHandlersToRemove)
    {
        ccCArrayFree(m_pHandlersToRemove);
        m_pHandlersToRemove = nullptr;
    }
}

bool CCTouchDispatcher::init()
{
    // A repeated init() keeps the lists with their handlers and only sets the flags back.
    if (!m_pTargetedHandlers)
    {
        m_pTargetedHandlers.adopt(this, new CCArray(), "CCTouchDispatcher::init");
        m_pTargetedHandlers->initWithCapacity(8);
        m_pStandardHandlers.adopt(this, new CCArray(), "CCTouchDispatcher::init");
        m_pStandardHandlers->initWithCapacity(4);
        m_pHandlersToAdd.adopt(this, new CCArray(), "CCTouchDispatcher::init");
        m_pHandlersToAdd->initWithCapacity(8);
        m_pHandlersToRemove = ccCArrayNew(8);
    }
    m_bDispatchEvents = true;
    m_bLocked = false;
    m_bToAdd = false;
    m_bToRemove = false;
    m_bToQuit = false;
    return true;
}

// Inserts the handler behind those of lower priority and ahead of its equals. Among handlers at 0,
// u stays 0 and the new one goes to the front; in a list with priorities -1 and 0, a new 0 would
// get index 1.
void CCTouchDispatcher::forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray)
{
    unsigned int u = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArray, pObj)
    {
        CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
        if (h->getPriority() < pHandler->getPriority())
        {
            ++u;
        }
        // Every entry is compared before the insert, so a refused duplicate leaves the list as it
        // was. Only this list is searched: a delegate may stand in the standard and the targeted
        // list at once.
        CCAssertOrReturn(h->getDelegate() != pHandler->getDelegate(),
                         "CCTouchDispatcher: the delegate is added already; it is not added again");
    }
    pArray->insertObject(pHandler, u);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    CC_UNUSED_PARAM(nPriority);
    CCTouchHandler* pHandler = CCStandardTouchHandler::handlerWithDelegate(pDelegate, 0);
    if (!pHandler)
    {
        return;
    }
    addHandler(pHandler, m_pStandardHandlers);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches)
{
    CC_UNUSED_PARAM(nPriority);
    CCTouchHandler* pHandler = CCTargetedTouchHandler::handlerWithDelegate(pDelegate, 0, bSwallowsTouches);
    if (!pHandler)
    {
        return;
    }
    addHandler(pHandler, m_pTargetedHandlers);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* pHandler, CCArray* pList)
{
    // During a dispatch the addition waits, unless it cancels a pending removal.
    if (!m_bLocked)
    {
        forceAddHandler(pHandler, pList);
        return;
    }
    CCTouchDelegate* pDelegate = pHandler->getDelegate();
    if (ccCArrayContainsValue(m_pHandlersToRemove, pDelegate))
    {
        // The registered handler is still in its list, so taking the delegate off the removal list
        // is enough to keep it there; the new handler goes unused.
        ccCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
        return;
    }
    m_pHandlersToAdd->addObject(pHandler);
    m_bToAdd = true;
}

// Searches both lists, because a delegate can be registered in each of them. A delegate found in
// neither changes nothing.
void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* pDelegate)
{
    if (CCTouchHandler* h = findHandler(m_pStandardHandlers, pDelegate))
    {
        m_pStandardHandlers->removeObject(h);
    }
    if (CCTouchHandler* h = findHandler(m_pTargetedHandlers, pDelegate))
    {
        m_pTargetedHandlers->removeObject(h);
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate)
{
    if (pDelegate == nullptr)
    {
        return;
    }
    if (!m_bLocked)
    {
        forceRemoveDelegate(pDelegate);
        return;
    }
    if (CCTouchHandler* pending = findHandler(m_pHandlersToAdd, pDelegate))
    {
        // This handler has not reached a dispatch list yet, so dropping it from the queue settles
        // the request.
        m_pHandlersToAdd->removeObject(pending);
        return;
    }
    // Only the pointer is noted. The handler stays in its list until the dispatch ends, so the
    // delegate can still be called for the touches that remain.
    ccCArrayAppendValueWithResize(m_pHandlersToRemove, pDelegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::forceRemoveAllDelegates()
{
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::removeAllDelegates()
{
    if (m_bLocked)
    {
        // Emptying the lists here would pull them from under the loops in touches(), which does it
        // after its last delegate call.
        m_bToQuit = true;
        return;
    }
    forceRemoveAllDelegates();
}

// Returns the first handler whose delegate pointer matches, without adding a reference, or null.
// It serves the queue of additions as well as the two dispatch lists.
CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* pArray, CCTouchDelegate* pDelegate)
{
    CCAssertOrReturn(pArray != nullptr && pDelegate != nullptr,
                     "CCTouchDispatcher::findHandler: a nil list or delegate", nullptr);
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArray, pObj)
    {
        CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
        if (h->getDelegate() == pDelegate)
        {
            return h;
        }
    }
    return nullptr;
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex)
{
    // Tested before the lock is set: returning later would leave m_bLocked true and keep every
    // following addition and removal waiting.
    CCAssertOrReturn(uIndex < ccTouchMax,
                     "CCTouchDispatcher::touches: not a touch phase (0 to 3); nothing is dispatched");

    m_bLocked = true;
    const unsigned int targetedCount = m_pTargetedHandlers->count();
    const unsigned int standardCount = m_pStandardHandlers->count();
    // A copy is needed only when targeted handlers can take touches away from standard ones.
    // Otherwise pMutableTouches is the caller's own set, which must not be changed.
    const bool needsMutableSet = targetedCount > 0 && standardCount > 0;
    CCSet* pMutableTouches = needsMutableSet ? pTouches->mutableCopy() : pTouches;

    if (targetedCount > 0)
    {
        // Walks the caller's set because the copy may lose touches inside this loop.
        for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it)
        {
            CCTouch* pTouch = static_cast<CCTouch*>(*it);
            CCObject* pObj = nullptr;
            CCARRAY_FOREACH(m_pTargetedHandlers, pObj)
            {
                CCTargetedTouchHandler* pHandler = static_cast<CCTargetedTouchHandler*>(pObj);
                CCTouchDelegate* pDelegate = pHandler->getDelegate();
                bool bClaimed = false;
                if (uIndex == CCTOUCHBEGAN)
                {
                    bClaimed = pDelegate->ccTouchBegan(pTouch, pEvent);
                    if (bClaimed)
                    {
                        // The claim outlives this call: the later phases look the touch up in this
                        // set to find their delegate.
                        pHandler->getClaimedTouches()->addObject(pTouch);
                    }
                }
                else if (pHandler->getClaimedTouches()->containsObject(pTouch))
                {
                    // A touch the handler did not claim at its beginning skips this branch and
                    // stays available to the standard delegates.
                    bClaimed = true;
                    switch (uIndex)
                    {
                    case CCTOUCHMOVED:
                        pDelegate->ccTouchMoved(pTouch, pEvent);
                        break;
                    case CCTOUCHENDED:
                        pDelegate->ccTouchEnded(pTouch, pEvent);
                        // The claim is dropped only after the callback, as the touch's sequence is
                        // over.
                        pHandler->getClaimedTouches()->removeObject(pTouch);
                        break;
                    case CCTOUCHCANCELLED:
                        pDelegate->ccTouchCancelled(pTouch, pEvent);
                        pHandler->getClaimedTouches()->removeObject(pTouch);
                        break;
                    }
                }

                if (bClaimed && pHandler->isSwallowsTouches())
                {
                    if (needsMutableSet)
                    {
                        // With touches A and B and a swallowing handler that claims A, the
                        // standard delegates get a set holding B alone.
                        pMutableTouches->removeObject(pTouch);
                    }
                    // Leaves the handler loop only: handlers further down the list miss this
                    // touch, and the next touch starts again at the front.
                    break;
                }
            }
        }
    }

    // When every touch was swallowed the standard delegates are not called at all, rather than
    // called with an empty set.
    if (standardCount > 0 && pMutableTouches->count() > 0)
    {
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pStandardHandlers, pObj)
        {
            CCTouchDelegate* pDelegate = static_cast<CCStandardTouchHandler*>(pObj)->getDelegate();
            switch (uIndex)
            {
            case CCTOUCHBEGAN:
                pDelegate->ccTouchesBegan(pMutableTouches, pEvent);
                break;
            case CCTOUCHMOVED:
                pDelegate->ccTouchesMoved(pMutableTouches, pEvent);
                break;
            case CCTOUCHENDED:
                pDelegate->ccTouchesEnded(pMutableTouches, pEvent);
                break;
            case CCTOUCHCANCELLED:
                pDelegate->ccTouchesCancelled(pMutableTouches, pEvent);
                break;
            }
        }
    }

    if (needsMutableSet)
    {
        // Balances mutableCopy(); without a copy the set belongs to the caller and is not released
        // here.
        pMutableTouches->release();
    }

    m_bLocked = false;
    if (m_bToRemove)
    {
        m_bToRemove = false;
        // A delegate noted twice is harmless to the loop: the second pass finds no handler for it.
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i)
        {
            forceRemoveDelegate(static_cast<CCTouchDelegate*>(m_pHandlersToRemove->arr[i]));
        }
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd)
    {
        m_bToAdd = false;
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pHandlersToAdd, pObj)
        {
            CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
            // The queue mixes both kinds of handler, so the type of each picks its list. Queued A
            // then B, each at priority 0, end up as B, A ahead of the older handlers.
            if (dynamic_cast<CCTargetedTouchHandler*>(pHandler))
            {
                forceAddHandler(pHandler, m_pTargetedHandlers);
            }
            else
            {
                forceAddHandler(pHandler, m_pStandardHandlers);
            }
        }
        m_pHandlersToAdd->removeAllObjects();
    }
    if (m_bToQuit)
    {
        m_bToQuit = false;
        // Comes last, so handlers just taken from the queue are cleared too.
        forceRemoveAllDelegates();
    }
}

// The phase methods differ only in the index they pass on. Dispatching is off until init(), which
// keeps events away from lists that do not exist yet.
void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents)
    {
        this->touches(touches, pEvent, CCTOUCHBEGAN);
    }
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents)
    {
        this->touches(touches, pEvent, CCTOUCHMOVED);
    }
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents)
    {
        this->touches(touches, pEvent, CCTOUCHENDED);
    }
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents)
    {
        this->touches(touches, pEvent, CCTOUCHCANCELLED);
    }
}

NS_CC_END
