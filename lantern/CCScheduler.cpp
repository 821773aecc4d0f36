/*
 * Drives per-frame updates, interval timers and script timers from one pass in update. An update
 * lives in a list entry that a hash keyed by target address finds; a target's timers sit together
 * in an element of a second hash. Both hashes retain their targets until the entry is removed.
 * Callbacks may schedule and unschedule during the pass, so removals it could trip over wait:
 * updates and script entries are marked, and the running timer and its target's element are kept
 * until the pass has left them. A target has at most one update and one timer per selector.
 */
#include "CCScheduler.h"

#include <algorithm>
#include <iterator>
#include <uthash.h>
#include <utlist.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCDeferredRelease.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "script_support/CCScriptSupport.h"
#include "support/CCScopedFlag.h"
#include "support/data_support/ccCArray.h"

NS_CC_BEGIN

// One per-frame update, linked into one of the three priority lists.
struct _listEntry
{
    // In the head entry this points to the tail, as utlist keeps it, so code that steps back must
    // test for the head first.
    struct _listEntry* prev;
    struct _listEntry* next;
    CCObject* target;  // weak: the update's hash entry retains it
    int priority;
    bool paused;
    // Set instead of freeing the entry while a pass runs; cleared again when the target is
    // scheduled anew before the purge.
    bool markedForDeletion;
};

// The update of one target: which list holds it and its list entry.
struct _hashUpdateEntry
{
    // Address of the scheduler's head pointer, so that a removal can move the head itself.
    _listEntry** list;
    _listEntry* entry;
    CCObject* target;  // owning
    UT_hash_handle hh;
};

// The timers of one target.
struct _hashSelectorEntry
{
    ccArray* timers;
    CCObject* target;  // owning
    // Position of the running timer; a removal at or before it steps it back, so the pass skips no
    // timer.
    unsigned int timerIndex;
    CCTimer* currentTimer;  // weak: the timer being run, listed by the entry (retained when removed mid-run)
    // True while the pass owes currentTimer a release, because the timer left the array during its
    // own run.
    bool currentTimerSalvaged;
    bool paused;
    UT_hash_handle hh;
};

namespace {

// Erases the id only while it still leads to this very entry, so dropping an old entry cannot hide
// a newer one stored under the same id.
void forgetScriptEntry(std::unordered_map<unsigned int, CCSchedulerScriptHandle*>& byId, CCSchedulerScriptHandle* entry)
{
    auto it = byId.find((unsigned int)entry->getHandle());
    if (it != byId.end() && it->second == entry)
    {
        byId.erase(it);
    }
}

}  // namespace

CCScheduler::CCScheduler()
    : m_fTimeScale(1.0f)
    , m_pUpdatesNegList(nullptr)
    , m_pUpdates0List(nullptr)
    , m_pUpdatesPosList(nullptr)
    , m_pHashForUpdates(nullptr)
    , m_pHashForTimers(nullptr)
    , m_pCurrentTarget(nullptr)
    , m_bCurrentTargetSalvaged(false)
    , m_bUpdateHashLocked(false)
    , m_unscheduledScriptEntries(0)
{
}

CCScheduler::~CCScheduler()
{
    unscheduleAll();
}

