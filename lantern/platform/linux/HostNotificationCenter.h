#ifndef LANTERN_PLATFORM_LINUX_HOSTNOTIFICATIONCENTER_H
#define LANTERN_PLATFORM_LINUX_HOSTNOTIFICATIONCENTER_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lantern {
namespace host {

/** The host's default notification center: named notifications with an optional sender
 *  object, for the platform-side services (audio, application life cycle). Thread-safe: any
 *  thread may add, remove and post. Observers are called on the posting thread, in the order
 *  they were added, outside the center's lock. An observer that must touch the engine or Lua
 *  and may hear a notification posted off the main thread hands its work to the main loop
 *  (HostMainLoop::post). Once removeObserver returns, that observer is not called again and no
 *  call of it is still running on another thread. */
class HostNotificationCenter
{
public:
    /** Called with the notification's name and sender object. */
    using Callback = std::function<void(const std::string& name, const void* object)>;

    static HostNotificationCenter& defaultCenter();

    /** observer is only a key for removal. An empty name hears every name; a null object
     *  hears every sender, else only posts from that sender. */
    void addObserver(const void* observer, const std::string& name, Callback callback,
                     const void* object = nullptr);
    /** Removes every registration of observer. */
    void removeObserver(const void* observer);
    /** Removes the registrations of observer for name. */
    void removeObserver(const void* observer, const std::string& name);
    void postNotification(const std::string& name, const void* object = nullptr);

    /** Registrations currently held. */
    size_t observerCount() const;

private:
    struct Entry
    {
        const void* observer;
        std::string name;
        const void* object;
        Callback callback;
        // Held while the callback runs, so a removal waits for calls on other threads.
        std::recursive_mutex callMutex;
        bool alive = true;
    };

    void removeMatching(const void* observer, const std::string* name);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

}  // namespace host
}  // namespace lantern

#endif
