/*
 * Keeps a process-wide list of named shutdown steps, run in stage order, and a set of short-lived
 * workers. Steps run from a copy of the list taken under the mutex, so a step may itself call join
 * or startWorker without deadlock. After the steps, shutDown waits for the threads still running
 * and joins or lets go of the registry's workers.
 */
#include "support/ShutdownRegistry.h"

#include <mutex>
#include <utility>
#include <vector>

#include "support/OwnedThread.h"

namespace lantern {

namespace {

struct Entry
{
    ShutdownRegistry::Stage stage;
    std::string name;
    std::function<void()> step;
};

struct Steps
{
    std::mutex mutex;
    std::vector<Entry> entries;
    std::vector<OwnedThread> workers;
};

// Never destroyed: an object may join during static destruction.
Steps& steps()
{
    static Steps* s = new Steps();
    return *s;
}

std::vector<Entry> ordered()
{
    Steps& s = steps();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<Entry> out;
    // One pass per stage keeps the join order within it: A in kPools, B in kConnections and C in
    // kPools come out as B, A, C.
    for (int stage = 0; stage < ShutdownRegistry::kStageCount; ++stage)
    {
        for (const Entry& e : s.entries)
        {
            if (e.stage == stage)
            {
                out.push_back(e);
            }
        }
    }
    return out;
}

}  // namespace

const double ShutdownRegistry::kWorkerLimit = 2.0;

void ShutdownRegistry::join(Stage stage, const std::string& name, std::function<void()> step)
{
    Steps& s = steps();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const Entry& e : s.entries)
    {
        if (e.name == name)
        {
            return;
        }
    }
    s.entries.push_back(Entry{stage, name, std::move(step)});
}

void ShutdownRegistry::startWorker(const char* what, std::function<void()> body)
{
    OwnedThread worker(what, std::move(body));
    Steps& s = steps();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Goes backwards so that an erase does not shift entries still to be checked. Erasing joins
    // the thread, which is why only workers whose body has returned are dropped.
    for (size_t i = s.workers.size(); i-- > 0;)
    {
        if (s.workers[i].ended())
        {
            s.workers.erase(s.workers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    s.workers.push_back(std::move(worker));
}

void ShutdownRegistry::shutDown()
{
    // Steps may join others (a step that makes an object of another kind): run until none is new.
    std::vector<std::string> done;
    for (bool ran = true; ran;)
    {
        ran = false;
        for (const Entry& e : ordered())
        {
            bool seen = false;
            for (const std::string& name : done)
            {
                seen = seen || name == e.name;
            }
            if (!seen)
            {
                // Steps are remembered by name because positions shift when a step joins another.
                // If a kPools step adds a kWorkers one, the new step runs next, before the
                // remaining pools.
                done.push_back(e.name);
                e.step();
                ran = true;
                break;  // the order again, from the first step not run
            }
        }
    }
    OwnedThread::awaitRunning(kWorkerLimit);
    std::vector<OwnedThread> workers;
    {
        Steps& s = steps();
        std::lock_guard<std::mutex> lock(s.mutex);
        workers.swap(s.workers);
    }
    for (OwnedThread& worker : workers)
    {
        // The time limit was already spent in awaitRunning, so zero only asks whether the body has
        // ended. Workers that have not are detached here; otherwise the vector's destructor would
        // join them without any limit.
        worker.joinWithin(0);
    }
}

void ShutdownRegistry::runStage(Stage stage)
{
    for (const Entry& e : ordered())
    {
        if (e.stage == stage)
        {
            e.step();
        }
    }
}

std::string ShutdownRegistry::describe()
{
    std::string out;
    for (const Entry& e : ordered())
    {
        out += (out.empty() ? "" : ", ") + e.name;
    }
    return out;
}

}  // namespace lantern
