// Throughput of a large loopback body through CCHTTPRequest (worker thread, growth of the body
// buffer, per-frame polling) beside the curl command-line tool fetching the same URL.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "external/extra/network/CCHTTPRequest.h"
#include "platform/linux/ManualFrameClock.h"
#include "support/LoopbackHttpServer.h"

extern char** environ;

using namespace lantern;
using namespace lantern::extra;

namespace {

const size_t kBody = 256u << 20;
// The tool gets the same limit as the literal "120" in its arguments, so a change has to be made
// in both places.
const double kLimitSeconds = 120;

// Constructed on first use and kept until exit, so every iteration fetches from the same server.
lantern::test::LoopbackHttpServer& server()
{
    static lantern::test::LoopbackHttpServer s;
    return s;
}

// The flags are plain bools, which is sound only as long as the callbacks arrive on the thread
// that runs mainLoop and reads them.
struct Done : CCHTTPRequestDelegate
{
    void requestFinished(CCHTTPRequest*) override { finished = true; }
    void requestFailed(CCHTTPRequest*) override { failed = true; }
    bool finished = false;
    bool failed = false;
};

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds from start to the final event, frames polled every millisecond; < 0 on failure.
double fetchThroughRequest(const std::string& url, size_t* length)
{
    ManualFrameClock clock(1.0);
    CCDirector* director = CCDirector::sharedDirector();
    director->setFrameClock(&clock);
    Done done;
    CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&done, url.c_str());
    request->setTimeout(static_cast<int>(kLimitSeconds));
    request->retain();
    const double t0 = now();
    request->start();
    // The limit uses real time, not the manual clock, which advances 1/60 s per pass although the
    // pass sleeps only about 1 ms. That sleep also bounds how finely the end of the transfer is
    // seen.
    while (!done.finished && !done.failed && now() - t0 < kLimitSeconds)
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double seconds = now() - t0;
    *length = done.finished ? static_cast<size_t>(request->getResponseDataLength()) : 0;
    // Keeps running frames until only the local reference is left, so that nothing else holds the
    // request when the delegate on this stack goes away. Up to 5 further seconds are allowed, and
    // none of this counts in the result.
    while (request->retainCount() > 1 && now() - t0 < kLimitSeconds + 5)
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
    }
    request->release();
    // The clock is a local, so the director must let go of it before this function returns.
    director->setFrameClock(nullptr);
    return done.finished ? seconds : -1;
}

// Seconds the curl tool takes for the same URL (spawned without a shell); < 0 on failure.
double fetchThroughTool(const std::string& url)
{
    const char* argv[] = {"curl", "-s", "-o", "/dev/null", "--max-time", "120", url.c_str(), nullptr};
    pid_t pid = 0;
    const double t0 = now();
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Includes starting the curl process, not just the transfer.
    const double seconds = now() - t0;
    // WIFEXITED comes first because the exit code has meaning only if the process wasn't killed by
    // a signal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_LoopbackBody256MiB(benchmark::State& state)
{
    const std::string url = server().url("/bytes/" + std::to_string(kBody));
    double engine = 0, tool = 0;
    for (auto _ : state)
    {
        size_t length = 0;
        const double e = fetchThroughRequest(url, &length);
        const double t = fetchThroughTool(url);
        // A short body would look like a fast one, so the received length must be exactly
        // 268,435,456 bytes.
        if (e < 0 || t < 0 || length != kBody)
        {
            state.SkipWithError("a transfer failed");
            return;
        }
        engine += e;
        tool += t;
        // Only the engine's seconds become the iteration time; the tool's appear in the counters
        // alone.
        state.SetIterationTime(e);
    }
    // Three iterations make 805.3 MB. With 1.5 s in total for the engine, request_MBps would be
    // about 537.
    const double mb = static_cast<double>(kBody) * state.iterations() / 1e6;
    state.counters["request_MBps"] = mb / engine;
    state.counters["curl_tool_MBps"] = mb / tool;
    state.counters["request_vs_tool"] = (mb / engine) / (mb / tool);
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_LoopbackBody256MiB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
