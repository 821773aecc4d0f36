// The player: runs a game folder.
#include <cstdio>
#include <cstring>

#include "platform/CCCommon.h"
#include "platform/CCVersion.h"

int main(int argc, char** argv)
{
    const char* game = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i][0] != '-')
        {
            game = argv[i];
        }
    }
    lantern::CCLog("%s", lantern::lanternVersion());
    lantern::CCLog("game folder: %s", game ? game : "(none)");
    lantern::CCLog("built so far: object model, containers, logging, script-engine interface; "
                   "the renderer and the Lua host are not built yet, so nothing is run");
    return 0;
}
