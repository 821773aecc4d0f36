#ifndef LANTERN_SUPPORT_CCNOTIFICATIONCENTER_H
#define LANTERN_SUPPORT_CCNOTIFICATIONCENTER_H

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "cocoa/CCArray.h"
#include "support/CCNotificationObserver.h"

NS_CC_BEGIN

/** Broadcasts named events to observers, in registration order. Script observers are called
 *  through the script engine's executeNotificationEvent; the engine learns which observer's
 *  handler to call from getObserverHandlerByName. */
class CCNotificationCenter : public CCObject
{
public:
    CCNotificationCenter();
    ~CCNotificationCenter();

    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    /** Adds a script observer; a second registration of the same target and name changes nothing. */
    void registerScriptObserver(CCObject* target, int handler, const char* name);
    /** Removes every observer of this target and name. */
    void unregisterScriptObserver(CCObject* target, const char* name);
    /** Removes the first observer of this target and name. */
    void removeObserver(CCObject* target, const char* name);
    /** Removes every observer of the target; returns how many. */
    int removeAllObservers(CCObject* target);

    /** Delivers to the observers of name over a snapshot: observers added during the post hear the
     *  next one, observers removed during it are still called in this one. */
    void postNotification(const char* name, CCObject* object);
    void postNotification(const char* name);

    /** While a script observer of name is being delivered to: that observer's handler, so that
     *  several script observers of one name each reach their own handler. Otherwise the handler of
     *  the first observer of name. -1 for a null or empty name or when no observer has it. */
    int getObserverHandlerByName(const char* name);

private:
    using TargetKey = std::pair<CCObject*, std::string>;
    struct Registration
    {
        uint64_t order;
        CCNotificationObserver* observer;  // owning
    };

    // The observer of this target under this name, or null.
    CCNotificationObserver* findObserver(CCObject* target, const char* name);
    /** Takes a registration out of both indexes; the caller gives up the center's reference. */
    CCNotificationObserver* forget(std::map<TargetKey, Registration>::iterator it);

    // The observers (retained), by name in the order of registration, and by target and name
    // (one at most: registration refuses a second).
    std::unordered_map<std::string, std::map<uint64_t, CCNotificationObserver*>> m_byName;
    std::map<TargetKey, Registration> m_byTarget;
    uint64_t m_nextOrder = 0;
    // The script observer whose handler the engine is being asked to call, or null.
    CCNotificationObserver* m_pDelivering;  // weak: the observer being called, held for the call
};

NS_CC_END

#endif
