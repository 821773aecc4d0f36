#include "script_support/CCScriptEventDispatcher.h"

#include <algorithm>

#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

int CCScriptEventDispatcher::s_nextScriptEventHandleIndex = 0;

CCScriptEventDispatcher::CCScriptEventDispatcher()
    : m_walks(0)
    , m_removedRecords(0)
{
}

CCScriptEventDispatcher::~CCScriptEventDispatcher()
{
    if (m_scriptEventListeners)
    {
        removeAllScriptEventListeners();
        m_scriptEventListeners.reset();
    }
}

int CCScriptEventDispatcher::addScriptEventListener(int event, int listener, int tag)
{
    if (!m_scriptEventListeners)
    {
        m_scriptEventListeners.set(this, CCArray::createWithCapacity(10),
                                   "CCScriptEventDispatcher::addScriptEventListener");
    }
    s_nextScriptEventHandleIndex++;
    m_scriptEventListeners->addObject(
        CCScriptHandlePair::create((unsigned int)s_nextScriptEventHandleIndex, event, listener, tag));
    return s_nextScriptEventHandleIndex;
}

// Marks a live record removed and gives up its handler id (with no engine installed there is
// nothing to give it up to).
void CCScriptEventDispatcher::giveUp(CCScriptHandlePair* p)
{
    p->removed = true;
    ++m_removedRecords;
    if (CCScriptEngineProtocol* engine = ccScriptEngine())
    {
        engine->removeScriptHandler(p->listener);
    }
}

// Gives up every live record that matches. Walks by index: the engine may add listeners while
// handlers are given up.
template <typename Match> void CCScriptEventDispatcher::removeWhere(Match match)
{
    if (!m_scriptEventListeners)
    {
        return;
    }
    Walk walk(this);
    for (unsigned int i = 0; i < m_scriptEventListeners->count(); ++i)
    {
        CCScriptHandlePair* p = static_cast<CCScriptHandlePair*>(m_scriptEventListeners->objectAtIndex(i));
        if (!p->removed && match(p))
        {
            giveUp(p);
        }
    }
}

// Drops the removed records, keeping the order of the others, once they are at least half of
// the list: each record is moved at most once per removal that came before, so removals cost
// O(1) on average whatever the list's history.
void CCScriptEventDispatcher::dropRemovedWhenDue()
{
    if (m_walks > 0 || !m_scriptEventListeners || m_removedRecords * 2 < m_scriptEventListeners->count())
    {
        return;
    }
    ccArray* records = m_scriptEventListeners->data;
    unsigned int kept = 0;
    for (unsigned int i = 0; i < records->num; ++i)
    {
        CCObject* record = records->arr[i];
        if (static_cast<CCScriptHandlePair*>(record)->removed)
        {
            record->release();
        }
        else
        {
            records->arr[kept++] = record;
        }
    }
    records->num = kept;
    m_removedRecords = 0;
}

void CCScriptEventDispatcher::removeScriptEventListener(unsigned int listenerId)
{
    if (!m_scriptEventListeners)
    {
        return;
    }
    // Ids come from one counter and records are only appended: the list is in id order, and
    // an id names one record at most.
    CCObject** first = m_scriptEventListeners->data->arr;
    CCObject** last = first + m_scriptEventListeners->data->num;
    CCObject** found = std::lower_bound(first, last, listenerId, [](CCObject* record, unsigned int id) {
        return static_cast<CCScriptHandlePair*>(record)->listenerId < id;
    });
    if (found == last)
    {
        return;
    }
    CCScriptHandlePair* p = static_cast<CCScriptHandlePair*>(*found);
    if (p->listenerId == listenerId && !p->removed)
    {
        giveUp(p);
        dropRemovedWhenDue();
    }
}

void CCScriptEventDispatcher::removeScriptEventListenersByEvent(int event)
{
    removeWhere([=](CCScriptHandlePair* p) { return p->event == event; });
}

void CCScriptEventDispatcher::removeScriptEventListenersByTag(int tag)
{
    removeWhere([=](CCScriptHandlePair* p) { return p->tag == tag; });
}

void CCScriptEventDispatcher::removeAllScriptEventListeners()
{
    removeWhere([](CCScriptHandlePair*) { return true; });
}

NS_CC_END
