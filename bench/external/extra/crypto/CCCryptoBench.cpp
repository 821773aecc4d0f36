// AES-256-ECB and MD5 through CCCrypto beside "openssl speed -evp" of the same algorithm, both
// on 16 KiB blocks for about a second each.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <strings.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "external/extra/crypto/CCCrypto.h"

extern char** environ;

using lantern::extra::CCCrypto;

namespace {

// Has to agree with the "16384" passed to openssl as text, or the two rates would be for different
// block sizes.
const int kBlock = 16384;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Bytes per second that "openssl speed -evp <algorithm>" reports for 16 KiB blocks; 0 on failure.
double opensslSpeed(const std::string& algorithm)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its results into the pipe as stdout and drops the read end; its stderr is
    // kept out of the benchmark's own output.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const char* argv[] = {"openssl", "speed", "-evp", algorithm.c_str(), "-bytes", "16384", "-seconds", "1", nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "openssl", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its copy of the write end, or read would never see end of file after
    // the child exits.
    close(pipeFds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // Reading comes before waitpid, because a child blocked on a full pipe would never exit. When
    // the spawn failed, rc stops the loop before the first read.
    while (rc == 0 && (n = read(pipeFds[0], buf, sizeof buf)) > 0)
    {
        out.append(buf, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    if (rc != 0)
    {
        return 0;
    }
    int status = 0;
    // Reaps the child. Its status isn't evaluated: a run that fails without a result line simply
    // leaves the rate at 0.
    waitpid(pid, &status, 0);
    // The result line: the algorithm's name, then "<thousands of bytes per second>k".
    std::istringstream lines(out);
    std::string line;
    double rate = 0;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string first, last, w;
        words >> first;
        while (words >> w)
        {
            last = w;
        }
        // The name is compared without regard to case. A line such as "AES-256-ECB 5000000.00k"
        // gives 5,000,000 * 1000 = 5e9 bytes per second, as atof stops at the k.
        if (strcasecmp(first.c_str(), algorithm.c_str()) == 0 && !last.empty() && last.back() == 'k')
        {
            rate = std::atof(last.c_str()) * 1000.0;
        }
    }
    return rate;
}

template <class Op>
double engineRate(Op op)
{
    size_t bytes = 0;
    const double t0 = now();
    while (now() - t0 < 1.0)
    {
        // The clock is read once per 64 calls, that is per 1,048,576 bytes, to keep its cost out
        // of the rate. The last batch may run past the second, so the division below reads the
        // time again.
        for (int i = 0; i < 64; ++i)
        {
            op();
        }
        bytes += 64u * kBlock;
    }
    return static_cast<double>(bytes) / (now() - t0);
}

void report(benchmark::State& state, double engine, double reference)
{
    state.counters["CCCrypto_MBps"] = engine / 1e6;
    state.counters["openssl_speed_MBps"] = reference / 1e6;
    // MB here means 10^6 bytes. A failed openssl run shows as ratio 0 instead of a division by
    // zero.
    state.counters["CCCrypto_vs_openssl"] = reference > 0 ? engine / reference : 0;
}

void BM_AES256ECB(benchmark::State& state)
{
    // The 32 spare output bytes leave room for a result made longer than the input by block
    // padding.
    std::vector<unsigned char> in(kBlock, 0x5a), out(kBlock + 32);
    const unsigned char key[32] = {1, 2, 3};
    double engine = 0, reference = 0;
    for (auto _ : state)
    {
        engine = engineRate([&] {
            benchmark::DoNotOptimize(CCCrypto::cryptAES256(false, in.data(), kBlock, out.data(),
                                                           static_cast<int>(out.size()), key, 32));
        });
        reference = opensslSpeed("aes-256-ecb");
    }
    report(state, engine, reference);
}
// One iteration is enough because both measurements time themselves. The reported iteration time
// covers the two together, so only the counters are meaningful.
BENCHMARK(BM_AES256ECB)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MD5(benchmark::State& state)
{
    std::vector<unsigned char> in(kBlock, 0x5a);
    unsigned char digest[16];
    double engine = 0, reference = 0;
    for (auto _ : state)
    {
        engine = engineRate([&] {
            CCCrypto::MD5(in.data(), kBlock, digest);
            // Keeps the compiler from treating the digest as unused and dropping work.
            benchmark::DoNotOptimize(digest);
        });
        reference = opensslSpeed("md5");
    }
    report(state, engine, reference);
}
BENCHMARK(BM_MD5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
