#ifndef LANTERN_TESTS_SUPPORT_XVFBRUN_H
#define LANTERN_TESTS_SUPPORT_XVFBRUN_H

#include <sys/types.h>

#include <string>

namespace lantern {
namespace test {

/** How a test run again under a virtual X server went. */
enum class XvfbOutcome { Passed, Failed, Skipped };

/** "xvfb-run -n N -a -s ...": the search for a free display starts at a number of this process's
 *  own, so that runs started at once in parallel tests do not pick the same display (xvfb-run's
 *  search from its one default number races: the loser's clients meet the winner's server). The
 *  server has one screen of that size and does not reset when its last client leaves: a reset
 *  drops a client that connects meanwhile, so a player starting while xdotool polls would find
 *  no display. */
std::string xvfbRunCommand(const std::string& screen = "1280x1024");

/** Runs the tests of this binary that match the filter once more, under xvfb-run; skipped
 *  when xvfb-run is missing, when this is already that run, or when the run itself skipped.
 *  The run's output goes to output. Window tests call it when there is no display. */
XvfbOutcome rerunUnderXvfb(const std::string& gtestFilter, std::string* output);

/** A virtual X server of the test's own (on a display number the server picks), with a window
 *  manager when one is asked for, for tests that drive windows through the X server as a person
 *  does: xdotool's pointer and keys, the window manager's close, iconify and map. Both end with
 *  it. */
class VirtualDesktop
{
public:
    /** How the window manager gives the keyboard focus: to the window clicked, or to the window
     *  the pointer enters and keeps it there over the desktop (the window manager's own default). */
    enum class FocusModel { Click, Sloppy };

    explicit VirtualDesktop(bool windowManager, FocusModel focus = FocusModel::Click);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    /** Why the desktop cannot be had (a tool missing, a server that did not start), for a skip;
     *  empty once it runs. */
    const std::string& unavailable() const { return m_unavailable; }
    /** "DISPLAY=:N", for a command's environment. */
    std::string environment() const { return "DISPLAY=" + m_display; }

    /** Runs the shell command on this display, within the seconds (it is killed past them):
     *  its exit status (-1 when it did not exit in time); what it wrote to either stream in
     *  *output when given. */
    int run(const std::string& command, std::string* output = nullptr, double seconds = 20) const;
    /** The window of exactly that name once it shows, polled for up to the seconds; 0 when
     *  none showed. Every visible window's name is read: xdotool's name search misses some. */
    unsigned long waitForWindow(const std::string& name, double seconds) const;
    /** Once the window has the keyboard focus, within the seconds. */
    bool waitForFocus(unsigned long window, double seconds) const;
    /** The colour the server shows at a point of the window, as 0xRRGGBB; -1 when it can not be
     *  read (a point of the window that another window covers reads as that window). */
    long pixel(unsigned long window, int x, int y) const;

private:
    std::string m_display;
    std::string m_unavailable;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_configDir;
};

}  // namespace test
}  // namespace lantern

#endif
