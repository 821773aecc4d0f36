#include "external/extra/network/HTTPTransferRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include <curl/curl.h>

namespace lantern {
namespace extra {

std::mutex HTTPTransferRegistry::s_mutex;
std::condition_variable HTTPTransferRegistry::s_changed;
std::vector<HTTPTransferRegistry::Entry> HTTPTransferRegistry::s_live;

namespace {
// How long process exit waits for running transfers to notice their cancellation.
const double kExitWaitSeconds = 3.0;
}  // namespace

void HTTPTransferRegistry::ensureGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::atexit(&HTTPTransferRegistry::atExit);
    });
}

void HTTPTransferRegistry::add(CancelFlag* state, int running, int cancelled)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_live.push_back(Entry{state, running, cancelled});
}

void HTTPTransferRegistry::remove(CancelFlag* state)
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_live.erase(std::remove_if(s_live.begin(), s_live.end(), [state](const Entry& e) { return e.state == state; }),
                     s_live.end());
    }
    s_changed.notify_all();
}

bool HTTPTransferRegistry::cancelAllAndWait(double seconds)
{
    std::unique_lock<std::mutex> lock(s_mutex);
    for (const Entry& e : s_live)
    {
        int expected = e.running;
        e.state->compare_exchange_strong(expected, e.cancelled, std::memory_order_acq_rel);
    }
    return s_changed.wait_for(lock, std::chrono::duration<double>(seconds), [] { return s_live.empty(); });
}

size_t HTTPTransferRegistry::liveCount()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_live.size();
}

void HTTPTransferRegistry::atExit()
{
    if (cancelAllAndWait(kExitWaitSeconds))
    {
        curl_global_cleanup();
    }
}

}  // namespace extra
}  // namespace lantern
