#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/OwnedThread.h"
#include "support/ShutdownRegistry.h"

using namespace lantern;

// Steps run stage by stage whatever order they joined in, each name once, and a step that joins
// another during the shutdown has it run too.
TEST(ShutdownRegistryTest, StepsRunInStageOrderOncePerName)
{
    // Steps stay joined for the process: what they touch must outlive the test.
    static std::vector<std::string> ran;
    ShutdownRegistry::join(ShutdownRegistry::kPools, "test pool", [] { ran.push_back("pool"); });
    ShutdownRegistry::join(ShutdownRegistry::kWorkers, "test worker", [] {
        ran.push_back("worker");
        ShutdownRegistry::join(ShutdownRegistry::kScriptHooks, "test hook", [] { ran.push_back("hook"); });
    });
    ShutdownRegistry::join(ShutdownRegistry::kConnections, "test socket", [] { ran.push_back("socket"); });
    ShutdownRegistry::join(ShutdownRegistry::kWorkers, "test worker", [] { ran.push_back("again"); });
    ShutdownRegistry::shutDown();
    EXPECT_EQ((std::vector<std::string>{"socket", "worker", "pool", "hook"}), ran);
    EXPECT_EQ("test socket, test worker, test pool, test hook", ShutdownRegistry::describe());
}

// A worker that ends is joined; one that does not end within its limit is left, not waited on,
// and the registry's own short-lived workers are awaited for a bounded time too.
TEST(ShutdownRegistryTest, WorkersAreJoinedWithinTheirLimit)
{
    std::atomic<bool> release{false};
    const struct
    {
        bool ends;
        double limit;
        bool joined;
    } cases[] = {
        {true, 5.0, true},
        {false, 0.1, false},
    };
    for (const auto& c : cases) {
        OwnedThread worker("test worker", [&release, c] {
            while (!c.ends && !release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.joined, worker.joinWithin(c.limit));
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), c.limit + 1);
        EXPECT_FALSE(worker.joinable());
        // Only the one let go counts among the workers whose owner's services must stay.
        EXPECT_EQ(c.joined ? 0u : 1u, OwnedThread::letGoRunning());
    }
    EXPECT_FALSE(OwnedThread::awaitRunning(0.05)) << "the worker left still runs";
    release = true;
    EXPECT_TRUE(OwnedThread::awaitRunning(5));
    EXPECT_EQ(0u, OwnedThread::letGoRunning());

    std::atomic<int> done{0};
    for (int i = 0; i < 3; ++i) {
        ShutdownRegistry::startWorker("test short worker", [&done] { ++done; });
    }
    ShutdownRegistry::shutDown();
    EXPECT_EQ(3, done.load());
}
