#ifndef LANTERN_SCRIPT_SUPPORT_CCSCRIPTEVENTDISPATCHER_H
#define LANTERN_SCRIPT_SUPPORT_CCSCRIPTEVENTDISPATCHER_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "script_support/CCScriptHandlePair.h"

NS_CC_BEGIN

// Listener kinds.
static const int NODE_EVENT = 0;
static const int NODE_ENTER_FRAME_EVENT = 1;
static const int NODE_TOUCH_EVENT = 2;
static const int NODE_TOUCH_CAPTURE_EVENT = 3;
static const int MENU_ITEM_CLICKED_EVENT = 4;
static const int ACCELERATE_EVENT = 5;
static const int KEYPAD_EVENT = 6;

// Touch modes of a node.
static const int kCCTouchesAllAtOnce = 0;
static const int kCCTouchesOneByOne = 1;

/** Gives an object a list of script listeners (CCScriptHandlePair records), in id order. A
 *  removed record is marked and skipped; the list drops its removed records once they are as
 *  many as the live ones and no walk of it is under way, so that its length follows the live
 *  listeners, not how many were ever added. */
class CCScriptEventDispatcher : public CCObject
{
public:
    CCScriptEventDispatcher();
    virtual ~CCScriptEventDispatcher();

    /** Returns the new listener id (process-wide, from 1). Duplicates are not checked. */
    int addScriptEventListener(int event, int listener, int tag = 0);
    void removeScriptEventListener(unsigned int listenerId);
    void removeScriptEventListenersByEvent(int event);
    void removeScriptEventListenersByTag(int tag);
    void removeAllScriptEventListeners();
    /** The records (removed ones not yet dropped included); null before the first listener. */
    CCArray* getAllScriptEventListeners() const { return m_scriptEventListeners; }

    /** Visits the live listeners of one kind, newest first. The count is taken once: listeners
     *  added during the visit wait for the next one. The object and its list stay alive and in
     *  place until the visit ends, whatever a listener removes or releases. */
    template <typename Visit> void forEachListener(int event, Visit visit)
    {
        if (!m_scriptEventListeners)
        {
            return;
        }
        CCObjectHold holdSelf(this);
        Walk walk(this);
        CCArray* listeners = m_scriptEventListeners;
        for (unsigned int i = listeners->count(); i-- > 0;)
        {
            if (i >= listeners->count())
            {
                continue;
            }
            CCScriptHandlePair* p = static_cast<CCScriptHandlePair*>(listeners->objectAtIndex(i));
            if (p->event == event && !p->removed)
            {
                visit(p);
            }
        }
    }

protected:
    /** Marks a walk of the list under way; its end drops the removed records when they are due. */
    class Walk
    {
    public:
        explicit Walk(CCScriptEventDispatcher* d)
            : m_d(d)
        {
            ++m_d->m_walks;
        }
        ~Walk()
        {
            --m_d->m_walks;
            m_d->dropRemovedWhenDue();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        CCScriptEventDispatcher* m_d;  // weak: a guard on the stack of the object's own walk
    };

    template <typename Match> void removeWhere(Match match);
    void giveUp(CCScriptHandlePair* p);
    void dropRemovedWhenDue();

    CCOwned<CCArray> m_scriptEventListeners{this};
    unsigned int m_walks;
    unsigned int m_removedRecords;

    static int s_nextScriptEventHandleIndex;
};

NS_CC_END

#endif
