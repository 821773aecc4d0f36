/*
 * Gives tests an X display in two ways. rerunUnderXvfb starts this same test binary again under
 * xvfb-run and turns the child's exit status and output into an outcome. VirtualDesktop instead
 * starts its own server, and a window manager if asked, then drives them from the test through
 * shell tools and Xlib. Its constructor reports failure by setting m_unavailable and returning
 * early; the other methods rely on m_display, which is set only once the server has reported its
 * number. The destructor ends whatever was started.
 */
#include "support/XvfbRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lantern {
namespace test {

// The first display number tried depends on the process, so that tests running side by side seldom
// start at the same one. Process 12345 gives 12345 % 8000 = 4345, times 4 plus 1000 = 18380; the
// range is 1000 to 32996, in steps of 4.
std::string xvfbRunCommand(const std::string& screen)
{
    // -a after -n: xvfb-run reads its options in order, and -a searches from the number set so far.
    return "xvfb-run -n " + std::to_string(1000 + (getpid() % 8000) * 4) + " -a -s '-screen 0 " + screen
           + "x24 -noreset'";
}

XvfbOutcome rerunUnderXvfb(const std::string& gtestFilter, std::string* output)
{
    output->clear();
    // The variable is set on the command line below, so finding it means this is already the
    // child; skipping here keeps it from starting itself over and over.
    if (std::getenv("LANTERN_UNDER_XVFB") || std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        *output = "no display and no xvfb-run";
        return XvfbOutcome::Skipped;
    }
    char buf[4096];
    // readlink adds no terminating null, so the path is later built from buf and the length n.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        *output = "cannot find this test binary";
        return XvfbOutcome::Failed;
    }
    std::string cmd = "LANTERN_UNDER_XVFB=1 " + xvfbRunCommand() + " " + std::string(buf, static_cast<size_t>(n))
                      + " --gtest_filter='" + gtestFilter + "' 2>&1";
    FILE* child = popen(cmd.c_str(), "r");
    if (!child) {
        *output = "cannot start xvfb-run";
        return XvfbOutcome::Failed;
    }
    char chunk[4096];
    // Reads to the end before pclose, since a child with a full pipe would block and never exit.
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, child)) > 0;) {
        output->append(chunk, got);
    }
    const int status = pclose(child);
    if (status != 0) {
        return XvfbOutcome::Failed;
    }
    // A skip in the child is this test's skip, not a pass.
    return output->find("[  SKIPPED ]") != std::string::npos ? XvfbOutcome::Skipped : XvfbOutcome::Passed;
}

