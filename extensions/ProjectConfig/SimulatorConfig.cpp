/*
 * Rewrites both kinds of slash in place; a null or an empty separator string falls back to "/".
 */
#include "extensions/ProjectConfig/SimulatorConfig.h"

void SimulatorConfig::makeNormalizePath(std::string* path, const char* directorySeparator)
{
    const char separator = directorySeparator && directorySeparator[0] ? directorySeparator[0] : '/';
    for (char& c : *path)
    {
        if (c == '/' || c == '\\')
        {
            c = separator;
        }
    }
}
