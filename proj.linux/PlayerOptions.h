#ifndef LANTERN_PROJ_LINUX_PLAYEROPTIONS_H
#define LANTERN_PROJ_LINUX_PLAYEROPTIONS_H

#include <string>

/** The player's command line: lantern [options] GAME_DIR. */
struct PlayerOptions
{
    bool headless = false;
    int width = 320;
    int height = 480;
    long frames = 0;
    /** Seconds of game time per frame; 0 for the wall clock; below 0 when not given (a
     *  headless run then steps by the director's animation interval). */
    double fixedDeltaTime = -1;
    /** The engine's lines about its normal operation are logged too. */
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::string screenshot;
    std::string dataDir;
    std::string cacheDir;
    std::string gameDir;
    std::string error;

    /** False, with error set, for an unknown option or a bad value. --help and --version
     *  need no game folder. */
    bool parse(int argc, char** argv);
    static const char* usage();
};

#endif