namespace {

// How long the server and the window manager have to come up, and to end.
const double kStartSeconds = 15;
const double kEndSeconds = 3;
const int kPollMilliseconds = 50;

// Makes one shell word of any text: a single quote closes the quoting, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s)
{
    std::string quoted = "'";
    for (char c : s)
    {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool hasCommand(const char* name)
{
    return std::system(("command -v " + std::string(name) + " > /dev/null 2>&1").c_str()) == 0;
}

// Starts the program with its arguments (on that display, when one is given), its output to
// /dev/null and the descriptor `keep` left open for it; -1 when it cannot be started. Everything
// the child needs is made before the fork: a test may have threads of its own.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, int keep)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
    {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
    {
        // An inherited DISPLAY is dropped when a new one is given, so that the program finds just
        // one entry.
        if (display.empty() || std::string(*v).compare(0, 8, "DISPLAY=") != 0)
        {
            variables.push_back(*v);
        }
    }
    if (!display.empty())
    {
        variables.push_back("DISPLAY=" + display);
    }
    std::vector<char*> env;
    for (std::string& variable : variables)
    {
        env.push_back(&variable[0]);
    }
    env.push_back(nullptr);
    const pid_t pid = fork();
    // Taken by the parent and also on a failed fork, where pid is -1.
    if (pid != 0)
    {
        return pid;
    }
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // Without this the program would inherit the test's open descriptors, and a pipe whose write
    // end it held would not reach its end. With keep at -1, everything from 3 to 1023 is closed.
    for (int fd = 3; fd < 1024; ++fd)
    {
        if (fd != keep)
        {
            close(fd);
        }
    }
    execvpe(args[0], args.data(), env.data());
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied
    // from the test process.
    _exit(127);
}

// Ends a process this desktop started: SIGTERM, then SIGKILL when it has not ended in time.
void end(pid_t pid)
{
    // kill would take 0 as the caller's whole process group and -1 as every process it may signal.
    if (pid <= 0)
    {
        return;
    }
    kill(pid, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kEndSeconds);
    // waitpid returns 0 while the process still runs; once it has ended, the same call also reaps
    // it.
    while (waitpid(pid, nullptr, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > until)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Polls until done() holds, for up to the seconds.
template <typename Done> bool pollFor(double seconds, Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the time, so it runs at least once even with a limit of 0. A
    // slow condition can overrun the limit, as it is not interrupted.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
    return true;
}

}  // namespace

VirtualDesktop::VirtualDesktop(bool windowManager, FocusModel focus)
{
    std::vector<const char*> tools = {"Xvfb", "xdotool"};
    if (windowManager)
    {
        tools.insert(tools.end(), {"jwm", "wmctrl"});
    }
    for (const char* tool : tools)
    {
        if (!hasCommand(tool))
        {
            m_unavailable = std::string("no ") + tool;
            return;
        }
    }
    // The server writes the display number it took to the descriptor once it takes clients.
    int fds[2];
    if (pipe(fds) != 0)
    {
        m_unavailable = "no pipe";
        return;
    }
    // No reset when the last client leaves, as under xvfbRunCommand.
    m_server = spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        "", fds[1]);
    // The server now holds the write end, so if it dies early the read below returns 0 at once
    // instead of waiting out the time limit.
    close(fds[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
    while (number.empty() || number.back() != '\n')
    {
        // Worked out anew for each byte, so the limit covers the whole number and not each read.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        pollfd p = {fds[0], POLLIN, 0};
        char c = 0;
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || read(fds[0], &c, 1) != 1)
        {
            break;
        }
        number += c;
    }
    close(fds[0]);
    // Only the newline proves the number complete: a lone "1" could be the start of "12". The full
    // text "12\n" gives the display ":12".
    if (number.empty() || number.back() != '\n')
    {
        m_unavailable = "the virtual X server did not start";
        return;
    }
    number.pop_back();
    m_display = ":" + number;
    if (!windowManager)
    {
        return;
    }
    // The focus model asked for, and no key or root menu of its own: every key and click reaches
    // the windows.
    char dir[] = "/tmp/lantern-desktop-XXXXXX";
    if (!mkdtemp(dir))
    {
        m_unavailable = "no temporary folder";
        return;
    }
    m_configDir = dir;
    std::ofstream(m_configDir + "/jwmrc") << "<?xml version=\"1.0\"?>\n<JWM><FocusModel>"
                                          << (focus == FocusModel::Click ? "click" : "sloppy")
                                          << "</FocusModel></JWM>\n";
    m_windowManager = spawn({"jwm", "-f", m_configDir + "/jwmrc"}, m_display, -1);
    // wmctrl names the window manager once it has taken the screen.
    if (!pollFor(kStartSeconds, [this] { return run("wmctrl -m > /dev/null 2>&1", nullptr, 5) == 0; }))
    {
        m_unavailable = "the window manager did not start";
    }
}

VirtualDesktop::~VirtualDesktop()
{
    // The window manager goes first because it is a client of the server.
    end(m_windowManager);
    end(m_server);
    if (!m_configDir.empty())
    {
        // rmdir removes only an empty folder, so the configuration file has to go before it.
        std::remove((m_configDir + "/jwmrc").c_str());
        rmdir(m_configDir.c_str());
    }
}

int VirtualDesktop::run(const std::string& command, std::string* output, double seconds) const
{
    // The command is quoted as a single word for the inner sh, so timeout covers all of it, pipes
    // and loops included. It gets SIGTERM at the limit and SIGKILL a second later if still
    // running.
    const std::string cmd = "DISPLAY=" + m_display + " timeout -k 1 " + std::to_string(seconds) + " sh -c "
                            + shellQuoted(command) + " 2>&1";
    FILE* child = popen(cmd.c_str(), "r");
    if (!child)
    {
        return -1;
    }
    std::string text;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, child)) > 0;)
    {
        text.append(chunk, n);
    }
    const int status = pclose(child);
    if (output)
    {
        *output = text;
    }
    // timeout exits with 124 when the limit was hit, so a command that itself exits with 124 also
    // gives -1. The output read so far has been handed over by then.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 124)
    {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Returns the first visible window whose whole title equals the name, or 0 when none shows up in
// time.
unsigned long VirtualDesktop::waitForWindow(const std::string& name, double seconds) const
{
    unsigned long found = 0;
    pollFor(seconds, [&] {
        std::string listing;
        run("for w in $(xdotool search --onlyvisible --classname '' 2> /dev/null); do "
            "echo \"$w $(xdotool getwindowname $w 2> /dev/null)\"; done",
            &listing, 10);
        std::istringstream lines(listing);
        std::string line;
        while (std::getline(lines, line))
        {
            const size_t space = line.find(' ');
            // Splits at the first space only, so titles may contain spaces: "4194307 My Game"
            // gives the id 4194307 and the title "My Game".
            if (space != std::string::npos && line.substr(space + 1) == name)
            {
                found = std::strtoul(line.c_str(), nullptr, 10);
                return true;
            }
        }
        return false;
    });
    return found;
}

bool VirtualDesktop::waitForFocus(unsigned long window, double seconds) const
{
    return pollFor(seconds, [&] {
        std::string focus;
        // The exit status is checked first because strtoul gives 0 for text without a number.
        return run("xdotool getwindowfocus", &focus, 5) == 0 && std::strtoul(focus.c_str(), nullptr, 10) == window;
    });
}

// Returns the colour as 0xRRGGBB, or -1 when the display cannot be opened or the pixel cannot be
// read.
long VirtualDesktop::pixel(unsigned long window, int x, int y) const
{
    Display* display = XOpenDisplay(m_display.c_str());
    if (!display)
    {
        return -1;
    }
    long colour = -1;
    XWindowAttributes attributes;
    // XGetImage on an unmapped window or outside its bounds raises an X error, and Xlib's default
    // handler ends the process.
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable && x >= 0 && y >= 0
        && x < attributes.width && y < attributes.height)
    {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image)
        {
            const unsigned long value = XGetPixel(image, 0, 0);
            // Moves the channel down to bit 0 by its mask. For the mask 0xff00 the shift is 8 and
            // the mask becomes 0xff, so the value 0x336699 gives 0x66.
            auto channel = [value](unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1))
                {
                    mask >>= 1;
                    ++shift;
                }
                return static_cast<long>((value >> shift) & mask & 0xff);
            };
            colour = channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return colour;
}

}  // namespace test
}  // namespace lantern