// No pass may be inside pElement: after each callback the pass goes on reading its timers and its
// link to the next target.
void CCScheduler::removeHashElement(_hashSelectorEntry* pElement)
{
    CCObject* target = pElement->target;
    ccArrayFree(pElement->timers);
    HASH_DEL(m_pHashForTimers, pElement);
    free(pElement);
    // Last, and the target may be the one whose call unschedules it.
    CCDeferredRelease::release(target);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused)
{
    scheduleSelector(pfnSelector, pTarget, fInterval, kCCRepeatForever, 0.0f, bPaused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                                   unsigned int repeat, float delay, bool bPaused)
{
    CCAssertOrReturn(pfnSelector, "Argument selector must be non-NULL");
    CCAssertOrReturn(pTarget, "Argument target must be non-NULL");

    _hashSelectorEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (!pElement)
    {
        pElement = (_hashSelectorEntry*)calloc(1, sizeof(*pElement));
        pElement->target = pTarget;
        pTarget->retain();
        HASH_ADD_PTR(m_pHashForTimers, target, pElement);
        // The flag covers all timers of the target, so a later timer must arrive with the
        // element's current state or it is refused.
        pElement->paused = bPaused;
    }
    else
    {
        CCAssertOrReturn(pElement->paused == bPaused, "CCScheduler#scheduleSelector: the target's timers are scheduled "
                                                      "with the other paused state; nothing is scheduled");
    }

    if (pElement->timers == nullptr)
    {
        pElement->timers = ccArrayNew(10);
    }
    else
    {
        for (unsigned int i = 0; i < pElement->timers->num; ++i)
        {
            CCTimer* timer = (CCTimer*)pElement->timers->arr[i];
            if (pfnSelector == timer->getSelector())
            {
                CCLOGINFO("CCScheduler#scheduleSelector. Selector already scheduled. Updating interval from: %.4f to %.4f",
                      timer->getInterval(), fInterval);
                // Only the interval is taken over; the repeat count and delay given with this call
                // are dropped.
                timer->setInterval(fInterval);
                return;
            }
        }
        ccArrayEnsureExtraCapacity(pElement->timers, 1);
    }

    CCScopedRef<CCTimer> pTimer = ccScopedIfInit<CCTimer>([&](CCTimer* p) {
        p->initWithTarget(pTarget, pfnSelector, fInterval, repeat, delay);
        return true;
    });
    pTimer->setScheduler(this);
    ccArrayAppendObject(pElement->timers, pTimer.get());
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget)
{
    if (pTarget == nullptr || pfnSelector == nullptr)
    {
        return;
    }

    _hashSelectorEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (!pElement || !pElement->timers)
    {
        return;
    }

    for (unsigned int i = 0; i < pElement->timers->num; ++i)
    {
        CCTimer* pTimer = (CCTimer*)pElement->timers->arr[i];
        if (pfnSelector != pTimer->getSelector())
        {
            continue;
        }
        if (pTimer == pElement->currentTimer && !pElement->currentTimerSalvaged)
        {
            // Leaving the array costs the timer the array's reference while its update is still on
            // the stack. This extra one keeps it alive until the pass gives it back.
            pElement->currentTimer->retain();
            pElement->currentTimerSalvaged = true;
        }

        // At once: a timer runs only in the pass, which holds the one it runs.
        ccArrayRemoveObjectAtIndex(pElement->timers, i, true);

        // Unsigned: may wrap below zero; the pass's increment brings it back.
        if (pElement->timerIndex >= i)
        {
            // With timers A, B, C and B running at index 1, removing A leaves B, C and index 0;
            // the pass then increments to 1 and runs C.
            pElement->timerIndex--;
        }

        if (pElement->timers->num == 0)
        {
            if (m_pCurrentTarget == pElement)
            {
                // The pass still reads this element after the callback, so it is only flagged;
                // finishCurrentTarget removes it.
                m_bCurrentTargetSalvaged = true;
            }
            else
            {
                removeHashElement(pElement);
            }
        }
        return;
    }
}

void CCScheduler::addUpdateHashEntry(_listEntry** ppList, _listEntry* entry, CCObject* pTarget)
{
    _hashUpdateEntry* pHashElement = (_hashUpdateEntry*)calloc(1, sizeof(*pHashElement));
    pHashElement->target = pTarget;
    pTarget->retain();
    pHashElement->list = ppList;
    pHashElement->entry = entry;
    HASH_ADD_PTR(m_pHashForUpdates, target, pHashElement);
}

void CCScheduler::priorityIn(_listEntry** ppList, CCObject* pTarget, int nPriority, bool bPaused)
{
    _listEntry* pListElement = (_listEntry*)calloc(1, sizeof(*pListElement));
    pListElement->target = pTarget;
    pListElement->priority = nPriority;
    pListElement->paused = bPaused;
    pListElement->markedForDeletion = false;

    // Behind the last entry of the greatest priority not above this one (equal priorities
    // keep the order of scheduling), or first.
    std::map<int, _listEntry*>& last = lastOfPriority(ppList);
    // With priorities 1, 3, 3, 5 in the list, a new 3 makes upper_bound stop at key 5; the key
    // before it is 3, whose last entry is the second 3, so the new one goes in front of 5.
    auto after = last.upper_bound(nPriority);
    _listEntry* pElement = nullptr;
    if (after != last.begin())
    {
        // Null when that entry is the tail, which leads to the append below.
        pElement = std::prev(after)->second->next;
    }
    else
    {
        pElement = *ppList;
    }
    if (pElement)
    {
        DL_PREPEND_ELEM(*ppList, pElement, pListElement);
    }
    else
    {
        DL_APPEND(*ppList, pListElement);
    }
    last[nPriority] = pListElement;

    addUpdateHashEntry(ppList, pListElement, pTarget);
}

std::map<int, _listEntry*>& CCScheduler::lastOfPriority(_listEntry** ppList)
{
    // Only the negative and the positive list have an index. The zero list must not be passed, as
    // it would be given the positive one's.
    return ppList == &m_pUpdatesNegList ? m_lastOfNegPriority : m_lastOfPosPriority;
}

// For the zero list, where the order of scheduling is the whole order and no index needs upkeep;
// calloc has already set the priority to 0.
void CCScheduler::appendIn(_listEntry** ppList, CCObject* pTarget, bool bPaused)
{
    _listEntry* pListElement = (_listEntry*)calloc(1, sizeof(*pListElement));
    pListElement->target = pTarget;
    pListElement->paused = bPaused;
    pListElement->markedForDeletion = false;
    DL_APPEND(*ppList, pListElement);

    addUpdateHashEntry(ppList, pListElement, pTarget);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused)
{
    CCAssertOrReturn(pTarget, "Argument target must be non-NULL");

    _hashUpdateEntry* pHashElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pHashElement);
    if (pHashElement)
    {
        CCAssertOrReturn(
            pHashElement->entry->markedForDeletion,
            "CCScheduler#scheduleUpdateForTarget: the target's update is scheduled already; nothing changes");
        // Revived: keeps its priority and list.
        pHashElement->entry->paused = bPaused;
        pHashElement->entry->markedForDeletion = false;
        return;
    }

    if (nPriority == 0)
    {
        appendIn(&m_pUpdates0List, pTarget, bPaused);
    }
    else if (nPriority < 0)
    {
        priorityIn(&m_pUpdatesNegList, pTarget, nPriority, bPaused);
    }
    else
    {
        priorityIn(&m_pUpdatesPosList, pTarget, nPriority, bPaused);
    }
}

