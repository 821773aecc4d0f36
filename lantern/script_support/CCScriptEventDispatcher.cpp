#include "script_support/CCScriptEventDispatcher.h"

#include <algorithm>

#include "cocoa/CCArray.h"
#include "script_support/CCScriptHandlePair.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

int CCScriptEventDispatcher::s_nextScriptEventHandleIndex = 0;

CCScriptEventDispatcher::CCScriptEventDispatcher()
    : m_scriptEventListeners(nullptr)
{
}

CCScriptEventDispatcher::~CCScriptEventDispatcher()
{
    if (m_scriptEventListeners)
    {
        removeAllScriptEventListeners();
        CC_SAFE_RELEASE(m_scriptEventListeners);
    }
}

int CCScriptEventDispatcher::addScriptEventListener(int event, int listener, int tag)
{
    if (!m_scriptEventListeners)
    {
        m_scriptEventListeners = CCArray::createWithCapacity(10);
        m_scriptEventListeners->retain();
    }
    s_nextScriptEventHandleIndex++;
    m_scriptEventListeners->addObject(
        CCScriptHandlePair::create((unsigned int)s_nextScriptEventHandleIndex, event, listener, tag));
    return s_nextScriptEventHandleIndex;
}

// Marks a live record removed and gives up its handler id (with no engine installed there is
// nothing to give it up to).
static void giveUp(CCScriptHandlePair* p)
{
    p->removed = true;
    if (CCScriptEngineProtocol* engine = ccScriptEngine())
    {
        engine->removeScriptHandler(p->listener);
    }
}

// Gives up every live record that matches. Walks by index: the engine may add listeners while
// handlers are given up.
template <typename Match>
static void removeWhere(CCArray* listeners, Match match)
{
    if (!listeners)
    {
        return;
    }
    for (unsigned int i = 0; i < listeners->count(); ++i)
    {
        CCScriptHandlePair* p = static_cast<CCScriptHandlePair*>(listeners->objectAtIndex(i));
        if (!p->removed && match(p))
        {
            giveUp(p);
        }
    }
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
    }
}

void CCScriptEventDispatcher::removeScriptEventListenersByEvent(int event)
{
    removeWhere(m_scriptEventListeners, [=](CCScriptHandlePair* p) { return p->event == event; });
}

void CCScriptEventDispatcher::removeScriptEventListenersByTag(int tag)
{
    removeWhere(m_scriptEventListeners, [=](CCScriptHandlePair* p) { return p->tag == tag; });
}

void CCScriptEventDispatcher::removeAllScriptEventListeners()
{
    removeWhere(m_scriptEventListeners, [](CCScriptHandlePair*) { return true; });
}

NS_CC_END
