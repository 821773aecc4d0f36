/*
 * Runs the process as a series of turns, each pumping platform events, draining work queued by
 * other threads and then firing the frame timer if it is due. The posted queue has a mutex and the
 * quit flag is atomic; the timer, the pump and the deadline have no lock, so they belong to the
 * loop's own thread.
 */
#include "platform/linux/HostMainLoop.h"

#include <chrono>
#include <thread>

#include "platform/CCTime.h"

namespace lantern {
namespace host {

HostMainLoop& HostMainLoop::shared()
{
    static HostMainLoop loop;
    return loop;
}

void HostMainLoop::setFrameTimer(std::function<void()> fire, int interval)
{
    m_fire = std::move(fire);
    // Clamped so that the step is never zero: an interval of 2 gives 2 / 60, about 33.3 ms between
    // frames.
    m_interval = interval < 1 ? 1 : interval;
    m_nextDeadline = CCTime::monotonicSeconds() + m_interval / kRefreshRate;
}

void HostMainLoop::stopFrameTimer()
{
    m_fire = nullptr;
}

void HostMainLoop::post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back(std::move(task));
}

void HostMainLoop::runPosted()
{
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        tasks.swap(m_posted);
    }
    // The mutex is released by now, so a task may itself call post(); what it adds waits for the
    // next turn.
    for (auto& task : tasks) {
        task();
    }
}

bool HostMainLoop::turn()
{
    if (m_pump && !m_pump()) {
        m_quit = true;
    }
    runPosted();
    if (m_quit || !m_fire) {
        return !m_quit;
    }
    if (!m_headless) {
        double now = CCTime::monotonicSeconds();
        // Too early: sleep off the remainder and return without firing, so that events and posted
        // work get another turn before the frame.
        if (now < m_nextDeadline) {
            std::this_thread::sleep_for(std::chrono::duration<double>(m_nextDeadline - now));
            return !m_quit;
        }
        double step = m_interval / kRefreshRate;
        // Counting from the old deadline keeps the average rate: a frame 3 ms late still leaves
        // the next due about 13.7 ms later.
        m_nextDeadline += step;
        if (m_nextDeadline < now) {
            m_nextDeadline = now + step;  // fell behind: do not fire a burst to catch up
        }
    }
    fireFrameTimer();
    return !m_quit;
}

bool HostMainLoop::fireFrameTimer()
{
    if (!m_fire)
    {
        return false;
    }
    // Copy: the callback may replace or stop the timer.
    std::function<void()> fire = m_fire;
    ++m_framesFired;
    fire();
    return true;
}

void HostMainLoop::run(long maxFrames)
{
    while (!m_quit) {
        // The count runs from the last reset(), not from this call.
        if (maxFrames > 0 && m_framesFired >= maxFrames) {
            break;
        }
        if (!turn()) {
            break;
        }
        if (m_headless && !m_fire) {
            // Nothing will ever fire: avoid spinning through a headless run.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

void HostMainLoop::reset()
{
    m_fire = nullptr;
    m_pump = nullptr;
    m_interval = 1;
    m_framesFired = 0;
    m_quit = false;
    m_fixedDeltaTime = 0;
    m_stepByAnimationInterval = false;
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.clear();
}

}  // namespace host
}  // namespace lantern
