// Fuzz input handed to readers that take a file path: one scratch file per target and process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace fuzz {

/** "/tmp/<target>.<pid><extension>". */
inline std::string scratchPath(const char* target, const char* extension)
{
    return std::string("/tmp/") + target + "." + std::to_string(getpid()) + extension;
}

/** Writes the bytes to `path`; false when it cannot be opened. */
inline bool writeScratchFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
}

}  // namespace fuzz
