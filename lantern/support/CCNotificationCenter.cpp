/*
 * Keeps script observers in two indexes, by name for delivery and by target and name for lookup
 * and removal, and calls them when a name is posted. Both indexes point at the same observer, for
 * which the center holds one reference, so a change to one index must be matched in the other;
 * forget does that for removals. A post copies the observers of its name into an array, then walks
 * that array, with m_pDelivering recording whose handler is due. The shared center is made on
 * first use, and again after a purge.
 */
#include "support/CCNotificationCenter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "cocoa/CCDeferredRelease.h"
#include "cocoa/CCObjectHold.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

namespace {
CCNotificationCenter* s_sharedNotifCenter = nullptr;

// A null name and an empty one share a key, so an observer registered with null also hears a post
// of "". Building a std::string straight from null would be undefined.
std::string nameKey(const char* name)
{
    return name ? name : "";
}
}  // namespace

CCNotificationCenter::CCNotificationCenter() : m_pDelivering(nullptr)
{
}

CCNotificationCenter::~CCNotificationCenter()
{
    // Last registered first, as an array of them would go.
    std::vector<std::pair<uint64_t, CCNotificationObserver*>> all;
    all.reserve(m_byTarget.size());
    for (const auto& entry : m_byTarget)
    {
        all.emplace_back(entry.second.order, entry.second.observer);
    }
    // The order numbers are distinct, so the pointers in the pairs never decide the sort.
    std::sort(all.begin(), all.end());
    // The maps hold plain pointers, so clearing them releases nothing. It comes first so that code
    // run by a release finds no observer that is already gone.
    m_byTarget.clear();
    m_byName.clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        it->second->release();
    }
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
    // The macro also nulls the pointer, so the next sharedNotificationCenter call makes a new
    // center without observers.
    CC_SAFE_RELEASE_NULL(s_sharedNotifCenter);
}

CCNotificationObserver* CCNotificationCenter::findObserver(CCObject* target, const char* name)
{
    auto it = m_byTarget.find(TargetKey(target, nameKey(name)));
    return it == m_byTarget.end() ? nullptr : it->second.observer;
}

CCNotificationObserver* CCNotificationCenter::forget(std::map<TargetKey, Registration>::iterator it)
{
    CCNotificationObserver* observer = it->second.observer;
    // The name is read from the entry's own key, so the entry in m_byTarget has to be erased last.
    auto named = m_byName.find(it->first.second);
    if (named != m_byName.end())
    {
        named->second.erase(it->second.order);
        // An empty list must not stay behind: getObserverHandlerByName dereferences begin() of the
        // list it finds.
        if (named->second.empty())
        {
            m_byName.erase(named);
        }
    }
    m_byTarget.erase(it);
    return observer;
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
    // The reference from new goes to the autorelease pool; the retain is the center's own, the one
    // forget hands to its caller.
    observer->autorelease();
    observer->retain();
    // The counter grows with every registration, so a name's map iterates in registration order
    // even with gaps: after 0, 1 and 2, removing 1 leaves 0, then 2.
    const uint64_t order = m_nextOrder++;
    m_byName[nameKey(name)].emplace(order, observer);
    m_byTarget.emplace(TargetKey(target, nameKey(name)), Registration{order, observer});
}

void CCNotificationCenter::unregisterScriptObserver(CCObject* target, const char* name)
{
    auto it = m_byTarget.find(TargetKey(target, nameKey(name)));
    if (it != m_byTarget.end())
    {
        CCDeferredRelease::release(forget(it));
    }
}

// Takes the same steps as unregisterScriptObserver, since a target has at most one observer per
// name.
void CCNotificationCenter::removeObserver(CCObject* target, const char* name)
{
    auto it = m_byTarget.find(TargetKey(target, nameKey(name)));
    if (it != m_byTarget.end())
    {
        CCDeferredRelease::release(forget(it));
    }
}

int CCNotificationCenter::removeAllObservers(CCObject* target)
{
    // The target's registrations are together in the index, from its empty name on.
    int removed = 0;
    for (auto it = m_byTarget.lower_bound(TargetKey(target, std::string()));
         it != m_byTarget.end() && it->first.first == target;)
    {
        // Taken before forget erases the entry, which invalidates that iterator but not its
        // neighbour.
        auto next = std::next(it);
        CCDeferredRelease::release(forget(it));
        ++removed;
        it = next;
    }
    return removed;
}

void CCNotificationCenter::postNotification(const char* name, CCObject* object)
{
    // Kept alive for the whole post, even when a handler purges the shared center.
    CCObjectHold holdSelf(this);
    auto named = m_byName.find(nameKey(name));
    if (named == m_byName.end())
    {
        return;
    }
    // Copied before the first call, because a handler may register or unregister and so change or
    // erase the map behind named. The array retains its elements, so an observer removed during
    // the post outlives its turn.
    CCArray* snapshot = CCArray::createWithCapacity(static_cast<unsigned int>(named->second.size()));
    for (const auto& entry : named->second)
    {
        snapshot->addObject(entry.second);
    }
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(snapshot, obj)
    {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        // The filter applies when both sides name an object; a null on either side lets the
        // notification through.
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
                    CCNotificationObserver* previous;  // weak: a guard on the stack of the object's own call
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
    // With handlers 7 and 9 registered in that order under one name, the answer is 7 during the
    // first delivery and 9 during the second; outside a delivery it is 7.
    if (m_pDelivering && strcmp(m_pDelivering->getName(), name) == 0)
    {
        return m_pDelivering->getHandler();
    }
    auto named = m_byName.find(name);
    return named == m_byName.end() ? -1 : named->second.begin()->second->getHandler();
}

NS_CC_END
