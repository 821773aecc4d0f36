#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_EVENTDISPATCHER_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_EVENTDISPATCHER_H

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace boneKit {

class Event;

/** Listeners by event type, called in registration order. */
class EventDispatcher
{
public:
    typedef std::function<void(Event*)> Listener;
    /** A listener and the key stored with it (never read here). */
    typedef std::pair<Listener, std::string> Entry;

    EventDispatcher() {}
    ~EventDispatcher() {}

    void addEventListener(const std::string& type, const Listener& listener, const std::string& key);
    bool hasEventListener(const std::string& type) const;
    /** Removes every listener of the type. */
    void removeEventListener(const std::string& type);
    void removeAllEventListener();
    /** Calls the type's listeners with the event, then gives up the event's reference (a
     *  listener that retained it keeps it alive). Listeners added or removed during the call
     *  take effect from the next dispatch. */
    void dispatchEvent(Event* event);

private:
    std::map<std::string, std::vector<Entry>> _listeners;
};

}  // namespace boneKit

#endif
