/*
 * Turns the command line into the fields of PlayerOptions and holds the help text. parse() goes
 * through the arguments once from left to right, and an option that takes a value consumes the
 * next argument too. The first problem stops it with false and a message in error, while fields
 * set up to then keep their new values. A repeated option overwrites the earlier one, but a second
 * game folder is refused.
 */
#include "proj.linux/PlayerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// One string literal joined from its lines, so the caller gets static storage and frees nothing.
const char* PlayerOptions::usage()
{
    return "usage: lantern [options] GAME_DIR\n"
           "Runs GAME_DIR/scripts/main.lua. tools/run-demo.sh builds the player as\n"
           "build/release/proj.linux/lantern in the source tree; with that folder on PATH\n"
           "(export PATH=\"$PWD/build/release/proj.linux:$PATH\") it runs as lantern.\n"
           "\n"
           "  --headless            no window: an offscreen surface, frames as fast as they draw\n"
           "  --size WxH            window or surface size in points (default 320x480); its\n"
           "                        pixels are that times LANTERN_DEVICE_SCALE (1)\n"
           "  --frames N            exit after N frames (0: no limit); the first draws the scene\n"
           "                        without an update, so frame listeners and scheduled\n"
           "                        functions run N - 1 times\n"
           "  --fixed-dt SECONDS    game time per frame; 0 follows the wall clock. Headless runs\n"
           "                        default to the director's current animation interval (1/60 s\n"
           "                        unless the game sets another), so they are deterministic;\n"
           "                        windowed runs to the wall clock\n"
           "  --screenshot FILE.png write the last frame\n"
           "  --data-dir DIR        writable folder (default: per game, below $XDG_DATA_HOME/lantern)\n"
           "  --cache-dir DIR       cache folder (default: per game, below $XDG_CACHE_HOME/lantern)\n"
           "  --verbose             log the engine's lines about its normal operation too\n"
           "  --help                this text\n"
           "  --version             the engine version\n"
           "\n"
           "The log shows the game's own output, warnings and errors; LANTERN_LOG_LEVEL=debug\n"
           "(or --verbose) adds the engine's lines about its normal operation.\n"
           "A headless run in which a Lua error was reported exits with status 1.\n"
           "\n"
           "docs/writing-a-game.md in the source tree explains a game's parts, the listeners\n"
           "and the bundled Lua libraries (cjson, lsqlite3, lfs, zlib, socket, mime);\n"
           "docs/lua-api.md lists every class and function the scripts see.\n";
}

bool PlayerOptions::parse(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Moves i onto the value, so the main loop does not read it as an option. The value is
        // taken whatever it looks like: "--data-dir --verbose" names a folder called "--verbose".
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Parsing goes on, so a bad argument after --help still makes parse() fail.
            help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            version = true;
        } else if (std::strcmp(arg, "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(arg, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(arg, "--size") == 0) {
            if (!value(v)) return false;
            char tail = 0;
            // The trailing %c detects leftovers: "320x480" converts two items and passes,
            // "320x480p" converts three and "320" only one, and both are refused.
            if (std::sscanf(v, "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0
                || width > 16384 || height > 16384) {
                error = std::string("bad size: ") + v;
                return false;
            }
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (!value(v)) return false;
            char* end = nullptr;
            frames = std::strtol(v, &end, 10);
            // An empty value needs its own test, because strtol then leaves end at the terminating
            // zero as if all had been read. "12a" stops at the "a" and is refused.
            if (*v == '\0' || *end != '\0' || frames < 0) {
                error = std::string("bad frame count: ") + v;
                return false;
            }
        } else if (std::strcmp(arg, "--fixed-dt") == 0) {
            if (!value(v)) return false;
            char* end = nullptr;
            fixedDeltaTime = std::strtod(v, &end);
            // Written as !(x >= 0) so that NaN, for which every comparison is false, is refused
            // along with negative numbers; infinity fails the upper limit.
            if (*v == '\0' || *end != '\0' || !(fixedDeltaTime >= 0) || fixedDeltaTime > 10) {
                error = std::string("bad delta time: ") + v;
                return false;
            }
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            if (!value(v)) return false;
            const size_t length = std::strlen(v);
            // The length is tested first, since v + length - 4 would otherwise point before the
            // text. Case does not matter: "shot.PNG" passes.
            if (length < 4 || strcasecmp(v + length - 4, ".png") != 0) {
                error = std::string("screenshots are written as PNG; give a .png file: ") + v;
                return false;
            }
            screenshot = v;
        } else if (std::strcmp(arg, "--data-dir") == 0) {
            if (!value(v)) return false;
            dataDir = v;
        } else if (std::strcmp(arg, "--cache-dir") == 0) {
            if (!value(v)) return false;
            cacheDir = v;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            // A lone "-" has no second character, so it does not get here and counts as the game
            // folder.
            error = std::string("unknown option: ") + arg;
            return false;
        } else if (gameDir.empty()) {
            gameDir = arg;
        } else {
            error = std::string("more than one game folder: ") + arg;
            return false;
        }
    }
    // Tested after the loop because the folder may stand anywhere among the options. Help and
    // version need none, and an empty argument counts as no folder.
    if (gameDir.empty() && !help && !version) {
        error = "no game folder given";
        return false;
    }
    return true;
}
