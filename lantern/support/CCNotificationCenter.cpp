#include "support/CCNotificationCenter.h"

#include <cstring>

#include "cocoa/CCObjectHold.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

namespace {
CCNotificationCenter* s_sharedNotifCenter = nullptr;

bool sameName(CCNotificationObserver* observer, const char* name)
{
    return strcmp(observer->getName(), name ? name : "") == 0;
}
}  // namespace

CCNotificationCenter::CCNotificationCenter() : observers(CCArray::createWithCapacity(3)), m_pDelivering(nullptr)
{
    observers->retain();
}

CCNotificationCenter::~CCNotificationCenter()
{
    observers->release();
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter()
{
    if (!s_sharedNotifCenter)
    {
        s_sharedNotifCenter = new CCNotificationCenter();
    }
    return s_sharedNotifCenter;
}

void CCNotificationCenter::purgeNotificationCenter()
{
    CC_SAFE_RELEASE_NULL(s_sharedNotifCenter);
}

CCNotificationObserver* CCNotificationCenter::findObserver(CCObject* target, const char* name)
{
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(observers, obj)
    {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        if (observer->getTarget() == target && sameName(observer, name))
        {
            return observer;
        }
    }
    return nullptr;
}

void CCNotificationCenter::registerScriptObserver(CCObject* target, int handler, const char* name)
{
    if (CCNotificationObserver* existing = findObserver(target, name))
    {
        // The first registration stays; a refused handler is let go unless it is the kept one.
        CCScriptEngineProtocol* engine = ccScriptEngine();
        if (handler && handler != existing->getHandler() && engine)
        {
            engine->removeScriptHandler(handler);
        }
        return;
    }
    CCNotificationObserver* observer = new CCNotificationObserver(target, nullptr, name, nullptr);
    observer->setHandler(handler);
    observer->autorelease();
    observers->addObject(observer);
}

void CCNotificationCenter::unregisterScriptObserver(CCObject* target, const char* name)
{
    CCArray* toRemove = CCArray::createWithCapacity(observers->count());
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(observers, obj)
    {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        if (observer->getTarget() == target && sameName(observer, name))
        {
            toRemove->addObject(observer);
        }
    }
    observers->removeObjectsInArray(toRemove);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name)
{
    if (CCNotificationObserver* observer = findObserver(target, name))
    {
        observers->removeObject(observer);
    }
}

int CCNotificationCenter::removeAllObservers(CCObject* target)
{
    CCArray* toRemove = CCArray::create();
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(observers, obj)
    {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        if (observer->getTarget() == target)
        {
            toRemove->addObject(observer);
        }
    }
    observers->removeObjectsInArray(toRemove);
    return static_cast<int>(toRemove->count());
}

void CCNotificationCenter::postNotification(const char* name, CCObject* object)
{
    // Kept alive for the whole post, even when a handler purges the shared center.
    CCObjectHold holdSelf(this);
    CCArray* snapshot = CCArray::createWithCapacity(observers->count());
    snapshot->addObjectsFromArray(observers);
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(snapshot, obj)
    {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        if (!sameName(observer, name))
        {
            continue;
        }
        if (observer->getObject() && object && observer->getObject() != object)
        {
            continue;
        }
        if (observer->getHandler() != 0)
        {
            CCScriptEngineProtocol* engine = ccScriptEngine();
            if (engine)
            {
                // Saved and restored, so that a post from inside a handler nests; restored
                // also when a Lua error unwinds through the post.
                struct Restore
                {
                    CCNotificationObserver*& slot;
                    CCNotificationObserver* previous;
                    ~Restore() { slot = previous; }
                } restore{m_pDelivering, m_pDelivering};
                m_pDelivering = observer;
                engine->executeNotificationEvent(this, name, object);
            }
        }
        else
        {
            observer->performSelector(object);
        }
    }
}

void CCNotificationCenter::postNotification(const char* name)
{
    postNotification(name, nullptr);
}

int CCNotificationCenter::getObserverHandlerByName(const char* name)
{
    if (!name || name[0] == '\0')
    {
        return -1;
    }
    if (m_pDelivering && sameName(m_pDelivering, name))
    {
        return m_pDelivering->getHandler();
    }
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(observers, obj)
    {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        if (sameName(observer, name))
        {
            return observer->getHandler();
        }
    }
    return -1;
}

NS_CC_END
