#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCScheduler.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/OwnedThread.h"
#include "support/ShutdownRegistry.h"
#include "support/DirectorFixture.h"
#include "tests/extensions/Studio/Armature/utils/ArmatureFixtures.h"
#include "tests/extensions/Studio/GUI/UIWidgets/WhiteImage.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// Records each progress report with the frame it came in and whether the sheet was there.
class Progress : public CCObject
{
public:
    void report(float p)
    {
        values.push_back(p);
        frames.push_back(frame);
        sheetReady.push_back(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("cell.png") != nullptr);
    }
    std::vector<float> values;
    std::vector<int> frames;
    std::vector<bool> sheetReady;
    int frame = 0;
};

// Blocks the loading thread before reading a path that contains `gate` until released.
class ReadGate
{
public:
    explicit ReadGate(std::string gate)
        : m_gate(std::move(gate))
    {
        CCDataReaderHelper::setFileReadHook([this](const std::string& path) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_seen.push_back(path);
            m_late = m_late || (m_watched && *m_watched);
            m_changed.notify_all();
            if (!m_gate.empty() && path.find(m_gate) != std::string::npos)
                m_changed.wait(lock, [this] { return m_open; });
        });
    }
    ~ReadGate()
    {
        open();
        CCDataReaderHelper::setFileReadHook(nullptr);
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    /** Reads that begin once the flag is set count as late. */
    void watch(const std::atomic<bool>& flag)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watched = &flag;
    }
    bool sawLateRead()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_late;
    }
    size_t reads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen.size();
    }
    bool waitForReads(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_seen.size() >= n; });
    }

private:
    std::string m_gate;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_seen;
    bool m_open = false;
    bool m_late = false;
    const std::atomic<bool>* m_watched = nullptr;
};

const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>cell.png</key><dict>
<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";

