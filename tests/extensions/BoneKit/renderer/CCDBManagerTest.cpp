/*
 * Tests the shared manager that loads skeleton and atlas data, at once or asynchronously. An
 * asynchronous load reads the skeleton immediately, and if the atlas image is not loaded yet, it
 * waits as a pending request that retains its target. When the load ends, well or badly, the
 * script handler is called and released, the target is called back and let go, and the request
 * disappears. The tests run scheduler frames until the expected events are in the log, then check
 * reference counts, released handlers and the number of pending requests.
 */
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoneKitRendererFixture.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/renderer/CCDBManager.h"
#include "extensions/BoneKit/renderer/CCDBTextureAtlas.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

using namespace boneKit;
using lantern::CCObject;
using lantern::CCTextureCache;
using lantern::test::RecordingScriptEngine;

namespace {

// A callback target that stores the object passed to it. Its reference count shows whether a load
// still holds it.
class Receiver : public CCObject
{
public:
    void done(CCObject* self) { calls.push_back(self); }
    std::vector<CCObject*> calls;
};

class CCDBManagerTest : public test::BoneKitRendererFixture
{
protected:
    CCDBManager* manager() { return CCDBManager::getInstance(); }
    // Handler ids of the load events, in the order they were delivered, so a test can check the
    // order as well as the number.
    std::vector<int> loadEvents() const
    {
        std::vector<int> handlers;
        for (const RecordingScriptEngine::Call& call : engine->callsNamed("executeEvent"))
        {
            if (call.str == "loadDataFilesAsync")
            {
                handlers.push_back(call.handler);
            }
        }
        return handlers;
    }
    // True once the id has been released at least one time. It does not tell one release from
    // several.
    bool released(int handler) const
    {
        for (const RecordingScriptEngine::Call& call : engine->callsNamed("removeScriptHandler"))
        {
            if (call.handler == handler)
            {
                return true;
            }
        }
        return false;
    }
};

// Both separators become slashes, and a trailing one is not doubled. An empty directory still gets
// the slash, which gives "/skeleton.xml".
TEST_F(CCDBManagerTest, DirectoryPathsUseSlashesAndOneSeparator)
{
    struct Case
    {
        const char* dir;
        const char* skeleton;
    } cases[] = {{"res\\bonekit", "res/bonekit/skeleton.xml"},
                 {"res/bonekit/", "res/bonekit/skeleton.xml"},
                 {"res\\bonekit\\", "res/bonekit/skeleton.xml"},
                 {"", "/skeleton.xml"}};
    for (const Case& c : cases)
    {
        std::string skeleton = "";
        // The paths are appended to what the strings hold, so this prefix must survive in front of
        // the atlas path.
        std::string atlas = "x:";
        CCDBManager::parseXMLByDir(c.dir, skeleton, atlas);
        EXPECT_EQ(c.skeleton, skeleton) << c.dir;
        // Builds the expected atlas path by swapping the last 12 characters, the length of
        // "skeleton.xml". For "res/bonekit/skeleton.xml", 24 long, the swap starts at 12.
        EXPECT_EQ("x:" + std::string(c.skeleton).replace(skeleton.size() - 12, 12, "texture.xml"), atlas) << c.dir;
    }
}

TEST_F(CCDBManagerTest, BuildsFromADirectoryWrittenWithBackslashes)
{
    std::string path = writeSkeletonDir("res/hero", skeletonXml(0, 0, 0, 0), atlasXml());
    std::replace(path.begin(), path.end(), '/', '\\');
    // The armature belongs to the caller, and it is still alive when the data behind it is
    // unloaded below.
    std::unique_ptr<Armature> armature(manager()->createArmatureByDir(path, "a", "", "s", "", ""));
    ASSERT_TRUE(armature);
    EXPECT_NE(nullptr, manager()->getFactory().getTextureAtlas("s"));

    manager()->unloadData("s", "");
    EXPECT_FALSE(manager()->getFactory().existSkeletonDataInDic("s"));
    EXPECT_FALSE(manager()->getFactory().existTextureDataInDic("s"));
    // Unloading also drops the image from the texture cache. The key has slashes, although the
    // directory was given with backslashes.
    EXPECT_EQ(nullptr, CCTextureCache::sharedTextureCache()->textureForKey(dir.file("res/hero/image.png").c_str()));
}

// With nothing to wait for, the event, the callback and both releases happen inside the call, and
// no frame is run. Callers must therefore be ready to be called back before the load function
// returns.
TEST_F(CCDBManagerTest, ALoadWhoseAtlasIsRegisteredCompletesBeforeItReturns)
{
    const std::string path = writeSkeletonDir("hero", skeletonXml(0, 0, 0, 0), atlasXml());
    // Registers the atlas first, which is what makes the next load finish at once.
    manager()->loadDataByDir(path, "s", "s");
    Receiver* receiver = new Receiver();
    manager()->loadDataAsyncImpl(path + "/skeleton.xml", path + "/texture.xml", "s", "s", receiver,
                                 callfuncO_selector(Receiver::done), 4);
    EXPECT_EQ((std::vector<int>{4}), loadEvents());
    EXPECT_TRUE(released(4));
    // The callback receives the target itself as its argument.
    EXPECT_EQ((std::vector<CCObject*>{receiver}), receiver->calls);
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_EQ(0u, manager()->pendingRequestCount());
    receiver->release();
}

// Both atlases use the same image.png, so one image has to finish two requests, in the order they
// were started.
TEST_F(CCDBManagerTest, TwoLoadsOfOneImageBothCompleteInStartOrder)
{
    const std::string path = writeSkeletonDir("hero", skeletonXml(0, 0, 0, 0), atlasXml("one"));
    dir.write("hero/second.xml", atlasXml("two"));
    Receiver* receiver = new Receiver();
    manager()->loadDataAsync(path + "/skeleton.xml", path + "/texture.xml", "s", "one", 1);
    manager()->loadDataAsyncImpl("", path + "/second.xml", "", "two", receiver, callfuncO_selector(Receiver::done), 2);
    // One reference is the test's own, the other belongs to the waiting request.
    EXPECT_EQ(2u, receiver->retainCount());
    EXPECT_TRUE(manager()->getFactory().existSkeletonDataInDic("s")) << "the skeleton loads at once";
    EXPECT_FALSE(manager()->getFactory().existTextureDataInDic("one"));
    EXPECT_EQ(2u, manager()->pendingRequestCount());

    runFramesUntil([&] { return loadEvents().size() >= 2; });
    EXPECT_EQ((std::vector<int>{1, 2}), loadEvents());
    // The first load has no target, so of two finished loads just one reaches the receiver.
    EXPECT_EQ(1u, receiver->calls.size());
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_TRUE(manager()->getFactory().existTextureDataInDic("one"));
    EXPECT_TRUE(manager()->getFactory().existTextureDataInDic("two"));
    EXPECT_TRUE(released(1));
    EXPECT_TRUE(released(2));
    // Later frames deliver nothing more.
    runFrames(5);
    EXPECT_EQ(2u, loadEvents().size());
    receiver->release();
}

// Whatever goes wrong, a load must end with exactly one event and one callback. Otherwise a script
// would wait forever, or the target would stay retained.
TEST_F(CCDBManagerTest, EveryAsynchronousLoadEndsWithOneCallback)
{
    const std::string path = writeSkeletonDir("hero", skeletonXml(0, 0, 0, 0), atlasXml("good"));
    struct Case
    {
        const char* name;
        std::string atlas;
        bool loads;
    } cases[] = {
        {"good", atlasXml("good"), true},
        {"no image path", "<TextureAtlas name=\"a\"/>", false},
        {"empty image path", "<TextureAtlas name=\"a\" imagePath=\"\"/>", false},
        {"no image file", atlasXml("a", "nothing.png"), false},
        {"image that does not decode", atlasXml("a", "corrupt.png"), false},
        {"image of a format the loader does not take", atlasXml("a", "image.bmp"), false},
        {"not XML", "<TextureAtlas name=", false},
        {"no atlas file", "", false},
    };
    // Two files that exist but cannot be used as images, so the failure comes after the atlas
    // itself was read.
    dir.write("hero/corrupt.png", "not a png at all");
    dir.write("hero/image.bmp", "BM");
    const int loads = static_cast<int>(std::size(cases));
    Receiver* receiver = new Receiver();
    int handler = 10;
    for (const Case& c : cases)
    {
        const std::string file = path + "/" + c.name + ".xml";
        // An empty text leaves the file unwritten, and the load is given a path to nothing.
        if (!c.atlas.empty())
        {
            dir.write(std::string("hero/") + c.name + ".xml", c.atlas);
        }
        // Raised before use, so the eight rows get handlers 11 to 18.
        manager()->loadDataAsyncImpl("", file, "", c.name, receiver, callfuncO_selector(Receiver::done), ++handler);
    }
    runFramesUntil([&] { return loadEvents().size() >= static_cast<size_t>(loads); });
    // The frames go on, and nothing more is delivered.
    runFrames(5);
    std::vector<int> handlers = loadEvents();
    // Sorted because loads that fail early need not finish in start order. The test asks that each
    // id comes once, not when.
    std::sort(handlers.begin(), handlers.end());
    std::vector<int> expected;
    for (int h = 11; h < 11 + loads; ++h)
    {
        expected.push_back(h);
        EXPECT_TRUE(released(h)) << h;
    }
    EXPECT_EQ(expected, handlers);
    EXPECT_EQ(static_cast<size_t>(loads), receiver->calls.size());
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_EQ(0u, manager()->pendingRequestCount());
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.loads, manager()->getFactory().existTextureDataInDic(c.loads ? c.name : "a")) << c.name;
    }
    receiver->release();
}

