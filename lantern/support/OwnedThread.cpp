/*
 * Runs a body on a pthread and lets its owner, or the whole process at shutdown, wait for the end
 * of that body for a limited time. Each thread shares an End record with its OwnedThread, and a
 * process-wide list holds the records of threads not yet finished. The thread itself marks the
 * record ended, wakes the waiters and then leaves the list. A thread that overstays joinWithin is
 * detached, and its record lives on through the shared pointers.
 */
#include "support/OwnedThread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/CCCommon.h"

namespace lantern {

namespace {

// The End records are held as shared_ptr<void> because End is private to OwnedThread and cannot be
// named here; the static members cast them back.
struct Running
{
    std::mutex mutex;
    std::vector<std::shared_ptr<void>> ends;
};

// Never destroyed: a thread let go at the end may still finish while the exit handlers run.
Running& running()
{
    static Running* r = new Running();
    return *r;
}

void logLeft(const char* what, double seconds)
{
    CCLog("%s: the worker did not end within %g s at shutdown; it is left running", what, seconds);
}

}  // namespace

OwnedThread::OwnedThread(const char* what, std::function<void()> body)
    : OwnedThread(what, 0, std::move(body))
{
}

OwnedThread::OwnedThread(const char* what, size_t stackBytes, std::function<void()> body)
    : m_end(std::make_shared<End>())
{
    m_end->what = what;
    Running& r = running();
    {
        // The record is listed before the thread exists. A short body could otherwise finish and
        // remove itself first, and the entry added afterwards would never leave the list.
        std::lock_guard<std::mutex> lock(r.mutex);
        r.ends.push_back(m_end);
    }
    std::unique_ptr<Start> start(new Start{m_end, std::move(body)});
    pthread_attr_t attr;
    int error = pthread_attr_init(&attr);
    if (error == 0 && stackBytes > 0)
    {
        error = pthread_attr_setstacksize(&attr, stackBytes);
    }
    if (error == 0)
    {
        error = pthread_create(&m_thread, &attr, &OwnedThread::run, start.get());
        pthread_attr_destroy(&attr);
    }
    if (error != 0)
    {
        {
            // No thread will run to remove this record, and awaitRunning would wait its full time
            // for it.
            std::lock_guard<std::mutex> lock(r.mutex);
            r.ends.erase(std::remove(r.ends.begin(), r.ends.end(), m_end), r.ends.end());
        }
        m_end.reset();
        throw std::system_error(error, std::generic_category(), "OwnedThread");
    }
    // From here the new thread owns the Start and frees it in run; on the throw above, the
    // unique_ptr still does.
    start.release();
    m_joinable = true;
}

void* OwnedThread::run(void* arg)
{
    const std::unique_ptr<Start> start(static_cast<Start*>(arg));
    start->body();
    const std::shared_ptr<End>& end = start->end;
    {
        std::lock_guard<std::mutex> lock(end->mutex);
        end->ended = true;
    }
    end->changed.notify_all();
    Running& r = running();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.ends.erase(std::remove(r.ends.begin(), r.ends.end(), end), r.ends.end());
    return nullptr;
}

OwnedThread::~OwnedThread()
{
    join();
}

OwnedThread::OwnedThread(OwnedThread&& other) noexcept
    : m_end(std::move(other.m_end))
    , m_thread(other.m_thread)
    , m_joinable(other.m_joinable)
{
    other.m_joinable = false;
}

OwnedThread& OwnedThread::operator=(OwnedThread&& other) noexcept
{
    if (this != &other)
    {
        // The current thread has to be joined before its handle is overwritten, or nothing could
        // join it later.
        join();
        m_end = std::move(other.m_end);
        m_thread = other.m_thread;
        m_joinable = other.m_joinable;
        other.m_joinable = false;
    }
    return *this;
}

bool OwnedThread::ended() const
{
    if (!m_end)
    {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_end->mutex);
    return m_end->ended;
}

void OwnedThread::join()
{
    if (m_joinable)
    {
        // Cleared first, so that a later join or the destructor does not join the same handle
        // twice.
        m_joinable = false;
        pthread_join(m_thread, nullptr);
    }
}

bool OwnedThread::awaitEnd(double seconds) const
{
    if (!m_end)
    {
        return true;
    }
    std::unique_lock<std::mutex> lock(m_end->mutex);
    return m_end->changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_end->ended; });
}

bool OwnedThread::joinWithin(double seconds)
{
    if (!m_joinable)
    {
        return true;
    }
    if (!awaitEnd(seconds))
    {
        logLeft(m_end->what, seconds);
        // Marks the record for letGoRunning, which counts only threads given up here. Clearing
        // m_joinable keeps the destructor from blocking on the detached thread.
        m_end->letGo = true;
        m_joinable = false;
        pthread_detach(m_thread);
        return false;
    }
    join();
    return true;
}

bool OwnedThread::awaitRunning(double seconds)
{
    // Waits on a copy, since run needs the list's mutex to remove its record. The copied pointers
    // also keep each End alive during the wait.
    std::vector<std::shared_ptr<void>> ends;
    {
        Running& r = running();
        std::lock_guard<std::mutex> lock(r.mutex);
        ends = r.ends;
    }
    // One deadline serves the whole list: with a limit of 2 seconds and three stuck threads the
    // wait is about 2 seconds, not 6.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool all = true;
    for (const std::shared_ptr<void>& item : ends)
    {
        End* end = static_cast<End*>(item.get());
        std::unique_lock<std::mutex> lock(end->mutex);
        if (!end->changed.wait_until(lock, deadline, [end] { return end->ended; }))
        {
            logLeft(end->what, seconds);
            all = false;
        }
    }
    return all;
}

unsigned int OwnedThread::letGoRunning()
{
    Running& r = running();
    std::lock_guard<std::mutex> lock(r.mutex);
    unsigned int count = 0;
    for (const std::shared_ptr<void>& item : r.ends)
    {
        End* end = static_cast<End*>(item.get());
        if (end->letGo)
        {
            // The list's mutex is held while the record's is taken. That cannot deadlock with run,
            // which releases the record's mutex before it locks the list.
            std::lock_guard<std::mutex> endLock(end->mutex);
            count += end->ended ? 0 : 1;  // it may not have left the list yet
        }
    }
    return count;
}

}  // namespace lantern
