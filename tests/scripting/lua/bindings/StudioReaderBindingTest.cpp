// The Studio readers and UI actions from Lua: the scene reader's attach modes and class-wide
// purge, the UI reader's version and design sizes, the timeline cache's and node reader's
// strings given back, and the shared instances ended by purge, destroyInstance or delete.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Action/ActionManager.h"
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"
#include "extensions/Studio/ActionTimeline/CCNodeReader.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/SceneFileWriter.h"
#include "extensions/Studio/Reader/SceneReader.h"
#include "DirectorBindingFixture.h"
#include "platform/CCFileUtils.h"
#include "textures/CCTextureCache.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {
namespace {

using extension::ActionManager;
using extension::GUIReader;
using extension::SceneReader;
using studio::timeline::ActionTimelineCache;
using studio::timeline::NodeReader;

// The readers, the action manager, the timeline cache and the file utilities are process-wide
// singletons, so what one test loads would reach the next. This fixture ends them after each test
// and adds a way to hand long strings to Lua.
class StudioReaderBindingTest : public DirectorBindingTest
{
protected:
    // The order matters: the script's garbage is collected while the instances its values may
    // refer to still exist, then the shared instances end, and the base fixture is torn down after
    // them.
    void TearDown() override
    {
        run("collectgarbage()");
        // The scene reader's purge is an instance method, so it needs an object.
        // existingInstance() gives null when there is none, as after a test that has purged it
        // already, and nothing is created just to be ended.
        if (SceneReader::existingInstance())
            SceneReader::existingInstance()->purge();
        GUIReader::purge();
        ActionManager::purge();
        ActionTimelineCache::destroyInstance();
        NodeReader::destroyInstance();
        DirectorBindingTest::TearDown();
        // These go after the base fixture's teardown. Dropping the file utilities also drops the
        // search path that SceneFileAttachModes adds, which points into a temporary directory of
        // that test.
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgeFileUtils();
    }
    // Passes the value with its length instead of pasting it into script source, so JSON with
    // quotes and line breaks needs no escaping. lua_setglobal pops the value, which leaves the
    // stack as it was.
    void setString(const char* name, const std::string& value)
    {
        lua_pushlstring(L, value.data(), value.size());
        lua_setglobal(L, name);
    }
};

TEST_F(StudioReaderBindingTest, SceneFileAttachModes)
{
    TempDir dir;
    dir.write("colors.png", readFile(fixturePath("tilemap_parallax_nodes/colors.png")));
    // The scene names its picture only as "colors.png", so the directory that holds the copy has
    // to be on the search path before a scene is loaded.
    CCFileUtils::sharedFileUtils()->addSearchPath((dir.path() + "/").c_str());
    SceneObj object;
    object.tag = 6;
    object.components = {sceneEntry("CCSprite", "render", sceneFileData("colors.png"))};
    SceneObj root;
    root.tag = 5;
    root.children = {object};
    // Both files hold the same JSON and differ only in extension, so the nil expected for the .txt
    // file comes from its name and not from its content.
    setString("scene", dir.write("scene.json", sceneRoot(root)));
    setString("other", dir.write("scene.txt", sceneRoot(root)));
    run("reader = SceneReader:sharedSceneReader()");
    // The attach mode may be left out, but an explicit nil raises. The number 7.9 is taken as a
    // mode and still loads a plain node. Tag 99 belongs to no object in the scene, hence nil.
    const Case cases[] = {
        // The object is a plain node holding its render node, or the render node itself.
        {"(function() reader:createNodeWithSceneFile(scene) local n = reader:getNodeByTag(6)"
         " return luab.type(n), n:getChildrenCount() end)()",
         "CCNode,1"},
        {"(function() reader:createNodeWithSceneFile(scene, ATTACH_RENDER_NODE) return luab.type(reader:getNodeByTag(6)) end)()",
         "CCSprite"},
        {"luab.type(reader:createNodeWithSceneFile(scene, 7.9)), reader:getNodeByTag(99)", "CCNode,nil"},
        {"reader:createNodeWithSceneFile(scene, nil)", argError("createNodeWithSceneFile", 3, "nil", "number")},
        {"reader:createNodeWithSceneFile(other)", "nil"},
        {"SceneReader:sceneReaderVersion(), luab.type(reader), reader.retain", "1.2.0.0,SceneReader,nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(StudioReaderBindingTest, PurgeAndDeleteEndTheSharedInstances)
{
    // The scene reader's purge is a method that any reader serves; the shared reader's
    // userdata is emptied.
    run("shared = SceneReader:sharedSceneReader() own = SceneReader:new_local()");
    // Called with a colon on the class, purge receives the class table as argument 1, which is not
    // an object of the class and is refused.
    EXPECT_EQ(argError("purge", 1, "class SceneReader", "SceneReader"), eval("SceneReader:purge()"));
    EXPECT_EQ("", eval("own:purge()"));
    EXPECT_EQ(nullptr, SceneReader::existingInstance());
    // The two readers part here: the value of the purged shared reader has no object behind it and
    // raises, while the script's own reader still answers, with nil because it has loaded no
    // scene.
    EXPECT_EQ("error: invalid 'self' in function 'getNodeByTag'", eval("shared:getNodeByTag(1)"));
    EXPECT_EQ("nil", eval("own:getNodeByTag(1)"));
    // delete of any shared instance ends it the way its class does; a reader of one's own is
    // deleted as usual.
    const struct
    {
        // A Lua expression giving the shared instance. It is evaluated twice, once for the object
        // to delete and once more to see what the class gives afterwards.
        const char* get;
        const char* call;  // a method that needs a live self
    } shared[] = {
        {"SceneReader:sharedSceneReader()", "getNodeByTag(1)"},
        {"ActionManager:shareManager()", "releaseActions()"},
        {"GUIReader:shareReader()", "getFilePath()"},
        {"ActionTimelineCache:getInstance()", "purge()"},
        {"NodeReader:getInstance()", "purge()"},
    };
    for (const auto& s : shared)
    {
        const std::string get = s.get;
        // The error text names the function without its arguments, so "getNodeByTag(1)" is cut at
        // the bracket to "getNodeByTag".
        const std::string method = std::string(s.call).substr(0, std::string(s.call).find('('));
        run("s = " + get + " s:delete()");
        EXPECT_EQ("error: invalid 'self' in function '" + method + "'", eval(std::string("s:") + s.call)) << get;
        // Asking again after the delete must give a new instance and not the emptied value still
        // held in s. That new instance is left for TearDown to end.
        EXPECT_EQ("true", eval(get + " ~= s")) << get;
    }
    run("own = SceneReader:new() own:delete() n = NodeReader:new() n:delete() g = GUIReader:new() g:delete()");
    // The static purges raise on an object.
    const Case statics[] = {
        {"GUIReader:shareReader():purge()", argError("purge", 1, "GUIReader", "GUIReader")},
        {"ActionManager:shareManager():purge()", argError("purge", 1, "ActionManager", "ActionManager")},
        {"NodeReader:getInstance():destroyInstance()", argError("destroyInstance", 1, "NodeReader", "NodeReader")},
    };
    // The colon puts the object in argument 1, where a static function expects the class table.
    // Both sides of the message therefore show the same name, without the "class" prefix that a
    // table would get.
    expectCases(std::begin(statics), std::end(statics));
}

TEST_F(StudioReaderBindingTest, UiReaderAndActions)
{
    run("gui = GUIReader:shareReader() gui:storeFileDesignSize('a.json', CCSize(30, 40))");
    const Case cases[] = {
        {"gui:getVersionInteger('1.2.0.0'), gui:getVersionInteger('1.2')", "1200,0"},
        {"(function() local s = gui:getFileDesignSize('a.json') s.width = 1"
         " return luab.type(s), gui:getFileDesignSize('a.json').width end)()",
         "const CCSize,30"},
        {"gui:storeFileDesignSize('a.json', nil)", argError("storeFileDesignSize", 3, "nil", "value")},
        {"gui:widgetFromJsonFile('missing.json')", "nil"},
        {"ActionManager:shareManager():playActionByName('a.json', 'none')", "nil"},
        {"ActionManager:shareManager():getActionByName('a.json', 'none')", "nil"},
        {"(function() local a = ActionObject:new_local() a:setName('x') a:setLoop(true) a:setUnitTime(0.5)"
         " return a:getName(), a:getLoop(), a:getUnitTime(), a:isPlaying() end)()",
         "x,true,0.5,false"},
        {"ActionObject:new_local():initWithDictionary(nil, nil)", argError("initWithDictionary", 2, "nil", "value")},
        {"ActionObject:new_local():initWithDictionary({}, nil)",
         argError("initWithDictionary", 2, "table", "const rapidjson::Value")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// A file loaded again replaces its actions: a value the script took from the first load is
// left empty, or keeps playing the one it started (the scheduler holds a playing action).
TEST_F(StudioReaderBindingTest, ActionsOfAFileLoadedAgainLeaveTheirValuesEmpty)
{
    // Two actions without nodes are enough here, since the test only looks them up by name and
    // plays them.
    rapidjson::Document doc;
    doc.Parse(R"({"actionlist": [{"name": "a", "unittime": 0.1, "actionnodelist": []},
                                  {"name": "b", "unittime": 0.1, "actionnodelist": []}]})");
    ActionManager* manager = ActionManager::shareManager();
    // The file is loaded as "ui/r.json" but looked up below as "r.json": the manager files its
    // actions under the name without the directory.
    manager->initWithDictionary("ui/r.json", doc, nullptr);
    // Only b is started, and it loops so that it does not finish by itself before the reload. a is
    // fetched and left idle.
    run("am = ActionManager:shareManager(); a = am:getActionByName('r.json', 'a'); "
        "b = am:getActionByName('r.json', 'b'); b:setLoop(true); b:play()");
    manager->initWithDictionary("ui/r.json", doc, nullptr);
    // Draining the autorelease pool lets go of references still waiting in it, so a replaced
    // action that nothing else holds is really gone. The push gives later autoreleased objects a
    // fresh pool.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    // The idle a is empty, while b still answers with its name. rawequal is false because the
    // lookup now finds the action of the second load.
    const Case cases[] = {
        {"a:play()", "error: invalid 'self' in function 'play'"},
        {"b:isPlaying() ~= nil, b:getName(), rawequal(b, am:getActionByName('r.json', 'b'))", "true,b,false"},
        {"b:stop()", ""},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// The timeline action of a node file with one position timeline.
const char* const kNodeFile = R"({ "nodeTree": { "classname": "Node", "options": { "actionTag": 1 }, "children": [] },
  "action": { "duration": 10, "speed": 1, "timelines": [
      { "frameType": "PositionFrame", "actionTag": 1, "frames": [ { "frameIndex": 0, "x": 1, "y": 2 } ] } ] } })";

TEST_F(StudioReaderBindingTest, TimelineCacheAndNodeReaderGiveTheirStringsBack)
{
    TempDir dir;
    setString("content", kNodeFile);
    // The file lies in a subdirectory so that createNode has a directory to record: the reader's
    // JSON path must become everything up to the last slash, replacing the 'x/' set by an earlier
    // row.
    setString("file", dir.write("sub/node.json", kNodeFile));
    run("cache = ActionTimelineCache:getInstance() reader = NodeReader:getInstance()");
    // The rows for 'n.json' depend on their order. The first load has duration 10, a second one
    // with '{' is served from the cache, and after removeAction the same '{' is read and gives
    // duration 0. The string arguments follow the result as extra values, so the number 12 comes
    // back as text.
    const Case cases[] = {
        // Unreadable content gives an empty action.
        {"(function() local a, n, c = cache:loadAnimationActionWithContent('bad.json', '{') return a:getDuration(), n, c end)()",
         "0,bad.json,{"},
        {"(function() local a, n, c = cache:loadAnimationActionWithContent('n.json', content)"
         " return luab.type(a), n, c == content, a:getDuration() end)()",
         "ActionTimeline,n.json,true,10"},
        // The cached action: the content is not read again.
        {"cache:loadAnimationActionWithContent('n.json', '{') ~= nil", "true"},
        {"cache:removeAction('n.json')", "n.json"},
        {"cache:loadAnimationActionWithContent('n.json', '{'):getDuration()", "0"},
        {"select('#', cache:createAction(file)), select(2, cache:createAction(file)) == file", "2,true"},
        {"luab.type((cache:loadAnimationActionWithFile(12))), select(2, cache:loadAnimationActionWithFile(12))", "ActionTimeline,12"},
        {"reader:isRecordJsonPath(), reader:setJsonPath('x/'), reader:getJsonPath()", "true,nil,x/"},
        {"(function() local n, f = reader:createNode(file) return luab.type(n), f == file,"
         " reader:getJsonPath() == string.match(file, '^(.*/)') end)()",
         "CCNode,true,true"},
        {"select(2, reader:loadNodeWithContent('{')), reader:loadNodeWithContent('{') == nil", "{,true"},
        {"ActionTimelineCache.getInstance(cache)", argError("getInstance", 1, "ActionTimelineCache", "ActionTimelineCache")},
        {"ActionTimelineCache.new", "nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
