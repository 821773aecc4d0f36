#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lua.hpp"
#include "platform/linux/HostAudioDevice.h"
#include "platform/linux/HostImageBuffer.h"
#include "platform/linux/HostPngCodec.h"
#include "platform/linux/view/SDLAlertDialog.h"
#include "support/AudioTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackWebSocketServer.h"
#include "support/TestHelpers.h"
#include "support/XvfbRun.h"

using namespace lantern;

namespace {

// Runs the player with the arguments; its exit status, or -1 when it did not exit.
int runPlayer(const std::string& args)
{
    std::string cmd = "MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + std::string(LANTERN_BINARY_DIR)
        + "/proj.linux/lantern " + args + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s)
{
    return "'" + s + "'";
}

// Runs the shell command; its exit status, and in *output what it wrote to standard output and
// standard error.
int runWithOutput(const std::string& command, std::string* output)
{
    const std::string cmd = command + " 2>&1";
    FILE* child = popen(cmd.c_str(), "r");
    if (!child) {
        return -1;
    }
    output->clear();
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, child)) > 0;) {
        output->append(chunk, n);
    }
    int status = pclose(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The player of this tree, or LANTERN_TEST_PLAYER's (another build's, for runs by hand).
std::string playerPath()
{
    const char* other = std::getenv("LANTERN_TEST_PLAYER");
    return other && *other ? std::string(other) : std::string(LANTERN_BINARY_DIR) + "/proj.linux/lantern";
}

