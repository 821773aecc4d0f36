// Runs a fuzz target's entry point on its seed inputs without the fuzzing engine, so that the
// sanitizer build checks every target on every seed. Each argument is an input file or a folder
// of them (taken in name order); the empty input runs first, as the fuzzing engine's first run.
// A target that stops on an input ends the process with its sanitizer report; an argument that
// cannot be read ends it with status 2.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/** The files of the folder, sorted; false when it cannot be listed. */
bool listFolder(const std::string& folder, std::vector<std::string>* files)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
    {
        const std::string path = folder + "/" + entry->d_name;
        if (entry->d_name[0] != '.' && !isDirectory(path))
            names.push_back(path);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    files->insert(files->end(), names.begin(), names.end());
    return true;
}

bool readFile(const std::string& path, std::vector<char>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

/** Hands the bytes over in a block of exactly their size, so that a read past them is caught. */
void runInput(const char* data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    std::copy(data, data + size, copy.get());
    LLVMFuzzerTestOneInput(copy.get(), size);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (isDirectory(arg))
        {
            if (!listFolder(arg, &inputs))
            {
                std::fprintf(stderr, "cannot list %s\n", arg.c_str());
                return 2;
            }
        }
        else
        {
            inputs.push_back(arg);
        }
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    runInput(nullptr, 0);
    for (const std::string& path : inputs)
    {
        std::vector<char> bytes;
        if (!readFile(path, &bytes))
        {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
        std::printf("seed %s (%zu bytes)\n", path.c_str(), bytes.size());
        std::fflush(stdout);
        runInput(bytes.data(), bytes.size());
    }
    std::printf("%zu seed(s) and the empty input ran\n", inputs.size());
    return 0;
}
