/*
 * Checks how CCTextureCache loads, keys, shares and drops textures, both inside the call and
 * through its loader thread. An asynchronous request holds its target while a worker reads the
 * file; the texture is then delivered on the main thread when the scheduler updates, so these
 * tests must run frames to see a result. Receiver collects the callbacks, and its retain count
 * shows whether requests are still pending. The cache, file utilities and scheduler are shared
 * objects, and the fixture purges the first two after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "TextureTestSupport.h"
#include "support/OwnedThread.h"
#include "support/ScopedLogLevel.h"
#include "support/ShutdownRegistry.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;
using lantern::test::StdoutCapture;
using lantern::test::TempDir;

namespace {

// Records each texture or failed path it is handed, and whether the main thread handed it.
class Receiver : public CCObject
{
public:
    // The pointer is kept without a retain, so it is good for as long as the cache or someone else
    // holds the texture.
    void loaded(CCObject* texture)
    {
        textures.push_back(static_cast<CCTexture2D*>(texture));
        // Once false, the flag stays false, so a single call from another thread is enough to fail
        // the check at the end.
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    void failed(CCObject* path)
    {
        failures.push_back(static_cast<CCString*>(path)->getCString());
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    std::vector<CCTexture2D*> textures;
    std::vector<std::string> failures;
    // Taken when the object is built, so a Receiver has to be created on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
};

std::vector<unsigned char> solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    const unsigned char pixel[4] = {r, g, b, a};
    // The width is widened before the product, so a large picture is not computed in int.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = pixel[i % 4];
    return px;
}

class TextureCacheTest : public lantern::test::TextureTest
{
protected:
    void TearDown() override
    {
        // The cache goes before the base tear-down, so its textures are let go while the base
        // fixture's set-up still stands.
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgeFileUtils();
        lantern::test::TextureTest::TearDown();
    }
    // Asks for the shared cache anew on each use, because a pointer kept across a purge would
    // refer to the old one.
    CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }
    // Runs frames until the predicate holds or about ten seconds pass.
    template <typename P>
    void runFramesUntil(P done)
    {
        // Finished loads are handed over from the scheduler's update; without these calls no
        // callback would arrive, however long the test waited.
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        for (int i = 0; i < 10000 && !done(); ++i)
        {
            scheduler->update(1.0f / 60);
            // The second check spares the sleep when the update itself completed the work. 10000
            // sleeps of a millisecond give the limit of about ten seconds, after which the
            // caller's own expectations report the failure.
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    TempDir dir;
};

TEST_F(TextureCacheTest, FilesAreDecodedOnceAndKeyedByFullPath)
{
    std::string png = writeImage(dir, "a.png", solid(2, 2, 0, 0, 255, 255), 2, 2, true);
    std::string jpg = writeImage(dir, "b.jpg", solid(2, 2, 255, 0, 0, 255), 2, 2, false);
    // With the search path in place, the short name resolves to the file in the temporary
    // directory, and that full path becomes the key.
    CCFileUtils::sharedFileUtils()->addSearchPath((dir.path() + "/").c_str());

    CCTexture2D* a = cache()->addImage("a.png");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, cache()->addImage("a.png"));
    EXPECT_EQ(a, cache()->textureForKey("a.png"));
    EXPECT_EQ(png, cache()->keyForTexture(a));
    // One reference means that the cache is the sole owner: the repeated lookups above added none.
    EXPECT_EQ(1u, a->retainCount());
    drawFull(a);
    EXPECT_TRUE(quadrant(0, 0).near({0, 0, 255, 255}));

    CCTexture2D* b = cache()->addImage(jpg.c_str());
    ASSERT_NE(nullptr, b);
    EXPECT_FALSE(b->hasPremultipliedAlpha());
    drawFull(b);
    // JPEG is lossy, so the red may come back slightly changed.
    EXPECT_TRUE(quadrant(1, 1).near({255, 0, 0, 255}, 8)) << quadrant(1, 1);

    // A missing file caches nothing, and the next call tries again.
    EXPECT_EQ(nullptr, cache()->addImage("missing.png"));
    writeImage(dir, "missing.png", solid(2, 2, 1, 2, 3, 255), 2, 2, true);
    // Drops lookups remembered from before the file existed, so the name is resolved afresh.
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    EXPECT_NE(nullptr, cache()->addImage("missing.png"));

    // The test's own reference keeps the pointer valid for keyForTexture after the cache has let
    // go.
    a->retain();
    cache()->removeTextureForKey("a.png");
    EXPECT_EQ(nullptr, cache()->textureForKey("a.png"));
    EXPECT_EQ(nullptr, cache()->keyForTexture(a));
    a->release();

    cache()->removeTexture(b);
    EXPECT_EQ(nullptr, cache()->textureForKey(jpg.c_str()));
}

TEST_F(TextureCacheTest, UnusedTexturesGoAndHeldOnesStay)
{
    lantern::test::ScopedLogLevel debugLog;
    std::string one = writeImage(dir, "one.png", solid(64, 64, 9, 9, 9, 255), 64, 64, true);
    std::string two = writeImage(dir, "two.png", solid(2, 2, 9, 9, 9, 255), 2, 2, true);
    CCTexture2D* held = cache()->addImage(two.c_str());
    // A second reference marks this texture as in use, which is what removeUnusedTextures goes by.
    held->retain();
    ASSERT_NE(nullptr, cache()->addImage(one.c_str()));
    {
        StdoutCapture out;
        cache()->dumpCachedTextureInfo();
        std::string text = out.finish();
        // 64 x 64 texels of 4 bytes are 16384 bytes, or 16 KB. The other texture adds 16 bytes,
        // which vanish in whole kilobytes, and 16 / 1024 prints as 0.02 MB.
        EXPECT_NE(std::string::npos, text.find("64 x 64 @ 32 bpp => 16 KB")) << text;
        EXPECT_NE(std::string::npos, text.find("dumpDebugInfo: 2 textures, for 16 KB (0.02 MB)")) << text;
    }
    // The snapshot holds references to the textures. Until it is gone, both count as in use and
    // the removal below would find nothing.
    CCDictionary* snapshot = cache()->snapshotTextures();
    EXPECT_EQ(2u, snapshot->count());
    CCPoolManager::sharedPoolManager()->pop();  // the snapshot goes
    // Puts a pool back in place of the popped one for later autoreleased objects.
    CCPoolManager::sharedPoolManager()->push();
    StdoutCapture out;
    cache()->removeUnusedTextures();
    EXPECT_NE(std::string::npos, out.finish().find("removing unused texture: " + one));
    EXPECT_EQ(nullptr, cache()->textureForKey(one.c_str()));
    EXPECT_EQ(held, cache()->textureForKey(two.c_str()));
    held->release();
}

TEST_F(TextureCacheTest, OversizedImagesAndCorruptPvrFilesAreNotCached)
{
    // The limit is asked for at run time, since it depends on the GL implementation. A width of
    // exactly the limit must load, and one texel more must not.
    int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    std::string edge = writeImage(dir, "edge.png", solid(maxSide, 1, 5, 5, 5, 255), maxSide, 1, true);
    std::string wide = writeImage(dir, "wide.png", solid(maxSide + 1, 1, 5, 5, 5, 255), maxSide + 1, 1, true);
    EXPECT_NE(nullptr, cache()->addImage(edge.c_str()));
    {
        StdoutCapture out;
        EXPECT_EQ(nullptr, cache()->addImage(wide.c_str()));
        std::string text = out.finish();
        EXPECT_NE(std::string::npos, text.find("is bigger than the supported")) << text;
        EXPECT_NE(std::string::npos, text.find("Couldn't create texture for file:" + wide)) << text;
    }
    // The content opens with the right four-character mark but has no valid data after it, so the
    // failure comes from past the first check.
    std::string bad = dir.write("x.pvr.ccz", "CCZ!garbage-garbage");
    StdoutCapture out;
    EXPECT_EQ(nullptr, cache()->addImage(bad.c_str()));
    EXPECT_NE(std::string::npos, out.finish().find("Couldn't add PVRImage:" + bad + " in CCTextureCache"));
}

TEST_F(TextureCacheTest, AsyncLoadsDeliverEachCallbackOnceOnTheMainThreadInOrder)
{
    const int kImages = 50;
    std::vector<std::string> paths;
    for (int i = 0; i < kImages; ++i)
    {
        paths.push_back(writeImage(dir, "img" + std::to_string(i) + ".png",
                                   solid(4, 4, static_cast<unsigned char>(i), 0, 0, 255), 4, 4, true));
    }
    Receiver* receiver = new Receiver();
    for (const std::string& p : paths)
    {
        cache()->addImageAsync(p.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    }
    // Each pending request retains its target: 50 requests and the test's own reference make 51.
    EXPECT_EQ(1u + kImages, receiver->retainCount());
    runFramesUntil([&] { return receiver->textures.size() >= static_cast<size_t>(kImages); });
    ASSERT_EQ(static_cast<size_t>(kImages), receiver->textures.size());
    EXPECT_TRUE(receiver->onMainThread);
    for (int i = 0; i < kImages; ++i)
    {
        // Matching by position proves the order of delivery as well as the content of the cache.
        EXPECT_EQ(receiver->textures[i], cache()->textureForKey(paths[i].c_str())) << i;
    }
    // Each request gives its reference back once it has delivered, which leaves the test's own.
    EXPECT_EQ(1u, receiver->retainCount());

    // Further frames deliver nothing more; a cached file answers inside the call.
    CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(static_cast<size_t>(kImages), receiver->textures.size());
    // No frame is run before the count is checked, so the callback for a cached file must come
    // from within this call, as the 51st.
    cache()->addImageAsync(paths[0].c_str(), receiver, callfuncO_selector(Receiver::loaded));
    EXPECT_EQ(static_cast<size_t>(kImages + 1), receiver->textures.size());
    receiver->release();
}

TEST_F(TextureCacheTest, FailedAsyncLoadsCompleteWithoutCallbacks)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    std::string good = writeImage(dir, "good.png", solid(2, 2, 5, 5, 5, 255), 2, 2, true);
    // The content is an ordinary JPEG; the load is refused for the upper-case extension of the
    // name.
    std::string upper = writeImage(dir, "shout.JPG", solid(2, 2, 5, 5, 5, 255), 2, 2, false);
    std::string corrupt = dir.write("corrupt.png", "not a png at all");
    int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // This one decodes without trouble and fails later, when the texture is made, so it covers a
    // different stage from the other failures.
    std::string wide = writeImage(dir, "wide.png", solid(maxSide + 1, 1, 5, 5, 5, 255), maxSide + 1, 1, true);
    Receiver* receiver = new Receiver();
    StdoutCapture out;
    // No failure callback is passed in this test, so a failed load shows in the log and in the
    // released target alone.
    cache()->addImageAsync(wide.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    cache()->addImageAsync(dir.file("missing.png").c_str(), receiver, callfuncO_selector(Receiver::loaded));
    cache()->addImageAsync(upper.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    cache()->addImageAsync(corrupt.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    // This request names a script handler instead of a target. It is queued last, and requests
    // finish in order, so its event means that the four failures before it are over.
    cache()->addImageAsync(good.c_str(), 7);
    runFramesUntil([&] { return engine->count("executeEvent") > 0; });
    std::string text = out.finish();
    EXPECT_TRUE(receiver->textures.empty());
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_NE(std::string::npos, text.find("can not load " + dir.file("missing.png")));
    EXPECT_NE(std::string::npos, text.find("unsupported format " + upper));
    EXPECT_NE(std::string::npos, text.find("can not load " + corrupt));
    EXPECT_NE(std::string::npos, text.find("Couldn't create texture for file:" + wide + " in CCTextureCache"));
    EXPECT_EQ(nullptr, cache()->textureForKey(wide.c_str()));
    ASSERT_EQ(1, engine->count("executeEvent"));
    RecordingScriptEngine::Call call = engine->callsNamed("executeEvent")[0];
    EXPECT_EQ(7, call.handler);
    // The script side is handed the very texture that the cache stores.
    EXPECT_EQ(cache()->textureForKey(good.c_str()), call.object);
    // The cache lets go of the handler once its request has ended.
    ASSERT_EQ(1, engine->count("removeScriptHandler"));
    EXPECT_EQ(7, engine->callsNamed("removeScriptHandler")[0].handler);
    EXPECT_EQ(nullptr, cache()->textureForKey(upper.c_str()));
    receiver->release();
}

TEST_F(TextureCacheTest, AFailureCallbackHearsOfEachLoadThatEndsWithoutATexture)
{
    std::string good = writeImage(dir, "good.png", solid(2, 2, 5, 5, 5, 255), 2, 2, true);
    std::string upper = writeImage(dir, "shout.JPG", solid(2, 2, 5, 5, 5, 255), 2, 2, false);
    std::string corrupt = dir.write("corrupt.png", "not a png at all");
    int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    std::string wide = writeImage(dir, "wide.png", solid(maxSide + 1, 1, 5, 5, 5, 255), maxSide + 1, 1, true);
    // Listed in the order of the requests, so that comparing the whole list below checks order,
    // content and the absence of repeats at once.
    const std::vector<std::string> failing = {wide, dir.file("missing.png"), upper, corrupt};
    Receiver* receiver = new Receiver();
    StdoutCapture out;
    for (const std::string& p : failing)
    {
        cache()->addImageAsync(p.c_str(), receiver, callfuncO_selector(Receiver::loaded),
                               callfuncO_selector(Receiver::failed));
    }
    cache()->addImageAsync(good.c_str(), receiver, callfuncO_selector(Receiver::loaded),
                           callfuncO_selector(Receiver::failed));
    // The good file was queued last, so its arrival means that the failures have been reported.
    runFramesUntil([&] { return !receiver->textures.empty(); });
    out.finish();
    EXPECT_EQ(failing, receiver->failures);
    ASSERT_EQ(1u, receiver->textures.size());
    EXPECT_EQ(cache()->textureForKey(good.c_str()), receiver->textures[0]);
    EXPECT_TRUE(receiver->onMainThread);
    EXPECT_EQ(1u, receiver->retainCount());
    receiver->release();
}

TEST_F(TextureCacheTest, AsyncLoadOfAnUnresolvedRelativeNameReadsTheWorkingDirectory)
{
    // An empty directory serves as the resource root, so the name cannot be found there and stays
    // relative.
    TempDir root;
    // The file utilities are dropped before the setting changes, so the next shared instance
    // starts with the new root.
    CCFileUtils::purgeFileUtils();
    host::HostSettings::shared().set(host::HostPaths::kResourceRootKey, root.path());
    writeImage(dir, "here.png", solid(2, 2, 5, 5, 5, 255), 2, 2, true);
    char cwd[4096];
    // The working directory belongs to the whole process, so it is saved here and restored at the
    // end.
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    // A name that cannot be resolved comes back as it was given; the test rests on this, since the
    // loader then opens the relative path.
    ASSERT_EQ("here.png", CCFileUtils::sharedFileUtils()->fullPathForFilename("here.png"));

    Receiver* receiver = new Receiver();
    cache()->addImageAsync("here.png", receiver, callfuncO_selector(Receiver::loaded));
    runFramesUntil([&] { return !receiver->textures.empty(); });
    EXPECT_EQ(1u, receiver->textures.size());
    // Stored under the key a synchronous load uses, so that load finds it.
    if (!receiver->textures.empty())
    {
        EXPECT_EQ(receiver->textures[0], cache()->addImage("here.png"));
    }
    receiver->release();
    EXPECT_EQ(0, chdir(cwd));
    host::HostSettings::shared().remove(host::HostPaths::kResourceRootKey);
}

TEST_F(TextureCacheTest, PurgingWithLoadsPendingDrainsTheQueuesAndANewCacheLoadsAgain)
{
    std::string png = writeImage(dir, "p.png", solid(2, 2, 5, 5, 5, 255), 2, 2, true);
    Receiver* receiver = new Receiver();
    cache()->addImageAsync(png.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    // As the director's purge does: the schedule goes, then the cache.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAll();
    CCTextureCache::purgeSharedTextureCache();
    // With the schedule gone no delivery can happen, so the purge itself has to release the target
    // of the pending request.
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_TRUE(receiver->textures.empty());

    // The first purge must not leave the loader unusable: this call creates a new cache and has to
    // deliver as usual.
    cache()->addImageAsync(png.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    runFramesUntil([&] { return !receiver->textures.empty(); });
    EXPECT_EQ(1u, receiver->textures.size());
    receiver->release();
}

// A queue of files that would take more than the shutdown limit to decode: the stop drops it
// and the loader ends after the file it reads. The loader's reads are seen as the files'
// opens (inotify), so the count does not hang on timing.
TEST_F(TextureCacheTest, TheStopDropsTheQueueAndTheLoaderEndsAfterTheFileItReads)
{
    // One noisy picture, slow to decode, under many names.
    const int w = 2048, h = 1024;
    // Random bytes hardly compress, which makes the PNG large and slow to read. The fixed seed
    // gives the same picture on every run.
    std::vector<unsigned char> noise(static_cast<size_t>(w) * h * 4);
    unsigned int seed = 12345;
    for (unsigned char& c : noise)
    {
        seed = seed * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after short cycles.
        c = static_cast<unsigned char>(seed >> 24);
    }
    const std::string first = writeImage(dir, "noise0.png", noise, w, h, true);
    // Times one decode on this machine, so that the length of the queue can be fitted to its
    // speed.
    const auto start = std::chrono::steady_clock::now();
    {
        CCImage probe;
        ASSERT_TRUE(probe.initWithImageFileThreadSafe(first.c_str(), kFmtPng));
    }
    const double decode = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Aims at three times the shutdown limit, held between 60 and 2000 files. If the limit were 5
    // seconds and a decode took 0.05, this would give 3 * 5 / 0.05 + 1 = 301.
    const int files = std::max(60, std::min(2000, static_cast<int>(3 * ShutdownRegistry::kWorkerLimit / decode) + 1));
    std::vector<std::string> paths{first};
    for (int i = 1; i < files; ++i)
    {
        paths.push_back(dir.file("noise" + std::to_string(i) + ".png"));
        // Hard links give each request its own path and so its own key, without writing the large
        // file again.
        ASSERT_EQ(0, link(first.c_str(), paths.back().c_str()));
    }
    // The cap of 2000 could leave too little work on a fast machine; the test would then prove
    // nothing, so it stops here.
    ASSERT_GT(files * decode, ShutdownRegistry::kWorkerLimit);

    Receiver* receiver = new Receiver();
    // Non-blocking, so that read fails once the events are used up and countOpens can return.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The watch starts after the files are written, so their creation is not counted.
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_OPEN), 0);
    int opens = 0;
    auto countOpens = [&] {
        // The buffer is read as inotify_event structures, so it needs their alignment.
        alignas(struct inotify_event) char buffer[65536];
        for (ssize_t n; (n = read(watch, buffer, sizeof(buffer))) > 0;)
        {
            for (char* p = buffer; p < buffer + n;)
            {
                const struct inotify_event* e = reinterpret_cast<const struct inotify_event*>(p);
                opens += (e->mask & IN_OPEN) ? 1 : 0;
                // Events vary in size: a fixed header is followed by len bytes of name, and both
                // must be skipped to reach the next one.
                p += sizeof(struct inotify_event) + e->len;
            }
        }
    };
    for (const std::string& path : paths)
    {
        cache()->addImageAsync(path.c_str(), receiver, callfuncO_selector(Receiver::loaded),
                               callfuncO_selector(Receiver::failed));
    }
    EXPECT_EQ(1u + files, receiver->retainCount());
    countOpens();
    const int before = opens;  // opens of the main thread's own, if any
    // Waits for the first open by the loader, so that the stop arrives while it is at work and not
    // before it has begun.
    for (int i = 0; i < 10000 && opens == before; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        countOpens();
    }
    EXPECT_LT(before, opens) << "the loader did not start";

    StdoutCapture out;
    CCTextureCache::stopLoader();
    const std::string log = out.finish();
    // Collects the opens that happened up to and during the stop, before the watch is closed.
    countOpens();
    close(watch);

    // Two leaves room for the file being read and one more taken up before the stop takes effect.
    // A loader that worked through its queue would open far more.
    EXPECT_LE(opens - before, 2) << "the loader read on after the stop, " << files << " files queued";
    EXPECT_EQ(std::string::npos, log.find("left running")) << log;
    // No thread may have been abandoned while running: the loader must have ended within the
    // limit.
    EXPECT_EQ(0u, lantern::OwnedThread::letGoRunning());
    // Every target is let go without a callback of either kind.
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_TRUE(receiver->textures.empty());
    EXPECT_TRUE(receiver->failures.empty());

    // The next load starts a new loader.
    std::string png = writeImage(dir, "after.png", solid(2, 2, 5, 5, 5, 255), 2, 2, true);
    cache()->addImageAsync(png.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    runFramesUntil([&] { return !receiver->textures.empty(); });
    EXPECT_EQ(1u, receiver->textures.size());
    receiver->release();
}

}  // namespace

// removeTexture and keyForTexture go by an index of each texture's keys, kept in step with
// every way a key enters or leaves the cache.
TEST_F(TextureCacheTest, KeysOfManyTexturesStayFindableThroughRemovals)
{
    const std::vector<unsigned char> pixel = solid(1, 1, 1, 2, 3, 255);
    CCImage image;
    // The pixels are const, while the call takes a plain pointer, hence the cast.
    ASSERT_TRUE(image.initWithImageData(const_cast<unsigned char*>(pixel.data()), 4, kFmtRawData, 1, 1, 8));
    const int n = 2000;
    std::vector<CCTexture2D*> textures;
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
    {
        keys.push_back(dir.path() + "/t" + std::to_string(i) + ".png");
        // The image is already in memory, so no file has to exist under the key.
        textures.push_back(cache()->addUIImage(&image, keys.back().c_str()));
        ASSERT_NE(nullptr, textures.back());
        // Keeps the pointers usable after the cache drops them, and also keeps the textures from
        // counting as unused.
        textures.back()->retain();
    }
    CCPoolManager::sharedPoolManager()->pop();  // the cache's and the test's references remain
    CCPoolManager::sharedPoolManager()->push();
    // By texture, by key and as unused: each takes its key, and only its.
    for (int i = 0; i < n; i += 2)
    {
        cache()->removeTexture(textures[i]);
    }
    // Takes 1, 5, 9 and so on. With the even ones gone, what remains is 3, 7, 11 and onwards.
    for (int i = 1; i < n; i += 4)
    {
        cache()->removeTextureForKey(keys[i].c_str());
    }
    // Number 3 now has the cache as its sole owner, so it is the one the next call removes. This
    // relies on the pool having been emptied above.
    textures[3]->release();
    cache()->removeUnusedTextures();
    for (int i = 0; i < n; ++i)
    {
        // True for 7, 11, 15 and so on: odd, not removed by key, and not the one released.
        const bool kept = i % 2 == 1 && i % 4 != 1 && i != 3;
        if (i == 3)
        {
            // The texture itself is gone, so its pointer may no longer be passed to the cache; the
            // check goes by key alone.
            EXPECT_EQ(nullptr, cache()->textureForKey(keys[i].c_str()));
            continue;
        }
        const char* key = cache()->keyForTexture(textures[i]);
        // A null key is turned into an empty string, so that removed and kept textures can share
        // one comparison.
        EXPECT_EQ(kept ? keys[i] : std::string(), key ? std::string(key) : std::string()) << i;
        EXPECT_EQ(kept ? textures[i] : nullptr, cache()->textureForKey(keys[i].c_str())) << i;
    }
    // A key taken again, by a new texture, belongs to that one.
    CCTexture2D* again = cache()->addUIImage(&image, keys[0].c_str());
    ASSERT_NE(nullptr, again);
    EXPECT_STREQ(keys[0].c_str(), cache()->keyForTexture(again));
    cache()->removeTexture(again);
    EXPECT_EQ(nullptr, cache()->textureForKey(keys[0].c_str()));
    EXPECT_EQ(nullptr, cache()->keyForTexture(nullptr));

    cache()->removeAllTextures();
    for (int i = 0; i < n; ++i)
    {
        if (i != 3)
        {
            // Clearing everything has to empty the index of keys too, or the retained textures
            // would still be found through it.
            EXPECT_EQ(nullptr, cache()->keyForTexture(textures[i])) << i;
            // Returns the reference taken in the first loop; number 3 gave its own back earlier
            // and is skipped.
            textures[i]->release();
        }
    }
}
