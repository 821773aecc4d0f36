/*
 * Holds the parts of one registration and gives up the ones it owns on destruction: a copy of the
 * name and, through the script engine, the handler id. The target is a plain pointer, so it must
 * still be alive whenever performSelector runs with a selector set.
 */
#include "support/CCNotificationObserver.h"

#include <cstring>

#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

CCNotificationObserver::CCNotificationObserver(CCObject* pTarget, SEL_CallFuncO pSelector, const char* pName,
                                               CCObject* pObj)
    : target(pTarget), selector(pSelector), name(nullptr), object(pObj), handler(0)
{
    // A null name is stored as an empty string, so the center can pass getName to strcmp. The
    // extra byte, zeroed below, is the terminator.
    const size_t length = pName ? strlen(pName) : 0;
    name = new char[length + 1];
    memset(name, 0, length + 1);
    if (length > 0)
    {
        memcpy(name, pName, length);
    }
}

// The observer owns its script handler: the id goes with it, whichever way it is removed.
CCNotificationObserver::~CCNotificationObserver()
{
    delete[] name;
    // Handler 0 stands for none, and the engine is then not looked up.
    CCScriptEngineProtocol* engine = handler ? ccScriptEngine() : nullptr;
    if (engine)
    {
        engine->removeScriptHandler(handler);
    }
}

void CCNotificationObserver::performSelector(CCObject* sender)
{
    if (!target || !selector)
    {
        return;
    }
    (target->*selector)(sender ? sender : object);
}

CCObject* CCNotificationObserver::getTarget()
{
    return target;
}

SEL_CallFuncO CCNotificationObserver::getSelector()
{
    return selector;
}

char* CCNotificationObserver::getName()
{
    return name;
}

CCObject* CCNotificationObserver::getObject()
{
    return object;
}

int CCNotificationObserver::getHandler()
{
    return handler;
}

void CCNotificationObserver::setHandler(int var)
{
    handler = var;
}

NS_CC_END
