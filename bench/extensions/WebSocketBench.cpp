// Round trips of one message through the WebSocket client and a loopback echo server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/network/WebSocket.h"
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

}  // namespace
