#ifndef LANTERN_BENCH_SUPPORT_PROCESSMEMORY_H
#define LANTERN_BENCH_SUPPORT_PROCESSMEMORY_H

// The process's memory as the kernel reports it, in MiB; -1 when /proc cannot be read. Header
// only and free of the engine, so that the bare reference programs can use it too.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lantern {
namespace bench {

/** The resident set, VmRSS in /proc/self/status. */
inline double residentMiB()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    double kib = -1;
    while (std::fgets(line, sizeof line, f))
    {
        if (std::strncmp(line, "VmRSS:", 6) == 0)
        {
            kib = std::atof(line + 6);
            break;
        }
    }
    std::fclose(f);
    return kib / 1024.0;
}

/** The resident part of the process heap, the [heap] mapping in /proc/self/smaps. */
inline double heapMiB()
{
    FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f)
        return -1;
    char line[512];
    bool inHeap = false;
    double kib = 0;
    while (std::fgets(line, sizeof line, f))
    {
        // A mapping's header starts with its address range; its fields follow, "Name:" first.
        const char* colon = std::strchr(line, ':');
        const char* space = std::strchr(line, ' ');
        if (space && (!colon || space < colon))
            inHeap = std::strstr(line, "[heap]") != nullptr;
        else if (inHeap && std::strncmp(line, "Rss:", 4) == 0)
            kib += std::atof(line + 4);
    }
    std::fclose(f);
    return kib / 1024.0;
}

}  // namespace bench
}  // namespace lantern

#endif
