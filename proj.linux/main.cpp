// The player: runs a game folder.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>
#include <vector>

#include <limits.h>
#include <malloc.h>
#include <semaphore.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CCCommon.h"
#include "platform/CCVersion.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostPngCodec.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/gl/GLSurface.h"
#include "platform/linux/gl/SDLGLSurface.h"
#include "proj.linux/AppController.h"
#include "proj.linux/CensusRun.h"
#include "proj.linux/PlayerOptions.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "sources/AppDelegate.h"
#include "support/ShutdownRegistry.h"

USING_NS_CC;

namespace {

// Seconds the main loop has to end after SIGTERM before the process exits at once.
const char* const kTermGraceKey = "player.term_grace";
const double kDefaultTermGrace = 3.0;

sem_t s_terminate;
std::atomic<bool> s_loopEnded{false};
volatile sig_atomic_t s_signal = SIGTERM;
// A signal ended the run: the player exits with 128 + the signal, as one that did not end in time.
volatile sig_atomic_t s_signalled = 0;

void onTerminate(int sig)
{
    s_signal = sig;
    s_signalled = 1;
    host::HostMainLoop::shared().requestQuit();
    const int saved = errno;
    sem_post(&s_terminate);
    errno = saved;
}

/** Waits for a SIGTERM (or SIGINT); when the main loop has not ended within the grace time,
 *  or a second signal comes, the process exits at once with 128 + the signal (143 for
 *  SIGTERM): a script stuck in a call cannot hold it. */
void startTerminationWatch()
{
    sem_init(&s_terminate, 0, 0);
    double grace = host::HostSettings::shared().getNumber(kTermGraceKey, kDefaultTermGrace);
    if (!(grace >= 0) || grace > 3600) {
        grace = kDefaultTermGrace;
    }
    std::thread([grace] {
        while (sem_wait(&s_terminate) != 0) {
        }
        timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        const long long nanos = deadline.tv_nsec + static_cast<long long>(grace * 1e9);
        deadline.tv_sec += static_cast<time_t>(nanos / 1000000000);
        deadline.tv_nsec = static_cast<long>(nanos % 1000000000);
        int waited = 0;
        while ((waited = sem_timedwait(&s_terminate, &deadline)) != 0 && errno == EINTR) {
        }
        if (!s_loopEnded) {
            static const char kGraceOver[] = "lantern: the main loop did not end after the signal; exiting\n";
            static const char kSecond[] = "lantern: a second signal ended the run at once; exiting\n";
            const bool second = waited == 0;
            ssize_t ignored =
                write(STDERR_FILENO, second ? kSecond : kGraceOver, (second ? sizeof kSecond : sizeof kGraceOver) - 1);
            (void)ignored;
            _exit(128 + s_signal);
        }
    }).detach();
}

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Heap the start-up's allocations (the GL driver's, the Lua state's, the first frame's) find
// already mapped.
const size_t kPopulatedHeap = 16u << 20;
// Arenas of the allocator for all threads. By default each thread that allocates may have one of
// its own (up to eight per core), and each reserves 64 MiB of address space: a WebSocket's
// worker, one per socket, would reserve that much.
const int kMallocArenas = 4;
// The last block of the populated heap, kept so that the freed space below stays in the heap.
void* s_populatedHeapEnd = nullptr;

/** Grows the heap by about `bytes` and maps all of its pages in one call, then frees the
 *  blocks: the allocations that reuse them take no page fault one by one, each of which costs
 *  tens of microseconds on a virtual machine. Nothing is mapped when the heap does not grow
 *  at the break (an allocator that maps its own memory). */
void populateHeap(size_t bytes)
{
    const size_t kBlock = 64 * 1024;  // below the allocator's mapping threshold: from the heap
    char* const before = static_cast<char*>(sbrk(0));
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (size_t total = 0; total < bytes; total += kBlock) {
        void* block = std::malloc(kBlock);
        if (!block) {
            break;
        }
        blocks.push_back(block);
    }
    char* const after = static_cast<char*>(sbrk(0));
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + page - 1) & ~(page - 1);
    if (after > before && reinterpret_cast<uintptr_t>(after) > start) {
        madvise(reinterpret_cast<void*>(start), reinterpret_cast<uintptr_t>(after) - start, MADV_POPULATE_WRITE);
    }
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        std::free(blocks[i]);
    }
    if (!blocks.empty()) {
        s_populatedHeapEnd = blocks.back();
    }
}