// The priority index is corrected first, while the entry is still linked and its neighbour can be
// read. The target is released last, from a copy of the pointer, because both records that named
// it are freed by then.
void CCScheduler::removeUpdateFromHash(_listEntry* entry)
{
    _hashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &entry->target, element);
    if (!element)
    {
        return;
    }
    _listEntry* gone = element->entry;
    if (element->list != &m_pUpdates0List)
    {
        // The last of its priority hands that place to the one before it, when that one has it.
        std::map<int, _listEntry*>& last = lastOfPriority(element->list);
        auto it = last.find(gone->priority);
        if (it != last.end() && it->second == gone)
        {
            // A sole entry is its own prev. Without the head test it would be put back into the
            // index as its own successor and stay there after being freed.
            if (gone != *element->list && gone->prev->priority == gone->priority)
            {
                it->second = gone->prev;
            }
            else
            {
                last.erase(it);
            }
        }
    }
    DL_DELETE(*element->list, gone);
    free(gone);

    CCObject* target = element->target;
    HASH_DEL(m_pHashForUpdates, element);
    free(element);
    CCDeferredRelease::release(target);
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* pTarget)
{
    if (pTarget == nullptr)
    {
        return;
    }
    _hashUpdateEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElement);
    if (!pElement)
    {
        return;
    }
    if (m_bUpdateHashLocked)
    {
        // A running walk has already fetched its next entry, and that may be this one, so freeing
        // it now would leave the walk with a dangling pointer. purgeMarkedUpdates removes it at
        // the end of the pass.
        pElement->entry->markedForDeletion = true;
    }
    else
    {
        removeUpdateFromHash(pElement->entry);
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* pTarget)
{
    if (pTarget == nullptr)
    {
        return;
    }

    _hashSelectorEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement)
    {
        // A running timer that was already unscheduled has its extra reference; a second retain
        // would have no matching release.
        if (pElement->timers && pElement->currentTimer
            && ccArrayContainsObject(pElement->timers, pElement->currentTimer)
            && !pElement->currentTimerSalvaged)
        {
            pElement->currentTimer->retain();
            pElement->currentTimerSalvaged = true;
        }
        if (pElement->timers)
        {
            ccArrayRemoveAllObjects(pElement->timers);
        }

        if (m_pCurrentTarget == pElement)
        {
            m_bCurrentTargetSalvaged = true;
        }
        else
        {
            removeHashElement(pElement);
        }
    }

    // The timers' reference to the target may be gone by now. The pointer serves only as a lookup
    // key here, and an update entry, if there is one, has its own reference.
    unscheduleUpdateForTarget(pTarget);
}

void CCScheduler::unscheduleAll()
{
    // The lowest int passes each priority comparison, so the system updates go too.
    unscheduleAllWithMinPriority(kCCPrioritySystem);
}