// Runs the player with the environment assignments and arguments, on the null audio device.
int runPlayerWithOutput(const std::string& env, const std::string& args, std::string* output)
{
    return runWithOutput(env + " MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + playerPath() + " " + args,
                         output);
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

bool readScreenshot(const std::string& file, host::HostImageBuffer* image)
{
    const std::string png = test::readFile(file);
    return host::HostPngCodec::decode(reinterpret_cast<const unsigned char*>(png.data()), png.size(), image);
}

/** A player started in the background (through the launcher command, when one is given), its
 *  output (both streams) on a pipe. */
class BackgroundPlayer
{
public:
    BackgroundPlayer(const std::string& env, const std::string& args, const std::string& launcher = "")
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string cmd = "exec " + launcher + " env " + env
                                + " MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + playerPath() + " " + args
                                + " 2>&1";
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
    }
    ~BackgroundPlayer()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) {
            close(m_out);
        }
    }
    /** Reads the output until it holds the text; false when it does not within the time. */
    bool waitForOutput(const std::string& text, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (output.find(text) == std::string::npos) {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            pollfd p = {m_out, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) {
                return false;
            }
            char chunk[4096];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0) {
                return false;
            }
            output.append(chunk, static_cast<size_t>(n));
        }
        return true;
    }
    void signal(int sig) { kill(m_pid, sig); }
    /** True once the signal sent to the player is no longer pending, within the time: one sent
     *  while the same one is still pending merges with it. */
    bool signalTaken(int sig, double seconds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            const std::string status = test::readFile("/proc/" + std::to_string(m_pid) + "/status");
            const size_t at = status.find("ShdPnd:");
            const unsigned long long pending =
                at == std::string::npos ? ~0ull : std::strtoull(&status[at + 7], nullptr, 16);
            if ((pending >> (sig - 1) & 1) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    /** The exit status once the player ends within the time; -1 when it did not (or was killed). */
    int waitForExit(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    std::string output;

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
};

}  // namespace

TEST(PlayerTest, SigtermEndsAPlayerEvenWhenItsScriptIsStuckInACall)
{
    test::TempDir tmp;
    const std::string fifo = tmp.file("fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // Opening a FIFO without a writer blocks the start script for good.
    tmp.write("stuck/scripts/main.lua", "io.stderr:write('BLOCKING\\n')\nlocal f = io.open('" + fifo + "', 'r')\n");
    tmp.write("running/scripts/main.lua", "io.stderr:write('BLOCKING\\n')\n");
    struct Case
    {
        const char* game;
        const char* grace;
        int signals;
        bool forced;     // the player gives up on the main loop and says so
        double atLeast;  // seconds from the first signal to that (to the exit, when the loop ends)
        double atMost;
    };
    const Case cases[] = {
        {"stuck", "1", 1, true, 0.9, 4.0},      // the grace time runs out
        {"stuck", "30", 2, true, 0.0, 3.0},     // a second SIGTERM ends it at once
        {"running", "30", 1, false, 0.0, 10.0}, // a loop that can end ends in order, with the signal's status
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + std::to_string(c.signals));
        BackgroundPlayer player("LANTERN_PLAYER_TERM_GRACE=" + std::string(c.grace),
                                "--headless --data-dir " + quoted(tmp.file("data")) + " " + quoted(tmp.file(c.game)));
        ASSERT_TRUE(player.waitForOutput("BLOCKING", 20)) << player.output;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // into the call
        const auto signalled = std::chrono::steady_clock::now();
        player.signal(SIGTERM);
        if (c.signals == 2) {
            ASSERT_TRUE(player.signalTaken(SIGTERM, 10));
            player.signal(SIGTERM);
        }
        // The grace running out and a second signal each say which ended the run.
        const char* const graceOver = "the main loop did not end after the signal";
        const char* const second = "a second signal ended the run at once";
        const char* const givenUp = c.signals == 2 ? second : graceOver;
        if (c.forced) {
            EXPECT_TRUE(player.waitForOutput(givenUp, c.atMost + 5)) << player.output;
            EXPECT_EQ(std::string::npos, player.output.find(c.signals == 2 ? graceOver : second)) << player.output;
        }
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
        // The exit itself (the system freeing a sanitizer build's memory) takes seconds on a busy machine.
        EXPECT_EQ(player.waitForExit(c.atMost + 30), 143);
        if (!c.forced) {
            took = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
        }
        EXPECT_GE(took, c.atLeast);
        EXPECT_LE(took, c.atMost);
    }
}

TEST(PlayerTest, HeadlessDemoRunsItsFramesAndWritesTheLastOne)
{
    test::TempDir tmp;
    const std::string shot = tmp.file("out.png");
    ASSERT_EQ(0, runPlayer("--headless --size 40x30 --frames 5 --fixed-dt 0.02 --data-dir " + quoted(tmp.file("data"))
                           + " --cache-dir " + quoted(tmp.file("cache")) + " --screenshot " + quoted(shot) + " "
                           + quoted(std::string(LANTERN_SOURCE_DIR) + "/demo")));
    std::string png = test::readFile(shot);
    host::HostImageBuffer image;
    ASSERT_TRUE(host::HostPngCodec::decode(reinterpret_cast<const unsigned char*>(png.data()), png.size(), &image));
    ASSERT_EQ(40u, image.width);
    ASSERT_EQ(30u, image.height);
    // The last frame is the demo's scene, not the black clear colour alone.
    size_t drawn = 0;
    for (size_t i = 0; i < size_t(40) * 30; ++i) {
        drawn += (image.pixels[i * 4] | image.pixels[i * 4 + 1] | image.pixels[i * 4 + 2]) != 0;
    }
    EXPECT_GT(drawn, 0u);
}

TEST(PlayerTest, HeadlessStartFailuresAndBadOptionsExitNonZero)
{
    test::TempDir tmp;
    const std::string common = " --headless --frames 2 --data-dir " + quoted(tmp.file("data")) + " ";
    tmp.write("raises/scripts/main.lua", "error('start failed')");
    tmp.write("syntax/scripts/main.lua", "local = ");
    tmp.write("empty/readme.txt", "no scripts");
    tmp.write("fine/scripts/main.lua", "x = 1");
    const struct { std::string args; int status; } cases[] = {
        {common + quoted(tmp.file("raises")), 1},
        {common + quoted(tmp.file("syntax")), 1},
        {common + quoted(tmp.file("empty")), 2},
        {common + quoted(tmp.file("missing")), 2},
        {common + quoted(tmp.file("fine")), 0},
        {"--headless --bogus " + quoted(tmp.file("fine")), 2},
        {"--headless --size 0x10 " + quoted(tmp.file("fine")), 2},
        {"--headless --frames", 2},
        {"--headless", 2},
        {"--headless --frames 1 --screenshot " + quoted(tmp.file("shot.jpg")) + " " + quoted(tmp.file("fine")), 2},
        {"--headless --frames 1 --screenshot " + quoted(tmp.file("png")) + " " + quoted(tmp.file("fine")), 2},
        {"--headless --frames 1 --screenshot " + quoted(tmp.file("shot.PNG")) + " " + quoted(tmp.file("fine")), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, runPlayer(c.args)) << c.args;
    }
}

TEST(PlayerTest, ErrorsReachTheLogWithTheirCauseAndFailAHeadlessRun)
{
    test::TempDir tmp;
    const std::string common = "--headless --frames 5 --data-dir " + quoted(tmp.file("data")) + " ";
    tmp.write("syntax/scripts/main.lua", "x = 1\nlocal = 2\n");
    tmp.write("scheduled/scripts/main.lua",
              "local function tick()\n"
              "  local t = nil\n"
              "  return t.field\n"
              "end\n"
              "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(tick, 0, false)\n");
    tmp.write("own/scripts/main.lua",
              "function __G__TRACKBACK__(msg) print('OWN HANDLER ' .. tostring(msg)) return msg end\n"
              "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function() error('boom') end, 0, false)\n");
    std::string out;

    EXPECT_EQ(1, runPlayerWithOutput("", common + quoted(tmp.file("syntax")), &out)) << out;
    // The compiler's words, with the file and line, once.
    EXPECT_EQ(1u, occurrences(out, tmp.file("syntax/scripts/main.lua") + ":2:")) << out;
    EXPECT_EQ(1u, occurrences(out, "syntax error during pre-compilation")) << out;

    // An error on a later frame: logged with the failing function's line, and the run fails.
    EXPECT_EQ(1, runPlayerWithOutput("", common + quoted(tmp.file("scheduled")), &out)) << out;
    EXPECT_NE(std::string::npos, out.find(tmp.file("scheduled/scripts/main.lua") + ":3: attempt to index local 't'"))
        << out;
    EXPECT_NE(std::string::npos, out.find("stack traceback:")) << out;
    EXPECT_NE(std::string::npos, out.find("in function <")) << out;

    // A game's own handler keeps control, and the run still fails.
    EXPECT_EQ(1, runPlayerWithOutput("", common + quoted(tmp.file("own")), &out)) << out;
    EXPECT_NE(std::string::npos, out.find("OWN HANDLER")) << out;
    EXPECT_EQ(std::string::npos, out.find("stack traceback:")) << out;
}

int appendBytes(lua_State*, const void* bytes, size_t size, void* out)
{
    static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
    return 0;
}

// A module that does not load (it does not compile, or it is bytecode the loader refuses) fails
// the run only when its error reaches the top of the start script or of a callback: caught, the
// game goes on and exits with 0, the loader's line logged all the same.
TEST(PlayerTest, ALoadErrorFailsTheRunOnlyWhenNoScriptCatchesIt)
{
    test::TempDir tmp;
    const std::string writeRefused =
        "local f = assert(io.open(__LUA_STARTUP_FILE__:gsub('main%.lua$', 'refused.lua'), 'wb'))\n"
        "f:write(string.dump(function() end)) f:close()\n";
    const std::string later = "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function() ";
    const struct {
        const char* game;
        std::string main;
        int status;
        const char* says;
    } cases[] = {
        {"caught", "print('went on', pcall(require, 'plugin'))", 0, "went on  false"},
        {"caught_later", later + "print('went on', pcall(require, 'plugin')) end, 0, false)", 0, "went on  false"},
        {"caught_refused", writeRefused + "print('went on', pcall(require, 'refused'))", 0, "went on  false"},
        {"uncaught", "require('plugin')", 1, "lantern: the start script failed"},
        {"uncaught_later", later + "require('plugin') end, 0, false)", 1, "Lua error(s) were reported"},
        {"uncaught_refused", writeRefused + "require('refused')", 1, "lantern: the start script failed"},
    };
    for (const auto& c : cases) {
        tmp.write(std::string(c.game) + "/scripts/main.lua", c.main);
        const std::string plugin = tmp.write(std::string(c.game) + "/scripts/plugin.lua", "return {\n  broken =\n");
        const std::string module =
            std::strstr(c.game, "refused") ? tmp.file(std::string(c.game) + "/scripts/refused.lua") : plugin;
        const std::string args =
            "--headless --frames 3 --data-dir " + quoted(tmp.file("data")) + " " + quoted(tmp.file(c.game));
        std::string out;
        EXPECT_EQ(c.status, runPlayerWithOutput("", args, &out)) << c.game << "\n" << out;
        EXPECT_NE(std::string::npos, out.find(c.says)) << c.game << "\n" << out;
        EXPECT_NE(std::string::npos, out.find("[LUA ERROR] load \"" + module + "\", error: ")) << c.game << "\n" << out;
    }
}

// The running interpreter's bytecode of the text (the player's own, as the tests link the same Lua).
std::string dumpedChunk(const char* text)
{
    lua_State* L = luaL_newstate();
    std::string bytes;
    EXPECT_EQ(0, luaL_loadstring(L, text));
    lua_dump(L, appendBytes, &bytes);
    lua_close(L);
    return bytes;
}

// Bytecode loads from what the game's folder held at the start: a precompiled module shipped
// with the game loads (in the running interpreter's format), one a script writes or changes
// there afterwards is refused with the line the data folder's refusal has.
TEST(PlayerTest, BytecodeLoadsAsTheGameShippedItNotAsAScriptWroteIt)
{
    test::TempDir tmp;
    tmp.write("game/scripts/shipped.lua", dumpedChunk("return 'shipped'"));
    const std::string changed = tmp.write("game/scripts/changed.lua", dumpedChunk("return 'as shipped'"));
    tmp.write("game/scripts/main.lua",
              "local folder = __LUA_STARTUP_FILE__:match('^(.*)/main%.lua$')\n"
              "local data = CCFileUtils:sharedFileUtils():getWritablePath()\n"
              "package.path = data .. '?.lua;' .. package.path\n"
              "print('loaded ' .. require('shipped'))\n"
              "for _, file in ipairs({folder .. '/written.lua', folder .. '/changed.lua', data .. 'data.lua'}) do\n"
              "  local f = assert(io.open(file, 'wb'))\n"
              "  f:write(string.dump(function() return 'written' end)) f:close()\n"
              "end\n"
              "for _, name in ipairs({'written', 'changed', 'data'}) do\n"
              "  local ok, message = pcall(require, name)\n"
              "  local refused = not ok and message:find('precompiled chunk refused', 1, true)\n"
              "  print(name .. (refused and ' refused' or ' loaded'))\n"
              "end\n");
    std::string out;
    const std::string args =
        "--headless --frames 2 --data-dir " + quoted(tmp.file("data")) + " " + quoted(tmp.file("game"));
    EXPECT_EQ(0, runPlayerWithOutput("", args, &out)) << out;
    EXPECT_NE(std::string::npos, out.find("] loaded shipped\n")) << out;
    for (const char* name : {"written", "changed", "data"}) {
        EXPECT_NE(std::string::npos, out.find("] " + std::string(name) + " refused\n")) << out;
    }
    const std::string reason = ": precompiled chunk refused: bytecode loads only from a file the game shipped or a "
                               "signed one\n";
    for (const std::string& file : {tmp.file("game/scripts/written.lua"), changed, tmp.file("data/data.lua")}) {
        const size_t line = out.find("[LUA ERROR] load \"" + file + "\", error: ");
        ASSERT_NE(std::string::npos, line) << file << "\n" << out;
        EXPECT_NE(std::string::npos, out.substr(line, out.find('\n', line) + 1 - line).find(reason)) << out;
    }
}

TEST(PlayerTest, AssertionsInCallbacksNameTheScriptLineThatCalled)
{
    // A transition without its scene, asked for frames after the start (a released scene is a
    // binding error before it reaches the engine's assertion).
    test::TempDir tmp;
    tmp.write("late/scripts/main.lua",
              "local director = CCDirector:sharedDirector()\n"
              "local later = nil\n"
              "local item = CCMenuItemFont:create('go')\n"
              "item:addNodeEventListener(MENU_ITEM_CLICKED_EVENT, function()\n"
              "  director:replaceScene(CCTransitionFade:create(0.1, later))\n"
              "end)\n"
              "local first = CCScene:create()\n"
              "first:addChild(CCMenu:createWithItem(item))\n"
              "director:runWithScene(first)\n"
              "local frames = 0\n"
              "director:getScheduler():scheduleScriptFunc(function()\n"
              "  frames = frames + 1\n"
              "  if frames == 3 then CCTransitionFade:create(0.1, later) end\n"
              "  if frames == 4 then item:activate() end\n"
              "end, 0, false)\n");
    std::string out;
    EXPECT_EQ(1, runPlayerWithOutput("", "--headless --frames 6 " + quoted(tmp.file("late")), &out)) << out;
    const std::string script = tmp.file("late/scripts/main.lua");
    EXPECT_EQ(2u, occurrences(out, "[LUA ERROR] ASSERT FAILED ON LUA EXECUTE: Argument scene must be non-nil\n"
                                   "stack traceback:\n\t[C]: in function 'create'\n"))
        << out;
    EXPECT_NE(std::string::npos, out.find("\t" + script + ":13: in function <" + script + ":11>")) << out;
    EXPECT_NE(std::string::npos, out.find("\t" + script + ":5: in function <" + script + ":4>")) << out;
}

TEST(PlayerTest, ScreenshotsAreOpaqueAsTheWindowShowsThem)
{
    test::TempDir tmp;
    tmp.write("veil/scripts/main.lua",
              "local scene = CCScene:create()\n"
              "scene:addChild(CCLayerColor:create(ccc4(255, 0, 0, 128)))\n"
              "CCDirector:sharedDirector():runWithScene(scene)\n");
    const std::string shot = tmp.file("veil.png");
    std::string out;
    ASSERT_EQ(0, runPlayerWithOutput("", "--headless --size 16x8 --frames 3 --screenshot " + quoted(shot) + " "
                                             + quoted(tmp.file("veil")),
                                     &out))
        << out;
    host::HostImageBuffer image;
    ASSERT_TRUE(readScreenshot(shot, &image));
    ASSERT_EQ(16u, image.width);
    ASSERT_EQ(8u, image.height);
    for (size_t i = 0; i < size_t(16) * 8; ++i) {
        // Half-transparent red over the black clear colour, seen opaque.
        EXPECT_NEAR(image.pixels[i * 4], 128, 2) << i;
        EXPECT_EQ(image.pixels[i * 4 + 1], 0) << i;
        EXPECT_EQ(image.pixels[i * 4 + 3], 255) << i;
    }
}

TEST(PlayerTest, WithoutASoundDeviceSoundGoesQuietlyToTheNullDevice)
{
    if (host::HostAudioDevice::hostHasSoundOutput()) {
        GTEST_SKIP() << "this host has a sound device";
    }
    test::TempDir tmp;
    tmp.write("beep/res/readme.txt", "the sound below");
    ASSERT_TRUE(test::writeTone(tmp.file("beep/res/beep.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2205));
    tmp.write("beep/scripts/main.lua",
              "local id = SimpleAudioEngine:sharedEngine():playEffect('res/beep.wav')\n"
              "assert(id ~= 0x0FEEDBAB, 'the effect plays')\n");
    std::string out;
    EXPECT_EQ(0, runWithOutput("env -u ALSOFT_DRIVERS MESA_GLES_VERSION_OVERRIDE=2.0 " + playerPath()
                                   + " --headless --frames 2 --data-dir " + quoted(tmp.file("data")) + " "
                                   + quoted(tmp.file("beep")),
                               &out))
        << out;
    EXPECT_EQ(1u, occurrences(out, "sound plays silently on OpenAL's null device")) << out;
    EXPECT_EQ(std::string::npos, out.find("ALSA")) << out;
    EXPECT_EQ(std::string::npos, out.find("AL lib")) << out;
}

// The end's background step pauses the sound that plays and starts none: a game that never made
// a sound opens no sound device, whether its frames run out or a SIGTERM (its own) ends it.
TEST(PlayerTest, TheEndOfAGameThatMadeNoSoundOpensNoSoundDevice)
{
    if (host::HostAudioDevice::hostHasSoundOutput()) {
        GTEST_SKIP() << "this host has a sound device";
    }
    test::TempDir tmp;
    tmp.write("quiet/scripts/main.lua",
              "CCDirector:sharedDirector():runWithScene(CCScene:create())\n"
              "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()\n"
              "  if os.getenv('END_BY_SIGNAL') and not SENT then SENT = os.execute('kill -TERM $PPID') end\n"
              "end, 0, false)\n");
    const struct
    {
        const char* env;
        const char* frames;
        int status;
    } cases[] = {{"", "--frames 3", 0}, {"END_BY_SIGNAL=1", "", 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status ? "SIGTERM" : "the last of --frames");
        std::string out;
        EXPECT_EQ(c.status, runWithOutput("env -u ALSOFT_DRIVERS " + std::string(c.env)
                                              + " MESA_GLES_VERSION_OVERRIDE=2.0 " + playerPath() + " --headless "
                                              + c.frames + " --data-dir " + quoted(tmp.file("data")) + " "
                                              + quoted(tmp.file("quiet")),
                                          &out))
            << out;
        EXPECT_EQ(std::string::npos, out.find("OpenAL")) << out;
    }
}

TEST(PlayerTest, HelpVersionAndFolderErrorsAnswerBeforeAnyWindow)
{
    test::TempDir tmp;
    tmp.write("noscripts/readme.txt", "no scripts");
    std::string out;
    EXPECT_EQ(0, runPlayerWithOutput("", "--help", &out));
    EXPECT_EQ(0u, out.find("usage: lantern [options] GAME_DIR")) << out;
    EXPECT_NE(std::string::npos, out.find("--fixed-dt")) << out;
    EXPECT_NE(std::string::npos, out.find("--verbose")) << out;
    EXPECT_NE(std::string::npos, out.find("LANTERN_LOG_LEVEL=debug")) << out;
    EXPECT_NE(std::string::npos, out.find("docs/writing-a-game.md")) << out;
    EXPECT_EQ(0, runPlayerWithOutput("", "--version", &out));
    EXPECT_EQ("Lantern 2.2.6\n", out);
    EXPECT_EQ(2, runPlayerWithOutput("", "--bogus x", &out));
    EXPECT_EQ(0u, out.find("lantern: unknown option: --bogus")) << out;
    EXPECT_EQ(2, runPlayerWithOutput("", quoted(tmp.file("nowhere")), &out));
    EXPECT_EQ("lantern: no game folder at " + tmp.file("nowhere") + "\n", out);
    EXPECT_EQ(2, runPlayerWithOutput("", quoted(tmp.file("noscripts")), &out));
    EXPECT_EQ("lantern: " + tmp.file("noscripts") + " has no scripts/main.lua\n", out);
}

// The engine's log lines: those with its prefix (libraries that print themselves are not counted).
std::vector<std::string> engineLines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        if (line.compare(0, 9, "Lantern: ") == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(PlayerTest, TheEngineLogsItsNormalOperationOnlyAtTheDebugLevel)
{
    test::TempDir tmp;
    tmp.write("game/scripts/main.lua",
              "print('mine')\n"
              "CCNode:create():removeChildByTag(5)\n");
    const struct
    {
        const char* env;
        const char* option;
        bool debug;
        const char* complaint;
    } cases[] = {
        {"", "", false, nullptr},
        {"LANTERN_LOG_LEVEL=warning", "", false, nullptr},
        {"LANTERN_LOG_LEVEL=debug", "", true, nullptr},
        {"LANTERN_LOG_LEVEL=DEBUG", "", true, nullptr},
        {"", "--verbose", true, nullptr},
        {"LANTERN_LOG_LEVEL=loud", "", false, "lantern: LANTERN_LOG_LEVEL=loud is not a level (debug or warning)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.option);
        std::string out;
        ASSERT_EQ(0, runPlayerWithOutput(std::string("env -u LANTERN_LOG_LEVEL ") + c.env,
                                         std::string(c.option) + " --headless --frames 2 --data-dir "
                                             + quoted(tmp.file("data")) + " " + quoted(tmp.file("game")),
                                         &out))
            << out;
        EXPECT_NE(std::string::npos, out.find("] mine\n")) << out;
        EXPECT_NE(std::string::npos, out.find("Lantern: removeChildByTag(tag = 5): child not found!\n")) << out;
        EXPECT_EQ(c.debug, out.find("Lantern: LOAD LUA FILE: " + tmp.file("game/scripts/main.lua")) != std::string::npos)
            << out;
        EXPECT_EQ(c.complaint != nullptr, c.complaint && out.find(c.complaint) != std::string::npos) << out;
        EXPECT_EQ(std::string::npos, out.find("Lantern: lantern:")) << out;
    }
}

// A game of layout file, physics, armature and skeleton: at the default level the log holds its
// own two lines only, at the debug level the engine's too.
TEST(PlayerTest, AGameOfTheUsualPartsLogsOnlyItsOwnLinesByDefault)
{
    test::TempDir tmp;
    const std::string run = "--headless --frames 5 --fixed-dt 0.016666668 --data-dir " + quoted(tmp.file("data"))
                            + " --cache-dir " + quoted(tmp.file("cache")) + " "
                            + quoted(std::string(LANTERN_SOURCE_DIR) + "/tests/lua/quiet_log");
    std::string out;
    ASSERT_EQ(0, runPlayerWithOutput("env -u LANTERN_LOG_LEVEL", run, &out)) << out;
    const std::vector<std::string> quiet = engineLines(out);
    ASSERT_EQ(2u, quiet.size()) << out;
    EXPECT_NE(std::string::npos, quiet[0].find("] quiet_log starts")) << out;
    EXPECT_NE(std::string::npos, quiet[1].find("] quiet_log ok")) << out;

    ASSERT_EQ(0, runPlayerWithOutput("LANTERN_LOG_LEVEL=debug", run, &out)) << out;
    const std::vector<std::string> verbose = engineLines(out);
    EXPECT_GT(verbose.size(), 10u) << out;
    for (const char* line : {"Lantern: alloc CCDirector", "Lantern: LOAD LUA FILE: ", "Lantern: iversion 1200",
                             "Lantern: BaseFactory", "Lantern: Store kit: started"}) {
        EXPECT_NE(std::string::npos, out.find(line)) << line << "\n" << out;
    }
}

TEST(PlayerTest, EachGameKeepsItsOwnSavedData)
{
    test::TempDir tmp;
    const std::string script =
        "local d = CCUserDefault:sharedUserDefault()\n"
        "d:setStringForKey('who', GAME)\n"
        "d:flush()\n";
    tmp.write("games/first/scripts/main.lua", "GAME = 'first'\n" + script);
    tmp.write("games/second game/scripts/main.lua", "GAME = 'second'\n" + script);
    const std::string env = "env -u LANTERN_APP_ID XDG_DATA_HOME=" + quoted(tmp.file("xdg-data"))
                            + " XDG_CACHE_HOME=" + quoted(tmp.file("xdg-cache"));
    std::string out;
    EXPECT_EQ(0, runPlayerWithOutput(env, "--headless --frames 2 " + quoted(tmp.file("games/first")), &out)) << out;
    EXPECT_EQ(0, runPlayerWithOutput(env, "--headless --frames 2 " + quoted(tmp.file("games/second game")), &out))
        << out;
    const std::string first = test::readFile(tmp.file("xdg-data/lantern/first/UserDefaults.plist"));
    const std::string second = test::readFile(tmp.file("xdg-data/lantern/second_game/UserDefaults.plist"));
    EXPECT_NE(std::string::npos, first.find("<string>first</string>")) << first;
    EXPECT_NE(std::string::npos, second.find("<string>second</string>")) << second;
}

// The player opens the HTTP, TIFF and database libraries on their first call: a game that uses
// them gets the same answers as when they were linked.
TEST(PlayerTest, LibrariesOpenedOnFirstUseServeTheGame)
{
    test::TempDir tmp;
    const std::string image = tmp.file("game/res/pic.tif");
    TIFF* tif = TIFFOpen(image.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    unsigned char row[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    for (unsigned y = 0; y < 2; ++y) {
        ASSERT_EQ(TIFFWriteScanline(tif, row, y, 0), 1);
    }
    TIFFClose(tif);

    test::LoopbackHttpServer server;
    // A POST with a body, a header list, a time-out and the write callbacks: options of every
    // argument type reach the library.
    tmp.write("game/scripts/main.lua",
              "local size = CCSprite:create('res/pic.tif'):getContentSize()\n"
              "print('tiff ' .. size.width .. 'x' .. size.height)\n"
              "local db = require('lsqlite3').open_memory()\n"
              "db:exec('create table t(x); insert into t values (42)')\n"
              "for x in db:urows('select x from t') do print('sqlite ' .. x) end\n"
              "local req = CCHTTPRequest:createWithUrl(function(e)\n"
              "  if e.name == 'completed' or e.name == 'failed' then\n"
              "    print('http ' .. e.name .. ' ' .. e.request:getResponseStatusCode() .. ' '\n"
              "          .. e.request:getResponseString() .. e.request:getErrorMessage())\n"
              "    CCDirector:sharedDirector():endToLua()\n"
              "  end\n"
              "end, '" + server.url("/echo") + "', kCCHTTPRequestMethodPOST)\n"
              "req:addRequestHeader('X-Test: 1')\n"
              "req:setTimeout(20)\n"
              "req:setPOSTData('a=1&b=2')\n"
              "req:start()\n");
    std::string out;
    EXPECT_EQ(0, runPlayerWithOutput("", "--headless --frames 100000 --data-dir " + quoted(tmp.file("data")) + " "
                                             + quoted(tmp.file("game")),
                                     &out))
        << out;
    EXPECT_NE(std::string::npos, out.find("tiff 3x2")) << out;
    EXPECT_NE(std::string::npos, out.find("sqlite 42")) << out;
    EXPECT_NE(std::string::npos, out.find("http completed 200 a=1&b=2")) << out;
}

// A game whose scene is one green layer.
const char* const kGreenGame = "local scene = CCScene:create()\n"
                               "scene:addChild(CCLayerColor:create(ccc4(0, 255, 0, 255)))\n"
                               "CCDirector:sharedDirector():runWithScene(scene)\n";

// Without a display a run asked for a window is a headless one, and says so once.
TEST(PlayerTest, WithoutADisplayTheRunIsHeadless)
{
    test::TempDir tmp;
    tmp.write("green/scripts/main.lua", kGreenGame);
    const std::string shot = tmp.file("green.png");
    std::string out;
    ASSERT_EQ(0, runPlayerWithOutput("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                     "--size 16x8 --frames 3 --screenshot " + quoted(shot) + " "
                                         + quoted(tmp.file("green")),
                                     &out))
        << out;
    EXPECT_EQ(1u, occurrences(out, "lantern: no display (DISPLAY and WAYLAND_DISPLAY are not set): running headless\n"))
        << out;
    EXPECT_EQ(std::string::npos, out.find("XDG_RUNTIME_DIR")) << out;
    host::HostImageBuffer image;
    ASSERT_TRUE(readScreenshot(shot, &image));
    EXPECT_EQ(image.pixels[1], 255);
}

// A display that is named but does not open (no X server on it) is a headless run too, after a
// line that says so and one with the video system's reason: its frames end at --frames, and an
// alert is answered by the setting.
TEST(PlayerTest, ADisplayThatDoesNotOpenIsAHeadlessRun)
{
    int free = 90;
    while (free < 200
           && (access(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), F_OK) == 0
               || access(("/tmp/.X" + std::to_string(free) + "-lock").c_str(), F_OK) == 0))
    {
        ++free;
    }
    const std::string display = ":" + std::to_string(free);
    test::TempDir tmp;
    tmp.write("asking/scripts/main.lua",
              "CCNative:createAlert('Sure?', 'Go on?', 'No')\n"
              "CCNative:addAlertButton('Yes')\n"
              "CCNative:showAlert(function(event) print('clicked ' .. event.buttonIndex) end)\n"
                  + std::string(kGreenGame));
    const std::string shot = tmp.file("green.png");
    std::string out;
    ASSERT_EQ(0, runPlayerWithOutput("timeout 60 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + display
                                         + " LANTERN_ALERT_BUTTON=1",
                                     "--size 16x8 --frames 30 --screenshot " + quoted(shot) + " --data-dir "
                                         + quoted(tmp.file("data")) + " " + quoted(tmp.file("asking")),
                                     &out))
        << out;
    EXPECT_EQ(
        1u, occurrences(out, "lantern: the display could not be opened (DISPLAY=" + display + "): running headless\n"))
        << out;
    EXPECT_EQ(1u, occurrences(out, "lantern: the video system said: ")) << out;
    EXPECT_NE(std::string::npos, out.find("answered by button 1 \"Yes\" (LANTERN_ALERT_BUTTON 1)")) << out;
    EXPECT_NE(std::string::npos, out.find("clicked 2\n")) << out;
    host::HostImageBuffer image;
    ASSERT_TRUE(readScreenshot(shot, &image));
    EXPECT_EQ(16u, image.width);
    EXPECT_EQ(image.pixels[1], 255);
}

// The window library too: a windowed run under a virtual X server draws its frames.
TEST(PlayerTest, AWindowedRunOpensTheWindowLibraryOnFirstUse)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xvfb-run";
    }
    test::TempDir tmp;
    tmp.write("green/scripts/main.lua", kGreenGame);
    const std::string shot = tmp.file("green.png");
    std::string out;
    ASSERT_EQ(0, runWithOutput(test::xvfbRunCommand() + " env MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null "
                                   + playerPath() + " --size 16x8 --frames 3 --screenshot " + quoted(shot) + " "
                                   + quoted(tmp.file("green")),
                               &out))
        << out;
    host::HostImageBuffer image;
    ASSERT_TRUE(readScreenshot(shot, &image));
    ASSERT_EQ(16u, image.width);
    EXPECT_EQ(image.pixels[1], 255);
    EXPECT_EQ(image.pixels[0], 0);
}

// A windowed run ends with no leak report: the GL driver that the window's context loaded stays
// loaded to the end, so what it still holds then belongs to a library the leak checker knows (once
// unloaded, it was a leak of no module). The demo's drawing leaves such allocations.
TEST(PlayerTest, AWindowedRunOfTheDemoEndsWithoutALeakReport)
{
    test::VirtualDesktop desktop(false);
    if (!desktop.unavailable().empty())
    {
        GTEST_SKIP() << desktop.unavailable();
    }
    test::TempDir tmp;
    std::string out;
    EXPECT_EQ(0, runPlayerWithOutput("timeout 120 env " + desktop.environment(),
                                     "--frames 30 --data-dir " + quoted(tmp.file("data")) + " "
                                         + quoted(std::string(LANTERN_SOURCE_DIR) + "/demo"),
                                     &out))
        << out;
    EXPECT_EQ(std::string::npos, out.find("LeakSanitizer")) << out;
}

// At a device scale of 2 a window is the frame's points times two, as a headless surface, and a
// click lands on the point under the pointer.
TEST(PlayerTest, AWindowAtDeviceScaleTwoMatchesHeadlessAndTakesClicksWhereTheyFall)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xdotool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    test::TempDir tmp;
    tmp.write("scaled/scripts/main.lua",
              "local director = CCDirector:sharedDirector()\n"
              "local size = director:getWinSize()\n"
              "print(string.format('size %dx%d', size.width, size.height))\n"
              "local scene = CCScene:create()\n"
              "local layer = CCLayer:create()\n"
              "layer:setTouchEnabled(true)\n"
              "layer:addNodeEventListener(NODE_TOUCH_EVENT, function(event)\n"
              "    if event.name == 'began' then\n"
              "        print(string.format('touch %.0f %.0f', event.x, event.y))\n"
              "        director:endToLua()\n"
              "    end\n"
              "    return true\n"
              "end)\n"
              "scene:addChild(layer)\n"
              "director:runWithScene(scene)\n");
    const std::string env = "LANTERN_DEVICE_SCALE=2";
    const std::string args = "--size 480x320 --data-dir " + quoted(tmp.file("data")) + " ";
    struct Run
    {
        const char* name;
        std::string command;
    };
    const std::string title = "lantern scaled " + std::to_string(getpid());
    // The window is clicked 200 pixels from its left and 100 from its top until the game ends.
    const Run runs[] = {
        {"headless", "env " + env + " MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + playerPath()
                         + " --headless --frames 3 " + args + "--screenshot " + quoted(tmp.file("headless.png")) + " "
                         + quoted(tmp.file("scaled"))},
        {"window",
         test::xvfbRunCommand("1280x1024") + " sh -c "
             + quoted("env " + env + " LANTERN_WINDOW_TITLE=\"" + title
                      + "\" MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + playerPath() + " --frames 3000 "
                      + args + "--screenshot " + tmp.file("window.png") + " " + tmp.file("scaled")
                      + " & player=$!; "
                        "timeout 20 xdotool search --sync --name \""
                      + title
                      + "\" > /dev/null 2>&1; "
                        "for i in $(seq 40); do kill -0 $player 2> /dev/null || break; "
                        "xdotool search --name \""
                      + title
                      + "\" mousemove --window %1 200 100 click 1 "
                        "> /dev/null 2>&1; sleep 0.5; done; wait $player")},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::string out;
        ASSERT_EQ(0, runWithOutput(run.command, &out)) << out;
        EXPECT_NE(std::string::npos, out.find("size 960x640")) << out;
        host::HostImageBuffer image;
        ASSERT_TRUE(readScreenshot(tmp.file(std::string(run.name) + ".png"), &image));
        EXPECT_EQ(960u, image.width);
        EXPECT_EQ(640u, image.height);
        if (std::string(run.name) == "window") {
            // 200 and 100 window pixels from the top left: (200, 540) with the origin at the bottom left.
            EXPECT_NE(std::string::npos, out.find("touch 200 540")) << out;
        }
    }
}

// Whether the player said it could not open its display and so ran headless: its alerts were
// logged and answered by their default button, never shown.
bool ranHeadless(const std::string& out) { return out.find("the display could not be opened") != std::string::npos; }

// In a window an alert is a dialog with the alert's buttons, up on the frame after showAlert and
// centred on the game's window; the button clicked reaches the listener, which can ask the next
// question. xdotool's name search does not read the dialog's name, so every visible window is
// listed and the one of that name taken. With three buttons of one width the middle one is at
// the dialog's centre: clicks climb from its bottom edge there until one lands on it. A player
// still waiting at the end is stopped.
TEST(PlayerTest, AnAlertInAWindowIsADialogWhoseClickedButtonReachesTheListener)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xdotool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    const std::string title = "lantern alert " + std::to_string(getpid());
    test::TempDir tmp;
    tmp.write("asking/scripts/main.lua",
              "CCNative:createAlert('" + title + "', 'Which one?', 'One')\n"
              "CCNative:addAlertButton('Two')\n"
              "CCNative:addAlertButton('Six')\n"
              "CCNative:showAlert(function(event)\n"
              "    print(string.format('%s %d', event.action, event.buttonIndex))\n"
              "    CCNative:createAlert('" + title + " next', 'Sure?', 'No')\n"
              "    CCNative:addAlertButton('Yes')\n"
              "    CCNative:addAlertButton('Later')\n"
              "    CCNative:showAlert(function(answer)\n"
              "        print(string.format('next %d', answer.buttonIndex))\n"
              "        CCDirector:sharedDirector():endToLua()\n"
              "    end)\n"
              "end)\n"
              "CCDirector:sharedDirector():runWithScene(CCScene:create())\n");
    // Prints the dialog's and the game window's geometry, then clicks the dialog's middle button.
    const std::string answer =
        "answer() { dialog=; for try in $(seq 120); do for w in $(xdotool search --onlyvisible --classname \"\" "
        "2> /dev/null); do if [ \"$(xdotool getwindowname $w 2> /dev/null)\" = \"$1\" ]; then dialog=$w; break 2; fi; "
        "done; kill -0 $player 2> /dev/null || return; sleep 0.25; done; "
        "eval $(xdotool getwindowgeometry --shell $dialog); echo \"dialog $X $Y $WIDTH $HEIGHT\"; "
        "game=$(xdotool search --onlyvisible --name \"^" + title + " game$\" | head -1); "
        "eval $(xdotool getwindowgeometry --shell $game); echo \"game $X $Y $WIDTH $HEIGHT\"; "
        "eval $(xdotool getwindowgeometry --shell $dialog); "
        "for round in 1 2 3 4 5; do for up in 4 8 12 16 20 24 28 32 36 40; do "
        "xdotool getwindowname $dialog > /dev/null 2>&1 || return; "
        "xdotool mousemove --window $dialog $((WIDTH / 2)) $((HEIGHT - up)) click 1 > /dev/null 2>&1; "
        "sleep 0.1; done; done; }; ";
    const std::string script = answer + "env LANTERN_WINDOW_TITLE=\"" + title + " game\" "
                               "MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + playerPath()
                               + " --size 160x120 --frames 100000 --data-dir " + tmp.file("data") + " "
                               + tmp.file("asking") + " & player=$!; answer \"" + title + "\"; answer \"" + title
                               + " next\"; sleep 1; kill $player 2> /dev/null; wait $player";
    std::string out;
    ASSERT_EQ(0, runWithOutput(test::xvfbRunCommand("1024x768") + " sh -c " + quoted(script), &out)) << out;
    ASSERT_FALSE(ranHeadless(out)) << out;
    EXPECT_NE(std::string::npos, out.find("clicked 2\n")) << out;
    EXPECT_EQ(1u, occurrences(out, "clicked ")) << out;
    EXPECT_NE(std::string::npos, out.find("next 2\n")) << out;
    EXPECT_EQ(1u, occurrences(out, "next ")) << out;
    int dialog[4] = {};
    int game[4] = {};
    const size_t at = out.find("dialog ");
    ASSERT_NE(std::string::npos, at) << out;
    ASSERT_EQ(8, std::sscanf(out.c_str() + at, "dialog %d %d %d %d\ngame %d %d %d %d", &dialog[0], &dialog[1],
                             &dialog[2], &dialog[3], &game[0], &game[1], &game[2], &game[3]))
        << out;
    EXPECT_NEAR(game[0] + game[2] / 2, dialog[0] + dialog[2] / 2, 2) << out;
    EXPECT_NEAR(game[1] + game[3] / 2, dialog[1] + dialog[3] / 2, 2) << out;
}

// SIGTERM a second after a dialog shows ends the player in order within the grace: its open
// WebSocket says it is going away, it exits with 143, and no process of it stays behind. The
// dialog counts as shown when its window is found or the player has logged the alert (a busy
// virtual X server has been seen not to list the window within the wait; the window test above
// finds it by its name). A run that did not open its display fails first: its alert is logged
// unseen.
TEST(PlayerTest, SigtermWithADialogUpEndsThePlayerInOrder)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xdotool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    const std::string title = "lantern signalled " + std::to_string(getpid());
    test::TempDir tmp;
    test::LoopbackWebSocketServer server;
    tmp.write("asking/scripts/main.lua",
              "SOCKET = WebSocket:create('" + server.url() + "')\n"
              "SOCKET:registerScriptHandler(function()\n"
              "    CCNative:createAlert('" + title + "', 'Stay?', 'No')\n"
              "    CCNative:addAlertButton('Yes')\n"
              "    CCNative:showAlert(function(event) print('clicked ' .. event.buttonIndex) end)\n"
              "end, kWebSocketScriptHandlerOpen)\n"
              "CCDirector:sharedDirector():runWithScene(CCScene:create())\n");
    // The player's command line names every process of it, the dialog's too.
    const std::string game = tmp.file("asking");
    const std::string script =
        "LANTERN_PLAYER_TERM_GRACE=5 env MESA_GLES_VERSION_OVERRIDE=2.0 "
        "ALSOFT_DRIVERS=null " + playerPath() + " --size 160x120 --frames 100000 --data-dir " + tmp.file("data") + " "
        + game + " > " + tmp.file("player.log") + " 2>&1 & player=$!; dialog=; "
          "for try in $(seq 120); do for w in $(xdotool search --onlyvisible --classname \"\" 2> /dev/null); do "
          "if [ \"$(xdotool getwindowname $w 2> /dev/null)\" = \"" + title + "\" ]; then "
          "dialog=$w; break 2; fi; done; grep -qF \"alert: [" + title + "]\" " + tmp.file("player.log")
        + " && dialog=shown && break; kill -0 $player 2> /dev/null || break; sleep 0.25; done; "
          "[ -n \"$dialog\" ] && echo DIALOG; sleep 1; start=$(date +%s%N); kill -TERM $player; wait $player; "
          "status=$?; took=$((($(date +%s%N) - start) / 1000000)); cat " + tmp.file("player.log") + "; "
          "echo \"status $status took $took ms\"; sleep 0.5; "
          "pgrep -f \"^" + playerPath() + " .*" + game + "\" > /dev/null && echo LEFT BEHIND; "
          "kill -9 $(pgrep -f \"^" + playerPath() + " .*" + game + "\") 2> /dev/null; true";
    std::string out;
    ASSERT_EQ(0, runWithOutput(test::xvfbRunCommand("1024x768") + " sh -c " + quoted(script), &out)) << out;
    ASSERT_FALSE(ranHeadless(out)) << out;
    ASSERT_NE(std::string::npos, out.find("DIALOG\n")) << out;
    const size_t at = out.rfind("\nstatus ") + 1;
    ASSERT_NE(std::string::npos, at) << out;
    int status = -1;
    long took = -1;
    ASSERT_EQ(2, std::sscanf(out.c_str() + at, "status %d took %ld ms", &status, &took)) << out;
    EXPECT_EQ(143, status) << out;
    EXPECT_LT(took, 5000) << out;
    EXPECT_EQ(std::string::npos, out.find("main loop did not end")) << out;
    EXPECT_EQ(std::string::npos, out.find("LEFT BEHIND")) << out;
    EXPECT_EQ(std::string::npos, out.find("clicked")) << out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.endedConnections() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(std::vector<int>{1001}, server.closeCodes()) << out;
}

// The Lua block that follows the marker line in the guide (docs/writing-a-game.md); empty when
// there is none.
std::string guideExample(const std::string& marker)
{
    const std::string guide = test::readFile(std::string(LANTERN_SOURCE_DIR) + "/docs/writing-a-game.md");
    const std::string start = marker + "\n```lua\n";
    const size_t at = guide.find(start);
    const size_t end = at == std::string::npos ? at : guide.find("```", at + start.size());
    return end == std::string::npos ? std::string() : guide.substr(at + start.size(), end - at - start.size());
}

// The size of a window on the desktop; false when xdotool cannot read it.
bool windowSize(const test::VirtualDesktop& desktop, unsigned long window, int* width, int* height)
{
    std::string shell;
    if (desktop.run("xdotool getwindowgeometry --shell " + std::to_string(window), &shell) != 0)
    {
        return false;
    }
    const size_t w = shell.find("WIDTH=");
    const size_t h = shell.find("HEIGHT=");
    if (w == std::string::npos || h == std::string::npos)
    {
        return false;
    }
    *width = std::atoi(shell.c_str() + w + 6);
    *height = std::atoi(shell.c_str() + h + 7);
    return *width > 0 && *height > 0;
}

// Clicks the one button of a dialog as a person does: the pointer to the button's centre, a press
// and a release. Its row is at the dialog's bottom, the one button centred in it.
bool clickTheOnlyButton(const test::VirtualDesktop& desktop, unsigned long dialog)
{
    int width = 0;
    int height = 0;
    if (!windowSize(desktop, dialog, &width, &height))
    {
        return false;
    }
    const SDLAlertDialog::Layout layout = SDLAlertDialog::layout({}, {}, {{0, 0, 40, 14}}, {}, {});
    const SDLAlertDialog::Box& button = layout.buttons.at(0);
    const int fromBottom = layout.dialog.height - (button.y + button.height / 2);
    return desktop.run("xdotool mousemove --window " + std::to_string(dialog) + " " + std::to_string(width / 2) + " "
                       + std::to_string(height - fromBottom) + " click 1")
           == 0;
}

// Counts the game's ticks (scheduled, so not while the director is paused) from the first frame;
// AT_TICK(n, f) runs f at that tick.
const char* const kTickingGame = "local director = CCDirector:sharedDirector()\n"
                                 "TICKS = 0\n"
                                 "local atTick = {}\n"
                                 "function AT_TICK(n, f) atTick[n] = f end\n"
                                 "director:getScheduler():scheduleScriptFunc(function()\n"
                                 "    TICKS = TICKS + 1\n"
                                 "    if atTick[TICKS] then atTick[TICKS]() end\n"
                                 "end, 0, false)\n";

// Logs the background and foreground notifications with the tick they came at and whether the
// director is paused then: after the game's own observers, when it comes after the game's code.
const char* const kNotificationLog =
    "local harness = CCNode:create()\n"
    "harness:retain()\n"
    "for _, name in ipairs({'APP_ENTER_BACKGROUND_EVENT', 'APP_ENTER_FOREGROUND_EVENT'}) do\n"
    "    CCNotificationCenter:sharedNotificationCenter():registerScriptObserver(harness, function()\n"
    "        print(string.format('notification %s at tick %d paused %s', name, TICKS,\n"
    "                            tostring(CCDirector:sharedDirector():isPaused())))\n"
    "    end, name)\n"
    "end\n";

// Saves its ticks in the user defaults on the background event, and a start prints what the last
// run saved; the running scene's node events are logged. END_BY=game ends it with endToLua at
// tick 20, END_BY=stuck blocks the background step on the FIFO of the game's folder.
const char* const kSavingGame =
    "local director = CCDirector:sharedDirector()\n"
    "local defaults = CCUserDefault:sharedUserDefault()\n"
    "print('resumed at ' .. defaults:getIntegerForKey('ticks', -1))\n"
    "local ticks = 0\n"
    "director:getScheduler():scheduleScriptFunc(function()\n"
    "    ticks = ticks + 1\n"
    "    if ticks == 20 then\n"
    "        print('ready')\n"
    "        if os.getenv('END_BY') == 'game' then director:endToLua() end\n"
    "    end\n"
    "end, 0, false)\n"
    "local scene = CCScene:create()\n"
    "scene:addNodeEventListener(NODE_EVENT, function(event) print('scene ' .. event.name) end)\n"
    "director:runWithScene(scene)\n"
    "CCNotificationCenter:sharedNotificationCenter():registerScriptObserver(scene, function()\n"
    "    defaults:setIntegerForKey('ticks', ticks)\n"
    "    print('saved at ' .. ticks)\n"
    "    if os.getenv('END_BY') == 'stuck' then io.open((__LUA_STARTUP_FILE__:gsub('scripts/main.lua$', 'fifo'))) end\n"
    "end, 'APP_ENTER_BACKGROUND_EVENT')\n"
    "CCNotificationCenter:sharedNotificationCenter():registerScriptObserver(scene, function()\n"
    "    print('back at ' .. ticks)\n"
    "end, 'APP_ENTER_FOREGROUND_EVENT')\n";

// The ticks a run of kSavingGame saved at its end, once, before its scene's exit and cleanup (-1
// when it did not save); those events come in order either way.
int savedThenEnded(const std::string& output)
{
    const size_t saved = output.find("] saved at ");
    size_t at = saved == std::string::npos ? 0 : saved;
    for (const char* event : {"] scene exitTransitionStart\n", "] scene exit\n", "] scene cleanup\n"})
    {
        const size_t next = output.find(event, at);
        EXPECT_NE(std::string::npos, next) << event << output;
        at = next == std::string::npos ? at : next;
    }
    if (saved == std::string::npos)
    {
        return -1;
    }
    EXPECT_EQ(1u, occurrences(output, "] saved at ")) << output;
    return std::atoi(output.c_str() + saved + 11);
}

// What the next start of the game read back of what the last run saved.
int resumedAt(const test::TempDir& tmp, const std::string& game)
{
    std::string out;
    EXPECT_EQ(
        0, runPlayerWithOutput(
               "", "--headless --frames 1 --data-dir " + quoted(tmp.file("data")) + " " + quoted(tmp.file(game)), &out))
        << out;
    const size_t at = out.find("] resumed at ");
    return at == std::string::npos ? -2 : std::atoi(out.c_str() + at + 13);
}

// A virtual desktop with a window manager for each test, under each of its focus models, and the
// game of a folder played on it in a window titled "game".
class PlayerWindowTest : public ::testing::TestWithParam<test::VirtualDesktop::FocusModel>
{
protected:
    void SetUp() override
    {
        if (!desktop.unavailable().empty())
        {
            GTEST_SKIP() << desktop.unavailable();
        }
    }
    /** Plays GAME_DIR/game of the folder, its saved data in GAME_DIR/data. */
    std::unique_ptr<BackgroundPlayer> play(const test::TempDir& tmp, const std::string& size = "160x120",
                                           const std::string& env = "") const
    {
        return std::unique_ptr<BackgroundPlayer>(
            new BackgroundPlayer(desktop.environment() + " LANTERN_WINDOW_TITLE=game " + env,
                                 "--size " + size + " --frames 100000 --data-dir " + quoted(tmp.file("data")) + " "
                                     + quoted(tmp.file("game"))));
    }

    /** A game played until its player printed a line and its window is on the desktop. */
    struct Shown
    {
        std::unique_ptr<BackgroundPlayer> player;
        unsigned long window = 0;
        std::string id;  // the window's, as xdotool takes it
    };
    /** Plays the folder's game (as play) into `shown`, until the player printed `ready` and the
     *  window "game" is shown. */
    void playUntilShown(const test::TempDir& tmp, const std::string& ready, Shown& shown,
                        const std::string& size = "160x120", const std::string& env = "") const
    {
        shown.player = play(tmp, size, env);
        ASSERT_TRUE(shown.player->waitForOutput(ready, 60)) << shown.player->output;
        shown.window = desktop.waitForWindow("game", 10);
        ASSERT_NE(0u, shown.window) << shown.player->output;
        shown.id = std::to_string(shown.window);
    }

    test::VirtualDesktop desktop{true, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(FocusModels, PlayerWindowTest,
                         ::testing::Values(test::VirtualDesktop::FocusModel::Click,
                                           test::VirtualDesktop::FocusModel::Sloppy),
                         [](const ::testing::TestParamInfo<test::VirtualDesktop::FocusModel>& info) {
                             return info.param == test::VirtualDesktop::FocusModel::Click ? "click" : "sloppy";
                         });

// A dialog asked by the start script stands over the game's first frame, not over a window that
// was never drawn: the corner of the game's window outside the dialog shows the scene's colour.
TEST_P(PlayerWindowTest, ADialogAskedAtStartStandsOverTheFirstFrame)
{
    test::TempDir tmp;
    tmp.write("game/scripts/main.lua",
              "local scene = CCScene:create()\n"
              "scene:addChild(CCLayerColor:create(ccc4(200, 40, 40, 255)))\n"
              "CCDirector:sharedDirector():runWithScene(scene)\n"
              "CCNative:createAlert('Question', 'Is the window red behind me?', 'Yes')\n"
              "CCNative:showAlert(function(event) print('answered ' .. event.buttonIndex) end)\n");
    const std::unique_ptr<BackgroundPlayer> started = play(tmp, "400x300");
    BackgroundPlayer& player = *started;
    const unsigned long dialog = desktop.waitForWindow("Question", 60);
    ASSERT_NE(0u, dialog) << player.output;
    const unsigned long game = desktop.waitForWindow("game", 10);
    ASSERT_NE(0u, game) << player.output;
    // The window may be mapped a moment after the dialog shows: read until the colour comes.
    long corner = -1;
    for (int i = 0; i < 100 && corner != 0xc82828; ++i)
    {
        corner = desktop.pixel(game, 4, 4);
        if (corner != 0xc82828)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_EQ(0xc82828, corner) << std::hex << corner;
    ASSERT_TRUE(clickTheOnlyButton(desktop, dialog));
    ASSERT_TRUE(player.waitForOutput("] answered 1\n", 30)) << player.output;
    ASSERT_EQ(0, desktop.run("wmctrl -i -c " + std::to_string(game)));
    EXPECT_EQ(0, player.waitForExit(30)) << player.output;
}

// An alert answered in a window, by a click or by Return, lets the game go on: its ticks and its
// frames run on after the answer, the dialog's own hide moves the game to no background, and the
// game ends as it asks. The guide's pause example is one of the games.
TEST_P(PlayerWindowTest, AnAnsweredDialogLetsTheGameGoOn)
{
    const std::string pause = guideExample("<!-- example: pause -->");
    ASSERT_NE(std::string::npos, pause.find("CCNative:createAlert(\"Paused\"")) << pause;
    struct Case
    {
        const char* name;
        std::string game;  // runs its scene and shows the dialog of that title at tick 30, or paused at once
        const char* dialog;
        bool click;          // else Return
        const char* answer;  // what the game's listener logs, if it has one
    };
    const Case cases[] = {
        {"the guide's pause example, its button clicked", pause, "Paused", true, ""},
        {"an alert of two buttons, Return",
         "AT_TICK(30, function()\n"
         "    CCNative:createAlert('Which?', 'Pick one', 'One')\n"
         "    CCNative:addAlertButton('Two')\n"
         "    CCNative:showAlert(function(event) print('clicked ' .. event.buttonIndex .. ' at tick ' .. TICKS) end)\n"
         "end)\n"
         "director:runWithScene(CCScene:create())\n",
         "Which?", false, "clicked 2 at tick 30\n"},
        {"a message box, Return",
         "AT_TICK(30, function() CCMessageBox('Saved.', 'Note') end)\n"
         "director:runWithScene(CCScene:create())\n",
         "Note", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        tmp.write("game/scripts/main.lua",
                  std::string(kTickingGame) + c.game + kNotificationLog
                      + "AT_TICK(90, function()\n"
                        "    print(string.format('went on to tick %d, frame %d', TICKS, director:getTotalFrames()))\n"
                        "    director:endToLua()\n"
                        "end)\n");
        const std::unique_ptr<BackgroundPlayer> started = play(tmp);
        BackgroundPlayer& player = *started;
        const unsigned long dialog = desktop.waitForWindow(c.dialog, 60);
        ASSERT_NE(0u, dialog) << player.output;
        if (c.click)
        {
            ASSERT_TRUE(clickTheOnlyButton(desktop, dialog));
        }
        else
        {
            ASSERT_TRUE(desktop.waitForFocus(dialog, 20)) << "the dialog does not have the keyboard";
            ASSERT_EQ(0, desktop.run("xdotool key Return"));
        }
        ASSERT_TRUE(player.waitForOutput("went on to tick 90", 60)) << player.output;
        EXPECT_EQ(0, player.waitForExit(30)) << player.output;
        EXPECT_EQ(std::string::npos, player.output.find("notification")) << player.output;
        int frames = 0;
        ASSERT_EQ(1, std::sscanf(player.output.c_str() + player.output.find("went on to tick 90"),
                                 "went on to tick 90, frame %d", &frames))
            << player.output;
        EXPECT_GE(frames, 90) << player.output;
        if (*c.answer)
        {
            EXPECT_LT(player.output.find(c.answer), player.output.find("went on")) << player.output;
        }
    }
}

// The window manager's close of the game's window ends the game in order, as a quit does: with a
// dialog up too, when the close reaches the dialog's loop. The dialog is not answered, the open
// WebSocket says it is going away, and the status is 0.
TEST_P(PlayerWindowTest, ClosingTheGameWindowEndsTheGameInOrderWithADialogUpToo)
{
    for (const bool dialog : {true, false})
    {
        SCOPED_TRACE(dialog ? "a dialog up" : "no dialog");
        test::TempDir tmp;
        test::LoopbackWebSocketServer server;
        tmp.write("game/scripts/main.lua",
                  "SOCKET = WebSocket:create('" + server.url()
                      + "')\n"
                        "SOCKET:registerScriptHandler(function()\n"
                      + (dialog ? "    CCNative:createAlert('Stay?', 'Stay a while?', 'No')\n"
                                  "    CCNative:addAlertButton('Yes')\n"
                                  "    CCNative:showAlert(function(event) print('clicked ' .. event.buttonIndex) end)\n"
                                : "    print('open')\n")
                      + "end, kWebSocketScriptHandlerOpen)\n"
                        "CCDirector:sharedDirector():runWithScene(CCScene:create())\n");
        const std::unique_ptr<BackgroundPlayer> started = play(tmp);
        BackgroundPlayer& player = *started;
        if (dialog)
        {
            ASSERT_NE(0u, desktop.waitForWindow("Stay?", 60)) << player.output;
        }
        else
        {
            ASSERT_TRUE(player.waitForOutput("open\n", 60)) << player.output;
        }
        const unsigned long game = desktop.waitForWindow("game", 10);
        ASSERT_NE(0u, game) << player.output;
        ASSERT_EQ(0, desktop.run("wmctrl -i -c " + std::to_string(game)));
        EXPECT_EQ(0, player.waitForExit(30)) << player.output;
        EXPECT_EQ(std::string::npos, player.output.find("clicked")) << player.output;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.endedConnections() == 0 && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(std::vector<int>{1001}, server.closeCodes()) << player.output;
    }
}

// The guide's pause menu (Escape) holds through a focus change to another client and through a
// minimise and a restore of the game's window: the restore is the foreground step, which resumes
// the director, and the game pauses it again. No tick runs from the pause to the next Escape,
// and the game goes on after it. The harness's keypad listener comes after the example's.
TEST_P(PlayerWindowTest, TheGuidesPauseMenuHoldsThroughAFocusChangeAMinimiseAndARestore)
{
    const std::string menu = guideExample("<!-- window example: pause_menu -->");
    ASSERT_NE(std::string::npos, menu.find("APP_ENTER_FOREGROUND_EVENT")) << menu;
    test::TempDir tmp;
    tmp.write("game/scripts/main.lua",
              std::string(kTickingGame) + menu + kNotificationLog
                  + "AT_TICK(2, function()\n"
                    "    local keys = CCLayer:create()\n"
                    "    keys:setKeypadEnabled(true)\n"
                    "    keys:addNodeEventListener(KEYPAD_EVENT, function(event)\n"
                    "        print(string.format('key %s at tick %d paused %s', event.key, TICKS,\n"
                    "                            tostring(director:isPaused())))\n"
                    "        if not director:isPaused() then\n"
                    "            AT_TICK(TICKS + 30, function() print('went on') director:endToLua() end)\n"
                    "        end\n"
                    "    end)\n"
                    "    director:getRunningScene():addChild(keys)\n"
                    "    print('ready')\n"
                    "end)\n");
    Shown shown;
    ASSERT_NO_FATAL_FAILURE(playUntilShown(tmp, "ready\n", shown));
    BackgroundPlayer& player = *shown.player;
    const unsigned long game = shown.window;
    const std::string& id = shown.id;
    ASSERT_EQ(0, desktop.run("xdotool windowactivate --sync " + id));
    ASSERT_TRUE(desktop.waitForFocus(game, 20));
    ASSERT_EQ(0, desktop.run("xdotool key Escape"));
    ASSERT_TRUE(player.waitForOutput("paused true\n", 30)) << player.output;
    int pausedAt = -1;
    ASSERT_EQ(1, std::sscanf(player.output.c_str() + player.output.find("key back at tick "), "key back at tick %d",
                             &pausedAt))
        << player.output;

    // The focus to another client and back.
    ASSERT_EQ(0, desktop.run("xmessage -name other other > /dev/null 2>&1 & echo started"));
    const unsigned long other = desktop.waitForWindow("other", 20);
    ASSERT_NE(0u, other);
    ASSERT_EQ(0, desktop.run("xdotool windowactivate --sync " + std::to_string(other)));
    ASSERT_TRUE(desktop.waitForFocus(other, 20));
    ASSERT_EQ(0, desktop.run("xdotool windowactivate --sync " + id));
    ASSERT_TRUE(desktop.waitForFocus(game, 20));
    // Iconified by the window manager, then mapped again.
    ASSERT_EQ(0, desktop.run("xdotool windowminimize --sync " + id));
    ASSERT_TRUE(player.waitForOutput("notification APP_ENTER_BACKGROUND_EVENT", 30)) << player.output;
    ASSERT_EQ(0, desktop.run("xdotool windowactivate --sync " + id));
    ASSERT_TRUE(player.waitForOutput("notification APP_ENTER_FOREGROUND_EVENT", 30)) << player.output;
    ASSERT_TRUE(desktop.waitForFocus(game, 20));
    ASSERT_EQ(0, desktop.run("xdotool key Escape"));
    ASSERT_TRUE(player.waitForOutput("went on\n", 30)) << player.output;
    EXPECT_EQ(0, player.waitForExit(30)) << player.output;
    const std::string at = std::to_string(pausedAt);
    EXPECT_NE(std::string::npos, player.output.find("notification APP_ENTER_BACKGROUND_EVENT at tick " + at))
        << player.output;
    EXPECT_NE(std::string::npos,
              player.output.find("notification APP_ENTER_FOREGROUND_EVENT at tick " + at + " paused true"))
        << player.output;
    EXPECT_NE(std::string::npos, player.output.find("key back at tick " + at + " paused false")) << player.output;
    EXPECT_EQ(1u, occurrences(player.output, "notification APP_ENTER_BACKGROUND_EVENT")) << player.output;
}

// Every end the player or the system makes passes through the background step before the
// director's end, as the game's own endToLua ends, so what the game saves there is read back on
// its next start: the last of --frames, SIGTERM and SIGINT, each with the status it had. The
// game's own end is not a background. A second SIGTERM during the step ends the player at once.
TEST(PlayerTest, EveryEndOfTheRunPassesThroughTheBackgroundAndKeepsWhatTheGameSaved)
{
    struct Case
    {
        const char* name;
        const char* frames;
        const char* endBy;
        int signal;  // sent once the game is ready; 0: none
        int status;
        int saved;  // the ticks saved at the end, -1 for none, 0 for "as the run had them"
    };
    const Case cases[] = {
        {"the last of --frames", "30", "", 0, 0, 29},
        {"SIGTERM", "0", "", SIGTERM, 143, 0},
        {"SIGINT", "0", "", SIGINT, 130, 0},
        {"the game's own endToLua", "0", "game", 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        tmp.write("game/scripts/main.lua", kSavingGame);
        BackgroundPlayer player("END_BY=" + std::string(c.endBy), "--headless --frames " + std::string(c.frames)
                                                                      + " --data-dir " + quoted(tmp.file("data")) + " "
                                                                      + quoted(tmp.file("game")));
        ASSERT_TRUE(player.waitForOutput("] ready\n", 60)) << player.output;
        if (c.signal)
        {
            player.signal(c.signal);
        }
        EXPECT_EQ(c.status, player.waitForExit(30)) << player.output;
        player.waitForOutput("(the end of the output)", 5);
        const int saved = savedThenEnded(player.output);
        if (c.saved == 0)
        {
            EXPECT_GE(saved, 20) << player.output;
        }
        else
        {
            EXPECT_EQ(c.saved, saved) << player.output;
        }
        EXPECT_EQ(saved, resumedAt(tmp, "game"));
    }

    test::TempDir tmp;
    tmp.write("game/scripts/main.lua", kSavingGame);
    ASSERT_EQ(0, mkfifo(tmp.file("game/fifo").c_str(), 0600));
    BackgroundPlayer player("END_BY=stuck LANTERN_PLAYER_TERM_GRACE=30",
                            "--headless --data-dir " + quoted(tmp.file("data")) + " " + quoted(tmp.file("game")));
    ASSERT_TRUE(player.waitForOutput("] ready\n", 60)) << player.output;
    player.signal(SIGTERM);
    ASSERT_TRUE(player.waitForOutput("] saved at ", 30)) << player.output;
    ASSERT_TRUE(player.signalTaken(SIGTERM, 10));
    player.signal(SIGTERM);
    EXPECT_TRUE(player.waitForOutput("a second signal ended the run at once", 10)) << player.output;
    EXPECT_EQ(143, player.waitForExit(30)) << player.output;
    EXPECT_EQ(std::string::npos, player.output.find("the main loop did not end")) << player.output;
}

// The window manager's close, and a signal, pass through the background step in a window too, so
// what the game saves there is what it had at the end: after a minimise (saved then) and a
// restore, the moves made since are kept. A game still in the background at the close is not
// sent there again.
TEST_P(PlayerWindowTest, ClosingTheWindowKeepsWhatTheGameSavedOnTheBackground)
{
    struct Case
    {
        const char* name;
        bool minimise;
        bool restore;
        int signal;  // the end instead of the close; 0: the close
        int status;
    };
    const Case cases[] = {
        {"a close", false, false, 0, 0},
        {"a minimise, a restore, a close", true, true, 0, 0},
        {"a close while minimised", true, false, 0, 0},
        {"SIGTERM", false, false, SIGTERM, 143},
        {"a minimise, a restore, SIGINT", true, true, SIGINT, 130},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        tmp.write("game/scripts/main.lua", kSavingGame);
        Shown shown;
        ASSERT_NO_FATAL_FAILURE(playUntilShown(tmp, "] ready\n", shown));
        BackgroundPlayer& player = *shown.player;
        const std::string& id = shown.id;
        int minimisedAt = -1;
        if (c.minimise)
        {
            ASSERT_EQ(0, desktop.run("xdotool windowminimize --sync " + id));
            ASSERT_TRUE(player.waitForOutput("] saved at ", 30)) << player.output;
            minimisedAt = std::atoi(player.output.c_str() + player.output.find("] saved at ") + 11);
        }
        if (c.restore)
        {
            ASSERT_EQ(0, desktop.run("xdotool windowactivate --sync " + id));
            ASSERT_TRUE(player.waitForOutput("] back at ", 30)) << player.output;
            // Play on a while: the close must keep these ticks.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        if (c.signal)
        {
            player.signal(c.signal);
        }
        else
        {
            ASSERT_EQ(0, desktop.run("wmctrl -i -c " + id));
        }
        EXPECT_EQ(c.status, player.waitForExit(30)) << player.output;
        player.waitForOutput("(the end of the output)", 5);
        std::string output = player.output;
        if (c.restore)
        {
            output.erase(0, output.find("] back at "));  // the minimise's save before it
        }
        const int saved = savedThenEnded(output);
        if (c.minimise && !c.restore)
        {
            EXPECT_EQ(minimisedAt, saved) << player.output;
        }
        else
        {
            EXPECT_GT(saved, std::max(minimisedAt, 19)) << player.output;
        }
        EXPECT_EQ(saved, resumedAt(tmp, "game"));
    }
}

// Two edit boxes of a form in a 480x320 window, at window points (240, 120) and (240, 220); each
// logs its events but "changed" with its text. REMOVE_ON_RETURN=1: the first box's handler takes
// it out of the scene on its return event, as a name dialog does.
const char* const kEditBoxForm =
    "local scene = CCScene:create()\n"
    "CCDirector:sharedDirector():runWithScene(scene)\n"
    "for i = 1, 2 do\n"
    "    local box = CCEditBox:create(CCSize(200, 40), CCScale9Sprite:create())\n"
    "    box:setPosition(240, i == 1 and 200 or 100)\n"
    "    box:setReturnType(kKeyboardReturnTypeDone)\n"
    "    box:registerScriptEditBoxHandler(function(name, sender)\n"
    "        if name ~= 'changed' then print(string.format('box %d %s %s', i, name, sender:getText())) end\n"
    "        if i == 1 and name == 'returnDone' and os.getenv('REMOVE_ON_RETURN') then\n"
    "            sender:removeFromParentAndCleanup(true)\n"
    "        end\n"
    "    end)\n"
    "    scene:addChild(box)\n"
    "end\n"
    "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function() print('ticked') end, 0.5, false)\n";

// The lines of the boxes' events in the output, in order.
std::vector<std::string> boxEvents(const std::string& output)
{
    std::vector<std::string> events;
    for (size_t at = output.find("] box "); at != std::string::npos; at = output.find("] box ", at + 1))
    {
        events.push_back(output.substr(at + 2, output.find('\n', at) - at - 2));
    }
    return events;
}

// A press on another edit box while one edits ends the first and begins the second, and a press
// on the box being edited ends and begins it again: every character typed after a press reaches
// the box that has the focus. An edit box that its own return handler removes sends one return
// event and one "ended".
TEST_P(PlayerWindowTest, EditBoxesTakeTheTypingAsClicksMoveItAndAnswerReturnOnce)
{
    struct Case
    {
        const char* name;
        const char* env;
        std::vector<std::string> events;
    };
    const std::string first = "xdotool mousemove --window %w 240 120 click 1 && ";
    const std::string second = "xdotool mousemove --window %w 240 220 click 1 && ";
    const Case cases[] = {
        {"a click on the other box, then on the box being edited",
         "",
         {"box 1 began ", "box 1 returnDone user", "box 1 ended user", "box 2 began ", "box 2 returnDone secret",
          "box 2 ended secret", "box 2 began secret", "box 2 returnDone secrets", "box 2 ended secrets"}},
        {"a box removed by its return handler",
         "REMOVE_ON_RETURN=1",
         {"box 1 began ", "box 1 returnDone ann", "box 1 ended ann"}},
    };
    // The input on the game's window, %w its id.
    const std::string inputs[] = {
        first + "xdotool type user && " + second + "xdotool type secret && " + second
            + "xdotool type s && xdotool key Return",
        first + "xdotool type ann && xdotool key Return",
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        tmp.write("game/scripts/main.lua", kEditBoxForm);
        Shown shown;
        ASSERT_NO_FATAL_FAILURE(playUntilShown(tmp, "] ticked\n", shown, "480x320", c.env));
        BackgroundPlayer& player = *shown.player;
        const unsigned long game = shown.window;
        const std::string& id = shown.id;
        ASSERT_EQ(0, desktop.run("xdotool windowactivate --sync " + id));
        ASSERT_TRUE(desktop.waitForFocus(game, 20));
        std::string input = inputs[i];
        for (size_t at = input.find("%w"); at != std::string::npos; at = input.find("%w"))
        {
            input.replace(at, 2, id);
        }
        ASSERT_EQ(0, desktop.run(input));
        ASSERT_TRUE(player.waitForOutput(c.events.back() + "\n", 30)) << player.output;
        // Anything a second end would send comes within two more ticks.
        std::string log;
        for (int tick = 0; tick < 2; ++tick)
        {
            log += player.output;
            player.output.clear();
            ASSERT_TRUE(player.waitForOutput("] ticked\n", 30)) << log << player.output;
        }
        ASSERT_EQ(0, desktop.run("wmctrl -i -c " + id));
        EXPECT_EQ(0, player.waitForExit(30)) << log << player.output;
        player.waitForOutput("(the end of the output)", 5);
        log += player.output;
        EXPECT_EQ(c.events, boxEvents(log)) << log;
    }
}

// A drag cut by a minimise ends "cancelled", and the next click is exactly one touch, whether
// the button went up over the desktop while the window was minimised or over the restored window.
TEST_P(PlayerWindowTest, ADragCutByAMinimiseIsCancelledAndTheNextClickBeginsAnew)
{
    test::TempDir tmp;
    tmp.write(
        "game/scripts/main.lua",
        "local scene = CCScene:create()\n"
        "local layer = CCLayer:create()\n"
        "layer:setTouchEnabled(true)\n"
        "layer:addNodeEventListener(NODE_TOUCH_EVENT, function(event)\n"
        "    print('touch ' .. event.name .. ' ' .. math.floor(event.x) .. ' ' .. math.floor(event.y))\n"
        "    return true\n"
        "end)\n"
        "scene:addChild(layer)\n"
        "CCDirector:sharedDirector():runWithScene(scene)\n"
        "CCNotificationCenter:sharedNotificationCenter():registerScriptObserver(scene, function()\n"
        "    print('back')\n"
        "end, 'APP_ENTER_FOREGROUND_EVENT')\n"
        "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function() print('ticked') end, 0.5, false)\n");
    for (const bool overTheDesktop : {true, false})
    {
        SCOPED_TRACE(overTheDesktop ? "released over the desktop" : "released over the restored window");
        Shown shown;
        ASSERT_NO_FATAL_FAILURE(playUntilShown(tmp, "] ticked\n", shown));
        BackgroundPlayer& player = *shown.player;
        const std::string& id = shown.id;
        ASSERT_EQ(0, desktop.run("xdotool mousemove --window " + id + " 80 60 mousedown 1 && xdotool mousemove --window "
                                 + id + " 90 60 && xdotool mousemove --window " + id + " 100 60"));
        ASSERT_TRUE(player.waitForOutput("] touch moved", 30)) << player.output;
        ASSERT_EQ(0, desktop.run("xdotool windowminimize --sync " + id));
        ASSERT_TRUE(player.waitForOutput("] touch cancelled", 30)) << player.output;
        if (overTheDesktop)
        {
            ASSERT_EQ(0, desktop.run("xdotool mousemove 600 500 mouseup 1 && xdotool windowactivate --sync " + id));
            ASSERT_TRUE(player.waitForOutput("] back\n", 30)) << player.output;
        }
        else
        {
            ASSERT_EQ(0, desktop.run("xdotool mousemove 600 500 && xdotool windowactivate --sync " + id));
            ASSERT_TRUE(player.waitForOutput("] back\n", 30)) << player.output;
            ASSERT_EQ(0, desktop.run("xdotool mousemove --window " + id + " 120 90 mouseup 1"));
        }
        ASSERT_EQ(0, desktop.run("xdotool mousemove --window " + id + " 40 30 click 1"));
        ASSERT_TRUE(player.waitForOutput("] touch ended", 30)) << player.output;
        ASSERT_EQ(0, desktop.run("wmctrl -i -c " + id));
        EXPECT_EQ(0, player.waitForExit(30)) << player.output;
        player.waitForOutput("(the end of the output)", 5);
        std::vector<std::string> touches;
        for (size_t at = player.output.find("] touch "); at != std::string::npos;
             at = player.output.find("] touch ", at + 1))
        {
            std::string name = player.output.substr(at + 8, player.output.find('\n', at) - at - 8);
            const bool moved = name.compare(0, 5, "moved") == 0;
            if (moved || name.compare(0, 9, "cancelled") == 0)
            {
                name = name.substr(0, name.find(' '));  // where a drag goes is its own
            }
            if (touches.empty() || !moved || touches.back() != "moved")
            {
                touches.push_back(name);
            }
        }
        // The click's own touch, where it fell.
        EXPECT_EQ((std::vector<std::string>{"began 80 59", "moved", "cancelled", "began 40 89", "ended 40 89"}), touches)
            << player.output;
    }
}

// The window's icon name (what a taskbar lists) is its title, and its class names the game by its
// id, so a player finds the game among other windows.
TEST_P(PlayerWindowTest, TheWindowsIconNameAndClassNameTheGame)
{
    if (desktop.run("command -v xprop") != 0)
    {
        GTEST_SKIP() << "no xprop";
    }
    struct Case
    {
        const char* env;
        const char* title;
        const char* expected;
    };
    const Case cases[] = {
        {"LANTERN_APP_ID=com.example.klondike", "game",
         "WM_ICON_NAME(STRING) = \"game\"\n_NET_WM_ICON_NAME(UTF8_STRING) = \"game\"\n"
         "WM_CLASS(STRING) = \"com.example.klondike\", \"com.example.klondike\"\n"},
        {"'LANTERN_WINDOW_TITLE=Klondike \xe2\x99\xa0'", "Klondike \xe2\x99\xa0",
         "WM_ICON_NAME(UTF8_STRING) = \"Klondike \xe2\x99\xa0\"\n_NET_WM_ICON_NAME(UTF8_STRING) = \"Klondike "
         "\xe2\x99\xa0\"\nWM_CLASS(STRING) = \"game\", \"game\"\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        test::TempDir tmp;
        tmp.write("game/scripts/main.lua", "CCDirector:sharedDirector():runWithScene(CCScene:create())\n");
        const std::unique_ptr<BackgroundPlayer> started = play(tmp, "160x120", c.env);
        BackgroundPlayer& player = *started;
        const unsigned long game = desktop.waitForWindow(c.title, 60);
        ASSERT_NE(0u, game) << player.output;
        std::string props;
        EXPECT_EQ(
            0, desktop.run("xprop -id " + std::to_string(game) + " WM_ICON_NAME _NET_WM_ICON_NAME WM_CLASS", &props));
        EXPECT_EQ(c.expected, props);
        ASSERT_EQ(0, desktop.run("wmctrl -i -c " + std::to_string(game)));
        EXPECT_EQ(0, player.waitForExit(30)) << player.output;
    }
}

// A redirected log has every line as it is written, in the order of the writes to both streams,
// in a window and headless: the game goes on until the test has read its lines, and the headless
// summary of its Lua errors comes last.
TEST(PlayerTest, TheLogIsWrittenALineAtATimeInOneOrder)
{
    test::TempDir tmp;
    const std::string go = tmp.file("go");
    tmp.write("talking/scripts/main.lua",
              "print('start')\n"
              "local frames = 0\n"
              "CCDirector:sharedDirector():runWithScene(CCScene:create())\n"
              "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()\n"
              "    frames = frames + 1\n"
              "    if frames == 1 then print('one') io.stderr:write('two\\n') print('three') end\n"
              "    if frames == 2 then error('four') end\n"
              "    if frames == 3 then print('READY') end\n"
              "    if frames > 3 and io.open('" + go + "') then CCDirector:sharedDirector():endToLua() end\n"
              "end, 0, false)\n");
    struct Run
    {
        const char* name;
        std::string launcher;
        const char* args;
        int status;
    };
    const Run runs[] = {
        {"headless", "", "--headless --fixed-dt 0.016666668", 1},
        {"window", test::xvfbRunCommand("640x480"), "--size 64x48", 0},
    };
    const bool xvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    for (const Run& run : runs) {
        if (!run.launcher.empty() && !xvfb) {
            continue;
        }
        SCOPED_TRACE(run.name);
        std::remove(go.c_str());
        BackgroundPlayer player(
            "", std::string(run.args) + " --data-dir " + quoted(tmp.file("data")) + " " + quoted(tmp.file("talking")),
            run.launcher);
        ASSERT_TRUE(player.waitForOutput("READY\n", 60)) << player.output;
        std::vector<size_t> at;
        for (const char* line : {"] start\n", "] one\n", "\ntwo\n", "] three\n", "four", "] READY\n"}) {
            at.push_back(player.output.find(line));
            EXPECT_NE(std::string::npos, at.back()) << line << "\n" << player.output;
        }
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << player.output;
        tmp.write("go", "");
        EXPECT_EQ(run.status, player.waitForExit(30)) << player.output;
        if (run.status != 0) {
            player.waitForOutput("(the end of the output)", 5);
            EXPECT_GT(player.output.find("Lua error(s) were reported"), player.output.find("] READY\n"))
                << player.output;
        }
    }
}

// A start script that runs out of memory has its error in the log, after its earlier lines: under
// a cap on the address space, the run then ends as a failed start. A sanitizer build's shadow
// memory leaves no room for such a cap: there the sanitizer refuses every allocation once the
// memory in use passes a limit, and keeps refusing, so only the log line is looked for.
TEST(PlayerTest, AMemoryErrorOfTheStartScriptReachesTheLog)
{
    test::TempDir tmp;
    tmp.write("hungry/scripts/main.lua",
              "print('before')\n"
              "local t, i = {}, 0\n"
              "while true do i = i + 1; t[i] = {i, i + 1, i + 2, i + 3} end\n");
#if defined(__SANITIZE_ADDRESS__)
    const std::string cap = "env ASAN_OPTIONS=detect_leaks=0:soft_rss_limit_mb=700:allocator_may_return_null=1";
    const bool endsInOrder = false;
#else
    const std::string cap = "ulimit -v 1048576 &&";
    const bool endsInOrder = true;
#endif
    std::string out;
    const int status = runPlayerWithOutput(cap, "--headless --frames 3 --data-dir " + quoted(tmp.file("data")) + " "
                                                    + quoted(tmp.file("hungry")), &out);
    const size_t error = out.find("[LUA ERROR] not enough memory\n");
    ASSERT_NE(std::string::npos, error) << out;
    EXPECT_LT(out.find("] before\n"), error) << out;
    if (endsInOrder) {
        EXPECT_EQ(1, status) << out;
        const size_t failed = out.find("lantern: the start script failed");
        EXPECT_NE(std::string::npos, failed) << out;
        EXPECT_GT(failed, error) << out;
    }
}

// A game that ends while network workers are still starting exits normally: every worker has
// ended before the exit handlers run.
TEST(PlayerTest, AGameEndingWhileNetworkWorkersStartExitsNormally)
{
    test::TempDir tmp;
    test::LoopbackHttpServer silent;
    const std::string end = "CCDirector:sharedDirector():endToLua()\n";
    // An update whose version file never comes.
    auto update = [&](const char* make) {
        return "UPDATER = AssetsManager:" + std::string(make) + "('" + silent.url("/package.zip") + "', '"
               + silent.url("/stall") + "', '" + tmp.file("storage") + "')\nUPDATER:update()\n" + end;
    };
    const struct {
        const char* game;
        std::string script;
    } cases[] = {
        {"sockets", "SOCKETS = {WebSocket:create('ws://127.0.0.1:1/'), WebSocket:create('wss://127.0.0.1:1/')}\n" + end},
        // A manager made by "new" belongs to the script and is never collected.
        {"owned-update", update("new")},
        {"collected-update", update("new_local")},
    };
    // The crash came in most runs with two sockets; 20 runs of each game pass by hand.
    const int runs = 2;
    for (const auto& c : cases) {
        tmp.write(std::string(c.game) + "/scripts/main.lua", c.script);
        for (int run = 0; run < runs; ++run) {
            std::string out;
            const int status = runPlayerWithOutput("", "--headless --frames 100 --data-dir " + quoted(tmp.file("data"))
                                                           + " " + quoted(tmp.file(c.game)), &out);
            ASSERT_EQ(0, status) << c.game << ", run " << run << ":\n" << out;
        }
    }
}

// A game ends, by itself or at SIGTERM, with work of each kind in flight: every worker,
// connection and pool ends before main returns, an open WebSocket says it is going away, and the
// player exits with the status of its end and no report. LANTERN_TEST_RUNS repeats each row.
TEST(PlayerTest, AGameEndsCleanlyWhateverWorkIsInFlight)
{
    test::TempDir tmp;
    const std::string fixtures = std::string(LANTERN_TEST_FIXTURES) + "/";
    ASSERT_TRUE(test::writeTone(tmp.file("res/tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 22050 * 10));
    const std::string image = test::readFile(fixtures + "BoneKit/hero/hero.png");
    for (int i = 0; i < 16; ++i) {
        tmp.write("res/copy" + std::to_string(i) + ".png", image);
    }
    tmp.write("storage/readme.txt", "updates go here");

    test::LoopbackHttpServer http;
    http.route("/version", [](test::LoopbackHttpServer::Exchange& ex) { ex.respond(200, "2"); });
    // A package that arrives a few bytes at a time, never whole.
    http.route("/slow.zip", [](test::LoopbackHttpServer::Exchange& ex) {
        if (!ex.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(2000, 'P'))) {
            return;
        }
        while (ex.sleepFor(0.05) && ex.send("P")) {
        }
        ex.close();
    });

    const std::string prelude =
        "FIX, RES = '" + fixtures + "', '" + tmp.file("res/") + "'\n"
        "local scene = CCScene:create()\n"
        "CCDirector:sharedDirector():runWithScene(scene)\n"
        "local waits = {}\n"
        "local function waitFor(f) waits[#waits + 1] = f end\n";
    struct Row
    {
        const char* name;
        std::string script;
        bool socket;
    };
    const std::vector<Row> rows = {
        {"fade",
         "local manager = CCDBManager:getInstance()\n"
         "manager:loadDataByDir(FIX .. 'BoneKit/hero', 'hero', 'hero')\n"
         "local skeleton = CCBoneKit:createByName('hero', '', 'hero')\n"
         "scene:addChild(skeleton)\n"
         "skeleton:gotoAndPlay('walk', 0)\n"
         "local frames = 0\n"
         "waitFor(function()\n"
         "  frames = frames + 1\n"
         "  if frames == 3 then FADED = skeleton:getAnimation():gotoAndPlay('walk', 0.02) end\n"
         "  return frames > 12\n"
         "end)\n",
         false},
        {"armature",
         "local frames = CCSpriteFrameCache:sharedSpriteFrameCache()\n"
         "local image = FIX .. 'BoneKit/hero/hero.png'\n"
         "frames:addSpriteFrame(CCSpriteFrame:create(image, CCRect(0, 0, 8, 8)), 'body.png')\n"
         "frames:addSpriteFrame(CCSpriteFrame:create(image, CCRect(8, 0, 4, 4)), 'arm.png')\n"
         "CCArmatureDataManager:sharedArmatureDataManager():addArmatureFileInfo(FIX .. 'Studio/hero.ExportJson')\n"
         "local hero = CCArmature:create('hero')\n"
         "scene:addChild(hero)\n"
         "hero:getAnimation():play('walk')\n",
         false},
        {"loads",
         "waitFor(function()\n"
         "  for i = 0, 15 do\n"
         "    CCTextureCache:sharedTextureCache():addImageAsync(RES .. 'copy' .. i .. '.png', function() end)\n"
         "  end\n"
         "  CCArmatureDataManager:sharedArmatureDataManager():addArmatureFileInfoAsync(\n"
         "    FIX .. 'Studio/hero.ExportJson', function() end)\n"
         "  CCDBManager:getInstance():loadDataAsync(FIX .. 'BoneKit/hero/skeleton.xml',\n"
         "    FIX .. 'BoneKit/hero/texture.xml', 'late', 'late', function() end)\n"
         "  return true\n"
         "end)\n",
         false},
        {"http",
         "REQUEST = CCHTTPRequest:createWithUrl(function() end, '" + http.url("/stall") + "', kCCHTTPRequestMethodGET)\n"
         "REQUEST:setTimeout(60)\n"
         "REQUEST:start()\n",
         false},
        {"socket",
         "SOCKET = WebSocket:create(WS_URL)\n"
         "local open = false\n"
         "SOCKET:registerScriptHandler(function() open = true end, kWebSocketScriptHandlerOpen)\n"
         "waitFor(function() return open end)\n",
         true},
        {"update",
         "UPDATER = AssetsManager:new('" + http.url("/slow.zip") + "', '" + http.url("/version") + "', '"
             + tmp.file("storage") + "')\n"
             "local downloading = false\n"
             "UPDATER:registerScriptHandler(function(event) downloading = downloading or tonumber(event) ~= nil end)\n"
             "UPDATER:update()\n"
             "waitFor(function() return downloading end)\n",
         false},
        {"audio",
         "local audio = SimpleAudioEngine:sharedEngine()\n"
         "audio:playBackgroundMusic(RES .. 'tone.wav', true)\n"
         "audio:playEffect(RES .. 'tone.wav', true)\n",
         false},
        {"physics",
         "local world = CCPhysicsWorld:create(0, -100)\n"
         "local ground = CCPhysicsBody:createStaticBody(world)\n"
         "ground:addSegmentShape(ccp(-100, 0), ccp(100, 0), 1):setCollisionType(1)\n"
         "world:addBody(ground)\n"
         "local ball = world:createCircleBody(1, 5)\n"
         "ball:setPosition(0, 8)\n"
         "ball:setCollisionType(2)\n"
         "local contacts = 0\n"
         "world:addCollisionScriptListener(function() contacts = contacts + 1 return true end, 1, 2)\n"
         "scene:addChild(world)\n"
         "world:start()\n"
         "waitFor(function() return contacts > 0 end)\n",
         false},
    };
    std::vector<Row> table = rows;
    Row all = {"all", "", true};
    for (const Row& row : rows) {
        all.script += "do\n" + row.script + "end\n";
    }
    table.push_back(all);
    // Once everything waited for has come: READY, then the end by the game in "end" runs.
    const std::string tail =
        "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()\n"
        "  for i = #waits, 1, -1 do if waits[i]() then table.remove(waits, i) end end\n"
        "  if #waits == 0 and not SAID then\n"
        "    SAID = true\n"
        "    io.stderr:write('READY\\n')\n"
        "    if MODE == 'end' then CCDirector:sharedDirector():endToLua() end\n"
        "  end\n"
        "end, 0, false)\n";

    const char* const runsSetting = std::getenv("LANTERN_TEST_RUNS");
    const int runs = runsSetting && std::atoi(runsSetting) > 0 ? std::atoi(runsSetting) : 1;
    for (const Row& row : table) {
        for (const char* mode : {"end", "term"}) {
            for (int run = 0; run < runs; ++run) {
                SCOPED_TRACE(std::string(row.name) + " " + mode + " run " + std::to_string(run));
                test::LoopbackWebSocketServer ws;
                const std::string game = tmp.file(std::string(row.name) + "-" + mode);
                tmp.write(std::string(row.name) + "-" + mode + "/scripts/main.lua",
                          "MODE, WS_URL = '" + std::string(mode) + "', '" + ws.url() + "'\n" + prelude + row.script
                              + tail);
                BackgroundPlayer player("", "--headless --fixed-dt 0.016666668 --data-dir "
                                                + quoted(tmp.file("data-" + std::to_string(run))) + " --cache-dir "
                                                + quoted(tmp.file("cache")) + " " + quoted(game));
                ASSERT_TRUE(player.waitForOutput("READY", 60)) << player.output;
                if (std::string(mode) == "term") {
                    player.signal(SIGTERM);
                }
                const int status = player.waitForExit(30);
                player.waitForOutput("(the end of the output)", 5);
                EXPECT_EQ(std::string(mode) == "end" ? 0 : 143, status) << player.output;
                for (const char* report : {"Sanitizer", "runtime error:", "LUA ERROR", "did not end within",
                                           "main loop did not end"}) {
                    EXPECT_EQ(std::string::npos, player.output.find(report)) << report << "\n" << player.output;
                }
                if (row.socket) {
                    EXPECT_EQ(std::vector<int>{1001}, ws.closeCodes()) << player.output;
                }
            }
        }
    }
}

// A game's socket to a server that greets it at once, the player and the server sharing two
// cores with a busy loop beside: the socket opens within the game's first frames, and every end
// of it sends its close frame and lets the answer arrive. "end" games have only an open handler
// and end the director 20 frames after the open; "close" games close two frames after the open,
// get their close event and play on. Either gives up at frame 900 without an open.
TEST(PlayerTest, EveryExitSaysGoingAwayOnTwoCores)
{
    cpu_set_t all;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof all, &all));
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
        }
    }
    // This thread's set passes to the server's thread, the busy loop and the player.
    ASSERT_EQ(0, sched_setaffinity(0, sizeof two, &two));
    struct Restore
    {
        cpu_set_t set;
        ~Restore() { sched_setaffinity(0, sizeof set, &set); }
    } restore{all};
    std::atomic<bool> busy{true};
    std::thread loop([&busy] {
        while (busy) {
        }
    });
    struct Stop
    {
        std::atomic<bool>& busy;
        std::thread& loop;
        ~Stop()
        {
            busy = false;
            loop.join();
        }
    } stop{busy, loop};

    struct Row
    {
        const char* mode;
        int code;
    };
    const Row rows[] = {{"end", 1001}, {"close", 1000}};
    test::TempDir tmp;
    const int runs = 10;
    for (const Row& row : rows) {
        for (int run = 0; run < runs; ++run) {
            SCOPED_TRACE(std::string(row.mode) + " run " + std::to_string(run));
            test::LoopbackWebSocketServer server("hello");
            tmp.write("game/scripts/main.lua",
                      "MODE = '" + std::string(row.mode) + "'\n"
                      "SOCKET = WebSocket:create('" + server.url() + "')\n"
                      "local frames, opened, closed = 0, nil, false\n"
                      "SOCKET:registerScriptHandler(function() opened = frames end, kWebSocketScriptHandlerOpen)\n"
                      "if MODE == 'close' then\n"
                      "  SOCKET:registerScriptHandler(function() closed = true end, kWebSocketScriptHandlerClose)\n"
                      "end\n"
                      "CCDirector:sharedDirector():runWithScene(CCScene:create())\n"
                      "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()\n"
                      "  frames = frames + 1\n"
                      "  if MODE == 'close' and opened and frames == opened + 2 then SOCKET:close() end\n"
                      "  if (opened and frames == opened + 20) or frames == 900 then\n"
                      "    print('opened ' .. tostring(opened ~= nil) .. ' closed ' .. tostring(closed))\n"
                      "    CCDirector:sharedDirector():endToLua()\n"
                      "  end\n"
                      "end, 0, false)\n");
            std::string out;
            ASSERT_EQ(0, runPlayerWithOutput("", "--headless --frames 100000 --fixed-dt 0.016666668 --data-dir "
                                                     + quoted(tmp.file("data")) + " " + quoted(tmp.file("game")),
                                             &out))
                << out;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (server.endedConnections() == 0 && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_EQ(std::vector<int>{row.code}, server.closeCodes()) << out;
            const bool closes = std::string(row.mode) == "close";
            EXPECT_NE(std::string::npos, out.find(closes ? "opened true closed true" : "opened true")) << out;
        }
    }
}

// A hundred sockets at once, each closed at its open, under the cap on the address space a game
// found them past (a socket reserved 72 MB of it): each is heard to its close, and the run ends
// as the game ends it. A sanitizer build's shadow memory leaves no room for such a cap: there the
// sockets run uncapped, and WebSocketTest fails the making of a worker and of a context.
TEST(PlayerTest, AHundredSocketsAtOnceEachGiveTheirClose)
{
    test::TempDir tmp;
    test::LoopbackWebSocketServer server;
    tmp.write(
        "many/scripts/main.lua",
        "CCDirector:sharedDirector():runWithScene(CCScene:create())\n"
        "local socks, opened, failed, closed = {}, 0, 0, 0\n"
        "for i = 1, 100 do\n"
        "  local s = WebSocket:create('"
            + server.url()
            + "')\n"
              "  socks[i] = s\n"
              "  s:registerScriptHandler(function() opened = opened + 1; s:close() end, kWebSocketScriptHandlerOpen)\n"
              "  s:registerScriptHandler(function() failed = failed + 1 end, kWebSocketScriptHandlerError)\n"
              "  s:registerScriptHandler(function()\n"
              "    closed = closed + 1\n"
              "    if closed == #socks then\n"
              "      print(string.format('sockets: %d opened, %d failed, %d closed', opened, failed, closed))\n"
              "      CCDirector:sharedDirector():endToLua()\n"
              "    end\n"
              "  end, kWebSocketScriptHandlerClose)\n"
              "end\n");
#if defined(__SANITIZE_ADDRESS__)
    const std::string cap = "";
#else
    const std::string cap = "ulimit -v 4194304 &&";
#endif
    std::string out;
    EXPECT_EQ(0, runPlayerWithOutput(cap,
                                     "--headless --frames 100000 --data-dir " + quoted(tmp.file("data")) + " "
                                         + quoted(tmp.file("many")),
                                     &out))
        << out;
    EXPECT_NE(std::string::npos, out.find("] sockets: 100 opened, 0 failed, 100 closed\n")) << out;
    EXPECT_EQ(std::string::npos, out.find("terminate called")) << out;
}
