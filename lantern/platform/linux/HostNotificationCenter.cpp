/*
 * Keeps registrations in the order they were added and calls the matching ones on the posting
 * thread. m_mutex guards the list, while each entry's own mutex guards its callback and its alive
 * flag. Posting and removal both collect shared pointers under m_mutex and release it before
 * locking an entry, so a callback may add, remove or post without deadlocking on the list.
 */
#include "platform/linux/HostNotificationCenter.h"

namespace lantern {
namespace host {

HostNotificationCenter& HostNotificationCenter::defaultCenter()
{
    static HostNotificationCenter center;
    return center;
}

void HostNotificationCenter::addObserver(const void* observer, const std::string& name,
                                         Callback callback, const void* object)
{
    // Calling an empty std::function would throw in the middle of a post.
    if (!callback)
        return;
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->name = name;
    entry->object = object;
    entry->callback = std::move(callback);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

void HostNotificationCenter::removeObserver(const void* observer)
{
    removeMatching(observer, nullptr);
}

void HostNotificationCenter::removeObserver(const void* observer, const std::string& name)
{
    removeMatching(observer, &name);
}

void HostNotificationCenter::removeMatching(const void* observer, const std::string* name)
{
    // These references keep the erased entries, and the mutexes locked below, in existence.
    std::vector<std::shared_ptr<Entry>> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();)
        {
            if ((*it)->observer == observer && (!name || (*it)->name == *name))
            {
                removed.push_back(*it);
                it = m_entries.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (auto& entry : removed)
    {
        // Waits for a call running on another thread; being recursive, the mutex lets a callback
        // remove its own observer.
        std::lock_guard<std::recursive_mutex> call(entry->callMutex);
        entry->alive = false;
    }
}

void HostNotificationCenter::postNotification(const std::string& name, const void* object)
{
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& entry : m_entries)
        {
            // A post with a null object reaches only the registrations that named no object.
            if ((entry->name.empty() || entry->name == name) && (!entry->object || entry->object == object))
                targets.push_back(entry);
        }
    }
    for (auto& entry : targets)
    {
        std::lock_guard<std::recursive_mutex> call(entry->callMutex);
        // The entry may have been removed since the snapshot, even by an earlier callback of this
        // loop.
        if (entry->alive)
            entry->callback(name, object);
    }
}

size_t HostNotificationCenter::observerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

}  // namespace host
}  // namespace lantern
