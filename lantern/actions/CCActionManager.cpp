#include "actions/CCActionManager.h"

#include <uthash.h>

#include "base_nodes/CCNode.h"
#include "cocoa/CCDeferredRelease.h"
#include "cocoa/CCSet.h"
#include "support/CCScopedFlag.h"
#include "support/data_support/ccCArray.h"

NS_CC_BEGIN

// The pass over a target keeps its state in the manager: an entry is as small as it can be.
struct _hashElement
{
    ccArray* actions;
    // The target (the hash key, `stepped.object`) and its weak block, as the target's actions
    // read them while it is stepped.
    CCActionTarget::SteppedNode stepped;
    bool paused;
    UT_hash_handle hh;
};

CCActionManager::CCActionManager()
    : m_pTargets(nullptr)
    , m_pCurrentTarget(nullptr)
    , m_bCurrentTargetSalvaged(false)
{
}

CCActionManager::~CCActionManager()
{
    removeAllActions();
}

void CCActionManager::deleteHashElement(_hashElement* pElement)
{
    ccArrayFree(pElement->actions);
    HASH_DEL(m_pTargets, pElement);
    CCObject* target = pElement->stepped.object;
    free(pElement);
    // The target may be the one whose call stops its last action.
    CCDeferredRelease::release(target);
}

void CCActionManager::actionAllocWithHashElement(_hashElement* pElement)
{
    if (pElement->actions == nullptr)
    {
        pElement->actions = ccArrayNew(4);
    }
    else if (pElement->actions->num == pElement->actions->max)
    {
        ccArrayDoubleCapacity(pElement->actions);
    }
}

void CCActionManager::removeActionAtIndex(unsigned int uIndex, _hashElement* pElement)
{
    CCAction* pAction = (CCAction*)pElement->actions->arr[uIndex];
    const bool current = pElement == m_pCurrentTarget;
    if (current && pAction == m_pCurrentAction && !m_bCurrentActionSalvaged)
    {
        m_pCurrentAction->retain();
        m_bCurrentActionSalvaged = true;
    }

    pAction->setListed(false);
    ccArrayRemoveObjectAtIndex(pElement->actions, uIndex, false);
    CCDeferredRelease::release(pAction);

    // Unsigned: may wrap below zero; the tick's increment brings it back.
    if (current && m_uActionIndex >= uIndex)
    {
        m_uActionIndex--;
    }

    if (pElement->actions->num == 0)
    {
        if (m_pCurrentTarget == pElement)
        {
            m_bCurrentTargetSalvaged = true;
        }
        else
        {
            deleteHashElement(pElement);
        }
    }
}

void CCActionManager::pauseTarget(CCObject* pTarget)
{
    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (pElement)
    {
        pElement->paused = true;
    }
}

void CCActionManager::resumeTarget(CCObject* pTarget)
{
    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (pElement)
    {
        pElement->paused = false;
    }
}

CCSet* CCActionManager::pauseAllRunningActions()
{
    CCSet* idsWithActions = new CCSet();
    idsWithActions->autorelease();
    for (_hashElement* element = m_pTargets; element != nullptr; element = (_hashElement*)element->hh.next)
    {
        if (!element->paused)
        {
            element->paused = true;
            idsWithActions->addObject(element->stepped.object);
        }
    }
    return idsWithActions;
}

void CCActionManager::resumeTargets(CCSet* targetsToResume)
{
    if (!targetsToResume)
    {
        return;
    }
    for (CCSetIterator it = targetsToResume->begin(); it != targetsToResume->end(); ++it)
    {
        resumeTarget(*it);
    }
}