// The limit applies to updates alone: timers and script entries have no priority here and go
// whatever it is. With -5, updates at -5 to -1 go along with all at zero and above, while one at
// -10 stays.
void CCScheduler::unscheduleAllWithMinPriority(int nMinPriority)
{
    _hashSelectorEntry* pElement = nullptr;
    _hashSelectorEntry* pNextElement = nullptr;
    for (pElement = m_pHashForTimers; pElement != nullptr;)
    {
        // Read before the call, which may free pElement.
        pNextElement = (_hashSelectorEntry*)pElement->hh.next;
        unscheduleAllForTarget(pElement->target);
        pElement = pNextElement;
    }

    _listEntry* pEntry = nullptr;
    _listEntry* pTmp = nullptr;
    if (nMinPriority < 0)
    {
        DL_FOREACH_SAFE(m_pUpdatesNegList, pEntry, pTmp)
        {
            if (pEntry->priority >= nMinPriority)
            {
                unscheduleUpdateForTarget(pEntry->target);
            }
        }
    }
    if (nMinPriority <= 0)
    {
        DL_FOREACH_SAFE(m_pUpdates0List, pEntry, pTmp)
        {
            unscheduleUpdateForTarget(pEntry->target);
        }
    }
    DL_FOREACH_SAFE(m_pUpdatesPosList, pEntry, pTmp)
    {
        if (pEntry->priority >= nMinPriority)
        {
            unscheduleUpdateForTarget(pEntry->target);
        }
    }

    removeAllScriptEntries();
}

void CCScheduler::removeAllScriptEntries()
{
    // Last to first; a release that schedules again finds a consistent list.
    while (!m_scriptHandlerEntries.empty())
    {
        CCSchedulerScriptHandle* pEntry = m_scriptHandlerEntries.back();
        m_scriptHandlerEntries.pop_back();
        // A null slot is left by a pass under way, one of whose callbacks led here; that entry has
        // been released already.
        if (pEntry)
        {
            if (pEntry->isMarkedForDeletion())
            {
                // The entry was counted when it was marked; the count must follow the list, since
                // it decides when unscheduled entries are dropped early.
                --m_unscheduledScriptEntries;
            }
            forgetScriptEntry(m_scriptEntriesById, pEntry);
            pEntry->release();
        }
    }
}

void CCScheduler::dropUnscheduledScriptEntries()
{
    // Taken out of the list and the index first: a release that schedules again finds both
    // consistent.
    std::vector<CCSchedulerScriptHandle*> dropped;
    auto kept = std::remove_if(m_scriptHandlerEntries.begin(), m_scriptHandlerEntries.end(),
                               [&dropped](CCSchedulerScriptHandle* pEntry) {
                                   if (!pEntry || !pEntry->isMarkedForDeletion())
                                   {
                                       return false;
                                   }
                                   // Collected here because remove_if leaves unspecified values
                                   // behind the kept range, so the dropped pointers could not be
                                   // read from there.
                                   dropped.push_back(pEntry);
                                   return true;
                               });
    m_scriptHandlerEntries.erase(kept, m_scriptHandlerEntries.end());
    m_unscheduledScriptEntries -= dropped.size();
    for (CCSchedulerScriptHandle* pEntry : dropped)
    {
        forgetScriptEntry(m_scriptEntriesById, pEntry);
    }
    for (CCSchedulerScriptHandle* pEntry : dropped)
    {
        pEntry->release();
    }
}

unsigned int CCScheduler::scheduleScriptFunc(unsigned int nHandler, float fInterval, bool bPaused)
{
    CCSchedulerScriptHandle* pEntry = CCSchedulerScriptHandle::create((int)nHandler, fInterval, bPaused);
    // The script pass counts down, so an entry appended by a callback lies above its index and
    // waits for the next pass, as long as the list has not shrunk meanwhile.
    m_scriptHandlerEntries.push_back(pEntry);
    // The list's own reference, given back by whichever path drops the entry.
    pEntry->retain();
    // Ids are fresh: the newest entry of an id is the one a search from the last finds.
    m_scriptEntriesById[(unsigned int)pEntry->getHandle()] = pEntry;
    return (unsigned int)pEntry->getHandle();
}

