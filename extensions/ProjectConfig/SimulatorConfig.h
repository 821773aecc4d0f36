#ifndef LANTERN_EXTENSIONS_PROJECTCONFIG_SIMULATORCONFIG_H
#define LANTERN_EXTENSIONS_PROJECTCONFIG_SIMULATORCONFIG_H

#include <string>

/** Path helpers of the project configuration. */
class SimulatorConfig
{
public:
    /** Replaces every "/" and "\" by the separator (a one-character string; null means "/"). */
    static void makeNormalizePath(std::string* path, const char* directorySeparator = nullptr);
};

#endif