void CCActionManager::addAction(CCAction* pAction, CCNode* pTarget, bool paused)
{
    CCAssertOrReturn(pAction != nullptr, "pAction != __null");
    CCAssertOrReturn(pTarget != nullptr, "pTarget != __null");
    // An action runs on one target at a time, inside another action too: a second would take it
    // from the first mid-run.
    if (pAction->isRunning() && pAction->getTarget() != pTarget)
    {
        CCLOG("CCActionManager: the action already runs on another node");
        return;
    }
    // Listed: in this target's list already, or in another's with its target stopped. The flag
    // answers without a walk of the list, and before an entry is made for nothing.
    CCAssertOrReturn(!pAction->isListed(), "! ccArrayContainsObject(pElement->actions, pAction)");

    CCObject* target = static_cast<CCObject*>(pTarget);
    _hashElement* pElement = nullptr;
    // Hashed once for the look-up and a new entry.
    unsigned hash = 0;
    HASH_VALUE(&target, sizeof(target), hash);
    HASH_FIND_BYHASHVALUE(hh, m_pTargets, &target, sizeof(target), hash, pElement);
    if (!pElement)
    {
        pElement = (_hashElement*)calloc(1, sizeof(*pElement));
        pElement->paused = paused;
        target->retain();
        pElement->stepped = CCActionTarget::Stepping::of(target->ensureWeakControl(), pTarget);
        HASH_ADD_BYHASHVALUE(hh, m_pTargets, stepped.object, sizeof(target), hash, pElement);
    }

    actionAllocWithHashElement(pElement);
    ccArrayAppendObject(pElement->actions, pAction);
    pAction->setListed(true);

    pAction->startWithTarget(pTarget);
}

void CCActionManager::removeAllActions()
{
    for (_hashElement* pElement = m_pTargets; pElement != nullptr;)
    {
        CCObject* pTarget = pElement->stepped.object;
        pElement = (_hashElement*)pElement->hh.next;
        removeAllActionsFromTarget(pTarget);
    }
}

void CCActionManager::removeAllActionsFromTarget(CCObject* pTarget)
{
    if (pTarget == nullptr)
    {
        return;
    }

    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (!pElement)
    {
        return;
    }

    if (pElement == m_pCurrentTarget && m_pCurrentAction && !m_bCurrentActionSalvaged
        && ccArrayContainsObject(pElement->actions, m_pCurrentAction))
    {
        m_pCurrentAction->retain();
        m_bCurrentActionSalvaged = true;
    }

    // Last to first, as the array would release them.
    while (pElement->actions->num > 0)
    {
        CCAction* action = static_cast<CCAction*>(pElement->actions->arr[--pElement->actions->num]);
        action->setListed(false);
        CCDeferredRelease::release(action);
    }
    if (m_pCurrentTarget == pElement)
    {
        m_bCurrentTargetSalvaged = true;
    }
    else
    {
        deleteHashElement(pElement);
    }
}

void CCActionManager::removeAction(CCAction* pAction)
{
    if (pAction == nullptr)
    {
        return;
    }

    CCObject* pTarget = static_cast<CCObject*>(pAction->getOriginalTarget());
    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (!pElement)
    {
        CCLOG("lantern: removeAction: Target not found");
        return;
    }

    unsigned int i = ccArrayGetIndexOfObject(pElement->actions, pAction);
    if (i != kCCIndexNotFound)
    {
        removeActionAtIndex(i, pElement);
    }
}

void CCActionManager::removeDoneAction(CCAction* pAction, _hashElement* pElement)
{
    // As removeAction, without the look-up when the action is still the one the tick is at in
    // the entry of its original target.
    if (static_cast<CCObject*>(pAction->getOriginalTarget()) != pElement->stepped.object
        || m_uActionIndex >= pElement->actions->num || pElement->actions->arr[m_uActionIndex] != pAction)
    {
        removeAction(pAction);
        return;
    }
    removeActionAtIndex(m_uActionIndex, pElement);
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* pTarget)
{
    CCAssertOrReturn((int)tag != kCCActionTagInvalid, "(int)tag != kCCActionTagInvalid");
    CCAssertOrReturn(pTarget != nullptr, "pTarget != __null");

    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (!pElement)
    {
        return;
    }

    unsigned int limit = pElement->actions->num;
    for (unsigned int i = 0; i < limit; ++i)
    {
        CCAction* pAction = (CCAction*)pElement->actions->arr[i];
        if (pAction->getTag() == (int)tag && static_cast<CCObject*>(pAction->getOriginalTarget()) == pTarget)
        {
            removeActionAtIndex(i, pElement);
            break;
        }
    }
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* pTarget)
{
    CCAssertOrReturn((int)tag != kCCActionTagInvalid, "(int)tag != kCCActionTagInvalid", nullptr);

    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (!pElement)
    {
        return nullptr;
    }

    if (pElement->actions != nullptr)
    {
        unsigned int limit = pElement->actions->num;
        for (unsigned int i = 0; i < limit; ++i)
        {
            CCAction* pAction = (CCAction*)pElement->actions->arr[i];
            if (pAction->getTag() == (int)tag)
            {
                return pAction;
            }
        }
    }
    CCLOGINFO("lantern : getActionByTag(tag = %d): Action not found", (int)tag);
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* pTarget)
{
    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (pElement)
    {
        return pElement->actions ? pElement->actions->num : 0;
    }
    return 0;
}