void CCScheduler::unscheduleScriptEntry(unsigned int uScheduleScriptEntryID)
{
    auto it = m_scriptEntriesById.find(uScheduleScriptEntryID);
    // An unknown id does nothing, and a second call for the same id must not count the entry
    // twice.
    if (it == m_scriptEntriesById.end() || it->second->isMarkedForDeletion())
    {
        return;
    }
    it->second->markedForDeletion();
    ++m_unscheduledScriptEntries;
    // Outside a pass, a scheduler that is not updated (a paused director's) keeps no more
    // unscheduled entries than live ones, and a few.
    const size_t kFewUnscheduled = 64;
    // Of 100 entries, the 65th unscheduled one triggers the drop (65 > 64 and 130 >= 100); of 200,
    // the 100th does. During a pass nothing is dropped here, as that would shift the indices the
    // pass walks by.
    if (!m_bUpdateHashLocked && m_unscheduledScriptEntries > kFewUnscheduled
        && m_unscheduledScriptEntries * 2 >= m_scriptHandlerEntries.size())
    {
        dropUnscheduledScriptEntries();
    }
}

// Sets the flag in both of the target's hash entries, where they exist; an unknown target is
// ignored. Script timers carry a paused state of their own.
void CCScheduler::setTargetPaused(CCObject* pTarget, bool bPaused)
{
    CCAssertOrReturn(pTarget != nullptr, "CCScheduler#pauseTarget/resumeTarget: Argument target must be non-NULL");

    _hashSelectorEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement)
    {
        pElement->paused = bPaused;
    }
    _hashUpdateEntry* pElementUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElementUpdate);
    if (pElementUpdate)
    {
        pElementUpdate->entry->paused = bPaused;
    }
}

void CCScheduler::pauseTarget(CCObject* pTarget)
{
    setTargetPaused(pTarget, true);
}

void CCScheduler::resumeTarget(CCObject* pTarget)
{
    setTargetPaused(pTarget, false);
}

// The timers' flag wins when the target has both timers and an update, though the two can differ
// if they were scheduled with different states. A target that is not scheduled counts as not
// paused.
bool CCScheduler::isTargetPaused(CCObject* pTarget)
{
    CCAssertOrReturn(pTarget != nullptr, "target must be non nil", false);

    _hashSelectorEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement)
    {
        return pElement->paused;
    }
    _hashUpdateEntry* pElementUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElementUpdate);
    if (pElementUpdate)
    {
        return pElementUpdate->entry->paused;
    }
    return false;
}

static void runUpdates(_listEntry* list, float dt)
{
    _listEntry* pEntry = nullptr;
    _listEntry* pTmp = nullptr;
    // The next entry is fetched before the callback runs, which works because a pass marks entries
    // rather than freeing them. An entry inserted directly behind the running one is therefore
    // first reached in the next pass.
    DL_FOREACH_SAFE(list, pEntry, pTmp)
    {
        if (!pEntry->paused && !pEntry->markedForDeletion)
        {
            pEntry->target->update(dt);
        }
    }
}

void CCScheduler::purgeMarkedUpdates(_listEntry* list)
{
    _listEntry* pEntry = nullptr;
    _listEntry* pTmp = nullptr;
    DL_FOREACH_SAFE(list, pEntry, pTmp)
    {
        if (pEntry->markedForDeletion)
        {
            // Changes the scheduler's real head through the hash element, not the local copy in
            // list; the walk goes on from the entry fetched beforehand.
            removeUpdateFromHash(pEntry);
        }
    }
}

// Runs after each target and once more from PassEnd, where a cleared m_pCurrentTarget makes it do
// nothing. When a callback unwinds the pass, that last call does the work for the interrupted
// target.
void CCScheduler::finishCurrentTarget()
{
    _hashSelectorEntry* elt = m_pCurrentTarget;
    if (!elt)
    {
        return;
    }
    if (elt->currentTimer && elt->currentTimerSalvaged)
    {
        // Reached only when the timer's run was cut short; after a normal run the pass has
        // released the timer and cleared currentTimer itself.
        elt->currentTimer->release();
    }
    elt->currentTimer = nullptr;
    elt->currentTimerSalvaged = false;
    m_pCurrentTarget = nullptr;
    // The flag alone is not enough: a callback may unschedule the target's last timer and then
    // schedule another, which reuses this element, so it goes only if it is still empty.
    if (m_bCurrentTargetSalvaged && elt->timers->num == 0)
    {
        removeHashElement(elt);
    }
    m_bCurrentTargetSalvaged = false;
}

