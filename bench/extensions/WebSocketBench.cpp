// Round trips of one message through the WebSocket client and a loopback echo server, and the
// frame time while sockets take bursts of messages, with the player's cap of four allocator
// arenas (kMallocArenas in proj.linux/main.cpp) and with the allocator's default of up to eight
// per core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/network/WebSocket.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/HeadlessDirector.h"
#include "support/LoopbackWebSocketServer.h"

using lantern::extension::WebSocket;

namespace {

struct Counter : WebSocket::Delegate
{
    void onOpen(WebSocket*) override { open = true; }
    void onMessage(WebSocket*, const WebSocket::Data&) override { ++received; }
    void onClose(WebSocket*) override {}
    void onError(WebSocket*, const WebSocket::ErrorCode&) override {}
    bool open = false;
    int received = 0;
};

bool pump(const Counter& counter, int want)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (want == 0 ? !counter.open : counter.received < want)
    {
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        lantern::CCDirector::sharedDirector()->getScheduler()->update(1 / 60.0f);
    }
    return true;
}

void BM_WebSocketRoundTrip(benchmark::State& state)
{
    lantern::test::LoopbackWebSocketServer server;
    Counter counter;
    WebSocket ws;
    ws.init(counter, server.url());
    if (!pump(counter, 0))
    {
        state.SkipWithError("no connection");
        return;
    }
    const std::string message(static_cast<size_t>(state.range(0)), 'm');
    for (auto _ : state)
    {
        ws.send(message);
        if (!pump(counter, counter.received + 1))
        {
            state.SkipWithError("no echo");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_WebSocketRoundTrip)->Arg(16)->Arg(1024)->Arg(64 * 1024)->UseRealTime()->Iterations(200);

// Frames of a scene while range(0) sockets each ask for a burst of 32 messages a round; the
// workers allocate what they receive and the main thread frees it as it delivers. A round runs
// frames until every socket has heard its burst. Run in a child process (below); prints the
// time of a frame, the frames of a round and the time of a round.
void burstRounds(benchmark::State& state)
{
    lantern::bench::HeadlessDirector host(480, 320, 1 / 60.0);
    if (!host.ok())
    {
        state.SkipWithError("no GL surface");
        return;
    }
    lantern::CCScene* scene = lantern::CCScene::create();
    scene->addChild(lantern::CCLayerColor::create(lantern::ccc4(40, 80, 120, 255)));
    lantern::CCDirector::sharedDirector()->runWithScene(scene);
    // A server for each socket: a test server talks to its latest connection.
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<lantern::test::LoopbackWebSocketServer>> servers;
    std::vector<Counter> counters(static_cast<size_t>(count));
    std::vector<std::unique_ptr<WebSocket>> sockets;
    for (Counter& counter : counters)
    {
        servers.emplace_back(new lantern::test::LoopbackWebSocketServer());
        sockets.emplace_back(new WebSocket());
        sockets.back()->init(counter, servers.back()->url());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (const Counter& counter : counters)
    {
        while (!counter.open && std::chrono::steady_clock::now() < deadline)
        {
            host.frame();
        }
        if (!counter.open)
        {
            state.SkipWithError("a socket did not open");
            return;
        }
    }
    const int wanted = 32;
    long frames = 0;
    std::chrono::steady_clock::duration inFrames{};
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (auto& ws : sockets)
        {
            ws->send("burst:32");
        }
        for (Counter& counter : counters)
        {
            counter.received -= wanted;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool heard = false;
        while (!heard && std::chrono::steady_clock::now() < end)
        {
            const auto start = std::chrono::steady_clock::now();
            host.frame();
            inFrames += std::chrono::steady_clock::now() - start;
            ++frames;
            heard = true;
            for (const Counter& counter : counters)
            {
                heard = heard && counter.received >= 0;
            }
        }
        if (!heard)
        {
            state.SkipWithError("a burst was not heard");
            return;
        }
    }
    const double rounds = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double all = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const double frameMs =
        std::chrono::duration<double, std::milli>(inFrames).count() / static_cast<double>(std::max<long>(frames, 1));
    std::printf("burst-rounds %.6f %.6f %.6f\n", frameMs, static_cast<double>(frames) / rounds, all / rounds);
    std::fflush(stdout);
    for (auto& ws : sockets)
    {
        ws->close();
    }
    sockets.clear();
}

const char* const kChildKey = "LANTERN_BENCH_BURST_ROUNDS";

// The rounds in a child process, with the cap as the player sets it or with the allocator's
// default: the allocator fixes its arena limit when a second thread first allocates, so one
// process cannot measure both. Time is that of a round; the counters add the time of a frame
// and the frames of a round.
void BM_FrameWithBurstingSockets(benchmark::State& state, bool capped)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
    {
        state.SkipWithError("no path to the benchmark");
        return;
    }
    self[length] = 0;
    const std::string command = std::string(capped ? "MALLOC_ARENA_MAX=4 " : "") + kChildKey + "=1 '" + self +
                                "' --benchmark_filter='^burstRounds/" + std::to_string(state.range(0)) + "/' 2>&1";
    double frameMs = 0, framesPerRound = 0, roundMs = 0;
    for (auto _ : state)
    {
        FILE* child = popen(command.c_str(), "r");
        char line[512];
        bool found = false;
        while (child && std::fgets(line, sizeof line, child))
        {
            found = found || std::sscanf(line, "burst-rounds %lf %lf %lf", &frameMs, &framesPerRound, &roundMs) == 3;
        }
        if (!child || pclose(child) != 0 || !found)
        {
            state.SkipWithError("the rounds did not run");
            return;
        }
        state.SetIterationTime(roundMs / 1000);
    }
    state.counters["ms/frame"] = frameMs;
    state.counters["frames/round"] = framesPerRound;
}
BENCHMARK_CAPTURE(BM_FrameWithBurstingSockets, fourArenas, true)
    ->Arg(0)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_FrameWithBurstingSockets, defaultArenas, false)
    ->Arg(0)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

const bool s_childRounds = [] {
    if (std::getenv(kChildKey))
    {
        benchmark::RegisterBenchmark("burstRounds", burstRounds)->Arg(0)->Arg(10)->Arg(100)->Iterations(200);
    }
    return true;
}();

}  // namespace
