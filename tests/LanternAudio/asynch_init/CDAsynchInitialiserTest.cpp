/*
 * Starts the audio manager through its asynchronous initialiser and checks which thread posts the
 * initialised notification and what state and mode result. The observer hands its findings to the
 * test through two atomics, which the main thread reads while it polls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDAudioNotifications.h"
#include "platform/linux/HostNotificationCenter.h"
#include "support/AudioTestSupport.h"

// Its own binary: the manager's class state never returns to "uninitialised" in a process.

using namespace LanternAudio;
using lantern::host::HostNotificationCenter;

TEST(AsynchInitialiserTest, CreatesTheManagerOnAWorkerAndPostsThere)
{
    lantern::test::makeEngine();  // picks the null device for this process
    std::atomic<bool> posted{false};
    std::atomic<bool> onWorker{false};
    const std::thread::id main = std::this_thread::get_id();
    int key = 0;
    HostNotificationCenter::defaultCenter().addObserver(
        &key, kCDN_AudioManagerInitialised, [&](const std::string&, const void*) {
            // Stored before posted, so once the poll sees posted as true the thread result is
            // already there.
            onWorker = std::this_thread::get_id() != main;
            posted = true;
        });
    ASSERT_EQ(CDAudioManager::sharedManagerState(), kCDManagerUninitialised);
    CDAudioManager::initAsynchronously(kCDModeSoloAmbient);
    CDAudioManager::initAsynchronously(kCDModePlayback);  // already started: ignored
    EXPECT_TRUE(lantern::test::runMainLoopUntil([&] { return posted.load(); }, 10));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerInitialised);
    // The second request asked for playback, so solo ambient here shows that the first mode was
    // kept.
    EXPECT_EQ(CDAudioManager::sharedManager()->mode(), kCDModeSoloAmbient);
    // The callback holds references to locals of this test, so it must be gone before they are.
    HostNotificationCenter::defaultCenter().removeObserver(&key);
    CDAudioManager::end();
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerInitialised);
}