void CCActionManager::finishCurrentTarget()
{
    _hashElement* elt = m_pCurrentTarget;
    if (!elt)
    {
        return;
    }
    if (m_pCurrentAction && m_bCurrentActionSalvaged)
    {
        m_pCurrentAction->release();
    }
    m_pCurrentAction = nullptr;
    m_bCurrentActionSalvaged = false;
    m_pCurrentTarget = nullptr;
    if (m_bCurrentTargetSalvaged && elt->actions->num == 0)
    {
        deleteHashElement(elt);
    }
    m_bCurrentTargetSalvaged = false;
}

void CCActionManager::update(float dt)
{
    // An update from inside an action's step would step the tick's own elements twice, and
    // free the one the outer pass holds.
    CCAssertOrReturn(!m_bUpdating, "CCActionManager: update is refused while it runs");
    // However the tick is left (a Lua error unwinds it too), the target it was in is finished:
    // one removed meanwhile goes, and gives back its node.
    struct TickEnd
    {
        CCActionManager* manager;  // weak: a guard on the stack of the object's own call
        ~TickEnd()
        {
            if (manager->m_pCurrentTarget)
                manager->finishCurrentTarget();
        }
    };
    CCScopedFlag updating(m_bUpdating);
    TickEnd tickEnd{this};
    // Ends before tickEnd: no node is read through it once its entry may go.
    CCActionTarget::Stepping stepping;
    for (_hashElement* elt = m_pTargets; elt != nullptr;)
    {
        m_pCurrentTarget = elt;
        m_bCurrentTargetSalvaged = false;

        if (!m_pCurrentTarget->paused)
        {
            // The entry holds its node until it goes.
            stepping.set(&elt->stepped);
            // The count is read on every step: actions added meanwhile are stepped in this tick.
            // The salvage flag is false between steps: each use of it clears it.
            for (m_uActionIndex = 0; m_uActionIndex < elt->actions->num; ++m_uActionIndex)
            {
                m_pCurrentAction = (CCAction*)elt->actions->arr[m_uActionIndex];
                if (m_pCurrentAction == nullptr)
                {
                    continue;
                }

                m_pCurrentAction->step(dt);

                if (m_bCurrentActionSalvaged)
                {
                    // Removed during its own step: drop the extra reference; not stopped.
                    m_pCurrentAction->release();
                    m_bCurrentActionSalvaged = false;
                }
                else if (m_pCurrentAction->isDone())
                {
                    m_pCurrentAction->stop();
                    CCAction* pAction = m_pCurrentAction;
                    m_pCurrentAction = nullptr;
                    if (m_bCurrentActionSalvaged)
                    {
                        // Removed while it stopped: only the pass's reference is left.
                        m_bCurrentActionSalvaged = false;
                        pAction->release();
                    }
                    else
                    {
                        removeDoneAction(pAction, elt);
                    }
                }
            }
            m_pCurrentAction = nullptr;
        }

        _hashElement* next = (_hashElement*)elt->hh.next;
        // As finishCurrentTarget, which the pass left nothing else to do for.
        if (m_bCurrentTargetSalvaged && elt->actions->num == 0)
        {
            m_pCurrentTarget = nullptr;
            stepping.set(nullptr);
            deleteHashElement(elt);
        }
        elt = next;
    }
    m_pCurrentTarget = nullptr;
}

NS_CC_END
