#include "script_support/CCScriptEventDispatcher.h"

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

// Marks every live record that matches removed and gives up its handler id (with no
// engine installed there is nothing to give it up to). Walks by index: the engine may add
// listeners while handlers are given up.
template <typename Match>
static void removeWhere(CCArray* listeners, Match match, bool firstOnly)
{
    if (!listeners)
    {
        return;
    }
    for (unsigned int i = 0; i < listeners->count(); ++i)
    {
        CCScriptHandlePair* p = static_cast<CCScriptHandlePair*>(listeners->objectAtIndex(i));
        if (p->removed || !match(p))
        {
            continue;
        }
        p->removed = true;
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->removeScriptHandler(p->listener);
        }
        if (firstOnly)
        {
            return;
        }
    }
}

void CCScriptEventDispatcher::removeScriptEventListener(unsigned int listenerId)
{
    removeWhere(m_scriptEventListeners, [=](CCScriptHandlePair* p) { return p->listenerId == listenerId; }, true);
}

void CCScriptEventDispatcher::removeScriptEventListenersByEvent(int event)
{
    removeWhere(m_scriptEventListeners, [=](CCScriptHandlePair* p) { return p->event == event; }, false);
}

void CCScriptEventDispatcher::removeScriptEventListenersByTag(int tag)
{
    removeWhere(m_scriptEventListeners, [=](CCScriptHandlePair* p) { return p->tag == tag; }, false);
}

void CCScriptEventDispatcher::removeAllScriptEventListeners()
{
    removeWhere(m_scriptEventListeners, [](CCScriptHandlePair*) { return true; }, false);
}

NS_CC_END