std::string absolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool writeScreenshot(const std::string& file)
{
    GLSurface* surface = GLSurface::current();
    if (!surface) {
        return false;
    }
    int w = surface->getWidth();
    int h = surface->getHeight();
    std::vector<unsigned char> pixels;
    if (!GLSurface::readPixels(0, 0, w, h, pixels)) {
        return false;
    }
    // GL rows run bottom first; the image's top first.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy(pixels.begin() + static_cast<long>(row * (h - 1 - y)),
                  pixels.begin() + static_cast<long>(row * (h - y)), flipped.begin() + static_cast<long>(row * y));
    }
    // The window shows the colours opaque, whatever alpha blending left in the framebuffer.
    for (size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 0xff;
    }
    std::vector<unsigned char> png;
    if (!host::HostPngCodec::encode(flipped.data(), static_cast<unsigned>(w), static_cast<unsigned>(h), true, &png)) {
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

/** Debug with --verbose or the setting log.level (LANTERN_LOG_LEVEL) "debug"; warnings and
 *  errors only otherwise. */
void setUpLogLevel(const PlayerOptions& options)
{
    const std::string level = host::HostSettings::shared().getString("log.level");
    const bool debug = strcasecmp(level.c_str(), "debug") == 0;
    if (!level.empty() && !debug && strcasecmp(level.c_str(), "warning") != 0) {
        std::fprintf(stderr, "lantern: LANTERN_LOG_LEVEL=%s is not a level (debug or warning); using warning\n",
                     level.c_str());
    }
    CCLogSetLevel(options.verbose || debug ? kCCLogLevelDebug : kCCLogLevelWarning);
}

/** Where a window could open, as NAME=value of each variable set: a display to show it, or a
 *  video driver the user chose; empty for none. */
std::string displayNames()
{
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    {
        const char* value = std::getenv(name);
        if (value && *value)
        {
            names += (names.empty() ? "" : ", ") + std::string(name) + "=" + value;
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv)
{
    // Line by line into a pipe or a file too, in the order of the writes to either stream; the
    // buffer is here, so a line written when memory has run out needs none.
    static char stdoutBuffer[BUFSIZ];
    setvbuf(stdout, stdoutBuffer, _IOLBF, sizeof stdoutBuffer);
    PlayerOptions options;
    if (!options.parse(argc, argv)) {
        std::fprintf(stderr, "lantern: %s\n%s", options.error.c_str(), PlayerOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(PlayerOptions::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", lanternVersion());
        return 0;
    }
    setUpLogLevel(options);
    const std::string gameDir = absolutePath(options.gameDir);
    struct stat st;
    if (stat(gameDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "lantern: no game folder at %s\n", gameDir.c_str());
        return 2;
    }
    if (stat((gameDir + "/scripts/main.lua").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "lantern: %s has no scripts/main.lua\n", gameDir.c_str());
        return 2;
    }
    mallopt(M_ARENA_MAX, kMallocArenas);
    populateHeap(kPopulatedHeap);
    host::HostSettings& settings = host::HostSettings::shared();
    const bool census = CensusRun::begin();
    settings.set("files.resource_root", gameDir);
    // Each game keeps its own saved data unless a setting names the id.
    settings.set(host::HostPaths::kAppIdKey,
                 host::HostPaths::appIdFor(settings.getString(host::HostPaths::kAppIdKey), gameDir));
    if (!options.dataDir.empty()) {
        settings.set("files.data_dir", absolutePath(options.dataDir));
    }
    if (!options.cacheDir.empty()) {
        settings.set("files.cache_dir", absolutePath(options.cacheDir));
    }
    // The window's class names the game among other windows (SDL reads it when its video starts);
    // a class the user set wins.
    setenv("SDL_VIDEO_X11_WMCLASS", settings.getString(host::HostPaths::kAppIdKey).c_str(), 0);
    if (!options.headless && displayNames().empty())
    {
        std::fprintf(stderr, "lantern: no display (DISPLAY and WAYLAND_DISPLAY are not set): running headless\n");
        options.headless = true;
    }
    else if (!options.headless && !SDLGLSurface::startVideo())
    {
        std::fprintf(stderr, "lantern: the display could not be opened (%s): running headless\n",
                     displayNames().c_str());
        std::fprintf(stderr, "lantern: the video system said: %s\n", SDLGLSurface::videoError().c_str());
        options.headless = true;
    }
    startTerminationWatch();
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGINT, onTerminate);

    int status = 0;
    {
        // Destroyed before main returns, as everything it ends must be.
        AppDelegate application;
        AppController controller(options);
        if (!controller.didFinishLaunching()) {
            std::fprintf(stderr, "lantern: no GL surface could be created\n");
            return 1;
        }
        if (application.startScriptFailed()) {
            // Windowed too: a black window that never shows the game helps nobody.
            std::fprintf(stderr, "lantern: the start script failed (see the errors above)\n");
            status = 1;
        } else {
            host::HostMainLoop::shared().run(options.frames);
            if (!options.screenshot.empty() && !writeScreenshot(options.screenshot)) {
                std::fprintf(stderr, "lantern: cannot write %s\n", options.screenshot.c_str());
                status = 1;
            }
            // A second signal during the end still exits at once.
            controller.endRunningGame();
            s_loopEnded = true;
            if (options.headless && CCLuaStack::reportedErrorCount() > 0) {
                // The frames went on, as in a window; a test run still has to fail.
                std::fprintf(stderr, "lantern: %lu Lua error(s) were reported\n", CCLuaStack::reportedErrorCount());
                status = 1;
            }
        }
        if (census) {
            CensusRun::tearDown();
        }
        // However the loop ended: every worker, connection and pool ends here, while the script
        // engine and the GL context still live; nothing after main calls into either.
        ShutdownRegistry::shutDown();
        controller.applicationWillTerminate();
        host::HostMainLoop::shared().reset();
    }
    host::HostDefaultsStore::flushShared();
    if (census) {
        CensusRun::report();
    }
    if (s_signalled) {
        return 128 + s_signal;
    }
    return status;
}
