#include "proj.linux/PlayerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* PlayerOptions::usage()
{
    return "usage: lantern [--headless] [--size WxH] [--frames N] [--fixed-dt SECONDS]\n"
           "               [--screenshot FILE.png] [--data-dir DIR] [--cache-dir DIR] GAME_DIR\n";
}

bool PlayerOptions::parse(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (std::strcmp(arg, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(arg, "--size") == 0) {
            if (!value(v)) return false;
            char tail = 0;
            if (std::sscanf(v, "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0
                || width > 16384 || height > 16384) {
                error = std::string("bad size: ") + v;
                return false;
            }
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (!value(v)) return false;
            char* end = nullptr;
            frames = std::strtol(v, &end, 10);
            if (*v == '\0' || *end != '\0' || frames < 0) {
                error = std::string("bad frame count: ") + v;
                return false;
            }
        } else if (std::strcmp(arg, "--fixed-dt") == 0) {
            if (!value(v)) return false;
            char* end = nullptr;
            fixedDeltaTime = std::strtod(v, &end);
            if (*v == '\0' || *end != '\0' || !(fixedDeltaTime > 0) || fixedDeltaTime > 10) {
                error = std::string("bad delta time: ") + v;
                return false;
            }
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            if (!value(v)) return false;
            screenshot = v;
        } else if (std::strcmp(arg, "--data-dir") == 0) {
            if (!value(v)) return false;
            dataDir = v;
        } else if (std::strcmp(arg, "--cache-dir") == 0) {
            if (!value(v)) return false;
            cacheDir = v;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            error = std::string("unknown option: ") + arg;
            return false;
        } else if (gameDir.empty()) {
            gameDir = arg;
        } else {
            error = std::string("more than one game folder: ") + arg;
            return false;
        }
    }
    if (gameDir.empty()) {
        error = "no game folder given";
        return false;
    }
    return true;
}
