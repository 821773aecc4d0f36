/*
 * Checks that a batch of sound loads reports its progress, fills the buffers and posts one
 * completion notification. The first test calls the loader's main() on the test thread, and the
 * second lets the engine run it on a worker. The fixture writes short tones to a temporary
 * directory, numbers the buffers from 10 and counts the notifications, noting the thread that
 * posted each one.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/AudioTestSupport.h"
#include "LanternAudio/CDAsynchBufferLoader.h"
#include "LanternAudio/CDAudioNotifications.h"
#include "LanternAudio/CDBufferLoadRequest.h"
#include "support/TestHelpers.h"
#include "cocoa/CCArray.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostNotificationCenter.h"

using namespace LanternAudio;

namespace {

/** Records every progress value the batch writes. */
class RecordingEngine : public CDSoundEngine
{
public:
    void setAsynchLoadProgress(float progress) override
    {
        values.push_back(progress);
        // The base call keeps the engine's own progress value up to date for its readers.
        CDSoundEngine::setAsynchLoadProgress(progress);
    }
    std::vector<float> values;
};

class AsynchBufferLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        center.addObserver(this, kCDN_AsynchLoadComplete, [this](const std::string&, const void* object) {
            EXPECT_EQ(object, nullptr);
            // The observer runs on the posting thread, which is how the second test learns that a
            // worker did the job.
            postingThreads.push_back(std::this_thread::get_id());
            ++posts;
        });
    }
    // The observer captures this fixture, so it must be gone before the fixture is.
    void TearDown() override { center.removeObserver(this); }

    lantern::CCArray* requests(int count, bool withMissing = false)
    {
        lantern::CCArray* list = lantern::CCArray::create();
        for (int i = 0; i < count; ++i)
        {
            const std::string path = dir.file("s" + std::to_string(i) + ".wav");
            // The request for index 1 is still added, so a load fails in the middle of the batch.
            if (!(withMissing && i == 1))
            {
                EXPECT_TRUE(lantern::test::writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 200));
            }
            list->addObject(CDBufferLoadRequest::create(10 + i, path));
        }
        return list;
    }

    lantern::host::HostNotificationCenter& center = lantern::host::HostNotificationCenter::defaultCenter();
    lantern::test::TempDir dir;
    std::atomic<int> posts{0};
    std::vector<std::thread::id> postingThreads;
};

TEST_F(AsynchBufferLoaderTest, ProgressStepsThroughTheBatchAndOneNotificationEnds)
{
    const struct
    {
        // Four requests give a starting 0, a quarter more after each one, failed or not, and a
        // closing 1. An empty batch has just the start and the close. Quarters are exact in
        // binary, so the floats can be compared directly.
        int count;
        std::vector<float> progress;
    } cases[] = {
        {4, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {0, {0.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        auto* engine = new RecordingEngine();
        engine->init();
        posts = 0;
        CDAsynchBufferLoader loader(requests(c.count, true), engine);
        // Called directly, the batch is finished on return and the checks need no waiting.
        loader.main();
        EXPECT_EQ(engine->values, c.progress) << c.count;
        EXPECT_EQ(posts, 1);
        // The missing second file does not stop the batch.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(engine->validateBufferId(10 + i), i != 1) << i;
        engine->release();
    }
}

TEST_F(AsynchBufferLoaderTest, BatchRunsOnAWorkerAndObserversHopToTheMainLoop)
{
    auto engine = lantern::test::makeEngine();
    auto& loop = lantern::host::HostMainLoop::shared();
    loop.reset();
    loop.setHeadless(true);
    bool seenOnMain = false;
    center.addObserver(&seenOnMain, kCDN_AsynchLoadComplete, [&](const std::string&, const void*) {
        // Only the posted step writes seenOnMain, and it runs inside loop.turn(), so the plain
        // bool stays on the main thread.
        loop.post([&] { seenOnMain = engine->validateBufferId(13); });
    });

    engine->loadBuffersAsynchronously(requests(4));
    // Main-thread readers stay safe while the worker fills (and may grow) the table.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline turns a lost notification into a failed check, not an endless loop.
    while (!seenOnMain && std::chrono::steady_clock::now() < deadline)
    {
        engine->validateBufferId(12);
        engine->playSound(11, 0, 1, 0, 1, false);
        loop.turn();
    }
    EXPECT_TRUE(seenOnMain);
    EXPECT_EQ(posts, 1);
    // This must stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(postingThreads.size(), 1u);
    EXPECT_NE(postingThreads[0], std::this_thread::get_id());
    EXPECT_FLOAT_EQ(engine->asynchLoadProgress(), 1.0f);

    // A batch into ids beyond the table grows it; the engine waits for it on release.
    lantern::CCArray* far = lantern::CCArray::create();
    far->addObject(CDBufferLoadRequest::create(200, dir.file("s0.wav")));
    engine->loadBuffersAsynchronously(far);
    // The release waits for the worker, so the second notification is already counted when posts
    // is compared with 2.
    engine.reset();
    center.removeObserver(&seenOnMain);
    loop.reset();
    EXPECT_EQ(posts, 2);
}

}  // namespace
