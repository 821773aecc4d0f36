/*
 * Tracks running transfers by the address of their cancel flag, in one list under a mutex, so that
 * shutdown can stop them and wait. A flag must therefore stay valid from add() until remove()
 * returns.
 */
#include "external/extra/network/HTTPTransferRegistry.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include <curl/curl.h>

#include "support/ShutdownRegistry.h"

namespace lantern {
namespace extra {

HTTPTransferRegistry::Live& HTTPTransferRegistry::live()
{
    static Live* s_live = new Live();
    return *s_live;
}

void HTTPTransferRegistry::ensureGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        ShutdownRegistry::join(ShutdownRegistry::kWorkers, "HTTP transfers",
                               [] { cancelAllAndWait(ShutdownRegistry::kWorkerLimit); });
        ShutdownRegistry::join(ShutdownRegistry::kLibraries, "HTTP library", &HTTPTransferRegistry::endLibrary);
    });
}

void HTTPTransferRegistry::add(CancelFlag* state, int running, int cancelled)
{
    Live& l = live();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.entries.push_back(Entry{state, running, cancelled});
}

void HTTPTransferRegistry::remove(CancelFlag* state)
{
    Live& l = live();
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        l.entries.erase(std::remove_if(l.entries.begin(), l.entries.end(),
                                       [state](const Entry& e) { return e.state == state; }),
                        l.entries.end());
    }
    // Wakes cancelAllAndWait() after the lock is released, so the waiter can take the mutex at
    // once.
    l.changed.notify_all();
}

bool HTTPTransferRegistry::cancelAllAndWait(double seconds)
{
    Live& l = live();
    std::unique_lock<std::mutex> lock(l.mutex);
    for (const Entry& e : l.entries)
    {
        int expected = e.running;
        // Changes the flag only if it still holds the running value, so an outcome already stored
        // survives: with running 2 and cancelled 4, a 2 becomes 4 but a 3 stays 3.
        e.state->compare_exchange_strong(expected, e.cancelled, std::memory_order_acq_rel);
    }
    // Waiting releases the mutex, which remove() needs to empty the list. An empty list returns
    // true immediately.
    return l.changed.wait_for(lock, std::chrono::duration<double>(seconds), [&l] { return l.entries.empty(); });
}

size_t HTTPTransferRegistry::liveCount()
{
    Live& l = live();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.entries.size();
}

void HTTPTransferRegistry::endLibrary()
{
    // A worker that outlasted the wait may still be inside the library, so the teardown is then
    // skipped.
    if (liveCount() == 0)
    {
        curl_global_cleanup();
    }
}

}  // namespace extra
}  // namespace lantern