// The walk goes through what the manager keeps in its plain records: its atlases' engine atlases
// and the targets of the loads that wait; a load whose target owns the manager is refused.
TEST_F(CCDBManagerTest, TheWalkFollowsItsAtlasesAndWaitingTargets)
{
    const std::string path = writeSkeletonDir("hero", skeletonXml(0, 0, 0, 0), atlasXml());
    // An atlas of an image not loaded yet: its loads wait for the image.
    const std::string waiting = writeSkeletonDir("other", skeletonXml(0, 0, 0, 0), atlasXml("two")) + "/texture.xml";
    manager()->loadDataByDir(path, "s", "s");
    CCDBTextureAtlas* atlas = dynamic_cast<CCDBTextureAtlas*>(manager()->getFactory().getTextureAtlas("s"));
    ASSERT_TRUE(atlas && atlas->getTextureAtlas());
    // The engine atlas is reached through the manager's map and the atlas record, though neither
    // the map nor the record is itself the object searched for.
    EXPECT_TRUE(lantern::CCOwnershipWalk::owns(manager(), atlas->getTextureAtlas()));

    Receiver* receiver = new Receiver();
    manager()->loadDataAsyncImpl("", waiting, "", "two", receiver, callfuncO_selector(Receiver::done), 2);
    ASSERT_EQ(1u, manager()->pendingRequestCount());
    EXPECT_TRUE(lantern::CCOwnershipWalk::owns(manager(), receiver));

    lantern::CCNode* keeper = new lantern::CCNode();
    // The keeper now retains the manager. A waiting load would make the manager retain the keeper,
    // and neither could then be freed.
    keeper->setUserObject(manager());
    lantern::test::StdoutCapture out;
    manager()->loadDataAsyncImpl("", waiting, "", "three", keeper, callfuncO_selector(Receiver::done), 3);
    EXPECT_NE(out.finish().find("CCDBManager::loadDataAsync: refused, it would close a ring of owning references"),
              std::string::npos);
    // A refused load leaves no trace: the earlier request is still the one pending, the keeper is
    // not retained, and handler 3 is released although it was never called.
    EXPECT_EQ(1u, manager()->pendingRequestCount());
    EXPECT_EQ(1u, keeper->retainCount());
    EXPECT_TRUE(released(3));

    runFramesUntil([&] { return !loadEvents().empty(); });
    EXPECT_EQ((std::vector<int>{2}), loadEvents());
    EXPECT_EQ(1u, receiver->retainCount());
    // Gives back the keeper's reference to the manager before TearDown destroys the instance.
    keeper->setUserObject(nullptr);
    keeper->release();
    receiver->release();
}

// Destroying the manager ends its waiting loads without calling anyone back. It still releases
// their targets and handlers, so nothing leaks.
TEST_F(CCDBManagerTest, DestroyInstanceDropsPendingLoads)
{
    const std::string path = writeSkeletonDir("hero", skeletonXml(0, 0, 0, 0), atlasXml());
    Receiver* receiver = new Receiver();
    manager()->loadDataAsyncImpl(path + "/skeleton.xml", path + "/texture.xml", "s", "s", receiver,
                                 callfuncO_selector(Receiver::done), 9);
    CCDBManager::destroyInstance();
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_TRUE(released(9));
    const std::string image = dir.file("hero/image.png");
    // The image load itself goes on and reaches the texture cache. Waiting for it gives a late
    // callback the chance to happen before the checks say none did.
    runFramesUntil([&] { return CCTextureCache::sharedTextureCache()->textureForKey(image.c_str()) != nullptr; });
    runFrames(5);
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_TRUE(loadEvents().empty());
    // Asking for the manager here creates a new instance, which has none of the old data.
    EXPECT_FALSE(manager()->getFactory().existSkeletonDataInDic("s")) << "a new manager starts empty";
    receiver->release();
}

}  // namespace