class ArmatureDataManagerTest : public DirectorFixture
{
protected:
    void TearDown() override
    {
        CCDataReaderHelper::stopLoader();
        CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorFixture::TearDown();
    }
    CCArmatureDataManager* manager() { return CCArmatureDataManager::sharedArmatureDataManager(); }
    void writeSheet(const std::string& stem)
    {
        dir.write(stem + ".plist", kSheet);
        ASSERT_TRUE(writeWhitePng(dir.file(stem + ".png"), 8, 8));
    }
    // A new director after the test ended the fixture's, as the fixture's tear-down expects.
    void restartDirector()
    {
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        delete view;
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director->setOpenGLView(view);
        CCFileUtils::sharedFileUtils()->addSearchPath((dir.path() + "/").c_str());
    }
    // Frames until `done` holds (at most a few seconds of real time), counting them.
    void runFramesUntil(Progress& p, const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000 && !done(); ++i)
        {
            ++p.frame;
            director->getScheduler()->update(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

// A second init starts from empty tables and lets go of the records of the first.
TEST_F(ArmatureDataManagerTest, ASecondInitLetsGoOfTheFirstRecords)
{
    CCArmatureData* data = CCArmatureData::create();
    const unsigned int before = data->retainCount();
    manager()->addArmatureData("hero", data, "");
    EXPECT_EQ(before + 1, data->retainCount());
    ASSERT_TRUE(manager()->init());
    EXPECT_EQ(nullptr, manager()->getArmatureData("hero"));
    EXPECT_EQ(before, data->retainCount());
}

TEST_F(ArmatureDataManagerTest, FilesAreReadOnceUntilRemoved)
{
    const std::string path = dir.write("hero.json", kHeroJson);
    manager()->addArmatureFileInfo(path.c_str());
    manager()->addArmatureFileInfo(path.c_str());
    CCRelativeData* data = manager()->getRelativeData(path);
    EXPECT_EQ(std::vector<std::string>{"hero"}, data->armatures);
    EXPECT_EQ(std::vector<std::string>{"body.png"}, data->textures);
    ASSERT_NE(nullptr, manager()->getArmatureData("hero"));

    // A record kept by its user outlives the removal of its file.
    CCArmatureData* kept = manager()->getArmatureData("hero");
    kept->retain();
    manager()->removeArmatureFileInfo(path.c_str());
    EXPECT_EQ(nullptr, manager()->getArmatureData("hero"));
    EXPECT_EQ("hero", kept->name);
    kept->release();

    manager()->addArmatureFileInfo(path.c_str());
    EXPECT_NE(nullptr, manager()->getArmatureData("hero"));
    manager()->removeArmatureFileInfo("never-added.json");
    EXPECT_NE(nullptr, manager()->getArmatureData("hero"));
    EXPECT_EQ(nullptr, manager()->getArmatureData("nobody"));
}

TEST_F(ArmatureDataManagerTest, SheetsNamedByTheFileLoadWithItAndLeaveWithIt)
{
    writeSheet("sheet");
    const std::string path = dir.write("s.json", R"({"armature_data":[{"name":"s"}],"config_file_path":["sheet.png"]})");
    manager()->addArmatureFileInfo(path.c_str());
    EXPECT_NE(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("cell.png"));
    EXPECT_EQ(std::vector<std::string>{dir.path() + "/sheet.plist"}, manager()->getRelativeData(path)->plistFiles);
    manager()->removeArmatureFileInfo(path.c_str());
    EXPECT_EQ(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("cell.png"));

    // With an explicit sheet the file's own list is not loaded.
    const std::string other = dir.write("o.json", R"({"armature_data":[{"name":"o"}],"config_file_path":["none.png"]})");
    manager()->addArmatureFileInfo(dir.file("sheet.png").c_str(), dir.file("sheet.plist").c_str(), other.c_str());
    EXPECT_EQ(std::vector<std::string>{dir.file("sheet.plist")}, manager()->getRelativeData(other)->plistFiles);
}

TEST_F(ArmatureDataManagerTest, BackgroundLoadsReportOneFilePerFrame)
{
    writeSheet("sheet");
    const std::string a = dir.write("a.json", R"({"armature_data":[{"name":"a"}],"config_file_path":["sheet.png"]})");
    const std::string b = dir.file("missing.json");
    const std::string c = dir.write("c.xml", R"(<s><armatures><armature name="c"/></armatures></s>)");
    Progress p;
    ReadGate gate("");
    for (const std::string& path : {a, b, c})
        manager()->addArmatureFileInfoAsync(path.c_str(), &p, schedule_selector(Progress::report));
    ASSERT_TRUE(gate.waitForReads(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    runFramesUntil(p, [&] { return p.values.size() == 3; });
    ASSERT_EQ(3u, p.values.size());
    EXPECT_FLOAT_EQ(1.0f / 3, p.values[0]);
    EXPECT_FLOAT_EQ(2.0f / 3, p.values[1]);
    EXPECT_FLOAT_EQ(1.0f, p.values[2]);
    EXPECT_LT(p.frames[0], p.frames[1]);
    EXPECT_LT(p.frames[1], p.frames[2]);
    EXPECT_TRUE(p.sheetReady[0]);
    EXPECT_NE(nullptr, manager()->getArmatureData("a"));
    EXPECT_NE(nullptr, manager()->getArmatureData("c"));
    // The sheet is booked under the file that named it.
    EXPECT_EQ(std::vector<std::string>{dir.path() + "/sheet.plist"}, manager()->getRelativeData(a)->plistFiles);

    // A file already loaded reports at once.
    manager()->addArmatureFileInfoAsync(a.c_str(), &p, schedule_selector(Progress::report));
    ASSERT_EQ(4u, p.values.size());
    EXPECT_FLOAT_EQ(1.0f, p.values[3]);
}

TEST_F(ArmatureDataManagerTest, PurgeAndStopJoinTheLoadingThread)
{
    const std::string a = dir.write("a.json", R"({"armature_data":[{"name":"a"}]})");
    const std::string b = dir.write("b.json", R"({"armature_data":[{"name":"b"}]})");
    Progress p;
    {
        ReadGate gate("b.json");
        manager()->addArmatureFileInfoAsync(a.c_str(), &p, schedule_selector(Progress::report));
        manager()->addArmatureFileInfoAsync(b.c_str(), &p, schedule_selector(Progress::report));
        ASSERT_TRUE(gate.waitForReads(2));
        runFramesUntil(p, [&] { return p.values.size() == 1; });
        ASSERT_EQ(1u, p.values.size());
        EXPECT_FLOAT_EQ(0.5f, p.values[0]);
        // Purged while the second file is blocked: the outstanding request still completes.
        CCArmatureDataManager::purge();
        gate.open();
        runFramesUntil(p, [&] { return p.values.size() == 2; });
        ASSERT_EQ(2u, p.values.size());
        EXPECT_FLOAT_EQ(1.0f, p.values[1]);
    }
    // A later request works.
    const std::string c = dir.write("c.json", R"({"armature_data":[{"name":"c"}]})");
    manager()->addArmatureFileInfoAsync(c.c_str(), &p, schedule_selector(Progress::report));
    runFramesUntil(p, [&] { return p.values.size() == 3; });
    EXPECT_NE(nullptr, manager()->getArmatureData("c"));

    // The exit path's stop, called while a load runs, joins it.
    const std::string d = dir.write("d.json", R"({"armature_data":[{"name":"d"}]})");
    ReadGate gate("d.json");
    manager()->addArmatureFileInfoAsync(d.c_str(), &p, schedule_selector(Progress::report));
    ASSERT_TRUE(gate.waitForReads(1));
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.open();
    });
    CCDataReaderHelper::stopLoader();
    opener.join();
    EXPECT_EQ(3u, p.values.size());
    // A request after the stop starts a new thread.
    const std::string e = dir.write("e.json", R"({"armature_data":[{"name":"e"}]})");
    manager()->addArmatureFileInfoAsync(e.c_str(), &p, schedule_selector(Progress::report));
    runFramesUntil(p, [&] { return p.values.size() == 4; });
    EXPECT_NE(nullptr, manager()->getArmatureData("e"));
}

// The director's end while a file is being read: the loader ends after that file, before the
// file utilities it reads through go (it crashed on them once); the request not yet read is
// dropped, and the next director loads it again.
TEST_F(ArmatureDataManagerTest, TheDirectorsEndWaitsForTheLoaderBeforeTheFileUtilities)
{
    const std::string a = dir.write("a.json", R"({"armature_data":[{"name":"a"}]})");
    const std::string b = dir.write("b.json", R"({"armature_data":[{"name":"b"}]})");
    ReadGate gate("a.json");
    Progress p;
    manager()->addArmatureFileInfoAsync(a.c_str(), &p, schedule_selector(Progress::report));
    manager()->addArmatureFileInfoAsync(b.c_str(), &p, schedule_selector(Progress::report));
    ASSERT_TRUE(gate.waitForReads(1));
    std::atomic<bool> ended{false};
    gate.watch(ended);
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.open();
    });
    director->end();
    director->mainLoop();
    ended = true;
    opener.join();
    EXPECT_EQ(1u, gate.reads()) << "the loader read the dropped request";
    EXPECT_FALSE(gate.sawLateRead()) << "the loader read a file after the director's end";
    EXPECT_TRUE(p.values.empty()) << "nothing is delivered past the end";
    EXPECT_EQ(1u, p.retainCount());

    restartDirector();
    const std::string c = dir.write("c.json", R"({"armature_data":[{"name":"c"}]})");
    manager()->addArmatureFileInfoAsync(b.c_str(), &p, schedule_selector(Progress::report));
    manager()->addArmatureFileInfoAsync(c.c_str(), &p, schedule_selector(Progress::report));
    runFramesUntil(p, [&] { return p.values.size() == 2; });
    EXPECT_NE(nullptr, manager()->getArmatureData("b"));
    EXPECT_NE(nullptr, manager()->getArmatureData("c"));
}

// Sixty queued files that take a tenth of a second each to read, more than the shutdown limit
// in all: the director's end drops the queue under the lock, releasing its targets, and the
// loader ends after the file it reads instead of being left running.
TEST_F(ArmatureDataManagerTest, TheDirectorsEndDropsAQueueLongerThanTheShutdownLimit)
{
    const int kFiles = 60;
    ASSERT_GT(kFiles * 0.1, ShutdownRegistry::kWorkerLimit);
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i)
    {
        const std::string name = "f" + std::to_string(i);
        files.push_back(dir.write(name + ".json", R"({"armature_data":[{"name":")" + name + R"("}]})"));
    }
    std::mutex mutex;
    std::condition_variable changed;
    int reads = 0;
    CCDataReaderHelper::setFileReadHook([&](const std::string&) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++reads;
        }
        changed.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    Progress p;
    for (const std::string& file : files)
        manager()->addArmatureFileInfoAsync(file.c_str(), &p, schedule_selector(Progress::report));
    EXPECT_EQ(1u + kFiles, p.retainCount());
    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return reads > 0; }));
    }
    StdoutCapture out;
    director->end();
    director->mainLoop();
    const std::string log = out.finish();
    CCDataReaderHelper::setFileReadHook(nullptr);

    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_LE(reads, 2) << "the loader read on after the end";
    }
    EXPECT_EQ(std::string::npos, log.find("left running")) << log;
    EXPECT_EQ(std::string::npos, log.find("not purged")) << log;
    EXPECT_EQ(0u, OwnedThread::letGoRunning());
    EXPECT_TRUE(p.values.empty());
    EXPECT_EQ(1u, p.retainCount());

    // What was dropped may be asked for again.
    restartDirector();
    manager()->addArmatureFileInfoAsync(files.back().c_str(), &p, schedule_selector(Progress::report));
    runFramesUntil(p, [&] { return p.values.size() == 1; });
    EXPECT_NE(nullptr, manager()->getArmatureData(("f" + std::to_string(kFiles - 1)).c_str()));
}