void CCScheduler::runScriptTimers(float dt)
{
    // Last to first from the count at the start. A callback may shrink the list: the pass then
    // ends once its index is past the end, and whatever entry holds a lower index runs. The
    // entry is held while its timer runs. A dropped entry goes at once; its slot stays null
    // until the pass ends (however it ends), so that dropping costs no move of the others.
    struct Compact
    {
        std::vector<CCSchedulerScriptHandle*>& entries;
        bool holes = false;
        // As a destructor this also runs when a callback unwinds the pass, so no null slots
        // outlast it.
        ~Compact()
        {
            if (holes)
            {
                entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
            }
        }
    } compact{m_scriptHandlerEntries};
    // The test comes before the decrement, so three entries give 2, 1, 0 and an empty list gives
    // no step instead of wrapping.
    for (size_t i = m_scriptHandlerEntries.size(); i-- > 0;)
    {
        if (i >= m_scriptHandlerEntries.size())
        {
            break;
        }
        CCSchedulerScriptHandle* pEntry = m_scriptHandlerEntries[i];
        if (!pEntry)
        {
            continue;
        }
        // An entry unscheduled by a callback is dropped in this same pass if its index is still to
        // come; otherwise it waits for the next one.
        if (pEntry->isMarkedForDeletion())
        {
            m_scriptHandlerEntries[i] = nullptr;
            compact.holes = true;
            --m_unscheduledScriptEntries;
            forgetScriptEntry(m_scriptEntriesById, pEntry);
            pEntry->release();
        }
        else if (!pEntry->isPaused())
        {
            // The callback may unschedule everything, which gives back the list's reference while
            // the entry's timer is still updating.
            CCObjectHold hold(pEntry);
            pEntry->getTimer()->update(dt);
        }
    }
}

void CCScheduler::update(float dt)
{
    // An update from inside one of its callbacks would walk the lists the outer pass is in.
    CCAssertOrReturn(!m_bUpdateHashLocked, "CCScheduler: update is refused while it runs");
    // However the pass is left (a Lua error unwinds it too), the target it was in is finished
    // and the lock is given back, so that the next pass runs.
    struct PassEnd
    {
        CCScheduler* scheduler;  // weak: a guard on the stack of the object's own call
        ~PassEnd() { scheduler->finishCurrentTarget(); }
    };
    // Destruction runs in reverse: passEnd finishes the current target while the lock is still
    // held, so an update unscheduled during that step is only marked.
    CCScopedFlag locked(m_bUpdateHashLocked);
    PassEnd passEnd{this};

    if (m_fTimeScale != 1.0f)
    {
        // The scaled step reaches updates, timers and script timers alike: at scale 0.5 a frame of
        // 0.016 counts as 0.008.
        dt *= m_fTimeScale;
    }

    // The list heads are read anew: callbacks may have prepended entries.
    runUpdates(m_pUpdatesNegList, dt);
    runUpdates(m_pUpdates0List, dt);
    runUpdates(m_pUpdatesPosList, dt);

    for (_hashSelectorEntry* elt = m_pHashForTimers; elt != nullptr;)
    {
        m_pCurrentTarget = elt;
        m_bCurrentTargetSalvaged = false;

        // Tested once per target: if one of its timers pauses the target, the remaining ones still
        // run in this pass.
        if (!m_pCurrentTarget->paused)
        {
            // The count is read on every step: timers added meanwhile run in this pass.
            for (elt->timerIndex = 0; elt->timerIndex < elt->timers->num; ++(elt->timerIndex))
            {
                elt->currentTimer = (CCTimer*)(elt->timers->arr[elt->timerIndex]);
                elt->currentTimerSalvaged = false;

                elt->currentTimer->update(dt);

                if (elt->currentTimerSalvaged)
                {
                    // Matches the retain made when the timer was unscheduled during its own run,
                    // and may destroy it.
                    elt->currentTimer->release();
                    elt->currentTimerSalvaged = false;
                }
                elt->currentTimer = nullptr;
            }
        }

        // Read after the callbacks, which may have removed the following target or added a new
        // one, and before finishCurrentTarget, which may free elt.
        _hashSelectorEntry* next = (_hashSelectorEntry*)elt->hh.next;
        finishCurrentTarget();
        elt = next;
    }

    runScriptTimers(dt);

    // Purged last because timers and script timers can unschedule updates too. A pass that is
    // unwound skips this; its marked entries are passed over by runUpdates and go at the end of
    // the next full pass.
    purgeMarkedUpdates(m_pUpdatesNegList);
    purgeMarkedUpdates(m_pUpdates0List);
    purgeMarkedUpdates(m_pUpdatesPosList);
}

NS_CC_END
