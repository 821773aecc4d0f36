// Unpacking an update package of 1,000 files (50 MB) into a storage folder; the reference
// reads every entry with the zip reader without writing anything.
#include <benchmark/benchmark.h>

#include <minizip/unzip.h>

#include <string>
#include <vector>

#include "extensions/AssetsManager/AssetsManager.h"
#include "support/TestHelpers.h"
#include "support/ZipArchiveBuilder.h"

using lantern::extension::AssetsManager;
using lantern::test::ZipArchiveBuilder;

namespace {

const int kFiles = 1000;
const size_t kFileSize = 50 * 1000;

// Writes the package on construction. The TempDir member owns the folder, so the path in storage
// is good for as long as this object lives.
struct Package
{
    Package()
    {
        std::vector<ZipArchiveBuilder::Entry> entries;
        // A fixed seed gives the same file contents, and so the same compression work, on each
        // run.
        unsigned state = 1;
        for (int i = 0; i < kFiles; ++i)
        {
            std::string data(kFileSize, '\0');
            for (char& c : data)
            {
                // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The first
                // step gives 1103527590; shifted right by 16 that is 16838, and 16838 % 16 = 6
                // picks 'g'. The letters run from 'a' to 'p'.
                state = state * 1103515245u + 12345u;
                c = static_cast<char>('a' + ((state >> 16) % 16));  // compressible, not trivial
            }
            // Files are spread over ten folders, 100 in each: file 123 becomes dir3/file123.dat.
            entries.push_back({"dir" + std::to_string(i % 10) + "/file" + std::to_string(i) + ".dat", data});
        }
        // The trailing slash matters, because the package name is appended directly to this path
        // below.
        storage = dir.path() + "/storage/";
        dir.write("storage/" + std::string(AssetsManager::kTempPackageName), ZipArchiveBuilder::build(entries));
    }
    lantern::test::TempDir dir;
    std::string storage;
};

// The package is built on the first call and shared by both benchmarks. Each calls this before its
// loop, so the building is not timed.
Package& package()
{
    static Package p;
    return p;
}

void BM_UnpackPackage(benchmark::State& state)
{
    AssetsManager manager(nullptr, nullptr, package().storage.c_str());
    for (auto _ : state)
    {
        if (!manager.uncompress())
        {
            state.SkipWithError("unpacking failed");
            break;
        }
    }
    // Counts unpacked bytes, as the reference does, so the two rates can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileSize));
}
// Wall-clock time includes waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_UnpackPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReadPackageReference(benchmark::State& state)
{
    const std::string path = package().storage + AssetsManager::kTempPackageName;
    std::vector<char> buffer(8192);
    for (auto _ : state)
    {
        unzFile zip = unzOpen(path.c_str());
        for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip))
        {
            unzOpenCurrentFile(zip);
            // A 50,000-byte entry takes seven reads of up to 8192 bytes and an eighth that returns
            // 0. A negative error code ends the loop as well.
            while (unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size())) > 0)
            {
            }
            unzCloseCurrentFile(zip);
        }
        unzClose(zip);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_ReadPackageReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