// A loader that does not end within the shutdown limit is left running: the director's end then
// purges nothing it might read (the file utilities among them), and says so.
TEST_F(ArmatureDataManagerTest, NothingIsPurgedWhileALoaderIsLeftRunning)
{
    const std::string a = dir.write("a.json", R"({"armature_data":[{"name":"a"}]})");
    Progress p;
    {
        ReadGate gate("a.json");
        manager()->addArmatureFileInfoAsync(a.c_str(), &p, schedule_selector(Progress::report));
        ASSERT_TRUE(gate.waitForReads(1));
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        StdoutCapture out;
        director->end();
        director->mainLoop();
        const std::string log = out.finish();
        EXPECT_NE(std::string::npos, log.find("armature file loader: the worker did not end")) << log;
        EXPECT_NE(std::string::npos, log.find("the caches and services are not purged")) << log;
        EXPECT_EQ(1u, OwnedThread::letGoRunning());
        EXPECT_EQ(files, CCFileUtils::sharedFileUtils());
        // The loader reads its file through the file utilities still there, and ends.
        gate.open();
        EXPECT_TRUE(OwnedThread::awaitRunning(10));
        EXPECT_EQ(0u, OwnedThread::letGoRunning());
    }
    restartDirector();
    // Its result was never delivered: the stop drops it, target and all.
    CCDataReaderHelper::stopLoader();
    EXPECT_TRUE(p.values.empty());
    EXPECT_EQ(1u, p.retainCount());
    // A request after it starts a new loader.
    manager()->addArmatureFileInfoAsync(a.c_str(), &p, schedule_selector(Progress::report));
    runFramesUntil(p, [&] { return p.values.size() == 1; });
    EXPECT_NE(nullptr, manager()->getArmatureData("a"));
}

}  // namespace
