#ifndef LANTERN_PLATFORM_LINUX_HOSTMAINLOOP_H
#define LANTERN_PLATFORM_LINUX_HOSTMAINLOOP_H

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace lantern {
namespace host {

/** The process's main loop: pumps platform events, runs work posted from other threads and
 *  fires the frame timer once per n refreshes of a 60 Hz clock. Headless runs fire the timer
 *  on every turn without waiting, so a run of N frames takes no wall-clock time. */
class HostMainLoop
{
public:
    static constexpr double kRefreshRate = 60.0;

    static HostMainLoop& shared();

    /** Replaces the frame timer: fire runs once every interval refreshes (at least 1). */
    void setFrameTimer(std::function<void()> fire, int interval);
    void stopFrameTimer();
    bool hasFrameTimer() const { return static_cast<bool>(m_fire); }
    int frameInterval() const { return m_interval; }
    /** Times the frame timer has fired since the last reset(). */
    long framesFired() const { return m_framesFired; }

    /** Called at the start of every turn; returning false ends run(). */
    void setEventPump(std::function<bool()> pump) { m_pump = std::move(pump); }
    /** Thread-safe: runs task on the main loop's thread during its next turn. */
    void post(std::function<void()> task);

    /** Headless loops do not wait for the clock. */
    void setHeadless(bool headless) { m_headless = headless; }
    bool isHeadless() const { return m_headless; }
    /** A delta time every frame uses instead of the clock; 0 means "use the clock". */
    void setFixedDeltaTime(double seconds) { m_fixedDeltaTime = seconds > 0 ? seconds : 0; }
    double fixedDeltaTime() const { return m_fixedDeltaTime; }
    /** Without a fixed delta time, step each frame by the director's current animation
     *  interval instead of the clock. */
    void setStepByAnimationInterval(bool step) { m_stepByAnimationInterval = step; }
    /** The delta time of the next frame of a director whose animation interval is the one given:
     *  the fixed one, that interval, or 0 for the clock (an interval that is not positive too). */
    double frameDeltaTime(double animationInterval) const
    {
        if (m_fixedDeltaTime > 0) {
            return m_fixedDeltaTime;
        }
        return m_stepByAnimationInterval && animationInterval > 0 ? animationInterval : 0;
    }

    /** One turn: events, posted work, then the frame timer when it is due (always when
     *  headless). Returns false once a quit was requested. */
    bool turn();
    /** Turns until a quit is requested or, when maxFrames > 0, that many frames fired. */
    void run(long maxFrames = 0);
    /** Fires the frame timer once now, a quit asked or not (the last frame of an end the player
     *  makes); false when there is no timer. */
    bool fireFrameTimer();
    void requestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }
    /** Drops the timer, the pump, posted work and the counters. */
    void reset();

private:
    void runPosted();

    std::function<void()> m_fire;
    std::function<bool()> m_pump;
    int m_interval = 1;
    double m_nextDeadline = 0;
    long m_framesFired = 0;
    bool m_headless = false;
    std::atomic<bool> m_quit{false};  // set from signal handlers too
    double m_fixedDeltaTime = 0;
    bool m_stepByAnimationInterval = false;
    std::mutex m_postedMutex;
    std::vector<std::function<void()>> m_posted;
};

}  // namespace host
}  // namespace lantern

#endif
