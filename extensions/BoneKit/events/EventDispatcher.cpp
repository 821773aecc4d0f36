/*
 * Keeps a list of listeners for each event type and runs the matching list on dispatch.
 */
#include "extensions/BoneKit/events/EventDispatcher.h"

#include "extensions/BoneKit/events/Event.h"

namespace boneKit {

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener, const std::string& key)
{
    _listeners[type].emplace_back(listener, key);
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    // A type is present only with at least one listener, since lists are created by adding and
    // erased whole.
    return _listeners.find(type) != _listeners.end();
}

void EventDispatcher::removeEventListener(const std::string& type)
{
    _listeners.erase(type);
}

void EventDispatcher::removeAllEventListener()
{
    _listeners.clear();
}

void EventDispatcher::dispatchEvent(Event* event)
{
    const auto found = _listeners.find(event->getType());
    if (found != _listeners.end())
    {
        // A snapshot: listeners may change the registry while they run.
        const std::vector<Entry> entries = found->second;
        for (const Entry& entry : entries)
        {
            entry.first(event);
        }
    }
    // Runs with no listeners too, so a caller must not use the event afterwards unless it retained
    // it.
    event->release();
}

}  // namespace boneKit
