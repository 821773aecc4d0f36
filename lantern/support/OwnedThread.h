#ifndef LANTERN_SUPPORT_OWNEDTHREAD_H
#define LANTERN_SUPPORT_OWNEDTHREAD_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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
    ~OwnedThread();

    OwnedThread(OwnedThread&& other) noexcept;
    OwnedThread& operator=(OwnedThread&& other) noexcept;
    OwnedThread(const OwnedThread&) = delete;
    OwnedThread& operator=(const OwnedThread&) = delete;

    bool joinable() const { return m_thread.joinable(); }
    std::thread::id get_id() const { return m_thread.get_id(); }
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
    // Shared with the thread, which may outlive this object once let go.
    std::shared_ptr<End> m_end;
    std::thread m_thread;
};

}  // namespace lantern

#endif
