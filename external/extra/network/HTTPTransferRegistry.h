#ifndef LANTERN_EXTERNAL_EXTRA_NETWORK_HTTPTRANSFERREGISTRY_H
#define LANTERN_EXTERNAL_EXTRA_NETWORK_HTTPTRANSFERREGISTRY_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace lantern {
namespace extra {

/**
 * The transfer library's process-wide set-up, and the transfers whose workers still run.
 * The set-up happens once, on the main thread, before the first transfer handle exists; it joins
 * the shutdown registry, whose steps ask the running transfers to stop, await their workers for
 * a bounded time and tear the library down only when none is left.
 */
class HTTPTransferRegistry
{
public:
    /** Something a running transfer checks at each progress report. */
    using CancelFlag = std::atomic<int>;

    /** Sets the library up once; call on the main thread. */
    static void ensureGlobalInit();

    /** A worker starts; at shutdown, state is set from running to cancelled. */
    static void add(CancelFlag* state, int running, int cancelled);
    /** A worker ends (called by the worker before it reports its end). */
    static void remove(CancelFlag* state);

    /** Asks every running transfer to stop and waits up to the given seconds for their
     *  workers; true when none is left. */
    static bool cancelAllAndWait(double seconds);
    static size_t liveCount();

private:
    struct Entry
    {
        CancelFlag* state;
        int running;
        int cancelled;
    };
    struct Live
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Entry> entries;
    };
    // Never destroyed: a worker that outlives the wait at the end may still report its end.
    static Live& live();
    static void endLibrary();
};

}  // namespace extra
}  // namespace lantern

#endif
