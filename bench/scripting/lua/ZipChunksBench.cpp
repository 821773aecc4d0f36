// CCLuaLoadChunksFromZIP by the number of entries (1,000 to 16,000 one-line chunks). The time
// per entry should stay flat as the archive grows.
#include <benchmark/benchmark.h>

#include <minizip/zip.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"

using namespace lantern;

namespace {

// Writes a temporary archive of small Lua chunks and times a Lua call that loads it. writeArchive
// makes a new directory for each run and returns the archive's path, which the benchmark puts into
// the script text. Writing happens before the timed loop, so only loading counts, and the
// benchmark deletes the archive and its directory afterwards.
std::string writeArchive(int entries)
{
    char dirTemplate[] = "/tmp/lantern-zip-bench-XXXXXX";
    std::string path = std::string(mkdtemp(dirTemplate)) + "/chunks.zip";
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (int i = 0; i < entries; ++i)
    {
        std::string name = "app.module" + std::to_string(i);
        std::string chunk = "return " + std::to_string(i);
        zip_fileinfo info;
        std::memset(&info, 0, sizeof(info));
        zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zf, chunk.data(), static_cast<unsigned>(chunk.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    return path;
}

void BM_LoadChunksFromZip(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const std::string path = writeArchive(entries);
    const std::string call = "CCLuaLoadChunksFromZIP('" + path + "')";
    CCLuaStack* stack = CCLuaStack::create();
    stack->retain();
    for (auto _ : state)
    {
        stack->executeString(call.c_str());
    }
    // An inverted rate is seconds divided by the value, and the value is in millions of entries,
    // so the result is microseconds per entry: 10 passes over 1000 entries in 0.05 s give 0.05 /
    // 0.01 = 5.
    state.counters["us_per_entry"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * entries / 1e6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stack->release();
    // The file goes first because rmdir removes only an empty directory.
    unlink(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
    CCFileUtils::purgeFileUtils();
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_LoadChunksFromZip)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
