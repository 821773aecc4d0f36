#ifndef LANTERN_CCSCHEDULER_H
#define LANTERN_CCSCHEDULER_H

#include <climits>
#include <map>
#include <unordered_map>
#include <vector>

#include "CCTimer.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCArray;
class CCSchedulerScriptHandle;

/** Priority of the system updates (the action manager): they run before every other. */
static const int kCCPrioritySystem = INT_MIN;
/** The lowest priority other targets should use. */
static const int kCCPriorityNonSystemMin = kCCPrioritySystem + 1;

struct _listEntry;
struct _hashSelectorEntry;
struct _hashUpdateEntry;

/** Runs per-frame updates, timers and script timers once per frame. Main thread only. */
class CCScheduler : public CCObject
{
public:
    CCScheduler();
    virtual ~CCScheduler();

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float fTimeScale) { m_fTimeScale = fTimeScale; }

    /** One pass: updates (negative, zero, positive priorities), timers, script timers. */
    virtual void update(float dt) override;

    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                          unsigned int repeat, float delay, bool bPaused);
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused);
    void unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget);

    void scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused);
    void unscheduleUpdateForTarget(const CCObject* pTarget);

    void unscheduleAllForTarget(CCObject* pTarget);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int nMinPriority);

    /** Returns the entry id that unscheduleScriptEntry takes. */
    unsigned int scheduleScriptFunc(unsigned int nHandler, float fInterval, bool bPaused);
    void unscheduleScriptEntry(unsigned int uScheduleScriptEntryID);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    bool isTargetPaused(CCObject* pTarget);

private:
    void removeHashElement(_hashSelectorEntry* pElement);
    void removeUpdateFromHash(_listEntry* entry);
    void priorityIn(_listEntry** ppList, CCObject* pTarget, int nPriority, bool bPaused);
    /** The last-of-priority index of a priority list. */
    std::map<int, _listEntry*>& lastOfPriority(_listEntry** ppList);
    void appendIn(_listEntry** ppList, CCObject* pTarget, bool bPaused);
    void addUpdateHashEntry(_listEntry** ppList, _listEntry* entry, CCObject* pTarget);
    void purgeMarkedUpdates(_listEntry* list);
    /** Ends the pass over the current target's timers: gives back the last reference of a
     *  timer unscheduled while it ran and removes the target when it has no timer left. */
    void finishCurrentTarget();
    void setTargetPaused(CCObject* pTarget, bool bPaused);
    void runScriptTimers(float dt);
    void removeAllScriptEntries();
    /** Drops the unscheduled script timers at once (no pass over them is under way). */
    void dropUnscheduledScriptEntries();

protected:
    float m_fTimeScale;
    _listEntry* m_pUpdatesNegList;
    _listEntry* m_pUpdates0List;
    _listEntry* m_pUpdatesPosList;
    _hashUpdateEntry* m_pHashForUpdates;
    _hashSelectorEntry* m_pHashForTimers;
    _hashSelectorEntry* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    bool m_bUpdateHashLocked;
    // The last entry of each priority in the negative and the positive update list: a new
    // entry goes in behind the last one of the greatest priority not above its own.
    std::map<int, _listEntry*> m_lastOfNegPriority;
    std::map<int, _listEntry*> m_lastOfPosPriority;
    // Script timers, retained, in the order they were scheduled; a pass leaves the slots of
    // the entries it drops null until it ends. The index finds an entry by its id. Unscheduled
    // entries wait for the next pass, or go at once when they are more than a few and half of
    // the list (a scheduler that is not updated, a paused director's, keeps no more).
    std::vector<CCSchedulerScriptHandle*> m_scriptHandlerEntries;
    std::unordered_map<unsigned int, CCSchedulerScriptHandle*> m_scriptEntriesById;
    size_t m_unscheduledScriptEntries;
};

NS_CC_END

#endif
