/*
 * Exercises registration, posting and removal on a notification center, first on one thread and
 * then across two. Observers are identified by address alone, so plain local ints stand in for
 * them and for senders. The callbacks record what they hear in captured locals, which the tests
 * read after the post or the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/HostNotificationCenter.h"

using lantern::host::HostNotificationCenter;

namespace {

TEST(HostNotificationCenterTest, DeliversByNameAndSenderInOrderOfRegistration)
{
    HostNotificationCenter center;
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;
    // Both hold 0; only their addresses tell them apart.
    const int sender = 0, otherSender = 0;
    center.addObserver(&a, "ping", [&](const std::string& name, const void*) { heard.push_back("a:" + name); });
    center.addObserver(&b, "", [&](const std::string& name, const void*) { heard.push_back("b:" + name); });
    center.addObserver(&c, "ping", [&](const std::string& name, const void*) { heard.push_back("c:" + name); },
                       &sender);
    // c asked for the other sender, so this post reaches a and b only.
    center.postNotification("ping", &otherSender);
    center.postNotification("ping", &sender);
    center.postNotification("pong");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:ping", "b:ping", "a:ping", "b:ping", "c:ping", "b:pong"}));

    heard.clear();
    // b was not registered under this name, so its registration survives and hears the last ping.
    center.removeObserver(&b, "other");
    center.removeObserver(&a, "ping");
    center.removeObserver(&c);
    center.postNotification("ping", &sender);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:ping"}));
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(HostNotificationCenterTest, ObserversRunOnThePostingThreadAndMayRemoveThemselves)
{
    HostNotificationCenter center;
    std::thread::id heardOn;
    int observer = 0;
    int calls = 0;
    center.addObserver(&observer, "done", [&](const std::string&, const void*) {
        heardOn = std::this_thread::get_id();
        ++calls;
        // Removal from inside the callback must not wait for the running call to end, since it
        // would then wait for itself.
        center.removeObserver(&observer);
    });
    std::thread worker([&] { center.postNotification("done"); });
    // Taken before join(), after which the thread object no longer has an id.
    const std::thread::id workerId = worker.get_id();
    worker.join();
    center.postNotification("done");
    EXPECT_EQ(heardOn, workerId);
    EXPECT_EQ(calls, 1);
}

TEST(HostNotificationCenterTest, RemovalWaitsForACallRunningOnAnotherThread)
{
    HostNotificationCenter center;
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    int observer = 0;
    center.addObserver(&observer, "slow", [&](const std::string&, const void*) {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
    });
    std::thread worker([&] { center.postNotification("slow"); });
    // Removal must start while the callback is running, or there would be nothing to wait for.
    while (!inside)
        std::this_thread::yield();
    center.removeObserver(&observer);
    // Had removal returned early, the callback would still be in its 100 ms sleep and this would
    // be false.
    EXPECT_TRUE(finished);
    worker.join();
}

}  // namespace
