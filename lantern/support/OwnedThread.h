#ifndef LANTERN_SUPPORT_OWNEDTHREAD_H
#define LANTERN_SUPPORT_OWNEDTHREAD_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace lantern {

/** A worker thread its owner joins, with a bounded join for the end of the process. Moves like
 *  std::thread; destroying or assigning over a joinable one joins it first. */
class OwnedThread
{
public:
    OwnedThread() noexcept = default;
    /** Starts the body on a new thread, named `what` in log lines; throws std::system_error as
     *  std::thread does. */
    OwnedThread(const char* what, std::function<void()> body);
    /** The same with a stack of that many bytes instead of the system's default (8 MiB of
     *  address space, usually). */
    OwnedThread(const char* what, size_t stackBytes, std::function<void()> body);
    ~OwnedThread();

    OwnedThread(OwnedThread&& other) noexcept;
    OwnedThread& operator=(OwnedThread&& other) noexcept;
    OwnedThread(const OwnedThread&) = delete;
    OwnedThread& operator=(const OwnedThread&) = delete;

    bool joinable() const { return m_joinable; }
    std::thread::id get_id() const { return m_joinable ? std::thread::id(m_thread) : std::thread::id(); }
    /** True once the body has returned (or when no thread runs). */
    bool ended() const;
    void join();
    /** Waits up to the seconds for the body to end; true once it has. */
    bool awaitEnd(double seconds) const;
    /** Joins when the body ends within the seconds; otherwise logs that the worker is left
     *  running, lets it go and returns false. */
    bool joinWithin(double seconds);

    /** Waits up to the seconds, in all, for every owned thread whose body still runs; logs each
     *  one left running. False when any is. */
    static bool awaitRunning(double seconds);
    /** How many threads joinWithin let go still run their body. Their owner's services must stay
     *  while this is not zero: the director's end skips its purges then. */
    static unsigned int letGoRunning();

private:
    struct End
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
        const char* what = "";
        std::atomic<bool> letGo{false};  // set once joinWithin gave up on the body
    };
    struct Start
    {
        std::shared_ptr<End> end;
        std::function<void()> body;
    };
    /** The new thread's entry: runs the body of the Start it takes, then marks its end. */
    static void* run(void* start);

    // Shared with the thread, which may outlive this object once let go.
    std::shared_ptr<End> m_end;
    pthread_t m_thread{};
    bool m_joinable = false;
};

}  // namespace lantern

#endif
